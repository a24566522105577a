// The rules of the weigh-in without its window: start cards, label lines,
// birth years and the age class of the weighing, the weight class of a
// weight, the club lookup and storing a weighing; the database rules on both
// engines.
#include "tests/support/testdatenbank.h"
#include "weighin/vereinssuche.h"
#include "weighin/wiegen.h"

#include <QLocale>

namespace {

// Tests the weigh-in rules as free functions, run once per database engine: reading a start card
// code, splitting a label line, completing a birth year, choosing the age class of a weighing,
// finding the weight class of a weight, reading and storing a starter, and the club lookup. Most
// data rows pair an input with the expected result and the message number, where 0 stands for no
// message. Every database test first builds its competition and classes with klassen, or with its
// own clubs, and then calls one function against t.dm. The club lookup gets a lambda for each
// window, and each lambda logs what it was asked, so the test checks the order in which the
// windows were asked.
const QString U18 = QStringLiteral("U18");

// U18 male with -66, -73, +73; a mini class with its single class -30.
void klassen(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(U18, 2007, 2009, QStringLiteral("M"));
    // U18w has the same years as U18 but the other gender, so a lookup without a class has to
    // choose by M or W.
    t.altersklasse(QStringLiteral("U18w"), 2007, 2009, QStringLiteral("W"));
    t.altersklasse(QStringLiteral("U15"), 2010, 2012, QStringLiteral("M"));
    // U13 (2012 to 2014) overlaps U15 (2010 to 2012) in 2012, which gives the row where two
    // classes fit and message 3002 follows.
    t.altersklasse(QStringLiteral("U13"), 2012, 2014, QStringLiteral("M"));
    // Both year bounds are 0, and wiegealtersklasse_data expects this class to admit 1975, so 0, 0
    // acts as a class without year limits.
    t.altersklasse(QStringLiteral("Offen"), 0, 0, QStringLiteral("M"));
    t.altersklasse(QStringLiteral("Mini"), 2016, 2018, QStringLiteral("M"));
    // U18 gets its weight classes in sort order 1 to 3; in gewichtsklasse_data every weight above
    // 73 lands in +73.
    t.gewichtsklasse(U18, QStringLiteral("-66"), 1);
    t.gewichtsklasse(U18, QStringLiteral("-73"), 2);
    t.gewichtsklasse(U18, QStringLiteral("+73"), 3);
    // Mini has a single weight class, and the rows expect it to take a weight of 45,0 that lies
    // above its limit.
    t.gewichtsklasse(QStringLiteral("Mini"), QStringLiteral("-30"), 1);
}

} // namespace

class TstWiegen : public QObject {
    Q_OBJECT
private slots:
    // The data rows added here make every test of this class run once for each row, that is once
    // per engine.
    void initTestCase_data() { test_engines(); }
    // German is set as the default locale, so weights such as 66,1 use a decimal comma; further
    // rows check that a point is accepted as well.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void startkarte_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("stnr");
        QTest::addColumn<int>("meldung");
        // The last digit is a check digit and is dropped: 1239 gives start number 123, and 01238
        // fails with 31008 because 8 does not match.
        QTest::newRow("1239") << QStringLiteral("1239") << 123 << 0;
        QTest::newRow("mit vorgesetzter 0") << QStringLiteral("01239") << 123 << 0;
        QTest::newRow("Prüfziffer falsch") << QStringLiteral("01238") << 0 << 31008;
        // 072 gives 7, so a start number may have a single digit once the leading zero and the
        // check digit are removed.
        QTest::newRow("Startnummer 7") << QStringLiteral("072") << 7 << 0;
        QTest::newRow("nur eine Ziffer") << QStringLiteral("0") << 0 << 31008;
        QTest::newRow("keine Zahl") << QStringLiteral("012A9") << 0 << 31008;
        // A code too long for a start number fails with the same 31008 as a wrong check digit.
        QTest::newRow("zu groß") << QStringLiteral("0999999999999999") << 0 << 31008;
    }

    void startkarte()
    {
        QFETCH(QString, code);
        QFETCH(int, stnr);
        QFETCH(int, meldung);
        const Startkarte k = startkarte_lesen(code);
        QCOMPARE(k.meldung, meldung);
        QCOMPARE(k.stnr, stnr);
    }

    void etikettzeile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QStringList>("felder");   // name, jahrgang, vorname, pruefz, verein
        // The first character names the line: N carries the surname, turned from upper case into
        // name case while keeping hyphen and umlauts.
        QTest::newRow("Name") << QStringLiteral("NMÜLLER-LÜDENSCHEID") << QStringLiteral("N")
                              << QStringList{QStringLiteral("Müller-Lüdenscheid"), {}, {}, {}, {}};
        // A G line carries three year digits, then the first name, then two check digits: 987
        // becomes 1987, and ANNA MARIA becomes Anna Maria.
        QTest::newRow("1987") << QStringLiteral("G987ANNA MARIA31") << QStringLiteral("G")
                              << QStringList{{}, QStringLiteral("1987"), QStringLiteral("Anna Maria"),
                                             QStringLiteral("31"), {}};
        QTest::newRow("2005") << QStringLiteral("G005TOM12") << QStringLiteral("G")
                              << QStringList{{}, QStringLiteral("2005"), QStringLiteral("Tom"), QStringLiteral("12"), {}};
        // With no first name between 011 and the check 12, the first name stays empty and the year
        // still becomes 2011.
        QTest::newRow("ohne Vorname") << QStringLiteral("G01112") << QStringLiteral("G")
                                      << QStringList{{}, QStringLiteral("2011"), {}, QStringLiteral("12"), {}};
        // A V line is the club; the rows expect JC to become Jc while E.V. keeps its capitals.
        QTest::newRow("Verein") << QStringLiteral("VJC 1860 E.V.") << QStringLiteral("V")
                                << QStringList{{}, {}, {}, {}, QStringLiteral("Jc 1860 E.V.")};
        // An unknown type letter gives no type and leaves every field empty.
        QTest::newRow("kein Etikett") << QStringLiteral("X123") << QString() << QStringList{{}, {}, {}, {}, {}};
    }

    void etikettzeile()
    {
        QFETCH(QString, text);
        QFETCH(QString, art);
        QFETCH(QStringList, felder);
        const Etikettzeile z = etikettzeile_lesen(text);
        // The type is turned into a QString, or a null one when unset, so the row with QString()
        // compares equal.
        QCOMPARE(z.art.isNull() ? QString() : QString(z.art), art);
        QCOMPARE((QStringList{z.name, z.jahrgang, z.vorname, z.pruefz, z.verein}), felder);
    }

    // The fourth argument is the printed check, and it must equal the summed lengths of the three
    // lines.
    void etikett_laenge()
    {
        // 3 + 7 + 6 = 16
        QVERIFY(etikett_laenge_stimmt(QStringLiteral("NAB"), QStringLiteral("G005T16"), QStringLiteral("VJC NO"),
                                      QStringLiteral("16")));
        // The same lines with 17 as the check fail.
        QVERIFY(!etikett_laenge_stimmt(QStringLiteral("NAB"), QStringLiteral("G005T16"), QStringLiteral("VJC NO"),
                                       QStringLiteral("17")));
        // nine characters in all never pass: the check always has two
        QVERIFY(!etikett_laenge_stimmt(QStringLiteral("NA"), QStringLiteral("G0509"), QStringLiteral("VX"),
                                       QStringLiteral("09")));
        // With no name line the check fails, even though the other two lines and the check are the
        // ones that pass above.
        QVERIFY(!etikett_laenge_stimmt(QString(), QStringLiteral("G005T16"), QStringLiteral("VJC NO"),
                                       QStringLiteral("16")));
    }

    void jahrgang_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("ergebnis");
        // Two digits are completed around a pivot: 00 to 60 become 20xx and 61 to 99 become 19xx,
        // so 60 gives 2060 and 61 gives 1961.
        QTest::newRow("05") << QStringLiteral("05") << QStringLiteral("2005");
        QTest::newRow("75") << QStringLiteral("75") << QStringLiteral("1975");
        QTest::newRow("00") << QStringLiteral("00") << QStringLiteral("2000");
        // The rows expect 01 to stay as it is and 5 to become 205; wiegealtersklasse_data then
        // rejects both years with 31039.
        QTest::newRow("01 bleibt") << QStringLiteral("01") << QStringLiteral("01");
        QTest::newRow("5 wird 205") << QStringLiteral("5") << QStringLiteral("205");
        QTest::newRow("60") << QStringLiteral("60") << QStringLiteral("2060");
        QTest::newRow("61") << QStringLiteral("61") << QStringLiteral("1961");
        // Blanks around a four-digit year are removed, and text that is no number comes back
        // unchanged.
        QTest::newRow("vierstellig") << QStringLiteral("1987 ") << QStringLiteral("1987");
        QTest::newRow("keine Zahl") << QStringLiteral("abc") << QStringLiteral("abc");
    }

    void jahrgang()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, ergebnis);
        QCOMPARE(jahrgang_vervollstaendigen(eingabe), ergebnis);
    }

    void wiegealtersklasse_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("mw");
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<int>("meldung");
        // With a class given, the year must lie in its range, or 31031 follows; without one,
        // classes are searched by gender and year, one match is taken, two give 3002 and none
        // gives 31032.
        QTest::newRow("Klasse lässt zu") << U18 << "M" << "2008" << U18 << 0;
        QTest::newRow("Klasse zu alt") << "U15" << "M" << "2008" << QString() << 31031;
        QTest::newRow("Klasse ohne Grenzen") << "Offen" << "M" << "1975" << "Offen" << 0;
        QTest::newRow("ohne Klasse eindeutig") << QString() << "M" << "2008" << U18 << 0;
        QTest::newRow("ohne Klasse nach Geschlecht") << QString() << "W" << "2008" << "U18w" << 0;
        QTest::newRow("ohne Klasse zwei passen") << QString() << "M" << "2012" << QString() << 3002;
        QTest::newRow("ohne Klasse keine") << QString() << "W" << "2012" << QString() << 31032;
        // A year that is no number gives 21003; years such as 01, 205 and 2061 give 31039, with a
        // class given or without one.
        QTest::newRow("keine Zahl") << QString() << "M" << "abc" << QString() << 21003;
        QTest::newRow("01 nicht plausibel") << QString() << "M" << "01" << QString() << 31039;
        QTest::newRow("205 nicht plausibel") << U18 << "M" << "205" << QString() << 31039;
        QTest::newRow("2061 nicht plausibel") << U18 << "M" << "2061" << QString() << 31039;
    }

    void wiegealtersklasse()
    {
        QFETCH(QString, akid);
        QFETCH(QString, mw);
        QFETCH(QString, jg);
        QFETCH(QString, ergebnis);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        klassen(t);
        // Competition 1 is the one klassen created; the result carries both the message and the
        // chosen class, which is empty whenever a message is set.
        const Wiegealtersklasse w = wiegealtersklasse_bestimmen(t.dm, 1, akid, mw, jg);
        QCOMPARE(w.meldung, meldung);
        QCOMPARE(w.akid, ergebnis);
    }

    void gewichtsklasse_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QString>("gewk");
        // A weight on a limit belongs to that class, and anything above it moves on: 66,0 gives
        // -66, 66,1 gives -73, and above the last limit +73 is taken.
        QTest::newRow("auf der Grenze") << U18 << "66,0" << "-66";
        QTest::newRow("knapp darüber") << U18 << "66,1" << "-73";
        QTest::newRow("leichter") << U18 << "40" << "-66";
        QTest::newRow("über allen Grenzen") << U18 << "120,5" << "+73";
        QTest::newRow("einzige Klasse auch darüber") << "Mini" << "45,0" << "-30";
        // Zero, text, 660 (no body weight) and an age class without weight classes all give an
        // empty class.
        QTest::newRow("null") << U18 << "0,0" << QString();
        QTest::newRow("keine Zahl") << U18 << "schwer" << QString();
        // A point works as the decimal separator, with the same limit rule as the comma.
        QTest::newRow("Punkt als Komma") << U18 << "66.1" << "-73";
        QTest::newRow("Punkt auf der Grenze") << U18 << "66.0" << "-66";
        QTest::newRow("kein Körpergewicht") << U18 << "660" << QString();
        QTest::newRow("Altersklasse ohne Klassen") << "U15" << "50" << QString();
    }

    void gewichtsklasse()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewicht);
        QFETCH(QString, gewk);
        KV_TESTDB(t);
        klassen(t);
        QCOMPARE(get_gewKlasse(t.dm, 1, akid, gewicht), gewk);
    }

    void starter_lesen_und_speichern()
    {
        KV_TESTDB(t);
        klassen(t);
        t.verein(4, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
        // starter returns the new start number; below the test relies on the second starter
        // getting stnr + 1.
        const int stnr = t.starter(QStringLiteral("Adler"), QStringLiteral("Ben"), U18, QStringLiteral("-66"), 4, 2008);
        t.starter(QStringLiteral("Ohneverein"), QStringLiteral("Max"), U18, QStringLiteral("-66"), 99, 2008);

        const Wiegestarterergebnis e = wiegestarter_lesen(t.dm, 1, stnr);
        QCOMPARE(e.meldung, 0);
        // The starter comes with the club name and association of club 4, and los holds that club
        // number.
        QCOMPARE((QStringList{e.starter.akid, e.starter.name, e.starter.vorname, e.starter.jahrgang, e.starter.los,
                              e.starter.verein, e.starter.verband}),
                 (QStringList{U18, "Adler", "Ben", "2008", "4", "JC Nord", "NJV"}));
        QCOMPARE(wiegestarter_lesen(t.dm, 1, stnr + 1).meldung, 31009);   // no club row
        QCOMPARE(wiegestarter_lesen(t.dm, 1, 4711).meldung, 31009);

        // Storing takes surname, first name, weight class and weight as text, and returns 0 once
        // the row is written.
        QCOMPARE(wiegen_speichern(t.dm, 1, stnr, QStringLiteral("O'Adler"), QStringLiteral("Ben"),
                                  QStringLiteral("-73"), QStringLiteral("70,3")),
                 0);
        auto q = t.dm.abfrage(Sql("select STNAME, STGEWK, STGEWN from starter where STWKNR = 1 and STSTNR = ?", {stnr}));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("O´Adler"));   // the system's quote rule
        QCOMPARE(q->value(1).toString(), QStringLiteral("-73"));
        // The weight 70,3 is stored as a number in STGEWN.
        QCOMPARE(q->value(2).toDouble(), 70.3);
        // a weight that is no body weight is not stored, nothing else either
        for (const QString& falsch : {QStringLiteral("70,3kg"), QStringLiteral("1.070,3"), QString()})
            QCOMPARE(wiegen_speichern(t.dm, 1, stnr, QStringLiteral("Anders"), QStringLiteral("Ben"),
                                      QStringLiteral("-66"), falsch),
                     21003);
        // A point as the decimal separator is accepted on storing too, and the name keeps its
        // replaced quote.
        QCOMPARE(wiegen_speichern(t.dm, 1, stnr, QStringLiteral("O'Adler"), QStringLiteral("Ben"),
                                  QStringLiteral("-73"), QStringLiteral("70.4")),
                 0);
        q = t.dm.abfrage(Sql("select STNAME, STGEWK, STGEWN from starter where STWKNR = 1 and STSTNR = ?", {stnr}));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("O´Adler"));
        QCOMPARE(q->value(2).toDouble(), 70.4);
        // a participant deleted meanwhile is not "saved"
        QCOMPARE(wiegen_speichern(t.dm, 1, 4711, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("-66"),
                                  QStringLiteral("60,0")),
                 31009);
    }

    void verein_finden_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("anlegen");        // answer to "trotzdem anlegen ?"
        QTest::addColumn<bool>("speichern");      // the clubs window saves the new club
        QTest::addColumn<QStringList>("ablauf");  // the windows asked, in order
        QTest::addColumn<int>("los");             // 0 = not found
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("meldung");
        // Two blanks are added to every input in the call, so each row also checks trimming; case
        // does not matter, so berlin-mitte finds JC Berlin-Mitte.
        QTest::newRow("einer im Wettkampf") << "berlin-mitte" << false << false << QStringList{} << 4 << "JC Berlin-Mitte" << 0;
        // JC Berlin is part of clubs 3 and 4, but the club list holds exactly that name, so club 3
        // is taken without asking any window.
        QTest::newRow("mehrere, Liste genau einer")
            << "JC Berlin" << false << false << QStringList{} << 3 << "JC Berlin" << 0;
        // NORD fits JC Nord and JC Nordost, so the selection window is asked; its lambda always
        // answers club 4.
        QTest::newRow("mehrere, Auswahl im Wettkampf")
            << "NORD" << false << false << QStringList{"vereine:NORD"} << 4 << "JC Berlin-Mitte" << 0;
        // einzig is no club of the competition but one entry of the club list, so creation is
        // offered with that entry's name and association.
        QTest::newRow("nur in der Liste") << "einzig" << false << true << QStringList{"anlegen:SC Einzig/SJB"} << 9
                                          << "SC Einzig" << 0;
        // TSV HAMM fits two list entries; the list window chooses TSV Hammelburg before creation
        // is offered.
        QTest::newRow("mehrere in der Liste") << "TSV HAMM" << false << true
                                              << QStringList{"liste:TSV HAMM", "anlegen:TSV Hammelburg/BJV"} << 9
                                              << "TSV Hammelburg" << 0;
        // Found nowhere, the question is asked; a yes creates the club under the typed name,
        // without blanks, and with NJV, the association passed to finden_verein.
        QTest::newRow("unbekannt, anlegen") << "Budokan" << true << true
                                            << QStringList{"frage", "anlegen:Budokan/NJV"} << 9 << "Budokan" << 0;
        // A no ends the search with no club and no message.
        QTest::newRow("unbekannt, nicht anlegen")
            << "Budokan" << false << true << QStringList{"frage"} << 0 << QString() << 0;
        // When the creation window does not save, the lookup fails with 31030.
        QTest::newRow("Anlegen abgebrochen") << "einzig" << false << false << QStringList{"anlegen:SC Einzig/SJB"}
                                             << 0 << QString() << 31030;
    }

    void verein_finden()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, anlegen);
        QFETCH(bool, speichern);
        QFETCH(QStringList, ablauf);
        QFETCH(int, los);
        QFETCH(QString, name);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
        t.verein(3, QStringLiteral("JC Berlin"), QStringLiteral("JVB"));
        t.verein(4, QStringLiteral("JC Berlin-Mitte"), QStringLiteral("JVB"));
        t.verein(5, QStringLiteral("JC Nordost"), QStringLiteral("NJV"));
        // Each club list entry is stored with an upper-case copy of its name in VLNAME_UPC.
        for (const auto& [vl, verband] : QList<QPair<QString, QString>>{{"JC Berlin", "JVB"},
                                                                        {"SC Einzig", "SJB"},
                                                                        {"TSV Hamm", "NWJV"},
                                                                        {"TSV Hammelburg", "BJV"}})
            t.ausfuehren(Sql("insert into vereinsliste (VLNAME, VLNAME_UPC, VLVERB) values (?, ?, ?)",
                             {vl, vl.toUpper(), verband}));

        QStringList gefragt;
        Vereinsdialoge d;
        // Every window lambda appends its kind and filter to gefragt, so ablauf checks both the
        // order of the windows and the filter text.
        d.vereine_auswahl = [&](const QString& filter, Verein& v) {
            gefragt << QStringLiteral("vereine:") + filter;
            v = Verein{4, QStringLiteral("JC Berlin-Mitte"), QStringLiteral("JVB")};
            return true;
        };
        d.vereinsliste_auswahl = [&](const QString& filter, QString& n, QString& verband) {
            gefragt << QStringLiteral("liste:") + filter;
            n = QStringLiteral("TSV Hammelburg");
            verband = QStringLiteral("BJV");
            return true;
        };
        d.trotzdem_anlegen = [&] {
            gefragt << QStringLiteral("frage");
            return anlegen;
        };
        // Creation hands back club 9 under the given name and association, and succeeds only when
        // the row says speichern.
        d.verein_anlegen = [&](const QString& n, const QString& verband, Verein& neu) {
            gefragt << QStringLiteral("anlegen:") + n + QLatin1Char('/') + verband;
            neu = Verein{9, n, verband};
            return speichern;
        };
        const Vereinssuche e = finden_verein(t.dm, 1, eingabe + QStringLiteral("  "), QStringLiteral("NJV"), d);
        QCOMPARE(gefragt, ablauf);
        // los 0 in a row means not found, so ok must be false exactly then; club and name are
        // checked only on success.
        QCOMPARE(e.ok, los != 0);
        QCOMPARE(e.meldung, meldung);
        if (e.ok) {
            QCOMPARE(e.verein.los, los);
            QCOMPARE(e.verein.name, name);
        }
    }
};

QTEST_GUILESS_MAIN(TstWiegen)
#include "tst_wiegen.moc"
