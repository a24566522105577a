// The universal entries import: column mapping, reading a file into the
// grid, the row checks with class derivation, saving with clubs and lot
// numbers, whole-or-nothing saving, damaged files.
#include "austausch_hilfe.h"
#include "core/einstellungen.h"
#include "exchange/feldsaetze.h"
#include "exchange/meldevereine.h"
#include "exchange/meldungen_lesen.h"
#include "exchange/meldungen_pruefen.h"
#include "exchange/startnummern.h"
#include "exchange/textdatei.h"

#include <QTemporaryDir>

namespace S = Meldespalte;

namespace {

// The mapping of the sample files: Verein;Verband;Name;Vorname;Jahrgang;
// Geschlecht;Gewicht;Altersklasse;Bemerkung.
const char* const beispiel_ini = "[Import]\ntitel=1\nspalten=9\nlos_abstand=20\n"
                                 "1=8\n2=7\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n9=0\n10=9\n";

// Competition 1: U15 (M 2011-2012: -45, -48, +48), U18w (W 2007-2009, only
// "ohne"), Frauen (W 1990-2006: -57, -63), U21w (W 2004-2008: -57).
void klassen_anlegen(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"), 2011, 2012, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-45"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-48"), 2);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("+48"), 3);
    t.altersklasse(QStringLiteral("U18w"), 2007, 2009, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("U18w"), QStringLiteral("ohne"), 1);
    t.altersklasse(QStringLiteral("Frauen"), 1990, 2006, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-57"), 1);
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-63"), 2);
    t.altersklasse(QStringLiteral("U21w"), 2004, 2008, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("U21w"), QStringLiteral("-57"), 1);
}

Meldezeile zeile(const QString& ak, const QString& gewk, const QString& name, const QString& verein,
                 const QString& jg = QString(), const QString& mw = QString(), const QString& lpos = QString())
{
    Meldezeile z = leere_meldezeile();
    z[S::Lfd] = QStringLiteral("1");
    z[S::AK] = ak;
    z[S::GEWK] = gewk;
    z[S::Name] = name;
    z[S::Verein] = verein;
    z[S::Verband] = QStringLiteral("NJV");
    z[S::Jahrgang] = jg;
    z[S::MW] = mw;
    z[S::LPos] = lpos;
    return z;
}

Meldekopf kopf(int los = 0)
{
    Meldekopf k;
    k.wknr = 1;
    k.los = los;
    k.los_abstand = 20;
    return k;
}

QList<Meldezeile> aus_datei(const QString& name)
{
    const auto format = importformat_aus_einstellungen();
    if (!format)
        qFatal("Importformat fehlt");
    return meldungen_lesen(text_zeilen(testdaten(name)), *format);
}

} // namespace

class TstMeldungenUni : public QObject {
    Q_OBJECT
private slots:
    // initTestCase_data sets Qt Test's global data, so every slot below runs once for each row
    // that test_engines adds.
    void initTestCase_data() { test_engines(); }

    // Each row gives a mapping text and the expected feld|anhang|ersetzen|wert|ersatz. The rows
    // show the following: only digits count for the field number; the part after ";" is either an
    // appended field number or a value=replacement pair; a pair missing either side is dropped,
    // and so is an appended 0.
    void zuordnung_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");   // feld|anhang|ersetzen|wert|ersatz
        QTest::newRow("Feld") << "6" << "6|0|0||";
        QTest::newRow("Ersetzung") << "6;m=M" << "6|0|1|m|M";
        QTest::newRow("Anhang") << "3;4 " << "3|4|0||";
        QTest::newRow("leer") << "" << "0|0|0||";
        QTest::newRow("nur Trenner") << ";" << "0|0|0||";
        // The letters around 7 are ignored, so "x7y" still maps field 7.
        QTest::newRow("Ziffern im Text") << "x7y" << "7|0|0||";
        QTest::newRow("= am Anfang") << "6;=M" << "6|0|0||";
        QTest::newRow("= am Ende") << "6;m=" << "6|0|0||";
        QTest::newRow("Anhang 0") << "6;0" << "6|0|0||";
    }
    // Joins the parsed mapping into one string so that one QCOMPARE shows every member on a
    // mismatch; ersetzen is cast to int so it prints as 0 or 1.
    void zuordnung()
    {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        const Spaltenzuordnung z = zuordnung_lesen(text);
        QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5").arg(z.feld).arg(z.anhang).arg(int(z.ersetzen)).arg(z.wert, z.ersatz),
                 erwartet);
    }

    // Both encodings of the same entries give the same rows; the title line
    // and the blank line get no row, a mapping replaces "m".
    void datei_lesen()
    {
        // The Einstellungen object provides beispiel_ini while it lives; aus_datei reads its
        // import format from it.
        Einstellungen ini(beispiel_ini);
        const QList<Meldezeile> zeilen = aus_datei(QStringLiteral("meldungen_1252.csv"));
        // Both files hold the same entries in two encodings, so equal grids show that the text is
        // decoded before it is split into fields.
        QCOMPARE(aus_datei(QStringLiteral("meldungen_utf8.csv")), zeilen);
        QCOMPARE(zeilen.size(), 5);
        // Grid column n takes the file field that mapping n names. For example, 1=8 puts the
        // eighth field, Altersklasse "U15", into column 1, and 2=7 puts the weight "45,5" into
        // column 2. Column 0 is Lfd, and "m" arrives as "M" through 6;m=M.
        QCOMPARE(zeilen[0].mid(0, S::Anzahl),
                 QStringList({"1", "U15", "45,5", "Müller", "Jörg", "2011", "M", "JC Nord", "NJV", "", ""}));
        QCOMPARE(zeilen[4][S::Offen], QString());   // no line end, but the line goes on beyond its fields
        QCOMPARE(zeilen[1][S::Text], QStringLiteral("Gast „Süd“"));
        QCOMPARE(zeilen[2][S::Verein], QStringLiteral("Budo's Team"));
        QCOMPARE(zeilen[2][S::MW], QStringLiteral("M"));
        // Lfd numbers the grid rows from 1, so the fourth row reads "4" whatever file line it came
        // from.
        QCOMPARE(zeilen[3][S::Lfd], QStringLiteral("4"));
        QCOMPARE(zeilen[4][S::Text], QString());   // the tenth field is beyond `spalten`
    }

    // The format is built by hand with no settings: titel 1 skips the first line, spalten 3 keeps
    // only three fields, and the mappings are "3;1" (field 3 with field 1 appended), "4" and
    // "2;x=y".
    void datei_lesen_grenzen()
    {
        Importformat f;
        f.titel = 1;
        f.spalten = 3;
        f.zuordnung = {zuordnung_lesen("3;1"), zuordnung_lesen("4"), zuordnung_lesen("2;x=y")};
        const QStringList zeilen{"Titel;mit;Feldern", "a;b;c;d", "e", "  ", "f;x;g"};
        const QList<Meldezeile> grid = meldungen_lesen(zeilen, f);
        // Only three rows come from four data lines: the line of spaces counts as blank and gets
        // no row, so Lfd stays consecutive (1, 2, 3).
        QCOMPARE(grid.size(), 3);
        // For "a;b;c;d", column 1 is field 3 "c" followed by field 1 "a", giving "ca". Column 3 is
        // field 2 "b", left as it is because only "x" is replaced.
        QCOMPARE(grid[0].mid(0, 4), QStringList({"1", "ca", "", "b"}));   // field 4 is beyond spalten 3
        QCOMPARE(grid[1].mid(0, 4), QStringList({"2", "e", "", ""}));     // missing fields are empty
        // For "f;x;g", column 1 is "g" + "f" = "gf", and column 3 turns field 2 "x" into "y".
        QCOMPARE(grid[2].mid(0, 4), QStringList({"3", "gf", "", "y"}));
        QVERIFY(!importformat_aus_einstellungen());   // no settings: spalten 0
    }

    // Fields as spreadsheets quote them.
    void felder_teilen_data()
    {
        // The rows follow spreadsheet quoting. A doubled quote inside quotes is one quote, and a
        // separator inside quotes is text. Text right after a closing quote is appended, and a
        // quote that does not open the field stays literal. An unclosed quote takes the rest of
        // the line as one field.
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QStringList>("felder");
        QTest::newRow("doppeltes Anführungszeichen") << "\"O\"\"Neil\";x" << QStringList{"O\"Neil", "x"};
        QTest::newRow("Trenner in Anführung") << "a;\"TSV; Süd\";b" << QStringList{"a", "TSV; Süd", "b"};
        QTest::newRow("leeres Feld in Anführung") << "\"\";;\"\"" << QStringList{"", "", ""};
        QTest::newRow("Text nach der Anführung") << "\"ab\"c;d" << QStringList{"abc", "d"};
        QTest::newRow("Anführung mitten im Feld bleibt") << "Hans \"Hansi\" M;x" << QStringList{"Hans \"Hansi\" M", "x"};
        QTest::newRow("nicht geschlossen") << "a;\"b;c" << QStringList{"a", "b;c"};
        // Three separators give four fields, so the two trailing ones yield two empty fields.
        QTest::newRow("ohne Anführung") << "a;b;;" << QStringList{"a", "b", "", ""};
    }
    void felder_teilen()
    {
        QFETCH(QString, zeile);
        QFETCH(QStringList, felder);
        // The leading :: calls the free function instead of this slot of the same name.
        QCOMPARE(::felder_teilen(zeile), felder);
    }

    // A quoted cell may run over lines; a quote nothing closes spoils only its
    // own line; the record that ends the file without line end is open.
    void feldsaetze()
    {
        // Title count 1 skips "Titel". The quote opened in "a;\"b" closes on the next line, so
        // both lines form one record whose cell reads "b c". Its zeile is 2, the 1-based line
        // where the record starts.
        const QStringList zeilen{"Titel", "a;\"b", "c\";d", "", "\"e;f", "g;h"};
        const QList<Feldsatz> s = feldsaetze_lesen(zeilen, 1, true);
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].felder, QStringList({"a", "b c", "d"}));
        QCOMPARE(s[0].zeile, 2);
        QVERIFY(!s[0].unvollstaendig);
        QCOMPARE(s[1].felder, QStringList({"e;f"}));
        QCOMPARE(s[1].zeile, 5);
        QVERIFY(s[1].unvollstaendig && !s[1].offen);
        QCOMPARE(s[2].felder, QStringList({"g", "h"}));
        // The third argument true says the text ended without a line end, so only the last record
        // is offen; with false, none is.
        QVERIFY(s[2].offen);
        QVERIFY(!feldsaetze_lesen(zeilen, 1, false)[2].offen);
    }

    // A spreadsheet's file: the quoted name keeps its quote (stored as the
    // acute accents of every quote), the quoted club its separator.
    void anfuehrungszeichen_speichern()
    {
        KV_TESTDB(t);
        Einstellungen ini(beispiel_ini);
        klassen_anlegen(t);
        // The raw bytes carry CRLF line ends; text_lesen also reports offenes_ende, which is
        // passed to meldungen_lesen so that a last line without a line end can be judged.
        const Textlesung text = text_lesen("Verein;Verband;Name;Vorname;Jahrgang;Geschlecht;Gewicht;Altersklasse;x\r\n"
                                           "\"TSV; Süd\";NJV;\"O\"\"Neil\";Sean;2012;m;50;U15;\r\n");
        const auto format = importformat_aus_einstellungen();
        QList<Meldezeile> grid = meldungen_lesen(text.zeilen, *format, text.offenes_ende);
        QCOMPARE(grid.size(), 1);
        QCOMPARE(grid[0][S::Name], QStringLiteral("O\"Neil"));
        QCOMPARE(grid[0][S::Verein], QStringLiteral("TSV; Süd"));
        // Had the quoted separator been split, every later field would move one column to the
        // right and AK would not read "U15".
        QCOMPARE(grid[0][S::AK], QStringLiteral("U15"));   // no column shifted
        QVERIFY(meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true).ok);
        // The weight 50 is above 48, so the row lands in +48. The join on VELOS checks that the
        // club created for the row keeps its semicolon.
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME, VENAME, STGEWK from starter join vereine on VEWKNR = STWKNR "
                                      "and VELOS = STLOS")),
                 QStringList({"O´´Neil|TSV; Süd|+48"}));
    }

    // A last line without line end whose last field is only the beginning of
    // a known value is an error row and is not saved; the same value with its
    // line end, or a complete one without, is saved.
    void abgeschnittene_zeile_data()
    {
        // Each row appends a last line to a file that already holds Adler's complete entry. fehler
        // is the expected protocol, and gewk is the class saved for Berg, where empty means Berg
        // is not saved.
        QTest::addColumn<QByteArray>("letzte");
        QTest::addColumn<QString>("fehler");      // protocol of saving; empty: saved
        QTest::addColumn<QString>("gewk");        // weight class saved
        // Without a line end, "4" could be the start of a longer value, so the row is flagged.
        // With a line end (next row) it counts as complete and resolves to -45.
        QTest::newRow("4 ohne Zeilenende") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;4") << "Zeile 1: Fehler bei "
                                              "Gewichtsklasse unvollständig" << "";
        QTest::newRow("4 mit Zeilenende") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;4\r\n") << "" << "-45";
        // "-48" and "48" are whole values even without a line end, and both are saved as -48.
        QTest::newRow("-48 ohne Zeilenende") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;-48") << "" << "-48";
        QTest::newRow("48 ohne Zeilenende") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;48") << "" << "-48";
        // "47," ends in a decimal comma, so digits may be missing after it.
        QTest::newRow("Komma ohne Zeilenende") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;47,") << "Zeile 1: Fehler bei "
                                                  "Gewichtsklasse unvollständig" << "";
        // "46" is the start of Adler's "46,5" in the same file, so it may have been cut.
        QTest::newRow("Anfang eines Werts der Datei") << QByteArray("JC;NJV;Berg;Bo;2011;m;U15;46") << "Zeile 1: Fehler "
                                                         "bei Gewichtsklasse unvollständig" << "";
        // A line cut inside the age class also lacks its weight field, so the row itself is
        // reported as incomplete as well as the age class.
        QTest::newRow("Altersklasse abgeschnitten") << QByteArray("JC;NJV;Berg;Bo;2011;m;U1") << "Zeile 1: Fehler bei "
                                                       "Zeile unvollständig, Altersklasse unvollständig" << "";
        QTest::newRow("Zeile im Jahrgang abgeschnitten") << QByteArray("JC;NJV;Berg;Bo;20") << "Zeile 1: Fehler bei "
                                                            "Zeile unvollständig, Altersklasse, Jahrgang unvollständig"
                                                         << "";
        // This line has its end, but the quote before Berg never closes, so the rest of the line
        // becomes one field and the later columns stay empty.
        QTest::newRow("Anführungszeichen offen") << QByteArray("JC;NJV;\"Berg;Bo;2011;m;U15;-48\r\n")
                                                 << "Zeile 1: Fehler bei Zeile unvollständig, Altersklasse" << "";
    }
    void abgeschnittene_zeile()
    {
        QFETCH(QByteArray, letzte);
        QFETCH(QString, fehler);
        QFETCH(QString, gewk);
        KV_TESTDB(t);
        klassen_anlegen(t);
        // the weight is the last field of a line
        Einstellungen ini("[Import]\ntitel=1\nspalten=8\n1=7\n2=8\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n");
        const Textlesung text = text_lesen("Verein;Verband;Name;Vorname;Jahrgang;MW;AK;Gewicht\r\n"
                                           "JC;NJV;Adler;Ali;2011;m;U15;46,5\r\n" + letzte);
        // The optional is dereferenced unchecked because the settings above define spalten=8.
        QList<Meldezeile> grid = meldungen_lesen(text.zeilen, *importformat_aus_einstellungen(), text.offenes_ende);
        // There are two grid rows, Adler's and Berg's, in every case.
        QCOMPARE(grid.size(), 2);
        Mitschrift m;
        // m.lauf() routes the protocol into m. Saving removes each saved row from grid.
        const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, m.lauf());
        QVERIFY(v.ok);
        QCOMPARE(m.zeilen.join(QLatin1Char('\n')), fehler);
        QCOMPARE(zeilen_von(t.dm, Sql("select STGEWK from starter where STNAME = 'Berg'")),
                 gewk.isEmpty() ? QStringList() : QStringList{gewk});
        // Adler is always saved; Berg is saved only when gewk is set.
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), gewk.isEmpty() ? 1 : 2);
        // Only unsaved rows remain, so the grid is empty when Berg is saved and holds Berg
        // otherwise.
        QCOMPARE(grid.size(), gewk.isEmpty() ? 1 : 0);
    }

    // Participants already there (same name, first name, year and club) are
    // named when checking; saving writes them again or leaves them in the grid.
    void doppelte_teilnehmer()
    {
        KV_TESTDB(t);
        Einstellungen ini(beispiel_ini);
        klassen_anlegen(t);
        QList<Meldezeile> erste = aus_datei(QStringLiteral("meldungen_1252.csv"));
        // The first import saves four of the five sample rows; row 5 fails on its name every time.
        QCOMPARE(meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, erste, true).geschrieben, 4);

        QList<Meldezeile> grid = aus_datei(QStringLiteral("meldungen_1252.csv"));
        // A different year makes row 1 a new participant, so only rows 2 to 4 match saved ones.
        grid[0][S::Jahrgang] = QStringLiteral("2012");   // another year: another participant
        Mitschrift pruefung;
        // With false the rows are only checked. The protocol names each duplicate with its start
        // number, and doppelt counts them: 3.
        Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, false, pruefung.lauf());
        QCOMPARE(v.doppelt, 3);
        QCOMPARE(pruefung.zeilen, QStringList({"Zeile 2: Teilnehmer gibt es schon (Startnummer 2)",
                                               "Zeile 3: Teilnehmer gibt es schon (Startnummer 3)",
                                               "Zeile 4: Teilnehmer gibt es schon (Startnummer 4)",
                                               "Zeile 5: Fehler bei Name"}));
        // vorher[4] is compared with the starter count below.
        const QList<int> vorher = bestand(t.dm);

        Mitschrift m;
        // With Auslassen the three duplicates are not saved and count as failing, together with
        // the row that has the name error: 1 written, 4 failing.
        v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, m.lauf(), Doppelte::Auslassen);
        QCOMPARE(v.geschrieben, 1);
        QCOMPARE(v.fehlerhaft, 4);
        QCOMPARE(m.zeilen.first(), QStringLiteral("Zeile 1: Teilnehmer gibt es schon (Startnummer 2) - nicht gespeichert"));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), vorher[4] + 1);
        // The four rows left are the three duplicates and the row with the name error.
        QCOMPARE(grid.size(), 4);

        // With Speichern the duplicates are written anyway; they are still counted as doppelt. No
        // Lauf is passed here.
        v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, {}, Doppelte::Speichern);
        QCOMPARE(v.geschrieben, 3);
        QCOMPARE(v.doppelt, 3);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), vorher[4] + 4);
    }

    void zeile_pruefen_data()
    {
        // fehler lists each failing field with a leading space and a trailing comma; klasse is the
        // AK and GEWK that the check leaves in the row.
        QTest::addColumn<Meldezeile>("eingabe");
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("klasse");   // resolved age class and weight class
        const QString n = QStringLiteral("Name");
        const QString v = QStringLiteral("Verein");
        // "45,5" and "45.5" both parse as weights above 45, so they fall into -48; 50 is above 48
        // and falls into +48.
        QTest::newRow("45,5 als Gewicht") << zeile("U15", "45,5", n, v) << "" << "U15 -48";
        QTest::newRow("45.5 als Gewicht") << zeile("U15", "45.5", n, v) << "" << "U15 -48";
        QTest::newRow("50 als Gewicht") << zeile("U15", "50", n, v) << "" << "U15 +48";
        QTest::newRow("-48 nach Name") << zeile("U15", "-48", n, v) << "" << "U15 -48";
        // "4" fits more than one class name, so it is read as a weight, and 4 falls into -45.
        QTest::newRow("4 zweideutig, dann Gewicht") << zeile("U15", "4", n, v) << "" << "U15 -45";
        // A negative number or one in exponent form is not taken as a weight; the cell stays as
        // typed and is reported.
        QTest::newRow("negativ kein Gewicht") << zeile("U15", "-3", n, v) << " Gewichtsklasse," << "U15 -3";
        QTest::newRow("Exponent kein Gewicht") << zeile("U15", "1e2", n, v) << " Gewichtsklasse," << "U15 1e2";
        // An empty weight is accepted only where the age class has "ohne" (U18w), and it is
        // replaced by "ohne". U15 has no such class, so " " is reported and kept.
        QTest::newRow("leer nur mit ohne") << zeile("U18w", "", n, v) << "" << "U18w ohne";
        QTest::newRow("leer ohne ohne") << zeile("U15", " ", n, v) << " Gewichtsklasse," << "U15  ";
        // The age class is matched without regard to case or the trailing space, and it is written
        // back as stored.
        QTest::newRow("Kennung ohne Groß/Klein") << zeile("u15 ", "-45", n, v) << "" << "U15 -45";
        // Without an age class, the year and sex choose one. For a woman, 2003 fits only Frauen
        // (1990-2006), but 2005 fits both Frauen and U21w (2004-2008), so the class stays empty
        // and is reported.
        QTest::newRow("aus Jahrgang und W") << zeile("", "-57", n, v, "2003", "W") << "" << "Frauen -57";
        QTest::newRow("Jahrgang zweideutig") << zeile("", "-57", n, v, "2005", "W") << " Altersklasse," << " -57";
        // Several errors are reported in one string, here the unknown age class and the blank
        // name.
        QTest::newRow("unbekannt und ohne Name") << zeile("U99", "", " ", v) << " Altersklasse, Name," << "U99 ";
        QTest::newRow("Verein fehlt") << zeile("U15", "-45", n, "  ") << " Verein," << "U15 -45";
        QTest::newRow("Listenposition") << zeile("U15", "-45", n, v, "", "", "2a") << " Listenposition," << "U15 -45";
        // The name has 31 characters and is refused as too long.
        QTest::newRow("Name zu lang") << zeile("U15", "-45", QString(31, QLatin1Char('x')), v) << " Name zu lang,"
                                      << "U15 -45";
    }
    void zeile_pruefen()
    {
        QFETCH(Meldezeile, eingabe);
        QFETCH(QString, fehler);
        QFETCH(QString, klasse);
        KV_TESTDB(t);
        klassen_anlegen(t);
        // meldezeile_pruefen returns the error text and writes the resolved classes into eingabe,
        // which the next comparison reads back.
        QCOMPARE(meldezeile_pruefen(t.dm, kopf(), Meldeformat::Universell, eingabe), fehler);
        QCOMPARE(eingabe[S::AK] + QLatin1Char(' ') + eingabe[S::GEWK], klasse);
    }

    // Checking lists the errors by row and writes nothing; saving writes the
    // valid rows, creates clubs and keeps the error rows at the top.
    void pruefen_und_speichern()
    {
        KV_TESTDB(t);
        Einstellungen ini(beispiel_ini);
        klassen_anlegen(t);
        // JC Nord already exists with lot 3 in NJV, so rows of that club join it instead of
        // creating a new club.
        t.verein(3, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
        // Alt takes start number 1, so the new starters continue from 2.
        t.starter(QStringLiteral("Alt"), QStringLiteral("A"), QStringLiteral("U15"), QStringLiteral("-45"), 3);
        QList<Meldezeile> grid = aus_datei(QStringLiteral("meldungen_1252.csv"));
        // The inserted row has an unknown class and no name. The loop then renumbers Lfd 1 to 6 so
        // the protocol rows follow the grid positions.
        grid.insert(1, zeile("U99", "", "", "JC Nord"));
        for (int i = 0; i < grid.size(); ++i)
            grid[i][S::Lfd] = QString::number(i + 1);
        const QList<int> vorher = bestand(t.dm);

        Mitschrift m;
        // Checking lists the two error rows and leaves the database counts unchanged, but resolved
        // classes are already written into the grid.
        Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, false, m.lauf());
        QVERIFY(v.ok);
        QCOMPARE(m.zeilen, QStringList({"Zeile 2: Fehler bei Altersklasse, Name", "Zeile 6: Fehler bei Name"}));
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(grid.size(), 6);
        QCOMPARE(grid[2][S::AK], QStringLiteral("Frauen"));   // resolved into the grid

        m.zeilen.clear();
        // Saving writes the four valid rows; the two error rows remain, renumbered 1 and 2.
        v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, m.lauf());
        QVERIFY(v.ok);
        QCOMPARE(v.geschrieben, 4);
        QCOMPARE(m.zeilen, QStringList({"Zeile 1: Fehler bei Altersklasse, Name", "Zeile 2: Fehler bei Name"}));
        QCOMPARE(grid.size(), 2);
        QCOMPARE(grid[1][S::Lfd], QStringLiteral("2"));
        // Kai's row is the sample row whose name fails.
        QCOMPARE(grid[1][S::Vorname], QStringLiteral("Kai"));
        // Start numbers continue after Alt. Müller joins JC Nord at lot 3. The two new WJV clubs
        // get 21 and 22 because NJV's block 1-20 is already in use.
        const QStringList starter{"1|Alt|3|U15|-45", "2|Müller|3|U15|-48", "3|Weiß|3|Frauen|-57",
                                  "4|O´Neil|21|U15|+48", "5|Groß|22|U18w|ohne"};
        QCOMPARE(zeilen_von(t.dm, Sql("select STSTNR, STNAME, STLOS, STAKID, STGEWK from starter order by STSTNR")),
                 starter);
        // New clubs store the apostrophe as an acute accent, keep an upper-case copy of the name
        // and get the text "Import aus Meldung"; the existing club keeps an empty text.
        QCOMPARE(zeilen_von(t.dm, Sql("select VELOS, VENAME, VEVERB, VETEXT, VENAME_UPC from vereine order by VELOS")),
                 QStringList({"3|JC Nord|NJV||JC NORD", "21|Budo´s Team|WJV|Import aus Meldung|BUDO´S TEAM",
                              "22|TSV Süd|WJV|Import aus Meldung|TSV SÜD"}));

        // saving again writes nothing: the saved rows are gone, the others fail again
        v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true);
        QCOMPARE(v.geschrieben, 0);
        QCOMPARE(grid.size(), 2);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 5);

        // the club with the apostrophe is found again
        QList<Meldezeile> noch{zeile("U15", "-45", "Neu", "Budo's Team")};
        // The apostrophe is turned into the same form as when the club was made, so the lookup
        // finds lot 21 and creates no second club.
        noch[0][S::Verband] = QStringLiteral("WJV");
        QVERIFY(meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, noch, true).ok);
        QCOMPARE(t.dm.wert(Sql("select STLOS from starter where STNAME = 'Neu'"))->toInt(), 21);
    }

    // Lot numbers in blocks of 20 per association.
    void losnummern_in_bloecken()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // Each call names a new club after the current club count. When no club is found, it takes
        // a lot from neue_losnummer_block with a block size of 20; -1 stands for no lot.
        auto neu = [&](const QString& verband) {
            return verein_fuer_meldung(t.dm, 1, QStringLiteral("Verein %1").arg(zeilen_zahl(t.dm, "vereine")), verband,
                                       [&] { return neue_losnummer_block(t.dm, 1, verband, 20); })
                .value_or(-1);
        };
        QCOMPARE(neu(QStringLiteral("X")), 1);
        QCOMPARE(neu(QStringLiteral("X")), 2);
        // Y is a new association, so its block starts at 21, above X's block 1-20.
        QCOMPARE(neu(QStringLiteral("Y")), 21);
        for (int i = 3; i <= 20; ++i)
            QCOMPARE(neu(QStringLiteral("X")), i);
        QCOMPARE(neu(QStringLiteral("X")), 41);   // X's block is full: above the next multiple of 20 over 21
        // Y continues inside its own block.
        QCOMPARE(neu(QStringLiteral("Y")), 22);
        // The setting of 9 is not taken: los_abstand() still returns 20.
        Einstellungen ini("[Import]\nlos_abstand=9\n");
        QCOMPARE(los_abstand(), 20);
    }

    // Start numbers are counted on; one taken by another workstation in
    // between is skipped.
    void startnummern_fremder_eintrag()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.starter(QStringLiteral("Alt"), QString(), QString(), QString(), 0);
        // A second connection with a copy of the runtime values reaches the same database and acts
        // as another workstation.
        Laufzeitwerte lw2 = t.lw;
        Tdm zweiter(lw2);
        QVERIFY(zweiter.verbinden(t.daten()));
        // einfuegen hands each candidate number to the lambda, which builds the insert for that
        // number.
        Startnummern nummern(t.dm, 1);
        auto neu = [&](const QString& name) {
            return nummern.einfuegen([&](int nr) {
                return Sql("insert into starter (STWKNR, STSTNR, STNAME) values (1, ?, ?)", {nr, name});
            });
        };
        QCOMPARE(neu(QStringLiteral("A")), 2);
        // Another workstation takes number 3 between two calls, so the next insert skips it and
        // gets 4.
        QVERIFY(zweiter.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME) values (1, 3, 'Fremd')")));
        QCOMPARE(neu(QStringLiteral("B")), 4);
        QCOMPARE(neu(QStringLiteral("C")), 5);
        // The unique name index makes a second "C" fail for a reason other than a taken number, so
        // einfuegen returns 0 instead of trying ever higher numbers.
        t.ausfuehren(Sql("create unique index ix_test_name on starter (STWKNR, STNAME)"));
        QCOMPARE(neu(QStringLiteral("C")), 0);   // not a taken number: no endless retry
    }

    // A header lot number gives every row that club; no club is looked up.
    void kopf_losnummer()
    {
        KV_TESTDB(t);
        klassen_anlegen(t);
        // Only the club with lot 5 exists; the clubs named in the rows are neither looked up nor
        // created.
        t.verein(5, QStringLiteral("Gemeinschaft"));
        QList<Meldezeile> grid{zeile("U15", "-45", "A", "Irgendwer"), zeile("U15", "-48", "B", "Sonstwer")};
        QVERIFY(meldungen_verarbeiten(t.dm, kopf(5), Meldeformat::Universell, grid, true).ok);
        QCOMPARE(zeilen_von(t.dm, Sql("select distinct STLOS from starter")), QStringList({"5"}));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("vereine")), 1);
    }

    // A statement that fails half-way leaves the database and the grid as they were.
    void speichern_ganz_oder_gar_nicht()
    {
        KV_TESTDB(t);
        klassen_anlegen(t);
        // The unique name index makes the third row's insert fail after the first two have already
        // run.
        t.ausfuehren(Sql("create unique index ix_test_name on starter (STWKNR, STNAME)"));
        QList<Meldezeile> grid{zeile("U15", "-45", "Doppelt", "JC"), zeile("U15", "-45", "Einmal", "JC"),
                               zeile("U15", "-45", "Doppelt", "JC")};
        const QList<Meldezeile> vorher_grid = grid;
        const QList<int> vorher = bestand(t.dm);
        Mitschrift m;
        // The failure undoes the whole run. The protocol names row 3 and says nothing was saved,
        // and the grid still holds all three rows.
        const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, m.lauf());
        QVERIFY(!v.ok);
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(grid, vorher_grid);
        QVERIFY2(m.enthaelt(QStringLiteral("Zeile 3: ")) && m.enthaelt(QStringLiteral("keine Daten gespeichert")),
                 qPrintable(m.zeilen.join(QLatin1Char('\n'))));

        Lauf abbruch;
        // The progress callback returns true for erledigt 0 and false from 1 on, so the run stops
        // after the first row; that row's insert is undone and both rows stay in the grid.
        abbruch.fortschritt = [](qint64 erledigt, qint64) { return erledigt < 1; };
        QList<Meldezeile> zwei{zeile("U15", "-45", "A", "JC"), zeile("U15", "-45", "B", "JC")};
        const Verarbeitung a = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, zwei, true, abbruch);
        QVERIFY(a.abgebrochen);
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(zwei.size(), 2);
    }

    // Damaged copies of the sample file: the valid rows are saved, the others
    // are named in the protocol, nothing else happens.
    void beschaedigte_dateien()
    {
        KV_TESTDB(t);
        Einstellungen ini(beispiel_ini);
        klassen_anlegen(t);
        const auto format = importformat_aus_einstellungen();
        QVERIFY(format);
        // The fixed seed produces the same 300 damaged copies on every run, so a failure can be
        // repeated.
        QRandomGenerator zufall(815);
        for (int i = 0; i < 300; ++i) {
            const QByteArray daten = beschaedigt(testdaten(QStringLiteral("meldungen_1252.csv")), zufall);
            QList<Meldezeile> grid = meldungen_lesen(text_zeilen(daten), *format);
            const int zeilen = int(grid.size());
            const int vorher = zeilen_zahl(t.dm, QStringLiteral("starter"));
            Mitschrift m;
            const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf(), Meldeformat::Universell, grid, true, m.lauf());
            // Damage must only produce error rows, never a failed run.
            QVERIFY2(v.ok, qPrintable(m.zeilen.join(QLatin1Char('\n'))));
            // Every grid row is either written or failing. Failing rows stay in the grid with one
            // protocol line each, and the starter table grows by exactly the written count.
            QCOMPARE(v.geschrieben + v.fehlerhaft, zeilen);
            QCOMPARE(int(grid.size()), v.fehlerhaft);
            QCOMPARE(int(m.zeilen.size()), v.fehlerhaft);
            QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")) - vorher, v.geschrieben);
        }
    }
};

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication that runs every slot; the moc include
// supplies the meta code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TstMeldungenUni)
#include "tst_meldungen_uni.moc"
