// The readers of typed numbers: what passes is what is stored.

#include "core/zahleingaben.h"

#include <QTest>

#include <optional>

// Registers std::optional<double> with the meta-type system, so addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Empty optional, the expected result for every rejected text.
const std::optional<double> keine;
}

class TstZahleingaben : public QObject {
    Q_OBJECT
private slots:
    // Accepted: 10 to 300 with either separator and surrounding blanks, plus 0 for not weighed.
    // Rejected: 9,9 and 300,1 just outside, signs, exponents, units, thousands separators, a
    // missing integer part and non-finite words.
    void gewicht_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("wert");
        QTest::newRow("Komma") << QStringLiteral("61,5") << std::optional<double>(61.5);
        QTest::newRow("Punkt") << QStringLiteral("61.5") << std::optional<double>(61.5);
        QTest::newRow("ganze Zahl mit Blanks") << QStringLiteral(" 73 ") << std::optional<double>(73);
        QTest::newRow("nicht gewogen") << QStringLiteral("0,0") << std::optional<double>(0);
        QTest::newRow("Grenzen") << QStringLiteral("10") << std::optional<double>(10);
        QTest::newRow("obere Grenze") << QStringLiteral("300,0") << std::optional<double>(300);
        QTest::newRow("nur Nachkommastellen") << QStringLiteral(",5") << keine;
        QTest::newRow("leer") << QString() << keine;
        QTest::newRow("nan") << QStringLiteral("nan") << keine;
        QTest::newRow("inf") << QStringLiteral("inf") << keine;
        QTest::newRow("negativ") << QStringLiteral("-3") << keine;
        QTest::newRow("Exponent") << QStringLiteral("1e9") << keine;
        QTest::newRow("Tausenderpunkt und Komma") << QStringLiteral("1.234,5") << keine;
        QTest::newRow("Tausenderkomma und Punkt") << QStringLiteral("1,234.5") << keine;
        QTest::newRow("zu leicht") << QStringLiteral("9,9") << keine;
        QTest::newRow("zu schwer") << QStringLiteral("300,1") << keine;
        // Four hundred nines, far longer than any valid weight.
        QTest::newRow("sehr viele Ziffern") << QString(400, QLatin1Char('9')) << keine;
        QTest::newRow("Einheit") << QStringLiteral("61,5 kg") << keine;
        QTest::newRow("Vorzeichen plus") << QStringLiteral("+61") << keine;
    }

    void gewicht()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, wert);
        // The compare covers presence and value, so an accepted text must give exactly the listed
        // number.
        QCOMPARE(gewicht_lesen(text), wert);
    }

    // Amounts take at most two decimals and at most 99999,99. gespeichert is the SQL text
    // betrag_sql makes from the read value, in every row with a dot and two decimals, e.g. 8 gives
    // 8.00.
    void betrag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("wert");
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("zwei Nachkommastellen") << QStringLiteral("12345,67") << std::optional<double>(12345.67)
                                               << QStringLiteral("12345.67");
        QTest::newRow("Punkt") << QStringLiteral("12.50") << std::optional<double>(12.5) << QStringLiteral("12.50");
        QTest::newRow("ganz") << QStringLiteral("8") << std::optional<double>(8) << QStringLiteral("8.00");
        QTest::newRow("null") << QStringLiteral("0,00") << std::optional<double>(0) << QStringLiteral("0.00");
        QTest::newRow("Höchstbetrag") << QStringLiteral("99999,99") << std::optional<double>(99999.99)
                                      << QStringLiteral("99999.99");
        // Three digits after the dot are refused, since 1.234 may be meant as one thousand two
        // hundred thirty-four.
        QTest::newRow("drei Nachkommastellen (Tausenderpunkt?)") << QStringLiteral("1.234") << keine << QString();
        // The first whole number above the ceiling of 99999,99.
        QTest::newRow("zu hoch") << QStringLiteral("100000") << keine << QString();
        QTest::newRow("negativ") << QStringLiteral("-5") << keine << QString();
        QTest::newRow("inf") << QStringLiteral("inf") << keine << QString();
        // A text of a single blank counts as empty.
        QTest::newRow("leer") << QStringLiteral(" ") << keine << QString();
    }

    void betrag()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, wert);
        QFETCH(QString, gespeichert);
        QCOMPARE(betrag_lesen(text), wert);
        // Rejected rows carry no stored text, so betrag_sql is checked only when reading
        // succeeded.
        if (wert)
            QCOMPARE(betrag_sql(*wert), gespeichert);
    }
};

QTEST_GUILESS_MAIN(TstZahleingaben)
#include "tst_zahleingaben.moc"
