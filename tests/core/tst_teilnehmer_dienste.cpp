// Participant services: class checks, search, save, delete and counting.

#include "core/teilnehmer_dienste.h"
#include "tests/support/testdatenbank.h"

#include <QLocale>
#include <QTest>

namespace {
// Builds search fields in the order age class, name, weight class and lot number; omitted ones
// stay empty.
Suchfelder such(const QString& akid, const QString& name = {}, const QString& gewk = {}, const QString& los = {})
{
    return Suchfelder{akid, name, gewk, los};
}
} // namespace

class TstTeilnehmerDienste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void altersklasse_finden()
    {
        KV_TESTDB(t);
        t.wettkampf(2);
        t.altersklasse(QStringLiteral("U21"));
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U15"));
        t.altersklasse(QStringLiteral("U18"));

        QStringList filter;
        // The picker receives the filter of the candidates and returns the chosen code; collecting
        // the filters shows whether it was called and with what.
        const Altersklassenwahl wahl = [&](const QString& f) {
            filter << f;
            return QStringLiteral("U18");
        };
        // A unique match after trimming and upper-casing needs no picker and is written back as
        // U18.
        QString code = QStringLiteral("u18 ");
        QVERIFY(pruefen_altersklasse(t.dm, 1, code, wahl));
        QCOMPARE(code, QStringLiteral("U18"));
        QCOMPARE(filter, QStringList());

        // u1 matches U15 and U18 of competition 1. Without a picker that fails; with one, the
        // picker receives the filter %U1 and its answer is written back.
        code = QStringLiteral("u1");
        QVERIFY(!pruefen_altersklasse(t.dm, 1, code));  // several, no picker
        QVERIFY(pruefen_altersklasse(t.dm, 1, code, wahl));
        QCOMPARE(filter, QStringList{QStringLiteral("%U1")});
        QCOMPARE(code, QStringLiteral("U18"));
        // the picker cancelled
        code = QStringLiteral("u1");
        // An empty answer from the picker counts as cancelled, and the check fails.
        QVERIFY(!pruefen_altersklasse(t.dm, 1, code, [](const QString&) { return QString(); }));

        // a class of another competition does not count
        code = QStringLiteral("u2");
        // u2 matches only U21 of competition 2, so nothing is found for competition 1.
        QVERIFY(!pruefen_altersklasse(t.dm, 1, code, wahl));

        // With U15 removed, the prefix u1 is unique and resolves without a picker.
        t.ausfuehren(Sql("delete from klassen where AKWKNR = 1 and AKAKID = 'U15'"));
        code = QStringLiteral("u1");
        QVERIFY(pruefen_altersklasse(t.dm, 1, code));
        QCOMPARE(code, QStringLiteral("U18"));
    }

    void gewichtsklasse_finden()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        for (const char* g : {"-60", "-66", "+100"})
            t.gewichtsklasse(QStringLiteral("U18"), QString::fromLatin1(g));
        t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-34"));

        // A bare number is matched with its sign: 60 finds -60 and 100 finds +100.
        QString gewk = QStringLiteral("60");
        QVERIFY(pruefen_gewichtsklasse(t.dm, 1, QStringLiteral("U18"), gewk));
        QCOMPARE(gewk, QStringLiteral("-60"));
        gewk = QStringLiteral("100");
        QVERIFY(pruefen_gewichtsklasse(t.dm, 1, QStringLiteral("U18"), gewk));
        QCOMPARE(gewk, QStringLiteral("+100"));
        // -34 exists only under U15, so the check fails for U18.
        gewk = QStringLiteral("-34");
        QVERIFY(!pruefen_gewichtsklasse(t.dm, 1, QStringLiteral("U18"), gewk));

        QString klasse, filter;
        gewk = QStringLiteral("-6");
        // -6 matches both -60 and -66, so the picker gets the age class and the filter %-6, and
        // its answer is written back.
        QVERIFY(pruefen_gewichtsklasse(t.dm, 1, QStringLiteral("U18"), gewk, [&](const QString& ak, const QString& f) {
            klasse = ak;
            filter = f;
            return QStringLiteral("-66");
        }));
        QCOMPARE(gewk, QStringLiteral("-66"));
        QCOMPARE(klasse, QStringLiteral("U18"));
        QCOMPARE(filter, QStringLiteral("%-6"));
    }

    void jahrgang_zulassen_data()
    {
        QTest::addColumn<int>("aeltester");
        QTest::addColumn<int>("juengster");
        QTest::addColumn<QString>("akid");
        QTest::addColumn<int>("jahrgang");
        QTest::addColumn<bool>("zugelassen");
        const QString u18 = QStringLiteral("U18");
        // With both bounds 0, every year passes, even 0. Otherwise the year must lie from
        // aeltester to juengster inclusive, so 2008 to 0 admits nothing and a missing year 0
        // passes only when aeltester is 0.
        QTest::newRow("ohne Grenzen") << 0 << 0 << u18 << 1950 << true;
        QTest::newRow("ohne Grenzen, kein Jahrgang") << 0 << 0 << u18 << 0 << true;
        QTest::newRow("im Bereich") << 2008 << 2010 << u18 << 2009 << true;
        QTest::newRow("untere Grenze") << 2008 << 2010 << u18 << 2008 << true;
        QTest::newRow("zu jung") << 2008 << 2010 << u18 << 2011 << false;
        QTest::newRow("kein Jahrgang") << 2008 << 2010 << u18 << 0 << false;
        QTest::newRow("nur ältester gesetzt") << 2008 << 0 << u18 << 2008 << false;
        QTest::newRow("nur jüngster gesetzt") << 0 << 2010 << u18 << 2005 << true;
        QTest::newRow("nur jüngster gesetzt, zu jung") << 0 << 2010 << u18 << 2011 << false;
        QTest::newRow("Vorgaben des Fensters") << 0 << 9999 << u18 << 2012 << true;
        QTest::newRow("Vorgaben des Fensters, kein Jahrgang") << 0 << 9999 << u18 << 0 << true;
        // The age class code is matched regardless of case; an unknown code fails even with open
        // bounds.
        QTest::newRow("klein geschrieben") << 2008 << 2010 << QStringLiteral("u18") << 2009 << true;
        QTest::newRow("unbekannte Klasse") << 0 << 0 << QStringLiteral("U99") << 2009 << false;
    }

    void jahrgang_zulassen()
    {
        QFETCH(int, aeltester);
        QFETCH(int, juengster);
        QFETCH(QString, akid);
        QFETCH(int, jahrgang);
        QFETCH(bool, zugelassen);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), aeltester, juengster);
        QCOMPARE(pruefen_jahrgang(t.dm, 1, akid, jahrgang), zugelassen);
    }

    // Umlauts sort with their base letter and case does not split the list.
    void namen_deutsch_sortiert()
    {
        KV_TESTDB(t);
        // On PostgreSQL the sort needs the ICU collation de-x-icu; the test is skipped when the
        // server lacks it.
        if (t.dm.dialekt() == Dialekt::PostgreSQL
            && !t.dm.wert(Sql("select 1 from pg_collation where collname = 'de-x-icu'")))
            QSKIP("PostgreSQL-Server ohne ICU-Sortierung");
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"));
        for (const char* name : {"Weiß", "Zander", "Özdemir", "de Vries", "Ober", "Ärmel", "Adler"})
            t.starter(QString::fromUtf8(name), QStringLiteral("Eva"), QStringLiteral("U18"), QStringLiteral("-52"), 1);
        t.starter(QStringLiteral("Ober"), QStringLiteral("Ännchen"), QStringLiteral("U18"), QStringLiteral("-52"), 1);

        QStringList namen;
        // The ordering text from teilnehmer_ordnung depends on the engine and is appended to the
        // search.
        auto q = t.dm.abfrage(teilnehmer_suche(1, Suchfelder{}) + Sql(teilnehmer_ordnung(t.dm)));
        while (q && q->next())
            namen << q->value(QStringLiteral("STNAME")).toString() + QLatin1Char(' ') + q->value(QStringLiteral("STVNAM")).toString();
        // Umlauts sort next to their base letter, the lowercase de stays among the capitals, and
        // the first name breaks ties: Ännchen comes before Eva.
        QCOMPARE(namen, (QStringList{QStringLiteral("Adler Eva"), QStringLiteral("Ärmel Eva"), QStringLiteral("de Vries Eva"),
                                     QStringLiteral("Ober Ännchen"), QStringLiteral("Ober Eva"), QStringLiteral("Özdemir Eva"),
                                     QStringLiteral("Weiß Eva"), QStringLiteral("Zander Eva")}));
    }

    void suchen_und_auswahl_loeschen()
    {
        KV_TESTDB(t);
        t.wettkampf(2);
        t.verein(1, QStringLiteral("Fremd"), QStringLiteral("NW"));
        t.starter(QStringLiteral("Meier"), QStringLiteral("Max"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
        t.verein(2, QStringLiteral("JC Süd"), QStringLiteral("BY"));
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.starter(QStringLiteral("Obermeier"), QStringLiteral("Eva"), QStringLiteral("U18W"), QStringLiteral("-52"), 2);
        t.starter(QStringLiteral("Müller"), QStringLiteral("Ida"), QStringLiteral("U15"), QStringLiteral("-40"), 2);
        // lot number 9 has no club row
        t.starter(QStringLiteral("Ohneverein"), QStringLiteral("Tom"), QStringLiteral("U18"), QStringLiteral("-60"), 9);

        auto namen = [&](const Suchfelder& f) {
            QStringList l;
            auto q = t.dm.abfrage(teilnehmer_suche(1, f) + Sql(teilnehmer_ordnung(t.dm)));
            while (q && q->next())
                l << q->value(QStringLiteral("STNAME")).toString();
            return l;
        };
        // Only starters of competition 1 with a club row are listed, so Ohneverein with lot 9 is
        // absent.
        QCOMPARE(namen(such({})), (QStringList{QStringLiteral("Meier"), QStringLiteral("Müller"), QStringLiteral("Obermeier")}));
        // The name text is trimmed and may match anywhere in the name, regardless of case.
        QCOMPARE(namen(such(QString(), QStringLiteral("eier "))), (QStringList{QStringLiteral("Meier"), QStringLiteral("Obermeier")}));
        // The age class matches as a prefix, so u18 finds U18 and U18W.
        QCOMPARE(namen(such(QStringLiteral("u18"), QString())), (QStringList{QStringLiteral("Meier"), QStringLiteral("Obermeier")}));
        // mül finds Müller, so case folding covers umlauts.
        QCOMPARE(namen(such(QString(), QStringLiteral("mül"))), QStringList{QStringLiteral("Müller")});
        // Lot 2 selects the starters of club 2.
        QCOMPARE(namen(such(QString(), QString(), QString(), QStringLiteral("2"))),
                 (QStringList{QStringLiteral("Müller"), QStringLiteral("Obermeier")}));
        // a lot number that is not a number is ignored
        QCOMPARE(namen(such(QString(), QString(), QStringLiteral("-5"), QStringLiteral("x"))), QStringList{QStringLiteral("Obermeier")});
        // The text is searched as given; no stored name contains it, so the result is empty.
        QCOMPARE(namen(such(QString(), QStringLiteral("' or '1' = '1"))), QStringList());

        // the selection without clubs includes the participant without a club row
        const Suchfelder u18 = such(QStringLiteral("U18"), QString(), QStringLiteral("-60"));
        // U18 with -60 counts Meier and Ohneverein, because the count does not need a club row.
        QCOMPARE(teilnehmer_auswahl_zaehlen(t.dm, 1, u18), 2);
        int geloescht = 0;
        // one of them in a fight of a list: nobody of the selection goes
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLBLAU, WLWEIS, WLSTAT, WLSORT) "
                         "select 1, 'U18', '-60', 'JGJ02', 1, STSTNR, 0, 1, 1 from starter where STWKNR = 1 and STNAME = 'Meier'"));
        // While any selected starter is in a list, the whole deletion is refused with InListe and
        // the deleted count stays 0.
        QCOMPARE(teilnehmer_auswahl_loeschen(t.dm, 1, u18, &geloescht), Loeschung::InListe);
        QCOMPARE(geloescht, 0);
        QCOMPARE(teilnehmer_auswahl_zaehlen(t.dm, 1, u18), 2);
        t.ausfuehren(Sql("delete from wk_liste"));
        // Once the list is empty, both are deleted; the starter of competition 2 is left
        // untouched.
        QCOMPARE(teilnehmer_auswahl_loeschen(t.dm, 1, u18, &geloescht), Loeschung::Geloescht);
        QCOMPARE(geloescht, 2);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1")), 2);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 2")), 1);
        QCOMPARE(teilnehmer_auswahl_zaehlen(t.dm, 1, u18), 0);
    }

    void suchtext_findet_nur_sich_selbst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("gefunden");
        // The search text gets the same apostrophe-to-accent conversion as the stored name, so
        // o'brien finds O´Brien.
        QTest::newRow("Apostroph wie gespeichert") << QStringLiteral("o'brien") << QStringList{QStringLiteral("O´Brien")};
        // Underscore, percent sign and backslash are matched literally: a_b does not find AxB, and
        // 50% does not find Zu 500.
        QTest::newRow("Unterstrich") << QStringLiteral("a_b") << QStringList{QStringLiteral("A_B")};
        QTest::newRow("Prozent") << QStringLiteral("50%") << QStringList{QStringLiteral("Zu 50%")};
        QTest::newRow("Backslash") << QStringLiteral("\\") << QStringList{QStringLiteral("Back\\slash")};
        // k\s finds Back\slash but not Backslash, so a backslash does not change the letter after
        // it.
        QTest::newRow("Backslash vor Buchstabe") << QStringLiteral("k\\s") << QStringList{QStringLiteral("Back\\slash")};
        QTest::newRow("nur Prozent") << QStringLiteral("%") << QStringList{QStringLiteral("Zu 50%")};
    }

    // Stored names: O´Brien (typed with an apostrophe), A_B, AxB, "Zu 50%",
    // "Zu 500", Back\slash, Backslash.
    void suchtext_findet_nur_sich_selbst()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, gefunden);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC"));
        Teilnehmer irisch;
        irisch.akid = QStringLiteral("U18");
        irisch.name = QStringLiteral("O'Brien");
        irisch.los = QStringLiteral("1");
        // O'Brien is saved through teilnehmer_speichern, so the name is converted like any typed
        // entry.
        QVERIFY(teilnehmer_speichern(t.dm, 1, irisch, true) > 0);
        for (const char* n : {"A_B", "AxB", "Zu 50%", "Zu 500", "Back\\slash", "Backslash"})
            t.starter(QString::fromUtf8(n), QStringLiteral("V"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        QStringList l;
        auto q = t.dm.abfrage(teilnehmer_suche(1, such(QString(), name)) + Sql(teilnehmer_ordnung(t.dm)));
        QVERIFY2(q, qPrintable(t.dm.letzter_fehler()));
        while (q->next())
            l << q->value(QStringLiteral("STNAME")).toString();
        QCOMPARE(l, gefunden);
        // Counting a selection uses the same matching as the search.
        QCOMPARE(teilnehmer_auswahl_zaehlen(t.dm, 1, such(QString(), name)), gefunden.size());
    }

    void gewicht_wie_geprueft_gespeichert_data()
    {
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<double>("gespeichert");  // -1: refused
        QTest::newRow("Komma") << QStringLiteral("61,5") << 61.5;
        QTest::newRow("Punkt") << QStringLiteral("61.5") << 61.5;
        // 0 means not weighed and is stored as 0.
        QTest::newRow("nicht gewogen") << QStringLiteral("0") << 0.0;
        // Refused: a thousands separator, nan, inf, a negative number and 1e9.
        QTest::newRow("Tausenderpunkt") << QStringLiteral("1.234,5") << -1.0;
        QTest::newRow("nan") << QStringLiteral("nan") << -1.0;
        QTest::newRow("inf") << QStringLiteral("inf") << -1.0;
        QTest::newRow("negativ") << QStringLiteral("-3") << -1.0;
        QTest::newRow("riesig") << QStringLiteral("1e9") << -1.0;
    }

    void gewicht_wie_geprueft_gespeichert()
    {
        QFETCH(QString, gewicht);
        QFETCH(double, gespeichert);
        KV_TESTDB(t);
        t.wettkampf(1);
        Teilnehmer p;
        p.akid = QStringLiteral("U18");
        p.name = QStringLiteral("Waage");
        p.gewicht = gewicht;
        const int stnr = teilnehmer_speichern(t.dm, 1, p, true);
        // A refused weight makes teilnehmer_speichern return 0 and insert nothing; otherwise
        // STGEWN holds the parsed number.
        QCOMPARE(stnr > 0, gespeichert >= 0);
        if (stnr > 0)
            QCOMPARE(t.dm.wert(Sql("select STGEWN from starter where STSTNR = ?", {stnr}))->toDouble(), gespeichert);
        else
            QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 0);
    }

    void speichern_und_loeschen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Teilnehmer neu;
        neu.akid = QStringLiteral("U18");
        neu.name = QStringLiteral("O'Neil");
        neu.vorname = QStringLiteral("Sean");
        neu.gewk = QStringLiteral("-60");
        neu.jahrgang = QStringLiteral("2008");
        neu.los = QStringLiteral("3");
        neu.gewicht = QStringLiteral("61,5");
        neu.platz = QStringLiteral("3. ");
        // the first participant of a competition gets start number 1
        QCOMPARE(teilnehmer_speichern(t.dm, 1, neu, true), 1);
        // Saving the same data as new again gives the next number, 2.
        QCOMPARE(teilnehmer_speichern(t.dm, 1, neu, true), 2);
        auto q = t.dm.abfrage(Sql("select STNAME, STGEWN, STSETZ, STPLTZ, STJG, STSORT from starter where STSTNR = 1"));
        QVERIFY(q && q->next());
        // Stored values: the apostrophe as an accent, the weight as a number, an empty seed place
        // as 0, the place trimmed to 3., and the year as an integer.
        QCOMPARE(q->value(0).toString(), QStringLiteral("O´Neil"));
        QCOMPARE(q->value(1).toDouble(), 61.5);
        QCOMPARE(q->value(2).toInt(), 0);
        QCOMPARE(q->value(3).toString(), QStringLiteral("3."));
        QCOMPARE(q->value(4).toInt(), 2008);

        // Draw number and status are set directly, to check that an update leaves them alone.
        t.ausfuehren(Sql("update starter set STSORT = 7, STSTAT = 11 where STSTNR = 1"));
        Teilnehmer geaendert = neu;
        geaendert.stnr = 1;
        geaendert.gewk = QStringLiteral("-66");
        geaendert.setzplatz = QStringLiteral("4");
        // Saving with false updates starter 1 in place and returns its number; starter 2 keeps
        // -60.
        QCOMPARE(teilnehmer_speichern(t.dm, 1, geaendert, false), 1);
        q = t.dm.abfrage(Sql("select STGEWK, STSETZ, STSORT, STSTAT from starter where STSTNR = 1"));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("-66"));
        QCOMPARE(q->value(1).toInt(), 4);
        QCOMPARE(q->value(2).toInt(), 7);   // the draw number stays
        QCOMPARE(q->value(3).toInt(), 11);  // so does the withdrawal
        QCOMPARE(t.dm.wert(Sql("select STGEWK from starter where STSTNR = 2"))->toString(), QStringLiteral("-60"));

        Teilnehmer kaputt = geaendert;
        kaputt.gewicht = QStringLiteral("schwer");
        // An unreadable weight makes the update return 0.
        QCOMPARE(teilnehmer_speichern(t.dm, 1, kaputt, false), 0);

        // standing in a list as a list place: kept, as long as it stands there
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (1, 'U18', '-66', 'JGJ02', 1001, 1, 9, 1001)"));
        // teilnehmer_in_liste finds starter 1 as the WLSTNR of a list place row, and does not find
        // starter 2.
        QVERIFY(teilnehmer_in_liste(t.dm, 1, 1));
        QVERIFY(!teilnehmer_in_liste(t.dm, 1, 2));
        // Deletion is refused with InListe while the starter is listed, and allowed once the list
        // rows are gone.
        QCOMPARE(teilnehmer_loeschen(t.dm, 1, 1), Loeschung::InListe);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 2);
        t.ausfuehren(Sql("delete from wk_liste"));
        QCOMPARE(teilnehmer_loeschen(t.dm, 1, 1), Loeschung::Geloescht);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 1);
    }

    void teilnehmer_zaehlen_je_verein()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("A"), QStringLiteral("NW"));
        t.verein(2, QStringLiteral("B"), QStringLiteral("NW"));
        t.verein(3, QStringLiteral("C"), QStringLiteral("NW"));
        t.ausfuehren(Sql("update vereine set VEANZA = 5"));
        for (int los : {1, 1, 2})
            t.starter(QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("U18"), QStringLiteral("-60"), los);
        // teilnehmer_zaehlen sets VEANZA from the starters' lot numbers: two with lot 1 and one
        // with lot 2.
        QVERIFY(teilnehmer_zaehlen(t.dm, 1));
        auto anzahl = [&](int los) {
            return t.dm.wert(Sql("select VEANZA from vereine where VELOS = ?", {los}))->toInt();
        };
        QCOMPARE(anzahl(1), 2);
        QCOMPARE(anzahl(2), 1);
        // Club 3 has no starters and keeps its VEANZA of 5, so only clubs with starters are
        // rewritten.
        QCOMPARE(anzahl(3), 5);  // a club without participants keeps its count
    }

    void feldaktivierung_und_verein()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(4, QStringLiteral("JC West"), QStringLiteral("NW"));
        // All field switches start off, and a competition without settings gives no value.
        auto f = lies_feldaktivierung(t.dm, 1);
        QVERIFY(f);
        QVERIFY(!f->jahrgang && !f->gewicht && !f->platz && !f->bemerkung && !f->setzplatz);
        f->gewicht = true;
        f->setzplatz = true;
        // Switches that are written read back unchanged.
        QVERIFY(schreibe_feldaktivierung(t.dm, 1, *f));
        const auto gelesen = lies_feldaktivierung(t.dm, 1);
        QVERIFY(gelesen->gewicht && gelesen->setzplatz && !gelesen->jahrgang);
        QVERIFY(!lies_feldaktivierung(t.dm, 9));

        // The lot text is trimmed, so 4 finds JC West with its association; an unknown or
        // non-numeric lot gives no value.
        const auto verein = verein_zur_losnummer(t.dm, 1, QStringLiteral("4 "));
        QVERIFY(verein);
        QCOMPARE(verein->name, QStringLiteral("JC West"));
        QCOMPARE(verein->verband, QStringLiteral("NW"));
        QVERIFY(!verein_zur_losnummer(t.dm, 1, QStringLiteral("5")));
        QVERIFY(!verein_zur_losnummer(t.dm, 1, QStringLiteral("vier")));
    }
};

QTEST_GUILESS_MAIN(TstTeilnehmerDienste)
#include "tst_teilnehmer_dienste.moc"
