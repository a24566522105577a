// The replay program korvalis5_kampf, run as its own process.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

class TestWiedergabe : public QObject {
    Q_OBJECT
private slots:
    void standardeingabe_data();
    void standardeingabe();
    void fehler_data();
    void fehler();
};

namespace {

struct Lauf {
    int code = -1;
    QList<QJsonObject> zeilen;
    QString fehler;
};

// Runs the program named by KV_KAMPF_PROGRAMM with the given arguments and feeds `eingabe` on
// standard input. If the program does not start within 30 s, the result keeps code -1 and empty
// lists. Otherwise it waits up to 60 s for the program to finish, then collects its output.
Lauf starten(const QStringList& argumente, const QByteArray& eingabe)
{
    QProcess p;
    p.start(QStringLiteral(KV_KAMPF_PROGRAMM), argumente);
    Lauf lauf;
    if (!p.waitForStarted(30000))
        return lauf;
    p.write(eingabe);
    // Closing standard input gives the program end of input, so a program that reads until then
    // can finish instead of waiting out the 60 s.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    lauf.code = p.exitCode();
    // Each non-blank stdout line becomes one object, and the blank piece after the final newline
    // is skipped. A line that is not a JSON object yields an empty object, so it still counts
    // toward the row's expected number of lines.
    for (const QByteArray& zeile : p.readAllStandardOutput().split('\n'))
        if (!zeile.trimmed().isEmpty())
            lauf.zeilen.append(QJsonDocument::fromJson(zeile).object());
    lauf.fehler = QString::fromUtf8(p.readAllStandardError());
    return lauf;
}

// Builds one line per 100 ms from von+100 up to and including bis. For example, takte(0, 70000)
// gives 700 lines, "100" through "70000". The result is empty when bis < von+100.
QByteArray takte(int von, int bis)
{
    QByteArray text;
    for (int ms = von + 100; ms <= bis; ms += 100)
        text += QByteArray::number(ms) + '\n';
    return text;
}

} // namespace

void TestWiedergabe::standardeingabe_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QString>("sieger");
    QTest::addColumn<QString>("wertung");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("shido_b");

    // The expected line count equals the input's non-comment lines. Here 1 + 700 + 1 = 702; below,
    // 1 + 1 + 600 = 602 and 3 + 150 = 153. In the "punkte" row, the "#" line and the empty line
    // produce no output, so the count is 1.
    QTest::newRow("ippon nach 70 s") << QStringList{} << "0 Space\n" + takte(0, 70000) + "70000 1\n" << 702 << "B" << "10"
                                     << "1:10" << "0";
    QTest::newRow("kampfzeit und waza am ende") << QStringList{"--kampfzeit", "60"} << "0 Space\n5000 8\n" + takte(0, 60000)
                                                << 602 << "W" << "07" << "1:00" << "0";
    QTest::newRow("max shido 2") << QStringList{"--max-shido", "2"} << QByteArray("0 4\n0 4\n") << 2 << "W" << "10" << "0:00"
                                 << "H";
    QTest::newRow("regelwerk 2018: dritter shido") << QStringList{"--regelwerk", "2018"} << QByteArray("0 4\n0 4\n0 4\n") << 3
                                                   << "W" << "10" << "0:00" << "H";
    QTest::newRow("regelwerk 2018: zweite waza nach dem gong ist ippon")
        << QStringList{"--regelwerk", "2018", "--kampfzeit", "10"} << "0 Space\n1000 2\n5000 F5\n" + takte(0, 15000) << 153
        << "B" << "10" << "0:10" << "0";
    // The empty wertung and zeit are what the test sees when the "ergebnis" keys are absent,
    // because toString() of a missing value is empty.
    QTest::newRow("option schlaegt regelwerk") << QStringList{"--regelwerk", "2018", "--max-shido", "4"}
                                               << QByteArray("0 4\n0 4\n0 4\n") << 3 << "X" << "" << "" << "3";
    QTest::newRow("punkte") << QStringList{"--punkte", "--punkte-ippon", "10", "--max-punkte", "10",
                                           "--punkte-shido", "1,2,3,4,5"}
                            << QByteArray("# kommentar\n\n0 1\n") << 1 << "B" << "10" << "0:00" << "0";
}

// Requires exit code 0 and the exact number of output objects. Only the last object's fields are
// then compared. last() is reached only after the count matched the row's value, which is at least
// 1 in every row.
void TestWiedergabe::standardeingabe()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(int, zeilen);
    QFETCH(QString, sieger);
    QFETCH(QString, wertung);
    QFETCH(QString, zeit);
    QFETCH(QString, shido_b);
    const Lauf lauf = starten(argumente, eingabe);
    QCOMPARE(lauf.code, 0);
    QCOMPARE(lauf.zeilen.size(), zeilen);
    const QJsonObject letzte = lauf.zeilen.last();
    QCOMPARE(letzte.value(QStringLiteral("sieger")).toString(), sieger);
    QCOMPARE(letzte.value(QStringLiteral("ergebnis")).toObject().value(QStringLiteral("wertung")).toString(), wertung);
    QCOMPARE(letzte.value(QStringLiteral("ergebnis")).toObject().value(QStringLiteral("zeit")).toString(), zeit);
    QCOMPARE(letzte.value(QStringLiteral("B")).toObject().value(QStringLiteral("shido")).toString(), shido_b);
}

// These rows send no input or input with a bad line. Each expects one substring of the error
// output.
void TestWiedergabe::fehler_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("unbekannte taste") << QStringList{} << QByteArray("0 Space\n10 Hyper+1\n") << "Zeile 2 ungültig";
    QTest::newRow("zeit fehlt") << QStringList{} << QByteArray("Space\n") << "Zeile 1 ungültig";
    QTest::newRow("regelwerk unbekannt") << QStringList{"--regelwerk", "2003"} << QByteArray() << "Regelwerk unbekannt";
    QTest::newRow("max shido ausserhalb") << QStringList{"--max-shido", "12"} << QByteArray() << "--max-shido";
    QTest::newRow("punkte-shido unvollstaendig") << QStringList{"--punkte-shido", "1,2"} << QByteArray() << "fünf Zahlen";
}

// Requires exit code 2 and the expected text on standard error. If the text is missing, the whole
// error output is printed as the failure message.
void TestWiedergabe::fehler()
{
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(QString, meldung);
    const Lauf lauf = starten(argumente, eingabe);
    QCOMPARE(lauf.code, 2);
    QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
}

QTEST_GUILESS_MAIN(TestWiedergabe)
#include "tst_wiedergabe.moc"
