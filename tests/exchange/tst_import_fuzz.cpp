// The import fuzz driver: a valid file of every import format (entries in
// the universal, structured and championship formats, the competition
// transfer file, label barcode texts), damaged at
// random (bytes dropped, changed, inserted, lines cut, doubled, quotes and
// bytes of other encodings), goes through the reader and the import of its
// format. After every run either the import refused the file with a reason
// the user sees and the database is as it was, or the import is complete:
// every participant the reader found is saved or named in the protocol, and
// nothing is saved that the file does not hold. A fixed seed and a fixed
// number of runs keep it quick and repeatable in the suite; KV_FUZZ_RUNDEN
// and KV_FUZZ_SAAT let it run longer or elsewhere.
#include "austausch_hilfe.h"
#include "core/hilfen.h"
#include "exchange/barcode/barcode.h"
#include "exchange/dem_import.h"
#include "exchange/feldsaetze.h"
#include "exchange/meldungen_lesen.h"
#include "exchange/meldungen_pruefen.h"
#include "exchange/struktur_import.h"
#include "exchange/textdatei.h"
#include "exchange/wettkampf_transfer.h"

#include <QStringEncoder>

#include <algorithm>

namespace S = Meldespalte;

namespace {

int aus_umgebung(const char* name, int standard)
{
    bool ok = false;
    const int wert = qEnvironmentVariableIntValue(name, &ok);
    return ok && wert > 0 ? wert : standard;
}

int runden()
{
    return aus_umgebung("KV_FUZZ_RUNDEN", 50);
}

quint32 saat()
{
    return quint32(aus_umgebung("KV_FUZZ_SAAT", 24));
}

const char* const ini =
    "[Import]\ntitel=1\nspalten=9\nlos_abstand=20\n1=8\n2=7\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n9=0\n10=9\n"
    "[import_typen]\n1=bezirk\n2=xml\n"
    "[import_bezirk]\nid=Meldeliste;[Teilnehmer]\nbez=Meldeliste Bezirk\nfunction=INI\n"
    "satz_prefix=*|\nfeld_trenner=|\nInhalt1=[Vereine]\nInhalt3=[Teilnehmer]\n1=Datum:;10\n"
    "101=11\n102=12\n103=13\n301=31\n302=32\n303=33\n304=34\n305=35\n306=36\n307=15\n"
    "KV2=35\nKV3=31\nKV4=32\nKV5=33\nKV6=34\nKV7=36|11|12\nKV8=36|11|13\nKV10=1\n"
    "[import_xml]\nid=<meldung>\nbez=XML-Meldung\nfunction=XML\ntag_beginn=<\ntag_ende=>\nexec=/tn\n"
    "KV3=name\nKV4=vorname\nKV5=jg\nKV6=mw\nKV7=verein\nKV8=verband\nKV2=gewicht\n";

QByteArray utf16(const QByteArray& daten)
{
    QStringEncoder kodierer(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return kodierer(text_dekodieren(daten));
}

// A sample file in the encodings the readers take.
QList<QByteArray> vorlagen(const QString& datei)
{
    const QByteArray daten = testdaten(datei);
    return {daten, text_dekodieren(daten).toUtf8(), utf16(daten)};
}

// The damage of the shared helper, and what spreadsheets and other
// encodings bring: quotes, UTF-8 letters, byte-order marks, a lost line end.
QByteArray mutieren(const QList<QByteArray>& vorlagen, QRandomGenerator& zufall)
{
    static const QList<QByteArray> schnipsel{"\xc3\xbc", "\"", "\"\"", ";\"", "\"\r\n", "\xef\xbb\xbf", "\xff\xfe",
                                            "\xe2\x80\x9e", "\x81", ";;", "\r\n\r\n"};
    QByteArray b = vorlagen[zufall.bounded(int(vorlagen.size()))];
    if (zufall.bounded(4) > 0)
        b = beschaedigt(b, zufall);
    if (zufall.bounded(3) == 0 && !b.isEmpty())
        b.insert(zufall.bounded(b.size()), schnipsel[zufall.bounded(int(schnipsel.size()))]);
    if (zufall.bounded(8) == 0)
        while (b.endsWith('\n') || b.endsWith('\r') || b.endsWith('\0'))
            b.chop(1);
    return b;
}

// Competition 1 with its classes; clubs and participants are reset before
// every run, so that each run starts from the same state.
void klassen(TestDatenbank& t)
{
    // hundreds of commits: SQLite need not wait for the disk in a test
    if (t.dm.dialekt() == Dialekt::SQLite)
        t.ausfuehren(Sql("PRAGMA synchronous = OFF"));
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"), 2011, 2012, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-45"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-48"), 2);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("+48"), 3);
    t.altersklasse(QStringLiteral("Frauen"), 1990, 2006, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-52"), 1);
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-57"), 2);
    t.altersklasse(QStringLiteral("U18w"), 2007, 2009, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("U18w"), QStringLiteral("ohne"), 1);
    t.altersklasse(QStringLiteral("U18"), 2007, 2009, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
}

void grundbestand(TestDatenbank& t)
{
    t.lw.akt_wknr = QStringLiteral("1");   // a transfer "neu" loads the competition it created
    // one commit: the runs stay quick
    QVERIFY(t.dm.transaktion([&] {
        t.ausfuehren(Sql("delete from starter where STWKNR = 1"));
        t.ausfuehren(Sql("delete from vereine where VEWKNR = 1"));
        t.verein(100, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
        t.verein(150, QStringLiteral("Altverein"), QStringLiteral("QNV"));
        t.starter(QStringLiteral("Alt"), QStringLiteral("A"), QStringLiteral("U15"), QStringLiteral("-45"), 100, 2011);
        t.starter(QStringLiteral("Älter"), QStringLiteral("B"), QStringLiteral("U18"), QStringLiteral("-60"), 150, 2008);
        t.starter(QStringLiteral("Fremd"), QStringLiteral("C"), QStringLiteral("U18"), QStringLiteral("-60"), 99, 2008);
        return true;
    }));
}

// Everything an import may touch, row by row.
QStringList zustand(Tdm& dm)
{
    return zeilen_von(dm, Sql("select STSTNR, STNAME, STVNAM, STAKID, STGEWK, STJG, STLOS, STSETZ, STTEXT from starter "
                              "order by STWKNR, STSTNR"))
           + zeilen_von(dm, Sql("select VELOS, VENAME, VEVERB, VETEXT from vereine order by VEWKNR, VELOS"));
}

QString sichtbar(const QByteArray& daten)
{
    return QString::fromLatin1(daten.toPercentEncoding(" ;|<>/.,-"));
}

// Start numbers above `bis` (the participants this run wrote).
QStringList neue_namen(Tdm& dm, int bis)
{
    QStringList namen = zeilen_von(dm, Sql("select STNAME from starter where STWKNR = 1 and STSTNR > ?", {bis}));
    namen.sort();
    return namen;
}

int hoechste_stnr(Tdm& dm)
{
    return dm.wert(Sql("select max(STSTNR) from starter where STWKNR = 1")).value_or(QVariant(0)).toInt();
}

// Every participant of this run (start number above `bis`) belongs to a
// club of the competition, and no club is one the file did not name.
void vereine_stimmig(Tdm& dm, int bis, const QString& datei)
{
    QCOMPARE(zeilen_von(dm, Sql("select STNAME from starter left join vereine on VEWKNR = STWKNR and VELOS = STLOS "
                                "where STWKNR = 1 and STSTNR > ? and VELOS is null", {bis})),
             QStringList());
    QVERIFY2(zeilen_von(dm, Sql("select VENAME from vereine where VENAME like '%*****%' or VEVERB like '%*****%'"))
                 .isEmpty(),
             qPrintable(datei));
    QCOMPARE(zeilen_von(dm, Sql("select VENAME from vereine where VEWKNR = 1 and VETEXT = 'Import aus Meldung' "
                                "and not exists (select 1 from starter where STWKNR = 1 and STLOS = VELOS)")),
             QStringList());
}

// What a saved grid must show: every row saved or kept with its error, the
// saved ones exactly those the check passed, clubs only for them, and what
// stays refused again.
void ganz_gespeichert(TestDatenbank& t, const Meldekopf& kopf, Meldeformat format, const QList<Meldezeile>& grid,
                      const Verarbeitung& v, const Mitschrift& m, const QStringList& erwartet, int bis, int zeilen,
                      const QString& datei)
{
    QCOMPARE(v.geschrieben + v.fehlerhaft, zeilen);
    QCOMPARE(int(grid.size()), v.fehlerhaft);
    QCOMPARE(int(m.zeilen.size()), v.fehlerhaft);
    QVERIFY2(neue_namen(t.dm, bis) == erwartet,
             qPrintable(datei + QLatin1Char('\n') + m.zeilen.join(QLatin1Char('\n')) + QStringLiteral("\ngespeichert: ")
                        + neue_namen(t.dm, bis).join(QLatin1Char('|')) + QStringLiteral("\nerwartet: ")
                        + erwartet.join(QLatin1Char('|'))));
    vereine_stimmig(t.dm, bis, datei);
    QList<Meldezeile> rest = grid;
    QCOMPARE(meldungen_verarbeiten(t.dm, kopf, format, rest, false).fehlerhaft, v.fehlerhaft);
}

// Both ends are reached: some damaged files are imported, some refused.
struct Ausgaenge {
    int ganz = 0;
    int abgewiesen = 0;
    void zaehlen(bool importiert) { ++(importiert ? ganz : abgewiesen); }
    void pruefen() const
    {
        QVERIFY2(runden() < 20 || (ganz > 0 && abgewiesen > 0),
                 qPrintable(QStringLiteral("%1 ganz, %2 abgewiesen").arg(ganz).arg(abgewiesen)));
    }
};

// The grid path (universal and structured): check, then save; a failed save
// leaves the database as it was.
void grid_importieren(TestDatenbank& t, Meldeformat format, QList<Meldezeile> grid, const QString& datei,
                      Ausgaenge& ausgaenge)
{
    Meldekopf kopf;
    kopf.wknr = 1;
    const QStringList vorher = zustand(t.dm);

    QList<Meldezeile> geprueft = grid;
    Mitschrift pruefung;
    const Verarbeitung p = meldungen_verarbeiten(t.dm, kopf, format, geprueft, false, pruefung.lauf());
    QVERIFY2(p.ok, qPrintable(datei));
    QCOMPARE(zustand(t.dm), vorher);
    QStringList erwartet;
    for (int i = 0; i < geprueft.size(); ++i)
        if (!pruefung.enthaelt(fehlerzeile(i + 1, QString())))
            erwartet.append(sql_text(geprueft[i][S::Name]));
    erwartet.sort();

    const int bis = hoechste_stnr(t.dm);
    Mitschrift m;
    const int zeilen = int(grid.size());
    const Verarbeitung v = meldungen_verarbeiten(t.dm, kopf, format, grid, true, m.lauf());
    ausgaenge.zaehlen(v.ok);
    if (!v.ok) {
        QCOMPARE(zustand(t.dm), vorher);
        QVERIFY2(m.enthaelt(QStringLiteral("keine Daten gespeichert")), qPrintable(datei));
        return;
    }
    ganz_gespeichert(t, kopf, format, grid, v, m, erwartet, bis, zeilen, datei);
}

// The file as the windows read it; nullopt when it is refused (with a reason).
std::optional<Textlesung> lesen(const QByteArray& daten, const QString& datei)
{
    const Textlesung text = text_lesen(daten);
    if (!text.fehler.isEmpty()) {
        [&] { QVERIFY2(text.fehler.startsWith(QStringLiteral("Zeile ")), qPrintable(datei + text.fehler)); }();
        return std::nullopt;
    }
    return text;
}

} // namespace

class TstImportFuzz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void universell()
    {
        KV_TESTDB(t);
        Einstellungen einstellungen(ini);
        klassen(t);
        const auto format = importformat_aus_einstellungen();
        QVERIFY(format);
        const QList<QByteArray> quelle = vorlagen(QStringLiteral("meldungen_1252.csv"));
        Ausgaenge ausgaenge;
        QRandomGenerator zufall(saat());
        for (int i = 0; i < runden(); ++i) {
            grundbestand(t);
            const QByteArray daten = mutieren(quelle, zufall);
            const QString datei = QStringLiteral("Runde %1: ").arg(i) + sichtbar(daten);
            const auto text = lesen(daten, datei);
            if (!text) {
                ausgaenge.zaehlen(false);
                continue;
            }
            grid_importieren(t, Meldeformat::Universell, meldungen_lesen(text->zeilen, *format, text->offenes_ende),
                             datei, ausgaenge);
            if (QTest::currentTestFailed())
                return;
        }
        ausgaenge.pruefen();
    }

    void struktur_ini()
    {
        KV_TESTDB(t);
        Einstellungen einstellungen(ini);
        klassen(t);
        const QList<Importtyp> typen = importtypen_aus_einstellungen();
        const QList<QByteArray> quelle = vorlagen(QStringLiteral("struktur_bezirk.txt"));
        Ausgaenge ausgaenge;
        QRandomGenerator zufall(saat());
        for (int i = 0; i < runden(); ++i) {
            grundbestand(t);
            const QByteArray daten = mutieren(quelle, zufall);
            const QString datei = QStringLiteral("Runde %1: ").arg(i) + sichtbar(daten);
            const auto text = lesen(daten, datei);
            if (!text) {
                ausgaenge.zaehlen(false);
                continue;
            }
            const auto typ = importtyp_erkennen(text->zeilen, typen);
            if (!typ || typ->funktion != QLatin1String("INI"))
            {
                ausgaenge.zaehlen(false);   // the window ends with "Programmfehler" (0) and reads nothing
                continue;
            }
            grid_importieren(t, Meldeformat::Struktur, struktur_ini_lesen(text->zeilen, *typ, text->offenes_ende), datei,
                             ausgaenge);
            if (QTest::currentTestFailed())
                return;
        }
        ausgaenge.pruefen();
    }

    void struktur_xml()
    {
        KV_TESTDB(t);
        Einstellungen einstellungen(ini);
        klassen(t);
        const QList<Importtyp> typen = importtypen_aus_einstellungen();
        const QList<QByteArray> quelle = vorlagen(QStringLiteral("struktur_meldung.xml"));
        Ausgaenge ausgaenge;
        QRandomGenerator zufall(saat());
        for (int i = 0; i < runden(); ++i) {
            grundbestand(t);
            const QByteArray daten = mutieren(quelle, zufall);
            const QString datei = QStringLiteral("Runde %1: ").arg(i) + sichtbar(daten);
            const auto text = lesen(daten, datei);
            if (!text) {
                ausgaenge.zaehlen(false);
                continue;
            }
            const auto typ = importtyp_erkennen(text->zeilen, typen);
            if (!typ || typ->funktion != QLatin1String("XML")) {
                ausgaenge.zaehlen(false);
                continue;
            }
            grid_importieren(t, Meldeformat::Struktur, struktur_xml_lesen(text->zeilen, *typ), datei, ausgaenge);
            if (QTest::currentTestFailed())
                return;
        }
        ausgaenge.pruefen();
    }

    // Every other run deletes a lot range first: a refused or failed run
    // keeps the deleted participants.
    void meisterschaft()
    {
        KV_TESTDB(t);
        klassen(t);
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values "
                         "('000', 'Verband', 'QNV', 'Nord', 300), ('000', 'Verband', 'QWV', 'West', 500)"));
        const QList<QByteArray> quelle = vorlagen(QStringLiteral("dem.csv"));
        Ausgaenge ausgaenge;
        QRandomGenerator zufall(saat());
        const Losbereich bereich{100, 200};
        for (int i = 0; i < runden(); ++i) {
            grundbestand(t);
            const QByteArray daten = mutieren(quelle, zufall);
            const QString datei = QStringLiteral("Runde %1: ").arg(i) + sichtbar(daten);
            const auto text = lesen(daten, datei);
            if (!text) {
                ausgaenge.zaehlen(false);
                continue;
            }
            const QStringList vorher = zustand(t.dm);
            const int bis = hoechste_stnr(t.dm);
            const bool loeschen = i % 2 == 1;
            Mitschrift m;
            const Importergebnis e = dem_import(t.dm, 1, QStringLiteral("U18"), text->zeilen,
                                                loeschen ? &bereich : nullptr, {}, m.lauf(), text->offenes_ende);
            ausgaenge.zaehlen(e.ok);
            int uebersprungen = 0;
            for (const QString& z : m.zeilen)
                uebersprungen += z.contains(QStringLiteral(" übersprungen: ")) ? 1 : 0;
            const int saetze = int(feldsaetze_lesen(text->zeilen, 0, text->offenes_ende).size());
            if (!e.ok) {
                QCOMPARE(zustand(t.dm), vorher);
                QVERIFY2(e.meldung == 19905 || e.meldung == 19902, qPrintable(datei));
                QVERIFY2(m.zeilen.last().endsWith(QStringLiteral("keine Daten gespeichert")), qPrintable(datei));
                if (e.meldung == 19905)
                    QVERIFY2(!e.grund.isEmpty() && uebersprungen == saetze, qPrintable(datei));
                continue;
            }
            QVERIFY2(e.saetze > 0 && e.saetze + uebersprungen == saetze,
                     qPrintable(datei + QLatin1Char('\n') + m.zeilen.join(QLatin1Char('\n'))));
            QCOMPARE(int(neue_namen(t.dm, bis).size()), e.saetze);
            QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 3 - (loeschen ? 2 : 0) + e.saetze);
            vereine_stimmig(t.dm, bis, datei);
            if (QTest::currentTestFailed())
                return;
        }
        ausgaenge.pruefen();
    }

    // "neu" and "Mischen" in turn: a refused file changes nothing; an
    // imported one brings every participant record before its end line.
    void transfer()
    {
        KV_TESTDB(t);
        klassen(t);
        const QList<QByteArray> quelle = vorlagen(QStringLiteral("wettkampf_3.kv4"));
        Ausgaenge ausgaenge;
        QRandomGenerator zufall(saat());
        for (int i = 0; i < runden(); ++i) {
            grundbestand(t);
            const QByteArray daten = mutieren(quelle, zufall);
            const QString datei = QStringLiteral("Runde %1: ").arg(i) + sichtbar(daten);
            const auto text = lesen(daten, datei);
            if (!text) {
                ausgaenge.zaehlen(false);
                continue;
            }
            const bool mischen = i % 2 == 1;
            t.lw.akt_wknr = mischen ? QStringLiteral("1") : QStringLiteral("0");
            const QStringList vorher = zustand(t.dm);
            const QList<int> tabellen = bestand(t.dm);
            Mitschrift m;
            const Importergebnis e = import_wettkampf(t.dm, t.lw, mischen, text->zeilen, m.lauf());
            ausgaenge.zaehlen(e.meldung == 104);
            if (e.meldung == 19905) {
                QCOMPARE(zustand(t.dm), vorher);
                QCOMPARE(bestand(t.dm), tabellen);
                QVERIFY2(m.enthaelt(QStringLiteral("keine Daten gespeichert")), qPrintable(datei));
                continue;
            }
            QVERIFY2(e.meldung == 104 || (e.meldung == 303 && !mischen), qPrintable(datei));
            // the participant records after the competition record and before the end line
            int st = 0;
            bool wk = false;
            for (const QString& z : text->zeilen) {
                if (z.startsWith(QLatin1String("Co")))
                    break;
                wk = wk || z.startsWith(QLatin1String("WK"));
                st += wk && z.startsWith(QLatin1String("ST")) ? 1 : 0;
            }
            const int ziel = e.meldung == 104 ? t.lw.wknr() : 0;
            QCOMPARE(ziel != 0, e.meldung == 104);
            const int neue = t.dm.anzahl_Saetze(Sql("select STSTNR from starter where STWKNR = ?", {ziel}))
                             - (mischen ? 3 : 0);
            QVERIFY2(neue == st, qPrintable(datei + QLatin1Char('\n') + m.zeilen.join(QLatin1Char('\n'))));
            if (QTest::currentTestFailed())
                return;
        }
        ausgaenge.pruefen();
    }

    // Scanned label texts: decoding reads the table and writes nothing; what
    // it cannot decode it names, one per "%".
    void barcode()
    {
        KV_TESTDB(t);
        klassen(t);
        const QList<QByteArray> quelle{"M%ULLER%BJC%BNORD", "WEI%SE %O%1", "O%QNEIL-2011+", "ABC%"};
        const QStringList vorher = zustand(t.dm);
        const QList<int> tabellen = bestand(t.dm);
        QRandomGenerator zufall(saat());
        for (int i = 0; i < runden() * 4; ++i) {
            const QString barcode = QString::fromLatin1(mutieren(quelle, zufall));
            const Barcodetext e = convbarc2text(t.dm, barcode);
            QVERIFY(e.nicht_umsetzbar.size() <= barcode.count(QLatin1Char('%')));
            if (!barcode.contains(QLatin1Char('%')))
                QCOMPARE(e.text, barcode);
        }
        QCOMPARE(zustand(t.dm), vorher);
        QCOMPARE(bestand(t.dm), tabellen);
    }
};

QTEST_GUILESS_MAIN(TstImportFuzz)
#include "tst_import_fuzz.moc"
