// The list management window driven through its controls, offscreen, on
// lists made by the list generation.
#include "core/rueckfragen.h"
#include "core/ui/modal.h"
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "lists/protokoll.h"
#include "lists/status_uebersicht.h"
#include "lists/ui/tfrmkaempfe.h"
#include "tests/lists/fensterhilfen.h"
#include "tests/lists/listen_testhilfe.h"
#include "tests/lists/listenzeilen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

namespace {

// U18 -60: Adler and Dorn of one club, Berg, Cordes; U18 -66: five of
// different clubs. Names sort in the order of strength.
void teilnehmer(TestDatenbank& t)
{
    // Sets up six clubs and three U18 classes. -73 gets no starters and later serves as the class
    // without a list.
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U18"));
    t.altersklasse(QStringLiteral("U21"));
    for (int los = 1; los <= 6; ++los)
        t.verein(los, QStringLiteral("Verein %1").arg(los), QStringLiteral("NJV"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-73"), 3);
    const QStringList klein{QStringLiteral("Adler"), QStringLiteral("Berg"), QStringLiteral("Cordes"), QStringLiteral("Dorn")};
    // Adler and Dorn share club 1, and the other -60 starters each have a club of their own.
    const QList<int> vereine{1, 2, 3, 1};
    for (int i = 0; i < klein.size(); ++i)
        t.starter(klein[i], QStringLiteral("V"), QStringLiteral("U18"), QStringLiteral("-60"), vereine[i]);
    const QStringList gross{QStringLiteral("Eck"), QStringLiteral("Falk"), QStringLiteral("Gold"), QStringLiteral("Horn"),
                            QStringLiteral("Igel")};
    for (int i = 0; i < gross.size(); ++i)
        t.starter(gross[i], QStringLiteral("W"), QStringLiteral("U18"), QStringLiteral("-66"), i + 2);
}

void liste(TestDatenbank& t, const QString& gewk, const QString& typ)
{
    Listenerzeugung erzeugung(t.dm);
    QString ltyp = typ;
    // `schreiben_liste` takes the list type by reference. The test checks it comes back unchanged,
    // so the requested type was used as given.
    QVERIFY2(erzeugung.schreiben_liste(QStringLiteral("U18"), gewk, ltyp, false), qPrintable(gewk));
    QCOMPARE(ltyp, typ);
}

// Both classes with their lists: -60 all-play-all, -66 double KO.
void mit_listen(TestDatenbank& t)
{
    teilnehmer(t);
    liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
    liste(t, QStringLiteral("-66"), QStringLiteral("DOPPELKO16"));
}

int offene_kaempfe(TestDatenbank& t, const QString& gewk)
{
    // Positions from 1000 up are excluded, and so are rows at status 5 or higher. What is left are
    // the undecided fights.
    return t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLLPOS < 1000 and WLSTAT < 5",
                                  {gewk}));
}

QString platz(TestDatenbank& t, const QString& name)
{
    // Yields an empty text when the starter has no row or no place.
    return t.dm.wert(Sql("select STPLTZ from starter where STWKNR = 1 and STNAME = ?", {name})).value_or(QVariant()).toString();
}

QTableWidget* kaempfe(QWidget& f)
{
    return teil<QTableWidget>(f, "grdKaempfe");
}

int gewaehlte_position(QWidget& f)
{
    // The fight position is the text of grid column 0 in the current row.
    return zelle(f, "grdKaempfe", kaempfe(f)->currentRow(), 0).toInt();
}

// Grid row of the fight at `lpos`; -1 when it is not shown.
int zeile_von(QWidget& f, int lpos)
{
    // Walks every grid row and compares column 0, so the result does not depend on how the grid is
    // sorted.
    for (int z = 0; z < kaempfe(f)->rowCount(); ++z)
        if (zelle(f, "grdKaempfe", z, 0).toInt() == lpos)
            return z;
    return -1;
}

int sort_von(TestDatenbank& t, const QString& gewk, int lpos)
{
    // Reads the call order (WLSORT) of one fight, or -1 when the row is missing.
    return t.dm.wert(Sql("select WLSORT from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLLPOS = ?", {gewk, lpos}))
        .value_or(-1).toInt();
}

int kleinster_offener_aufruf(TestDatenbank& t, const QString& gewk)
{
    // The smallest call order among fights at status 1, which is the fight the window should
    // select next.
    return t.dm.wert(Sql("select min(WLSORT) from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLSTAT = 1", {gewk}))
        .value_or(-1).toInt();
}

void enter(QWidget& f, const char* feld)
{
    // Sends Return to the line edit, which triggers the same handling as a user pressing Enter.
    QTest::keyClick(teil<QLineEdit>(f, feld), Qt::Key_Return);
}

// What another workstation does to the list while a window shows it.
enum class Anderswo { Ergebnis, Gegenergebnis, Storno, NeueListe };

// Winner, blue, white and status of one -60 fight. The defaulted `==` lets a test tell whether
// another workstation changed the fight.
struct Kampfstand {
    int sieger, blau, weis, stat;
    bool operator==(const Kampfstand&) const = default;
};

Kampfstand kampfstand(TestDatenbank& t, int lpos)
{
    auto q = t.dm.abfrage(Sql("select WLSTNR, WLBLAU, WLWEIS, WLSTAT from wk_liste where WLWKNR = 1 "
                              "and WLGEWK = '-60' and WLLPOS = ?", {lpos}));
    // A missing row gives -9 in every field, which cannot equal any stored state.
    if (!q || !q->next())
        return {-9, -9, -9, -9};
    return {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt()};
}

// The second workstation: its own connection and its own service.
void anderswo(TestDatenbank& t, Anderswo was, int lpos)
{
    // A separate `Laufzeitwerte` and `Tdm` with their own connection, so the window's objects
    // never see this write coming.
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    QVERIFY(dm.verbinden(t.daten()));
    Fortschreibung f(dm);
    const Kampfstand k = kampfstand(t, lpos);
    const QString ak = QStringLiteral("U18");
    const QString gk = QStringLiteral("-60");
    switch (was) {
    case Anderswo::Ergebnis:
        // Blue is entered as the winner of the still open fight.
        QCOMPARE(f.kampf_eintragen(ak, gk, lpos, k.blau, k.weis, QStringLiteral("10"), QStringLiteral("1:00"),
                                   QString(), false),
                 Schreibergebnis::Geschrieben);
        break;
    case Anderswo::Gegenergebnis:
        // cancelled and decided the other way round
        QCOMPARE(f.kampf_stornieren(ak, gk, lpos, k.sieger, k.blau, k.weis), Schreibergebnis::Geschrieben);
        // After the cancellation, the side that lost before is entered as the winner, and the old
        // winner as the loser.
        QCOMPARE(f.kampf_eintragen(ak, gk, lpos, k.sieger == k.blau ? k.weis : k.blau, k.sieger, QStringLiteral("07"),
                                   QStringLiteral("2:00"), QString(), false),
                 Schreibergebnis::Geschrieben);
        break;
    case Anderswo::Storno:
        QCOMPARE(f.kampf_stornieren(ak, gk, lpos, k.sieger, k.blau, k.weis), Schreibergebnis::Geschrieben);
        break;
    case Anderswo::NeueListe: {
        // drawn again in reverse order and generated anew
        QVERIFY(dm.Execute_SQL(Sql("update starter set STSORT = 10 - STSTNR where STWKNR = 1 and STGEWK = '-60'")));
        QString typ = QStringLiteral("JGJ04");
        QVERIFY(Listenerzeugung(dm).schreiben_liste(ak, gk, typ, true));
        break;
    }
    }
}

} // namespace

// Registers the enum so it can be a data column in `veraltetes_fenster_data`.
Q_DECLARE_METATYPE(Anderswo)

class TstTfrmKaempfe : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once per engine from `test_engines`.
    void initTestCase_data() { test_engines(); }

    // Every result of two weight classes entered through the window alone.
    void kleines_turnier()
    {
        KV_TESTDB(t);
        mit_listen(t);
        Umgebung u(t);
        // Opened directly on U18 -60, so the list loads without any input.
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Kämpfe (Listenführung)"));
        QVERIFY(t.meldungen.meldungen.isEmpty());
        QVERIFY(kaempfe(f)->isVisible());
        // Four starters in an all-play-all make 4·3/2 = 6 fights.
        QCOMPARE(kaempfe(f)->rowCount(), 6);
        // the fight of the two club mates is called first
        QStringList paar{text(f, "edtNameBlau"), text(f, "edtNameWeis")};
        // Sorting makes the check independent of which club mate is on blue.
        paar.sort();
        QCOMPARE(paar, (QStringList{QStringLiteral("Adler, V"), QStringLiteral("Dorn, V")}));
        QVERIFY(!teil<QWidget>(f, "pnlSchnell")->isVisible());
        // The quick-button panel is hidden until "chkAktive" is ticked.
        teil<QCheckBox>(f, "chkAktive")->click();
        QVERIFY(teil<QWidget>(f, "pnlSchnell")->isVisible());

        // all-play-all: the name first in the alphabet wins
        int eingegeben = 0;
        // The limit of 10 stops the loop if a click fails to decide a fight and the grid never
        // empties.
        while (kaempfe(f)->rowCount() > 0 && eingegeben < 10) {
            // Before each click, the selected fight must be the open one with the lowest call
            // order.
            QCOMPARE(sort_von(t, QStringLiteral("-60"), gewaehlte_position(f)), kleinster_offener_aufruf(t, QStringLiteral("-60")));
            // The alphabetically first name wins every fight. Adler then wins 3, Berg 2, Cordes 1
            // and Dorn 0, which gives places 1 to 4.
            const bool blau = text(f, "edtNameBlau") < text(f, "edtNameWeis");
            QVERIFY(klicken(f, blau ? "btnBlau10" : "btnWeis10"));
            ++eingegeben;
        }
        QCOMPARE(eingegeben, 6);
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 0);
        QCOMPARE(platz(t, QStringLiteral("Adler")), QStringLiteral("1."));
        QCOMPARE(platz(t, QStringLiteral("Berg")), QStringLiteral("2."));
        QCOMPARE(platz(t, QStringLiteral("Cordes")), QStringLiteral("3."));
        QCOMPARE(platz(t, QStringLiteral("Dorn")), QStringLiteral("4."));
        // Message 310 is the only one raised while the whole class is entered.
        QCOMPARE(t.meldungen.nummern(), QList<int>{310});
        // The quick button stores its Wertung "10" with the time "0:00".
        QCOMPARE(t.dm.wert(Sql("select WLWRTG || '/' || WLZEIT from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = 1"))
                     .value_or(QVariant()).toString(),
                 QStringLiteral("10/0:00"));

        // the double KO of five: byes are decided by the window itself
        tippen(f, "edtGEWK", QStringLiteral("-66"));
        QVERIFY(!kaempfe(f)->isVisible());
        enter(f, "edtGEWK");
        QVERIFY(kaempfe(f)->isVisible());
        eingegeben = 0;
        // A fight against a bye is never selected, so every fight the loop clicks has two named
        // fighters.
        while (kaempfe(f)->rowCount() > 0 && eingegeben < 40) {
            QVERIFY(text(f, "edtNameBlau") != QStringLiteral(" - kampflos - "));
            QVERIFY(text(f, "edtNameWeis") != QStringLiteral(" - kampflos - "));
            QVERIFY(klicken(f, "btnBlau7"));
            ++eingegeben;
        }
        // Five entrants in a double KO need more than four decided fights.
        QVERIFY(eingegeben > 4);
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-66")), 0);
        QVERIFY(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLTEXT = 'kampflos'")) > 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1 and STGEWK = '-66' and STPLTZ = '1.'")), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1 and STGEWK = '-66' and STPLTZ = '2.'")), 1);
        // Every fight clicked carries "07" from btnBlau7, while byes are stored with "kampflos".
        // So the count of "07" fights equals the number of clicks exactly.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLLPOS < 1000 "
                                        "and WLSTAT = 5 and WLWRTG = '07'")),
                 eingegeben);

        // the overview now sees both classes finished
        QVERIFY(status_automatik(t.dm, QStringLiteral("U18")));
        const auto klassen = gewichtsklassen_lesen(t.dm, QStringLiteral("U18"));
        QCOMPARE(klassen->at(0).status, 8);
        QCOMPARE(klassen->at(1).status, 8);
    }

    // Every input field is limited to its column (a long Wertung used to fail on PostgreSQL only).
    void felder_so_breit_wie_spalten()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        // Each field's maximum length must match its column width.
        const std::pair<const char*, int> breiten[] = {{"edtAKID", 20}, {"edtGEWK", 10}, {"edtWRTG", 20},
                                                       {"edtZEIT", 20}, {"edtTEXT", 255}};
        for (const auto& [feld, breite] : breiten)
            QCOMPARE(teil<QLineEdit>(f, feld)->maxLength(), breite);
    }

    void ergebnis_pruefen_und_zustaende()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        auto* box = teil<QGroupBox>(f, "gbErgebnis");
        QCOMPARE(box->title(), QStringLiteral("Ergebnis eintragen"));
        QVERIFY(!teil<QPushButton>(f, "btnReset")->isEnabled());
        QVERIFY(!teil<QPushButton>(f, "btnAnzeige")->isEnabled());
        const int lpos = gewaehlte_position(f);

        // An empty Wertung is refused with 31046 before anything is written.
        tippen(f, "edtWRTG", QString());
        QVERIFY(klicken(f, "btnSave"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31046});
        teil<QRadioButton>(f, "rbWeis")->click();
        QVERIFY(klicken(f, "btnSave"));
        // Choosing a winner is not enough: the save is refused with 21001 until a time is given. A
        // time made only of blanks is refused as well.
        QCOMPARE(t.meldungen.letzte_nummer(), 21001);
        tippen(f, "edtWRTG", QStringLiteral("05"));
        tippen(f, "edtZEIT", QStringLiteral("   "));
        QVERIFY(klicken(f, "btnSave"));
        QCOMPARE(t.meldungen.nummern(), (QList<int>{31046, 21001, 21001}));
        // None of the refused saves wrote anything, so all 6 fights are still open.
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 6);

        tippen(f, "edtZEIT", QStringLiteral("2:31"));
        tippen(f, "edtTEXT", QStringLiteral("Hansoku-make"));
        teil<QCheckBox>(f, "chkDel")->click();
        QVERIFY(klicken(f, "btnSave"));
        // The valid save adds no message to the three already raised.
        QCOMPARE(t.meldungen.nummern().size(), 3);
        auto gespeichert = t.dm.abfrage(Sql("select WLSTNR, WLWEIS, WLWRTG, WLZEIT, WLTEXT, WLDEL, WLSTAT from wk_liste "
                                                  "where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = ?", {lpos}));
        QVERIFY(gespeichert && gespeichert->next());
        // White was chosen, so the stored winner equals the white fighter.
        QCOMPARE(gespeichert->value(0).toInt(), gespeichert->value(1).toInt());  // fighter (2) won
        QCOMPARE(gespeichert->value(2).toString(), QStringLiteral("05"));
        QCOMPARE(gespeichert->value(3).toString(), QStringLiteral("2:31"));
        QCOMPARE(gespeichert->value(4).toString(), QStringLiteral("Hansoku-make"));
        QCOMPARE(gespeichert->value(5).toInt(), 1);
        QCOMPARE(gespeichert->value(6).toInt(), 5);
        // the next pending fight is selected
        QVERIFY(gewaehlte_position(f) != lpos);
        QCOMPARE(sort_von(t, QStringLiteral("-60"), gewaehlte_position(f)), kleinster_offener_aufruf(t, QStringLiteral("-60")));

        // a decided fight can only be cancelled
        kaempfe(f)->setCurrentCell(zeile_von(f, lpos), 0);
        QCOMPARE(box->title(), QStringLiteral("Kampf ist bearbeitet"));
        QCOMPARE(zelle(f, "grdKaempfe", kaempfe(f)->currentRow(), 8), QStringLiteral("entschieden"));
        QVERIFY(teil<QRadioButton>(f, "rbWeis")->isChecked());
        QVERIFY(teil<QCheckBox>(f, "chkDel")->isChecked());
        QVERIFY(!teil<QPushButton>(f, "btnSave")->isEnabled());
        QVERIFY(!teil<QPushButton>(f, "btnCancel")->isEnabled());
        QVERIFY(teil<QPushButton>(f, "btnReset")->isEnabled());
        QVERIFY(teil<QLineEdit>(f, "edtWRTG")->isReadOnly());
    }

    void zuruecksetzen_behaelt_den_kampf()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        // decide two fights, then go back to the first one decided
        for (int i = 0; i < 2; ++i) {
            teil<QRadioButton>(f, "rbBlau")->click();
            tippen(f, "edtWRTG", QStringLiteral("10"));
            tippen(f, "edtZEIT", QStringLiteral("1:00"));
            QVERIFY(klicken(f, "btnSave"));
        }
        t.meldungen.leeren();
        kaempfe(f)->setCurrentCell(0, 0);
        const int lpos = gewaehlte_position(f);
        // The fight's call order differs from its position, so the later check of
        // `gemerkter_aufruf` shows which of the two values the window keeps.
        QVERIFY(sort_von(t, QStringLiteral("-60"), lpos) != lpos);
        QCOMPARE(zelle(f, "grdKaempfe", 0, 8), QStringLiteral("entschieden"));

        // The first answer is no, so the first Reset click must leave the fight decided.
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnReset"));
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Dieses Kampf anulieren ?")});
        QCOMPARE(zelle(f, "grdKaempfe", 0, 8), QStringLiteral("entschieden"));

        // The answers given for the first click are used up, so this click goes through and resets
        // the fight.
        QVERIFY(klicken(f, "btnReset"));
        QCOMPARE(gewaehlte_position(f), lpos);
        // After a reset the window keeps this fight selected and remembers its call order.
        QCOMPARE(f.gemerkter_aufruf(), sort_von(t, QStringLiteral("-60"), lpos));
        QCOMPARE(zelle(f, "grdKaempfe", kaempfe(f)->currentRow(), 8), QStringLiteral("anstehend"));
        QCOMPARE(teil<QGroupBox>(f, "gbErgebnis")->title(), QStringLiteral("Ergebnis eintragen"));
        // Six fights minus two decided plus one reset leaves 5 open.
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 5);
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }

    // A window whose list is older than the database: a result or a
    // cancellation for a fight that another workstation has decided,
    // cancelled or regenerated meanwhile writes nothing, says so (3018) and
    // reloads with the fight still selected.
    void veraltetes_fenster_data()
    {
        // `was` picks what the second workstation does to the fight the window still shows.
        QTest::addColumn<Anderswo>("was");
        QTest::addColumn<bool>("storno");  // the window cancels instead of entering
        QTest::newRow("zweimal entschieden") << Anderswo::Ergebnis << false;
        QTest::newRow("nach neuer Liste") << Anderswo::NeueListe << false;
        QTest::newRow("storno nach Gegenergebnis") << Anderswo::Gegenergebnis << true;
        QTest::newRow("storno nach Storno") << Anderswo::Storno << true;
    }
    void veraltetes_fenster()
    {
        QFETCH(Anderswo, was);
        QFETCH(bool, storno);
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        const int lpos = gewaehlte_position(f);
        // For the cancelling cases, the window first decides the fight itself and then reselects
        // it, so Reset refers to a fight it saw as decided.
        if (storno) {
            teil<QRadioButton>(f, "rbBlau")->click();
            tippen(f, "edtWRTG", QStringLiteral("10"));
            tippen(f, "edtZEIT", QStringLiteral("1:00"));
            QVERIFY(klicken(f, "btnSave"));
            kaempfe(f)->setCurrentCell(zeile_von(f, lpos), 0);
        }
        // The state the window saw, taken before the other workstation writes.
        const Kampfstand gesehen = kampfstand(t, lpos);
        anderswo(t, was, lpos);
        // A failed check inside `anderswo` returns only from the helper. This line stops the test
        // from going on with a half-done setup.
        if (QTest::currentTestFailed())
            return;
        const Kampfstand danach = kampfstand(t, lpos);
        QVERIFY(danach != gesehen);
        // A snapshot of the whole list. The stale action must leave it exactly as it is.
        const QStringList vorher = listenzustand(t.dm, QStringLiteral("U18"), QStringLiteral("-60"));
        t.meldungen.leeren();

        if (storno) {
            QVERIFY(klicken(f, "btnReset"));
        } else {
            teil<QRadioButton>(f, "rbWeis")->click();
            tippen(f, "edtWRTG", QStringLiteral("05"));
            tippen(f, "edtZEIT", QStringLiteral("3:00"));
            QVERIFY(klicken(f, "btnSave"));
        }
        QCOMPARE(t.meldungen.nummern(), QList<int>{3018});
        QCOMPARE(listenzustand(t.dm, QStringLiteral("U18"), QStringLiteral("-60")), vorher);
        // reloaded: the fight keeps its selection (a new list has new call
        // orders) and shows how it stands now
        if (was != Anderswo::NeueListe)
            QCOMPARE(gewaehlte_position(f), lpos);
        // Status column 8 must show how the fight stands after the other workstation, not what the
        // window saw.
        QCOMPARE(zelle(f, "grdKaempfe", zeile_von(f, lpos), 8),
                 danach.stat == 5 ? QStringLiteral("entschieden") : QStringLiteral("anstehend"));
    }

    // The cancellation question names the later fights it resets, and they are
    // exactly those whose results go.
    void zuruecksetzen_nennt_spaetere_kaempfe()
    {
        KV_TESTDB(t);
        // Records the detail texts of the questions, which hold the list of later fights.
        RueckfragenRekorder r;
        mit_listen(t);
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-66"));
        f.show();
        teil<QCheckBox>(f, "chkAktive")->click();
        // blue wins every fight until the first winner has won again
        const int erster = gewaehlte_position(f);
        const QString sieger = text(f, "edtNameBlau");
        QVERIFY(klicken(f, "btnBlau10"));
        // The cap of 6 extra clicks stops the loop once nothing is open.
        for (int i = 0; i < 6 && offene_kaempfe(t, QStringLiteral("-66")) > 0; ++i)
            QVERIFY(klicken(f, "btnBlau10"));
        // Unticking the panel again before selecting an older fight in the grid.
        teil<QCheckBox>(f, "chkAktive")->click();
        int zeile = -1;
        for (int z = 0; z < kaempfe(f)->rowCount(); ++z)
            if (zelle(f, "grdKaempfe", z, 0).toInt() == erster)
                zeile = z;
        QVERIFY(zeile >= 0);
        kaempfe(f)->setCurrentCell(zeile, 0);
        // the decided fights between two participants (fights against a bye do not count)
        auto entschieden = [&] {
            QList<int> l;
            auto q = t.dm.abfrage(Sql("select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLLPOS < 1000 "
                                      "and WLBLAU > 0 and WLWEIS > 0 and WLSTAT >= 5 order by WLLPOS"));
            while (q && q->next())
                l << q->value(0).toInt();
            return l;
        };
        const QList<int> vorher = entschieden();

        t.meldungen.leeren();
        r.einzelheiten.clear();
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnReset"));
        // Answering no still shows the question and its details, and changes no result.
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Dieses Kampf anulieren ?")});
        QCOMPARE(r.einzelheiten.size(), 1);
        // The first line is a fixed header. Each further line names one later fight that will be
        // reset.
        QStringList folgen = r.einzelheiten.first().split(QLatin1Char('\n'));
        QCOMPARE(folgen.takeFirst(), QStringLiteral("Damit werden auch die Ergebnisse dieser späteren Kämpfe zurückgesetzt:"));
        QVERIFY(!folgen.isEmpty());
        QVERIFY2(std::any_of(folgen.cbegin(), folgen.cend(), [&](const QString& f) { return f.contains(sieger); }),
                 qPrintable(folgen.join(QLatin1Char('|'))));
        QCOMPARE(entschieden(), vorher);

        // The second click has no prepared answer left, so it performs the reset.
        QVERIFY(klicken(f, "btnReset"));
        QList<int> genannt{erster};
        for (const QString& zeile : std::as_const(folgen))
            genannt << zeile.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(' '), 1).toInt();
        QList<int> zurueckgesetzt;
        const QList<int> nachher = entschieden();
        // `vorher` is in WLLPOS order, so `zurueckgesetzt` needs no sort, while `genannt` does.
        for (int lpos : vorher)
            if (!nachher.contains(lpos))
                zurueckgesetzt << lpos;
        std::sort(genannt.begin(), genannt.end());
        // The fights named in the question, plus the selected one, must be exactly those whose
        // results were reset.
        QCOMPARE(zurueckgesetzt, genannt);
    }

    // A double click on a quick button enters one result, not a second one
    // for the fight shown after the reload; a click whose fight changed
    // between press and release enters nothing.
    void schnellknopf_nur_fuer_den_gezeigten_kampf()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        // Mouse events sent to the window handle need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        teil<QCheckBox>(f, "chkAktive")->click();
        QPushButton* knopf = teil<QPushButton>(f, "btnBlau10");
        // The button centre in window coordinates, for the double click sent to the whole window.
        const QPoint mitte = knopf->mapTo(&f, knopf->rect().center());

        // The two clicks decide only one fight, and the newly selected fight stays pending.
        QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, mitte);
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 5);
        QCOMPARE(zelle(f, "grdKaempfe", kaempfe(f)->currentRow(), 8), QStringLiteral("anstehend"));

        QTest::mousePress(knopf, Qt::LeftButton);
        // The selection changes between press and release, so the release must not enter a result
        // for either fight.
        kaempfe(f)->setCurrentCell(kaempfe(f)->rowCount() - 1, 0);
        QTest::mouseRelease(knopf, Qt::LeftButton);
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 5);
    }

    // Enter in a result field saves; the focus goes to the grid on the next fight.
    void enter_speichert_und_fokus_auf_dem_raster_data()
    {
        QTest::addColumn<QString>("feld");
        // Each row presses Enter in a different result field.
        QTest::newRow("Wertung") << "edtWRTG";
        QTest::newRow("Kampfdauer") << "edtZEIT";
        QTest::newRow("Bemerkung") << "edtTEXT";
    }

    void enter_speichert_und_fokus_auf_dem_raster()
    {
        QFETCH(QString, feld);
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        const int erster = gewaehlte_position(f);
        teil<QRadioButton>(f, "rbWeis")->click();
        tippen(f, "edtWRTG", QStringLiteral("7"));
        tippen(f, "edtZEIT", QStringLiteral("2:10"));
        // Return is sent with the field focused, the same as a user typing.
        teil<QLineEdit>(f, qPrintable(feld))->setFocus();
        enter(f, qPrintable(feld));
        // No message is raised and exactly one fight is decided.
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(offene_kaempfe(t, QStringLiteral("-60")), 5);
        // After saving, the focus moves to the grid, which shows the next pending fight.
        QCOMPARE(f.focusWidget(), kaempfe(f));
        QVERIFY(gewaehlte_position(f) != erster);
        QCOMPARE(zelle(f, "grdKaempfe", kaempfe(f)->currentRow(), 8), QStringLiteral("anstehend"));
    }

    void klassen_pruefen()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        liste(t, QStringLiteral("-60"), QStringLiteral("JGJ04"));
        Umgebung u(t);
        {
            // a class without a list: nothing on opening, 3004 when asked
            TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-73"));
            f.show();
            QVERIFY(t.meldungen.meldungen.isEmpty());
            QVERIFY(!kaempfe(f)->isVisible());
            // Only an explicit refresh reports 3004. Opening the window stays silent.
            QVERIFY(klicken(f, "btnRefresh"));
            QCOMPARE(t.meldungen.nummern(), QList<int>{3004});
        }
        t.meldungen.leeren();
        // Opened without a class, so nothing loads and nothing is reported.
        TfrmKaempfe f(u.k);
        f.show();
        QVERIFY(t.meldungen.meldungen.isEmpty());
        tippen(f, "edtAKID", QStringLiteral("U99"));
        enter(f, "edtAKID");
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
        // a part of a code that names one class is taken, with the stored code
        tippen(f, "edtAKID", QStringLiteral("u1"));
        tippen(f, "edtGEWK", QStringLiteral("99"));
        enter(f, "edtGEWK");
        QCOMPARE(t.meldungen.nummern(), (QList<int>{31002, 31003}));
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U18"));
        // "60" matches only -60, so the field is rewritten and the list loads without a new
        // message.
        tippen(f, "edtGEWK", QStringLiteral("60"));
        enter(f, "edtGEWK");
        QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-60"));
        QVERIFY(kaempfe(f)->isVisible());
        QCOMPARE(t.meldungen.nummern().size(), 2);
    }

    void kampflos_und_tabelle()
    {
        KV_TESTDB(t);
        mit_listen(t);
        // a bye decided while the list stood: the window's reload decides it again
        t.ausfuehren(Sql("update wk_liste set WLSTAT = 0, WLSTNR = -1 where WLWKNR = 1 and WLGEWK = '-66' and WLLPOS < 1000 "
                         "and (WLBLAU = 0 or WLWEIS = 0)"));
        Umgebung u(t);
        QStringList tabellen;
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-66"));
        // Replaces the table action with a recorder of the age and weight codes passed to it.
        f.tabelle = [&](const QString& a, const QString& g) { tabellen << a + g; };
        f.show();
        // The table button is disabled for -66, which holds a double KO list.
        QVERIFY(!teil<QPushButton>(f, "btnTabelle")->isEnabled());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLLPOS < 1000 "
                                        "and (WLBLAU = 0 or WLWEIS = 0) and WLBLAU >= 0 and WLWEIS >= 0 and WLSTAT < 5")),
                 0);
        int freilos = -1;
        // Stops at the first grid row where either side is a bye.
        for (int z = 0; z < kaempfe(f)->rowCount() && freilos < 0; ++z) {
            kaempfe(f)->setCurrentCell(z, 0);
            if (text(f, "edtNameWeis") == QStringLiteral(" - kampflos - ") || text(f, "edtNameBlau") == QStringLiteral(" - kampflos - "))
                freilos = z;
        }
        QVERIFY(freilos >= 0);
        QCOMPARE(zelle(f, "grdKaempfe", freilos, 8), QStringLiteral("entschieden"));
        // A reloaded bye is stored with Wertung 10 and the text "kampflos".
        QCOMPARE(text(f, "edtWRTG"), QStringLiteral("10"));
        QCOMPARE(text(f, "edtTEXT"), QStringLiteral("kampflos"));

        tippen(f, "edtGEWK", QStringLiteral("-60"));
        enter(f, "edtGEWK");
        QVERIFY(klicken(f, "btnTabelle"));
        QCOMPARE(tabellen, QStringList{QStringLiteral("U18-60")});
        // an edited class field leaves no way into the table of the class loaded before
        tippen(f, "edtAKID", QStringLiteral("U21"));
        QVERIFY(!klicken(f, "btnTabelle"));
        tippen(f, "edtAKID", QStringLiteral("U18"));
        // Enter reloads the -60 class, and the table opens for it again.
        enter(f, "edtGEWK");
        QVERIFY(klicken(f, "btnTabelle"));
        QCOMPARE(tabellen, (QStringList{QStringLiteral("U18-60"), QStringLiteral("U18-60")}));

        // the table window itself, with the class filled in
        TfrmKaempfe mit_tabelle(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        mit_tabelle.show();
        ModalSkript skript;
        skript.dann([](QDialog& tabelle) {
            QCOMPARE(text(tabelle, "edtGEWK"), QStringLiteral("-60"));
            tabelle.reject();
        });
        QVERIFY(klicken(mit_tabelle, "btnTabelle"));
        QCOMPARE(skript.gezeigt.size(), 1);
    }

    void protokoll_loeschen_und_bearbeiten()
    {
        KV_TESTDB(t);
        mit_listen(t);
        Umgebung u(t);
        TfrmKaempfe f(u.k, QStringLiteral("U18"), QStringLiteral("-60"));
        f.show();
        const int lpos = gewaehlte_position(f);
        // 65 seconds show as "1:05". The entry added for -66 under the same fight number must not
        // appear here.
        protokoll_einfuegen(t, QStringLiteral("-60"), lpos, 65, QStringLiteral("Wazaari für blau "), QStringLiteral("3"));
        protokoll_einfuegen(t, QStringLiteral("-66"), lpos, 12, QStringLiteral("andere Klasse"), QStringLiteral("1"));
        // The refresh is needed because both entries were written after the window loaded.
        QVERIFY(klicken(f, "btnRefresh"));
        auto* protokoll = teil<QTableWidget>(f, "grdProtokoll");
        QCOMPARE(protokoll->rowCount(), 1);
        QCOMPARE(zelle(f, "grdProtokoll", 0, 0), QStringLiteral("1:05"));

        // double click: the editor of this fight; the box is filled again afterwards
        ModalSkript skript;
        skript.dann([&](QDialog& editor) {
            QCOMPARE(text(editor, "edtLPOS"), QString::number(lpos));
            QCOMPARE(text(editor, "edtGEWK"), QStringLiteral("-60"));
            // The editor shows a second, empty row, and filling it adds the second entry the grid
            // shows after closing.
            teil<QTableWidget>(editor, "grdProtokoll")->item(1, 0)->setText(QStringLiteral("0:30"));
            teil<QTableWidget>(editor, "grdProtokoll")->item(1, 1)->setText(QStringLiteral("Shido für weiss "));
            QVERIFY(klicken(editor, "btnSave"));
            QVERIFY(klicken(editor, "btnClose"));
        });
        const QPoint punkt = protokoll->visualItemRect(protokoll->item(0, 0)).center();
        // A single click selects the item, then the double click opens the editor.
        QTest::mouseClick(protokoll->viewport(), Qt::LeftButton, {}, punkt);
        QTest::mouseDClick(protokoll->viewport(), Qt::LeftButton, {}, punkt);
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmEditProtokoll")});
        QCOMPARE(protokoll->rowCount(), 2);

        // The first delete is answered no and keeps both rows. The second delete has no prepared
        // answer left and removes them.
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnProtLoeschen"));
        QCOMPARE(protokoll->rowCount(), 2);
        QVERIFY(klicken(f, "btnProtLoeschen"));
        QCOMPARE(t.meldungen.fragen, (QStringList{QStringLiteral("Protokoll löschen"), QStringLiteral("Protokoll löschen")}));
        QCOMPARE(protokoll->rowCount(), 0);
        QCOMPARE(protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-60"), lpos)->size(), 0);
        // the same fight number of another weight class keeps its protocol
        QCOMPARE(protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-66"), lpos)->size(), 1);
    }

    void farben_der_schnellknoepfe()
    {
        KV_TESTDB(t);
        teilnehmer(t);
        Umgebung u(t);
        // `blau_oben` is flipped between two windows, and the blue background follows it from
        // btnBlau10 to btnWeis1.
        for (bool oben : {true, false}) {
            t.lw.blau_oben = oben;
            TfrmKaempfe f(u.k);
            const QString eins = teil<QPushButton>(f, "btnBlau10")->styleSheet();
            const QString zwei = teil<QPushButton>(f, "btnWeis1")->styleSheet();
            QCOMPARE(eins.contains(QStringLiteral("background-color: blue")), oben);
            QCOMPARE(zwei.contains(QStringLiteral("background-color: blue")), !oben);
            QCOMPARE(eins.contains(QStringLiteral("; color: white;")), oben);
        }
    }
};

QTEST_MAIN(TstTfrmKaempfe)
#include "tst_tfrmkaempfe.moc"
