// Text files between installations: what is read (Windows-1252 or UTF-8,
// CR LF or LF) and how it is written (Windows-1252 with CR LF, characters it
// cannot hold as "?" and counted; UTF-8 when the settings ask for it).
#include "austausch_hilfe.h"
#include "exchange/textdatei.h"

class TstTextdatei : public QObject {
    Q_OBJECT
private slots:
    void lesen_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<bool>("utf8");
        const QStringList erwartet{"Müller;€ „x“ – ß", "Zoë"};
        QTest::newRow("Windows-1252, CR LF") << QByteArray("M\xfcller;\x80 \x84x\x93 \x96 \xdf\r\nZo\xeb\r\n") << erwartet << false;
        QTest::newRow("UTF-8 mit BOM, LF") << QByteArray("\xef\xbb\xbf") + erwartet.join(QLatin1Char('\n')).toUtf8() + "\n"
                                           << erwartet << true;
        QTest::newRow("UTF-8 ohne BOM, letzte Zeile offen") << erwartet.join(QStringLiteral("\r\n")).toUtf8() << erwartet
                                                            << true;
        QTest::newRow("leere Zeile bleibt") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"} << true;
        QTest::newRow("leer") << QByteArray() << QStringList{} << true;
    }
    void lesen()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QStringList, zeilen);
        QFETCH(bool, utf8);
        Kodierung erkannt = Kodierung::Windows1252;
        QCOMPARE(text_zeilen(daten, &erkannt), zeilen);
        QCOMPARE(erkannt == Kodierung::Utf8, utf8);
    }

    void schreiben_1252()
    {
        Textschreiber s(Kodierung::Windows1252);
        s.zeile(QStringLiteral("€ „Ä“ – é"));
        s.zeile(QStringLiteral("Łódź 😀"));
        QCOMPARE(s.daten(), QByteArray("\x80 \x84\xc4\x93 \x96 \xe9\r\n?\xf3""d? ?\r\n"));
        QCOMPARE(s.ersetzt(), 3);
        QCOMPARE(ersetzt_hinweis(s.ersetzt()),
                 QStringLiteral("3 Zeichen ohne Entsprechung in Windows-1252 wurden als \"?\" geschrieben"));
        QCOMPARE(ersetzt_hinweis(0), QString());
    }

    void schreiben_nach_einstellung()
    {
        QCOMPARE(schreib_kodierung(), Kodierung::Windows1252);
        Einstellungen ini("[Export]\nkodierung=UTF-8\n");
        QCOMPARE(schreib_kodierung(), Kodierung::Utf8);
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
        QVERIFY(s.speichern(ordner.filePath(QStringLiteral("a.txt")), &fehler));
        QCOMPARE(testdaten_aus(ordner.filePath(QStringLiteral("a.txt"))), QByteArray("x\r\n"));
        QVERIFY(!s.speichern(ordner.filePath(QStringLiteral("fehlt/a.txt")), &fehler));
        QVERIFY(!fehler.isEmpty());
        QVERIFY(!lies_textdatei(ordner.filePath(QStringLiteral("fehlt.txt")), &fehler));
    }
};

QTEST_GUILESS_MAIN(TstTextdatei)
#include "tst_textdatei.moc"
