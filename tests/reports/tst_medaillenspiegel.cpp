// The medal table by association: ranking, the participant count of the
// title, and what counts nowhere.

#include "core/medaillenspiegel.h"
#include "reports/ui/berichte_anbindung.h"
#include "core/ui/modal.h"
#include "core/ui/dateiauswahl.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/reports/berichtshilfe.h"

#include <QLocale>

#include <QPushButton>

namespace {

// One placed participant for the medal table: the association key that picks its club in turnier,
// the weight class, and the place exactly as it is stored, including odd forms such as " 21.1" or
// an empty place.
struct Teilnahme {
    QString verband;
    QString gewk;
    QString platz;
};

// One club per association (BAY, NWJV from the shipped "Verband" rows; XYZ has none).
void turnier(TestDatenbank& t, const QList<Teilnahme>& teilnahmen)
{
    // Competition 1 gets a location because the preview title prints it after "Am … in".
    t.wettkampf(1, QStringLiteral("Landesmeisterschaft"));
    t.ausfuehren(Sql("update wettkampf set WKORT = 'Köln' where WKWKNR = 1"));
    // Clubs are numbered by their position in this list: BAY is club 1, NWJV club 2, XYZ club 3.
    // The participant loop below finds the club again with indexOf + 1.
    const QStringList verbaende{QStringLiteral("BAY"), QStringLiteral("NWJV"), QStringLiteral("XYZ")};
    for (int i = 0; i < verbaende.size(); ++i)
        t.verein(i + 1, QStringLiteral("Club ") + verbaende.at(i), verbaende.at(i));
    // Each Teilnahme becomes its own placed starter named "N" in U18. The only things that differ
    // between rows are the club, the weight class and the place.
    for (const Teilnahme& z : teilnahmen)
        platzierter(t, QStringLiteral("N"), QStringLiteral("U18"), z.gewk, int(verbaende.indexOf(z.verband)) + 1, z.platz);
}

// Flattens each table row into "verband p1 p2 p3 p5 p7 teilnehmer". A whole table then compares as
// one string list, and the order of that list is the ranking under test.
QStringList zeilen_text(const Medaillenspiegel& m)
{
    QStringList text;
    for (const Medaillenzeile& z : m.zeilen)
        text.append(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(z.verband)
                        .arg(z.p1)
                        .arg(z.p2)
                        .arg(z.p3)
                        .arg(z.p5)
                        .arg(z.p7)
                        .arg(z.teilnehmer));
    return text;
}

} // namespace

// Registers the list type so that QTest::addColumn and QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(QList<Teilnahme>)

class TstMedaillenspiegel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // test_engines supplies global data rows, so every test function runs once per engine it
    // lists.
    void initTestCase_data() { test_engines(); }

    // In "silber vor drei bronze", BAY has 2 gold and 1 silver, while NWJV has 2 gold and 3
    // bronze. Gold is tied, so the silver puts BAY first even though it has fewer medals. The
    // title counts all 8 participants.
    void rangfolge_data()
    {
        QTest::addColumn<QList<Teilnahme>>("teilnahmen");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<int>("teilnehmer");
        const QString g = QStringLiteral("-60");
        QTest::newRow("silber vor drei bronze")
            << QList<Teilnahme>{{"NWJV", g, "1."}, {"NWJV", g, "1."}, {"NWJV", g, "3.1"}, {"NWJV", g, "3.2"},
                                {"NWJV", g, "3."},  {"BAY", g, "1."},  {"BAY", g, "1."},  {"BAY", g, "2."}}
            << QStringList{"Bayerischer Judo-Verband 2 1 0 0 0 3",
                           "Nordrhein-Westfälischer Judo-Verband 2 0 3 0 0 5"}
            << 8;
        // XYZ's gold shows in no row but still counts in the title's 4. BAY's row counts 5.1 as a
        // fifth, 7.2 as a seventh, and its participant without a place still counts: 3
        // participants.
        QTest::newRow("verband ohne tabellenzeile zaehlt nur im titel")
            << QList<Teilnahme>{{"XYZ", g, "1."}, {"BAY", g, "5.1"}, {"BAY", g, "7.2"}, {"BAY", g, ""}}
            << QStringList{"Bayerischer Judo-Verband 0 0 0 1 1 3"} << 4;
        // Classes "-60$", "-60#1" and "ohne" count neither in a row nor in the title. Only the
        // plain -60 silver remains, so there is 1 participant.
        QTest::newRow("stich freundschaft und ohne zaehlen nirgends")
            << QList<Teilnahme>{{"BAY", g, "2."}, {"BAY", "-60$", "1."}, {"BAY", "-60#1", "1."}, {"BAY", "ohne", "1."}}
            << QStringList{"Bayerischer Judo-Verband 0 1 0 0 0 1"} << 1;
        // "10." and " 21.1" add no medal column but do count as participants: BAY has 3 with one
        // bronze from "3.2". NWJV's single silver still ranks above BAY's bronze.
        QTest::newRow("zehnter und einundzwanzigster platz sind keine medaillen")
            << QList<Teilnahme>{{"BAY", g, "10."}, {"BAY", g, " 21.1"}, {"BAY", g, "3.2"}, {"NWJV", g, "2."}}
            << QStringList{"Nordrhein-Westfälischer Judo-Verband 0 1 0 0 0 1", "Bayerischer Judo-Verband 0 0 1 0 0 3"}
            << 4;
        // With no medals anywhere, rows are ordered by participant count: NWJV with 2 comes before
        // BAY with 1.
        QTest::newRow("ohne plaetze nach teilnehmerzahl")
            << QList<Teilnahme>{{"BAY", g, ""}, {"NWJV", g, ""}, {"NWJV", g, ""}}
            << QStringList{"Nordrhein-Westfälischer Judo-Verband 0 0 0 0 0 2", "Bayerischer Judo-Verband 0 0 0 0 0 1"}
            << 3;
    }
    void rangfolge()
    {
        QFETCH(QList<Teilnahme>, teilnahmen);
        QFETCH(QStringList, zeilen);
        QFETCH(int, teilnehmer);
        KV_TESTDB(t);
        turnier(t, teilnahmen);
        const auto m = lies_medaillenspiegel(t.dm, 1);
        // If reading fails, the database's last error becomes the failure message.
        QVERIFY2(m, qPrintable(t.dm.letzter_fehler()));
        QCOMPARE(zeilen_text(*m), zeilen);
        // The title count is checked separately because it can include participants that no row
        // shows, as in the XYZ case.
        QCOMPARE(m->teilnehmer, teilnehmer);
    }

    void vorschau_zeigt_die_tabelle()
    {
        KV_TESTDB(t);
        const QString g = QStringLiteral("-60");
        turnier(t, {{"BAY", g, "1."}, {"NWJV", g, "2."}, {"XYZ", g, "3.1"}});
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("m.pdf"));
        // The file dialog is replaced by a fixed answer, so the PDF export writes to the temporary
        // folder without asking.
        setze_dateiantwort([&](const QString&, const QString&) { return datei; });
        ModalSkript skript;
        // The script runs inside the modal preview: it presses the PDF button and then accepts the
        // dialog so medaillenspiegel_zeigen returns.
        skript.dann([](QDialog& d) {
            kontrolle<QPushButton>(d, QStringLiteral("btnPdf"))->click();
            d.accept();
        });
        medaillenspiegel_zeigen(k, nullptr);
        // Clears the file answer so that later tests do not reuse this path.
        setze_dateiantwort({});
        // Exactly one dialog, the preview, must have been shown.
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmVorschau")});
        // The pages are joined and whitespace is collapsed so that line breaks in the PDF do not
        // affect the comparison. XYZ's bronze appears in no row, yet the title says 3
        // participants.
        const QString text = pdf_seiten(datei).join(QLatin1Char(' ')).simplified();
        QVERIFY2(text.startsWith(QStringLiteral("Landesmeisterschaft Medaillenspiegel Am 15.03.2026 in Köln 3 Teilnehmer "
                                                "Verband 1. 2. 3. 5. 7. Teiln. "
                                                "Bayerischer Judo-Verband 1 0 0 0 0 1 "
                                                "Nordrhein-Westfälischer Judo-Verband 0 1 0 0 0 1 KORVALIS")),
                 qPrintable(text));
    }
};

QTEST_MAIN(TstMedaillenspiegel)
#include "tst_medaillenspiegel.moc"
