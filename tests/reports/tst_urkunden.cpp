// Certificates: the bookmark values, the selection of a print run, filling
// the bookmarks of DOCX and ODT documents, the run with its stops, the window's
// checks, and (when LibreOffice is installed) the text of the PDFs made from
// the shipped sample documents.

#include "core/ui/modal.h"
#include "reports/dokument.h"
#include "reports/libreoffice.h"
#include "reports/prozessgruppe.h"
#include "reports/urkunde.h"
#include "reports/urkundenlauf.h"
#include "reports/ui/tfrmdokumente.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/reports/berichtshilfe.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QXmlStreamReader>

namespace {

// The paths come from the KV_DOCS_DIR macro joined by string-literal concatenation at compile
// time. The samples are only read: musterdokumente_fuellen checks that their SHA-256 is the same
// before and after filling.
const QString muster_docx = QStringLiteral(KV_DOCS_DIR "/Urkunde_Muster.docx");
const QString muster_odt = QStringLiteral(KV_DOCS_DIR "/Urkunde_Muster.odt");

// absaetze tells WordprocessingML from ODF text elements by these namespace URIs rather than by
// prefix, so a DOCX body written with the prefix "x" is still recognised.
const char* const wml = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const odf_text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Builds the bookmark values for one fixed participant. With platz "3.2", the textmarken rows
// expect PLATZ "3" and PLATZP "3.", which are the values the DOCX and ODT rows look for.
Textmarken werte()
{
    Urkundendaten d;
    d.name = QStringLiteral("Muster");
    d.vorname = QStringLiteral("Max");
    d.verein = QStringLiteral("TSV Beispiel");
    d.verband = QStringLiteral("BAY");
    d.gewichtsklasse = QStringLiteral("-60");
    d.altersklasse_text = QStringLiteral("Jugend U15");
    d.altersklasse = QStringLiteral("U15");
    d.platz = QStringLiteral("3.2");
    return urkunde_textmarken(d);
}

// Returns an empty array when the archive cannot be opened, the entry is missing or it cannot be
// read. A failed read then shows up as a failing comparison instead of a crash.
QByteArray teil_lesen(const QString& archiv, const QString& name)
{
    QuaZip zip(archiv);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    QuaZipFile f(&zip);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the entries in the order given, so the ODT rows can put mimetype first. A QVERIFY failure
// here returns only from this helper; the calling test function keeps running and fails later when
// dokument_fuellen reads the archive.
void archiv_schreiben(const QString& pfad, const QList<QPair<QString, QByteArray>>& teile)
{
    QuaZip zip(pfad);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const auto& [name, daten] : teile) {
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(daten);
        f.close();
    }
    zip.close();
}

// The text of every paragraph of a document part (WordprocessingML or ODF).
QStringList absaetze(const QByteArray& xml)
{
    QStringList liste;
    // The whole part is searched for the ODF text namespace. In ODF, character data placed
    // directly inside text:p or text:h is paragraph text, while in WordprocessingML only the
    // content of w:t counts, so loose characters are collected only for ODF.
    const bool odf = xml.contains(odf_text);
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // Comparing namespace URIs instead of qualified names lets bodies with any prefix match.
        const bool w = r.namespaceUri() == QLatin1String(wml);
        const bool o = r.namespaceUri() == QLatin1String(odf_text);
        // Each p or h start opens a new entry. w:t is read whole with readElementText, which moves
        // the reader to the end element so its characters are not read again. text:s adds c spaces
        // but at least one: a missing c gives toInt() 0 and qMax gives 1, while c="3" gives three.
        // ODF characters before the first paragraph are skipped while the list is still empty.
        if (r.isStartElement() && (w || o) && (r.name() == QLatin1String("p") || r.name() == QLatin1String("h")))
            liste.append(QString());
        else if (r.isStartElement() && w && r.name() == QLatin1String("t"))
            liste.last() += r.readElementText();
        else if (r.isStartElement() && o && r.name() == QLatin1String("s"))
            liste.last() += QString(qMax(1, r.attributes().value(QLatin1String(odf_text), QLatin1String("c")).toInt()),
                                    QLatin1Char(' '));
        else if (r.isCharacters() && odf && !liste.isEmpty())
            liste.last() += r.text();
    }
    return liste;
}

// Wraps a body in document and body elements with the given prefix bound to the WordprocessingML
// namespace; for example, praefix "x" gives <x:document xmlns:x="..."><x:body>.
QByteArray docx_koerper(const QString& koerper, const QString& praefix = QStringLiteral("w"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<%1:document xmlns:%1=\"")
                .arg(praefix)
            + QLatin1String(wml) + QStringLiteral("\"><%1:body>").arg(praefix) + koerper
            + QStringLiteral("</%1:body></%1:document>").arg(praefix))
        .toUtf8();
}

// Wraps a body in office:document-content, office:body and office:text with the text prefix bound
// to the ODF text namespace. Because the result contains that URI, absaetze reads it as ODF.
QByteArray odt_koerper(const QString& koerper)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"")
            + QLatin1String(odf_text) + QStringLiteral("\"><office:body><office:text>") + koerper
            + QStringLiteral("</office:text></office:body></office:document-content>"))
        .toUtf8();
}

// SHA-256 of the whole file, or an empty array when it cannot be opened.
QByteArray pruefsumme(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Competition 1: age class U15 (AKTEXT empty) with -60 and -66, club 1.
void turnier(TestDatenbank& t)
{
    // Everything below uses competition number 1; the participants added later pass 1 as their
    // competition.
    t.wettkampf(1, QStringLiteral("Pokal"));
    t.altersklasse(QStringLiteral("U15"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-66"), 2);
    // Club 1 with association "BAY" is what makes VEREIN_VERBAND read "TSV Beispiel/BAY" in the
    // expected texts.
    t.verein(1, QStringLiteral("TSV Beispiel"), QStringLiteral("BAY"));
}

// simplified() turns every run of whitespace, line breaks included, into a single space and trims
// the ends. This lets each page be compared with a one-line string; for example, "den   Platz"
// becomes "den Platz".
QStringList pdf_text(const QString& pdf)
{
    QStringList seiten = pdf_seiten(pdf);
    for (QString& s : seiten)
        s = s.simplified();
    return seiten;
}

// trimmed() removes the newline that echo writes, so "1234\n" read from a pid file becomes "1234".
// An unreadable file gives an empty array.
QByteArray datei_lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Whether process `pid` still runs (one that has ended and waits to be
// collected does not).
bool laeuft(const QByteArray& pid)
{
    // /proc/<pid>/stat reads "pid (comm) state ..."; comm may itself contain ')' or blanks, so the
    // last ')' is searched and the state is the character two places after it. A vanished process
    // gives an empty read, lastIndexOf returns -1 and the result is false. Z (zombie) and X (dead)
    // count as not running.
    const QByteArray stat = datei_lesen(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    const qsizetype ende = stat.lastIndexOf(')');
    return ende > 0 && stat.mid(ende + 2, 1) != "Z" && stat.mid(ende + 2, 1) != "X";
}

// The processes whose command line names `text` (a profile folder).
int prozesse_mit(const QString& text)
{
    int n = 0;
    // Only numeric /proc entries are processes. cmdline holds the arguments separated by NUL
    // bytes, and the byte search finds the profile path inside any one of them. Processes that are
    // no longer running are not counted.
    const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : prozesse)
        if (pid.front().isDigit() && laeuft(pid.toLatin1())
            && datei_lesen(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(text.toUtf8()))
            ++n;
    return n;
}

// A stand-in for soffice in `ordner`: it puts a file into the profile folder
// it is given, starts a child that ignores the request to end, writes the
// PDF of the first document when asked, then says it is ready and never ends.
QString soffice_attrappe(const QString& ordner, bool erstes_pdf)
{
    const QString pfad = QDir(ordner).filePath(QStringLiteral("soffice"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(QStringLiteral("#!/bin/sh\n"
                           "ordner='%1'\n"
                           "profil=${1#-env:UserInstallation=file://}\n"
                           "echo \"$profil\" > \"$ordner/profil\"\n"
                           "mkdir -p \"$profil/user\" && echo x > \"$profil/user/registrymodifications.xcu\"\n"
                           "echo $$ > \"$ordner/kind.pid\"\n"
                           "sh -c 'trap \"\" TERM; while :; do sleep 1; done' &\n"
                           "echo $! > \"$ordner/enkel.pid\"\n"
                           "if [ %2 = 1 ]; then\n"
                           "  while [ $# -gt 0 ] && [ \"$1\" != --outdir ]; do shift; done\n"
                           "  name=$(basename \"$3\"); echo pdf > \"$2/${name%.*}.pdf\"\n"
                           "fi\n"
                           "touch \"$ordner/bereit\"\n"
                           "while :; do sleep 1; done\n")
                .arg(ordner)
                .arg(erstes_pdf ? 1 : 0)
                .toUtf8());
    f.close();
    // The owner-execute bit lets nach_pdf run the script by its path. An empty return value means
    // the file could not be written, and the caller checks for that.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pfad;
}

} // namespace

// QtTest runs every private slot as a test function. The global data from initTestCase_data
// repeats each function once per database engine.
class TstUrkunden : public QObject {
    Q_OBJECT
private slots:
    // The default QLocale is set before any test function runs, so all locale-dependent formatting
    // in the tested code uses German/Germany.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Global data rows: each test function runs once per row, and the rows carry the Dialekt
    // column "engine" that QFETCH_GLOBAL reads further down.
    void initTestCase_data() { test_engines(); }

    // The rows show the expected derivations. PLATZ is the number before the first dot ("3.2"
    // gives "3", "10." gives "10"). A place without digits, or no place at all, gives "T" for
    // PLATZ and " " for PLATZP. Trailing blanks leave the weight class ("-60  " gives "-60"). An
    // empty or blank AKTEXT falls back to the age class "U15".
    void textmarken_data()
    {
        QTest::addColumn<QString>("platz");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QString>("aktext");
        QTest::addColumn<QStringList>("erwartet");  // GEWKLASSE GEWICHT ALTERSKLASSE PLATZ PLATZP
        QTest::newRow("geteilter dritter") << "3.2" << "-60" << "Jugend U15" << QStringList{"-60", "-", "Jugend U15", "3", "3."};
        QTest::newRow("erster") << "1." << "+100" << "Männer" << QStringList{"+100", "+1", "Männer", "1", "1."};
        QTest::newRow("kein platz") << "" << "-60" << "A" << QStringList{"-60", "-", "A", "T", " "};
        QTest::newRow("platz ohne ziffern") << "x." << "-60" << "A" << QStringList{"-60", "-", "A", "T", " "};
        QTest::newRow("platz zehn") << "10." << "-60" << "A" << QStringList{"-60", "-", "A", "10", "10."};
        QTest::newRow("kurze gewichtsklasse") << "2." << "60" << "A" << QStringList{"60", "", "A", "2", "2."};
        QTest::newRow("blanks am ende") << "2." << "-60  " << "A" << QStringList{"-60", "-", "A", "2", "2."};
        QTest::newRow("leerer aktext") << "2." << "-60" << "" << QStringList{"-60", "-", "U15", "2", "2."};
        QTest::newRow("aktext nur blanks") << "2." << "-60" << "   " << QStringList{"-60", "-", "U15", "2", "2."};
    }
    void textmarken()
    {
        QFETCH(QString, platz);
        QFETCH(QString, gewk);
        QFETCH(QString, aktext);
        QFETCH(QStringList, erwartet);
        // The initialiser is positional, so it must follow the field order of Urkundendaten: name,
        // vorname, verein, verband, gewichtsklasse, altersklasse_text, altersklasse, platz.
        const Urkundendaten d{QStringLiteral("Muster"), QStringLiteral("Max"), QStringLiteral("TSV Beispiel"),
                              QStringLiteral("BAY"), gewk, aktext, QStringLiteral("U15"), platz};
        const Textmarken m = urkunde_textmarken(d);
        QStringList namen, texte;
        // Textmarken is walked as ordered name/text pairs, so comparing the names checks both the
        // set of names and their order.
        for (const auto& [name, text] : m) {
            namen.append(name);
            texte.append(text);
        }
        // Ten bookmarks are expected; the first five do not depend on the row. NAME is "Vorname
        // Name", and VEREIN_VERBAND joins the club and the association with '/'.
        QCOMPARE(namen, (QStringList{"NAME", "NACHNAME", "VORNAME", "VEREIN", "VEREIN_VERBAND", "GEWKLASSE", "GEWICHT",
                                     "ALTERSKLASSE", "PLATZ", "PLATZP"}));
        QCOMPARE(texte.mid(0, 5), (QStringList{"Max Muster", "Muster", "Max", "TSV Beispiel", "TSV Beispiel/BAY"}));
        QCOMPARE(texte.mid(5), erwartet);
    }

    // bis 3 takes the shared third places C ("3.1") and D ("3.2") but leaves out E ("5.1"). bis 10
    // takes F ("10."), so places are compared as numbers: compared as text, "10." would sort
    // before "3". "*" covers every weight class of U15. alle adds G, who has no place. bis 0
    // without alle selects no one, not even H, who is first in -66.
    void auswahl_data()
    {
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<int>("bis");
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("bis platz 3") << "-60" << 3 << false << QStringList{"A", "B", "C", "D"};
        QTest::newRow("bis platz 10 als zahl") << "-60" << 10 << false << QStringList{"A", "B", "C", "D", "E", "F"};
        QTest::newRow("alle gewichtsklassen") << "*" << 1 << false << QStringList{"A", "H"};
        QTest::newRow("alle starter") << "-60" << 0 << true << QStringList{"A", "B", "C", "D", "E", "F", "G"};
        QTest::newRow("leere klasse") << "-66" << 0 << false << QStringList{};
    }
    void auswahl()
    {
        QFETCH(QString, gewk);
        QFETCH(int, bis);
        QFETCH(bool, alle);
        QFETCH(QStringList, namen);
        KV_TESTDB(t);
        turnier(t);
        // The participants are added from last place to first, so the expected order A, B, C, D
        // can only come from ordering by place, not by the order in which they were added.
        const QList<QPair<QString, QString>> starter = {{"G", ""}, {"F", "10."}, {"E", "5.1"}, {"D", "3.2"},
                                                        {"C", "3.1"}, {"B", "2."}, {"A", "1."}};
        for (const auto& [name, platz] : starter)
            platzierter(t, name, QStringLiteral("U15"), QStringLiteral("-60"), 1, platz);
        platzierter(t, QStringLiteral("H"), QStringLiteral("U15"), QStringLiteral("-66"), 1, QStringLiteral("1."));
        // X has the same weight class and place as A but is in age class U18, so he must never be
        // selected.
        platzierter(t, QStringLiteral("X"), QStringLiteral("U18"), QStringLiteral("-60"), 1, QStringLiteral("1."));
        // The selection is given as age class, weight class, last place and the alle flag. On
        // failure the result is empty and the message comes from letzter_fehler().
        const auto liste = urkunden_auswahl(t.dm, 1, {QStringLiteral("U15"), gewk, bis, alle});
        QVERIFY2(liste, qPrintable(t.dm.letzter_fehler()));
        QStringList gefunden;
        // Keeps the part after the first blank of the full name, which the rows compare with the
        // surname given to platzierter.
        for (const Urkundenteilnehmer& u : *liste)
            gefunden.append(u.name.section(QLatin1Char(' '), 1));
        QCOMPARE(gefunden, namen);
    }

    void docx_fuellen_data()
    {
        QTest::addColumn<QString>("koerper");
        QTest::addColumn<QString>("praefix");
        QTest::addColumn<QStringList>("absaetze");
        QTest::addColumn<QString>("xml");  // a piece the filled part contains
        // An empty bookmark gets a new run whose rPr is copied from the paragraph's pPr/rPr. The
        // value is inserted after bookmarkEnd.
        QTest::newRow("leere marke mit format des absatzes")
            << "<w:p><w:pPr><w:rPr><w:b/><w:sz w:val=\"56\"/></w:rPr></w:pPr>"
               "<w:bookmarkStart w:id=\"0\" w:name=\"NAME\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
            << "w" << QStringList{"Max Muster"}
            << "<w:bookmarkEnd w:id=\"0\"/><w:r><w:rPr><w:b/><w:sz w:val=\"56\"/></w:rPr>"
               "<w:t xml:space=\"preserve\">Max Muster</w:t></w:r>";
        // The placeholder "[Name]" stays in place. The value follows it, before bookmarkEnd, and
        // takes the rPr (italic) of the run inside the bookmark.
        QTest::newRow("marke um einen platzhalter, format des laufs davor")
            << "<w:p><w:r><w:t xml:space=\"preserve\">Name: </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"NAME\"/>"
               "<w:r><w:rPr><w:i/></w:rPr><w:t>[Name]</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"
               "<w:r><w:t xml:space=\"preserve\"> gewinnt</w:t></w:r></w:p>"
            << "w" << QStringList{"Name: [Name]Max Muster gewinnt"}
            << "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">Max Muster</w:t></w:r>";
        // The blank runs on both sides of PLATZP must survive unchanged, so the paragraph reads
        // "den 3. Platz".
        QTest::newRow("blanks in eigenen laeufen bleiben")
            << "<w:p><w:r><w:t>den</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
               "<w:bookmarkStart w:id=\"2\" w:name=\"PLATZP\"/><w:bookmarkEnd w:id=\"2\"/>"
               "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t>Platz</w:t></w:r></w:p>"
            << "w" << QStringList{"den 3. Platz"} << "<w:t xml:space=\"preserve\"> </w:t>";
        // The bookmark starts in one paragraph and ends after it. The value goes into the
        // paragraph where the bookmark starts, and the bookmarkEnd between the paragraphs is kept.
        QTest::newRow("marke endet zwischen absaetzen")
            << "<w:p><w:r><w:t>Verein:</w:t></w:r><w:bookmarkStart w:id=\"3\" w:name=\"VEREIN\"/></w:p>"
               "<w:bookmarkEnd w:id=\"3\"/><w:p><w:r><w:t>Ende</w:t></w:r></w:p>"
            << "w" << QStringList{"Verein:TSV Beispiel", "Ende"} << "<w:bookmarkEnd w:id=\"3\"/><w:p>";
        // A bookmark whose name is not in the value list stays as it is. Escaped text such as
        // &amp; is written out escaped again.
        QTest::newRow("fremde marke bleibt")
            << "<w:p><w:bookmarkStart w:id=\"4\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"4\"/>"
               "<w:r><w:t>Text &amp; mehr</w:t></w:r></w:p>"
            << "w" << QStringList{"Text & mehr"} << "<w:t>Text &amp; mehr</w:t>";
        // New runs use the prefix the document already uses ("x"), not "w".
        QTest::newRow("anderes praefix")
            << "<x:p><x:bookmarkStart x:id=\"5\" x:name=\"PLATZ\"/><x:bookmarkEnd x:id=\"5\"/></x:p>"
            << "x" << QStringList{"3"} << "<x:r><x:t xml:space=\"preserve\">3</x:t></x:r>";
    }
    void docx_fuellen()
    {
        QFETCH(QString, koerper);
        QFETCH(QString, praefix);
        QFETCH(QStringList, absaetze);
        QFETCH(QString, xml);
        QTemporaryDir ordner;
        const QString vorlage = ordner.filePath(QStringLiteral("v.docx"));
        const QString kopie = ordner.filePath(QStringLiteral("k.docx"));
        // An archive that holds only word/document.xml is enough for this test to fill it as DOCX.
        archiv_schreiben(vorlage, {{QStringLiteral("word/document.xml"), docx_koerper(koerper, praefix)}});
        const Fuellergebnis e = dokument_fuellen(vorlage, kopie, werte());
        QVERIFY2(e.ok, qPrintable(e.fehler));
        const QByteArray teil = teil_lesen(kopie, QStringLiteral("word/document.xml"));
        // The leading :: is needed because the local QStringList absaetze hides the helper
        // function of the same name.
        QCOMPARE(::absaetze(teil), absaetze);
        // Besides the paragraph text, the raw XML must contain the fragment that shows where the
        // value went and how it was formatted; on failure the whole part is printed.
        QVERIFY2(teil.contains(xml.toUtf8()), teil.constData());
    }

    void odt_fuellen_data()
    {
        QTest::addColumn<QString>("koerper");
        QTest::addColumn<QStringList>("absaetze");
        QTest::addColumn<QString>("xml");
        // After a point bookmark the value is inserted as text. Its blank becomes <text:s/>, so it
        // survives ODF whitespace handling and absaetze turns it back into one space.
        QTest::newRow("marke ohne bereich")
            << "<text:p>Sieger: <text:bookmark text:name=\"NAME\"/></text:p>" << QStringList{"Sieger: Max Muster"}
            << "<text:bookmark text:name=\"NAME\"/>Max<text:s/>Muster";
        // For a range bookmark, the existing text "Verein" stays between start and end, and the
        // value is inserted right after bookmark-end, inside the same span.
        QTest::newRow("marke mit bereich")
            << "<text:p><text:span>[<text:bookmark-start text:name=\"VEREIN\"/>Verein<text:bookmark-end "
               "text:name=\"VEREIN\"/>]</text:span></text:p>"
            << QStringList{"[VereinTSV Beispiel]"} << "<text:bookmark-end text:name=\"VEREIN\"/>TSV<text:s/>Beispiel]";
        // The value "3." goes between the blank of "den " and the blank of " Platz", giving "den
        // 3. Platz".
        QTest::newRow("ein blank als platz")
            << "<text:p>den <text:bookmark text:name=\"PLATZP\"/> Platz</text:p>" << QStringList{"den 3. Platz"}
            << "<text:bookmark text:name=\"PLATZP\"/>3.";
        // Bookmarks in headings (text:h) are filled as well, and absaetze counts the heading as a
        // paragraph.
        QTest::newRow("ueberschrift")
            << "<text:h>Platz <text:bookmark text:name=\"PLATZ\"/></text:h>" << QStringList{"Platz 3"}
            << "<text:bookmark text:name=\"PLATZ\"/>3";
    }
    void odt_fuellen()
    {
        QFETCH(QString, koerper);
        QFETCH(QStringList, absaetze);
        QFETCH(QString, xml);
        QTemporaryDir ordner;
        const QString vorlage = ordner.filePath(QStringLiteral("v.odt"));
        const QString kopie = ordner.filePath(QStringLiteral("k.odt"));
        // mimetype is written as the first entry with the ODF text media type, as in a real ODT
        // package.
        archiv_schreiben(vorlage, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                                   {QStringLiteral("content.xml"), odt_koerper(koerper)}});
        const Fuellergebnis e = dokument_fuellen(vorlage, kopie, werte());
        QVERIFY2(e.ok, qPrintable(e.fehler));
        const QByteArray teil = teil_lesen(kopie, QStringLiteral("content.xml"));
        QCOMPARE(::absaetze(teil), absaetze);
        QVERIFY2(teil.contains(xml.toUtf8()), teil.constData());
    }

    void musterdokumente_fuellen_data()
    {
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("teil");
        QTest::newRow("docx") << muster_docx << "word/document.xml";
        QTest::newRow("odt") << muster_odt << "content.xml";
    }
    void musterdokumente_fuellen()
    {
        QFETCH(QString, muster);
        QFETCH(QString, teil);
        // The checksum taken before filling is compared afterwards to show that filling leaves the
        // sample untouched and writes only the copy.
        const QByteArray vorher = pruefsumme(muster);
        QTemporaryDir ordner;
        // The copy's name has no extension; it is still read back as the same kind of package.
        const QString kopie = ordner.filePath(QStringLiteral("kopie"));
        const Fuellergebnis e = dokument_fuellen(muster, kopie, werte());
        QVERIFY2(e.ok, qPrintable(e.fehler));
        // 10 matches the ten bookmark names checked in textmarken, so each one is expected to be
        // filled in each sample.
        QCOMPARE(e.gefuellt, 10);
        QCOMPARE(pruefsumme(muster), vorher);
        const QStringList text = absaetze(teil_lesen(kopie, teil));
        // The last line puts PLATZ, "Name, Vorname", VEREIN_VERBAND and GEWICHT into one
        // paragraph. Each line must be a whole paragraph of the copy.
        for (const QString& zeile : {QStringLiteral("Max Muster"), QStringLiteral("TSV Beispiel"),
                                     QStringLiteral("in der Altersklasse Jugend U15"),
                                     QStringLiteral("Gewichtsklasse -60 kg"), QStringLiteral("den 3. Platz"),
                                     QStringLiteral("Platz 3 | Muster, Max | TSV Beispiel/BAY | Gewicht -")})
            QVERIFY2(text.contains(zeile), qPrintable(zeile + QStringLiteral(" fehlt in: ") + text.join(QLatin1Char('|'))));
        // the copy is a package of the same parts in the same order
        QuaZip a(muster), b(kopie);
        QVERIFY(a.open(QuaZip::mdUnzip) && b.open(QuaZip::mdUnzip));
        // The copy must have the same entry names as the sample, in the same order.
        QCOMPARE(b.getFileNameList(), a.getFileNameList());
        QVERIFY(b.goToFirstFile());
        QuaZipFileInfo64 erstes;
        QVERIFY(b.getCurrentFileInfo(&erstes));
        // The ODF packaging rule requires mimetype to be the first entry and stored uncompressed,
        // which is zip method 0; the check applies only to packages that start with mimetype.
        if (erstes.name == QLatin1String("mimetype"))
            QCOMPARE(erstes.method, quint16(0));
    }

    // With no bookmarks the copy's part must be byte-for-byte equal to the template's, including
    // the XML declaration and the preserved blanks around " Urkunde ".
    void dokument_ohne_textmarken_bleibt_gleich()
    {
        QTemporaryDir ordner;
        const QString vorlage = ordner.filePath(QStringLiteral("v.docx"));
        const QString kopie = ordner.filePath(QStringLiteral("k.docx"));
        const QByteArray xml = docx_koerper(QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\"> Urkunde </w:t></w:r></w:p>"));
        archiv_schreiben(vorlage, {{QStringLiteral("word/document.xml"), xml}});
        const Fuellergebnis e = dokument_fuellen(vorlage, kopie, werte());
        QVERIFY2(e.ok, qPrintable(e.fehler));
        // gefuellt counts filled bookmarks; zero is a success, not an error.
        QCOMPARE(e.gefuellt, 0);
        QCOMPARE(teil_lesen(kopie, QStringLiteral("word/document.xml")), xml);
    }

    void unlesbare_dokumente_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("kein zip") << QByteArray("{\\rtf1 Urkunde}") << "kein lesbares DOCX- oder ODT-Dokument";
        QTest::newRow("zip ohne dokument") << QByteArray() << "weder ein DOCX- noch ein ODT-Dokument";
        QTest::newRow("kaputtes xml") << QByteArray("<w:document") << "XML-Fehler in word/document.xml";
    }
    void unlesbare_dokumente()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, fehler);
        QTemporaryDir ordner;
        const QString vorlage = ordner.filePath(QStringLiteral("v.docx"));
        // The row tag decides how the file is built: a zip that holds only bild.png, a zip with
        // truncated XML in word/document.xml, or raw RTF-like text that is no zip at all. inhalt
        // is not used for the second row.
        if (QTest::currentDataTag() == QLatin1String("zip ohne dokument")) {
            archiv_schreiben(vorlage, {{QStringLiteral("bild.png"), QByteArray("x")}});
        } else if (QTest::currentDataTag() == QLatin1String("kaputtes xml")) {
            archiv_schreiben(vorlage, {{QStringLiteral("word/document.xml"), inhalt}});
        } else {
            QFile f(vorlage);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        const Fuellergebnis e = dokument_fuellen(vorlage, ordner.filePath(QStringLiteral("k.docx")), werte());
        QVERIFY(!e.ok);
        QVERIFY2(e.fehler.contains(fehler), qPrintable(e.fehler));
    }

    // Runs that stop before LibreOffice would be started.
    void lauf_stoppt_data()
    {
        QTest::addColumn<QString>("dokument");
        QTest::addColumn<bool>("mit_programm");
        QTest::addColumn<bool>("fremder_teilnehmer");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("teilnehmer");
        QTest::addColumn<QString>("grund");
        // The expected texts: a missing file names the file, an empty program path names the
        // package libreoffice-writer-nogui, an unknown start number is named "Start-Nr. 9999", and
        // an unreadable document names the participant with start number 1, the only starter in
        // the fresh database.
        QTest::newRow("dokument fehlt") << "/gibt/es/nicht.docx" << true << false << 31019 << "" << "nicht.docx";
        QTest::newRow("libreoffice fehlt") << muster_docx << false << false << 21009 << "" << "libreoffice-writer-nogui";
        QTest::newRow("teilnehmer fehlt") << muster_docx << true << true << 31009 << "Start-Nr. 9999" << "nicht genau einmal";
        QTest::newRow("kein dokument") << QStringLiteral(KV_DOCS_DIR "/../README.md") << true << false << 21009
                                       << "Max Muster (Start-Nr. 1)" << "kein lesbares";
    }
    void lauf_stoppt()
    {
        QFETCH(QString, dokument);
        QFETCH(bool, mit_programm);
        QFETCH(bool, fremder_teilnehmer);
        QFETCH(int, meldung);
        QFETCH(QString, teilnehmer);
        QFETCH(QString, grund);
        KV_TESTDB(t);
        turnier(t);
        const int stnr = t.starter(QStringLiteral("Muster"), QStringLiteral("Max"), QStringLiteral("U15"), QStringLiteral("-60"), 1);
        QTemporaryDir ordner;
        // The order is document, participants, output folder, office program and progress
        // callback. /bin/true gives an existing program path, and an empty path is the
        // "libreoffice fehlt" row. 9999 is a start number the database does not hold.
        const Urkundenauftrag auftrag{dokument, {Urkundenteilnehmer{fremder_teilnehmer ? 9999 : stnr, QString()}},
                                      ordner.path(), mit_programm ? QStringLiteral("/bin/true") : QString(), {}};
        const Urkundenlauf lauf = urkunden_erstellen(t.dm, 1, auftrag);
        // Each row must stop, return the message number and participant label, and make no PDF.
        QVERIFY(lauf.stopp);
        QCOMPARE(lauf.stopp->meldung, meldung);
        QCOMPARE(lauf.stopp->teilnehmer, teilnehmer);
        QVERIFY2(lauf.stopp->grund.contains(grund), qPrintable(lauf.stopp->grund));
        QVERIFY(lauf.pdfs.isEmpty());
    }

    // Rows that fail a check expect one message and focus on the field at fault. The last two rows
    // expect the confirmation question instead. "u15" and "-60 " with a trailing blank are
    // accepted; with alle, A, B and the unplaced C give 3 certificates. "*" with bis 1 gives A and
    // D, so 2.
    void fenster_pruefungen_data()
    {
        QTest::addColumn<QString>("dokument");
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<bool>("alle");
        QTest::addColumn<int>("meldung");   // 0: the question is asked
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<QString>("frage");
        QTest::newRow("dokument fehlt") << "/nix/da.docx" << "U15" << "-60" << "3" << false << 31019 << "edtFNAM" << "";
        QTest::newRow("altersklasse unbekannt") << muster_odt << "U99" << "-60" << "3" << false << 31002 << "edtAKID" << "";
        QTest::newRow("gewichtsklasse unbekannt") << muster_odt << "U15" << "-99" << "3" << false << 31003 << "edtGEWK" << "";
        QTest::newRow("bis platz 0") << muster_odt << "U15" << "-60" << "0" << false << 21004 << "edtPLTZ" << "";
        QTest::newRow("bis platz leer") << muster_odt << "U15" << "-60" << "" << false << 21004 << "edtPLTZ" << "";
        QTest::newRow("alle ohne platz") << muster_odt << "u15" << "-60 " << "" << true << 0 << "" << "3 Urkunden drucken";
        QTest::newRow("alle gewichtsklassen") << muster_odt << "U15" << "*" << "1" << false << 0 << "" << "2 Urkunden drucken";
    }
    void fenster_pruefungen()
    {
        QFETCH(QString, dokument);
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(QString, bis);
        QFETCH(bool, alle);
        QFETCH(int, meldung);
        QFETCH(QString, fokus);
        QFETCH(QString, frage);
        KV_TESTDB(t);
        turnier(t);
        platzierter(t, QStringLiteral("A"), QStringLiteral("U15"), QStringLiteral("-60"), 1, QStringLiteral("1."));
        platzierter(t, QStringLiteral("B"), QStringLiteral("U15"), QStringLiteral("-60"), 1, QStringLiteral("2."));
        platzierter(t, QStringLiteral("C"), QStringLiteral("U15"), QStringLiteral("-60"), 1, QString());
        platzierter(t, QStringLiteral("D"), QStringLiteral("U15"), QStringLiteral("-66"), 1, QStringLiteral("1."));
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        TfrmDokumente f(k);
        // Makes the window active so that focusWidget() below reports the field the checks moved
        // focus to.
        aktivieren(f);
        kontrolle<QLineEdit>(f, QStringLiteral("edtFNAM"))->setText(dokument);
        kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->setText(akid);
        kontrolle<QLineEdit>(f, QStringLiteral("edtGEWK"))->setText(gewk);
        kontrolle<QLineEdit>(f, QStringLiteral("edtPLTZ"))->setText(bis);
        kontrolle<QCheckBox>(f, QStringLiteral("chkALLE"))->setChecked(alle);
        // The one prepared answer declines the confirmation question, so no row gets as far as
        // printing; the print catcher below must stay empty.
        t.meldungen.antworten = {false};
        Druckfang fang;
        kontrolle<QPushButton>(f, QStringLiteral("btnDrucken"))->click();
        QCOMPARE(fang.auftraege.size(), 0);
        // An empty list means no message was shown.
        QCOMPARE(t.meldungen.nummern(), meldung ? QList<int>{meldung} : QList<int>{});
        QCOMPARE(t.meldungen.fragen, frage.isEmpty() ? QStringList{} : QStringList{frage});
        if (!fokus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        else
            QCOMPARE(kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->text(), QStringLiteral("U15"));
        // Nothing is printed in any row, and the document is not remembered in the settings.
        QCOMPARE(t.lw.urkunde_dokument, QString());
    }

    // "&Drucken" through LibreOffice to the printer: one print job with a page
    // per certificate, or a message that names the participant the run
    // stopped at and why, and nothing printed.
    void fenster_druckt_data()
    {
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<int>("seiten");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("zwei urkunden") << true << 2 << "";
        // %1 is filled with Anna Erste's start number; the run stops at the first participant
        // because the document cannot be read.
        QTest::newRow("abbruch beim ersten") << false << 0 << "Abbruch bei Anna Erste (Start-Nr. %1): ";
    }
    void fenster_druckt()
    {
        QFETCH(bool, lesbar);
        QFETCH(int, seiten);
        QFETCH(QString, meldung);
        if (soffice_programm().isEmpty())
            QSKIP("LibreOffice ist nicht installiert (tools/deps.sh installiert es)");
        KV_TESTDB(t);
        turnier(t);
        const int erste = platzierter(t, QStringLiteral("Erste"), QStringLiteral("U15"), QStringLiteral("-60"), 1,
                                      QStringLiteral("1."));
        // platzierter only sets the surname here, so the first name is set directly to make the
        // message read "Anna Erste".
        t.ausfuehren(Sql("update starter set STVNAM = 'Anna' where STSTNR = ?", {erste}));
        platzierter(t, QStringLiteral("Zweite"), QStringLiteral("U15"), QStringLiteral("-60"), 1, QStringLiteral("2."));
        QTemporaryDir ordner;
        QString dokument = muster_odt;
        // RTF-like bytes under a .docx name make the document unreadable only once it is read
        // during the run; the window's checks run before that.
        if (!lesbar) {
            dokument = ordner.filePath(QStringLiteral("urkunde.docx"));
            QFile f(dokument);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 Urkunde}");
        }
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        TfrmDokumente f(k);
        kontrolle<QLineEdit>(f, QStringLiteral("edtFNAM"))->setText(dokument);
        kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->setText(QStringLiteral("U15"));
        kontrolle<QLineEdit>(f, QStringLiteral("edtGEWK"))->setText(QStringLiteral("-60"));
        // Places 1 and 2 in U15 -60 select Erste and Zweite, so 2 certificates.
        kontrolle<QLineEdit>(f, QStringLiteral("edtPLTZ"))->setText(QStringLiteral("2"));
        Druckfang fang;
        kontrolle<QPushButton>(f, QStringLiteral("btnDrucken"))->click();
        // No answers are prepared here. The question is asked in both rows, and in the first row
        // printing goes ahead after it.
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("2 Urkunden drucken")});
        if (meldung.isEmpty()) {
            QCOMPARE(t.meldungen.nummern(), QList<int>{});
            QCOMPARE(fang.auftraege.size(), 1);
            // One print job holding one page per certificate.
            QCOMPARE(fang.seiten(0).size(), seiten);
        } else {
            QCOMPARE(t.meldungen.nummern(), QList<int>{21009});
            const QString text = t.meldungen.meldungen.first().text;
            QVERIFY2(text.contains(meldung.arg(erste)) && text.contains(QStringLiteral("kein lesbares")), qPrintable(text));
            QCOMPARE(fang.auftraege.size(), 0);
        }
    }

    void fenster_uebernimmt_suchfelder_und_dokument()
    {
        KV_TESTDB(t);
        turnier(t);
        QWidget haupt;
        // The fields are created with the main window as their parent so the dialog, created with
        // that window as its parent, can read them. name[7] is 'A' in "edtAuswAKID"
        // (e,d,t,A,u,s,w,A) and 'G' in "edtAuswGEWK", so the age class gets "U15" and the weight
        // class gets "-66".
        for (const char* name : {"edtAuswAKID", "edtAuswGEWK"}) {
            auto* feld = new QLineEdit(&haupt);
            feld->setObjectName(QString::fromLatin1(name));
            feld->setText(name[7] == 'A' ? QStringLiteral("U15") : QStringLiteral("-66"));
        }
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        // First with no remembered document, then with the DOCX sample. The remembered path fills
        // edtFNAM, and focus starts on edtFNAM only when it is empty, otherwise on edtAKID.
        for (const QString& dokument : {QString(), muster_docx}) {
            t.lw.urkunde_dokument = dokument;
            TfrmDokumente f(k, &haupt);
            aktivieren(f);
            QCOMPARE(kontrolle<QLineEdit>(f, QStringLiteral("edtFNAM"))->text(), dokument);
            QCOMPARE(kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->text(), QStringLiteral("U15"));
            QCOMPARE(kontrolle<QLineEdit>(f, QStringLiteral("edtGEWK"))->text(), QStringLiteral("-66"));
            QCOMPARE(QApplication::focusWidget()->objectName(),
                     dokument.isEmpty() ? QStringLiteral("edtFNAM") : QStringLiteral("edtAKID"));
        }
    }

    // A run that is cancelled or takes too long ends the office with
    // everything it started (a child that ignores the request to end is
    // killed) and removes its profile folder before it reports. The time
    // allowed follows the number of documents: 60 s to start, 5 s each, and
    // no more than 60 s without a new PDF.
    void lauf_endet_mit_allen_prozessen_data()
    {
        QTest::addColumn<int>("dokumente");
        QTest::addColumn<bool>("erstes_pdf");
        QTest::addColumn<bool>("abbrechen");
        QTest::addColumn<QString>("fehler");
        // "abgebrochen": the callback cancels once the script is ready. "vor dem ersten PDF": the
        // limit is 60 s + 5 s × 1 = 65 s, which 80 s exceeds. "nach dem ersten PDF": 20 documents
        // would allow 60 + 5 × 20 = 160 s, but 80 s without a new PDF exceeds the 60 s gap.
        QTest::newRow("abgebrochen") << 3 << false << true << "Abgebrochen.";
        QTest::newRow("hängt vor dem ersten PDF")
            << 1 << false << false
            << "LibreOffice hat die Umwandlung nicht rechtzeitig beendet: 0 von 1 Dokumenten nach 80 s umgewandelt, "
               "länger als 65 s für alle.";
        QTest::newRow("hängt nach dem ersten PDF")
            << 20 << true << false
            << "LibreOffice hat die Umwandlung nicht rechtzeitig beendet: 1 von 20 Dokumenten nach 80 s umgewandelt, "
               "seit 80 s kein weiteres.";
    }
    void lauf_endet_mit_allen_prozessen()
    {
        // Only nach_pdf runs here, with no database, so one engine is enough.
        QFETCH_GLOBAL(Dialekt, engine);
        if (engine != Dialekt::SQLite)
            QSKIP("keine Datenbank im Spiel");
        QFETCH(int, dokumente);
        QFETCH(bool, erstes_pdf);
        QFETCH(bool, abbrechen);
        QFETCH(QString, fehler);
        QTemporaryDir ordner;
        const QString programm = soffice_attrappe(ordner.path(), erstes_pdf);
        QVERIFY(!programm.isEmpty());
        QStringList docs;
        // The files are created empty; the script never reads them, it only takes the first one's
        // name.
        for (int i = 1; i <= dokumente; ++i) {
            docs << ordner.filePath(QStringLiteral("urkunde_%1.odt").arg(i));
            QFile d(docs.last());
            QVERIFY(d.open(QIODevice::WriteOnly));
        }
        const QString bereit = ordner.filePath(QStringLiteral("bereit"));
        Pdfoptionen optionen;
        // Returning false cancels. The callback keeps the run going until the script has written
        // "bereit".
        if (abbrechen)
            optionen.fortschritt = [&](int) { return !QFileInfo::exists(bereit); };
        // The clock stands until two looks after the one that found the
        // stand-in ready (its PDF is counted at time 0 by then), then every
        // look at it is 20 s later.
        qint64 jetzt = 0;
        // Trace: every look returns 0 until the script is ready. The look that first finds
        // "bereit" raises seit_bereit to 1, the next to 2, both still at 0. After that each look
        // adds 20000 ms, so four more looks reach 80 s.
        int seit_bereit = 0;
        if (!abbrechen)
            optionen.uhr = [&] {
                if (seit_bereit > 1)
                    jetzt += 20000;
                if (seit_bereit > 0 || QFileInfo::exists(bereit))
                    ++seit_bereit;
                return jetzt;
            };
        // Arguments: the program, the documents to convert, the PDF output folder and the options.
        const Pdfergebnis e = nach_pdf(programm, docs, ordner.path(), optionen);
        QVERIFY(!e.ok);
        QCOMPARE(e.abgebrochen, abbrechen);
        QCOMPARE(e.fehler, fehler);
        // The run reports the process group it started; that group must be gone by the time
        // nach_pdf returns.
        QVERIFY(e.prozessgruppe > 0);
        QVERIFY(!prozessgruppe_lebt(e.prozessgruppe));
        const QByteArray kind = datei_lesen(ordner.filePath(QStringLiteral("kind.pid")));
        const QByteArray enkel = datei_lesen(ordner.filePath(QStringLiteral("enkel.pid")));
        QVERIFY(!kind.isEmpty() && !enkel.isEmpty());
        // The script itself and the background shell that ignores TERM must both no longer be
        // running, so the cleanup has to reach the whole group.
        QVERIFY2(!laeuft(kind) && !laeuft(enkel), kind + " " + enkel);
        // The profile passed to the script on its command line is the one reported, and it has
        // been deleted.
        QCOMPARE(QString::fromUtf8(datei_lesen(ordner.filePath(QStringLiteral("profil")))), e.profil);
        QVERIFY(!QFileInfo::exists(e.profil));
    }

    // The real office, cancelled once its first PDF is there: when the run
    // reports, no process of it is left and its profile folder is gone.
    void libreoffice_endet_beim_abbruch()
    {
        QFETCH_GLOBAL(Dialekt, engine);
        if (engine != Dialekt::SQLite)
            QSKIP("keine Datenbank im Spiel");
        const QString programm = soffice_programm();
        if (programm.isEmpty())
            QSKIP("LibreOffice ist nicht installiert (tools/deps.sh installiert es)");
        QTemporaryDir ordner;
        QStringList docs;
        // Eight copies of the sample, so the conversion is still running when the first PDF
        // arrives.
        for (int i = 1; i <= 8; ++i) {
            docs << ordner.filePath(QStringLiteral("urkunde_%1.odt").arg(i));
            QVERIFY(QFile::copy(muster_odt, docs.last()));
        }
        Pdfoptionen optionen;
        int gesehen = 0;
        // The callback continues while no PDF is done and cancels at the first report of one or
        // more. gesehen keeps the last count so the test can check that the cancel came mid-run.
        optionen.fortschritt = [&](int fertig) {
            gesehen = fertig;
            return fertig == 0;
        };
        const Pdfergebnis e = nach_pdf(programm, docs, ordner.path(), optionen);
        QVERIFY2(e.abgebrochen, qPrintable(e.fehler));
        QVERIFY(gesehen >= 1 && gesehen < docs.size());
        QVERIFY(!e.profil.isEmpty());
        // No running process still has the profile path on its command line.
        QCOMPARE(prozesse_mit(e.profil), 0);
        QVERIFY(!prozessgruppe_lebt(e.prozessgruppe));
        QVERIFY(!QFileInfo::exists(e.profil));
    }

    // The shipped samples filled and converted by LibreOffice; a run that
    // stops at a participant keeps the certificates made before.
    void pdf_aus_musterdokumenten_data()
    {
        QTest::addColumn<QString>("muster");
        QTest::addColumn<bool>("mit_fehlendem");
        QTest::newRow("docx") << muster_docx << false;
        QTest::newRow("odt, abbruch beim zweiten") << muster_odt << true;
    }
    void pdf_aus_musterdokumenten()
    {
        QFETCH(QString, muster);
        QFETCH(bool, mit_fehlendem);
        const QString programm = soffice_programm();
        if (programm.isEmpty())
            QSKIP("LibreOffice ist nicht installiert (tools/deps.sh installiert es)");
        KV_TESTDB(t);
        turnier(t);
        // Place "3.2" gives "3" and "3." on the certificate; the next line sets the first name
        // "Max".
        const int max = platzierter(t, QStringLiteral("Muster"), QStringLiteral("U15"), QStringLiteral("-60"), 1,
                                    QStringLiteral("3.2"));
        t.ausfuehren(Sql("update starter set STVNAM = 'Max' where STSTNR = ?", {max}));
        // Eva is entered without a place, so her certificate expects "Platz T" and "den Platz":
        // PLATZP is " ", and simplified() merges it with the blanks around it.
        const int eva = t.starter(QStringLiteral("Beispiel"), QStringLiteral("Eva"), QStringLiteral("U15"), QStringLiteral("-66"), 1);
        QList<Urkundenteilnehmer> teilnehmer{{max, QString()}};
        // Start number 9999 sits between the two participants, so the run stops at the second
        // entry and keeps Max's PDF, but never reaches Eva.
        if (mit_fehlendem)
            teilnehmer.append({9999, QString()});
        teilnehmer.append({eva, QString()});
        QTemporaryDir ordner;
        QList<int> fortschritt;
        const Urkundenlauf lauf = urkunden_erstellen(
            t.dm, 1, {muster, teilnehmer, ordner.path(), programm, [&](int fertig, int gesamt) {
                          fortschritt.append(gesamt);
                          Q_UNUSED(fertig);
                          return true;
                      }});
        QCOMPARE(lauf.pdfs.size(), mit_fehlendem ? 1 : 2);
        QVERIFY(!fortschritt.isEmpty());
        QCOMPARE(fortschritt.last(), int(lauf.pdfs.size()));
        if (mit_fehlendem) {
            QVERIFY(lauf.stopp);
            QCOMPARE(lauf.stopp->meldung, 31009);
            QCOMPARE(lauf.stopp->teilnehmer, QStringLiteral("Start-Nr. 9999"));
        } else {
            QVERIFY2(!lauf.stopp, lauf.stopp ? qPrintable(lauf.stopp->grund) : "");
        }
        // One page each. The age-class line reads "U15" because turnier leaves AKTEXT empty, the
        // fallback the "leerer aktext" row shows.
        const QStringList erste = pdf_text(lauf.pdfs.at(0));
        QCOMPARE(erste.size(), 1);
        QCOMPARE(erste.first(), QStringLiteral("URKUNDE Bei unserem Judo-Turnier erreichte Max Muster TSV Beispiel "
                                               "in der Altersklasse U15 Gewichtsklasse -60 kg den 3. Platz "
                                               "Platz 3 | Muster, Max | TSV Beispiel/BAY | Gewicht -"));
        if (!mit_fehlendem)
            QCOMPARE(pdf_text(lauf.pdfs.at(1)).value(0),
                     QStringLiteral("URKUNDE Bei unserem Judo-Turnier erreichte Eva Beispiel TSV Beispiel "
                                    "in der Altersklasse U15 Gewichtsklasse -66 kg den Platz "
                                    "Platz T | Beispiel, Eva | TSV Beispiel/BAY | Gewicht -"));
    }
};

// Creates the application object and runs every test function. The moc output included after this
// line is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstUrkunden)
#include "tst_urkunden.moc"
