// Team scoring: points per place, the ranking list with shared places, the
// classes that do not score, and two workstations scoring at the same moment.

#include "core/ui/modal.h"
#include "reports/teamwertung.h"
#include "reports/ui/listenberichte.h"
#include "reports/ui/tfrmteamwertung.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/reports/berichtshilfe.h"

#include <QLocale>

#include <QPushButton>

namespace {

// The points table: "key=points" entries replace the shipped rows.
void punktetabelle(TestDatenbank& t, const QStringList& eintraege)
{
    // Deletes the shipped rows of firm '000' first, so only the given entries decide the points.
    t.ausfuehren(Sql("delete from tabpos where TPFIRM = '000' and TPTAB = 'Teamwertung'"));
    // Each entry is split at its first '='. For example, "3.=3" gives the key "3." and the value
    // 3.0. The value is stored as a double, so "1.=6.6" keeps its fraction for the rounding case.
    for (const QString& e : eintraege)
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Teamwertung', ?, '', ?)",
                         {e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1).toDouble()}));
}

// Five clubs: A and B score 11 each in U15, C 5 (its places in a tie-break and
// a friendly-fight class do not count), D only a pool place 4, E 7 in U18.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Frühjahrsturnier"));
    t.ausfuehren(Sql("update wettkampf set WKORT = 'Bonn' where WKWKNR = 1"));
    // The points are 1st 7, 2nd 5, 3rd 3, 5th 2 and 7th 1. There is no key for 4th, so D's pool
    // place 4 earns nothing.
    punktetabelle(t, {QStringLiteral("1.=7"), QStringLiteral("2.=5"), QStringLiteral("3.=3"), QStringLiteral("5.=2"),
                      QStringLiteral("7.=1")});
    const QStringList vereine = {QStringLiteral("Verein A"), QStringLiteral("Verein B"), QStringLiteral("Verein C"),
                                 QStringLiteral("Verein D"), QStringLiteral("Verein E")};
    // All five clubs are created in BAY, which is why the printed Verband column shows BAY on
    // every row.
    for (int i = 0; i < vereine.size(); ++i)
        t.verein(i + 1, vereine.at(i), QStringLiteral("BAY"));
    const QString u15 = QStringLiteral("U15"), u18 = QStringLiteral("U18");
    t.altersklasse(u15);
    t.altersklasse(u18);
    const QString g = QStringLiteral("-60");
    // A: 1. (7) + 3.2 (3) + 7.1 (1) = 11. B below gets the same 7 + 3 + 1 = 11 from 1., 3.1 and
    // 7.2.
    platzierter(t, QStringLiteral("A1"), u15, g, 1, QStringLiteral("1."));
    platzierter(t, QStringLiteral("A2"), u15, g, 1, QStringLiteral("3.2"));
    platzierter(t, QStringLiteral("A3"), u15, QStringLiteral("-66"), 1, QStringLiteral("7.1"));
    platzierter(t, QStringLiteral("B1"), u15, QStringLiteral("-66"), 2, QStringLiteral("1."));
    platzierter(t, QStringLiteral("B2"), u15, QStringLiteral("-66"), 2, QStringLiteral("3.1"));
    platzierter(t, QStringLiteral("B3"), u15, g, 2, QStringLiteral("7.2"));
    // C's only scoring place is this 2. worth 5. Its wins in "-60#1" and "-60$" are expected to
    // add nothing.
    platzierter(t, QStringLiteral("C1"), u15, g, 3, QStringLiteral("2."));
    platzierter(t, QStringLiteral("C2"), u15, QStringLiteral("-60#1"), 3, QStringLiteral("1."));
    platzierter(t, QStringLiteral("C3"), u15, QStringLiteral("-60$"), 3, QStringLiteral("1."));
    // C4 is a starter without any place, so it contributes no points.
    t.starter(QStringLiteral("C4"), QStringLiteral("V"), u15, g, 3);
    platzierter(t, QStringLiteral("D1"), u15, QStringLiteral("Pool"), 4, QStringLiteral("4."));
    // E's win is in U18, so E appears only when all age classes are scored: 7 points.
    platzierter(t, QStringLiteral("E1"), u18, g, 5, QStringLiteral("1."));
}

// Turns scored rows into "Verein A=11" strings. The list order is the ranking being compared.
QStringList zeilen_text(const QList<Teamzeile>& zeilen)
{
    QStringList text;
    for (const Teamzeile& z : zeilen)
        text.append(z.verein + QLatin1Char('=') + QString::number(z.punkte));
    return text;
}

int reste(TestDatenbank& t)
{
    // Counts the rows left in temp_vereine. If the query yields no value the result is -1, so a
    // failed query cannot pass as an empty table.
    return t.dm.wert(Sql("select count(*) from temp_vereine")).value_or(-1).toInt();
}

} // namespace

class TstTeamwertung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void teamplaetze_data()
    {
        QTest::addColumn<QList<int>>("punkte");
        QTest::addColumn<QStringList>("plaetze");
        // Tied points share the first place of the group and the others get an empty place. The
        // next club skips ahead: {11,11,5} gives "1.", "", "3.".
        QTest::newRow("gleichstand teilt den platz") << QList<int>{11, 11, 5} << QStringList{"1.", "", "3."};
        QTest::newRow("gleichstand auf platz zwei") << QList<int>{12, 9, 9, 4} << QStringList{"1.", "2.", "", "4."};
        // Three clubs tied on 7 after a 9 produce "2." followed by two blanks, and the club on 2
        // becomes "5.".
        QTest::newRow("drei gleiche") << QList<int>{9, 7, 7, 7, 2} << QStringList{"1.", "2.", "", "", "5."};
        QTest::newRow("alle gleich") << QList<int>{4, 4} << QStringList{"1.", ""};
        // An empty points list gives an empty place list.
        QTest::newRow("leer") << QList<int>{} << QStringList{};
    }
    void teamplaetze()
    {
        QFETCH(QList<int>, punkte);
        QFETCH(QStringList, plaetze);
        QCOMPARE(::teamplaetze(punkte), plaetze);
    }

    void punkte_je_platz_data()
    {
        QTest::addColumn<QStringList>("tabelle");
        QTest::addColumn<QString>("platz");
        QTest::addColumn<int>("punkte");
        const QStringList mit_punkt{"1.=7", "2.=5", "3.=3", "10.=4"};
        const QStringList ohne_punkt{"1=7", "2=5", "3=3", "10=4"};
        QTest::newRow("erster") << mit_punkt << "1." << 7;
        // "3.2" is expected to score like "3.", since the shared-place suffix after the dot does
        // not change the points.
        QTest::newRow("geteilter dritter") << mit_punkt << "3.2" << 3;
        // Place "10." must match key "10." and not key "1.".
        QTest::newRow("poolplatz 10 nicht schluessel 1") << mit_punkt << "10." << 4;
        QTest::newRow("ohne zeile") << mit_punkt << "4." << 0;
        QTest::newRow("12 ohne zeile") << mit_punkt << "12." << 0;
        QTest::newRow("kein platz") << mit_punkt << "" << 0;
        QTest::newRow("ohne ziffern") << mit_punkt << "x." << 0;
        // Keys stored without a dot still match places written with one.
        QTest::newRow("schluessel ohne punkt 1") << ohne_punkt << "1." << 7;
        QTest::newRow("schluessel ohne punkt 10") << ohne_punkt << "10." << 4;
        // 6.6 points are expected to come back as 7.
        QTest::newRow("gerundet") << QStringList{"1.=6.6"} << "1." << 7;
    }
    void punkte_je_platz()
    {
        QFETCH(QStringList, tabelle);
        QFETCH(QString, platz);
        QFETCH(int, punkte);
        KV_TESTDB(t);
        punktetabelle(t, tabelle);
        QCOMPARE(get_punkte(t.dm, platz), punkte);
    }

    void auswertung_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("eine altersklasse")
            << "U15" << QStringList{"Verein A=11", "Verein B=11", "Verein C=5"};
        QTest::newRow("alle altersklassen")
            << "*" << QStringList{"Verein A=11", "Verein B=11", "Verein E=7", "Verein C=5"};
        // An age class with no placed participants gives a successful, empty list.
        QTest::newRow("ohne platzierte") << "U11" << QStringList{};
    }
    void auswertung()
    {
        QFETCH(QString, akid);
        QFETCH(QStringList, liste);
        KV_TESTDB(t);
        turnier(t);
        const auto zeilen = schreibe_auswertung(t.dm, 1, akid, QStringLiteral("kampfrichter"));
        QVERIFY2(zeilen, qPrintable(t.dm.letzter_fehler()));
        QCOMPARE(zeilen_text(*zeilen), liste);
        // Scoring must leave no rows behind in temp_vereine.
        QCOMPARE(reste(t), 0);
    }

    void rangliste_im_druck()
    {
        KV_TESTDB(t);
        turnier(t);
        t.lw.akt_user = QStringLiteral("kampfrichter");
        // The printer index and name are set here, and the check below expects the captured job on
        // the printer named "Halle".
        t.lw.drucker_index = 2;
        t.lw.drucker_name = QStringLiteral("Halle");
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        TfrmTeamwertung f(k);
        // The class is typed in lower case. After printing, the field is expected to show "U15".
        kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->setText(QStringLiteral("u15"));
        // Druckfang collects the print jobs so their text can be inspected.
        Druckfang fang;
        kontrolle<QPushButton>(f, QStringLiteral("btnDrucken"))->click();
        // Printing must raise no message.
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        QCOMPARE(fang.auftraege.size(), 1);
        QCOMPARE(fang.drucker_namen, QStringList{QStringLiteral("Halle")});
        QCOMPARE(kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->text(), QStringLiteral("U15"));
        const QString text = fang.text(0);
        // The header counts all 5 clubs even though only three score. The tied B row has an empty
        // place, and C is "3.".
        QVERIFY2(text.startsWith(QStringLiteral("Frühjahrsturnier Teamwertung U15 Am 15.03.2026 in Bonn 5 Vereine "
                                                "Platz Verein Verband Punkte "
                                                "1. Verein A BAY 11 Verein B BAY 11 3. Verein C BAY 5 KORVALIS")),
                 qPrintable(text));
        QCOMPARE(reste(t), 0);
    }

    void unbekannte_altersklasse_meldet_31002()
    {
        KV_TESTDB(t);
        turnier(t);
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        TfrmTeamwertung f(k);
        kontrolle<QLineEdit>(f, QStringLiteral("edtAKID"))->setText(QStringLiteral("U99"));
        Druckfang fang;
        // The script has no steps; it only records which dialogs appear, and none is expected.
        ModalSkript skript;
        kontrolle<QPushButton>(f, QStringLiteral("btnVorschau"))->click();
        // An unknown class raises message 31002 and stops before any preview or print job.
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
        QCOMPARE(skript.gezeigt, QStringList{});
        QCOMPARE(fang.auftraege.size(), 0);
    }

    // Two workstations under one login score at the same moment: the second
    // runs its whole scoring while the first has written its rows and not yet
    // read them back. Each gets its own list; nothing is left behind.
    void zwei_arbeitsplaetze_gleichzeitig()
    {
        KV_TESTDB(t);
        // This test needs a second concurrent writer, which SQLite cannot provide.
        if (engine == Dialekt::SQLite)
            QSKIP("SQLite lässt immer nur einen Schreiber zu");
        turnier(t);
        Laufzeitwerte lw2;
        // A second connection with its own runtime values, opened on the same database as the
        // first.
        Tdm zweiter(lw2);
        QVERIFY2(zweiter.verbinden(t.daten()), qPrintable(zweiter.letzter_fehler()));
        const QString user = QStringLiteral("kampfrichter");
        std::optional<QList<Teamzeile>> zweite;
        // The callback runs inside the first scoring. The second scoring, over all classes and
        // under the same user, finishes entirely within it.
        const auto erste = schreibe_auswertung(t.dm, 1, QStringLiteral("U15"), user, [&] {
            zweite = schreibe_auswertung(zweiter, 1, QStringLiteral("*"), user);
        });
        QVERIFY2(erste, qPrintable(t.dm.letzter_fehler()));
        QVERIFY2(zweite, qPrintable(zweiter.letzter_fehler()));
        QCOMPARE(zeilen_text(*erste), (QStringList{"Verein A=11", "Verein B=11", "Verein C=5"}));
        QCOMPARE(zeilen_text(*zweite), (QStringList{"Verein A=11", "Verein B=11", "Verein E=7", "Verein C=5"}));
        // Even after interleaving, neither scoring leaves rows behind.
        QCOMPARE(reste(t), 0);
        // and each prints its own list
        const auto kopf = lies_listenkopf(t.dm, 1);
        QVERIFY(kopf);
        // The 5 passed here is the club count that the header prints as "5 Vereine".
        const QString text_erste = drucktext(druckauftrag(teamwertung_bericht(*kopf, QStringLiteral("U15"), 5, *erste)));
        const QString text_zweite = drucktext(druckauftrag(teamwertung_bericht(*kopf, QStringLiteral("*"), 5, *zweite)));
        QVERIFY2(text_erste.contains(QStringLiteral("Teamwertung U15 Am 15.03.2026 in Bonn 5 Vereine Platz Verein Verband "
                                                    "Punkte 1. Verein A BAY 11 Verein B BAY 11 3. Verein C BAY 5 KORVALIS")),
                 qPrintable(text_erste));
        // The "*" list prints no class after "Teamwertung". E is 3. and C moves down to 4.
        QVERIFY2(text_zweite.contains(QStringLiteral("Teamwertung Am 15.03.2026 in Bonn 5 Vereine Platz Verein Verband Punkte "
                                                     "1. Verein A BAY 11 Verein B BAY 11 3. Verein E BAY 7 "
                                                     "4. Verein C BAY 5 KORVALIS")),
                 qPrintable(text_zweite));
    }
};

QTEST_MAIN(TstTeamwertung)
#include "tst_teamwertung.moc"
