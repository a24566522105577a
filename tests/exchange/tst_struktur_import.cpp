// The structured imports (type recognition, the INI parser with its record
// kinds and joins, the tag scanner, the checks that differ from the universal
// import) and the championship import (lot numbers by association, range
// deletion, skipped lines, whole or nothing).
#include "austausch_hilfe.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "exchange/dem_import.h"
#include "exchange/feldsaetze.h"
#include "exchange/meldungen_pruefen.h"
#include "exchange/struktur_import.h"
#include "exchange/textdatei.h"

#include <QStringEncoder>
#include <QTemporaryDir>

namespace S = Meldespalte;

namespace {

const char* const typen_ini =
    "[import_typen]\n1=falsch\n2=bezirk\n3=xml\n"
    "[import_falsch]\nid=Meldeliste;gibt es nicht\nbez=passt nie\nfunction=INI\n"
    "[import_bezirk]\nid=Meldeliste;[Teilnehmer]\nbez=Meldeliste Bezirk\nfunction=INI\n"
    "satz_prefix=*|\nfeld_trenner=|\nInhalt1=[Vereine]\nInhalt2=x\nInhalt3=[Teilnehmer]\n"
    "1=Datum:;10\n2=ohne Länge;x\n"
    "101=11\n102=12\n103=13\n301=31\n302=32\n303=33\n304=34\n305=35\n306=36\n307=15\n"
    "KV2=35\nKV3=31\nKV4=32\nKV5=33\nKV6=34\nKV7=36|11|12\nKV8=36|11|13\nKV9=2\nKV10=1\n"
    "[import_xml]\nid=<meldung>\nbez=XML-Meldung\nfunction=XML\ntag_beginn=<\ntag_ende=>\nexec=/tn\n"
    "KV3=name\nKV4=vorname\nKV5=jg\nKV6=mw\nKV7=verein\n";

QStringList zeilen_aus(const QString& datei)
{
    return text_zeilen(testdaten(datei));
}

// Lines with their control characters shown, for failure messages.
QString sichtbar(const QStringList& zeilen)
{
    QString text = zeilen.join(QStringLiteral(" | "));
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char('^');
    return text;
}

QString zeile_text(const Meldezeile& z)
{
    return z.mid(0, S::Anzahl).join(QLatin1Char('|'));
}

// Competition 1 with U15 (M 2011-2012) and Frauen (W 1990-2006) and their classes.
void klassen(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"), 2011, 2012, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-45"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-48"), 2);
    t.altersklasse(QStringLiteral("Frauen"), 1990, 2006, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-52"), 1);
}

Meldekopf kopf(const QString& akid = QString(), int los = 0)
{
    Meldekopf k;
    k.wknr = 1;
    k.akid = akid;
    k.los = los;
    return k;
}

} // namespace

class TstStrukturImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // The first type whose markers all occur, in any lines of the file.
    void typ_erkennen()
    {
        Einstellungen ini(typen_ini);
        const QList<Importtyp> typen = importtypen_aus_einstellungen();
        QCOMPARE(typen.size(), 3);
        QStringList datei{"Meldeliste"};
        for (int i = 0; i < 8; ++i)
            datei.append(QStringLiteral("..."));
        datei.append(QStringLiteral("  [Teilnehmer] im zehnten"));
        QCOMPARE(importtyp_erkennen(datei, typen)->bez, QStringLiteral("Meldeliste Bezirk"));
        QVERIFY(!importtyp_erkennen(datei.mid(0, 9), typen));
        QCOMPARE(importtyp_erkennen(zeilen_aus(QStringLiteral("struktur_meldung.xml")), typen)->funktion,
                 QStringLiteral("XML"));
    }

    // Clubs in kind 1, participants in kind 3 until the next section marker;
    // 36|11|12 joins each participant's club name, a missing club gives "*****".
    void ini_parser()
    {
        Einstellungen ini(typen_ini);
        const Importtyp typ = importtyp_lesen(QStringLiteral("bezirk"));
        const QList<Meldezeile> grid = struktur_ini_lesen(zeilen_aus(QStringLiteral("struktur_bezirk.txt")), typ);
        QStringList text;
        for (const Meldezeile& z : grid)
            text.append(zeile_text(z));
        QCOMPARE(text, QStringList({"1||-45|Müller|Jörg|2011|m|JC Nord|NJV||15.03.2026",
                                    "2||-52|Weiß|Zoë|14.03.05|F|TSV Süd|WJV||15.03.2026",
                                    "3||-48|Groß|Kai|2012|m|*****|*****||15.03.2026"}));
    }

    void ini_grenzen_data()
    {
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QString>("erwartet");   // the rows' first columns, joined by ","
        QTest::newRow("Zeilengrenze und Feldränder") << QStringList{"K3", "xx>>  \"Ab\" ; \"Cd\" ", "ohne Grenze"}
                                                     << "Ab Cd";
        QTest::newRow("Satzbeginn und -ende") << QStringList{"K3", ">>[Ef;Gh]", ">>Ij;Kl]", ">>[Mn;Op"} << "Ef Gh";
        QTest::newRow("ohne Art keine Sätze") << QStringList{">>[Ab;Cd]"} << "";
        QStringList viele{"K3"};
        for (int i = 1; i <= 520; ++i)
            viele.append(QStringLiteral(">>[%1;x]").arg(i));
        QTest::newRow("alle 520 Teilnehmer") << viele << "520";
    }
    void ini_grenzen()
    {
        QFETCH(QStringList, zeilen);
        QFETCH(QString, erwartet);
        Importtyp typ;
        typ.inhalt[2] = QStringLiteral("K3");
        typ.zeilen_grenze = QStringLiteral(">>");
        typ.satz_beginn = QStringLiteral("[");
        typ.satz_ende = QStringLiteral("]");
        typ.feld_trenner = QStringLiteral(";");
        if (QString::fromUtf8(QTest::currentDataTag()) == QStringLiteral("Zeilengrenze und Feldränder")) {
            typ.satz_beginn.clear();
            typ.satz_ende.clear();
            typ.feld_beginn = 1;
            typ.feld_ende = 1;
        }
        typ.felder_plaetze = {{301, 31}, {302, 32}};
        typ.quellen[2] = QStringLiteral("31");
        typ.quellen[3] = QStringLiteral("32");
        const QList<Meldezeile> grid = struktur_ini_lesen(zeilen, typ);
        if (erwartet == QLatin1String("520")) {
            QCOMPARE(grid.size(), 520);   // none dropped
            QCOMPARE(grid.last()[S::Name], QStringLiteral("520"));
            return;
        }
        QStringList text;
        for (const Meldezeile& z : grid)
            text.append(z[S::Name] + QLatin1Char(' ') + z[S::Vorname]);
        QCOMPARE(text.join(QLatin1Char(',')), erwartet);
    }

    // 80 clubs and 600 participants: every participant gets the club the file
    // names for it, none is dropped and none gets "*****".
    void ini_viele_vereine()
    {
        Einstellungen ini(typen_ini);
        const Importtyp typ = importtyp_lesen(QStringLiteral("bezirk"));
        QStringList zeilen{"Meldeliste", "[Vereine]"};
        for (int v = 1; v <= 80; ++v)
            zeilen.append(QStringLiteral("V|%1|Verein %1|NJV").arg(v));
        zeilen.append(QStringLiteral("[Teilnehmer]"));
        for (int t = 1; t <= 600; ++t)
            zeilen.append(QStringLiteral("T|Name %1|Vor|2011|m|-45|%2").arg(t).arg(t % 80 + 1));
        const QList<Meldezeile> grid = struktur_ini_lesen(zeilen, typ);
        QCOMPARE(grid.size(), 600);
        for (int t = 0; t < grid.size(); ++t)
            QCOMPARE(grid[t][S::Verein], QStringLiteral("Verein %1").arg((t + 1) % 80 + 1));
    }

    // A participant whose club the file does not hold ("*****") is an error
    // row; no club "*****" is created and nothing else of the row is saved.
    void ini_unbekannter_verein()
    {
        KV_TESTDB(t);
        Einstellungen ini(typen_ini);
        klassen(t);
        QList<Meldezeile> grid = struktur_ini_lesen(zeilen_aus(QStringLiteral("struktur_bezirk.txt")),
                                                    importtyp_lesen(QStringLiteral("bezirk")));
        Mitschrift m;
        const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Struktur, grid, true, m.lauf());
        QVERIFY(v.ok);
        QCOMPARE(v.geschrieben, 2);
        QCOMPARE(m.zeilen, QStringList({"Zeile 1: Fehler bei Verein nicht in der Datei, Verband nicht in der Datei"}));
        QCOMPARE(grid.size(), 1);
        QCOMPARE(grid[0][S::Name], QStringLiteral("Groß"));
        QCOMPARE(zeilen_von(t.dm, Sql("select VENAME from vereine order by VELOS")), QStringList({"JC Nord", "TSV Süd"}));
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME from starter order by STSTNR")), QStringList({"Müller", "Weiß"}));

        // with a header club the missing club does not matter
        QVERIFY(meldungen_verarbeiten(t.dm, kopf(QString(), 1), Meldeformat::Struktur, grid, true).ok);
        QCOMPARE(zeilen_von(t.dm, Sql("select STLOS from starter where STNAME = 'Groß'")), QStringList({"1"}));
    }

    // A participant record in a last line without line end: a value that
    // only begins another participant's or a joined club's is a damaged row,
    // a record that lost its end or fields too; a complete one keeps only the
    // columns its last field fills for the row check.
    void ini_abgeschnitten_data()
    {
        QTest::addColumn<QString>("letzte");
        QTest::addColumn<bool>("mit_ende");   // the file ends with a line end
        QTest::addColumn<QString>("marke");
        QTest::newRow("Vereinsnummer angefangen") << "T|Berg|Bo|2011|m|-48|1" << false << "*";
        QTest::newRow("Vereinsnummer ganz") << "T|Berg|Bo|2011|m|-48|11" << false << "";
        QTest::newRow("mit Zeilenende") << "T|Berg|Bo|2011|m|-48|1" << true << "";
        QTest::newRow("Gewicht zuletzt") << "T|Berg|Bo|2011|m|-4" << false << "* 2";
        QTest::newRow("Satzende fehlt") << "T|Berg|Bo|2011|m|-48|12" << false << "*";
    }
    void ini_abgeschnitten()
    {
        QFETCH(QString, letzte);
        QFETCH(bool, mit_ende);
        QFETCH(QString, marke);
        Einstellungen ini(typen_ini);
        Importtyp typ = importtyp_lesen(QStringLiteral("bezirk"));
        if (QByteArray(QTest::currentDataTag()) == "Satzende fehlt")
            typ.satz_ende = QStringLiteral("|E");
        QStringList zeilen{"Meldeliste", "[Vereine]", "V|11|JC Nord|NJV", "V|12|TSV Süd|WJV", "[Teilnehmer]",
                           "T|Adler|Ali|2011|m|-45|11"};
        if (!typ.satz_ende.isEmpty())
            zeilen.last() += typ.satz_ende;
        zeilen.append(letzte);
        const QList<Meldezeile> grid = struktur_ini_lesen(zeilen, typ, !mit_ende);
        QCOMPARE(grid.size(), 2);
        QCOMPARE(grid[0][S::Offen], QString());
        QCOMPARE(grid[1][S::Offen], marke);
        QCOMPARE(grid[1][S::Name], QStringLiteral("Berg"));
    }

    // A participant the XML file ends inside is a damaged row.
    void xml_abgeschnitten()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini(typen_ini);
        const QStringList zeilen{"<meldung>", "<tn><name>Adler</name><verein>JC</verein><jg>2011</jg><mw>m</mw></tn>",
                                 "<tn><name>Berg</name><jg>20"};
        QList<Meldezeile> grid = struktur_xml_lesen(zeilen, importtyp_lesen(QStringLiteral("xml")));
        QCOMPARE(grid.size(), 2);
        QCOMPARE(grid[1][S::Name], QStringLiteral("Berg"));
        QCOMPARE(grid[1][S::Offen], QStringLiteral("*"));
        for (Meldezeile& z : grid)
            z[S::GEWK] = QStringLiteral("-45");
        Mitschrift m;
        QCOMPARE(meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Struktur, grid, true, m.lauf()).geschrieben, 1);
        QCOMPARE(m.zeilen, QStringList({"Zeile 1: Fehler bei Zeile unvollständig, Altersklasse"}));
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME from starter")), QStringList({"Adler"}));
    }

    // A participant without a club tag carries the club of the one before.
    void xml_scanner()
    {
        Einstellungen ini(typen_ini);
        const QList<Meldezeile> grid = struktur_xml_lesen(zeilen_aus(QStringLiteral("struktur_meldung.xml")),
                                                          importtyp_lesen(QStringLiteral("xml")));
        QCOMPARE(grid.size(), 2);
        QCOMPARE(zeile_text(grid[0]), QStringLiteral("1|||Müller|Jörg|2011||JC Nord|||"));
        QCOMPARE(zeile_text(grid[1]), QStringLiteral("2|||Weiß|Zoë|14.03.05|F|JC Nord|||"));
    }

    void jahrgang_aus_datum_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("jahr");
        QTest::newRow("kurz") << "14.03.05" << "2005";
        QTest::newRow("lang") << "14.03.1999" << "1999";
        QTest::newRow("zweistellig über 2050") << "1.1.70" << "1970";
        QTest::newRow("ohne Punkt") << "20051231" << "2005";
        QTest::newRow("vier Zeichen bleiben") << "2011" << "2011";
        QTest::newRow("außerhalb bleibt") << "1.1.1900" << "1.1.1900";
        QTest::newRow("kein Datum") << "gestern" << "gestern";
    }
    void jahrgang_aus_datum()
    {
        QFETCH(QString, wert);
        QFETCH(QString, jahr);
        QCOMPARE(::jahrgang_aus_datum(wert), jahr);
    }

    // "F" becomes "w" and finds the women's class; a date gives the year; the
    // header age class fills an empty cell and is written for every row.
    void struktur_pruefen_und_speichern()
    {
        KV_TESTDB(t);
        klassen(t);
        t.verein(7, QStringLiteral("Kopfverein"));
        Meldezeile frau = leere_meldezeile();
        frau[S::Name] = QStringLiteral("Weiß");
        frau[S::Jahrgang] = QStringLiteral("14.03.05");
        frau[S::MW] = QStringLiteral("F");
        frau[S::GEWK] = QStringLiteral("52");
        frau[S::Verein] = QStringLiteral("JC");
        QCOMPARE(meldezeile_pruefen(t.dm, kopf(), Meldeformat::Struktur, frau), QString());
        QCOMPARE(frau[S::AK] + frau[S::MW] + frau[S::Jahrgang] + frau[S::GEWK], QStringLiteral("Frauenw2005-52"));

        Meldezeile teil = leere_meldezeile();
        teil[S::Name] = QStringLiteral("Klein");
        teil[S::AK] = QStringLiteral("u1");   // the only class containing it
        teil[S::GEWK] = QStringLiteral("-45");
        QCOMPARE(meldezeile_pruefen(t.dm, kopf(), Meldeformat::Struktur, teil), QStringLiteral(" Verein,"));
        QCOMPARE(teil[S::AK], QStringLiteral("U15"));

        QList<Meldezeile> grid{teil, teil};
        grid[1][S::AK].clear();
        const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(QStringLiteral("U15"), 7), Meldeformat::Struktur, grid, true);
        QCOMPARE(v.geschrieben, 2);   // no club needed with a header lot number
        QCOMPARE(zeilen_von(t.dm, Sql("select STAKID, STLOS from starter")), QStringList({"U15|7", "U15|7"}));
    }

    // Championship list: title line skipped, lot numbers from the association's
    // lookup value (300 taken: 301), unknown association after the highest,
    // invalid weight class "ohne", year outside the class 0.
    void dem_import_ablauf()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values "
                         "('000', 'Verband', 'QNV', 'Nord', 300), ('000', 'Verband', 'QWV', 'West', 500)"));
        t.verein(300, QStringLiteral("Altverein"), QStringLiteral("ZZZ"));
        Mitschrift m;
        const Importergebnis e = dem_import(t.dm, 1, QStringLiteral("U18"), zeilen_aus(QStringLiteral("dem.csv")), nullptr,
                                            {}, m.lauf());
        QVERIFY(e.ok);
        QCOMPARE(e.saetze, 4);
        QCOMPARE(zeilen_von(t.dm, Sql("select STSTNR, STNAME, STGEWK, STJG, STLOS, STSETZ, STAKID from starter "
                                      "order by STSTNR")),
                 QStringList({"1|Adler|-60|2008|301|1|U18", "2|Berg|-66|0|301|2|U18", "3|Cordes|ohne|2009|500|3|U18",
                              "4|Ernst|-60|2009|501|4|U18"}));
        QCOMPARE(zeilen_von(t.dm, Sql("select VELOS, VENAME, VEVERB, VETEXT from vereine order by VELOS")),
                 QStringList({"300|Altverein|ZZZ|", "301|JC Nord|QNV|Import aus Meldung",
                              "500|TSV Süd|QWV|Import aus Meldung", "501|Judo-Team O´Hara|XXX|Import aus Meldung"}));
        for (const char* zeile : {"Zeile 1 übersprungen: Listenposition keine Zahl", "Doppelte Losnummer: 300",
                                  "Berg, Bea:: Jahrgang ungültig", "Cordes, Cara:: Gewichtsklasse ungültig",
                                  "Zeile 5 übersprungen: Listenposition keine Zahl", "Verband unbekannt: XXX",
                                  "4 Sätze importiert"})
            QVERIFY2(m.enthaelt(QString::fromUtf8(zeile)), zeile);
    }

    // The range 100 to 200 removes lot numbers 100 to 199, in the same
    // transaction as the inserts: a failing insert keeps the deleted rows.
    void dem_loeschbereich()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        for (int los : {99, 100, 150, 199, 200})
            t.starter(QStringLiteral("L%1").arg(los), QString(), QStringLiteral("U18"), QString(), los);
        const Losbereich bereich{100, 200};
        const Loeschzahlen z = dem_loeschen_zaehlen(t.dm, 1, bereich);
        QCOMPARE(z.bereich, 3);
        QCOMPARE(z.gesamt, 5);

        t.ausfuehren(Sql("create unique index ix_test_name on starter (STWKNR, STNAME)"));
        const QStringList doppelt{"1;-60;;1;L99;X;2008;QNV;JC"};
        Mitschrift fehl;
        QVERIFY(!dem_import(t.dm, 1, QStringLiteral("U18"), doppelt, &bereich, {}, fehl.lauf()).ok);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 5);
        QVERIFY(fehl.enthaelt(QStringLiteral("keine Daten gespeichert")));

        Mitschrift m;
        QVERIFY(dem_import(t.dm, 1, QStringLiteral("U18"), {"1;-60;;1;Neu;X;2008;QNV;JC"}, &bereich, {}, m.lauf()).ok);
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME from starter order by STSTNR")),
                 QStringList({"L99", "L200", "Neu"}));
        QVERIFY(m.enthaelt(QStringLiteral("3 Sätze gelöscht")));
    }

    // Quoted fields as spreadsheets write them; a last line without line end
    // whose club only begins a known one is cut and skipped; a quote that
    // nothing closes spoils only its own line.
    void dem_zeilen_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QStringList>("starter");   // STNAME|STLOS of the participants
        QTest::addColumn<QString>("protokoll");     // a line of the protocol
        const QByteArray kopf = "Nr;Gewicht;Pool;Pos;Name;Vorname;Jg;Verband;Verein\r\n"
                                "1;-60;A;1;Adler;Ina;2008;QNV;JC Nord\r\n";
        QTest::newRow("Anführungszeichen") << kopf + "2;-60;A;2;\"O\"\"Neil\";Ida;2008;QNV;\"TSV; Süd\"\r\n"
                                           << QStringList{"Adler|1", "O´´Neil|2"} << "2 Sätze importiert";
        QTest::newRow("Verein abgeschnitten") << kopf + "2;-60;A;2;Berg;Bea;2008;QNV;JC No" << QStringList{"Adler|1"}
                                              << "Zeile 3 übersprungen: letzte Zeile ohne Zeilenende, Verein \"JC No\" "
                                                 "unvollständig";
        QTest::newRow("ganzer Verein ohne Zeilenende") << kopf + "2;-60;A;2;Berg;Bea;2008;QNV;JC Nord"
                                                       << QStringList{"Adler|1", "Berg|1"} << "2 Sätze importiert";
        QTest::newRow("neuer Verein ohne Zeilenende") << kopf + "2;-60;A;2;Berg;Bea;2008;QNV;Budokan"
                                                      << QStringList{"Adler|1", "Berg|2"} << "2 Sätze importiert";
        QTest::newRow("Anführungszeichen offen") << kopf + "2;-60;A;2;\"Berg;Bea;2008;QNV;JC Nord\r\n"
                                                           "3;-60;A;3;Cordes;Cara;2008;QNV;JC Nord\r\n"
                                                 << QStringList{"Adler|1", "Cordes|1"}
                                                 << "Zeile 3 übersprungen: Anführungszeichen nicht geschlossen";
        QTest::newRow("Zelle über zwei Zeilen") << kopf + "2;-60;A;2;Berg;\"Bea\r\nMaria\";2008;QNV;JC Nord\r\n"
                                                << QStringList{"Adler|1", "Berg|1"} << "2 Sätze importiert";
    }
    void dem_zeilen()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QStringList, starter);
        QFETCH(QString, protokoll);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        const Textlesung text = text_lesen(datei);
        QCOMPARE(text.fehler, QString());
        Mitschrift m;
        const Importergebnis e = dem_import(t.dm, 1, QStringLiteral("U18"), text.zeilen, nullptr, {}, m.lauf(),
                                            text.offenes_ende);
        QVERIFY(e.ok);
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME, STLOS from starter order by STSTNR")), starter);
        QVERIFY2(m.enthaelt(protokoll), qPrintable(m.zeilen.join(QLatin1Char('\n'))));
        if (QByteArray(QTest::currentDataTag()) == "Zelle über zwei Zeilen")
            QCOMPARE(zeilen_von(t.dm, Sql("select STVNAM from starter where STNAME = 'Berg'")), QStringList{"Bea Maria"});
    }

    // A run that imports nothing (another separator, only the title) rolls the
    // deletion back and says why; the same list as UTF-16 is imported.
    void dem_loeschen_nur_mit_import_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<int>("importiert");   // -1: refused
        QByteArray komma = testdaten(QStringLiteral("dem.csv"));
        komma.replace(';', ',');
        QTest::newRow("Komma statt Semikolon") << komma << -1;
        QTest::newRow("nur Kopfzeile") << testdaten(QStringLiteral("dem.csv")).left(52) << -1;
        QTest::newRow("leer") << QByteArray() << -1;
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16") << QByteArray(utf16(text_lesen(testdaten(QStringLiteral("dem.csv"))).zeilen.join(
                                       QStringLiteral("\r\n"))))
                                << 4;
    }
    void dem_loeschen_nur_mit_import()
    {
        QFETCH(QByteArray, datei);
        QFETCH(int, importiert);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        for (int los : {99, 100, 150, 199})
            t.starter(QStringLiteral("L%1").arg(los), QString(), QStringLiteral("U18"), QString(), los);
        const QList<int> vorher = bestand(t.dm);
        const Textlesung text = text_lesen(datei);
        QCOMPARE(text.fehler, QString());
        const Losbereich bereich{100, 200};
        Mitschrift m;
        const Importergebnis e = dem_import(t.dm, 1, QStringLiteral("U18"), text.zeilen, &bereich, {}, m.lauf(),
                                            text.offenes_ende);
        if (importiert < 0) {
            QVERIFY(!e.ok);
            QCOMPARE(e.meldung, 19905);
            QCOMPARE(e.grund, QStringLiteral("Keine Zeile der Datei ist ein Teilnehmer (9 Felder, getrennt durch \";\", "
                                             "Feld 4 eine Zahl)"));
            QCOMPARE(bestand(t.dm), vorher);
            QVERIFY(m.zeilen.last().endsWith(QStringLiteral(" - nichts gelöscht, keine Daten gespeichert")));
            QVERIFY(!m.enthaelt(QStringLiteral("Sätze gelöscht")));
            return;
        }
        QVERIFY(e.ok);
        QCOMPARE(e.saetze, importiert);
        QVERIFY(m.enthaelt(QStringLiteral("3 Sätze gelöscht")));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 1 + importiert);
    }

    // Damaged copies of the sample files: the parsers never crash, and the
    // championship import takes every intact line and names every other one,
    // or, when no line is a participant, refuses the file and writes nothing.
    void beschaedigte_dateien()
    {
        KV_TESTDB(t);
        Einstellungen ini(typen_ini);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        const Importtyp bezirk = importtyp_lesen(QStringLiteral("bezirk"));
        const Importtyp xml = importtyp_lesen(QStringLiteral("xml"));
        QRandomGenerator zufall(42);
        for (int i = 0; i < 300; ++i) {
            const QStringList ini_zeilen = text_zeilen(beschaedigt(testdaten(QStringLiteral("struktur_bezirk.txt")), zufall));
            // at most one row per line that can hold a record, per closing tag
            QVERIFY(struktur_ini_lesen(ini_zeilen, bezirk).size() <= ini_zeilen.filter(QStringLiteral("|")).size());
            const QStringList xml_zeilen = text_zeilen(beschaedigt(testdaten(QStringLiteral("struktur_meldung.xml")), zufall));
            // (and one for a participant the file ends inside)
            QVERIFY(struktur_xml_lesen(xml_zeilen, xml).size() <= xml_zeilen.join(QString()).count(QStringLiteral("/tn")) + 1);

            const QStringList dem = text_zeilen(beschaedigt(testdaten(QStringLiteral("dem.csv")), zufall));
            const int vorher = zeilen_zahl(t.dm, QStringLiteral("starter"));
            Mitschrift m;
            const Importergebnis e = dem_import(t.dm, 1, QStringLiteral("U18"), dem, nullptr, {}, m.lauf());
            QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")) - vorher, e.saetze);
            if (!e.ok) {
                QCOMPARE(e.meldung, 19905);
                QCOMPARE(e.saetze, 0);
                QVERIFY(!e.grund.isEmpty());
            }
            int uebersprungen = 0;
            for (const QString& z : m.zeilen)
                uebersprungen += z.contains(QStringLiteral(" übersprungen: ")) ? 1 : 0;
            // a quoted field may join lines: count the records
            const int saetze = int(feldsaetze_lesen(dem, 0, false).size());
            QVERIFY2(e.ok ? e.saetze + uebersprungen == saetze : uebersprungen == saetze,
                     qPrintable(sichtbar(dem + m.zeilen)));
        }
    }
};

QTEST_GUILESS_MAIN(TstStrukturImport)
#include "tst_struktur_import.moc"
