// The schema upgrade chain, on both engines.

#include "core/schema_aktualisierung.h"
#include "core/start_pruefung.h"
#include "tests/core/altversion.h"
#include "tests/support/testdatenbank.h"

#include <QTest>

// initTestCase_data is QtTest's global data, so every slot below runs once for each engine that
// test_engines adds.
class TstSchemaAktualisierung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void datenbank_5400_wird_aktualisiert();
    void laufende_kaempfe_bleiben_erhalten();
    void fehlgeschlagener_schritt_bleibt_ganz_aus();
    void aeltere_version_wird_wie_neu_data();
    void aeltere_version_wird_wie_neu();
    void gescheiterter_schritt_laeuft_beim_zweiten_mal();
    void versionstext_data();
    void versionstext();
};

void TstSchemaAktualisierung::datenbank_5400_wird_aktualisiert()
{
    KV_TESTDB(t);
    // Brings the test database to schema version 5400, which pruefe_version must then report.
    auf_version(t, 5400);
    QCOMPARE(t.dm.pruefe_version().nummer, 5400);

    // The start check offers the chain and goes on with the upgraded database.
    QStringList protokoll;
    // The callback gets the found and the wanted version and returns the version
    // datenbank_aktualisieren reached; with the chain completed, check_db answers Ok.
    const StartStatus status = check_db(t.dm, t.daten(), [&](int aktuell, int ziel) {
        return datenbank_aktualisieren(t.dm, aktuell, ziel, &protokoll);
    });
    QCOMPARE(status, StartStatus::Ok);
    // One log line per step, written before the step runs: from 5400 these are the four steps up
    // to 5.4.4.0.
    QCOMPARE(protokoll, (QStringList{QStringLiteral("Update auf DB-Version 5.4.1.0"),
                                     QStringLiteral("Update auf DB-Version 5.4.2.0"),
                                     QStringLiteral("Update auf DB-Version 5.4.3.0"),
                                     QStringLiteral("Update auf DB-Version 5.4.4.0")}));
    const Version v = t.dm.pruefe_version();
    QCOMPARE(v.nummer, Tdm::db_version);
    QCOMPARE(v.text, QStringLiteral("5.4.4.0"));

    // The new tables work as the schema scripts define them: a fight is
    // claimed once, a board may hold several, events belong to the fight.
    t.ausfuehren(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRINST) "
                     "values (1, 'U18', '-60', 3, 'M1', 'a')"));
    // The first row omits KRVORM, so the sum of 1 shows that the column defaults to 0.
    t.ausfuehren(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRINST, KRVORM) "
                     "values (1, 'U18', '-66', 4, 'M1', 'a', 1)"));
    QCOMPARE(t.dm.wert(Sql("select sum(KRVORM) from kampf_reservierung"))->toInt(), 1);
    // Expected to fail: the fight (1, U18, -60, 3) is already claimed, and another board may not
    // claim it again.
    QVERIFY(!t.dm.Execute_SQL(
        Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT) values (1, 'U18', '-60', 3, 'M2')")));
    // 5000000000 does not fit in 32 bits, so reading it back unchanged shows that KEMS holds
    // 64-bit values.
    t.ausfuehren(Sql("insert into kampf_ereignis (KEWKNR, KEAKID, KEGEWK, KELPOS, KELFDN, KEMS, KETAST) "
                     "values (1, 'U18', '-60', 3, 1, ?, 'Space')",
                     {qint64(5000000000LL)}));
    QCOMPARE(t.dm.wert(Sql("select KEMS from kampf_ereignis"))->toLongLong(), 5000000000LL);
    t.ausfuehren(Sql("insert into tafel_sitzung (TSINST, TSWKNR, TSMATT, TSLEBT) values ('a', 1, 'M1', ?)",
                     {qint64(4000000000LL)}));
    // A session row without TSMATT and TSLEBT must be refused.
    QVERIFY(!t.dm.Execute_SQL(Sql("insert into tafel_sitzung (TSINST, TSWKNR) values ('a', 2)")));
    t.ausfuehren(Sql("insert into klassen_regelwerk (RWWKNR, RWAKID, RWJAHR) values (1, 'U18', '2025')"));
    // a fight's time once, seconds past 2038
    t.ausfuehren(Sql("insert into kampf_zeiten (KZWKNR, KZAKID, KZGEWK, KZLPOS, KZMATT, KZENDE, KZDAUR) "
                     "values (1, 'U18', '-60', 3, 'M1', ?, 185)",
                     {qint64(4000000000LL)}));
    // Without mat, end and duration the row must be refused.
    QVERIFY(!t.dm.Execute_SQL(Sql("insert into kampf_zeiten (KZWKNR, KZAKID, KZGEWK, KZLPOS) values (1, 'U18', '-60', 3)")));
    // 4000000000 + 185 = 4000000185, summed by the database without overflow.
    QCOMPARE(t.dm.wert(Sql("select KZENDE + KZDAUR from kampf_zeiten"))->toLongLong(), 4000000185LL);

    // Running the chain again changes nothing.
    QCOMPARE(datenbank_aktualisieren(t.dm, Tdm::db_version, Tdm::db_version), Tdm::db_version);
}

// Fights claimed under 5410 keep their claim and their events, which now
// belong to the fight the mat held; the claim belongs to no running board.
void TstSchemaAktualisierung::laufende_kaempfe_bleiben_erhalten()
{
    KV_TESTDB(t);
    auf_version(t, 5410);
    // Two claims in the 5410 layout, on mats M1 and M2, without the columns later versions add.
    t.ausfuehren(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRBLAU, KRWEIS, KRREGL) "
                     "values (1, 'U18', '-60', 3, 'M1', 11, 12, '{}'), (1, 'U18', '-66', 1, 'M2', 13, 14, '')"));
    // At 5410 events are keyed by mat; M1 and M2 have claims, while M9 has none.
    t.ausfuehren(Sql("insert into kampf_ereignis (KEWKNR, KEMATT, KELFDN, KEMS, KETAST) values "
                     "(1, 'M1', 1, 0, 'Space'), (1, 'M1', 2, 900, ''), (1, 'M2', 1, 5, '2'), (1, 'M9', 1, 7, '3')"));

    QCOMPARE(datenbank_aktualisieren(t.dm, 5410, Tdm::db_version), Tdm::db_version);
    // zeilen lists each row as the table name with lowercase column=value pairs in alphabetical
    // order; the added columns krdatu, krzeit and krvorm show 0, and krinst is empty.
    QCOMPARE(zeilen(t.dm, "kampf_reservierung"),
             (QStringList{QStringLiteral("kampf_reservierung krakid=U18|krblau=11|krdatu=0|krgewk=-60|krinst=|krlpos=3|"
                                         "krmatt=M1|krregl={}|krvorm=0|krweis=12|krwknr=1|krzeit=0"),
                          QStringLiteral("kampf_reservierung krakid=U18|krblau=13|krdatu=0|krgewk=-66|krinst=|krlpos=1|"
                                         "krmatt=M2|krregl=|krvorm=0|krweis=14|krwknr=1|krzeit=0")}));
    // the events of a mat without a claim had no fight to go to
    QCOMPARE(zeilen(t.dm, "kampf_ereignis"),
             (QStringList{QStringLiteral("kampf_ereignis keakid=U18|kegewk=-60|kelfdn=1|kelpos=3|kems=0|ketast=Space|kewknr=1"),
                          QStringLiteral("kampf_ereignis keakid=U18|kegewk=-60|kelfdn=2|kelpos=3|kems=900|ketast=|kewknr=1"),
                          QStringLiteral("kampf_ereignis keakid=U18|kegewk=-66|kelfdn=1|kelpos=1|kems=5|ketast=2|kewknr=1")}));
    // The upgrade creates no board sessions for the carried-over claims.
    QCOMPARE(zeilen(t.dm, "tafel_sitzung"), QStringList{});
    // Querying kv_alt_reservierung must fail, so the upgrade leaves no such table behind.
    QVERIFY(!t.dm.abfrage(Sql("select count(*) from kv_alt_reservierung")));
}

void TstSchemaAktualisierung::fehlgeschlagener_schritt_bleibt_ganz_aus()
{
    KV_TESTDB(t);
    auf_version(t, 5400);
    // A step list passed in place of the real chain; the first step breaks in its second
    // statement, after a table has already been created.
    const QList<Aktualisierungsschritt> schritte = {
        {5400, 5410, [](Dialekt) {
             return QList<Sql>{Sql("CREATE TABLE klassen_regelwerk (RWWKNR integer NOT NULL)"),
                               Sql("CREATE TABLE gibt_es (x integer"),  // broken
                               Sql("CREATE TABLE danach (x integer)")};
         }},
        {5410, 5420, [](Dialekt) { return QList<Sql>{Sql("CREATE TABLE spaeter (x integer)")}; }},
    };
    QStringList protokoll;
    // The result is the version actually reached, here the start 5400, because the first step
    // failed.
    QCOMPARE(datenbank_aktualisieren(t.dm, 5400, 5420, &protokoll, schritte), 5400);
    QCOMPARE(protokoll.value(0), QStringLiteral("Update auf DB-Version 5.4.1.0"));
    QCOMPARE(protokoll.value(1), QStringLiteral("Fehler beim Update auf Version 5.4.1.0"));
    // The third line carries the engine's error message, whose wording depends on the engine.
    QVERIFY(!protokoll.value(2).isEmpty());  // the database's own words
    QCOMPARE(t.dm.pruefe_version().nummer, 5400);
    // Nothing of the failed step stays, and no later step ran.
    QVERIFY(!t.dm.abfrage(Sql("select count(*) from klassen_regelwerk")));
    // The chain stops at the failure, so the step from 5410 to 5420 never created spaeter.
    QVERIFY(!t.dm.abfrage(Sql("select count(*) from spaeter")));

    // A step whose start is not reached never runs.
    QCOMPARE(datenbank_aktualisieren(t.dm, 5300, 5420, nullptr, schritte), 5300);
}

void TstSchemaAktualisierung::aeltere_version_wird_wie_neu_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("schritte");  // targets logged, in order
    const QStringList alle{QStringLiteral("5.0.3.0"), QStringLiteral("5.0.5.0"), QStringLiteral("5.3.0.0"),
                           QStringLiteral("5.3.0.1"), QStringLiteral("5.4.0.0"), QStringLiteral("5.4.1.0"),
                           QStringLiteral("5.4.2.0"), QStringLiteral("5.4.3.0"), QStringLiteral("5.4.4.0")};
    for (int i = 0; i < 9; ++i) {
        // The nine start versions pair up with the nine targets: each step leads to the next
        // version in this list, and the last one leads to 5440.
        const int version = QList<int>{5000, 5030, 5050, 5300, 5301, 5400, 5410, 5420, 5430}.at(i);
        QTest::addRow("%d", version) << version << alle.mid(i);
    }
}

void TstSchemaAktualisierung::aeltere_version_wird_wie_neu()
{
    QFETCH(int, version);
    QFETCH(QStringList, schritte);
    KV_TESTDB(t);
    // The catalogue of a freshly created database, taken before going back, serves as the
    // reference.
    const QStringList neu = katalog(t.dm);
    auf_version(t, version);
    QCOMPARE(t.dm.pruefe_version().nummer, version);
    // Guards the test: the old version must really differ from the new schema.
    QVERIFY(katalog(t.dm) != neu);

    QStringList protokoll;
    QCOMPARE(datenbank_aktualisieren(t.dm, version, Tdm::db_version, &protokoll), Tdm::db_version);
    QStringList erwartet;
    for (const QString& ziel : std::as_const(schritte))
        erwartet << QStringLiteral("Update auf DB-Version ") + ziel;
    QCOMPARE(protokoll, erwartet);
    QCOMPARE(t.dm.pruefe_version().status, VersionsStatus::Ok);
    // After the chain the schema must match a freshly created one exactly.
    QCOMPARE(katalog(t.dm), neu);

    // the new columns work with their defaults
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U18"));
    t.starter(QStringLiteral("Alt"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-52"), 0);
    // Rows inserted without the new columns get their defaults, 4 and X in the class table.
    QCOMPARE(t.dm.wert(Sql("select AKMSHD || '/' || AKRSTR from klassen"))->toString(), QStringLiteral("4/X"));
    QCOMPARE(t.dm.wert(Sql("select STSORT from starter"))->toInt(), 0);
}

void TstSchemaAktualisierung::gescheiterter_schritt_laeuft_beim_zweiten_mal()
{
    KV_TESTDB(t);
    const QStringList neu = katalog(t.dm);
    auf_version(t, 5050);
    // one of the step's columns is there already: its alter table fails
    t.ausfuehren(Sql("alter table klassen add AKHGTM integer not null default 20"));
    const QStringList vorher = katalog(t.dm);

    QStringList protokoll;
    // The failed first step leaves the result at 5050.
    QCOMPARE(datenbank_aktualisieren(t.dm, 5050, Tdm::db_version, &protokoll), 5050);
    QCOMPARE(protokoll.mid(0, 2), (QStringList{QStringLiteral("Update auf DB-Version 5.3.0.0"),
                                              QStringLiteral("Fehler beim Update auf Version 5.3.0.0")}));
    QCOMPARE(t.dm.pruefe_version().nummer, 5050);
    // The catalogue is unchanged, including the column added above, because the step is undone as
    // a whole.
    QCOMPARE(katalog(t.dm), vorher);  // neither the columns before it nor the rows after it

    // With the conflicting column gone, the same chain now runs from 5050 to the end.
    spalten_entfernen(t, "klassen", {QStringLiteral("AKHGTM")});
    QCOMPARE(datenbank_aktualisieren(t.dm, 5050, Tdm::db_version), Tdm::db_version);
    QCOMPARE(katalog(t.dm), neu);
}

void TstSchemaAktualisierung::versionstext_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("5410") << 5410 << "5.4.1.0";
    QTest::newRow("5420") << 5420 << "5.4.2.0";
    QTest::newRow("5430") << 5430 << "5.4.3.0";
    QTest::newRow("5440") << 5440 << "5.4.4.0";
    QTest::newRow("5301") << 5301 << "5.3.0.1";
}

void TstSchemaAktualisierung::versionstext()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    // The global function is named with :: because this slot has the same name.
    QCOMPARE(::versionstext(version), text);
}

// A test main without a GUI application, since only the database is used.
QTEST_GUILESS_MAIN(TstSchemaAktualisierung)
#include "tst_schema_aktualisierung.moc"
