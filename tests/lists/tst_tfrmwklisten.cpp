// The list window driven through its controls, offscreen: the system choice
// that follows the participant count, "&Drucken" with its checks, tie-break
// classes, and "Alle drucken".

#include "core/einstellungen.h"
#include "lists/ui/tfrmwklisten.h"
#include "tests/lists/fensterhilfen.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

const QStringList systemknoepfe{QStringLiteral("rbJeder"), QStringLiteral("rbBestOf3"), QStringLiteral("rbPool8"),
                                QStringLiteral("rbDoppelKO16"), QStringLiteral("rbDoppelKO32"), QStringLiteral("rbKO32"),
                                QStringLiteral("rbDoppelKO64"), QStringLiteral("rbKO64"), QStringLiteral("rbKO128")};

// U15 with -40 (n participants), -46 (none), "ohne" (two), a tie-break class
// and -55 (two).
void turnier(TestDatenbank& t, int n)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"));
    int sort = 0;
    for (const char* gewk : {"-40", "-46", "ohne", "-50#A", "-55"})
        t.gewichtsklasse(QStringLiteral("U15"), QString::fromLatin1(gewk), ++sort);
    t.verein(1, QStringLiteral("JC"), QStringLiteral("N"));
    auto starter = [&](const char* gewk, int anzahl) {
        for (int i = 0; i < anzahl; ++i)
            t.starter(QStringLiteral("S%1").arg(i), QStringLiteral("v"), QStringLiteral("U15"),
                      QString::fromLatin1(gewk), 1);
    };
    starter("-40", n);
    starter("ohne", 2);
    starter("-55", 2);
    starter("-50#A", 3);
}

// The enabled system buttons and the one checked.
QString systeme(QWidget& f)
{
    QStringList aktiv;
    QString gewaehlt;
    for (const QString& name : systemknoepfe) {
        auto* r = teil<QRadioButton>(f, qPrintable(name));
        if (r->isEnabled())
            aktiv << name.mid(2);
        if (r->isChecked())
            gewaehlt = name.mid(2);
    }
    return aktiv.join(QLatin1Char(' ')) + QStringLiteral(" / ") + gewaehlt;
}

void ankreuzen(QWidget& f, const char* name)
{
    teil<QCheckBox>(f, name)->setChecked(true);
}

int listenzeilen(TestDatenbank& t, const QString& gewk)
{
    return t.dm.wert(Sql("select count(*) from wk_liste where WLGEWK = ?", {gewk}))->toInt();
}

struct Druckauftrag {
    QStringList auftraege;
    void anbinden(TfrmWKListen& f)
    {
        f.drucken = [this](const QString& akid, const QString& gewk, const QString& ltyp, const Druckteile& teile) {
            auftraege << QStringLiteral("%1 %2 %3 %4%5%6")
                             .arg(akid, gewk, ltyp)
                             .arg(int(teile.hauptrunde))
                             .arg(int(teile.trostrunde))
                             .arg(int(teile.finalrunde));
        };
        f.drucken_stichkampf = [this](const QString& akid, const QString& gewk) {
            auftraege << QStringLiteral("Stichkampf %1 %2").arg(akid, gewk);
        };
    }
};

} // namespace

class TstTfrmWKListen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void init() { setze_ini_datei(QStringLiteral("/nonexistent/korvalis.ini")); }
    void cleanup() { setze_ini_datei(QString()); }

    void oeffnen_ohne_klasse()
    {
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Drucken Wettkampflisten"));
        QCOMPARE(text(f, "edtAKID"), QString());
        QCOMPARE(systeme(f), QStringLiteral(" / "));
        QVERIFY(teil<QRadioButton>(f, "rbAuto")->isEnabled());
        // Enter in the weight class completes it and counts its participants
        tippen(f, "edtAKID", QStringLiteral("u15"));
        tippen(f, "edtGEWK", QStringLiteral("40"));
        QTest::keyClick(f.edtGEWK, Qt::Key_Return);
        QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-40"));
        QCOMPARE(text(f, "edtANZA"), QStringLiteral("3"));
        QCOMPARE(systeme(f), QStringLiteral("Jeder DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Jeder"));
        // a new age class empties weight class and count
        tippen(f, "edtAKID", QStringLiteral("U1"));
        QCOMPARE(text(f, "edtGEWK"), QString());
        QCOMPARE(text(f, "edtANZA"), QString());
        QCOMPARE(systeme(f), QStringLiteral(" / "));
    }

    void systeme_nach_anzahl_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("systeme");
        QTest::newRow("6: Pool vorgewählt") << 6
            << QStringLiteral("Jeder Pool8 DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Pool8");
        QTest::newRow("2") << 2
            << QStringLiteral("Jeder BestOf3 DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Jeder");
        QTest::newRow("0") << 0 << QStringLiteral(" / ");
    }

    void systeme_nach_anzahl()
    {
        QFETCH(int, anzahl);
        QFETCH(QString, systeme);
        KV_TESTDB(t);
        turnier(t, anzahl);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-40"));
        f.show();
        QCOMPARE(text(f, "edtANZA"), QString::number(anzahl));
        QCOMPARE(::systeme(f), systeme);
    }

    void drucken_data()
    {
        QTest::addColumn<QStringList>("kreuze");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QStringList>("auftraege");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("Hauptrunde") << QStringList{QStringLiteral("chkHauptrunde")} << QString() << QList<int>{}
                                    << QStringList{QStringLiteral("U15 -40 JGJ03 100")} << 6;
        QTest::newRow("nur erzeugen") << QStringList{QStringLiteral("chkNew")} << QString() << QList<int>{}
                                      << QStringList{} << 6;
        QTest::newRow("KO gewählt") << QStringList{QStringLiteral("chkTrostrunde"), QStringLiteral("chkFinalrunde")}
                                    << QStringLiteral("rbKO32") << QList<int>{}
                                    << QStringList{QStringLiteral("U15 -40 KODT32 011")} << 32 + 14 + 43;
        QTest::newRow("keine Aktion") << QStringList{} << QString() << QList<int>{307} << QStringList{} << 0;
    }

    void drucken()
    {
        QFETCH(QStringList, kreuze);
        QFETCH(QString, system);
        QFETCH(QList<int>, meldungen);
        QFETCH(QStringList, auftraege);
        QFETCH(int, zeilen);
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckauftrag druck;
        druck.anbinden(f);
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-40"));
        f.show();
        for (const QString& k : kreuze)
            ankreuzen(f, qPrintable(k));
        if (!system.isEmpty())
            teil<QRadioButton>(f, qPrintable(system))->setChecked(true);
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), meldungen);
        QCOMPARE(druck.auftraege, auftraege);
        QCOMPARE(listenzeilen(t, QStringLiteral("-40")), zeilen);
    }

    void drucken_pruefungen_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<int>("meldung");
        QTest::newRow("Altersklasse") << QStringLiteral("U99") << QStringLiteral("-40") << 31002;
        QTest::newRow("Gewichtsklasse") << QStringLiteral("U15") << QStringLiteral("-99") << 31003;
        QTest::newRow("ohne Teilnehmer") << QStringLiteral("U15") << QStringLiteral("-46") << 31007;
    }

    void drucken_pruefungen()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.setze_klasse(akid, gewk);
        f.show();
        ankreuzen(f, "chkHauptrunde");
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(t.dm.wert(Sql("select count(*) from wk_liste"))->toInt(), 0);
    }

    // A class with a tie-break list is printed as it is and never regenerated here.
    void stichkampfliste()
    {
        KV_TESTDB(t);
        turnier(t, 3);
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (1, 'U15', '-40', 'STICHUP', 1, -1, 0, 1)"));
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckauftrag druck;
        druck.anbinden(f);
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-40"));
        f.show();
        ankreuzen(f, "chkHauptrunde");
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(druck.auftraege, QStringList{QStringLiteral("Stichkampf U15 -40")});
        ankreuzen(f, "chkNew");
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31073});
        QCOMPARE(druck.auftraege.size(), 1);
        QCOMPARE(listenzeilen(t, QStringLiteral("-40")), 1);
    }

    void alle_drucken_data()
    {
        QTest::addColumn<bool>("hauptrunde");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QStringList>("auftraege");
        QTest::addColumn<QString>("letzte");
        // every weight class of the age class with participants, except "ohne"
        // and the tie-break class, each with its default system
        QTest::newRow("Hauptrunde") << true << QList<int>{}
                                    << QStringList{QStringLiteral("U15 -40 POOL8 100"),
                                                   QStringLiteral("U15 -55 JGJ02 100")}
                                    << QStringLiteral("-55");
        // without a ticked part the run stops at the first class with participants
        QTest::newRow("keine Aktion") << false << QList<int>{307} << QStringList{} << QStringLiteral("-40");
    }

    void alle_drucken()
    {
        QFETCH(bool, hauptrunde);
        QFETCH(QList<int>, meldungen);
        QFETCH(QStringList, auftraege);
        QFETCH(QString, letzte);
        KV_TESTDB(t);
        turnier(t, 7);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckauftrag druck;
        druck.anbinden(f);
        f.show();
        tippen(f, "edtAKID", QStringLiteral("U15"));
        teil<QCheckBox>(f, "chkHauptrunde")->setChecked(hauptrunde);
        QVERIFY(klicken(f, "btnPrintAll"));
        QCOMPARE(t.meldungen.nummern(), meldungen);
        QCOMPARE(druck.auftraege, auftraege);
        QCOMPARE(text(f, "edtGEWK"), letzte);
        QCOMPARE(listenzeilen(t, QStringLiteral("ohne")), 0);
        QCOMPARE(listenzeilen(t, QStringLiteral("-50#A")), 0);
    }
};

QTEST_MAIN(TstTfrmWKListen)
#include "tst_tfrmwklisten.moc"
