// The mat set-up and the two hall boards offscreen on both engines: the
// set-up's checks and states, the overview's cells and colours as painted,
// the occupancy board's pages and colours, and the three menu items.

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "hallen_testdaten.h"
#include "scoreboard/ui/hallenanzeige_anbindung.h"
#include "scoreboard/ui/tfrmanzeigevorschau.h"
#include "scoreboard/ui/tfrmsetupvorschau.h"
#include "scoreboard/ui/tfrmvorschaumattenbelegung.h"
#include "scoreboard/web/hallenserver.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/masterdata/fenstertest.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

// Each private slot is one test, and each slot builds its own test database from scratch with
// KV_TESTDB and hallenturnier, so no slot depends on the state another one leaves behind.
class TestHallenfenster : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every slot below once for each row that test_engines adds here. As a result,
    // each check in this class repeats once per engine.
    void initTestCase_data() { test_engines(); }
    void setup_neu_und_aendern();
    void setup_pruefungen_data();
    void setup_pruefungen();
    void setup_loeschen_und_kopieren();
    void uebersicht_zellen_und_farben_data();
    void uebersicht_zellen_und_farben();
    void uebersicht_ohne_matten_und_tasten();
    void belegung_blaettert_und_faerbt();
    void menue_oeffnet_die_fenster();
    void menue_schaltet_den_webserver();
    void webserver_vor_den_startdialogen();
};

namespace {

// The members are built in declaration order, so fenster exists before k's initializer takes it.
// Putting k first would hand Kontext a member that is not yet built.
struct Umgebung {
    explicit Umgebung(TestDatenbank& t) : k{t.dm, t.lw, fenster} {}
    Fensteraufrufe fenster;
    Kontext k;
};

// The names are Latin-1 literals of object names. kontrolle looks the child up by that name inside
// the given window.
QPushButton* knopf(QWidget& w, const char* name)
{
    return kontrolle<QPushButton>(w, QString::fromLatin1(name));
}

QLineEdit* feld(QWidget& w, const char* name)
{
    return kontrolle<QLineEdit>(w, QString::fromLatin1(name));
}

// The mask 0xFFFFFF drops the alpha byte, so an opaque white pixel read as 0xFFFFFFFF compares as
// 0xFFFFFF. The test data can therefore give plain RGB values.
quint32 pixel(const QImage& bild, const QRect& zelle)
{
    // a corner of the cell, away from its centred text
    return bild.pixel(zelle.left() + 2, zelle.top() + 2) & 0xFFFFFF;
}

} // namespace

void TestHallenfenster::setup_neu_und_aendern()
{
    KV_TESTDB(t);
    hallenturnier(t);
    // With no mat assignment left, the set-up window opens without a record. That is why the group
    // box title, the checked "aktiv" box and the empty, editable key field below hold.
    t.ausfuehren(Sql("delete from matten_belegung"));
    Umgebung u(t);
    TfrmSetupVorschau w(u.k);
    aktivieren(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("KORVALIS - Setup Vorschau"));
    QCOMPARE(kontrolle<QGroupBox>(w, QStringLiteral("grpSatz"))->title(), QStringLiteral("Neuer Datensatz"));
    QVERIFY(kontrolle<QCheckBox>(w, QStringLiteral("chkAKTV"))->isChecked());
    QCOMPARE(feld(w, "edtMATT")->text(), QString());
    QVERIFY(!feld(w, "edtMATT")->isReadOnly());

    // Typing the first character puts the form into editing. Save and Cancel become active, while
    // Close, New and Delete stay locked until the record is saved or cancelled.
    tippen(feld(w, "edtMATT"), QStringLiteral("M7"));
    QVERIFY(knopf(w, "btnSave")->isEnabled());
    QVERIFY(knopf(w, "btnCancel")->isEnabled());
    QVERIFY(!knopf(w, "btnClose")->isEnabled());
    QVERIFY(!knopf(w, "btnNew")->isEnabled());
    QVERIFY(!knopf(w, "btnDelete")->isEnabled());
    tippen(feld(w, "edtTXT2"), QStringLiteral("Halle 2"));
    tippen(feld(w, "edtAKID"), HALLE_AK);
    tippen(feld(w, "edtGEWK"), QStringLiteral("-66"));
    tippen(feld(w, "edtKMPF"), QStringLiteral("1-4;7"));
    knopf(w, "btnSave")->click();
    // An empty message list after Save means no check on any of the typed fields raised a message.
    QCOMPARE(t.meldungen.meldungen.size(), 0);
    auto q = t.dm.abfrage(Sql("select MBTXT2, MBAKID, MBGEWK, MBKMPF, MBAKTV from matten_belegung where MBMATT = 'M7'"));
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QStringLiteral("Halle 2"));
    QCOMPARE(q->value(2).toString(), QStringLiteral("-66"));
    QCOMPARE(q->value(3).toString(), QStringLiteral("1-4;7"));
    QCOMPARE(q->value(4).toInt(), 1);
    // finish() releases the open result set before the window runs its next save on the same
    // table.
    q->finish();
    // After a successful save the window stays on the new record in change mode. The key field
    // becomes read-only and Close is enabled again.
    QCOMPARE(kontrolle<QGroupBox>(w, QStringLiteral("grpSatz"))->title(), QStringLiteral("Datensatz ändern"));
    QVERIFY(feld(w, "edtMATT")->isReadOnly());
    QVERIFY(knopf(w, "btnClose")->isEnabled());

    // change mode: "aktiv" off
    kontrolle<QCheckBox>(w, QStringLiteral("chkAKTV"))->click();
    knopf(w, "btnSave")->click();
    QCOMPARE(t.dm.wert(Sql("select MBAKTV from matten_belegung where MBMATT = 'M7'"))->toInt(), 0);
}

// Each row gives the field=value inputs typed after New, the message number the save must raise,
// and the object name of the field that must then hold the focus.
void TestHallenfenster::setup_pruefungen_data()
{
    QTest::addColumn<QStringList>("eingaben");
    QTest::addColumn<int>("meldung");
    QTest::addColumn<QString>("fokus");
    // hallenturnier already holds mat M1, so typing M1 again is a duplicate key.
    QTest::newRow("Matte vorhanden") << QStringList{"edtMATT=M1"} << 18001 << "edtMATT";
    // The row's value is two spaces, and the test expects the blank-only name to be rejected as an
    // empty mat.
    QTest::newRow("Matte leer") << QStringList{"edtMATT=  "} << 21001 << "edtMATT";
    QTest::newRow("Altersklasse ungültig") << QStringList{"edtMATT=M8", "edtAKID=U99"} << 31002 << "edtAKID";
    QTest::newRow("Gewichtsklasse ungültig")
        << QStringList{"edtMATT=M8", "edtAKID=U18 m", "edtGEWK=-99"} << 31003 << "edtGEWK";
}

void TestHallenfenster::setup_pruefungen()
{
    QFETCH(QStringList, eingaben);
    QFETCH(int, meldung);
    QFETCH(QString, fokus);
    KV_TESTDB(t);
    hallenturnier(t);
    Umgebung u(t);
    TfrmSetupVorschau w(u.k);
    aktivieren(w);
    knopf(w, "btnNew")->click();
    // Each entry is split at '='. For example, "edtAKID=U18 m" gives the field "edtAKID" and the
    // value "U18 m". A value containing '=' would lose everything after its second '=' because
    // only part 1 is typed.
    for (const QString& e : eingaben) {
        const QStringList teile = e.split(QLatin1Char('='));
        tippen(kontrolle<QLineEdit>(w, teile.at(0)), teile.at(1));
    }
    // The row count before Save lets the check after it prove that a rejected save writes nothing.
    const int vorher = t.dm.anzahl_Saetze(Sql("select * from matten_belegung"));
    knopf(w, "btnSave")->click();
    QCOMPARE(t.meldungen.letzte_nummer(), meldung);
    QCOMPARE(QApplication::focusWidget(), kontrolle<QWidget>(w, fokus));
    QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from matten_belegung")), vorher);
    // Leaving the field checks it too, unless the focus goes to "&Abbrechen".
    t.meldungen.leeren();
    ::fokus(knopf(w, "btnCancel"));
    QCOMPARE(t.meldungen.meldungen.size(), 0);
}

void TestHallenfenster::setup_loeschen_und_kopieren()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Umgebung u(t);
    TfrmSetupVorschau w(u.k);
    aktivieren(w);
    // The window opens on the first of the three assignments hallenturnier writes, which is M1.
    QCOMPARE(feld(w, "edtMATT")->text(), QStringLiteral("M1"));
    // Copy keeps the record's other fields, such as the weight class -60, but clears the key, so
    // the copy must get a new mat name before it can be saved.
    knopf(w, "btnCopy")->click();
    QCOMPARE(feld(w, "edtMATT")->text(), QString());
    QCOMPARE(feld(w, "edtGEWK")->text(), QStringLiteral("-60"));
    // Cancel leaves the copy unsaved and returns to M1, so the delete below acts on M1.
    knopf(w, "btnCancel")->click();

    // antworten scripts the reply to the confirmation question. false answers no, so the table
    // keeps its three rows.
    t.meldungen.antworten = {false};
    knopf(w, "btnDelete")->click();
    QCOMPARE(t.meldungen.fragen.last(), QStringLiteral("Diesen Datensatz löschen ?"));
    QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from matten_belegung")), 3);
    t.meldungen.antworten = {true};
    knopf(w, "btnDelete")->click();
    QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from matten_belegung where MBMATT = 'M1'")), 0);
    // After the deletion the window moves on to the next assignment, M2.
    QCOMPARE(feld(w, "edtMATT")->text(), QStringLiteral("M2"));
}

// seite_b and seite_w are the colours expected in the blue and white fighter cells. The
// blau_oben=1 row swaps the two values compared with the default row.
void TestHallenfenster::uebersicht_zellen_und_farben_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<quint32>("seite_b");
    QTest::addColumn<quint32>("seite_w");
    QTest::newRow("blau unten") << QString() << 0xFFFFFFu << 0xA6CAF0u;
    QTest::newRow("blau oben") << QStringLiteral("[anzeige]\nblau_oben=1\n") << 0xA6CAF0u << 0xFFFFFFu;
}

void TestHallenfenster::uebersicht_zellen_und_farben()
{
    QFETCH(QString, ini);
    QFETCH(quint32, seite_b);
    QFETCH(quint32, seite_w);
    KV_TESTDB(t);
    hallenturnier(t);
    // For the first row the ini text is empty, so the board reads its defaults.
    TestEinstellungen einstellungen(t.daten(), ini);
    Umgebung u(t);
    TfrmAnzeigeVorschau w(u.k);
    // The fixed size gives the grabbed image a known layout, and the pixel checks rely on the cell
    // rectangles that w.zelle reports for it.
    w.resize(1280, 720);
    QCOMPARE(w.windowTitle(), QStringLiteral("KORVALIS - Wettkampfübersicht"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.takt_ms(), 10000);
    QCOMPARE(w.raster().matten, 3);
    // grab() paints the window offscreen into an image. The same image serves every colour check
    // below.
    const QImage bild = w.grab().toImage();

    // M1: a decided fight and pending ones; M3 inactive: its header only.
    QCOMPARE(w.raster().zelle(0, 2).text, QStringLiteral("M1 / -60"));
    QVERIFY(!w.raster().zelle(6, 2).text.isEmpty());
    QCOMPARE(pixel(bild, w.zelle(2, 2)), seite_b);
    QCOMPARE(pixel(bild, w.zelle(4, 2)), seite_w);
    QCOMPARE(pixel(bild, w.zelle(8, 2)), seite_b);
    QCOMPARE(pixel(bild, w.zelle(10, 2)), seite_w);
    // A decided fight's result text starting with "0:" is treated as a white win, and its cell
    // must then carry seite_w. Any other result must carry seite_b.
    const bool weiss = w.raster().zelle(6, 2).text.startsWith(QLatin1String("0:"));
    QCOMPARE(pixel(bild, w.zelle(6, 2)), weiss ? seite_w : seite_b);
    QCOMPARE(pixel(bild, w.zelle(7, 2)), 0u);   // separator row
    QCOMPARE(pixel(bild, w.zelle(9, 3)), 0u);   // separator column
    QCOMPARE(w.raster().zelle(0, 6).text, QStringLiteral("M3 / -73"));
    // The inactive mat's fight cell stays white and empty in both colour layouts.
    QCOMPARE(pixel(bild, w.zelle(8, 6)), 0xFFFFFFu);
    QVERIFY(w.raster().zelle(8, 6).text.isEmpty());
}

void TestHallenfenster::uebersicht_ohne_matten_und_tasten()
{
    KV_TESTDB(t);
    hallenturnier(t);
    t.ausfuehren(Sql("delete from matten_belegung"));
    Umgebung u(t);
    TfrmAnzeigeVorschau w(u.k);
    // The error already appears while the board is constructed, because no mat is assigned.
    QCOMPARE(t.meldungen.letzte_nummer(), 31055);
    QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("Vorschau nicht korrekt konfiguriert (31055)"));
    QCOMPARE(w.raster().matten, 0);
    t.meldungen.leeren();
    w.aufbauen();  // the message on every refresh
    QCOMPARE(t.meldungen.letzte_nummer(), 31055);

    // A double click rebuilds the board.
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBAKTV) values (1, 'M1', ?, '-60', 1)",
                     {HALLE_AK}));
    // The window is activated first so the double click and the later key presses reach it.
    aktivieren(w);
    QTest::mouseDClick(&w, Qt::LeftButton);
    QCOMPARE(w.raster().matten, 1);

    // "q" shows the pause screen modally, "c" closes the board.
    ModalSkript skript;
    // The script rejects the first dialog shown, so the modal pause screen returns at once and the
    // test continues with the board still open.
    skript.dann([](QDialog& d) { d.reject(); });
    QTest::keyClick(&w, Qt::Key_Q);
    QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmOverlay")});
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_C);
    QVERIFY(!w.isVisible());
}

void TestHallenfenster::belegung_blaettert_und_faerbt()
{
    KV_TESTDB(t);
    hallenturnier(t);
    // seven mats: four panels
    for (const char* m : {"M4", "M5", "M6", "M7"})
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Matten', ?, ?, 0)",
                         {QString::fromLatin1(m), QStringLiteral("Matte ") + QString::fromLatin1(m + 1)}));
    // The update runs over every row of the Matten table, including the four mats just inserted.
    t.ausfuehren(Sql("update tabpos set TPWERT = 0 where TPTAB = 'Matten'"));
    t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Infotexte', '020', "
                     "'<img src=x>Siegerehrung <b>14</b> Uhr', 0)"));
    Umgebung u(t);
    TfrmVorschauMattenbelegung w(u.k);
    w.resize(1280, 720);
    aktivieren(w);
    QCOMPARE(w.takt_ms(), 7000);
    auto text = [&](const QString& name) { return kontrolle<QLabel>(w, name)->text(); };
    // texts from the database are no markup
    QCOMPARE(text(QStringLiteral("lblUeberschrift")), QStringLiteral("<img src=x>Siegerehrung <b>14</b> Uhr"));
    // QVERIFY2 names the offending label, so a failure shows which label would interpret markup.
    for (const QLabel* l : w.findChildren<QLabel*>())
        QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    QCOMPARE(text(QStringLiteral("lblMatte1")), QStringLiteral("M1"));
    QCOMPARE(text(QStringLiteral("lblBezeichnung1")), QStringLiteral("Matte 1"));
    QCOMPARE(text(QStringLiteral("lblKopf1")), QStringLiteral("Anz. Kämpfe"));
    QCOMPARE(text(QStringLiteral("lblKopf2")), QStringLiteral("offen / tot."));
    QVERIFY(kontrolle<QWidget>(w, QStringLiteral("pnlMatte4"))->isVisible());
    QCOMPARE(text(QStringLiteral("lblGK1_1")), QStringLiteral("-60"));
    QCOMPARE(text(QStringLiteral("lblAK1_1")), HALLE_AK);
    // Open fights are those with WLLPOS below 1000 and status 0 or 1. If the query counts 12, the
    // first label must start with "12 / ".
    const int offen = t.dm.wert(Sql("select count(*) from wk_liste where WLGEWK = '-60' and WLLPOS < 1000 and WLSTAT in (0, 1)"))->toInt();
    QVERIFY(text(QStringLiteral("lblZahl1_1")).startsWith(QString::number(offen) + QStringLiteral(" / ")));
    // -73 on M3: nothing decided, grey
    QCOMPARE(text(QStringLiteral("lblGK3_1")), QStringLiteral("-73"));
    // The grey colour comes from the label's style sheet, not from a palette.
    QVERIFY(kontrolle<QLabel>(w, QStringLiteral("lblGK3_1"))->styleSheet().contains(QLatin1String("#808080")));

    // first refresh: the headline only; second: the next page, mats 5 to 7
    w.aktualisieren();
    QCOMPARE(text(QStringLiteral("lblMatte1")), QStringLiteral("M1"));
    // Seven mats at four panels a page give two pages. The first page shows M1 to M4; this second
    // page shows M5 to M7 and leaves panel 4 and its class labels empty.
    w.aktualisieren();
    QCOMPARE(text(QStringLiteral("lblMatte1")), QStringLiteral("M5"));
    QCOMPARE(text(QStringLiteral("lblMatte3")), QStringLiteral("M7"));
    QCOMPARE(text(QStringLiteral("lblMatte4")), QString());
    QCOMPARE(text(QStringLiteral("lblGK1_1")), QString());
    // A refresh after the last page wraps back to the first page.
    w.aktualisieren();
    QCOMPARE(text(QStringLiteral("lblMatte1")), QStringLiteral("M1"));

    // a click on the headline closes the board
    QTest::mouseClick(kontrolle<QWidget>(w, QStringLiteral("lblUeberschrift")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TestHallenfenster::menue_oeffnet_die_fenster()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Umgebung u(t);
    TfrmMain haupt(u.k);
    // The test needs all three actions below to exist and be enabled after this call.
    hallenanzeige_anbinden(u.k, haupt);
    ModalSkript skript;
    // One scripted rejection per window opened from the menu. Each window is shown modally and
    // closed at once, and unerwartet counts any dialog beyond the script.
    for (int i = 0; i < 3; ++i)
        skript.dann([](QDialog& d) { d.reject(); });
    for (const char* punkt : {"mnuVorschauEinrichten", "mnuVorschau", "mnuMattenbelegung"}) {
        QAction* a = haupt.aktion(QString::fromLatin1(punkt));
        QVERIFY2(a && a->isEnabled(), punkt);
        a->trigger();
    }
    QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmSetupVorschau"), QStringLiteral("TfrmAnzeigeVorschau"),
                                          QStringLiteral("TfrmVorschauMattenbelegung")}));
    QCOMPARE(skript.unerwartet, 0);
}

void TestHallenfenster::menue_schaltet_den_webserver()
{
    KV_TESTDB(t);
    hallenturnier(t);
    quint16 port = 0;
    {
        QTcpServer frei;
        QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
        port = frei.serverPort();
    }
    TestEinstellungen einstellungen(t.daten(), QStringLiteral("[web]\naktiv=1\nport=%1\n").arg(port));
    Umgebung u(t);
    TfrmMain haupt(u.k);
    hallenanzeige_anbinden(u.k, haupt);
    QAction* a = haupt.aktion(QStringLiteral("mnuWebserver"));
    QVERIFY(a && a->isCheckable());
    QCOMPARE(a->text(), QStringLiteral("Webserver (Browser)"));

    // [web] aktiv=1: started with the program, without a message
    webserver_bei_start(u.k, haupt);
    QVERIFY(laufender_webserver());
    QCOMPARE(laufender_webserver()->port(), port);
    QVERIFY(a->isChecked());
    QCOMPARE(t.meldungen.meldungen.size(), 0);
    QNetworkAccessManager netz;
    QNetworkReply* r = netz.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))));
    // qWaitFor keeps the event loop running for up to 30 s, so the in-process web server can
    // answer the request.
    QVERIFY(QTest::qWaitFor([r] { return r->isFinished(); }, 30000));
    QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(r->readAll().contains("M1 / -60"));
    delete r;

    // Triggering the checkable action stops a running server and reports it in a message.
    a->trigger();  // off
    QVERIFY(!laufender_webserver());
    QVERIFY(!a->isChecked());
    QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("Webserver beendet."));

    // the port taken by someone else: a message, nothing running
    QTcpServer besetzt;
    // Holding the port here makes the next start fail. The error message of type "F" must name the
    // address and port that were refused.
    QVERIFY(besetzt.listen(QHostAddress::LocalHost, port));
    a->trigger();
    QVERIFY(!laufender_webserver());
    QVERIFY(!a->isChecked());
    QCOMPARE(t.meldungen.meldungen.last().art, QStringLiteral("F"));
    QVERIFY(t.meldungen.meldungen.last().text.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    // Closing the blocker frees the port, so the next trigger starts the server and reports its
    // URL.
    besetzt.close();
    a->trigger();
    QVERIFY(laufender_webserver());
    QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("Webserver gestartet: http://127.0.0.1:%1/").arg(port));
    // The last trigger stops the server, so no server is left running after this slot.
    a->trigger();
    QVERIFY(!laufender_webserver());
}

void TestHallenfenster::webserver_vor_den_startdialogen()
{
    KV_TESTDB(t);
    hallenturnier(t);
    quint16 port = 0;
    {
        QTcpServer frei;
        QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
        port = frei.serverPort();
    }
    // the program as main() starts it: nothing connected, nothing loaded
    Laufzeitwerte lw;
    Tdm dm(lw);
    TestHauptfenster s(t.daten(), dm, lw, QStringLiteral("[web]\naktiv=1\nport=%1\n").arg(port));
    hallenanzeige_anbinden(s.kontext, s.haupt);
    webserver_bei_start(s.kontext, s.haupt);
    QVERIFY(laufender_webserver());
    // the server reads `lw`: it stops before `lw` goes, whatever happens below
    const auto anhalten = qScopeGuard([&s] {
        if (laufender_webserver())
            s.haupt.aktion(QStringLiteral("mnuWebserver"))->trigger();
    });
    // The lambda asks /api/klassen for the class list. It returns the number of classes and writes
    // the HTTP status to its argument, or returns -1 when no answer arrives within 30 s.
    auto klassen = [port](int& status) {
        QNetworkAccessManager netz;
        QNetworkReply* r = netz.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/klassen").arg(port))));
        if (!QTest::qWaitFor([r] { return r->isFinished(); }, 30000))
            return -1;
        status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const int n = int(QJsonDocument::fromJson(r->readAll()).object().value(QStringLiteral("klassen")).toArray().size());
        delete r;
        return n;
    };

    // the competition choice holds the window; the pages are served all the same
    int im_dialog = 0;
    int klassen_im_dialog = -1;
    ModalSkript skript;
    // The script's step runs while TfrmWKLaden is shown modally, before OK loads a competition.
    // The answer it gets, 200 with no classes, shows that the pages are served while the dialog
    // waits.
    skript.dann([&](QDialog& d) {
        klassen_im_dialog = klassen(im_dialog);
        klick(d, "btnOK");
    });
    s.haupt.show();
    QVERIFY(s.haupt.starten());
    QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmWKLaden")});
    QCOMPARE(im_dialog, 200);
    QCOMPARE(klassen_im_dialog, 0);
    // then the pages show the competition chosen
    int status = 0;
    // QTRY polls for up to 10 s until the pages list the three classes of the chosen competition.
    QTRY_COMPARE_WITH_TIMEOUT(klassen(status), 3, 10000);
    QCOMPARE(status, 200);
}

// QTEST_MAIN creates a full application object, which the windows and grabs in this class need.
QTEST_MAIN(TestHallenfenster)
#include "tst_hallenfenster.moc"
