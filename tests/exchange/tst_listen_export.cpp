// Outgoing lists: the results export with its sections, the lot-number list
// and the participant list.
#include "austausch_hilfe.h"
#include "core/medaillenspiegel.h"
#include "core/teilnehmer_dienste.h"
#include "exchange/listen_export.h"

namespace {

// U18 -60 with three participants, one fight decided, one waiting for its
// white fighter, two protocol entries (one cancelled).
void ergebnisse(TestDatenbank& t)
{
    t.wettkampf(1);
    // The federation rows give the names that the medal and federation sections print beside the
    // short codes: QNV as Nord, QWV as West.
    t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values "
                     "('000', 'Verband', 'QNV', 'Nord', 0), ('000', 'Verband', 'QWV', 'West', 0)"));
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"));
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("QNV"));
    // The semicolon in this club name comes out as a comma in every exported line, so the
    // semicolon stays the only field separator.
    t.verein(2, QStringLiteral("TSV Süd; e.V."), QStringLiteral("QWV"));
    t.starter(QStringLiteral("Adler"), QStringLiteral("Ina"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
    t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-60"), 2, 2009);
    t.starter(QStringLiteral("Cordes"), QStringLiteral("Cara"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2009);
    // Place texts: "1." is a first place for Adler and "3.2" a shared third for Berg; Cordes keeps
    // no place unless a test sets one.
    t.ausfuehren(Sql("update starter set STPLTZ = '1.' where STSTNR = 1"));
    t.ausfuehren(Sql("update starter set STPLTZ = '3.2' where STSTNR = 2"));
    // Position 1 is decided (status 5, Ippon after 2:05). Position 2 has start number -1 and no
    // white fighter, so its white name, club and winner fields come out empty.
    t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, "
                     "WLWRTG, WLZEIT) values (1, 'U18', '-60', 'JGJ03', 1, 1, 1, 2, 5, 'Ippon', '2:05'), "
                     "(1, 'U18', '-60', 'JGJ03', 2, -1, 3, null, 0, '', '')"));
    // Only the entry with WPSTAT 0 reaches the export. Its 125 seconds print as 2:05, and the
    // cancelled entry (WPSTAT 1) is left out.
    t.ausfuehren(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPSTAT) values "
                     "(1, 'U18', '-60', 1, 125, 'Ippon Blau', 0), (1, 'U18', '-60', 1, 30, 'storniert', 1)"));
}

} // namespace

class TstListenExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Only "Wettkampfliste": lists, protocol and medal table; an empty white
    // position gives empty fields, 125 seconds are 2:05.
    void nur_wettkampfliste()
    {
        KV_TESTDB(t);
        ergebnisse(t);
        Mitschrift m;
        // A default selection exports only lists, protocol and medal table. The date number goes
        // into the header as day.month.year.
        const auto zeilen = ergebnis_export(t.dm, 1, Exportauswahl{}, 20260401, m.lauf());
        QVERIFY(zeilen);
        const QString linie(60, QLatin1Char('-'));
        // Each section opens with START and its name and ends with a line of 60 dashes. Medal
        // fields are code, name, P1, P2, P3, P5, P7 and participants: QNV has Adler's first place
        // and two participants, QWV has Berg's third and one.
        QCOMPARE(*zeilen, QStringList({"--- Korvalis -- 5.4.00", "--- Datum    -- 01.04.2026", linie, "START;WKNR;1", linie,
                                       "START;TAB_LISTE",
                                       "TAB_LISTE;U18;-60;1;1;Ippon;2:05;1;2;5;;Adler, Ina;JC Nord/QNV;Berg, Bea;"
                                       "TSV Süd, e.V./QWV;JGJ03;Adler, Ina;JC Nord/QNV",
                                       "TAB_LISTE;U18;-60;2;-1;;;3;;0;;Cordes, Cara;JC Nord/QNV;;;JGJ03;;", linie,
                                       "START;TAB_PROTOKOLL", "TAB_PROTOKOLL;U18;-60;1;2:05;Ippon Blau", linie,
                                       "START;TAB_MEDAILLEN", "TAB_MEDAILLEN;QNV;Nord;1;0;0;0;0;2",
                                       "TAB_MEDAILLEN;QWV;West;0;0;1;0;0;1", linie}));
        // The log names each section and its record count, with an empty line between sections.
        QCOMPARE(m.zeilen, QStringList({"Export beginnt", "", "Export Wettkampflisten", "Wettkampflisten .... 2 Sätze", "",
                                        "Export Wettkampfprotokoll", "Wettkampfprotokolle .... 1 Sätze", "",
                                        "Export Medaillenspiegel", "Medaillenspiegel .... 2 Sätze", "Export beendet"}));
    }

    // "Starter" and "Tabelle (Verband)": the place as its number.
    void starter_und_verband()
    {
        KV_TESTDB(t);
        ergebnisse(t);
        Exportauswahl auswahl;
        auswahl.verband = true;
        auswahl.starter = true;
        // With the list switched off, no TAB_LISTE line may appear at all.
        auswahl.liste = false;
        const QStringList zeilen = *ergebnis_export(t.dm, 1, auswahl, 20260401);
        QVERIFY(zeilen.contains(QStringLiteral("START;TAB_VERBAND")));
        QVERIFY(zeilen.contains(QStringLiteral("TAB_VERBAND;QWV;West")));
        const QStringList starter = zeilen.filter(QStringLiteral("TAB_STARTER;"));
        // Field 7 is the lot and field 8 the place number taken from the text: "1." gives 1, "3.2"
        // gives 3, and no place gives an empty field.
        QCOMPARE(starter, QStringList({"TAB_STARTER;1;Adler;Ina;2008;U18;-60;1;1;;JC Nord;QNV",
                                       "TAB_STARTER;2;Berg;Bea;2009;U18;-60;2;3;;TSV Süd, e.V.;QWV",
                                       "TAB_STARTER;3;Cordes;Cara;2009;U18;-60;1;;;JC Nord;QNV"}));
        QVERIFY(zeilen.filter(QStringLiteral("TAB_LISTE")).isEmpty());
        // The federation section must come before the participant section.
        QVERIFY(zeilen.indexOf(QStringLiteral("START;TAB_VERBAND")) < zeilen.indexOf(QStringLiteral("START;TAB_STARTER")));
    }

    void plaetze_als_zahl_data()
    {
        QTest::addColumn<QString>("platz");
        QTest::addColumn<QString>("feld");      // the place field of TAB_STARTER
        QTest::addColumn<QString>("medaillen");  // P1;P2;P3;P5;P7 of TAB_MEDAILLEN
        // Only the number before the dot counts, and a leading blank is ignored. Places 1, 2, 3, 5
        // and 7 fill P1 to P7, and places such as 10, 11 or 21 count no medal.
        QTest::newRow("erster") << "1." << "1" << "1;0;0;0;0";
        QTest::newRow("zehnter") << "10." << "10" << "0;0;0;0;0";
        QTest::newRow("elfter") << "11." << "11" << "0;0;0;0;0";
        QTest::newRow("zweiter mit Blank") << " 2." << "2" << "0;1;0;0;0";
        QTest::newRow("geteilter dritter") << "3.2" << "3" << "0;0;1;0;0";
        QTest::newRow("fuenfter") << "5.1" << "5" << "0;0;0;1;0";
        QTest::newRow("siebter") << "7." << "7" << "0;0;0;0;1";
        QTest::newRow("einundzwanzigster") << "21.1" << "21" << "0;0;0;0;0";
        QTest::newRow("ohne Platz") << "" << "" << "0;0;0;0;0";
    }
    // One reading of the place text: the participant section writes the
    // place number, the medal section counts as the printed medal table.
    void plaetze_als_zahl()
    {
        QFETCH(QString, platz);
        QFETCH(QString, feld);
        QFETCH(QString, medaillen);
        KV_TESTDB(t);
        ergebnisse(t);
        // Only Cordes' place changes; Adler's "1." and Berg's "3.2" stay as the fixture set them.
        t.ausfuehren(Sql("update starter set STPLTZ = ? where STSTNR = 3", {platz}));
        Exportauswahl auswahl;
        auswahl.starter = true;
        const QStringList zeilen = *ergebnis_export(t.dm, 1, auswahl, 20260401);
        const QStringList cordes = zeilen.filter(QStringLiteral("TAB_STARTER;3;")).value(0).split(QLatin1Char(';'));
        QCOMPARE(cordes.value(8), feld);
        // Adler ("1.") and Cordes in QNV
        const QStringList p = medaillen.split(QLatin1Char(';'));
        // Adler's first place adds 1 to P1 of the data row. For example, " 2." gives the fields
        // 1;1;0;0;0, and QNV always has 2 participants.
        const QString erwartet = QStringLiteral("TAB_MEDAILLEN;QNV;Nord;%1;%2;%3;%4;%5;2")
                                     .arg(p[0].toInt() + 1)
                                     .arg(p[1], p[2], p[3], p[4]);
        QVERIFY2(zeilen.contains(erwartet), qPrintable(zeilen.filter(QStringLiteral("TAB_MEDAILLEN")).join(QLatin1Char('\n'))));
        // The printed medal table must count exactly as the export does, so the two readings of
        // the place text cannot drift apart.
        const auto gedruckt = lies_medaillenspiegel(t.dm, 1);
        QVERIFY(gedruckt);
        // The table has a QNV and a QWV row; the QNV row is taken from whichever end it sits at.
        const Medaillenzeile& nord = gedruckt->zeilen.first().kuerzel == QLatin1String("QNV") ? gedruckt->zeilen.first()
                                                                                            : gedruckt->zeilen.last();
        QCOMPARE(QStringLiteral("TAB_MEDAILLEN;QNV;Nord;%1;%2;%3;%4;%5;%6")
                     .arg(nord.p1)
                     .arg(nord.p2)
                     .arg(nord.p3)
                     .arg(nord.p5)
                     .arg(nord.p7)
                     .arg(nord.teilnehmer),
                 erwartet);
    }

    void losliste_und_judokas()
    {
        KV_TESTDB(t);
        ergebnisse(t);
        // Participants are counted per lot first. The present column then shows 2 for lot 1
        // (Adler, Cordes) and 1 for lot 2 (Berg), while nothing is counted as reported.
        QVERIFY(teilnehmer_zaehlen(t.dm, 1));
        QCOMPARE(*losliste_zeilen(t.dm, 1), QStringList({"Los;Verein;Verband;gemeldet;anwesend", "1;JC Nord;QNV;0;2",
                                                         "2;TSV Süd, e.V.;QWV;0;1"}));
        Suchfelder suche;
        suche.los = QStringLiteral("1");
        // The search for lot 1 leaves out Berg. With the competition's ordering added, Adler comes
        // before Cordes, whose place field stays empty.
        Sql sql = teilnehmer_suche(1, suche);
        sql += teilnehmer_ordnung(t.dm);
        QCOMPARE(*judoka_zeilen(t.dm, sql), QStringList({"AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.",
                                                         "U18;-60;Adler;Ina;1.;JC Nord;QNV;2008",
                                                         "U18;-60;Cordes;Cara;;JC Nord;QNV;2009"}));
    }
};

QTEST_GUILESS_MAIN(TstListenExport)
#include "tst_listen_export.moc"
