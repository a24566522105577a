/*
 * Checks the core's free helper functions against fixed tables of inputs and expected results. The
 * helpers cover date and time conversion, durations, start numbers with a check digit, page
 * addresses from the ini file, number and colour parsing, text case and trimming, and splitting
 * lists and club names. Each data-driven check pairs a _data slot that adds rows with a slot of
 * the same name that fetches one row and compares one call. All checks rely on initTestCase having
 * set the German locale first, since decimal commas and dot grouping depend on it.
 */
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/sql.h"
#include "core/startnummer.h"
#include "core/webadressen.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TstHilfen : public QObject {
    Q_OBJECT
private slots:
    // Sets German as the default locale before any test, so helpers that format or parse by locale
    // use a decimal comma and a dot as thousands separator, as the expected strings in zahlen
    // assume.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // datum_zahl turns a date text into a yyyymmdd number; the rows expect 0 for empty text and 1
    // for any text that is not a valid date. The leap-year check accepts any year divisible by 4,
    // so 29.02.1900 is kept as 19000229, while years before 1900 are refused.
    void datum_zahl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zahl");
        QTest::newRow("29.02.1900 (durch 4 teilbar genügt)") << "29.02.1900" << 19000229;
        QTest::newRow("31. April ungültig") << "31.04.2024" << 1;
        // Six digits without dots are read as ddmmyy and eight as ddmmyyyy; seven digits are
        // refused.
        QTest::newRow("ddmmyy") << "010203" << 20030201;
        QTest::newRow("ddmmyyyy") << "24122026" << 20261224;
        // Two-digit years split between 45 and 46: 45 and below are read as 20xx, 46 and above as
        // 19xx.
        QTest::newRow("Jahr 45 -> 2045") << "1.1.45" << 20450101;
        QTest::newRow("Jahr 46 -> 1946") << "1.1.46" << 19460101;
        QTest::newRow("leer") << "" << 0;
        QTest::newRow("29.02. kein Schaltjahr") << "29.02.2023" << 1;
        QTest::newRow("falsche Länge") << "1234567" << 1;
        QTest::newRow("nicht numerisch") << "aa.bb.cccc" << 1;
        QTest::newRow("Monat 13") << "01.13.2020" << 1;
        QTest::newRow("vor 1900") << "01.01.1899" << 1;
        QTest::newRow("ohne Jahr") << "1.1" << 1;
    }
    void datum_zahl()
    {
        QFETCH(QString, text);
        QFETCH(int, zahl);
        QCOMPARE(::datum_zahl(text), zahl);
    }

    void zahl_datum_und_zeiten()
    {
        QCOMPARE(::zahl_datum(20240101), QStringLiteral("01.01.2024"));
        // zahl_datum gives an empty text for zero and for negative numbers instead of a date.
        QCOMPARE(::zahl_datum(0), QString());
        QCOMPARE(::zahl_datum(-5), QString());
        QCOMPARE(::zeit_zahl(QStringLiteral("13:45:01")), 134501);
        // zeit_zahl gives hhmmss as a number; an empty text yields 2500 and a seconds field of 61
        // yields 2501, so the two failures give different results.
        QCOMPARE(::zeit_zahl(QString()), 2500);
        QCOMPARE(::zeit_zahl(QStringLiteral("13:45:61")), 2501);
        QCOMPARE(::sekunden_text(125, false), QStringLiteral("2:05"));
        QCOMPARE(::sekunden_text(3723, true), QStringLiteral("1:02:03"));
        // Without hours the minutes do not wrap: 6000 seconds become 100:00.
        QCOMPARE(::sekunden_text(6000, false), QStringLiteral("100:00"));
        // Today's date and the clock change from run to run, so only their form is checked: heute
        // is a yyyymmdd number and jetzt an hhmmss number below 240000.
        QVERIFY(::heute() > 20260000);
        QVERIFY(::jetzt() >= 0 && ::jetzt() < 240000);
    }

    // sekunden_lesen reads colon- or dot-separated groups as hours, minutes and seconds from the
    // right and ignores blanks, so " 2 . 05 " gives 125. In the row 1:234 only the minute counts,
    // giving 60.
    void sekunden_lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sekunden");
        QTest::newRow("m:ss") << "1:30" << 90;
        QTest::newRow("h:mm:ss") << "1:02:03" << 3723;
        QTest::newRow("nur Sekunden") << "90" << 90;
        QTest::newRow("dreistellige Gruppe ignoriert") << "1:234" << 60;
        QTest::newRow("Punkt und Blanks") << " 2 . 05 " << 125;
        QTest::newRow("leer") << "" << 0;
    }
    void sekunden_lesen()
    {
        QFETCH(QString, text);
        QFETCH(int, sekunden);
        QCOMPARE(::sekunden_lesen(text), sekunden);
    }

    // The expected digits fit weights 1 and 3 alternating from the rightmost digit, with the check
    // digit being 9 minus the last digit of the sum: 123 gives 3 + 2*3 + 1 = 10, so 9; 1000 gives
    // 1*3 = 3, so 6.
    void pruefziffer_data()
    {
        QTest::addColumn<qint64>("zahl");
        QTest::addColumn<int>("ziffer");
        QTest::newRow("123 -> 9") << qint64(123) << 9;
        QTest::newRow("0 -> 9") << qint64(0) << 9;
        QTest::newRow("7 -> 2") << qint64(7) << 2;
        QTest::newRow("45 -> 2") << qint64(45) << 2;   // 5 + 4*3 = 17
        QTest::newRow("1000 -> 6") << qint64(1000) << 6;
    }
    void pruefziffer()
    {
        QFETCH(qint64, zahl);
        QFETCH(int, ziffer);
        QCOMPARE(::pruefziffer(zahl), ziffer);
    }

    // The printed start number is the number, a dot and its check digit. startnummer_lesen returns
    // a value only when the check digit matches and any dot stands right before the last digit.
    // The number must also be positive, digits only and not too large; otherwise no value is
    // returned, which value_or maps to 0.
    void startnummer_lesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stnr");  // 0: refused
        QTest::newRow("wie gedruckt") << "123.9" << 123;
        QTest::newRow("ohne punkt") << "1239" << 123;
        QTest::newRow("mit blanks") << " 45.2 " << 45;
        QTest::newRow("falsche pruefziffer") << "123.8" << 0;
        QTest::newRow("punkt an falscher stelle") << "12.39" << 0;
        QTest::newRow("eine ziffer") << "9" << 0;
        QTest::newRow("null") << "0.9" << 0;
        QTest::newRow("buchstaben") << "12a.9" << 0;
        QTest::newRow("zu gross") << "99999999999.1" << 0;
        QTest::newRow("pfad") << "../1.2" << 0;
    }
    void startnummer_lesen()
    {
        QFETCH(QString, text);
        QFETCH(int, stnr);
        QCOMPARE(::startnummer_lesen(text).value_or(0), stnr);
        // Accepted numbers are also printed with startnummer_gedruckt and read back, so both
        // functions must agree on the format.
        if (stnr > 0)
            QCOMPARE(::startnummer_lesen(startnummer_gedruckt(stnr)).value_or(0), stnr);
    }

    // judoka_adresse builds a participant's page address from the seitenadresse entry in the web
    // section. Only http or https entries with a host and without a query are used. A trailing
    // slash is not doubled, and the page is judoka/ plus the printed start number and .html.
    void seitenadresse_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("adresse");  // of participant 123
        QTest::newRow("nicht gesetzt") << "" << "";
        QTest::newRow("hallenserver") << "http://halle:8080" << "http://halle:8080/judoka/123.9.html";
        QTest::newRow("oeffentlich mit pfad") << "https://verein.example/turnier/"
                                              << "https://verein.example/turnier/judoka/123.9.html";
        QTest::newRow("kein http") << "ftp://verein.example" << "";
        QTest::newRow("skript") << "javascript:alert(1)" << "";
        QTest::newRow("ohne rechner") << "http://" << "";
        QTest::newRow("mit abfrage") << "http://halle/?a=1" << "";
    }
    void seitenadresse()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, adresse);
        QTemporaryDir ordner;
        QFile ini(ordner.filePath(QStringLiteral("korvalis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[web]\nseitenadresse=%1\n").arg(eintrag).toUtf8());
        ini.close();
        // Points the settings at the temporary file; the temporary directory and the file in it
        // are removed when the slot returns.
        setze_ini_datei(ini.fileName());
        const QString gelesen = judoka_adresse(123);
        // The setting is reset before the comparison, because a failing QCOMPARE returns from the
        // slot and would otherwise leave later tests reading a removed file.
        setze_ini_datei(QString());
        QCOMPARE(gelesen, adresse);
    }

    void zahlen()
    {
        // ziffern_zahl keeps only the digits, skipping letters between them, and a text without
        // digits gives 0.
        QCOMPARE(::ziffern_zahl(QStringLiteral("12a3")), qint64(123));
        QCOMPARE(::ziffern_zahl(QStringLiteral("abc")), qint64(0));
        QVERIFY(::ist_ganzzahl(QStringLiteral("42")));
        QVERIFY(!::ist_ganzzahl(QStringLiteral("4,2")));
        QVERIFY(::ist_zahl(QStringLiteral("61,5")));
        QVERIFY(!::ist_zahl(QStringLiteral("6x")));
        QCOMPARE(::zahl_lesen(QStringLiteral("61,5")), 61.5);

        // prozent_lesen writes its result only on success: after the refused 1 and 200 the
        // variable still holds 77. A trailing percent sign is accepted.
        int prozent = 77;
        QVERIFY(!::prozent_lesen(QStringLiteral("1"), prozent));
        QVERIFY(!::prozent_lesen(QStringLiteral("200"), prozent));
        QCOMPARE(prozent, 77);
        QVERIFY(::prozent_lesen(QStringLiteral("150%"), prozent));
        QCOMPARE(prozent, 150);

        // farbe_lesen takes $ and six hex digits in either case, allows trailing blanks and swaps
        // the byte order, so the first pair ends in the lowest byte: $ff0000 gives 0x0000FF. A #
        // prefix or a non-hex digit fails and leaves farbe unchanged.
        quint32 farbe = 5;
        QVERIFY(::farbe_lesen(QStringLiteral("$ff0000 "), farbe));
        QCOMPARE(farbe, quint32(0x0000FF));
        QVERIFY(::farbe_lesen(QStringLiteral("$0000FF"), farbe));
        QCOMPARE(farbe, quint32(0xFF0000));
        QVERIFY(!::farbe_lesen(QStringLiteral("#0000FF"), farbe));
        QVERIFY(!::farbe_lesen(QStringLiteral("$00G0FF"), farbe));
        QCOMPARE(farbe, quint32(0xFF0000));

        // nullen either groups with the locale's dot or pads with leading zeros to the width. The
        // padding is capped at 15 zeros, so width 40 on 7 yields 16 characters.
        QCOMPARE(::nullen(1234567, 0, true), QStringLiteral("1.234.567"));
        QCOMPARE(::nullen(42, 5, false), QStringLiteral("00042"));
        QCOMPARE(::nullen(7, 40, false).size(), 16); // at most 15 zeros
        QCOMPARE(::reell_text(0, 1), QStringLiteral("0,0"));
        QCOMPARE(::reell_text(61.25, 1), QStringLiteral("61,2")); // halves to even
        QCOMPARE(::reell_text(61.35, 1), QStringLiteral("61,4"));
        QCOMPARE(::reell_text(2.5, 2), QStringLiteral("2,50"));
    }

    void texte()
    {
        QCOMPARE(::rtrim(QStringLiteral("  a b  ")), QStringLiteral("  a b"));
        QCOMPARE(::ltrim(QStringLiteral("  a b  ")), QStringLiteral("a b  "));
        QCOMPARE(::ohne_blanks(QStringLiteral(" a b c ")), QStringLiteral("abc"));
        // gross uppercases the letters but leaves ß and é as they are.
        QCOMPARE(::gross(QStringLiteral("müller-weiß é")), QStringLiteral("MÜLLER-WEIß é"));
        QCOMPARE(::klein_zeichen(QChar(u'Ö')), QChar(u'ö'));
        QCOMPARE(::klein_zeichen(QChar(u'1')), QChar(u'1'));
        // namen_schreibweise lowercases all letters except the first of each word, with words
        // separated by blanks or hyphens.
        QCOMPARE(::namen_schreibweise(QStringLiteral("MÜLLER-LÜDENSCHEIDT")), QStringLiteral("Müller-Lüdenscheidt"));
        QCOMPARE(::namen_schreibweise(QStringLiteral("DR. VON OSTEN")), QStringLiteral("Dr. Von Osten"));
        QCOMPARE(::bool_text(true), QStringLiteral("1"));
        // wiederholen caps the count at its third argument, so 25 copies become 20, and a negative
        // count gives an empty text.
        QCOMPARE(::wiederholen(QStringLiteral("="), 25, 20), QStringLiteral("===================="));
        QCOMPARE(::wiederholen(QStringLiteral("="), -1, 20), QString());
        // bis_punkt keeps the text up to and including the first dot, or all of it when there is
        // none.
        QCOMPARE(::bis_punkt(QStringLiteral("3. Platz")), QStringLiteral("3."));
        QCOMPARE(::bis_punkt(QStringLiteral("ohne")), QStringLiteral("ohne"));
        QCOMPARE(::max(3, 4), 4);
        QCOMPARE(::min(3, 4), 3);
    }

    // platz_nummer reads the number before the dot of a place text and ignores the part after it
    // and surrounding blanks. It gives 0 for a text without digits, a letter or sign before the
    // dot, or twelve digits.
    void platz_nummer_data()
    {
        QTest::addColumn<QString>("platz");
        QTest::addColumn<int>("nummer");
        QTest::newRow("erster") << "1." << 1;
        QTest::newRow("zehnter") << "10." << 10;
        QTest::newRow("geteilter dritter") << "3.2" << 3;
        QTest::newRow("Blanks") << "  5.1 " << 5;
        QTest::newRow("ohne Punkt") << "12" << 12;
        QTest::newRow("leer") << "" << 0;
        QTest::newRow("ohne") << "ohne" << 0;
        QTest::newRow("nur Punkt") << "." << 0;
        QTest::newRow("Buchstabe vor dem Punkt") << "1a." << 0;
        QTest::newRow("Vorzeichen") << "-1." << 0;
        QTest::newRow("zu lang") << "123456789012." << 0;
    }
    void platz_nummer()
    {
        QFETCH(QString, platz);
        QFETCH(int, nummer);
        QCOMPARE(::platz_nummer(platz), nummer);
    }

    // ersetzen replaces only the first occurrence of its first argument, here by nothing, and
    // keeps the blanks around it; a text without it comes back unchanged.
    void ersetzen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("Mitte") << "TSV Abt. Judo Nord" << "TSV  Nord";
        QTest::newRow("ein Zeichen danach") << "TSV Abt. JudoX" << "TSV X";
        QTest::newRow("am Ende") << "TSV Abt. Judo" << "TSV ";
        QTest::newRow("fehlt") << "TSV Nord" << "TSV Nord";
        QTest::newRow("nur erstes") << "Abt. JudoAbt. Judo" << "Abt. Judo";
    }
    void ersetzen()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QCOMPARE(::ersetzen(QStringLiteral("Abt. Judo"), text, QString()), ergebnis);
    }

    // erstes_feld cuts the first semicolon-separated field off the list passed by reference and
    // drops the separator, so the last call leaves an empty list. erstes_feld_bis does the same
    // with a given separator.
    void erstes_feld()
    {
        QString liste = QStringLiteral("-60;-66;+66");
        QCOMPARE(::erstes_feld(liste), QStringLiteral("-60"));
        QCOMPARE(liste, QStringLiteral("-66;+66"));
        QCOMPARE(::erstes_feld(liste), QStringLiteral("-66"));
        QCOMPARE(::erstes_feld(liste), QStringLiteral("+66"));
        QCOMPARE(liste, QString());
        QString andere = QStringLiteral("a|b");
        QCOMPARE(::erstes_feld_bis(andere, QLatin1Char('|')), QStringLiteral("a"));
        QCOMPARE(andere, QStringLiteral("b"));
    }

    // get_vereins_id reads the number in the last pair of brackets, or 0 when it is missing or not
    // numeric. reiner_vereinsname removes the bracketed number and Abt. Judo, with or without a
    // blank, but keeps the blanks that stood beside them, so two trailing blanks remain in the
    // first case.
    void vereinsnamen()
    {
        QCOMPARE(::get_vereins_id(QStringLiteral("JC Nord (Abt. 2) (4711)")), 4711);
        QCOMPARE(::get_vereins_id(QStringLiteral("JC Nord")), 0);
        QCOMPARE(::get_vereins_id(QStringLiteral("JC (x)")), 0);
        QCOMPARE(::reiner_vereinsname(QStringLiteral("TSV Nord (123) Abt. Judo")), QStringLiteral("TSV Nord  "));
        QCOMPARE(::reiner_vereinsname(QStringLiteral("SC Süd Abt.Judo")), QStringLiteral("SC Süd "));
    }

    // passwort_fuer answers only the listed logins and compares them with case; any other login
    // gives an empty text.
    void passwort_fuer_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("passwort");
        QTest::newRow("sa") << "sa" << "varek";
        QTest::newRow("sql_user") << "sql_user7" << "qt71";
        QTest::newRow("kv_user") << "kv_user02" << "rin46";
        QTest::newRow("andere") << "hans" << "";
        QTest::newRow("SA groß ist ein anderer Name") << "SA" << "";
    }
    void passwort_fuer()
    {
        QFETCH(QString, login);
        QFETCH(QString, passwort);
        QCOMPARE(::passwort_fuer(login), passwort);
    }
};

// Runs the slots under a core application, without creating a GUI application object.
QTEST_GUILESS_MAIN(TstHilfen)
#include "tst_hilfen.moc"
