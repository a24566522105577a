// The participant prints: weigh card, weigh list, entry-fee receipt,
// participant list and the lists of final fights, from the database to the
// text of their PDF.

#include "reports/endkaempfe.h"
#include "reports/kopf.h"
#include "reports/startgeldbeleg.h"
#include "reports/startkarte.h"
#include "reports/teilnehmerliste.h"
#include "reports/wiegeliste.h"
#include "reports/ui/listenberichte.h"
#include "reports/ui/startgeldbeleg_druck.h"
#include "reports/ui/startkarte_druck.h"
#include "reports/ui/wiegeliste_druck.h"
#include "tests/reports/berichtshilfe.h"
#include "tests/reports/qr_lesen.h"

#include "core/einstellungen.h"
#include "core/startnummer.h"

#include <QLocale>

#include <QRegularExpression>

namespace {

// Every test builds competition 1 with this name and location, which appear at the start of every
// header checked below.
void wettkampf(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Bezirkseinzelmeisterschaft"));
    t.ausfuehren(Sql("update wettkampf set WKORT = 'Aachen' where WKWKNR = 1"));
}

Listenkopf kopf(TestDatenbank& t)
{
    // Without a header no test can continue, so qFatal ends the whole run.
    const auto k = lies_listenkopf(t.dm, 1);
    if (!k)
        qFatal("Wettkampf fehlt");
    return *k;
}

// A participant with a start number of our choice.
void starter_nr(TestDatenbank& t, int stnr, const QString& name, const QString& vorname, int los, int jahrgang)
{
    // Inserts directly so the test chooses the start number. Class and weight are fixed to U15
    // -60, and the los argument matches the club number the tests create.
    t.ausfuehren(Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STLOS, STJG) "
                     "values (1, ?, ?, ?, 'U15', '-60', ?, ?)",
                     {stnr, name, vorname, los, jahrgang}));
}

// A fight of the list type "T3" (two semi-finals, a final) of a weight class.
void kampf(TestDatenbank& t, const QString& gewk, int lpos, int blau, int weiss, int sieger, const QString& wertung)
{
    // The value order maps sieger to WLSTNR, blau to WLBLAU and weiss to WLWEIS. The status is 5
    // when a winner is given and 1 otherwise, and every fight gets the time 2:15.
    t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, "
                     "WLWRTG, WLZEIT) values (1, 'U15', ?, 'T3', ?, ?, ?, ?, ?, ?, '2:15')",
                     {gewk, lpos, sieger, blau, weiss, sieger > 0 ? 5 : 1, wertung}));
}

// The settings file with the pages' address while it lives.
class Seitenadresse {
public:
    // Writes a [web] section with seitenadresse into a settings file in its own temporary folder
    // and makes that file the active settings. The object must stay alive while the cards are
    // printed.
    explicit Seitenadresse(const QString& adresse)
    {
        QFile ini(m_ordner.filePath(QStringLiteral("korvalis.ini")));
        // If the file cannot be opened, no entry is written, but the settings still point to this
        // file.
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QStringLiteral("[web]\nseitenadresse=%1\n").arg(adresse).toUtf8());
        setze_ini_datei(ini.fileName());
    }
    // Resets the settings file to an empty path, so later tests run without the address.
    ~Seitenadresse() { setze_ini_datei(QString()); }

private:
    QTemporaryDir m_ordner;
};

// Renders a print job to a temporary PDF and reads back the QR codes page by page. If writing the
// PDF fails, the result is an empty list, which the callers' page-count checks catch.
QList<QStringList> qr_codes(const Druckauftrag& auftrag)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("karte.pdf"));
    if (!auftrag_pdf(auftrag, datei))
        return {};
    return qr_codes_im_pdf(datei);
}

} // namespace

class TstTeilnehmerdrucke : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void wiegekarte_data()
    {
        QTest::addColumn<int>("jahrgang");
        QTest::addColumn<QString>("jahrgang_text");
        // A year of 0 prints nothing after "Jahrgang:".
        QTest::newRow("mit jahrgang") << 2011 << "Jahrgang: 2011 Verein";
        QTest::newRow("ohne jahrgang") << 0 << "Jahrgang: Verein";
    }
    void wiegekarte()
    {
        QFETCH(int, jahrgang);
        QFETCH(QString, jahrgang_text);
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(7, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        // The name is given with trailing spaces, and the card is expected to show "Becker, Lena".
        // The stored number 123 is expected to print as "123.9".
        starter_nr(t, 123, QStringLiteral("Becker   "), QStringLiteral("Lena"), 7, jahrgang);
        const auto karten = startkarte_lesen(t.dm, 1, 123);
        QVERIFY(karten);
        QCOMPARE(karten->size(), 1);
        QCOMPARE(karten->first().startnummer, QStringLiteral("123.9"));
        const QString text = drucktext(startkarte_druck(karten->first()));
        // The whole card text is compared exactly, including the place left for the referee's
        // entries.
        QCOMPARE(text, QStringLiteral("Wiegekarte U15 Name: Becker, Lena ") + jahrgang_text
                           + QStringLiteral(" JC Kano Verband NWJV Los-Nr. 7 vom KR auszufüllen Start-Nr. "
                                            "Gewichtsklasse 123.9 Unterschrift KR KORVALIS 5.4.00"));
    }

    // The card's QR code, read back from the PDF, is the address of the
    // participant's page; without an address in the settings none is printed.
    void wiegekarte_qr_code_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ohne adresse") << "" << QStringList{};
        // An address without a trailing slash gets "/judoka/<printed number>.html" appended. The
        // next row shows that a trailing slash is not doubled.
        QTest::newRow("hallenserver") << "http://halle:8080" << QStringList{"http://halle:8080/judoka/123.9.html"};
        QTest::newRow("oeffentlich") << "https://verein.example/bezirk-2025/"
                                     << QStringList{"https://verein.example/bezirk-2025/judoka/123.9.html"};
        // An address that is not a web address gives no code.
        QTest::newRow("keine webadresse") << "file:///etc/passwd" << QStringList{};
    }
    void wiegekarte_qr_code()
    {
        QFETCH(QString, eintrag);
        QFETCH(QStringList, codes);
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(7, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        // Long hyphenated names, used here together with the code, must leave the card's lines
        // below still readable.
        starter_nr(t, 123, QStringLiteral("Becker-Schwarzenberg-Hohenlohe"), QStringLiteral("Anna-Lena"), 7, 2011);
        const Seitenadresse ini(eintrag);
        const auto karten = startkarte_lesen(t.dm, 1, 123);
        QVERIFY(karten && karten->size() == 1);
        const QList<QStringList> seiten = qr_codes(startkarte_druck(karten->first()));
        QCOMPARE(seiten.size(), 1);
        QCOMPARE(seiten.first(), codes);
        // the code leaves the rest of the card readable
        const QString text = drucktext(startkarte_druck(karten->first()));
        QVERIFY2(text.contains(QStringLiteral("Jahrgang: 2011 Verein JC Kano Verband NWJV Los-Nr. 7")), qPrintable(text));
    }

    // Five cards at four per A4 page give two pages, and the second page carries exactly one code.
    void wiegekarten_a4_qr_codes()
    {
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(1, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        for (int stnr = 11; stnr <= 15; ++stnr)
            starter_nr(t, stnr, QStringLiteral("Name%1").arg(stnr), QStringLiteral("V"), 1, 2010);
        const Seitenadresse ini(QStringLiteral("http://10.0.0.5:8080"));
        const auto karten = startkarten_auswahl(t.dm, teilnehmer_suche(1, Suchfelder{}));
        QVERIFY(karten);
        QList<QStringList> seiten = qr_codes(startkarten_a4_druck(*karten));
        QCOMPARE(seiten.size(), 2);
        QStringList alle = seiten.at(0) + seiten.at(1);
        // Sorting the codes makes the check independent of their order on the pages.
        alle.sort();
        QStringList erwartet;
        for (int stnr = 11; stnr <= 15; ++stnr)
            erwartet << QStringLiteral("http://10.0.0.5:8080/judoka/%1.html").arg(startnummer_gedruckt(stnr));
        QCOMPARE(alle, erwartet);
        QCOMPARE(seiten.at(1).size(), 1);
    }

    void wiegekarten_vier_je_a4_seite()
    {
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(1, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        for (int i = 1; i <= 5; ++i)
            t.starter(QStringLiteral("Name%1").arg(i), QStringLiteral("V"), QStringLiteral("U15"), QStringLiteral("-60"), 1);
        const auto karten = startkarten_auswahl(t.dm, teilnehmer_suche(1, Suchfelder{}));
        QVERIFY(karten);
        const QStringList seiten = druckseiten(startkarten_a4_druck(*karten));
        QCOMPARE(seiten.size(), 2);
        QCOMPARE(seiten.at(0).count(QStringLiteral("Wiegekarte")), 4);
        // Each card prints "Unterschrift KR" twice, so four cards give 8.
        QCOMPARE(seiten.at(0).count(QStringLiteral("Unterschrift KR")), 8);
        QCOMPARE(seiten.at(1).count(QStringLiteral("Wiegekarte")), 1);
    }

    void wiegeliste_data()
    {
        QTest::addColumn<int>("teilnehmer");
        QTest::addColumn<int>("zeilen");
        // Three participants are padded with 17 empty rows to reach 20. With 25 participants there
        // is no padding.
        QTest::newRow("drei und siebzehn leere") << 3 << 20;
        QTest::newRow("fuenfundzwanzig") << 25 << 25;
    }
    void wiegeliste()
    {
        QFETCH(int, teilnehmer);
        QFETCH(int, zeilen);
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(7, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        // Starters are inserted in reverse to show that the list sorts them. Zero-padding to two
        // digits keeps the text order equal to the number order.
        for (int i = teilnehmer; i >= 1; --i)
            t.starter(QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("V"), QStringLiteral("U15"),
                      QStringLiteral("-60"), 7);
        // A U18 starter of the same club must not appear on the U15 list.
        t.starter(QStringLiteral("Andere Klasse"), QStringLiteral("V"), QStringLiteral("U18"), QStringLiteral("-60"), 7);
        const auto liste = lies_wiegeliste(t.dm, 1, 7, QStringLiteral("U15"));
        QVERIFY(liste);
        QCOMPARE(liste->zeilen.size(), zeilen);
        QCOMPARE(liste->zeilen.first().name, QStringLiteral("Name01"));
        QCOMPARE(liste->zeilen.at(teilnehmer - 1).name, QStringLiteral("Name%1").arg(teilnehmer, 2, 10, QLatin1Char('0')));
        for (int i = teilnehmer; i < zeilen; ++i)
            QVERIFY(liste->zeilen.at(i).name.isEmpty());
        const QStringList seiten = druckseiten(wiegeliste_druck(kopf(t), *liste));
        QVERIFY(!seiten.isEmpty());
        QVERIFY2(seiten.first().startsWith(QStringLiteral(
                     "Bezirkseinzelmeisterschaft Wiegeliste U15 Sichtvermerk Ausrichter für Meldung/Startgeld "
                     "Am 15.03.2026 in Aachen Anzahl JC Kano/NWJV Kontrolle Los-Nr.: 7 "
                     "Felder werdem vom KR an der Waage ausgefüllt ! "
                     "Nicht anwesende streichen - fehlende Teilnehmer ergänzen "
                     "Name Vorname Gew.-Kl. Kontrolle / Bemerkung Name01 V")),
                 qPrintable(seiten.first()));
        // Counts names across all pages; the empty rows print no "NameNN V", so the count equals
        // the number of participants.
        QCOMPARE(seiten.join(QLatin1Char(' ')).count(QRegularExpression(QStringLiteral("Name\\d\\d V"))), teilnehmer);
        // The last page ends with its own page number, which equals the total number of pages.
        QVERIFY(seiten.last().endsWith(QStringLiteral("Seite ") + QString::number(seiten.size())));
    }

    void wiegeliste_blanko_und_ohne_verband()
    {
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(3, QStringLiteral("SV Nord"));
        // Club 0 with class " " gives a blank form: no club, a placeholder lot text and 20 empty
        // rows.
        const auto blanko = lies_wiegeliste(t.dm, 1, 0, QStringLiteral(" "));
        QVERIFY(blanko);
        QCOMPARE(blanko->verein, QString());
        QCOMPARE(blanko->los, QStringLiteral("Los-Nr.: ______ "));
        QCOMPARE(blanko->zeilen.size(), 20);
        const auto ohne_verband = lies_wiegeliste(t.dm, 1, 3, QStringLiteral("U15"));
        QVERIFY(ohne_verband);
        // A club without an association shows only its name, with no "/association".
        QCOMPARE(ohne_verband->verein, QStringLiteral("SV Nord"));
    }

    void startgeldbeleg_data()
    {
        QTest::addColumn<QString>("los");
        QTest::addColumn<int>("startgeld");
        QTest::addColumn<bool>("betrag_text");
        QTest::addColumn<QString>("erwartet");
        // The fee is stored in cents: 2550 prints as "25,50" and 0 leaves a blank amount. Removing
        // the BETRAG row drops the "Betrag:" label.
        QTest::newRow("ohne startgeld mit betrag")
            << "4" << 0 << true << "SV Nord LosNr. 4 Anzahl Teilnehmer: 12 Betrag: __________,- EUR Das Startgeld";
        QTest::newRow("ohne betrag-text") << "4" << 0 << false << "Anzahl Teilnehmer: 12 __________,- EUR Das Startgeld";
        QTest::newRow("mit startgeld") << "4" << 2550 << true << "Anzahl Teilnehmer: 12 Betrag: 25,50 EUR Das Startgeld";
        // An unknown lot or a lot that is not a number still prints the form, with a blank line
        // where the club's data would go.
        QTest::newRow("unbekanntes los")
            << "99" << 0 << true << "Aachen, den 15.03.2026 _____________________________________________ Betrag:";
        QTest::newRow("los keine zahl") << "x" << 0 << true << "_____________________________________________ Betrag:";
    }
    void startgeldbeleg()
    {
        QFETCH(QString, los);
        QFETCH(int, startgeld);
        QFETCH(bool, betrag_text);
        QFETCH(QString, erwartet);
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(4, QStringLiteral("SV Nord"), QStringLiteral("NWJV"));
        // Sets the fee and a participant count of 12 on the club with lot 4, which is the count
        // the receipt prints.
        t.ausfuehren(Sql("update vereine set VESGLD = ?, VEANZA = 12 where VEWKNR = 1 and VELOS = 4", {startgeld}));
        if (!betrag_text)
            t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Startgeldbeleg' and TPKEY = 'BETRAG'"));
        // Removing KOPF3 leaves the third header entry empty, while the header still has 4
        // entries.
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Startgeldbeleg' and TPKEY = 'KOPF3'"));
        const auto beleg = lies_startgeldbeleg(t.dm, 1, los);
        QVERIFY(beleg);
        QCOMPARE(beleg->kopf.size(), 4);
        QCOMPARE(beleg->kopf.at(2), QString());
        const QString text = drucktext(startgeldbelege_druck({*beleg}));
        QVERIFY2(text.startsWith(QStringLiteral("Bezirkseinzelmeisterschaft Startgeldbeleg Quittung über Startgeld "
                                                "Ausrichter: ____________________________ "
                                                "Bankverbindung: ________________________ Aachen, den 15.03.2026")),
                 qPrintable(text));
        QVERIFY2(text.contains(erwartet), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Unterschrift Ausrichter: ________________ KORVALIS 5.4.00")), qPrintable(text));
    }

    void teilnehmerliste_mit_auswahlzeile()
    {
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(2, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        t.starter(QStringLiteral("Zander"), QStringLiteral("Tim"), QStringLiteral("U15"), QStringLiteral("-60"), 2);
        t.starter(QStringLiteral("Adler"), QStringLiteral("Jan"), QStringLiteral("U15"), QStringLiteral("-66"), 2);
        t.starter(QStringLiteral("Berg"), QStringLiteral("Ole"), QStringLiteral("U18"), QStringLiteral("-66"), 2);
        // Lower-case class "u15" and lot "2". Berg in U18 is filtered out, and the selection line
        // prints as "Altersklasse U15, Los-Nr. 2".
        const Suchfelder felder{QStringLiteral("u15"), QString(), QString(), QStringLiteral("2")};
        const auto zeilen = teilnehmerliste(t.dm, teilnehmer_suche(1, felder));
        QVERIFY(zeilen);
        const QString text = drucktext(druckauftrag(teilnehmerliste_bericht(kopf(t), *zeilen,
                                                                            auswahlzeile(suchfelder_normal(felder)))));
        // The list is sorted by name, so Adler comes before Zander even though Zander was inserted
        // first.
        QVERIFY2(text.startsWith(QStringLiteral("Bezirkseinzelmeisterschaft Teilnehmerliste Am 15.03.2026 in Aachen "
                                                "2 Teilnehmer Altersklasse U15, Los-Nr. 2 "
                                                "Name, Vorname Verein/Verband Gew.-Kl. OK Bemerkung "
                                                "Adler, Jan JC Kano/NWJV -66 Zander, Tim JC Kano/NWJV -60 KORVALIS")),
                 qPrintable(text));
    }

    void gewichtsklassen_je_liste()
    {
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(1, QStringLiteral("JC Kano"));
        for (const char* g : {"-66", "-60", "ohne", "-66"})
            t.starter(QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("U15"), QString::fromLatin1(g), 1);
        t.starter(QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("U18"), QStringLiteral("+90"), 1);
        // "u15 " is expected to match U15. The duplicate -66 appears once, "ohne" is left out, and
        // -60 sorts before -66. The "?" fallback makes a failed query show as a different list.
        QCOMPARE(gewichtsklassen_der_teilnehmer(t.dm, 1, QStringLiteral("u15 ")).value_or(QStringList{QStringLiteral("?")}),
                 (QStringList{"-60", "-66"}));
        // An empty class lists every weight class of the competition: -60, -66 and +90.
        QCOMPARE(gewichtsklassen_der_teilnehmer(t.dm, 1, QString()).value_or(QStringList{}).size(), 3);
    }

    void endkaempfe_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("erwartet");
        // each fight on two lines: the fighters, below them their clubs
        QTest::newRow("finale") << int(Endkampfart::Finale)
                                << "-60 Finale 3 Blau1, B - Weiss1, W 2:15 0 : 10 JC Kano/NWJV SV Nord/BAY "
                                   "-66 Finale 3 Blau2, B - Weiss2, W 2:15 ___ : ___ JC Kano/NWJV SV Nord/BAY KORVALIS";
        // The Platz3 list shows the two semi-finals of each class, 4 fights in total. The expected
        // text covers the start of the -60 rows.
        QTest::newRow("platz 3") << int(Endkampfart::Platz3)
                                 << "-60 Halbfinale 1 1 Blau1, B - Weiss1, W 2:15 07 : 0 JC Kano/NWJV SV Nord/BAY "
                                    "-60 Halbfinale 2 2 Blau1, B - Weiss1, W 2:15 ___ : ___";
    }
    void endkaempfe()
    {
        QFETCH(int, art);
        QFETCH(QString, erwartet);
        KV_TESTDB(t);
        wettkampf(t);
        t.verein(1, QStringLiteral("JC Kano"), QStringLiteral("NWJV"));
        t.verein(2, QStringLiteral("SV Nord"), QStringLiteral("BAY"));
        t.altersklasse(QStringLiteral("U15"));
        // the heavier class first in the table, the lighter first in the list
        t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-66"), 1);
        t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-60"), 2);
        // Names positions 1 to 3 of list type T3; these texts appear as "Halbfinale 1",
        // "Halbfinale 2" and "Finale" in the print.
        for (int lpos = 1; lpos <= 3; ++lpos)
            t.ausfuehren(Sql("insert into listdef (LDLTYP, LDLPOS, LDTEXT) values ('T3', ?, ?)",
                             {lpos, lpos == 3 ? QStringLiteral("Finale") : QStringLiteral("Halbfinale %1").arg(lpos)}));
        for (const QString& gewk : {QStringLiteral("-60"), QStringLiteral("-66")}) {
            // The suffix 1 or 2 keeps the fighters of the two classes apart in the printed text.
            const QString n = gewk == QLatin1String("-60") ? QStringLiteral("1") : QStringLiteral("2");
            const int blau = t.starter(QStringLiteral("Blau") + n, QStringLiteral("B"), QStringLiteral("U15"), gewk, 1);
            const int weiss = t.starter(QStringLiteral("Weiss") + n, QStringLiteral("W"), QStringLiteral("U15"), gewk, 2);
            const bool leicht = gewk == QLatin1String("-60");
            // Only -60 has results: blue wins semi-final 1 with "07", and white wins the final
            // with "10". All -66 fights stay open.
            kampf(t, gewk, 1, blau, weiss, leicht ? blau : 0, leicht ? QStringLiteral("07") : QString());
            kampf(t, gewk, 2, blau, weiss, 0, QString());
            kampf(t, gewk, 3, blau, weiss, leicht ? weiss : 0, leicht ? QStringLiteral("10") : QString());
        }
        const auto kaempfe = lies_endkaempfe(t.dm, 1, Endkampfart(art));
        QVERIFY2(kaempfe, qPrintable(t.dm.letzter_fehler()));
        // Two finals, or two semi-finals in each of two classes.
        QCOMPARE(kaempfe->size(), art == int(Endkampfart::Finale) ? 2 : 4);
        const QString text = drucktext(druckauftrag(endkaempfe_bericht(kopf(t), *kaempfe)));
        QVERIFY2(text.startsWith(QStringLiteral("Bezirkseinzelmeisterschaft Finalkämpfe Am 15.03.2026 in Aachen "
                                                "Gew.-Kl. Kampf Pos. Blau Weiß Zeit Wertung ")
                                 + erwartet),
                 qPrintable(text));
    }
};

QTEST_MAIN(TstTeilnehmerdrucke)
#include "tst_teilnehmerdrucke.moc"
