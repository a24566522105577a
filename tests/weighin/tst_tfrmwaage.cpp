// The weigh-in driven through the program as the organiser drives it: F8 in
// the main window, start cards and label barcodes scanned into the focused
// field, the weight typed or read from a scale on a pseudo-terminal, Enter to
// store; on both engines.
#include "core/hilfen.h"
#include "core/ui/sqlgrid.h"
#include "tests/weighin/pty_waage.h"
#include "tests/weighin/sperre.h"
#include "tests/weighin/waage_programm.h"

#include <QComboBox>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

struct Turnier {
    int adler = 0, berg = 0;
};

// U18 (male, 2007-2009) with -66, -73, +73; JC Nord (1) and TSV Süd (2).
Turnier turnier(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Pokal"));
    t.altersklasse(QStringLiteral("U18"), 2007, 2009, QStringLiteral("M"));
    t.altersklasse(QStringLiteral("U18w"), 2007, 2009, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-73"), 2);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("+73"), 3);
    t.gewichtsklasse(QStringLiteral("U18w"), QStringLiteral("-57"), 1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.verein(2, QStringLiteral("TSV Süd"), QStringLiteral("WJV"));
    // the weight field of the desk is switched on
    t.ausfuehren(Sql("update wettkampf set WKFLDL = 1 where WKWKNR = 1"));
    Turnier r;
    r.adler = t.starter(QStringLiteral("Adler"), QStringLiteral("Ben"), QStringLiteral("U18"), QStringLiteral("-66"), 1, 2008);
    r.berg = t.starter(QStringLiteral("Berg"), QStringLiteral("Cem"), QStringLiteral("U18"), QStringLiteral("-66"), 2, 2007);
    return r;
}

struct Gewogen {
    QString akid, gewk, name;
    double gewicht = 0;
    int los = 0, jahrgang = 0;
};

Gewogen gewogen(TestDatenbank& t, const Sql& bedingung)
{
    Sql sql("select STAKID, STGEWK, STGEWN, STLOS, STJG, STVNAM from starter where STWKNR = 1 and ");
    sql += bedingung;
    auto q = t.dm.abfrage(sql);
    Gewogen g;
    if (!q || !q->next()) {
        QTest::qFail("Starter nicht gefunden", __FILE__, __LINE__);
        return g;
    }
    g = Gewogen{q->value(0).toString(), q->value(1).toString(), q->value(5).toString(), q->value(2).toDouble(),
                q->value(3).toInt(), q->value(4).toInt()};
    return g;
}

// A label's three barcodes with the right length check.
QStringList etikett(const QString& name, const QString& jahr_vorname, const QString& verein)
{
    const QString n = QStringLiteral("N") + name;
    const QString v = QStringLiteral("V") + verein;
    QString g = QStringLiteral("G") + jahr_vorname;
    g += QString::number(n.size() + g.size() + 2 + v.size());
    return {n, g, v};
}

// The settings of a scale on `waage`; with `autom` it is read as soon as the
// weighing panel opens.
QString waage_ini(const PtyWaage& waage, bool autom = true)
{
    return QStringLiteral("[waage]\nserial=%1\nmin=15\nmax=150\ntimeout=100\ntimer=10\n%2")
        .arg(waage.geraet(), autom ? QStringLiteral("auto=1\n") : QString());
}

} // namespace

class TstTfrmWaage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Several participants in one session of F8: two start cards (the first
    // weighs into the next class), then two new participants by label, the
    // second of a club that is new to the competition.
    void wiegen_nach_startkarte_und_etikett()
    {
        KV_TESTDB(t);
        const Turnier r = turnier(t);
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Waage"));
            QCOMPARE(fokus_name(), QStringLiteral("edtIN"));
            scannen(startkarte(r.adler));
            QCOMPARE(feld(d, "edtNameShow"), QStringLiteral("Adler, Ben"));
            QCOMPARE(feld(d, "edtVERNShow"), QStringLiteral("JC Nord/NJV"));
            QCOMPARE(kind<QLabel>(d, "lblAKShow")->text(), QStringLiteral("U18"));
            QCOMPARE(fokus_name(), QStringLiteral("edtGEWN"));
            scannen(QStringLiteral("66,1"));   // just above -66
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("-73"));
            QCOMPARE(fokus_name(), QStringLiteral("btnSpeichern"));
            taste(Qt::Key_Return);
            // stored; the window waits for the next one
            QCOMPARE(fokus_name(), QStringLiteral("edtIN"));
            QVERIFY(kind<QWidget>(d, "pnlWiegen")->isHidden());

            scannen(startkarte(r.berg));
            scannen(QStringLiteral("66"));
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("-66"));
            taste(Qt::Key_Return);

            for (const QString& code : etikett(QStringLiteral("M%ULLER"), QStringLiteral("008PAUL"),
                                               QStringLiteral("JC%BNORD")))
                scannen(code);
            QCOMPARE(feld(d, "edtNAME"), QStringLiteral("Müller"));
            QCOMPARE(feld(d, "edtVNAM"), QStringLiteral("Paul"));
            QCOMPARE(feld(d, "edtJG"), QStringLiteral("2008"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("1"));
            QCOMPARE(fokus_name(), QStringLiteral("edtGEWN"));
            scannen(QStringLiteral("81,5"));
            taste(Qt::Key_Return);   // a new participant goes to the desk
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        skript.dann([&](QDialog& d) {
            aktiv(d);
            QCOMPARE(fokus_name(), QStringLiteral("edtIN"));
            for (const QString& code : etikett(QStringLiteral("KRAUSE"), QStringLiteral("007JAN%BOLE"),
                                               QStringLiteral("BUDOKAN%BKIEL")))
                scannen(code);
            // back from the clubs window (below)
            aktiv(d);
            QCOMPARE(feld(d, "edtVERNShow"), QStringLiteral("Budokan Kiel/"));
            QCOMPARE(fokus_name(), QStringLiteral("edtGEWN"));
            scannen(QStringLiteral("60,0"));
            taste(Qt::Key_Return);
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        skript.dann([&](QDialog& d) {
            // the club is unknown: after the question the clubs window enters it
            QCOMPARE(d.objectName(), QStringLiteral("TfrmVereine"));
            QCOMPARE(feld(d, "edtNAME"), QStringLiteral("Budokan Kiel"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("3"));
            klick(d, "btnSave");
        });
        skript.dann([&](QDialog& d) {
            aktiv(d);
            taste(Qt::Key_F8);   // leaves the loop
            QCOMPARE(d.result(), int(QDialog::Rejected));
        });
        p.menue("mnuWiegen");

        QVERIFY(skript.leer());
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Verein nicht bekannt - trotzdem anlegen ?")});

        const Gewogen adler = gewogen(t, Sql("STSTNR = ?", {r.adler}));
        QCOMPARE(adler.gewk, QStringLiteral("-73"));
        QCOMPARE(adler.gewicht, 66.1);
        QCOMPARE(gewogen(t, Sql("STSTNR = ?", {r.berg})).gewk, QStringLiteral("-66"));
        const Gewogen mueller = gewogen(t, Sql("STNAME = 'Müller'"));
        QCOMPARE((QStringList{mueller.akid, mueller.gewk, mueller.name}), (QStringList{"U18", "+73", "Paul"}));
        QCOMPARE(mueller.gewicht, 81.5);
        QCOMPARE(mueller.los, 1);
        QCOMPARE(mueller.jahrgang, 2008);
        const Gewogen krause = gewogen(t, Sql("STNAME = 'Krause'"));
        QCOMPARE((QStringList{krause.akid, krause.gewk, krause.name}), (QStringList{"U18", "-66", "Jan Ole"}));
        QCOMPARE(krause.los, 3);
        QCOMPARE(t.dm.wert(Sql("select VENAME from vereine where VEWKNR = 1 and VELOS = 3"))->toString(),
                 QStringLiteral("Budokan Kiel"));
        // the desk shows the last one saved and is not left half-edited
        QVERIFY(!p.haupt.pult().steuerung().geaendert());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1")), 4);
    }

    // Typing without a scanner: F2, name, first name, a two-digit year, the
    // club found from part of its name; leaving the club starts the weighing.
    void manuell_mit_der_tastatur()
    {
        KV_TESTDB(t);
        turnier(t);
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            taste(Qt::Key_F2);
            QCOMPARE(fokus_name(), QStringLiteral("edtNAME"));
            QTest::keyClicks(fokus(), QStringLiteral("Lang"));
            taste(Qt::Key_Tab);
            QTest::keyClicks(fokus(), QStringLiteral("Eva"));
            taste(Qt::Key_Tab);
            QTest::keyClicks(fokus(), QStringLiteral("08"));
            taste(Qt::Key_Return);   // shows the age class the year falls into
            QCOMPARE(feld(d, "edtJG"), QStringLiteral("2008"));
            QCOMPARE(t.meldungen.meldungen.size(), 1);
            QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("U18"));
            QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("H"));
            taste(Qt::Key_Tab);
            QTest::keyClicks(fokus(), QStringLiteral("nord"));
            taste(Qt::Key_Tab);
            QCOMPARE(feld(d, "edtVERN"), QStringLiteral("JC Nord"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("1"));
            QCOMPARE(fokus_name(), QStringLiteral("edtGEWN"));
            // no age class given: the gender of the box decides, here the last one (M)
            QCOMPARE(kind<QLabel>(d, "lblAKShow")->text(), QStringLiteral("U18"));
        });
        p.menue("mnuWiegen");
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(skript.unerwartet, 0);
    }

    // F4 in the age class opens its picker; in the club field an ambiguous
    // name opens the clubs window filtered by it, F4 the clubs window,
    // Shift+F4 the association's list.
    void verein_und_altersklasse_waehlen()
    {
        KV_TESTDB(t);
        turnier(t);
        t.verein(3, QStringLiteral("JC Nordost"), QStringLiteral("NJV"));
        for (const QString& name : {QStringLiteral("Budokan Hamm"), QStringLiteral("Budokan Kiel")})
            t.ausfuehren(Sql("insert into vereinsliste (VLNAME, VLNAME_UPC, VLVERB) values (?, ?, 'NWJV')",
                             {name, name.toUpper()}));
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        auto waehle = [](QDialog& d, const char* grid, const char* spalte, const QString& wert) {
            auto* g = kind<Sqlgrid>(d, grid);
            g->gehe_zu(g->finde(QString::fromLatin1(spalte), wert));
            QTest::keyClick(g, Qt::Key_Return);
        };
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            kind<QLineEdit>(d, "edtAK")->setFocus();
            taste(Qt::Key_F4);
            QCOMPARE(feld(d, "edtAK"), QStringLiteral("U18w"));
            QVERIFY(!kind<QComboBox>(d, "cbMW")->isEnabled());
            aktiv(d);
            QLineEdit* verein = kind<QLineEdit>(d, "edtVERN");
            verein->setFocus();
            scannen(QStringLiteral("nord"));
            QCOMPARE(feld(d, "edtVERN"), QStringLiteral("JC Nordost"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("3"));
            aktiv(d);
            taste(Qt::Key_F4);
            QCOMPARE(feld(d, "edtVERN"), QStringLiteral("TSV Süd"));
            QCOMPARE(feld(d, "edtVERB"), QStringLiteral("WJV"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("2"));
            aktiv(d);
            verein->setText(QStringLiteral("budo"));
            taste(Qt::Key_F4, Qt::ShiftModifier);
            QCOMPARE(feld(d, "edtVERN"), QStringLiteral("Budokan Kiel"));
            QCOMPARE(feld(d, "edtVERB"), QStringLiteral("NWJV"));
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("0"));
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TfrmMatchcodeAK"));
            waehle(d, "grdAuswahl", "AKAKID", QStringLiteral("U18w"));
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TfrmVereine"));
            QCOMPARE(feld(d, "edtAuswName"), QStringLiteral("NORD"));
            QCOMPARE(kind<Sqlgrid>(d, "grdDaten")->zeilen(), 2);
            waehle(d, "grdDaten", "VENAME", QStringLiteral("JC Nordost"));
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(kind<Sqlgrid>(d, "grdDaten")->zeilen(), 3);
            waehle(d, "grdDaten", "VENAME", QStringLiteral("TSV Süd"));
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TfrmMatchcode_Vereinsliste"));
            QCOMPARE(feld(d, "edtAuswahl"), QStringLiteral("BUDO"));
            waehle(d, "grdAuswahl", "VLNAME", QStringLiteral("Budokan Kiel"));
        });
        p.menue("mnuWiegen");
        QVERIFY(skript.leer());
        QCOMPARE(skript.unerwartet, 0);
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }

    // The desk cannot store the new participant: the loop ends and the desk
    // keeps what was handed over, so that nothing typed or weighed is lost.
    void pult_speichert_nicht()
    {
        KV_TESTDB(t);
        turnier(t);
        starter_sperren(t, QStringLiteral("insert"), QStringLiteral("Gesperrt"));
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            for (const QString& code : etikett(QStringLiteral("GESPERRT"), QStringLiteral("008TIM"),
                                               QStringLiteral("JC%BNORD")))
                scannen(code);
            scannen(QStringLiteral("70"));
            taste(Qt::Key_Return);
        });
        p.menue("mnuWiegen");
        QCOMPARE(skript.unerwartet, 0);   // the weigh-in did not open again
        QCOMPARE(t.meldungen.nummern(), QList<int>{19902});
        Satzsteuerung& s = p.haupt.pult().steuerung();
        QVERIFY(s.geaendert());
        QVERIFY(s.neu());
        QCOMPARE(s.text(QStringLiteral("STNAME")), QStringLiteral("Gesperrt"));
        QCOMPARE(s.text(QStringLiteral("STGEWK")), QStringLiteral("-73"));
        QVERIFY(!t.lw.wiegen_aktiv);
    }

    void einteilung_aus_dem_menue()
    {
        KV_TESTDB(t);
        turnier(t);
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Einteilung Gewichtsklassen"));
            klick(d, "btnVerlassen");
        });
        p.menue("mnuEinteilungGewichtsklassen");
        QVERIFY(skript.leer());
        QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 2"));
    }

    // What the scanner brings that the window must refuse.
    void fehlerhafte_eingaben_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QString>("status");
        QTest::newRow("Prüfziffer falsch") << QStringList{QStringLiteral("1238")} << QList<int>{31008} << QString();
        QTest::newRow("Startnummer unbekannt") << QStringList{startkarte(77)} << QList<int>{31009} << QString();
        QTest::newRow("kein Barcode") << QStringList{QStringLiteral("X12")} << QList<int>{}
                                      << QStringLiteral("Barcode ungültig");
        QTest::newRow("leere Eingabe") << QStringList{QString()} << QList<int>{} << QStringLiteral("Barcode ungültig");
        QTest::newRow("Länge falsch") << QStringList{"NABC", "G008TOM99", "VJC%BNORD"} << QList<int>{31023}
                                      << QStringLiteral("Verein gelesen");
        QTest::newRow("Zeichen nicht umsetzbar")
            << QStringList{QStringLiteral("NAB%?C")} << QList<int>{0} << QStringLiteral("Name gelesen");
        QTest::newRow("Jahrgang nicht plausibel") << etikett("ABC", "201TOM", "JC%BNORD") << QList<int>{31039}
                                                  << QStringLiteral("Verein gelesen");
    }

    void fehlerhafte_eingaben()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, meldungen);
        QFETCH(QString, status);
        KV_TESTDB(t);
        turnier(t);
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            for (const QString& code : codes) {
                kind<QLineEdit>(d, "edtIN")->setFocus();
                scannen(code);
            }
            QCOMPARE(t.meldungen.nummern(), meldungen);
            if (!status.isEmpty())
                QCOMPARE(kind<QStatusBar>(d, "sbStatus")->currentMessage(), status);
            QVERIFY(kind<QWidget>(d, "pnlWiegen")->isHidden());
        });
        p.menue("mnuWiegen");
        QCOMPARE(skript.unerwartet, 0);
        if (meldungen == QList<int>{0})
            QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Zeichen nicht umsetzbar (?)"));
        // nothing reached the desk
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1")), 2);
    }

    // The scale on a pseudo-terminal: read at once when the panel opens
    // (auto=1), again by the button and by a double click; the desk reads it
    // into its weight field with a double click.
    void waage_im_fenster_und_am_pult()
    {
        KV_TESTDB(t);
        const Turnier r = turnier(t);
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte("W   70,2 kg\r\n");
        WaagenProgramm p(t, waage_ini(waage));
        QVERIFY(p.starten());
        qint64 uhr = 0;
        p.waage().setze_uhr([&uhr] { return uhr += 10; });
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            scannen(startkarte(r.adler));
            QCOMPARE(feld(d, "edtGEWN"), QStringLiteral("70,2"));
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("-73"));
            QCOMPARE(fokus_name(), QStringLiteral("btnSpeichern"));
            waage.antworte("W   60,0 kg\r\n");
            klick(d, "btnWaage");
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("-66"));
            waage.antworte("W   90,0 kg\r\n");
            QTest::mouseDClick(kind<QLineEdit>(d, "edtGEWN"), Qt::LeftButton);
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("+73"));
            waage.schweige();
            klick(d, "btnWaage");   // no reply: the weight read before stays
            QCOMPARE(t.meldungen.nummern(), QList<int>{31034});
            QCOMPARE(feld(d, "edtGEWN"), QStringLiteral("90,0"));
            aktiv(d);   // back from the wait that showed itself
            taste(Qt::Key_Escape);
        });
        p.menue("mnuWiegen");
        QCOMPARE(waage.anfragen(), 4);
        QCOMPARE(gewogen(t, Sql("STSTNR = ?", {r.adler})).gewk, QStringLiteral("-66"));   // not saved

        // the desk: a double click on the weight of the participant shown
        t.meldungen.leeren();
        waage.antworte("W   73,0 kg\r\n");
        Teilnehmerpult& pult = p.haupt.pult();
        QCOMPARE(pult.steuerung().text(QStringLiteral("STNAME")), QStringLiteral("Adler"));
        QTest::mouseDClick(kind<QLineEdit>(pult, "edtGEWN"), Qt::LeftButton);
        QCOMPARE(text_von(pult, "edtGEWN"), QStringLiteral("73,0"));
        QCOMPARE(text_von(pult, "edtGEWK"), QStringLiteral("-73"));
        QVERIFY(pult.steuerung().geaendert());
        klick(pult, "btnSave");
        QCOMPARE(gewogen(t, Sql("STSTNR = ?", {r.adler})).gewicht, 73.0);
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }

    // What the scale sends decides what the weigh-in shows: a weight with a
    // decimal point is a weight; a negative, overloaded or unreadable reading
    // is refused with its message, the weight field keeps "00.0" and
    // "Speichern" stores nothing.
    void ablesungen_im_fenster_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QString>("gewk");
        QTest::newRow("Punkt als Trenner") << QByteArray("W    72.4 kg\r\n") << QList<int>{} << "72,4" << "-73";
        QTest::newRow("9.8 ist nicht 98") << QByteArray("W     9.8 kg\r\n") << QList<int>{31035} << "00.0" << "";
        QTest::newRow("negativ") << QByteArray("W   -72,4 kg\r\n") << QList<int>{31090} << "00.0" << "";
        QTest::newRow("Überlast") << QByteArray("W      OL kg\r\n") << QList<int>{31091} << "00.0" << "";
        QTest::newRow("Striche") << QByteArray("W   ----- kg\r\n") << QList<int>{31092} << "00.0" << "";
    }

    void ablesungen_im_fenster()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QList<int>, meldungen);
        QFETCH(QString, gewicht);
        QFETCH(QString, gewk);
        KV_TESTDB(t);
        const Turnier r = turnier(t);
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte(antwort);
        WaagenProgramm p(t, waage_ini(waage));
        QVERIFY(p.starten());
        qint64 uhr = 0;
        p.waage().setze_uhr([&uhr] { return uhr += 10; });
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            scannen(startkarte(r.adler));   // the panel opens and reads the scale
            QCOMPARE(t.meldungen.nummern(), meldungen);
            QCOMPARE(feld(d, "edtGEWN"), gewicht);
            QCOMPARE(feld(d, "edtGEWK"), gewk);
            klick(d, "btnSpeichern");
            // stored only with a weight class; without one the panel stays
            QCOMPARE(kind<QWidget>(d, "pnlWiegen")->isHidden(), !gewk.isEmpty());
            taste(Qt::Key_Escape);
        });
        p.menue("mnuWiegen");
        QCOMPARE(skript.unerwartet, 0);
        const Gewogen adler = gewogen(t, Sql("STSTNR = ?", {r.adler}));
        QCOMPARE(adler.gewk, gewk.isEmpty() ? QStringLiteral("-66") : gewk);
        QCOMPARE(adler.gewicht, gewk.isEmpty() ? 0.0 : 72.4);
    }

    // A typed weight with a decimal point counts as one with a comma: it
    // finds the weight class and is stored; what is no body weight finds
    // none and stores nothing.
    void gewicht_mit_punkt_tippen_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<double>("gespeichert");
        QTest::newRow("Punkt") << "47.5" << "47,5" << "-66" << 47.5;
        QTest::newRow("Punkt knapp über der Grenze") << "66.1" << "66,1" << "-73" << 66.1;
        QTest::newRow("Komma") << "66,0" << "66,0" << "-66" << 66.0;
        QTest::newRow("Tausenderpunkt") << "1.066" << "1.066" << "" << 0.0;
        QTest::newRow("keine Zahl") << "47.5kg" << "47.5kg" << "" << 0.0;
    }

    void gewicht_mit_punkt_tippen()
    {
        QFETCH(QString, getippt);
        QFETCH(QString, gezeigt);
        QFETCH(QString, gewk);
        QFETCH(double, gespeichert);
        KV_TESTDB(t);
        const Turnier r = turnier(t);
        WaagenProgramm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            scannen(startkarte(r.adler));
            QCOMPARE(feld(d, "edtGEWN"), QStringLiteral("00.0"));
            scannen(getippt);
            QCOMPARE(feld(d, "edtGEWN"), gezeigt);
            QCOMPARE(feld(d, "edtGEWK"), gewk);
            klick(d, "btnSpeichern");
            taste(Qt::Key_Escape);
        });
        p.menue("mnuWiegen");
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        const Gewogen adler = gewogen(t, Sql("STSTNR = ?", {r.adler}));
        QCOMPARE(adler.gewk, gewk.isEmpty() ? QStringLiteral("-66") : gewk);
        QCOMPARE(adler.gewicht, gespeichert);
    }

    // A silent scale: until the wait shows itself the window takes no keys
    // and clicks (no second reading, nothing typed into the weight); then
    // Esc or its button ends it without a message, and the weight typed
    // before stays.
    void warten_auf_die_waage_abbrechen_data()
    {
        QTest::addColumn<bool>("mit_esc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Abbrechen") << false;
    }

    void warten_auf_die_waage_abbrechen()
    {
        QFETCH(bool, mit_esc);
        KV_TESTDB(t);
        const Turnier r = turnier(t);
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.schweige();
        WaagenProgramm p(t, waage_ini(waage, false));
        QVERIFY(p.starten());
        // slow enough that only the cancel can end the wait
        qint64 uhr = 0;
        p.waage().setze_uhr([&uhr] { return uhr += 1; });
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            aktiv(d);
            scannen(startkarte(r.adler));
            scannen(QStringLiteral("55,5"));
            QString gesehen;
            bool vorher_getippt = false;
            QTimer suchen;
            suchen.setInterval(10);
            QObject::connect(&suchen, &QTimer::timeout, [&] {
                auto* warten = d.findChild<QProgressDialog*>(QStringLiteral("dlgWaageWarten"));
                if (warten && !warten->isVisible() && !vorher_getippt) {
                    vorher_getippt = true;
                    QTest::keyClicks(kind<QLineEdit>(d, "edtGEWN"), QStringLiteral("9"));
                    QTest::mouseClick(kind<QPushButton>(d, "btnWaage"), Qt::LeftButton);
                }
                if (!warten || !warten->isVisible())
                    return;
                suchen.stop();
                gesehen = warten->labelText();
                if (mit_esc) {
                    QApplication::setActiveWindow(warten);
                    QTest::keyClick(warten, Qt::Key_Escape);
                } else {
                    warten->findChild<QPushButton*>()->click();
                }
            });
            suchen.start();
            klick(d, "btnWaage");
            QVERIFY(vorher_getippt);
            QCOMPARE(gesehen, QStringLiteral("Gewicht wird von der Waage gelesen ..."));
            QVERIFY2(uhr < 1100, "die Wartezeit lief ab, der Abbruch kam nicht an");
            QCOMPARE(t.meldungen.nummern(), QList<int>{});
            QCOMPARE(feld(d, "edtGEWN"), QStringLiteral("55,5"));
            QCOMPARE(feld(d, "edtGEWK"), QStringLiteral("-66"));
            aktiv(d);
            taste(Qt::Key_Escape);
        });
        p.menue("mnuWiegen");
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(waage.anfragen(), 1);
        QCOMPARE(gewogen(t, Sql("STSTNR = ?", {r.adler})).gewicht, 0.0);
    }
};

QTEST_MAIN(TstTfrmWaage)
#include "tst_tfrmwaage.moc"
