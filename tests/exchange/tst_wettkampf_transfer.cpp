// The competition transfer file: its layout byte for byte, the round trip
// between the engines, merging with lot-number mapping, damaged files.
#include "austausch_hilfe.h"
#include "exchange/textdatei.h"
#include "exchange/wettkampf_transfer.h"

namespace {

// Competition 3 with two age classes, their weight classes, three clubs and
// participants with umlauts, apostrophes, decimal weights and places.
void wettkampf_fuellen(TestDatenbank& t)
{
    // Competition 3 is filled with umlauts, a typographic apostrophe, typographic quotes and a
    // dash, so the Windows-1252 export and its byte-exact comparison cover non-ASCII text. WKFLDS
    // is 1 here, and the round trip expects 0 in the target, so this field is not carried.
    t.ausfuehren(Sql("insert into wettkampf (WKWKNR, WKBEZ, WKDATU, WKORT, WKLTG, WKSGLD, WKTEXT, WKFLDJ, WKFLDP, "
                     "WKFLDL, WKFLDB, WKFLDS) values (3, 'Bezirksmeisterschaft Süd', 20260315, 'Köln-Mülheim', "
                     "'Jürgen O´Brien', 12.5, 'Halle „Nord“ – 9 Uhr', 1, 0, 1, 1, 1)"));
    // Competition 3 becomes the loaded one, so rejected imports can be checked for leaving it
    // loaded.
    t.lw.akt_wknr = QStringLiteral("3");
    // U18 gets AKKATI 240 and AKMSHD 3; the round trip expects 0 and 4 in the target, so neither
    // travels with the file.
    t.ausfuehren(Sql("insert into klassen (AKWKNR, AKAKID, AKTEXT, AKGEWT, AKJGMI, AKJGMA, AKMW, AKKATI, AKMSHD) "
                     "values (3, 'U18', 'Jugend ü15', 'U18M', 2009, 2011, 'M', 240, 3)"));
    t.ausfuehren(Sql("insert into klassen (AKWKNR, AKAKID, AKTEXT, AKGEWT, AKJGMI, AKJGMA, AKMW) "
                     "values (3, 'U18w', 'Mädchen', 'U18W', 2009, 2011, 'W')"));
    // Each entry is class|weight class|sort|weight limit|text; only the second has a text, so
    // GKTEXT is carried once non-empty.
    const QStringList klassen{"U18|-60|1|60|", "U18|-66|2|66|Nachmeldung", "U18|+66|3|999|", "U18w|-52|1|52|"};
    for (const QString& k : klassen) {
        const QStringList f = k.split(QLatin1Char('|'));
        // Every weight class gets GKSTAT 8 and mat M1; the target expects 0 and an empty mat, so
        // both are left behind.
        t.ausfuehren(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, GKSTAT, GKMATT, GKTEXT) "
                         "values (3, ?, ?, ?, ?, 8, 'M1', ?)",
                         {f[0], f[1], f[2].toInt(), f[3].toInt(), f[4]}));
    }
    // Fields are lot|name|association|place. Lot 7 leaves a gap after 1 and 2, lot 2 has an empty
    // place, and the third name holds acute accents, the form apostrophes take in the file.
    const QStringList vereine{"1|JC Nord|NJV|Lübeck", "2|TSV Süd|WJV|", "7|Judo ´Club´ Äpfelbach|NJV|Ölde"};
    for (const QString& v : vereine) {
        const QStringList f = v.split(QLatin1Char('|'));
        // VENAME_UPC gets the upper-cased name. VEANZA, VESGLD and VEPKTE are non-zero, so the
        // round trip can show they arrive as 0.
        t.ausfuehren(Sql("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB, VEORT, VEMLDG, VEANZA, "
                         "VESGLD, VEPKTE, VETEXT) values (3, ?, ?, ?, ?, ?, 4, 3, 1250, 7, 'bezahlt')",
                         {f[0].toInt(), f[1], f[1].toUpper(), f[2], f[3]}));
    }
    // Fields are start number|surname|first name|class|weight
    // class|year|lot|weight|place|seeding|text. Start numbers 5, 9, 12 and 14 are not consecutive,
    // so renumbering to 1..4 on import shows. Groß has weight 0.0 and no place.
    const QStringList starter{"5|Müller|Jörg|U18|-60|2010|1|58.0|1.|0|",
                              "9|O´Neil|Seán|U18|-66|2009|7|61.5|3.|2|Knie´s Band",
                              "12|Weiß|Anna-Lena|U18w|-52|2011|2|50.3||0|Gast",
                              "14|Groß|Zoë|U18w|-52|2010|7|0.0||1|"};
    for (const QString& s : starter) {
        const QStringList f = s.split(QLatin1Char('|'));
        // STSORT is 4 here; the target expects 0 for every participant.
        t.ausfuehren(Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STJG, STLOS, STGEWN, "
                         "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values (3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4, 0)",
                         {f[0].toInt(), f[1], f[2], f[3], f[4], f[5].toInt(), f[6].toInt(), f[7].toDouble(), f[8],
                          f[9].toInt(), f[10]}));
    }
}

// What the transfer carries, per table, in key order, without the competition number.
QStringList getragen(Tdm& dm, int wknr)
{
    // One row string per record comes from each table in a fixed table and key order, joined with
    // "|" as the comparisons show. Competition and start numbers are left out because an import
    // assigns new ones, so the lists of two databases can be compared directly.
    QStringList z;
    z += zeilen_von(dm, Sql("select WKBEZ, WKORT, WKDATU, WKLTG, WKSGLD, WKTEXT, WKFLDJ, WKFLDP, WKFLDL, WKFLDB "
                            "from wettkampf where WKWKNR = ?", {wknr}));
    z += zeilen_von(dm, Sql("select AKAKID, AKGEWT, AKJGMI, AKJGMA, AKTEXT, AKMW from klassen where AKWKNR = ? "
                            "order by AKAKID", {wknr}));
    z += zeilen_von(dm, Sql("select GKAKID, GKGEWK, GKSORT, GKTEXT, GKGEWN from gew_klassen where GKWKNR = ? "
                            "order by GKAKID, GKSORT", {wknr}));
    // VEMLDG is compared, but VEANZA, VESGLD and VEPKTE are not; the round trip expects those to
    // come out reset.
    z += zeilen_von(dm, Sql("select VELOS, VENAME, VEVERB, VETEXT, VEORT, VENAME_UPC, VEMLDG from vereine "
                            "where VEWKNR = ? order by VELOS", {wknr}));
    // Sorting by start number without selecting it compares the old order while the renumbered
    // values are ignored.
    z += zeilen_von(dm, Sql("select STAKID, STNAME, STVNAM, STGEWK, STJG, STLOS, STSETZ, STTEXT, STPLTZ, STGEWN "
                            "from starter where STWKNR = ? order by STSTNR", {wknr}));
    return z;
}

// Exports competition 3 for the class akid; "*" exports all classes, and export_altersklasse
// passes a single class.
QStringList export_zeilen(TestDatenbank& t, const QString& akid = QStringLiteral("*"))
{
    const auto zeilen = wettkampf_zeilen(t.dm, 3, akid, 20260401);
    // An empty result means the export failed, and the run stops with the database's last error
    // instead of comparing against nothing.
    if (!zeilen)
        qFatal("Export fehlgeschlagen: %s", qPrintable(t.dm.letzter_fehler()));
    return *zeilen;
}

// The file as written, read back as an import reads it.
QStringList durch_datei(const QStringList& zeilen)
{
    // Encoding as Windows-1252 and splitting back into lines makes the round trip check the
    // encoding as well as the record content.
    Textschreiber s(Kodierung::Windows1252);
    for (const QString& z : zeilen)
        s.zeile(z);
    return text_zeilen(s.daten());
}

// PostgreSQL is chosen only when the source is SQLite and PGHOST is set. In every other case,
// including a PostgreSQL source, the target is SQLite.
Dialekt andere_engine(Dialekt engine)
{
    if (engine == Dialekt::SQLite && !qEnvironmentVariable("PGHOST").isEmpty())
        return Dialekt::PostgreSQL;
    return Dialekt::SQLite;
}

} // namespace

class TstWettkampfTransfer : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once for each data row that test_engines adds.
    void initTestCase_data() { test_engines(); }

    // The file of a small competition byte for byte (Windows-1252, CR LF).
    void datei_layout()
    {
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // This is the same writer an exported file goes through; ersetzt() being 0 means no
        // character needed a replacement in Windows-1252.
        Textschreiber s(Kodierung::Windows1252);
        for (const QString& z : export_zeilen(t))
            s.zeile(z);
        QCOMPARE(s.ersetzt(), 0);
        // The stored sample is compared byte for byte, so any change to field order, separators,
        // encoding or line endings fails here.
        QCOMPARE(s.daten(), testdaten(QStringLiteral("wettkampf_3.kv4")));
    }

    // Export, then "neu" into an empty database of the other engine: every
    // carried field arrives; start numbers are 1, 2, 3 ... in the old order.
    void rundreise_andere_engine()
    {
        KV_TESTDB(quelle);
        wettkampf_fuellen(quelle);
        TestDatenbank ziel(andere_engine(engine));
        QVERIFY2(ziel.ok(), qPrintable(ziel.fehler()));
        // With nothing loaded and mischen false, the import creates competition 1 in the empty
        // target and loads it.
        ziel.lw.akt_wknr = QStringLiteral("0");
        // WKUSER and WKERUS in the target are expected to hold this user name.
        ziel.lw.akt_user = QStringLiteral("tester");

        Mitschrift m;
        // false asks for a new competition rather than a merge. The lines pass through
        // durch_datei, so the encoded file is imported, not the in-memory list.
        const Importergebnis e = import_wettkampf(ziel.dm, ziel.lw, false, durch_datei(export_zeilen(quelle)), m.lauf());
        QCOMPARE(e.meldung, 104);
        QCOMPARE(ziel.lw.akt_wknr, QStringLiteral("1"));
        QCOMPARE(ziel.lw.akt_wkbez, QStringLiteral("Bezirksmeisterschaft Süd"));
        QVERIFY(m.enthaelt(QStringLiteral("Wettkampf 1 angelegt")));
        // Lot 7 stays 7 because no club in the empty target holds it.
        QVERIFY(m.enthaelt(QStringLiteral("Verein Judo ´Club´ Äpfelbach angelegt (LosNr 7) --> alte Losnummer: 7")));

        // Competition 1 in the target is compared with competition 3 in the source.
        QCOMPARE(getragen(ziel.dm, 1), getragen(quelle.dm, 3));
        // The four participants get 1..4 in the order of their old start numbers 5, 9, 12 and 14.
        QCOMPARE(zeilen_von(ziel.dm, Sql("select STSTNR, STNAME from starter where STWKNR = 1 order by STSTNR")),
                 QStringList({"1|Müller", "2|O´Neil", "3|Weiß", "4|Groß"}));
        // not carried: defaults
        QCOMPARE(zeilen_von(ziel.dm, Sql("select distinct VEALOS - VELOS, VEANZA, VESGLD, VEPKTE from vereine")),
                 QStringList({"0|0|0|0"}));
        // Every weight class arrives with status 0 and an empty mat, whatever the source held.
        QCOMPARE(zeilen_von(ziel.dm, Sql("select distinct GKSTAT, GKMATT from gew_klassen")), QStringList({"0|"}));
        // AKMSHD is 4 although the source had 3, so the target fills it and AKKATI itself.
        QCOMPARE(zeilen_von(ziel.dm, Sql("select AKKATI, AKMSHD, AKRSTR from klassen where AKAKID = 'U18'")),
                 QStringList({"0|4|X"}));
        QCOMPARE(zeilen_von(ziel.dm, Sql("select distinct STSORT, STSTAT from starter")), QStringList({"0|0"}));
        // WKFLDS was 1 in the source and arrives as 0; both user fields come from lw.akt_user.
        QCOMPARE(zeilen_von(ziel.dm, Sql("select WKUSER, WKERUS, WKFLDS from wettkampf")),
                 QStringList({"tester|tester|0"}));
    }

    // Quotes typed into the database travel as acute accents; a ";" cannot
    // break its record.
    void texte_werden_maskiert()
    {
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // Participant 5 gets a text with double quotes and a first name with an apostrophe and a
        // semicolon.
        t.ausfuehren(Sql("update starter set STTEXT = ?, STVNAM = ? where STSTNR = 5",
                         {QStringLiteral("sagt \"ja\""), QStringLiteral("Jo'; x")}));
        const QStringList zeilen = export_zeilen(t);
        // In the exported record each " becomes ´´, the ' becomes ´ and the ; becomes a comma, so
        // the field count stays intact. The weight 58.0 is written as 58.
        QVERIFY(zeilen.contains(QStringLiteral("ST;U18;Müller;Jo´, x;-60;2010;1;0;sagt ´´ja´´;1.;58")));
        // With nothing loaded, a new import into this database creates competition 4, since 3
        // exists.
        t.lw.akt_wknr = QStringLiteral("0");
        QCOMPARE(import_wettkampf(t.dm, t.lw, false, zeilen).meldung, 104);
        // The replacement characters stay after import; the original quotes and semicolon are not
        // restored.
        QCOMPARE(zeilen_von(t.dm, Sql("select STVNAM, STTEXT from starter where STWKNR = 4 and STNAME = 'Müller'")),
                 QStringList({"Jo´, x|sagt ´´ja´´"}));
    }

    void export_altersklasse()
    {
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // The first three fields of every record are collected, skipping lines that begin with
        // "-", such as the header line.
        QStringList tags;
        for (const QString& z : export_zeilen(t, QStringLiteral("U18w")))
            if (!z.startsWith(QLatin1String("---")) && !z.startsWith(QLatin1Char('-')))
                tags.append(z.section(QLatin1Char(';'), 0, 2));
        // Only U18w's class, its weight class and its two participants are exported, but all three
        // clubs are, and the file ends with Co;ENDE.
        QCOMPARE(tags, QStringList({"WK;3;Bezirksmeisterschaft Süd", "AK;U18w;U18W", "GK;U18w;-52", "VE;1;JC Nord",
                                    "VE;2;TSV Süd", "VE;7;Judo ´Club´ Äpfelbach", "ST;U18w;Weiß", "ST;U18w;Groß",
                                    "Co;ENDE"}));
    }

    // Merging maps the file's lot numbers onto the target's clubs.
    void mischen()
    {
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // Competition 3 is exported before the merge target exists, so the target's clubs are not
        // in the file.
        const QStringList datei = durch_datei(export_zeilen(t));
        // Competition 5 is where the merge lands, and it is still the loaded competition
        // afterwards.
        t.wettkampf(5, QStringLiteral("Ziel"));
        t.verein(9, QStringLiteral("JC Nord"), QStringLiteral("NJV"));           // same name: mapped onto 9
        t.verein(2, QStringLiteral("Anderer Verein"));                          // lot 2 taken ...
        t.verein(3, QStringLiteral("Dritter Verein"));                          // ... and 3: TSV Süd gets 4
        // Every target club gets VEALOS 77. After the merge the unmatched clubs show 0, so a merge
        // resets the old mapping before it writes the new one.
        t.ausfuehren(Sql("update vereine set VEALOS = 77 where VEWKNR = 5"));   // an older merge's mapping
        // The existing U18 with years 2000..2001 is found by class id and not overwritten by the
        // file's 2009..2011.
        t.altersklasse(QStringLiteral("U18"), 2000, 2001);                      // found, kept as it is

        Mitschrift m;
        // true merges into the loaded competition instead of creating one.
        QCOMPARE(import_wettkampf(t.dm, t.lw, true, datei, m.lauf()).meldung, 104);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("5"));
        QVERIFY(m.enthaelt(QStringLiteral("Verein JC Nord gefunden (LosNr 9) --> alte Losnummer: 1")));
        // Lots 2 and 3 are taken in the target, so TSV Süd, lot 2 in the file, is given the free
        // lot 4.
        QVERIFY(m.enthaelt(QStringLiteral("Verein TSV Süd angelegt (LosNr 4) --> alte Losnummer: 2")));
        // The VEALOS column records each club's lot in the file. Äpfelbach keeps 7 because 7 was
        // free, and clubs not in the file hold 0.
        const QStringList vereine{"2|Anderer Verein|0", "3|Dritter Verein|0", "4|TSV Süd|2",
                                  "7|Judo ´Club´ Äpfelbach|7", "9|JC Nord|1"};
        QCOMPARE(zeilen_von(t.dm, Sql("select VELOS, VENAME, VEALOS from vereine where VEWKNR = 5 order by VELOS")),
                 vereine);
        // Participants' lots follow the mapping: Müller goes from 1 to 9 and Weiß from 2 to 4,
        // while O´Neil and Groß stay on 7.
        const QStringList starter{"1|Müller|9", "2|O´Neil|7", "3|Weiß|4", "4|Groß|7"};
        QCOMPARE(zeilen_von(t.dm, Sql("select STSTNR, STNAME, STLOS from starter where STWKNR = 5 order by STSTNR")),
                 starter);
        QCOMPARE(zeilen_von(t.dm, Sql("select AKJGMI from klassen where AKWKNR = 5 and AKAKID = 'U18'")),
                 QStringList({"2000"}));

        // the same file again: participants doubled, classes and clubs found
        QCOMPARE(import_wettkampf(t.dm, t.lw, true, datei).meldung, 104);
        // A second merge of the same file finds every club by name, so the clubs and their mapping
        // stay unchanged.
        QCOMPARE(zeilen_von(t.dm, Sql("select VELOS, VENAME, VEALOS from vereine where VEWKNR = 5 order by VELOS")),
                 vereine);
        // Participants are added again: 4 + 4 = 8, the new ones numbered 5..8.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 5")), 8);
        // All four weight classes are found again, so none are added.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gew_klassen where GKWKNR = 5")), 4);
        // Start number 7 is the second copy of Weiß, whose lot 2 in the file maps to 4 again.
        QCOMPARE(zeilen_von(t.dm, Sql("select STLOS from starter where STWKNR = 5 and STSTNR = 7")),
                 QStringList({"4"}));
        // The source's export still has 23 lines, so merging did not change competition 3.
        QCOMPARE(wettkampf_zeilen(t.dm, 3, QStringLiteral("*"), 20260401)->size(), 23);   // source untouched
    }

    void mischen_mit_falscher_datei_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("protokoll");
        // These are valid WK, VE and ST records; each row below drops or misplaces the WK record
        // or the end line.
        const QString wk = QStringLiteral("WK;9;Neu;Ort;20260101;Leitung;0;;0;0;0;0");
        const QString ve = QStringLiteral("VE;4;JC Nord;NJV;;;JC NORD;0");
        const QString st = QStringLiteral("ST;U18;Adler;Ina;-60;2010;4;0;;;61.5");
        const QString kein_wk = QStringLiteral("Kein Wettkampf (WK-Satz) in der Datei - keine Wettkampfdatei");
        const QString ohne_ende = QStringLiteral("Endzeile fehlt - die Datei ist unvollständig");
        QTest::newRow("ohne WK-Satz") << QStringList{"--- Korvalis -- 5.4.00", ve, st, "Co;ENDE"} << kein_wk;
        QTest::newRow("WK erst nach der Endzeile") << QStringList{ve, st, "Co;ENDE", wk} << kein_wk;
        QTest::newRow("nur Kopfzeilen") << QStringList{"--- Korvalis -- 5.4.00", "Co;ENDE"} << kein_wk;
        // The file has a WK record but is cut inside its last record with no end line, so the
        // missing end is reported.
        QTest::newRow("abgeschnitten") << QStringList{wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;6"} << ohne_ende;
        QTest::newRow("leer") << QStringList{} << ohne_ende;
    }
    // "Mischen" with a file that is not a whole competition is refused before
    // anything changes, the target's club mapping included.
    void mischen_mit_falscher_datei()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, protokoll);
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // Every source club gets a non-zero VEALOS, so a refused merge that reset the mapping
        // would show.
        t.ausfuehren(Sql("update vereine set VEALOS = VELOS + 70 where VEWKNR = 3"));
        const Sql zuordnung("select VELOS, VEALOS from vereine where VEWKNR = 3 order by VELOS");
        const QStringList zuordnung_vorher = zeilen_von(t.dm, zuordnung);
        const QList<int> vorher = bestand(t.dm);
        Mitschrift m;
        // The merge targets the loaded competition 3, whose clubs hold the mapping set above.
        const Importergebnis e = import_wettkampf(t.dm, t.lw, true, zeilen, m.lauf());
        QVERIFY(!e.ok);
        // 19905 is the code every refused import in these tests returns.
        QCOMPARE(e.meldung, 19905);
        // The protocol holds exactly the reason and the abort line, in that order.
        QCOMPARE(m.zeilen, (QStringList{protokoll, abbruch_zeile()}));
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(zeilen_von(t.dm, zuordnung), zuordnung_vorher);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("3"));
    }

    void import_faelle_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<bool>("mischen");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("starter");     // the new competition's participants: name, weight, lot
        QTest::addColumn<QString>("protokoll");   // a line the protocol must hold

        // the exporter ends every file with its end line
        const auto mit_ende = [](QStringList zeilen) { return zeilen << QStringLiteral("Co;ENDE"); };
        const QString wk = QStringLiteral("WK;9;Neu;Ort;20260101;Leitung;0;;0;0;0;0");
        const QString ve = QStringLiteral("VE;4;JC Nord;NJV;;;JC NORD;0");
        // Without a WK record the result is 303, and the record counts stay as they were.
        QTest::newRow("ohne WK nichts") << mit_ende({ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;0"}) << false << 303
                                        << QString() << QString();
        // With nothing loaded, a merge creates competition 4 just as a new import does.
        QTest::newRow("Mischen ohne Wettkampf wie neu") << mit_ende({wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;0"})
                                                        << true << 104 << "Adler|0.00|4" << "Wettkampf 4 angelegt";
        // A decimal comma and a decimal point are both read; weights are compared with two
        // decimals.
        QTest::newRow("Gewicht mit Komma") << mit_ende({wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;61,5"}) << false
                                           << 104 << "Adler|61.50|4" << QString();
        QTest::newRow("Gewicht mit Punkt") << mit_ende({wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;61.5"}) << false
                                           << 104 << "Adler|61.50|4" << QString();
        // Lot 8 has no club in the file and is stored on the participant as it stands.
        QTest::newRow("Los ohne Verein bleibt") << mit_ende({wk, "ST;U18;Adler;Ina;-60;2010;8;0;;;0"}) << false
                                                << 104 << "Adler|0.00|8" << QString();
        // Records after the first Co;ENDE are ignored, so no participant arrives.
        QTest::newRow("nach Co nichts mehr") << mit_ende({wk, "Co;ENDE", "ST;U18;Adler;Ina;-60;2010;8;0;;;0"})
                                             << false << 104 << QString() << QString();
        // Empty numeric fields are read as 0.
        QTest::newRow("leere Zahl ist 0") << mit_ende({wk, "ST;U18;Adler;Ina;-60;;;;;;"}) << false << 104
                                          << "Adler|0.00|0" << QString();
        QTest::newRow("Jahrgang keine Zahl")
            << mit_ende({wk, ve, "ST;U18;Adler;Ina;-60;20x0;4;0;;;0"}) << false << 19905 << QString()
            << "Zeile 3: STJG ist keine ganze Zahl: 20x0";
        QTest::newRow("Gewicht keine Zahl") << mit_ende({wk, "ST;U18;Adler;Ina;-60;2010;4;0;;;6,1,5"}) << false
                                            << 19905 << QString() << "Zeile 2: STGEWN ist keine Zahl";
        // An ST record needs 10 fields after the record type; "U18;Adler" gives 2.
        QTest::newRow("zu wenige Felder") << mit_ende({wk, "ST;U18;Adler"}) << false << 19905 << QString()
                                          << "Zeile 2: 2 statt 10 Felder";
        // 31 characters is one more than the 30 STNAME allows.
        QTest::newRow("Name zu lang") << mit_ende({wk, "ST;U18;" + QString(31, QLatin1Char('x')) + ";I;-;0;0;0;;;0"})
                                      << false << 19905 << QString()
                                      << "Zeile 2: Eingabe zu lang (STNAME): 31 Zeichen, erlaubt sind höchstens 30";
        QTest::newRow("Steuerzeichen im Namen") << mit_ende({wk, "ST;U18;Ad\tler;I;-;0;0;0;;;0"}) << false << 19905
                                                << QString()
                                                << "Zeile 2: Eingabe enthält ein unzulässiges Steuerzeichen (STNAME)";
        // 500 parses as a number but is rejected as a weight value.
        QTest::newRow("Gewicht unplausibel") << mit_ende({wk, "ST;U18;Adler;Ina;-60;2010;4;0;;;500"}) << false << 19905
                                             << QString() << "Zeile 2: STGEWN ist nicht zulässig: 500";
        // Exponent notation is not taken as a number at all.
        QTest::newRow("Gewicht mit Exponent") << mit_ende({wk, "ST;U18;Adler;Ina;-60;2010;4;0;;;6e1"}) << false << 19905
                                              << QString() << "Zeile 2: STGEWN ist keine Zahl: 6e1";
        // A starting fee with three decimals is rejected.
        QTest::newRow("Startgeld mit drei Stellen")
            << mit_ende({"WK;9;Neu;Ort;20260101;Leitung;12,345;;0;0;0;0"}) << false << 19905 << QString()
            << "Zeile 1: WKSGLD ist nicht zulässig: 12,345";
        QTest::newRow("Satzart ohne Trenner") << mit_ende({wk, "STU18;Adler"}) << false << 19905 << QString()
                                              << "Zeile 2: kein \";\" nach der Satzart";
        // Each of these rows lacks Co;ENDE and is refused as incomplete, even when the cut leaves
        // a field that would parse, such as "61".
        QTest::newRow("ohne Endzeile") << QStringList{wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;61.5"} << false << 19905
                                       << QString() << "Endzeile fehlt - die Datei ist unvollständig";
        QTest::newRow("im letzten Feld abgeschnitten")
            << QStringList{wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;61"} << false << 19905 << QString()
            << "Endzeile fehlt - die Datei ist unvollständig";
        // A lone "C" is not taken for the end line.
        QTest::newRow("in der Endzeile abgeschnitten") << QStringList{wk, ve, "ST;U18;Adler;Ina;-60;2010;4;0;;;61.5", "C"}
                                                       << false << 19905 << QString()
                                                       << "Endzeile fehlt - die Datei ist unvollständig";
        QTest::newRow("leere Datei") << QStringList{} << false << 19905 << QString()
                                     << "Endzeile fehlt - die Datei ist unvollständig";
        // A lot number outside the integer range is reported as not an integer.
        QTest::newRow("Losnummer zu gross") << mit_ende({wk, "VE;99999999999;X;;;;X;0"}) << false << 19905
                                            << QString() << "VELOS ist keine ganze Zahl";
    }

    // Every import is whole or nothing.
    void import_faelle()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(bool, mischen);
        QFETCH(int, meldung);
        QFETCH(QString, starter);
        QFETCH(QString, protokoll);
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        // For merge rows nothing is loaded, so the merge creates a new competition.
        if (mischen)
            t.lw.akt_wknr = QStringLiteral("0");
        const QList<int> vorher = bestand(t.dm);
        Mitschrift m;
        const Importergebnis e = import_wettkampf(t.dm, t.lw, mischen, zeilen, m.lauf());
        QCOMPARE(e.meldung, meldung);
        if (!protokoll.isEmpty())
            QVERIFY2(m.enthaelt(protokoll), qPrintable(m.zeilen.join(QLatin1Char('\n'))));
        // Any code other than 104 must leave the record counts and the loaded competition as they
        // were.
        if (meldung != 104) {
            QCOMPARE(bestand(t.dm), vorher);
            QCOMPARE(t.lw.akt_wknr, mischen ? QStringLiteral("0") : QStringLiteral("3"));
            return;
        }
        // Competition 3 exists, so a successful import creates and loads 4.
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("4"));
        // Rows are joined with commas; an expected empty string means no participant arrived.
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME, STGEWN, STLOS from starter where STWKNR = 4")).join(QLatin1Char(',')),
                 starter);
    }

    // Stopping the run writes nothing and keeps the loaded competition.
    void abbruch_schreibt_nichts()
    {
        KV_TESTDB(t);
        wettkampf_fuellen(t);
        const QStringList datei = export_zeilen(t);
        t.lw.akt_wknr = QStringLiteral("0");
        const QList<int> vorher = bestand(t.dm);
        Mitschrift m;
        Lauf lauf = m.lauf();
        // The progress callback returns false once 12 steps are done, which stops the run partway.
        lauf.fortschritt = [](qint64 erledigt, qint64) { return erledigt < 12; };
        const Importergebnis e = import_wettkampf(t.dm, t.lw, false, datei, lauf);
        QVERIFY(e.abgebrochen);
        // A stopped run returns 2002 and sets abgebrochen.
        QCOMPARE(e.meldung, 2002);
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("0"));
        QVERIFY(m.enthaelt(abbruch_zeile()));
    }

    // A few hundred damaged copies of a sample file: each either imports
    // completely or leaves the database as it was with a protocol line.
    void beschaedigte_dateien()
    {
        KV_TESTDB(t);
        const QByteArray original = testdaten(QStringLiteral("wettkampf_3.kv4"));
        // A fixed seed makes every run damage the file the same way.
        QRandomGenerator zufall(4711);
        int ganz = 0, abgewiesen = 0;
        for (int i = 0; i < 300; ++i) {
            const QByteArray daten = beschaedigt(original, zufall);
            const QStringList zeilen = text_zeilen(daten);
            // Each round starts with nothing loaded.
            t.lw.akt_wknr = QStringLiteral("0");
            const QList<int> vorher = bestand(t.dm);
            Mitschrift m;
            const Importergebnis e = import_wettkampf(t.dm, t.lw, false, zeilen, m.lauf());
            // On refusal the counts are unchanged and the protocol names a line or the missing end
            // line; a failure prints the damaged bytes as hex.
            if (e.meldung == 19905) {
                ++abgewiesen;
                QCOMPARE(bestand(t.dm), vorher);
                QVERIFY2(m.enthaelt(QStringLiteral("Zeile ")) || m.enthaelt(QStringLiteral("Endzeile fehlt")),
                         qPrintable(QString::fromLatin1(daten.toHex())));
            } else {
                ++ganz;
                // An import that is not refused either completes with 104 or finds no WK record
                // and returns 303.
                QVERIFY(e.meldung == 104 || e.meldung == 303);
                // every participant record before the end line arrived; a file without one arrived not at all
                int st = 0;
                bool wk = false, ende = false;
                for (const QString& z : zeilen) {
                    // Counts the ST records after the first WK record and before the first line
                    // starting with Co; the scan stops there, as the import does.
                    ende = z.startsWith(QLatin1String("Co"));
                    if (ende)
                        break;
                    wk = wk || z.startsWith(QLatin1String("WK"));
                    st += wk && z.startsWith(QLatin1String("ST")) ? 1 : 0;
                }
                // An accepted file must contain an end line.
                QVERIFY(ende);
                // vorher[4] is used here as the starter count taken before the import; the
                // difference must equal the counted records, which is 0 for a file without WK.
                QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")) - vorher[4], st);
            }
        }
        // Both outcomes must occur at least once, so the damage covers both paths.
        QVERIFY(ganz > 0 && abgewiesen > 0);
    }
};

QTEST_GUILESS_MAIN(TstWettkampfTransfer)
#include "tst_wettkampf_transfer.moc"
