#pragma once
// A fresh database with the shipped content for every test, on SQLite and,
// when the test command started a PostgreSQL server (PGHOST set), again on
// PostgreSQL. Tests add the engines in initTestCase_data() with
// `test_engines()` and create a TestDatenbank from QFETCH_GLOBAL.

#include "core/laufzeitwerte.h"
#include "core/meldungen.h"
#include "core/tdm.h"

#include <QString>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Dialekt)

// Adds the column "engine" and one row per available engine.
void test_engines();

class TestDatenbank {
public:
    explicit TestDatenbank(Dialekt engine);
    ~TestDatenbank();

    bool ok() const { return m_ok; }
    QString fehler() const { return m_fehler; }
    // Connection data of this database, for a second workstation.
    const Verbindungsdaten& daten() const { return m_daten; }

    Laufzeitwerte lw;
    MeldungsRekorder meldungen;
    Tdm dm{lw};

    // Small builders for test data; each fails the test on a database error.
    void wettkampf(int nr, const QString& bez = QStringLiteral("Testturnier"), int datum = 20260315);
    void verein(int los, const QString& name, const QString& verband = QString());
    void altersklasse(const QString& akid, int jg_min = 0, int jg_max = 0, const QString& mw = QStringLiteral("M"));
    void gewichtsklasse(const QString& akid, const QString& gewk, int sort = 1);
    int starter(const QString& name, const QString& vorname, const QString& akid, const QString& gewk, int los,
                int jahrgang = 0);
    // Runs a statement and fails the test when it does not succeed.
    void ausfuehren(const Sql& sql);

private:
    Verbindungsdaten m_daten;
    QString m_pg_name;
    QString m_fehler;
    bool m_ok = false;
};

// Creates a TestDatenbank for the current global engine row; skips when it cannot.
#define KV_TESTDB(name)                                                     \
    QFETCH_GLOBAL(Dialekt, engine);                                         \
    TestDatenbank name(engine);                                             \
    if (!name.ok())                                                         \
        QFAIL(qPrintable(QStringLiteral("Testdatenbank: ") + name.fehler()));
