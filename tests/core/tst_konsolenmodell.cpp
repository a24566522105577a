// The result grid of the SQL console: which results can be changed, and each
// change, insertion and deletion hitting exactly one row or nothing.

#include "core/konsolenmodell.h"
#include "tests/support/testdatenbank.h"

namespace {

// Creates one competition, one club and three starters. The two Kurz, Ida rows agree in name and
// first name, which the test on rows without a key needs. The tests assume the starters get
// numbers 1 to 3 in the order added.
void drei_starter(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
    t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
    t.starter(QStringLiteral("Kurz"), QStringLiteral("Ida"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2009);
    t.starter(QStringLiteral("Kurz"), QStringLiteral("Ida"), QStringLiteral("U15"), QStringLiteral("-40"), 1, 2009);
}

// Finds a column by its header text, ignoring case, or returns -1 when no header matches.
int spalte(const Konsolenmodell& m, const char* name)
{
    for (int i = 0; i < m.columnCount(); ++i)
        if (m.headerData(i, Qt::Horizontal).toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads the name of the starter with that number in competition 1, or (keiner) when that row no
// longer exists.
QString name_von(TestDatenbank& t, int stnr)
{
    return t.dm.wert(Sql("select STNAME from starter where STWKNR = 1 and STSTNR = ?", {stnr}))
        .value_or(QStringLiteral("(keiner)"))
        .toString();
}

} // namespace

class TstKonsolenmodell : public QObject {
    Q_OBJECT
private slots:
    // The global data rows added here make QTest run every slot below once for each row.
    void initTestCase_data() { test_engines(); }

    // A result can be changed only if its columns are plain columns of a single table, each
    // appearing once. A renamed column, a repeated column or a join makes the result read-only.
    void aenderbar_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("aenderbar");
        QTest::newRow("Spalten der Tabelle") << QStringLiteral("select STNAME, STSTNR from starter") << true;
        QTest::newRow("eine Spalte umbenannt") << QStringLiteral("select STNAME as NAME from starter") << false;
        QTest::newRow("Spalte doppelt") << QStringLiteral("select STNAME, STNAME from starter") << false;
        QTest::newRow("Join") << QStringLiteral("select * from starter s inner join vereine v on s.STLOS = v.VELOS")
                              << false;
    }
    void aenderbar()
    {
        QFETCH(QString, sql);
        QFETCH(bool, aenderbar);
        KV_TESTDB(t);
        drei_starter(t);
        Konsolenmodell m(t.dm);
        QString fehler;
        QVERIFY2(m.oeffnen(sql, fehler), qPrintable(fehler));
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.aenderbar(), aenderbar);
        // The editable flag and setData must follow aenderbar, so a view never offers an edit the
        // model would refuse.
        QCOMPARE(bool(m.flags(m.index(0, 0)) & Qt::ItemIsEditable), aenderbar);
        QCOMPARE(m.setData(m.index(0, 0), QStringLiteral("X")), aenderbar);
    }

    // A change is found by the primary key and written alone; a row that
    // another workstation deleted meanwhile is reported, the typed values stay.
    void aendern_ueber_den_schluessel()
    {
        KV_TESTDB(t);
        drei_starter(t);
        Konsolenmodell m(t.dm);
        QString fehler;
        QVERIFY(m.oeffnen(QStringLiteral("select * from starter where STWKNR = 1 order by STSTNR"), fehler));
        const int name = spalte(m, "STNAME");
        QVERIFY(m.setData(m.index(1, name), QStringLiteral("Lang")));
        // The first change puts the model into Bearbeiten until speichern or verwerfen ends it.
        QCOMPARE(m.zustand(), Konsolenmodell::Zustand::Bearbeiten);
        QVERIFY(m.geaendert());
        // another row cannot be changed while this one is in work
        QVERIFY(!m.setData(m.index(2, name), QStringLiteral("Nein")));
        QVERIFY2(m.speichern(fehler), qPrintable(fehler));
        QCOMPARE(m.zustand(), Konsolenmodell::Zustand::Lesen);
        QCOMPARE(name_von(t, 2), QStringLiteral("Lang"));
        QCOMPARE(name_von(t, 3), QStringLiteral("Kurz"));

        // Row 0 is starter 1, which is deleted outside the model before saving.
        QVERIFY(m.setData(m.index(0, name), QStringLiteral("Maier")));
        t.ausfuehren(Sql("delete from starter where STSTNR = 1"));
        QVERIFY(!m.speichern(fehler));
        QCOMPARE(fehler, QStringLiteral("Datensatz nicht gefunden - nichts geändert"));
        QCOMPARE(m.data(m.index(0, name)).toString(), QStringLiteral("Maier"));
        m.verwerfen();
        // verwerfen drops the typed value and shows the stored one again.
        QCOMPARE(m.data(m.index(0, name)).toString(), QStringLiteral("Meier"));
    }

    // Without the key in the result the row is found by all its values; two
    // equal rows are changed by nobody.
    void ohne_schluessel_nur_eindeutige_zeilen()
    {
        KV_TESTDB(t);
        drei_starter(t);
        Konsolenmodell m(t.dm);
        QString fehler;
        // Sorted by name the rows are Kurz, Kurz, Meier, so rows 0 and 1 are equal and only row 2
        // is unique.
        QVERIFY(m.oeffnen(QStringLiteral("select STNAME, STVNAM from starter order by STNAME"), fehler));
        QVERIFY(m.aenderbar());
        QVERIFY(m.setData(m.index(0, 1), QStringLiteral("Iris")));  // Kurz, Ida: twice
        QVERIFY(!m.speichern(fehler));
        QCOMPARE(fehler, QStringLiteral("Die Änderung beträfe 2 Datensätze - nichts geändert"));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STVNAM = 'Ida'")), 2);
        m.verwerfen();
        QVERIFY(m.setData(m.index(2, 1), QStringLiteral("Jens")));  // Meier, Jan
        QVERIFY2(m.speichern(fehler), qPrintable(fehler));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STVNAM = 'Jens'")), 1);
    }

    void einfuegen_und_loeschen()
    {
        KV_TESTDB(t);
        drei_starter(t);
        Konsolenmodell m(t.dm);
        QString fehler;
        QVERIFY(m.oeffnen(QStringLiteral("select VEWKNR, VELOS, VENAME from vereine"), fehler));
        // einfuegen adds an empty row after the given one and returns its index; speichern refuses
        // that row while no value has been typed.
        const int zeile = m.einfuegen(0);
        QCOMPARE(zeile, 1);
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(!m.speichern(fehler));
        QCOMPARE(fehler, QStringLiteral("Keine Werte eingegeben"));
        m.setData(m.index(zeile, 0), 1);
        m.setData(m.index(zeile, 1), 7);
        m.setData(m.index(zeile, 2), QStringLiteral("TSV Ost"));
        QVERIFY2(m.speichern(fehler), qPrintable(fehler));
        QCOMPARE(t.dm.wert(Sql("select VENAME from vereine where VELOS = 7"))->toString(), QStringLiteral("TSV Ost"));

        // a duplicate key is the database's error, and the row stays to be corrected
        const int doppelt = m.einfuegen(-1);
        m.setData(m.index(doppelt, 0), 1);
        m.setData(m.index(doppelt, 1), 7);
        QVERIFY(!m.speichern(fehler));
        QVERIFY(!fehler.isEmpty());
        // verwerfen removes the unsaved row, so the saved club and the original one are left.
        m.verwerfen();
        QCOMPARE(m.rowCount(), 2);

        // loeschen deletes the saved club both from the database and from the grid.
        QVERIFY2(m.loeschen(1, fehler), qPrintable(fehler));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 1);
    }
};

QTEST_GUILESS_MAIN(TstKonsolenmodell)
#include "tst_konsolenmodell.moc"
