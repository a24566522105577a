// Withdrawal of a participant: the window, its checks and the decisions of
// the fight progression that follow.
#include "core/ui/modal.h"
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/fensterhilfen.h"
#include "weighin/streichung.h"
#include "weighin/ui/tfrmstreichung.h"

#include <QLabel>

namespace {

struct Drei {
    int a = 0, b = 0, c = 0;
};

// U18 -60, all-play-all of three: Adler, Berg, Cordes.
Drei dreierliste(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.verein(2, QStringLiteral("TSV Süd"), QStringLiteral("WJV"));
    Drei d;
    d.a = t.starter(QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    d.b = t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-60"), 2);
    d.c = t.starter(QStringLiteral("Cordes"), QStringLiteral("Cara"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    QString ltyp = QStringLiteral("JGJ03");
    if (!Listenerzeugung(t.dm).schreiben_liste(QStringLiteral("U18"), QStringLiteral("-60"), ltyp, false))
        QTest::qFail("list generation failed", __FILE__, __LINE__);
    return d;
}

int status_von(TestDatenbank& t, int stnr)
{
    return t.dm.wert(Sql("select STSTAT from starter where STWKNR = 1 and STSTNR = ?", {stnr})).value_or(-1).toInt();
}

// Open fights of a participant.
int offen(TestDatenbank& t, int stnr)
{
    return t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT < 5 "
                                  "and (WLBLAU = ? or WLWEIS = ?)",
                                  {stnr, stnr}));
}

// Records each message together with what another workstation sees of the
// withdrawn participant at that moment.
class ZeugeDerMeldungen : public MeldungsRekorder {
public:
    ZeugeDerMeldungen(TestDatenbank& t, int stnr)
        : m_stnr(stnr)
    {
        m_lw.akt_wknr = QStringLiteral("1");
        m_dm.verbinden(t.daten());
    }
    void zeige(const Meldung& m, const QString& titel) override
    {
        MeldungsRekorder::zeige(m, titel);
        status_gesehen << m_dm.wert(Sql("select STSTAT from starter where STWKNR = 1 and STSTNR = ?", {m_stnr}))
                              .value_or(-1)
                              .toInt();
    }
    QList<int> status_gesehen;

private:
    int m_stnr;
    Laufzeitwerte m_lw;
    Tdm m_dm{m_lw};
};

} // namespace

class TstStreichung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void gestrichen_verliert_kampflos()
    {
        KV_TESTDB(t);
        const Drei d = dreierliste(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([&](QDialog& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Judoka aus Wettkampfliste streichen"));
            QCOMPARE(text(f, "edtName"), QStringLiteral("Berg, Bea"));
            QCOMPARE(text(f, "edtVerein"), QStringLiteral("TSV Süd, WJV"));
            QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-60"));
            QCOMPARE(text(f, "edtSTAT"), QStringLiteral("0"));
            QCOMPARE(teil<QLabel>(f, "lblSTAT")->text(), QStringLiteral("Aktiv"));
            tippen(f, "edtSTAT", QStringLiteral("1x1"));  // only the digits count
            // the remark field takes only what its column holds
            tippen(f, "edtTEXT", QStringLiteral("Knie links, Arzt sagt nein"));
            QCOMPARE(text(f, "edtTEXT"), QStringLiteral("Knie links, Arzt sag"));
            QVERIFY(klicken(f, "btnSave"));
            QCOMPARE(f.result(), int(QDialog::Accepted));
        });
        QVERIFY(streichung_oeffnen(u.k, QStringLiteral(" %1 ").arg(d.b)));
        QCOMPARE(skript.gezeigt.size(), 1);
        QVERIFY(t.meldungen.meldungen.isEmpty());
        QCOMPARE(status_von(t, d.b), 11);
        QCOMPARE(t.dm.wert(Sql("select STTEXT from starter where STWKNR = 1 and STSTNR = ?", {d.b}))->toString(),
                 QStringLiteral("Knie links, Arzt sag"));
        // both of Berg's fights are decided without a fight, the third fight is still to be fought
        QCOMPARE(offen(t, d.b), 0);
        auto q = t.dm.abfrage(Sql("select WLSTNR, WLWRTG, WLZEIT, WLTEXT, WLDEL from wk_liste where WLWKNR = 1 "
                                  "and WLLPOS < 1000 and (WLBLAU = ? or WLWEIS = ?) order by WLLPOS",
                                  {d.b, d.b}));
        int kaempfe = 0;
        while (q->next()) {
            ++kaempfe;
            QVERIFY(q->value(0).toInt() == d.a || q->value(0).toInt() == d.c);
            QCOMPARE(q->value(1).toString(), QStringLiteral("10"));
            QCOMPARE(q->value(2).toString(), QStringLiteral("0:00"));
            QCOMPARE(q->value(3).toString(), QStringLiteral("Verlierer war verletzt"));
            QCOMPARE(q->value(4).toInt(), 1);
        }
        QCOMPARE(kaempfe, 2);
        QCOMPARE(offen(t, d.a), 1);

        // all of Berg's fights are decided now: he is no longer in the competition
        skript.dann([&](QDialog& f) {
            QCOMPARE(t.meldungen.nummern(), QList<int>{31054});  // already on opening
            tippen(f, "edtSTAT", QStringLiteral("12"));
            QVERIFY(klicken(f, "btnSave"));
            QCOMPARE(t.meldungen.nummern(), (QList<int>{31054, 31054}));
            QVERIFY(klicken(f, "btnClose"));
        });
        QVERIFY(streichung_oeffnen(u.k, QString::number(d.b)));
        QCOMPARE(status_von(t, d.b), 11);
    }

    void status_null_ohne_fortschreibung()
    {
        KV_TESTDB(t);
        const Drei d = dreierliste(t);
        // Cordes was withdrawn by hand, his fights not decided yet
        t.ausfuehren(Sql("update starter set STSTAT = 12 where STWKNR = 1 and STSTNR = ?", {d.c}));
        t.ausfuehren(Sql("update starter set STSTAT = 11 where STWKNR = 1 and STSTNR = ?", {d.b}));
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([&](QDialog& f) {
            QCOMPARE(text(f, "edtSTAT"), QStringLiteral("11"));
            QCOMPARE(teil<QLabel>(f, "lblSTAT")->text(), QStringLiteral("verletzt"));
            tippen(f, "edtSTAT", QStringLiteral("0"));
            QVERIFY(klicken(f, "btnSave"));
        });
        QVERIFY(streichung_oeffnen(u.k, QString::number(d.b)));
        QCOMPARE(status_von(t, d.b), 0);
        QCOMPARE(offen(t, d.c), 2);  // the progression did not run

        // with a withdrawal status it runs and decides every pending withdrawal
        QVERIFY(streichung_speichern(t.dm, d.a, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("0"), QString()));
        QCOMPARE(offen(t, d.c), 2);
        QVERIFY(streichung_speichern(t.dm, d.b, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("11"), QString()));
        QCOMPARE(offen(t, d.c), 0);
    }

    // The withdrawal ends the list and its places are computed: the message
    // of the places comes once everything is stored, not while the
    // withdrawal could still be rolled back.
    void meldung_erst_nach_dem_speichern()
    {
        KV_TESTDB(t);
        const Drei d = dreierliste(t);
        auto q = t.dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLSTAT = 1 "
                                  "and WLLPOS < 1000 and WLBLAU <> ? and WLWEIS <> ?", {d.b, d.b}));
        QVERIFY(q && q->next());
        QCOMPARE(Fortschreibung(t.dm).kampf_eintragen(QStringLiteral("U18"), QStringLiteral("-60"), q->value(0).toInt(),
                                                       d.a, d.c, QStringLiteral("10"), QStringLiteral("1:00"),
                                                       QString(), false),
                 Schreibergebnis::Geschrieben);
        q.reset();
        ZeugeDerMeldungen zeuge(t, d.b);
        QVERIFY(streichung_speichern(t.dm, d.b, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("11"),
                                     QString()));
        setze_meldungsausgabe(&t.meldungen);
        QCOMPARE(zeuge.nummern(), QList<int>{310});
        QCOMPARE(zeuge.status_gesehen, QList<int>{11});
    }

    // A remark longer than its column is not cut without a word: nothing is
    // stored and the refusal names the field.
    void bemerkung_zu_lang_nicht_abgeschnitten()
    {
        KV_TESTDB(t);
        const Drei d = dreierliste(t);
        QVERIFY(!streichung_speichern(t.dm, d.b, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("11"),
                                      QStringLiteral("Knie links, Arzt sagt nein")));
        QVERIFY2(t.dm.eingabefehler().contains(QStringLiteral("(STTEXT): 26 Zeichen")), qPrintable(t.dm.eingabefehler()));
        QCOMPARE(status_von(t, d.b), 0);
        QCOMPARE(offen(t, d.b), 2);
    }

    // The progression fails (a class with rows of two list types): the
    // withdrawal is rolled back and the operator hears of it once, with the
    // cause, not again with the window's own message.
    void ein_fehler_eine_meldung()
    {
        KV_TESTDB(t);
        const Drei d = dreierliste(t);
        t.ausfuehren(Sql("update wk_liste set WLLTYP = 'JGJ04' where WLWKNR = 1 and WLLPOS = 1"));
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([&](QDialog& f) {
            tippen(f, "edtSTAT", QStringLiteral("11"));
            QVERIFY(klicken(f, "btnSave"));
            QCOMPARE(t.meldungen.nummern(), QList<int>{31045});
            QVERIFY(klicken(f, "btnClose"));
        });
        streichung_oeffnen(u.k, QString::number(d.b));
        QCOMPARE(status_von(t, d.b), 0);
    }

    void pruefungen_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("meldung");
        QTest::newRow("kein Schlüssel") << QStringLiteral("5") << 21005;
        QTest::newRow("ohne Ziffern heisst aktiv") << QStringLiteral("x") << 0;
        QTest::newRow("Schlüssel") << QStringLiteral("12") << 0;
    }
    void pruefungen()
    {
        KV_TESTDB(t);
        QFETCH(QString, status);
        QFETCH(int, meldung);
        const Drei d = dreierliste(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([&](QDialog& f) {
            tippen(f, "edtSTAT", status);
            t.meldungen.leeren();
            klicken(f, "btnSave");
            QCOMPARE(t.meldungen.nummern(), meldung ? QList<int>{meldung} : QList<int>{});
            QCOMPARE(f.result(), int(meldung ? QDialog::Rejected : QDialog::Accepted));
        });
        streichung_oeffnen(u.k, QString::number(d.a));
        QCOMPARE(status_von(t, d.a), meldung ? 0 : status_ziffern(status).toInt());
    }

    void kein_judoka()
    {
        KV_TESTDB(t);
        dreierliste(t);
        Umgebung u(t);
        ModalSkript skript;
        for (const QString& nummer : {QString(), QStringLiteral("0"), QStringLiteral("abc")}) {
            t.meldungen.leeren();
            QVERIFY(!streichung_oeffnen(u.k, nummer));
            QCOMPARE(t.meldungen.nummern(), QList<int>{3013});
        }
        QVERIFY(skript.gezeigt.isEmpty());

        // a start number without participant: the window cannot save
        skript.dann([&](QDialog& f) {
            QCOMPARE(t.meldungen.nummern(), QList<int>{0});
            QVERIFY(!teil<QPushButton>(f, "btnSave")->isEnabled());
            QVERIFY(!teil<QPushButton>(f, "btnCancel")->isEnabled());
            QVERIFY(klicken(f, "btnClose"));
        });
        t.meldungen.leeren();
        QVERIFY(streichung_oeffnen(u.k, QStringLiteral("999")));
        QCOMPARE(skript.gezeigt.size(), 1);
    }
};

QTEST_MAIN(TstStreichung)
#include "tst_streichung.moc"
