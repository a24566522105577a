// Which sound file the scoreboard opens as its gong: the setting, a bare
// name from the data folder, the shipped gong without a setting.

#include "core/datenorte.h"
#include "core/einstellungen.h"
#include "scoreboard/anzeige_einstellungen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestGongDatei : public QObject {
    Q_OBJECT
private slots:
    void gong_data();
    void gong();
    // Clears the ini path after every row. Without it, the next row would read a file that was
    // removed with its temporary folder.
    void cleanup() { setze_ini_datei(QString()); }
};

void TestGongDatei::gong_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("erwartet");  // "*" = the shipped gong
    QTest::newRow("ohne Einstellung") << QString() << "*";
    // The bare name of the shipped gong resolves to the shipped file, the same result as having no
    // setting.
    QTest::newRow("Name des gelieferten Gongs") << "gong.wav"
                                                << "*";
    // A setting that points to no existing file is returned unchanged, whether it is an absolute
    // path or a bare name.
    QTest::newRow("fehlender absoluter Pfad bleibt") << "/nicht/da/gong.wav"
                                                      << "/nicht/da/gong.wav";
    QTest::newRow("fehlender Name bleibt") << "glocke.wav"
                                           << "glocke.wav";
}

void TestGongDatei::gong()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, erwartet);
    const QString geliefert = datendatei(QStringLiteral("gong.wav"));
    // Checks that the shipped gong resolves into the share/korvalis data folder before the rows
    // compare against it.
    QVERIFY2(geliefert.endsWith(QLatin1String("/share/korvalis/gong.wav")), qPrintable(geliefert));

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QFile ini(tmp.filePath(QStringLiteral("korvalis.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[anzeige]\n");
    // With an empty entry the file holds only the [anzeige] section, so the row tests the case of
    // no gong key at all.
    if (!eintrag.isEmpty())
        ini.write("gong=" + eintrag.toUtf8() + "\n");
    ini.close();
    setze_ini_datei(ini.fileName());

    // "*" in the row stands for the resolved shipped path; every other expected value is compared
    // as written.
    QCOMPARE(anzeige_einstellungen().gong, erwartet == QLatin1String("*") ? geliefert : erwartet);
}

QTEST_GUILESS_MAIN(TestGongDatei)
#include "tst_gong_datei.moc"
