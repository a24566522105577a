// Rules of the small dialogs and the competition header checks, without a database.

#include "core/eingaben.h"
#include "core/einstellungen.h"
#include "core/konsolenmodell.h"
#include "core/meldungen.h"
#include "core/sql_konsole.h"
#include "core/teilnehmer_dienste.h"
#include "core/wettkampf_dienste.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// KopfFeld is registered as a metatype so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(KopfFeld)

class TstEingaben : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(m_ordner.isValid());
        // an empty settings file: the built-in defaults apply
        setze_ini_datei(m_ordner.filePath(QStringLiteral("leer.ini")));
    }

    void eingabe_gueltig_data()
    {
        QTest::addColumn<QChar>("modus");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("gueltig");
        const QChar i('I'), n('N'), p('P'), s('S');
        QTest::newRow("ganze Zahl") << i << QStringLiteral("42") << true;
        QTest::newRow("ganze Zahl mit Komma") << i << QStringLiteral("4,2") << false;
        QTest::newRow("reelle Zahl mit Komma") << n << QStringLiteral("4,5") << true;
        QTest::newRow("reelle Zahl Text") << n << QStringLiteral("vier") << false;
        QTest::newRow("Text leer") << s << QString() << true;
        QTest::newRow("Passwort") << p << QStringLiteral("R4kwPT") << true;
        QTest::newRow("Passwort mit Blank am Ende") << p << QStringLiteral("R4kwPT ") << true;
        QTest::newRow("Passwort mit Blank vorn") << p << QStringLiteral(" R4kwPT") << false;
        QTest::newRow("Passwort klein geschrieben") << p << QStringLiteral("r4kwpt") << false;
        QTest::newRow("Passwort leer") << p << QString() << false;
        QTest::newRow("unbekannter Modus") << QChar('X') << QStringLiteral("1") << false;
    }

    void eingabe_gueltig()
    {
        QFETCH(QChar, modus);
        QFETCH(QString, eingabe);
        QFETCH(bool, gueltig);
        // The leading :: calls the free function, which this slot's own name would otherwise hide.
        QCOMPARE(::eingabe_gueltig(modus, eingabe), gueltig);
    }

    // All results are collected before leer.ini is restored, and only checked afterwards. A
    // failing QVERIFY returns from the slot at once and would otherwise leave the configured file
    // active for later tests.
    void passwort_aus_einstellungen()
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // With sql_passwort set, the configured value replaces the built-in password: "Geheim9" is
        // valid and the default is refused.
        datei.write("[programm]\nsql_passwort=Geheim9\n");
        datei.close();
        setze_ini_datei(pfad);
        const bool neu = ::eingabe_gueltig(QChar('P'), QStringLiteral("Geheim9"));
        const bool alt = ::eingabe_gueltig(QChar('P'), QStringLiteral("R4kwPT"));
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A quoted value keeps its inner and outer blanks, so only the exact " Ge heim " matches
        // and the trimmed form fails.
        datei.write("[programm]\nsql_passwort=\" Ge heim \"\n");
        datei.close();
        const bool mit_blanks = ::eingabe_gueltig(QChar('P'), QStringLiteral(" Ge heim "));
        const bool gekuerzt = ::eingabe_gueltig(QChar('P'), QStringLiteral("Ge heim"));
        setze_ini_datei(m_ordner.filePath(QStringLiteral("leer.ini")));
        QVERIFY(neu);
        QVERIFY(!alt);
        QVERIFY(mit_blanks);
        QVERIFY(!gekuerzt);
    }

    // With true, counts up to 50 inclusive are returned. 51 gives 0 and one message. With false
    // the result is 0 without any message.
    void anzahl_leerer_formulare()
    {
        MeldungsRekorder rekorder;
        QCOMPARE(anzahl_aus_eingabe(true, QStringLiteral("12")), 12);
        QCOMPARE(anzahl_aus_eingabe(true, QStringLiteral("50")), 50);
        QCOMPARE(anzahl_aus_eingabe(false, QStringLiteral("12")), 0);
        QVERIFY(rekorder.meldungen.isEmpty());
        QCOMPARE(anzahl_aus_eingabe(true, QStringLiteral("51")), 0);
        QCOMPARE(rekorder.nummern(), QList<int>{2005});
    }

    // datum_erlaubt takes the day, whether past dates are allowed, and today. Today itself is
    // always allowed, and one day before only when past dates are. datum_text pads day and month
    // to two digits.
    void datum_in_der_vergangenheit()
    {
        const QDate heute(2026, 3, 15);
        QVERIFY(datum_erlaubt(heute, false, heute));
        QVERIFY(!datum_erlaubt(heute.addDays(-1), false, heute));
        QVERIFY(datum_erlaubt(heute.addDays(-1), true, heute));
        QVERIFY(datum_erlaubt(heute.addYears(1), false, heute));
        QCOMPARE(datum_text(QDate(2024, 1, 1)), QStringLiteral("01.01.2024"));
    }

    // The columns are the expected message, the field it points at, and the date text after the
    // check. The check rewrites a valid date in place: "1.1.24" becomes "01.01.2024" and "150326"
    // becomes "15.03.2026". Invalid dates stay as typed.
    void wettkampfkopf_pruefen_data()
    {
        QTest::addColumn<QString>("bez");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("startgeld");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<KopfFeld>("feld");
        QTest::addColumn<QString>("datum_danach");
        QTest::newRow("kurzes Datum") << QStringLiteral("Pokal") << QStringLiteral("1.1.24") << QStringLiteral("5,00")
                                      << 0 << KopfFeld::Keins << QStringLiteral("01.01.2024");
        QTest::newRow("Datum ohne Punkte") << QStringLiteral("Pokal") << QStringLiteral("150326") << QStringLiteral("0")
                                           << 0 << KopfFeld::Keins << QStringLiteral("15.03.2026");
        // The fields are checked in a fixed order: name, date, start fee. This row has a bad date
        // and fee, yet names the name field. Row "31. Februar" has a bad fee, yet names the date.
        QTest::newRow("Name nur Blanks") << QStringLiteral("   ") << QStringLiteral("31.02.2024") << QStringLiteral("x")
                                         << 21001 << KopfFeld::Bezeichnung << QStringLiteral("31.02.2024");
        // An empty date gets the same message as a blank name, while a malformed date gets a
        // different one.
        QTest::newRow("Datum leer") << QStringLiteral("Pokal") << QString() << QStringLiteral("x")
                                    << 21001 << KopfFeld::Datum << QString();
        QTest::newRow("31. Februar") << QStringLiteral("Pokal") << QStringLiteral("31.02.2024") << QStringLiteral("x")
                                     << 21002 << KopfFeld::Datum << QStringLiteral("31.02.2024");
        QTest::newRow("Datum Text") << QStringLiteral("Pokal") << QStringLiteral("morgen") << QStringLiteral("0")
                                    << 21002 << KopfFeld::Datum << QStringLiteral("morgen");
        QTest::newRow("Startgeld Text") << QStringLiteral("Pokal") << QStringLiteral("1.1.24") << QStringLiteral("fünf")
                                        << 21003 << KopfFeld::Startgeld << QStringLiteral("01.01.2024");
    }

    void wettkampfkopf_pruefen()
    {
        QFETCH(QString, bez);
        QFETCH(QString, datum);
        QFETCH(QString, startgeld);
        QFETCH(int, meldung);
        QFETCH(KopfFeld, feld);
        QFETCH(QString, datum_danach);
        WettkampfKopf kopf{bez, datum, QString(), QString(), startgeld, QString()};
        const KopfPruefung p = pruefe_wettkampf_kopf(kopf);
        QCOMPARE(p.meldung, meldung);
        QCOMPARE(p.feld, feld);
        // The date is compared on kopf itself, because the check changes the struct it was given.
        QCOMPARE(kopf.datum, datum_danach);
    }

    // A query is recognised only by "select" at the very start, in any case. A leading blank
    // already makes it a non-query. sql_beispiel returns empty text for an empty name.
    void konsole_erkennt_abfragen()
    {
        QVERIFY(ist_abfrage(QStringLiteral("Select * from starter")));
        QVERIFY(ist_abfrage(QStringLiteral("select 1   \nfrom x")));
        QVERIFY(!ist_abfrage(QStringLiteral("update starter set STJG = 0")));
        QVERIFY(!ist_abfrage(QStringLiteral(" select 1")));
        QCOMPARE(sql_beispiel(QStringLiteral("Count")), QStringLiteral("select count(*) from table where feld = \"xx\""));
        QCOMPARE(sql_beispiel(QString()), QString());
    }

    // A table name comes back only for a plain select over one table, spelled as written
    // ("Starter"). Alias, where, order by and a final semicolon are ignored. Joins, table lists,
    // expressions, distinct, group by, union and subqueries give empty text.
    void konsole_tabelle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabelle");  // empty: the rows cannot be changed
        QTest::newRow("alle Spalten") << QStringLiteral("select * from starter where STWKNR = 1") << QStringLiteral("starter");
        QTest::newRow("Spalten, Alias, Ordnung")
            << QStringLiteral("Select s.STNAME, s.STSTNR from Starter s\nwhere s.STWKNR = 1 order by STNAME;")
            << QStringLiteral("Starter");
        QTest::newRow("ohne Bedingung") << QStringLiteral("select * from vereine") << QStringLiteral("vereine");
        QTest::newRow("Join") << QStringLiteral("select * from starter st inner join vereine ve on st.stlos = ve.velos")
                              << QString();
        QTest::newRow("zwei Tabellen") << QStringLiteral("select * from starter, vereine") << QString();
        QTest::newRow("Ausdruck") << QStringLiteral("select count(*) from starter") << QString();
        QTest::newRow("distinct") << QStringLiteral("select distinct STLOS from starter") << QString();
        QTest::newRow("gruppiert") << QStringLiteral("select STLOS from starter group by STLOS") << QString();
        QTest::newRow("union") << QStringLiteral("select STNAME from starter where STWKNR = 1 union select VENAME from vereine")
                               << QString();
        QTest::newRow("Unterabfrage in der Spaltenliste")
            << QStringLiteral("select (select max(VELOS) from vereine) as STLOS from starter") << QString();
    }

    void konsole_tabelle()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabelle);
        QCOMPARE(::konsole_tabelle(sql), tabelle);
    }

    // One or two digits map 0–40 to 20xx and 41–99 to 19xx, so "07" gives 2007 and "41" gives
    // 1941. A bare "0" means unknown and gives 0 without a message, though "00" gives 2000. Four
    // digits must lie in 1930–2060 inclusive. Anything else numeric, including a value too large
    // for an int, gets the range message, while text or empty input gets the parse message.
    void jahrgang_lesen_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("jahrgang");
        QTest::addColumn<int>("meldung");
        QTest::newRow("7") << QStringLiteral("7") << 2007 << 0;
        QTest::newRow("07") << QStringLiteral("07") << 2007 << 0;
        QTest::newRow("40") << QStringLiteral("40") << 2040 << 0;
        QTest::newRow("41") << QStringLiteral("41") << 1941 << 0;
        QTest::newRow("99") << QStringLiteral("99") << 1999 << 0;
        QTest::newRow("00") << QStringLiteral("00") << 2000 << 0;
        QTest::newRow("0 (nicht bekannt)") << QStringLiteral("0") << 0 << 0;
        QTest::newRow("vierstellig") << QStringLiteral("2009 ") << 2009 << 0;
        QTest::newRow("erstes Jahr") << QStringLiteral("1930") << 1930 << 0;
        QTest::newRow("letztes Jahr") << QStringLiteral("2060") << 2060 << 0;
        QTest::newRow("zu früh") << QStringLiteral("1929") << 0 << 31039;
        QTest::newRow("zu spät") << QStringLiteral("2061") << 0 << 31039;
        QTest::newRow("dreistellig") << QStringLiteral("100") << 0 << 31039;
        QTest::newRow("negativ") << QStringLiteral("-5") << 0 << 31039;
        QTest::newRow("größer als eine Spalte fasst") << QStringLiteral("99999999999") << 0 << 31039;
        QTest::newRow("keine Zahl") << QStringLiteral("2009a") << 0 << 21003;
        QTest::newRow("leer") << QString() << 0 << 21003;
    }

    void jahrgang_lesen()
    {
        QFETCH(QString, eingabe);
        QFETCH(int, jahrgang);
        QFETCH(int, meldung);
        const Jahrgang ergebnis = ::jahrgang_lesen(eingabe);
        QCOMPARE(ergebnis.meldung, meldung);
        QCOMPARE(ergebnis.jahr, jahrgang);
    }

    // A dot is added only to a bare number above zero. Text with a dot, a shared place, "0", words
    // and empty input come back unchanged.
    void platz_formatieren_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("Zahl") << QStringLiteral("3") << QStringLiteral("3.");
        QTest::newRow("mit Punkt") << QStringLiteral("3.") << QStringLiteral("3.");
        QTest::newRow("geteilter Platz") << QStringLiteral("5.-7.") << QStringLiteral("5.-7.");
        QTest::newRow("null") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("Text") << QStringLiteral("aus") << QStringLiteral("aus");
        QTest::newRow("leer") << QString() << QString();
    }

    void platz_formatieren()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, ergebnis);
        QCOMPARE(::platz_formatieren(eingabe), ergebnis);
    }

private:
    // The temporary folder lives for the whole test case, so the ini files written by one slot
    // stay valid until the object is destroyed.
    QTemporaryDir m_ordner;
};

// No widget is created here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TstEingaben)
#include "tst_eingaben.moc"
