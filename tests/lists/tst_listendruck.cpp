// List printing: every shipped list type with results printed to PDF and read
// back with pdftotext; the layout of every bracket sheet checked for texts
// that overlap each other or a line, and painted to check the texts land
// where the layout put them; the tie-break print's checks; the table sheet's
// columns; the placement box.
#include "lists/druck/klammer.h"
#include "lists/druck/listendaten.h"
#include "lists/druck/listendruck.h"
#include "lists/fortschreibung.h"
#include "tests/lists/druck_testhilfe.h"
#include "tests/masterdata/pdftext.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every test builds its class under U18 / -66, except stichkampf, which varies the weight text.
const QString ak = QStringLiteral("U18");
const QString gk = QStringLiteral("-66");
// Druckteile takes three flags. The tests pass {true, false, false} for the table sheet alone and
// {false, false, true} for the final round alone, and this constant asks for every part.
constexpr Druckteile alle_teile{true, true, true};

// Reads the list data of competition 1. The message number the reader sets is dropped, so a
// failure shows only as an empty optional, which callers check.
std::optional<Listendaten> lesen(TestDatenbank& t, const QString& gewk = gk, bool blau_oben = false)
{
    int meldung = 0;
    return listendaten_lesen(t.dm, 1, ak, gewk, blau_oben, meldung);
}

// Prints the sheets as one job named 'Test' into a PDF inside a temporary folder, which is removed
// when the function returns. It returns the text of all pages joined by form feeds, and seiten, if
// given, receives the pages one by one. A failed print returns an empty string, which makes the
// following contains checks fail.
QString pdf_text(const QList<Druckblatt>& blaetter, QStringList* seiten = nullptr)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("liste.pdf"));
    if (!auftraege_pdf({Listenauftrag{QStringLiteral("Test"), blaetter}}, datei))
        return QString();
    const QStringList s = pdf_seiten(datei);
    if (seiten)
        *seiten = s;
    return s.join(QLatin1Char('\f'));
}

// Widens a line into the rectangle its stroke covers, with half the stroke width w added on every
// side. normalized() gives a positive size for lines drawn right to left or upward: a line from
// (10, 5) to (2, 5) becomes x 2-w..10+w, y 5-w..5+w.
QRectF um_linie(const QLineF& l)
{
    const double w = druckrahmen::strich / 2;
    return QRectF(l.p1(), l.p2()).normalized().adjusted(-w, -w, w, w);
}

// Failure text naming a print element by its text and the top-left corner of its field.
QString beschreibung(const Druckelement& e)
{
    return QStringLiteral("'%1' at %2,%3").arg(e.text).arg(e.feld.x()).arg(e.feld.y());
}

} // namespace

class TestListendruck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { test_engines(); }

    void liste_als_pdf_data();
    void liste_als_pdf();
    void nichts_ueberlappt_data();
    void nichts_ueberlappt();
    void stichkampf_data();
    void stichkampf();
    void tabellenblatt_spalten();
    void platzkasten_mit_zwei_dritten();
    void titel_und_marken();
};

// teile has one entry per page: the part name that page must show, or an empty string where no
// part name is checked. zeichen lists texts that must appear anywhere in the print. Marks such as
// 'A(1)' or 'C/D' are the ones verlierer_marke produces, as titel_und_marken shows.
void TestListendruck::liste_als_pdf_data()
{
    QTest::addColumn<QString>("ltyp");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QStringList>("teile");    // part names, sheet by sheet
    QTest::addColumn<QStringList>("zeichen");  // further texts the print must show
    const QStringList tabelle{QStringLiteral("Siege"), QStringLiteral("U-Bew."), QStringLiteral("Name (weiss)"),
                              QStringLiteral("Erg.")};
    QTest::newRow("JGJ01") << "JGJ01" << 1 << QStringList{QString()} << QStringList{QStringLiteral("Platz")};
    QTest::newRow("JGJ02") << "JGJ02" << 2 << QStringList{QString()} << tabelle;
    QTest::newRow("JGJ03") << "JGJ03" << 3 << QStringList{QString()} << tabelle;
    QTest::newRow("JGJ05") << "JGJ05" << 5 << QStringList{QString()} << tabelle;
    QTest::newRow("JGJ06") << "JGJ06" << 6 << QStringList{QString()} << tabelle;
    QTest::newRow("BESTOF3") << "BESTOF3" << 2 << QStringList{QString()}
                             << (tabelle + QStringList{QStringLiteral("Kampf 3 entfällt")});
    // Both pool rows expect the two pool headings and the cross-over labels A1, B2, A2 and B1.
    // Only the six-participant row also asks for 'Siege'.
    QTest::newRow("POOL8 mit 6") << "POOL8" << 6 << QStringList{QString()}
                                 << QStringList{"Pool A", "Pool B", "A1", "B2", "A2", "B1", "Siege"};
    QTest::newRow("POOL8 mit 8") << "POOL8" << 8 << QStringList{QString()}
                                 << QStringList{"Pool A", "Pool B", "A1", "B2", "A2", "B1"};
    const QStringList drei{"Hauptrunde", "Trostrunde", "Finalrunde"};
    QTest::newRow("DOPPELKO16 mit 12") << "DOPPELKO16" << 12 << drei << QStringList{"1.", "3.", "***"};
    QTest::newRow("DOPPELKO16") << "DOPPELKO16" << 16 << drei << QStringList{"1.", "3.", "***"};
    QTest::newRow("DOPPELKO32") << "DOPPELKO32" << 32 << drei << QStringList{"***"};
    // The 40- and 64-participant DOPPELKO64 rows expect the same five sheets, so a half-filled
    // bracket still prints every part.
    QTest::newRow("DOPPELKO64 mit 40")
        << "DOPPELKO64" << 40
        << QStringList{"Hauptrunde A", "Hauptrunde B", "Trostrunde C/D", "Trostrunde E/F", "Finalrunde"}
        << QStringList{"***"};
    QTest::newRow("DOPPELKO64")
        << "DOPPELKO64" << 64
        << QStringList{"Hauptrunde A", "Hauptrunde B", "Trostrunde C/D", "Trostrunde E/F", "Finalrunde"}
        << QStringList{"***"};
    QTest::newRow("KODT32 mit 20") << "KODT32" << 20 << drei << QStringList{"A(1)", "D(3)", "A/B", "C/D", "***"};
    QTest::newRow("KODT64") << "KODT64" << 64
                            << QStringList{"Hauptrunde A", "Hauptrunde B", "Trostrunde", "Finalrunde"}
                            << QStringList{"A(1)", "B(4)", "A/B", "C/D", "***"};
    QTest::newRow("KODT128 mit 70")
        << "KODT128" << 70
        << QStringList{"Hauptrunde A", "Hauptrunde B", "Hauptrunde C", "Hauptrunde D", "Trostrunde", "Finalrunde"}
        << QStringList{"C(5)", "A/B", "***"};
    QTest::newRow("KODT128") << "KODT128" << 128
                             << QStringList{"Hauptrunde A", "Hauptrunde B", "Hauptrunde C", "Hauptrunde D",
                                            "Trostrunde", "Finalrunde"}
                             << QStringList{"D(5)", "***"};
}

// Generates the list, decides some fights, prints all parts and reads the PDF back as text.
void TestListendruck::liste_als_pdf()
{
    QFETCH(QString, ltyp);
    QFETCH(int, anzahl);
    QFETCH(QStringList, teile);
    QFETCH(QStringList, zeichen);
    KV_TESTDB(t);
    t.lw.akt_wknr = QStringLiteral("1");
    turnierklasse(t, ak, gk, anzahl);
    QVERIFY(liste_erzeugen(t.dm, ak, gk, ltyp));
    // kaempfe_entscheiden returns how many fights it decided. From three participants on, at least
    // one must be decided so the score check below has fights to look at.
    const int entschieden = kaempfe_entscheiden(t.dm, ak, gk, 0.5);
    QVERIFY(anzahl < 3 || entschieden > 0);

    int meldung = 0;
    // listendruck sets meldung on failure, and QVERIFY2 shows that number when no job comes back.
    // The job title joins print kind, age class and weight class with underscores.
    const auto auftrag = listendruck(t.dm, 1, ak, gk, alle_teile, false, meldung);
    QVERIFY2(auftrag, qPrintable(QString::number(meldung)));
    QCOMPARE(auftrag->titel, QStringLiteral("Wettkampfliste_U18_-66"));
    QStringList seiten;
    const QString alles = pdf_text(auftrag->blaetter, &seiten);
    // Each sheet must become exactly one page, so the page count equals the number of expected
    // parts.
    QCOMPARE(seiten.size(), teile.size());
    for (int i = 0; i < seiten.size(); ++i) {
        const QString& s = seiten.at(i);
        // Every page repeats the header: event, age class, weight class, place, date and the
        // participant count.
        for (const QString& kopf : {QStringLiteral("Bezirksmeisterschaft"), QStringLiteral("U18"),
                                    QStringLiteral("-66"), QStringLiteral("Musterstadt"), QStringLiteral("15.03.2026"),
                                    QStringLiteral("%1 Teilnehmer").arg(anzahl)})
            QVERIFY2(s.contains(kopf), qPrintable(QStringLiteral("page %1 lacks %2").arg(i + 1).arg(kopf)));
        if (!teile.at(i).isEmpty())
            QVERIFY2(s.contains(teile.at(i)), qPrintable(QStringLiteral("page %1 lacks %2").arg(i + 1).arg(teile.at(i))));
    }
    // Only the first 12 characters of each participant name and of the first club are looked for,
    // so a name printed shortened still matches.
    for (int i = 0; i < anzahl; ++i)
        QVERIFY2(alles.contains(turniername(i).left(12)), qPrintable(turniername(i)));
    QVERIFY(alles.contains(turnierverein(0).left(12)));
    for (const QString& z : zeichen)
        QVERIFY2(alles.contains(z), qPrintable(z));

    // every decided fight shows its score on the sheets (walkovers "**")
    const auto d = lesen(t);
    QVERIFY(d);
    // Only decided fights with a winner and real fighters on both sides are checked. A fight
    // marked del must show '**', and any other its score text wrtg.
    for (const Listenzeile* k : d->kaempfe())
        if (k->entschieden() && k->stnr > 0 && k->blau.value_or(0) > 0 && k->weis.value_or(0) > 0)
            QVERIFY2(alles.contains(k->del ? QStringLiteral("**") : k->wrtg), qPrintable(QString::number(k->lpos)));
    // places written so far stand in the placement box or the table
    for (const Platzierung& p : d->plaetze())
        QVERIFY2(alles.contains(d->name_verein_stnr(p.stnr).name.left(12)), qPrintable(p.platz));
}

void TestListendruck::nichts_ueberlappt_data()
{
    QTest::addColumn<QString>("ltyp");
    QTest::addColumn<int>("anzahl");
    // All six KO and double-KO types with every slot filled, the eight-participant pool and both
    // tie-break types with three participants.
    const QList<std::pair<const char*, int>> ko{{"DOPPELKO16", 16}, {"DOPPELKO32", 32}, {"DOPPELKO64", 64},
                                                {"KODT32", 32},     {"KODT64", 64},     {"KODT128", 128}};
    for (const auto& [typ, n] : ko)
        QTest::newRow(typ) << QString::fromLatin1(typ) << n;
    QTest::newRow("POOL8") << "POOL8" << 8;
    QTest::newRow("STICHUP") << "STICHUP" << 3;
    QTest::newRow("STICHDOWN") << "STICHDOWN" << 3;
}

// Checks the layout that listenblaetter returns before any printing, then paints each sheet to an
// image to see where the names really land.
void TestListendruck::nichts_ueberlappt()
{
    QFETCH(QString, ltyp);
    QFETCH(int, anzahl);
    KV_TESTDB(t);
    t.lw.akt_wknr = QStringLiteral("1");
    turnierklasse(t, ak, gk, anzahl);
    QVERIFY(liste_erzeugen(t.dm, ak, gk, ltyp));
    kaempfe_entscheiden(t.dm, ak, gk, 1.0);  // every sheet then carries names
    const auto d = lesen(t);
    QVERIFY(d);
    const QList<Druckblatt> blaetter = listenblaetter(*d, alle_teile);
    QVERIFY(!blaetter.isEmpty());
    using namespace druckrahmen;
    // The allowed area is the print frame grown by one unit on each side, so a text lying exactly
    // on the frame edge still counts as inside.
    const QRectF flaeche(links - 1, oben - 1, breite + 2, hoehe + 2);
    for (const Druckblatt& b : blaetter) {
        const QList<const Druckelement*> texte = b.texte();
        int namen = 0;
        for (const Druckelement* e : texte) {
            // name is a bool that adds 0 or 1. Each sheet must carry at least three name texts, so
            // a sheet without names fails even if nothing overlaps.
            namen += e->name;
            QVERIFY2(flaeche.contains(e->feld), qPrintable(b.teil + QLatin1Char(' ') + beschreibung(*e)));
        }
        QVERIFY2(namen >= 3, qPrintable(b.teil));
        // Every pair of texts on a sheet is compared once, and any shared area fails with both
        // texts named.
        for (int i = 0; i < texte.size(); ++i)
            for (int j = i + 1; j < texte.size(); ++j)
                QVERIFY2(!texte[i]->feld.intersects(texte[j]->feld),
                         qPrintable(b.teil + QLatin1Char(' ') + beschreibung(*texte[i]) + QStringLiteral(" / ")
                                    + beschreibung(*texte[j])));
        // Lines, boxes and circles are turned into areas text may not touch. Lines must be
        // horizontal or vertical, and a box adds its four edges as line strips, so text may sit
        // inside a box but not on its frame.
        for (const Druckelement& e : b.elemente) {
            QList<QRectF> sperren;
            if (e.art == Druckelement::Art::Linie) {
                QVERIFY(e.linie.dx() == 0 || e.linie.dy() == 0);
                sperren << um_linie(e.linie);
            } else if (e.art == Druckelement::Art::Kasten) {
                const QRectF& r = e.feld;
                sperren << um_linie(QLineF(r.topLeft(), r.topRight())) << um_linie(QLineF(r.bottomLeft(), r.bottomRight()))
                        << um_linie(QLineF(r.topLeft(), r.bottomLeft())) << um_linie(QLineF(r.topRight(), r.bottomRight()));
            } else if (e.art == Druckelement::Art::Kreis) {
                for (const Druckelement* t2 : texte)
                    if (!e.feld.contains(t2->feld.center()))
                        QVERIFY2(!e.feld.intersects(t2->feld), qPrintable(b.teil + QLatin1Char(' ') + beschreibung(*t2)));
                    else
                        QVERIFY2(e.feld.contains(t2->feld), qPrintable(b.teil + QLatin1Char(' ') + beschreibung(*t2)));
            }
            for (const QRectF& s : sperren)
                for (const Druckelement* t2 : texte)
                    QVERIFY2(!s.intersects(t2->feld), qPrintable(b.teil + QStringLiteral(" line crosses ")
                                                                 + beschreibung(*t2)));
        }
        // painted, every name shows ink inside the space the layout gave it
        const QImage bild = blatt_bild(b, 1240);
        // m converts layout units to pixels from the image's actual width, so the name fields map
        // onto the painted sheet whatever size blatt_bild chose.
        const double m = bild.width() / seite_breite;
        for (const Druckelement* e : texte) {
            if (!e->name)
                continue;
            // Each name field is scaled, rounded out to whole pixels and clipped to the image. At
            // least one pixel with qGray below 128 must fall inside it, which catches names
            // painted away from the place the layout gave them.
            const QRect r = QRectF(e->feld.topLeft() * m, e->feld.bottomRight() * m).toAlignedRect();
            int dunkel = 0;
            for (int y = std::max(0, r.top()); y <= std::min(bild.height() - 1, r.bottom()); ++y)
                for (int x = std::max(0, r.left()); x <= std::min(bild.width() - 1, r.right()); ++x)
                    dunkel += qGray(bild.pixel(x, y)) < 128;
            QVERIFY2(dunkel > 0, qPrintable(b.teil + QLatin1Char(' ') + beschreibung(*e)));
        }
    }
}

// gewk carries the '#' suffix of a tie-break class. Each failing row expects one message number
// and no job, and the last two rows expect 0 and a job.
void TestListendruck::stichkampf_data()
{
    QTest::addColumn<QString>("gewk");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("ltyp");  // empty: no list
    QTest::addColumn<int>("meldung");
    QTest::newRow("ohne Raute") << "-66" << 3 << "STICHUP" << 31069;
    QTest::newRow("Raute zu weit vorn") << "6#1" << 3 << "STICHUP" << 31069;
    QTest::newRow("zwei Teilnehmer") << "-66#1" << 2 << "JGJ02" << 31070;
    QTest::newRow("keine Liste") << "-66#1" << 3 << "" << 31071;
    QTest::newRow("kein Stichkampftyp") << "-66#1" << 3 << "JGJ03" << 31072;
    QTest::newRow("Up") << "-66#1" << 3 << "STICHUP" << 0;
    QTest::newRow("Down mit Zusatz") << "-66#12" << 3 << "STICHDOWN" << 0;
}

// The first call checks only the message, that a job exists exactly when the message is 0, and the
// title, which keeps the '#'. After every fight is decided the print is made again and its text
// checked.
void TestListendruck::stichkampf()
{
    QFETCH(QString, gewk);
    QFETCH(int, anzahl);
    QFETCH(QString, ltyp);
    QFETCH(int, meldung);
    KV_TESTDB(t);
    t.lw.akt_wknr = QStringLiteral("1");
    turnierklasse(t, ak, gewk, anzahl);
    if (!ltyp.isEmpty())
        QVERIFY(liste_erzeugen(t.dm, ak, gewk, ltyp));
    int m = 0;
    const auto auftrag = stichkampfdruck(t.dm, 1, ak, gewk, false, m);
    QCOMPARE(m, meldung);
    QCOMPARE(bool(auftrag), meldung == 0);
    if (!auftrag)
        return;
    QCOMPARE(auftrag->titel, QStringLiteral("Stichkampfliste_U18_") + gewk);
    QCOMPARE(auftrag->blaetter.size(), 1);
    kaempfe_entscheiden(t.dm, ak, gewk, 1.0);
    const auto danach = stichkampfdruck(t.dm, 1, ak, gewk, false, m);
    QVERIFY(danach);
    const QString text = pdf_text(danach->blaetter);
    // On the sheet the suffix appears in brackets, as stichkampf_titel makes it: '-66#1' prints as
    // '-66 (1)' and '-66#12' as '-66 (12)'. No '#' may be left anywhere in the text.
    QVERIFY(text.contains(gewk == QLatin1String("-66#1") ? QStringLiteral("-66 (1)") : QStringLiteral("-66 (12)")));
    QVERIFY(!text.contains(QLatin1Char('#')));
    for (const QString& platz : {QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")})
        QVERIFY(text.contains(platz));
    for (int i = 0; i < 3; ++i)
        QVERIFY(text.contains(turniername(i).left(12)));
    // all three places are decided and shown in the placement box
    const auto d = lesen(t, gewk);
    QCOMPARE(d->plaetze().size(), 3);
}

// JGJ03 with three participants, all fights decided, printed as the table sheet alone. It is
// printed once with white's name column first and once with blue's.
void TestListendruck::tabellenblatt_spalten()
{
    KV_TESTDB(t);
    t.lw.akt_wknr = QStringLiteral("1");
    // participants 2 and 3 are club mates: their fight is called first ("*")
    turnierklasse(t, ak, gk, 3);
    QVERIFY(liste_erzeugen(t.dm, ak, gk, QStringLiteral("JGJ03")));
    kaempfe_entscheiden(t.dm, ak, gk, 1.0);  // the third decision is a walkover
    for (const bool blau_oben : {false, true}) {
        const auto d = lesen(t, gk, blau_oben);
        QVERIFY(d);
        const QString text = pdf_text(listenblaetter(*d, Druckteile{true, false, false}));
        const qsizetype blau = text.indexOf(QStringLiteral("Name (blau)"));
        const qsizetype weiss = text.indexOf(QStringLiteral("Name (weiss)"));
        QVERIFY(blau >= 0 && weiss >= 0);
        // The name column headings swap with blau_oben: blue's comes first exactly when it is
        // true.
        QCOMPARE(blau < weiss, blau_oben);
        QVERIFY(text.contains(QStringLiteral("***")));
        QVERIFY(text.contains(QLatin1Char('*')));
        int mit_stern = 0;
        for (const Listenzeile* k : d->kaempfe()) {
            // A call order below lpos + 200 marks a fight moved forward for club mates;
            // aufrufreihenfolge in the generation tests gives 101 for fight 1. Exactly one such
            // fight is expected, and its number is printed with a trailing star, e.g. '1*'.
            if (k->sort < k->lpos + 200) {
                ++mit_stern;
                QVERIFY(text.contains(QString::number(k->lpos) + QLatin1Char('*')));
            }
            // The winner's side shows the score and the loser's 0, blue first in both
            // orientations. A blue winner with '10' gives '10 : 0', a white one '0 : 10'.
            if (k->stnr > 0 && k->stnr == k->blau.value_or(-1))
                QVERIFY(text.contains(k->wrtg + QStringLiteral(" : 0")));
            else if (k->stnr > 0)
                QVERIFY(text.contains(QStringLiteral("0 : ") + k->wrtg));
        }
        QCOMPARE(mit_stern, 1);
    }
    // a list printed with only the final round ticked gives no table sheet
    QVERIFY(listenblaetter(*lesen(t), Druckteile{false, false, true}).isEmpty());
}

void TestListendruck::platzkasten_mit_zwei_dritten()
{
    KV_TESTDB(t);
    t.lw.akt_wknr = QStringLiteral("1");
    const QList<int> nr = turnierklasse(t, ak, gk, 16);
    QVERIFY(liste_erzeugen(t.dm, ak, gk, QStringLiteral("DOPPELKO16")));
    // places as the final round writes them, the second third before the first
    const QStringList plaetze{"3.2", "1.", "3.1", "2.", "5.1"};
    // Places are written straight into the starter rows rather than produced by fights, so the box
    // can be checked with chosen values.
    for (int i = 0; i < plaetze.size(); ++i)
        t.ausfuehren(Sql("update starter set STPLTZ = ? where STWKNR = 1 and STSTNR = ?", {plaetze.at(i), nr.at(i)}));
    const auto d = lesen(t);
    QVERIFY(d);
    const QList<Druckblatt> b = listenblaetter(*d, Druckteile{false, false, true});
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.first().teil, QStringLiteral("Finalrunde"));
    // the rows of the box in order: 1., 2., 3. (3.1), 3. (3.2), 5. (5.1), 5. (empty)
    QStringList zeilen;
    // Only rows that start with a place digit and a dot followed by a name are kept. The \S after
    // the spaces skips the empty 5. row, leaving five rows.
    for (const QString& zeile : pdf_text(b).split(QLatin1Char('\n')))
        if (QRegularExpression(QStringLiteral("^\\s*[1-7]\\.\\s+\\S")).match(zeile).hasMatch())
            zeilen << zeile.simplified();
    QStringList erwartet;
    // Participant indices in box order: 1 (1.), 3 (2.), 2 (3.1), 0 (3.2) and 4 (5.1). The box
    // therefore puts 3.1 before 3.2 although 3.2 was written first.
    for (int i : {1, 3, 2, 0, 4})
        erwartet << turniername(i).left(10);
    QCOMPARE(zeilen.size(), erwartet.size());
    for (int i = 0; i < zeilen.size(); ++i)
        QVERIFY2(zeilen.at(i).contains(erwartet.at(i)), qPrintable(zeilen.at(i)));
}

void TestListendruck::titel_und_marken()
{
    // auftragstitel drops every space from class and weight, so 'U 18 m' becomes 'U18m' and '-66$
    // 2' becomes '-66$2'. The '#' and '$' stay.
    QCOMPARE(auftragstitel(Druckart::Wettkampfliste, QStringLiteral("U 18 m"), QStringLiteral("- 66")),
             QStringLiteral("Wettkampfliste_U18m_-66"));
    QCOMPARE(auftragstitel(Druckart::Stichkampfliste, QStringLiteral("U18"), QStringLiteral("-66#1")),
             QStringLiteral("Stichkampfliste_U18_-66#1"));
    QCOMPARE(auftragstitel(Druckart::Freundschaftskaempfe, QStringLiteral("U18"), QStringLiteral("-66$ 2")),
             QStringLiteral("Freundschaftskaempfe_U18_-66$2"));
    QCOMPARE(stichkampf_titel(QStringLiteral("-66#1")), QStringLiteral("-66 (1)"));
    QCOMPARE(stichkampf_titel(QStringLiteral("+100#2")), QStringLiteral("+100 (2)"));
    // With ko set, a slot 2xyz maps x = 1..4 to A..D and yz to the number in brackets: 2203 gives
    // 'B(3)', while 2501 and 2502 give 'C/D' and 'A/B'. Without ko the mark is the slot minus
    // 2000, so 2117 gives '117' and 2005 gives '5'.
    const QList<std::tuple<int, bool, QString>> marken{
        {2101, true, "A(1)"}, {2203, true, "B(3)"}, {2305, true, "C(5)"}, {2402, true, "D(2)"},
        {2501, true, "C/D"},  {2502, true, "A/B"},  {2005, false, "5"},   {2117, false, "117"}};
    for (const auto& [slot, ko, text] : marken)
        QCOMPARE(verlierer_marke(slot, ko), text);
}

// QTEST_MAIN rather than the GUI-less form, since these tests paint sheets into images and PDFs
// with QPainter.
QTEST_MAIN(TestListendruck)
#include "tst_listendruck.moc"
