/*
 * Checks three core services: the message catalogue, scripted yes/no questions and INI reading.
 * meldung(nummer) is observed through a MeldungsRekorder, which records the text, severity letter,
 * number and the title set through meldung_titel(). frage takes its answers from the recorder's
 * list in order. The INI test rewrites one file between reads, so each ini_lesen or ini_zahl call
 * must see the current contents.
 */
#include "core/einstellungen.h"
#include "core/meldungen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstMeldungen : public QObject {
    Q_OBJECT
private slots:
    // Severity follows the number: 1000 still counts as H, 4711 as W and 11015 as F, and a number
    // without a catalogue entry reads "Programmfehler (n)".
    void katalog_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("art");
        QTest::newRow("Hinweis") << 101 << "Datei wurde erstellt (101)" << "H";
        QTest::newRow("Grenze 1000 ist Hinweis") << 1000 << "Programmfehler (1000)" << "H";
        QTest::newRow("Warnung") << 3006 << "Fehler beim Zugriff au f Listendefinition (3006)" << "W";
        QTest::newRow("unbekannt als Warnung") << 4711 << "Programmfehler (4711)" << "W";
        QTest::newRow("Fehler") << 19903 << "Kein Wettkampf ausgewählt (19903)" << "F";
        // The catalogue wording is expected exactly as stored, character for character.
        QTest::newRow("Wortlaut bleibt") << 31046 << "Sieger muss festleget werden (31046)" << "F";
        QTest::newRow("unbekannt als Fehler") << 11015 << "Programmfehler (11015)" << "F";
    }
    void katalog()
    {
        QFETCH(int, nummer);
        QFETCH(QString, text);
        QFETCH(QString, art);
        MeldungsRekorder rekorder;
        // Set before meldung so the recorder shows which title the message went out with.
        meldung_titel() = QStringLiteral("KORVALIS");
        meldung(nummer);
        QCOMPARE(rekorder.meldungen.size(), 1);
        QCOMPARE(rekorder.meldungen.first().text, text);
        QCOMPARE(rekorder.meldungen.first().art, art);
        QCOMPARE(rekorder.meldungen.first().nummer, nummer);
        QCOMPARE(rekorder.titel.first(), QStringLiteral("KORVALIS"));
    }

    void fragen_aus_dem_skript()
    {
        MeldungsRekorder rekorder;
        rekorder.antworten = {false, true};
        rekorder.standardantwort = false;
        QVERIFY(!frage(QStringLiteral("eins ?")));
        QVERIFY(frage(QStringLiteral("zwei ?")));
        // Both scripted answers are used up, so the third question gets standardantwort, false.
        QVERIFY(!frage(QStringLiteral("drei ?")));
        QCOMPARE(rekorder.fragen, (QStringList{QStringLiteral("eins ?"), QStringLiteral("zwei ?"), QStringLiteral("drei ?")}));
    }

    void einstellungen_bei_jedem_lesen_neu()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("korvalis.ini"));
        // The path is registered before the file exists, and reading must then give an empty
        // string.
        setze_ini_datei(pfad);
        QCOMPARE(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")), QString()); // no file

        const auto schreiben = [&](const QByteArray& inhalt) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inhalt);
        };
        // Section and key match regardless of case, and blanks around the = are dropped, so
        // "Blau_Oben = 1" under [Anzeige] reads as "1".
        schreiben("; Kommentar\n[Anzeige]\nBlau_Oben = 1\n[waage]\nmin=20\nmax=abc7\n");
        QCOMPARE(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")), QStringLiteral("1"));
        QCOMPARE(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("fehlt")), QString());
        QCOMPARE(ini_lesen(QStringLiteral("fehlt"), QStringLiteral("min")), QString());
        // min=20 is above the upper bound 10 and comes back as 10; the non-numeric max=abc7 and
        // the missing key both give the third argument.
        QCOMPARE(ini_zahl(QStringLiteral("waage"), QStringLiteral("min"), 0, 10), 10);
        QCOMPARE(ini_zahl(QStringLiteral("waage"), QStringLiteral("max"), 10, 100), 10);
        QCOMPARE(ini_zahl(QStringLiteral("waage"), QStringLiteral("fehlt"), 3, 100), 3);

        // quotes keep blanks at both ends (passwords)
        schreiben("[database]\ndb_pw = \"  ge heim \"\ndb_user=' x'\ndb_file=\"\ndb_server=a\"b\"\ndb_typ=\"\"\n");
        QCOMPARE(ini_lesen(QStringLiteral("database"), QStringLiteral("db_pw")), QStringLiteral("  ge heim "));
        QCOMPARE(ini_lesen(QStringLiteral("database"), QStringLiteral("db_user")), QStringLiteral(" x"));
        // A lone quote, or a quote that does not open the value, is kept as text; an empty pair
        // gives an empty string.
        QCOMPARE(ini_lesen(QStringLiteral("database"), QStringLiteral("db_file")), QStringLiteral("\""));
        QCOMPARE(ini_lesen(QStringLiteral("database"), QStringLiteral("db_server")), QStringLiteral("a\"b\""));
        QCOMPARE(ini_lesen(QStringLiteral("database"), QStringLiteral("db_typ")), QString());

        schreiben("[anzeige]\nblau_oben=0\n");
        QCOMPARE(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")), QStringLiteral("0"));
        // Resets the path so later reads do not use the temporary folder, which is deleted when
        // this function ends.
        setze_ini_datei(QString());
    }
};

QTEST_GUILESS_MAIN(TstMeldungen)
#include "tst_meldungen.moc"
