/*
 * Tests the database manager Tdm once per engine row from test_engines. It covers running numbers,
 * table lookups, failures reported through return values, version checks, nested transactions, key
 * conflicts, the computed columns of weight classes, and connecting. Each test builds a fresh
 * TestDatenbank through KV_TESTDB and seeds it with helper calls or raw statements through
 * ausfuehren. Some tests open a second Tdm on the same connection data to act as another
 * workstation. The write-protection test runs a probe program as an unprivileged user, because
 * permission bits do not bind root. anwendungsname, pg_verbindungsoptionen, Verbindungsfristen and
 * Schreibtakt are tested without a database.
 */
#include "tests/support/testdatenbank.h"

#include "core/einstellungen.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The owner of a file or folder: root or the unprivileged user "nobody".
void eigentuemer(const QString& pfad, bool nobody)
{
    // Changing the owner needs root; as any other user nothing happens, and only the permission
    // bits set by the caller apply.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chown"), {nobody ? QStringLiteral("65534:65534") : QStringLiteral("0:0"), pfad});
}

// Connects to the file as a user bound by file permissions (root is not)
// and returns "ok" or the text of the failure.
QString verbinden_als_benutzer(const QString& datei)
{
    // The probe program is expected in the same folder as the test binary.
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_verbindungsprobe");
    QProcess p;
    // As root, setpriv switches user and group to the unprivileged ids and clears supplementary
    // groups before starting the probe, so file permissions are enforced.
    if (::geteuid() == 0)
        p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), probe, datei});
    else
        p.start(probe, {datei});
    // A probe still running after 60 seconds yields a fixed text that matches none of the expected
    // starts.
    if (!p.waitForFinished(60000))
        return QStringLiteral("Probe hängt");
    // Only standard output counts; its trimmed text is compared with the expected start.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TstTdm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void get_lfdn_je_wettkampf()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // get_lfdn returns the current maximum plus the increment: no starters give 0 + 1 = 1, two
        // starters give 2 + 1 = 3, and with increment 10 they give 2 + 10 = 12.
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), 1, QStringLiteral("STWKNR")), 1);
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), 1, QStringLiteral("STWKNR")), 3);
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), 10, QStringLiteral("STWKNR")), 12);
        t.wettkampf(2);
        // After t.wettkampf(2), the count grouped by STWKNR starts again at 1; with * there is no
        // grouping, so two competitions give 2 + 1 = 3.
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), 1, QStringLiteral("STWKNR")), 1);
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("wettkampf"), QStringLiteral("WKWKNR"), 1, QStringLiteral("*")), 3);
        // names that are not identifiers never reach the SQL text
        QCOMPARE(t.dm.get_lfdn(QStringLiteral("starter; drop table starter"), QStringLiteral("STSTNR"), 1,
                               QStringLiteral("*")), 0);
    }

    void get_tabsatz_praefix_und_exakt()
    {
        KV_TESTDB(t);
        // shipped mats M1..M3: "m" is ambiguous and not a key of its own
        QVERIFY(!t.dm.get_tabsatz(QStringLiteral("Matten"), QStringLiteral("m")));
        // A failed lookup leaves tab_bez empty.
        QCOMPARE(t.dm.tab_bez, QString());
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten' and TPKEY in ('M2', 'M3')"));
        // With M2 and M3 removed, the prefix m matches only M1, regardless of case, and fills
        // tab_key, tab_bez and tab_zus1.
        QVERIFY(t.dm.get_tabsatz(QStringLiteral("Matten"), QStringLiteral("m")));
        QCOMPARE(t.dm.tab_key, QStringLiteral("M1"));
        QCOMPARE(t.dm.tab_bez, QStringLiteral("Matte 1"));
        QCOMPARE(t.dm.tab_zus1, QStringLiteral("F1"));
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Matten', 'M10', 'Matte 10', 0)"));
        // Trailing blanks are trimmed, and the exact key M1 wins even though M10 also starts with
        // M1.
        QVERIFY(t.dm.get_tabsatz(QStringLiteral("Matten"), QStringLiteral("M1 ")));
        QCOMPARE(t.dm.tab_key, QStringLiteral("M1"));
        // M alone matches both M1 and M10, which is ambiguous again.
        QVERIFY(!t.dm.get_tabsatz(QStringLiteral("Matten"), QStringLiteral("M")));
        // wildcard characters typed by a user match only themselves
        QVERIFY(!t.dm.get_tabsatz(QStringLiteral("Matten"), QStringLiteral("_1")));
        // For Strafen even the key x succeeds and yields a fixed description.
        QVERIFY(t.dm.get_tabsatz(QStringLiteral("Strafen"), QStringLiteral("x")));
        QCOMPARE(t.dm.tab_bez, QStringLiteral("in INI-Datei gesetzt"));
    }

    void dienste_melden_fehler_ueber_ergebnis()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Pokal"));
        // Failures come back as false, 0 or an empty string, with the reason kept in
        // letzter_fehler.
        QVERIFY(!t.dm.Execute_SQL(Sql("update gibtsnicht set x = 1")));
        QVERIFY(!t.dm.letzter_fehler().isEmpty());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gibtsnicht")), 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf where WKWKNR = ?", {1})), 1);
        // summe reads the column named COLUMN1: one competition numbered 1 gives 1 + 41 = 42.
        QCOMPARE(t.dm.summe(Sql("select sum(WKWKNR) + 41 as COLUMN1 from wettkampf")), 42.0);
        QCOMPARE(t.dm.summe(Sql("select x as COLUMN1 from gibtsnicht")), 0.0);
        QCOMPARE(t.dm.get_WKName(QStringLiteral("1")), QStringLiteral("Pokal"));
        // An unknown or non-numeric competition number gives an empty name.
        QCOMPARE(t.dm.get_WKName(QStringLiteral("9")), QString());
        QCOMPARE(t.dm.get_WKName(QStringLiteral("x")), QString());
        // The last message posted by the failing calls above carries number 19002.
        QCOMPARE(t.meldungen.letzte_nummer(), 19002);
        // The optional out-parameter receives the number of changed rows, here the one
        // competition.
        int geaendert = -1;
        QVERIFY(t.dm.Execute_SQL(Sql("update wettkampf set WKORT = ?", {QStringLiteral("Bonn")}), &geaendert));
        QCOMPARE(geaendert, 1);
        // a value that could not be formatted stops the statement
        Sql kaputt("update wettkampf set WKSGLD = ?", {0});
        kaputt.gueltig = false;
        QVERIFY(!t.dm.Execute_SQL(kaputt));
    }

    void umlaute_in_grossschreibung()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.starter(QStringLiteral("Müller"), QStringLiteral("Jörg"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        // upper has to fold umlauts on every engine: ü becomes Ü, so the upper-case pattern
        // matches and the lower-case one does not.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where upper(STNAME) like ?", {QStringLiteral("%MÜLL%")})), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where upper(STNAME) like ?", {QStringLiteral("%müll%")})), 0);
    }

    void versionspruefung_data()
    {
        QTest::addColumn<QString>("anweisung");
        QTest::addColumn<int>("status");
        QTest::newRow("aktuell") << "" << int(VersionsStatus::Ok);
        QTest::newRow("älter") << "update tabpos set TPWERT = 5301, TPKEY = '5.3.0.1' where TPTAB = 'DB-VER'"
                               << int(VersionsStatus::Aelter);
        // Only TPWERT changes here, and the result is Neuer, so the number and not the key text
        // decides the comparison.
        QTest::newRow("neuer") << "update tabpos set TPWERT = 5500 where TPTAB = 'DB-VER'" << int(VersionsStatus::Neuer);
        // A missing DB-VER row and a second one both make the version unreadable.
        QTest::newRow("fehlt") << "delete from tabpos where TPTAB = 'DB-VER'" << int(VersionsStatus::NichtLesbar);
        QTest::newRow("doppelt") << "insert into tabpos (TPFIRM, TPTAB, TPKEY, TPWERT) values ('000', 'DB-VER', 'x', 5400)"
                                 << int(VersionsStatus::NichtLesbar);
    }
    void versionspruefung()
    {
        QFETCH(QString, anweisung);
        QFETCH(int, status);
        KV_TESTDB(t);
        if (!anweisung.isEmpty())
            t.ausfuehren(Sql(anweisung));
        const Version v = t.dm.pruefe_version();
        QCOMPARE(int(v.status), status);
        if (v.status == VersionsStatus::Ok)
        {
            // the text follows the version number the program expects, e.g. 5430 -> "5.4.3.0"
            const int d = Tdm::db_version;
            const QString erwartet =
                QStringLiteral("%1.%2.%3.%4").arg(d / 1000).arg(d / 100 % 10).arg(d / 10 % 10).arg(d % 10);
            QCOMPARE(v.text, erwartet);
        }
    }

    void transaktion_ganz_oder_gar_nicht()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // The outer work returns the inner result. The inner failure therefore fails the outer
        // transaction and also undoes the club insert made before it.
        const bool ok = t.dm.transaktion([&] {
            t.dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME) values (1, 1, 'A')"));
            return t.dm.transaktion([&] { return t.dm.Execute_SQL(Sql("insert into gibtsnicht values (1)")); });
        });
        QVERIFY(!ok);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 0);
        // transaktion_klasse runs work for one competition, age class and weight class; the club
        // row stays when the work returns true.
        QVERIFY(t.dm.transaktion_klasse(1, QStringLiteral("U18"), QStringLiteral("-60"), [&] {
            return t.dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME) values (1, 2, 'B')"));
        }));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 1);
        // Once the nested calls have ended, no transaction remains open.
        QVERIFY(!t.dm.in_transaktion());
    }

    void schluesselkonflikt_nimmt_naechste_nummer()
    {
        KV_TESTDB(t);
        // SQLite lets one writer at a time work: nobody takes a number meanwhile
        if (t.daten().typ == Dialekt::SQLite)
            QSKIP("nur mit einem Server, an dem mehrere zugleich schreiben");
        t.wettkampf(1);
        // A second Tdm built from t.lw acts as another workstation writing to the same table.
        Tdm zweiter(t.lw);
        QVERIFY(zweiter.verbinden(t.daten()));
        int versuche = 0;
        // einfuegen_mit_lfdn asks this builder for a statement for each candidate number. On the
        // first call the other connection inserts that number first, so the returned insert meets
        // a key conflict.
        const auto einfuegen = [&](int nr) {
            if (versuche++ == 0) // the other workstation takes the same number first
                zweiter.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME) values (1, ?, 'Zweiter')", {nr}));
            return Sql("insert into starter (STWKNR, STSTNR, STNAME) values (1, ?, 'Erster')", {nr});
        };
        // After the conflict the next number is tried: 1 collides and 2 succeeds, so the result is
        // 2 and the builder ran twice.
        QCOMPARE(t.dm.einfuegen_mit_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), QStringLiteral("STWKNR"), einfuegen), 2);
        QCOMPARE(versuche, 2);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 2);
        // The second connection is closed explicitly before the test database goes away.
        zweiter.trennen();
    }

    void gewichtsklassen_anzeigespalten()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("+90"), 2);
        // GKSTAT 4 is looked up in the Status table below; 77 has no entry there and later shows
        // as unbekannt.
        t.ausfuehren(Sql("update gew_klassen set GKSTAT = 4 where GKGEWK = '-60'"));
        t.ausfuehren(Sql("update gew_klassen set GKSTAT = 77 where GKGEWK = '+90'"));
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        // Adds three list rows for -60: position 1 with status 1, position 2 with status 5, and
        // the list place 1001 with status 9.
        for (int pos : {1, 2, 1001})
            t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT) "
                             "values (1, 'U18', '-60', 'JGJ02', ?, -1, ?)", {pos, pos > 1000 ? 9 : (pos == 1 ? 1 : 5)}));
        const auto status = t.dm.lies_tabsatz(QStringLiteral("Status"), QStringLiteral("4"));
        QVERIFY(status.has_value());

        // gewklassen_sql takes a where fragment and an ordering column and returns the weight
        // classes with computed columns whose names start with calc.
        auto q = t.dm.abfrage(t.dm.gewklassen_sql(Sql("g.GKWKNR = ?", {1}), QStringLiteral("g.GKSORT")));
        QVERIFY2(q.has_value(), qPrintable(t.dm.letzter_fehler()));
        QVERIFY(q->next());
        // PKEY joins the age and weight class: U18 and -60 give U18-60.
        QCOMPARE(q->value(QStringLiteral("PKEY")).toString(), QStringLiteral("U18-60"));
        QCOMPARE(q->value(QStringLiteral("calcANZA")).toInt(), 2);
        // calcSTTX and calcSTBA come from the Status entry for GKSTAT. calcBLKN holds that value
        // as = signs, capped at 20.
        QCOMPARE(q->value(QStringLiteral("calcSTTX")).toString(), status->bez);
        QCOMPARE(q->value(QStringLiteral("calcSTBA")).toInt(), qRound(status->wert));
        QCOMPARE(q->value(QStringLiteral("calcBLKN")).toString(), QString(qMin(20, qRound(status->wert)), QLatin1Char('=')));
        // calcOFFN reads 1 for the class with list rows and is empty for the class with none.
        QCOMPARE(q->value(QStringLiteral("calcOFFN")).toString(), QStringLiteral("1"));
        QVERIFY(q->next());
        QCOMPARE(q->value(QStringLiteral("calcANZA")).toInt(), 0);
        // A status without a table entry shows unbekannt, a value of 0 and no = signs.
        QCOMPARE(q->value(QStringLiteral("calcSTTX")).toString(), QStringLiteral("unbekannt"));
        QCOMPARE(q->value(QStringLiteral("calcSTBA")).toInt(), 0);
        QCOMPARE(q->value(QStringLiteral("calcBLKN")).toString(), QString());
        QCOMPARE(q->value(QStringLiteral("calcOFFN")).toString(), QString());
    }

    void leerer_text_wird_nicht_null()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // a club without association: the text column is NOT NULL
        t.verein(1, QStringLiteral("JC Nord"), QString());
        // An empty association is stored as an empty string, so an equality with an empty
        // parameter finds the row.
        QCOMPARE(t.dm.wert(Sql("select VEVERB from vereine where VELOS = 1"))->toString(), QString());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine where VEVERB = ?", {QString()})), 1);
    }

    // A SQLite file or folder the user may not write: the connection says
    // so in plain words instead of failing at the first read or write.
    void schreibschutz_beim_verbinden_data()
    {
        QTest::addColumn<bool>("datei_frei");
        QTest::addColumn<bool>("ordner_frei");
        QTest::addColumn<QString>("anfang");
        QTest::newRow("alles frei") << true << true << QStringLiteral("ok");
        QTest::newRow("Datei schreibgeschützt") << false << true << QStringLiteral("Die Datenbankdatei ist schreibgeschützt: ");
        QTest::newRow("Ordner schreibgeschützt") << true << false << QStringLiteral("Der Ordner der Datenbankdatei ist schreibgeschützt: ");
    }
    void schreibschutz_beim_verbinden()
    {
        // The engine comes from the global data row; only SQLite has a file whose permissions can
        // be set.
        QFETCH_GLOBAL(Dialekt, engine);
        if (engine != Dialekt::SQLite)
            QSKIP("eine Datei gibt es nur bei SQLite");
        QFETCH(bool, datei_frei);
        QFETCH(bool, ordner_frei);
        QFETCH(QString, anfang);
        // below /tmp: the unprivileged user must reach the folder
        QTemporaryDir ordner(QStringLiteral("/tmp/kv_schutz_XXXXXX"));
        QVERIFY(ordner.isValid());
        const QString datei = ordner.filePath(QStringLiteral("korvalis5.db"));
        {
            // A fresh SQLite database is built, disconnected and its file copied into the
            // temporary folder; the block ends it before the probe runs.
            TestDatenbank t(Dialekt::SQLite);
            QVERIFY(t.ok());
            t.dm.trennen();
            QVERIFY(QFile::copy(t.daten().datei, datei));
        }
        const auto lesen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto betreten = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // File and folder stay readable, and the folder can be entered; only the side marked free
        // gets write permission for its owner.
        QFile::setPermissions(datei, lesen | (datei_frei ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
        QFile::setPermissions(ordner.path(), lesen | betreten | (ordner_frei ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
        // The free side goes to the unprivileged user, and the other side to root, so the probe
        // cannot write there.
        eigentuemer(datei, datei_frei);
        eigentuemer(ordner.path(), ordner_frei);
        const QString antwort = verbinden_als_benutzer(datei);
        // The folder gets its owner and write bit back before the comparison, so QTemporaryDir can
        // remove it even if the check fails.
        QFile::setPermissions(ordner.path(), lesen | betreten | QFileDevice::WriteOwner);
        eigentuemer(ordner.path(), false);
        // Only the start of the answer is fixed; the text after the colon may vary.
        QVERIFY2(antwort.startsWith(anfang), qPrintable(antwort));
    }

    // A database that refuses writes during work: one message that says so,
    // and the caller's own message does not follow it.
    void schreibschutz_waehrend_der_arbeit()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        if (t.daten().typ == Dialekt::SQLite)
            QVERIFY(QSqlQuery(t.dm.db()).exec(QStringLiteral("PRAGMA query_only = ON")));
        else
            QVERIFY(QSqlQuery(t.dm.db()).exec(QStringLiteral("set default_transaction_read_only = on")));
        t.meldungen.leeren();
        // The refused write posts its own message. The follow-up report 19902 is then suppressed,
        // which leaves only 19913.
        QVERIFY(!t.dm.Execute_SQL(Sql("update wettkampf set WKBEZ = 'neu' where WKWKNR = 1")));
        t.dm.fehler_melden(19902);
        QCOMPARE(t.meldungen.nummern(), QList<int>{19913});
    }

    void passwort_mit_blanks_aus_den_einstellungen()
    {
        KV_TESTDB(t);
        if (t.dm.dialekt() != Dialekt::PostgreSQL)
            QSKIP("nur PostgreSQL prüft Passwörter");
        // The process id in the role name keeps parallel runs apart.
        const QString rolle = QStringLiteral("kvt_blank_%1").arg(QCoreApplication::applicationPid());
        t.ausfuehren(Sql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD ' ge heim '").arg(rolle)));
        QTemporaryDir ordner;
        const QString ini = ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The password is quoted in the INI file, and reading it must keep its leading and
        // trailing blanks.
        f.write(QStringLiteral("[database]\ndb_typ=postgres\ndb_server=%1:%2\ndb_file=%3\ndb_user=%4\ndb_pw=\" ge heim \"\n")
                    .arg(t.daten().server).arg(t.daten().port).arg(t.daten().datei, rolle).toUtf8());
        f.close();
        setze_ini_datei(ini);
        const Verbindungsdaten daten = Verbindungsdaten::aus_einstellungen();
        // The settings file is reset right after reading, so later tests do not see it.
        setze_ini_datei(QString());
        bool verbunden = false;
        QString fehler;
        {
            // The second connection lives in its own block, so it is closed before the role is
            // dropped.
            Tdm zweiter(t.lw);
            verbunden = zweiter.verbinden(daten);
            fehler = zweiter.letzter_fehler();
        }
        // The role is dropped before the checks, so a failing comparison does not leave it behind.
        t.ausfuehren(Sql(QStringLiteral("DROP ROLE %1").arg(rolle)));
        QCOMPARE(daten.passwort, QStringLiteral(" ge heim "));
        QVERIFY2(verbunden, qPrintable(fehler));
    }

    void reconnect_und_fehlende_datei()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // After reconnect the same data is still reachable: the competition row is counted.
        QVERIFY(t.dm.reconnect());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf")), 1);
        Tdm ohne(t.lw);
        Verbindungsdaten falsch = t.daten();
        falsch.datei += QStringLiteral("_fehlt");
        // For a missing database, verbinden returns false and leaves the reason in letzter_fehler.
        QVERIFY(!ohne.verbinden(falsch));
        QVERIFY(!ohne.letzter_fehler().isEmpty());
    }

    // The limits of a PostgreSQL session come from the settings (defaults
    // for keys not written, out-of-range values to their bound) and reach
    // the server with the login; the session is named for the others.
    void pg_sitzung_mit_fristen_aus_den_einstellungen()
    {
        KV_TESTDB(t);
        if (t.dm.dialekt() != Dialekt::PostgreSQL)
            QSKIP("nur PostgreSQL");
        QTemporaryDir ordner;
        const QString ini = ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[database]\ndb_typ=postgres\ndb_server=%1:%2\ndb_file=%3\ndb_user=%4\ndb_pw=%5\n"
                               "arbeitsplatz=Matte 3\nlock_timeout=5\nidle_in_transaction_session_timeout=7000\n"
                               "keepalives_idle=9\n")
                    .arg(t.daten().server).arg(t.daten().port).arg(t.daten().datei, t.daten().user, t.daten().passwort)
                    .toUtf8());
        f.close();
        setze_ini_datei(ini);
        const Verbindungsdaten daten = Verbindungsdaten::aus_einstellungen();
        setze_ini_datei(QString());
        // The written lock_timeout of 5 lies below its bound and is raised to 100.
        // keepalives_interval is not written and takes the default of a fresh Verbindungsfristen.
        QCOMPARE(daten.fristen.lock_timeout, 100);
        QCOMPARE(daten.fristen.idle_in_transaction_session_timeout, 7000);
        QCOMPARE(daten.fristen.keepalives_idle, 9);
        QCOMPARE(daten.fristen.keepalives_interval, Verbindungsfristen().keepalives_interval);
        Tdm platz(t.lw);
        QVERIFY2(platz.verbinden(daten), qPrintable(platz.letzter_fehler()));
        const auto einstellung = [&](const char* name) {
            return platz.wert(Sql("select setting from pg_settings where name = ?", {QString::fromLatin1(name)}))
                .value_or(QVariant())
                .toString();
        };
        // The values are read back from pg_settings of the new session, so they reached the server
        // with the login; tcp_user_timeout was not written and shows the default 10000.
        QCOMPARE(einstellung("lock_timeout"), QStringLiteral("100"));
        QCOMPARE(einstellung("idle_in_transaction_session_timeout"), QStringLiteral("7000"));
        QCOMPARE(einstellung("tcp_keepalives_idle"), QStringLiteral("9"));
        QCOMPARE(einstellung("tcp_user_timeout"), QStringLiteral("10000"));
        // The session name is the workstation followed by the program name.
        QCOMPARE(platz.wert(Sql("select application_name from pg_stat_activity where pid = pg_backend_pid()"))
                     .value_or(QVariant())
                     .toString(),
                 QStringLiteral("Matte 3 tst_tdm"));
    }

    void anwendungsname_data()
    {
        QTest::addColumn<QString>("arbeitsplatz");
        QTest::addColumn<QString>("name");
        QTest::newRow("Rechner") << "turnier-pc3" << "turnier-pc3 korvalis5";
        // A blank workstation leaves the program name alone.
        QTest::newRow("ohne Arbeitsplatz") << "  " << "korvalis5";
        QTest::newRow("Zeichen der Verbindungsangaben") << "Tisch 'Süd'; 1\\" << "Tisch _S_d__ 1_ korvalis5";
        // The joined text is cut to 63 characters, so 70 x followed by the program name leaves 63
        // x.
        QTest::newRow("höchstens 63 Zeichen") << QString(70, QLatin1Char('x')) << QString(63, QLatin1Char('x'));
    }
    void anwendungsname()
    {
        QFETCH(QString, arbeitsplatz);
        QFETCH(QString, name);
        QCOMPARE(::anwendungsname(arbeitsplatz, QStringLiteral("korvalis5")), name);
    }

    void verbindungsoptionen()
    {
        // With the defaults, each limit appears both as a connection option and as a -c setting
        // inside options, and the application name is quoted.
        QCOMPARE(pg_verbindungsoptionen(Verbindungsfristen(), QStringLiteral("pc1 korvalis5")),
                 QStringLiteral("connect_timeout=10 keepalives=1 keepalives_idle=5 keepalives_interval=2 "
                                "keepalives_count=3 tcp_user_timeout=10000 application_name='pc1 korvalis5' "
                                "options='-c lock_timeout=3000 -c idle_in_transaction_session_timeout=10000 "
                                "-c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3 "
                                "-c tcp_user_timeout=10000'"));
        // a writer outlasts a silent holder: its last attempt starts after
        // the server has ended the holder's transaction
        QCOMPARE(Verbindungsfristen().sperrversuche(5), 5);
        Verbindungsfristen kurz;
        kurz.lock_timeout = 1000;
        // A shorter lock wait needs more attempts: 1000 instead of the default gives 12 rather
        // than 5.
        QCOMPARE(kurz.sperrversuche(5), 12);
    }

    // When a SQLite writer steps back: a script of "von-bis" (the lock held)
    // and "@jetzt=pause" (asked before writing, with the pause expected).
    void schreibtakt_data()
    {
        QTest::addColumn<QString>("ablauf");
        QTest::newRow("der erste nie") << "@0=0";
        // A lock held for only 10 ms leaves no pause at 300.
        QTest::newRow("kaum gehalten") << "@0=0 0-10 @300=0";
        // The lock was held 200 of the 260 ms before the ask, more than half, so the pause is 15.
        QTest::newRow("mehr als die Hälfte") << "@0=0 0-200 @260=15";
        // At 200 the window has not yet passed, so there is no pause even though the lock was held
        // the whole time.
        QTest::newRow("Fenster noch nicht um") << "@0=0 0-200 @200=0";
        // Without an earlier ask, a 1000 ms hold still makes the next writer pause 15.
        QTest::newRow("ein langer Schreiber") << "0-1000 @1000=15";
        // After a pause the count restarts, so a 5 ms hold afterwards gives no pause at 530.
        QTest::newRow("danach neu gezählt") << "@0=0 0-260 @260=15 275-280 @530=0";
        // Back-to-back holds add up: 0 to 260 in three pieces gives 15 at 261, and the count
        // restarts after that.
        QTest::newRow("Schreiber in Schleife") << "@0=0 0-100 @101=0 101-200 @201=0 201-260 @261=15 276-300 @301=0";
    }
    void schreibtakt()
    {
        QFETCH(QString, ablauf);
        Schreibtakt takt;
        // Steps are separated by blanks. @t=p asks vor_schreiben at time t and expects the pause
        // p; a-b reports a hold from a to b through gehalten.
        for (const QString& schritt : ablauf.split(QLatin1Char(' '))) {
            if (schritt.startsWith(QLatin1Char('@'))) {
                const QStringList teile = schritt.mid(1).split(QLatin1Char('='));
                QCOMPARE(takt.vor_schreiben(teile[0].toLongLong()), teile[1].toInt());
            } else {
                const QStringList teile = schritt.split(QLatin1Char('-'));
                takt.gehalten(teile[0].toLongLong(), teile[1].toLongLong());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstTdm)
#include "tst_tdm.moc"
