// Text files between installations: what is read (Windows-1252, UTF-8 or
// UTF-16, CR LF or LF; files mixing encodings refused with the line that does
// not fit) and how it is written (Windows-1252 with CR LF, characters it
// cannot hold as "?" and counted; UTF-8 when the settings ask for it).
#include "austausch_hilfe.h"
#include "exchange/textdatei.h"

#include <QStringEncoder>

// Checks the reading and writing functions of exchange/textdatei.h against Qt Test data tables:
// each *_data slot declares columns and rows, and the matching slot fetches one row at a time and
// compares. Reading is tested on raw bytes through text_zeilen and text_lesen. It is also tested
// on a temporary file through textdatei_lesen, and both paths must give the same error text.
// Writing goes through Textschreiber, whose collected bytes and replacement count are compared. It
// also goes through schreib_kodierung, whose answer changes once an Einstellungen object holds an
// Export kodierung entry.
class TstTextdatei : public QObject {
    Q_OBJECT
private slots:
    void lesen_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<bool>("utf8");
        // Every row except the two with their own lines must decode to these same two lines,
        // whatever the encoding and line end.
        const QStringList erwartet{"Müller;€ „x“ – ß", "Zoë"};
        // This is the only row expected not to be detected as UTF-8, and the CR LF at each line
        // end must be dropped.
        QTest::newRow("Windows-1252, CR LF") << QByteArray("M\xfcller;\x80 \x84x\x93 \x96 \xdf\r\nZo\xeb\r\n") << erwartet << false;
        QTest::newRow("UTF-8 mit BOM, LF") << QByteArray("\xef\xbb\xbf") + erwartet.join(QLatin1Char('\n')).toUtf8() + "\n"
                                           << erwartet << true;
        // There is no trailing line end, yet the last line is still returned, and without a BOM
        // the bytes alone make the text count as UTF-8.
        QTest::newRow("UTF-8 ohne BOM, letzte Zeile offen") << erwartet.join(QStringLiteral("\r\n")).toUtf8() << erwartet
                                                            << true;
        // The empty line between two CR LF is kept as an empty string, not skipped.
        QTest::newRow("leere Zeile bleibt") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"} << true;
        // Empty input gives no lines but must still report UTF-8, since erkannt starts as
        // Windows1252 in lesen.
        QTest::newRow("leer") << QByteArray() << QStringList{} << true;
        // The encoder puts a byte order mark first; for UTF-16 input the reported Kodierung is
        // still expected to be Utf8, as the last column says.
        QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 LE mit BOM") << QByteArray(le(erwartet.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))
                                           << erwartet << true;
        QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
        QTest::newRow("UTF-16 BE mit BOM") << QByteArray(be(erwartet.join(QLatin1Char('\n')))) << erwartet << true;
    }
    void lesen()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QStringList, zeilen);
        QFETCH(bool, utf8);
        // This is preset to Windows1252, so a row expecting true passes only if text_zeilen writes
        // Utf8 through the pointer.
        Kodierung erkannt = Kodierung::Windows1252;
        QCOMPARE(text_zeilen(daten, &erkannt), zeilen);
        QCOMPARE(erkannt == Kodierung::Utf8, utf8);
    }

    // One encoding for the whole file: a line that does not fit it is named.
    void kodierung_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("zeichensatz");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("UTF-8 bis auf eine Zeile")
            << QByteArray("Name;Verein\r\nM\xc3\xbcller;TSV S\xc3\xbc""d\r\nWei\xdf;TSV S\xfc""d\r\nGro\xc3\x9f;JC\r\n")
            << "Windows-1252" << "Zeile 3 ist Windows-1252, Zeile 2 aber UTF-8 - die Datei mischt zwei Zeichensätze";
        QTest::newRow("Windows-1252 bis auf eine Zeile") << QByteArray("M\xfcller\nOK\nM\xc3\xbcller\n") << "Windows-1252"
                                                         << "Zeile 3 ist UTF-8, Zeile 1 aber Windows-1252 - die Datei "
                                                            "mischt zwei Zeichensätze";
        // When both encodings appear inside one line, the shorter message names only that line.
        QTest::newRow("in einer Zeile gemischt") << QByteArray("a\nM\xc3\xbcller;S\xfc""d\n") << "Windows-1252"
                                                 << "Zeile 2 mischt UTF-8 und Windows-1252";
        // A byte that neither reading accepts is reported with its line and hex value, not as a
        // mix.
        QTest::newRow("Byte, das Windows-1252 nicht kennt") << QByteArray("a\r\nM\x81ller\r\n") << "Windows-1252"
                                                           << "Zeile 2: das Byte 0x81 ist weder UTF-8 noch Windows-1252";
        // As the row name says, such a pair must not be taken for UTF-8: there is no error, the
        // result is Windows-1252, and kodierung compares the decoded lines.
        QTest::newRow("ß vor Anführungszeichen ist kein UTF-8")
            << QByteArray("\x84Gro\xdf\x93;M\xfcller\r\nWei\xdf\xa0\r\n") << "Windows-1252" << "";
        // With a UTF-8 BOM the whole file is held to UTF-8, so a Windows-1252 line is an error
        // rather than a switch of encoding.
        QTest::newRow("UTF-8-Kennung, Zeile in Windows-1252") << QByteArray("\xef\xbb\xbf""a\nM\xfcller\n") << "UTF-8"
                                                               << "Zeile 2 ist kein gültiges UTF-8, obwohl die Datei "
                                                                  "als UTF-8 gekennzeichnet ist";
        // The explicit length 7 keeps the zero bytes that a plain literal would cut at the first
        // NUL, and the odd count leaves the second line with half a UTF-16 unit.
        QTest::newRow("UTF-16 mit halbem Zeichen") << QByteArray("\xff\xfe""a\0\n\0b", 7) << "UTF-16"
                                                   << "Zeile 2 ist kein gültiges UTF-16, obwohl die Datei als UTF-16 "
                                                      "gekennzeichnet ist";
        // The length is given for the same reason; here the second line holds half of a surrogate
        // pair.
        QTest::newRow("UTF-16 mit halbem Paar") << QByteArray("\xff\xfe""a\0\n\0b\0\x01\xd8""c\0", 12) << "UTF-16"
                                                << "Zeile 2 ist kein gültiges UTF-16, obwohl die Datei als UTF-16 "
                                                   "gekennzeichnet ist";
        // Pure ASCII fits both encodings and is reported as UTF-8 with no error.
        QTest::newRow("reines ASCII") << QByteArray("a;b\r\n") << "UTF-8" << "";
        // A second BOM at the start of a later line is no error, and kodierung checks that it is
        // dropped from that line.
        QTest::newRow("zweite Kennung in der Mitte") << QByteArray("\xef\xbb\xbf""a\r\n\xef\xbb\xbf""b\r\n") << "UTF-8" << "";
    }
    void kodierung()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, zeichensatz);
        QFETCH(QString, fehler);
        // The in-memory reader is checked first, then the same bytes go to a temporary file so
        // that textdatei_lesen must agree.
        const Textlesung t = text_lesen(daten);
        QCOMPARE(t.zeichensatz, zeichensatz);
        QCOMPARE(t.fehler, fehler);
        QTemporaryDir ordner;
        QFile datei(ordner.filePath(QStringLiteral("m.csv")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(daten);
        datei.close();
        QString grund;
        const auto gelesen = textdatei_lesen(datei.fileName(), &grund);
        // A result exists exactly when no error is expected, and the reason must equal the
        // in-memory error.
        QCOMPARE(gelesen.has_value(), fehler.isEmpty());
        QCOMPARE(grund, fehler);
        // These checks are keyed on the data tag; both rows expect no error, so dereferencing
        // gelesen is valid there.
        if (QByteArray(QTest::currentDataTag()) == "zweite Kennung in der Mitte")
            QCOMPARE(gelesen->zeilen, QStringList({"a", "b"}));   // no invisible character before the "b"
        // The tag is compared as bytes, which relies on the source literal and the tag sharing the
        // same UTF-8 encoding.
        if (QByteArray(QTest::currentDataTag()).startsWith("ß"))
            QCOMPARE(gelesen->zeilen, QStringList({"„Groß“;Müller", QStringLiteral("Weiß\u00a0")}));
    }

    // Whether the last line has its line end (else it may have been cut).
    void offenes_ende_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<bool>("offen");
        QTest::newRow("CR LF am Ende") << QByteArray("a\r\nb\r\n") << false;
        QTest::newRow("LF am Ende") << QByteArray("a\nb\n") << false;
        QTest::newRow("ohne Zeilenende") << QByteArray("a\r\nb") << true;
        // A lone CR is not a complete line end, so the last line still counts as open.
        QTest::newRow("nur CR") << QByteArray("a\r\nb\r") << true;
        // Empty input has no last line and is not open.
        QTest::newRow("leer") << QByteArray() << false;
    }
    void offenes_ende()
    {
        QFETCH(QByteArray, daten);
        QFETCH(bool, offen);
        QCOMPARE(text_lesen(daten).offenes_ende, offen);
    }

    // A file above the limit is refused before it is read.
    void zu_gross()
    {
        QTemporaryDir ordner;
        QFile datei(ordner.filePath(QStringLiteral("gross.csv")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // This is one byte past text_hoechstgroesse, and the expected reason states that limit as
        // 64 MB.
        QVERIFY(datei.resize(text_hoechstgroesse + 1));   // sparse: nothing is written
        datei.close();
        QString grund;
        QVERIFY(!textdatei_lesen(datei.fileName(), &grund));
        QCOMPARE(grund, QStringLiteral("Die Datei ist größer als 64 MB"));
    }

    void schreiben_1252()
    {
        // The encoding is given explicitly, so the result does not depend on the settings.
        Textschreiber s(Kodierung::Windows1252);
        s.zeile(QStringLiteral("€ „Ä“ – é"));
        // Three characters here have no Windows-1252 form, and each becomes a single ?; the emoji,
        // two UTF-16 units, also gives one ? and is counted once.
        s.zeile(QStringLiteral("Łódź 😀"));
        QCOMPARE(s.daten(), QByteArray("\x80 \x84\xc4\x93 \x96 \xe9\r\n?\xf3""d? ?\r\n"));
        QCOMPARE(s.ersetzt(), 3);
        QCOMPARE(ersetzt_hinweis(s.ersetzt()),
                 QStringLiteral("3 Zeichen ohne Entsprechung in Windows-1252 wurden als \"?\" geschrieben"));
        // With no replacements the hint is an empty string.
        QCOMPARE(ersetzt_hinweis(0), QString());
    }

    void schreiben_nach_einstellung()
    {
        // Without settings, writing defaults to Windows-1252.
        QCOMPARE(schreib_kodierung(), Kodierung::Windows1252);
        Einstellungen ini("[Export]\nkodierung=UTF-8\n");
        QCOMPARE(schreib_kodierung(), Kodierung::Utf8);
        // A writer built without an argument takes schreib_kodierung, so the Polish name is
        // written whole and nothing is replaced.
        Textschreiber s;
        s.zeile(QStringLiteral("Łódź"));
        QCOMPARE(s.daten(), QStringLiteral("Łódź\r\n").toUtf8());
        QCOMPARE(s.ersetzt(), 0);
    }

    // The file is written whole; a folder that does not exist gives its reason.
    void speichern()
    {
        QTemporaryDir ordner;
        Textschreiber s(Kodierung::Windows1252);
        s.zeile(QStringLiteral("x"));
        QString fehler;
        // speichern reports success in its return value and a failure reason through the pointer.
        QVERIFY(s.speichern(ordner.filePath(QStringLiteral("a.txt")), &fehler));
        QCOMPARE(testdaten_aus(ordner.filePath(QStringLiteral("a.txt"))), QByteArray("x\r\n"));
        // A missing folder is not created, so the write fails and fills the reason.
        QVERIFY(!s.speichern(ordner.filePath(QStringLiteral("fehlt/a.txt")), &fehler));
        QVERIFY(!fehler.isEmpty());
        // Reading a file that does not exist fails as well.
        QVERIFY(!lies_textdatei(ordner.filePath(QStringLiteral("fehlt.txt")), &fehler));
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TstTextdatei)
#include "tst_textdatei.moc"
