// Where the programs find their shipped files: beside the program, in the
// share/korvalis folder of its prefix or of the build tree, then in the
// system's data folders.

#include "core/datenorte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestDatenorte : public QObject {
    Q_OBJECT
private slots:
    void init();
    void ordner_data();
    void ordner();
    void programm_der_tests_findet_den_bauordner();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    void datei(const QString& relativ);
};

void TestDatenorte::datei(const QString& relativ)
{
    const QString pfad = m_tmp->filePath(relativ);
    QVERIFY(QDir().mkpath(QFileInfo(pfad).absolutePath()));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestDatenorte::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();  // a fresh tree for every row
    QVERIFY(m_tmp->isValid());
    // The system's data folders point into the fixture, so an installed copy
    // on this machine does not count.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp->filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_tmp->filePath(QStringLiteral("system"))));
}

void TestDatenorte::ordner_data()
{
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QStringList>("erwartet");  // relative to the fixture, best first

    QTest::newRow("installiert") << QStringList{"usr/share/korvalis/sql/daten.sql", "usr/bin/korvalis5"}
                                 << "usr/bin" << QStringList{"usr/share/korvalis"};
    QTest::newRow("tragbarer Ordner vor dem Präfix")
        << QStringList{"p/bin/sql/daten.sql", "p/share/korvalis/sql/daten.sql"} << "p/bin"
        << QStringList{"p/bin", "p/share/korvalis"};
    QTest::newRow("Programm ohne Skripte daneben ist kein Datenordner")
        << QStringList{"p/bin/gong.wav"} << "p/bin" << QStringList{};
    QTest::newRow("Bauordner zwei Ebenen höher") << QStringList{"build/share/korvalis/gong.wav", "build/tests/core/x"}
                                                  << "build/tests/core" << QStringList{"build/share/korvalis"};
    QTest::newRow("Systemordner zuletzt")
        << QStringList{"system/korvalis/sql/daten.sql", "home/korvalis/korvalis5.db", "usr/share/korvalis/gong.wav",
                       "usr/bin/x"}
        << "usr/bin" << QStringList{"usr/share/korvalis", "home/korvalis", "system/korvalis"};
    QTest::newRow("nichts da") << QStringList{"usr/bin/x"} << "usr/bin" << QStringList{};
}

void TestDatenorte::ordner()
{
    QFETCH(QStringList, dateien);
    QFETCH(QString, programm);
    QFETCH(QStringList, erwartet);
    for (const QString& d : dateien)
        datei(d);
    QStringList gefunden;
    for (const QString& o : datenordner(m_tmp->filePath(programm))) {
        // only what lies inside the fixture: folders above it are not ours
        if (o.startsWith(m_tmp->path() + QLatin1Char('/')))
            gefunden.append(QDir(m_tmp->path()).relativeFilePath(o));
    }
    QCOMPARE(gefunden, erwartet);
}

void TestDatenorte::programm_der_tests_findet_den_bauordner()
{
    // The build copies the shipped files to <build>/share/korvalis; this test
    // program lives in <build>/tests/core.
    const QString skript = datendatei(QStringLiteral("sql/daten.sql"));
    QVERIFY2(skript.endsWith(QLatin1String("/share/korvalis/sql/daten.sql")), qPrintable(skript));
    QVERIFY(!datendatei(QStringLiteral("gong.wav")).isEmpty());
    QVERIFY(!datendatei(QStringLiteral("muster/Urkunde_Muster.docx")).isEmpty());
    QVERIFY(datendatei(QStringLiteral("sql/gibt_es_nicht.sql")).isEmpty());
}

QTEST_GUILESS_MAIN(TestDatenorte)
#include "tst_datenorte.moc"
