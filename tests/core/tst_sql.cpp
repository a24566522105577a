/*
 * Tests the routines that turn typed text into bound SQL values and SQL fragments. sql_wert
 * converts one text by a type letter. SqlFelder collects name, type and text per field and builds
 * SET, WHERE and INSERT fragments with placeholders. los_filter turns a lot-number range text into
 * a WLLPOS condition. Each fragment comes back as an Sql holding the text and the values in
 * placeholder order, so both are compared. A field whose text cannot be converted marks the
 * fragment as not valid.
 */
#include "core/sql.h"

#include <QTest>

class TstSql : public QObject {
    Q_OBJECT
private slots:
    void sql_wert_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QChar>("typ");
        QTest::addColumn<QVariant>("erwartet");
        // Type T replaces an apostrophe with an acute accent and a double quote with two accents,
        // so the stored text holds neither quote character.
        QTest::newRow("Apostroph wird Akut") << "O'Neil" << QChar(u'T') << QVariant(QStringLiteral("O´Neil"));
        QTest::newRow("Anführungszeichen wird zwei Akute") << "Der \"Bär\"" << QChar(u'T')
                                                           << QVariant(QStringLiteral("Der ´´Bär´´"));
        // N reads a decimal comma, so 2,5 becomes the double 2.5; lowercase z is read the same
        // way.
        QTest::newRow("Komma wird Punkt") << "2,5" << QChar(u'N') << QVariant(2.5);
        QTest::newRow("Z wie N") << "61,5" << QChar(u'z') << QVariant(61.5);
        // D turns day.month.two-digit-year into a yyyymmdd integer: 1.1.24 gives 20240101.
        QTest::newRow("Datum") << "1.1.24" << QChar(u'D') << QVariant(20240101);
        QTest::newRow("Ganzzahl") << "42" << QChar(u'I') << QVariant(qlonglong(42));
    }
    void sql_wert()
    {
        QFETCH(QString, wert);
        QFETCH(QChar, typ);
        QFETCH(QVariant, erwartet);
        const auto ergebnis = ::sql_wert(wert, typ);
        // An empty optional means the text could not be converted for that type.
        QVERIFY(ergebnis.has_value());
        QCOMPARE(*ergebnis, erwartet);
    }

    void leere_zahl_macht_anweisung_ungueltig()
    {
        QVERIFY(!::sql_wert(QString(), QChar(u'N')).has_value());
        QVERIFY(!::sql_wert(QStringLiteral("abc"), QChar(u'I')).has_value());
        SqlFelder f;
        f.anfuegen(QStringLiteral("STJG"), QChar(u'I'), QString());
        // A field that fails to convert makes the whole SET fragment not valid, so a statement
        // built from it can be refused.
        QVERIFY(!f.sql_set_liste(1).gueltig);
    }

    void listen()
    {
        SqlFelder f;
        f.setze(0, QStringLiteral("STNAME"), QChar(u'T'), QStringLiteral("D'Arc"));
        f.setze(1, QStringLiteral("STGEWN"), QChar(u'N'), QStringLiteral("61,5"));
        f.setze(2, QStringLiteral("STWKNR"), QChar(u'I'), QStringLiteral("3"));
        f.setze(3, QStringLiteral("STSTNR"), QChar(u'I'), QStringLiteral("17"));

        // The count limits each list to the leading fields: 2 takes only STNAME and STGEWN, each
        // converted by its own type.
        const Sql set = f.sql_set_liste(2);
        QCOMPARE(set.text, QStringLiteral("STNAME = ?, STGEWN = ?"));
        QCOMPARE(set.werte, (QVariantList{QStringLiteral("D´Arc"), 61.5}));

        // The bounds are 1-based and inclusive: 3 to 4 selects the third and fourth fields, STWKNR
        // and STSTNR, joined by and.
        const Sql wo = f.sql_where_liste(3, 4);
        QCOMPARE(wo.text, QStringLiteral("STWKNR = ? and STSTNR = ?"));
        QCOMPARE(wo.werte, (QVariantList{qlonglong(3), qlonglong(17)}));

        const Sql ins = f.sql_insert_liste(3);
        // The insert fragment has a leading and a trailing blank and one placeholder per column.
        QCOMPARE(ins.text, QStringLiteral(" (STNAME, STGEWN, STWKNR) values (?, ?, ?) "));
        QCOMPARE(ins.werte.size(), 3);
        // werte_liste joins the raw input texts with semicolons, before any conversion, so the
        // apostrophe and the comma are kept.
        QCOMPARE(f.werte_liste(4), QStringLiteral("D'Arc;61,5;3;17"));
    }

    void los_filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("werte");
        // A range a-b becomes a bracketed >= and <= pair and a single number becomes an equality,
        // all joined by or inside one leading and group.
        QTest::newRow("Bereich und Einzelwert") << "1-4;7"
            << " and (  ( WLLPOS >= ? and WLLPOS <= ? )  or  WLLPOS = ? ) " << QVariantList{1, 4, 7};
        // An open upper end binds 999 and an open lower end binds 0.
        QTest::newRow("offenes Ende") << "5-" << " and (  ( WLLPOS >= ? and WLLPOS <= ? )  ) "
                                      << QVariantList{5, 999};
        QTest::newRow("offener Anfang") << "-3" << " and (  ( WLLPOS >= ? and WLLPOS <= ? )  ) "
                                        << QVariantList{0, 3};
        // Separators alone or empty text give no condition and no values.
        QTest::newRow("nur Trenner") << ";;" << "" << QVariantList{};
        QTest::newRow("leer") << "" << "" << QVariantList{};
        // Non-digit characters are dropped, so x5 reads as 5.
        QTest::newRow("Buchstaben ignoriert") << "x5" << " and (  WLLPOS = ? ) " << QVariantList{5};
    }
    void los_filter()
    {
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QVariantList, werte);
        const Sql ergebnis = ::los_filter(text);
        QCOMPARE(ergebnis.text, sql);
        QCOMPARE(ergebnis.werte, werte);
    }
};

QTEST_GUILESS_MAIN(TstSql)
#include "tst_sql.moc"
