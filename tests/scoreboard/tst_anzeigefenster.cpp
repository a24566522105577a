// The display, the control panel, the text screen and the pause screen,
// offscreen and by objectName. The board runs without database here; what
// it does with the database is tested in tst_anzeigedienst.

#include "core/einstellungen.h"
#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/ui/tfrmanzeigestrg.h"
#include "scoreboard/ui/tfrmanzeigetext.h"
#include "scoreboard/ui/tfrmmainanzeige.h"
#include "scoreboard/ui/tfrmoverlay.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs these private slots in declaration order, initTestCase first, and each data
// function supplies the rows for the slot of the same name without the suffix.
class TestAnzeigefenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void einstellungen_aus_der_datei();
    void tasten_der_tastatur_data();
    void tasten_der_tastatur();
    void anzeige_zeigt_den_stand();
    void steuerung_sendet_die_tasten_data();
    void steuerung_sendet_die_tasten();
    void shido_h_zuruecknehmen_oeffnet();
    void naechster_kampf_waehrend_des_kampfes();
    void steuerung_mit_anzeige_geoeffnet();
    void pause_zweimal();
    void schliessen_fragt_nach_kampfbeginn();
    void gong_datei_fehlt();
    void textschirm_verkleinert_lange_namen();
    void pausenbilder_im_wechsel();
    void namen_wie_getippt_data();
    void namen_wie_getippt();
    void offline_nur_in_der_steuerung();
};

namespace {

// Builds a display on a board that has no connection (the nullptr) and a hand-driven clock.
// Members are constructed in declaration order, not in the order of the initializer list, so lw
// must stay above dm and k, and uhr and k above tafel and anzeige.
struct Aufbau {
    explicit Aufbau(const AnzeigeEinstellungen& e = AnzeigeEinstellungen{}, const Regeln& r = Regeln{})
        : k{dm, lw, fenster}
        , tafel(uhr, nullptr, e, r)
        , anzeige(k, tafel)
    {
        // A fixed window size gives the layout a definite geometry even when the window is never
        // shown.
        anzeige.resize(1280, 720);
    }
    // Runtime values shared by dm and by the context k that the display receives.
    Laufzeitwerte lw;
    Tdm dm{lw};
    Fensteraufrufe fenster;
    Kontext k;
    // Clock whose time the tests set by hand through its ms field, so the board only advances when
    // takt is called.
    HandUhr uhr;
    Tafel tafel;
    TfrmMainAnzeige anzeige;
    // Declared after anzeige, so the recorder is constructed only once the display has been built.
    MeldungsRekorder meldungen;

    // text, sichtbar and feld use the lookup result directly; only klick stops with a message
    // naming a missing button.
    QString text(const char* name) const { return anzeige.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    bool sichtbar(const char* name) const
    {
        // isHidden reads only the widget's own hide flag, so the check works on a child label
        // whether or not its window is shown.
        return !anzeige.findChild<QWidget*>(QString::fromLatin1(name))->isHidden();
    }
    // Reads a line edit of the control panel, not of the display.
    QString feld(const char* name)
    {
        return anzeige.steuerung().findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    void klick(const char* name)
    {
        auto* k = anzeige.steuerung().findChild<QPushButton*>(QString::fromLatin1(name));
        if (!k)
            qFatal("Knopf %s fehlt", name);
        // click() acts like a user press and emits clicked; a disabled button ignores it.
        k->click();
    }
};

} // namespace

void TestAnzeigefenster::initTestCase()
{
    // Requests for Arial Black are served by Liberation Sans, so the font-size and text-width
    // checks further down measure with a font that is installed.
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
}

void TestAnzeigefenster::einstellungen_aus_der_datei()
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("korvalis.ini"));
    QFile ini(pfad);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Each entry probes a parsing rule: a colour with "$" and six digits, one without "$", one
    // with five digits, correction values inside and outside their range, a screen number that is
    // not a number, text with trailing spaces, and rule switches that the preset regelwerk=2018
    // overrides.
    ini.write("[Farben_1]\nhintergrund_name=$00ff80\nfont_name=00FF80\n"
              "[Farben_A]\nfont_zeit_go=$12345\n"
              "[Korrektur_Font]\nwertung=150\nname=200\nzeit=1\n"
              "[anzeige]\nanz_links=x1920\nmatte=Matte 2  \ncontrol=1  \nhaltegr_ippon=0\nhaltegr_waza=15\nregelwerk=2018\n"
              "[control]\nMax_Shido=0\nlog=0\nwaza2ippon=1\n"
              "[sieger]\nstrafen=7\n");
    ini.close();
    // The readers take their values from the file set here; the empty path set right after the
    // reads keeps later tests from reading it.
    setze_ini_datei(pfad);
    const AnzeigeEinstellungen e = anzeige_einstellungen();
    const Regeln r = regeln_aus_ini();
    setze_ini_datei(QString());

    // Section Farben_1 feeds the blue side; the white side, which the file does not set, keeps its
    // default.
    QCOMPARE(e.seite_b.hintergrund_name, (Farbe{0x00, 0xFF, 0x80}));
    QCOMPARE(e.seite_b.font_name, (Farbe{0, 0, 0}));          // without "$": the default
    QCOMPARE(e.zeit_go_font, (Farbe{0x0E, 0xFF, 0x13}));      // five digits: the default
    QCOMPARE(e.seite_w.hintergrund_name, (Farbe{0x01, 0x13, 0xC4}));
    QCOMPARE(e.korr_wertung, 150);
    QCOMPARE(e.korr_name, 100);  // only 2 to 199 count
    QCOMPARE(e.korr_zeit, 100);
    QCOMPARE(e.anz_links, 0);    // not a number: the first screen
    QCOMPARE(e.matte, QStringLiteral("Matte 2"));
    QVERIFY(e.control);
    QVERIFY(!e.protokoll);
    QCOMPARE(e.titel_dauer, 1);
    // The installation's preset 2018 over the file's switches.
    QCOMPARE(r.regelwerk, Regelwerk::R2018);
    QCOMPARE(r.max_shido, 3);
    QCOMPARE(r.strafen, 0);
    QCOMPARE(r.hg_ippon, 20);

    // Truncate overwrites the first file, so this read sees only the five lines below and no
    // regelwerk.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[control]\nMax_Shido=0\n[anzeige]\nhaltegr_ippon=0\nhaltegr_waza=15\n");
    ini.close();
    setze_ini_datei(pfad);
    const Regeln ohne = regeln_aus_ini();
    setze_ini_datei(QString());
    QCOMPARE(ohne.max_shido, 4);   // 0 means the default
    QCOMPARE(ohne.hg_ippon, 25);   // taken only above 0
    QCOMPARE(ohne.hg_waza, 15);
    // Without a regelwerk line the rule switches of the file are used as written.
    QCOMPARE(ohne.regelwerk, Regelwerk::Keins);
}

void TestAnzeigefenster::tasten_der_tastatur_data()
{
    // Each row feeds a key code and modifiers to taste_aus_ereignis and names the text taste_text
    // must produce.
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("modifikatoren");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("leertaste") << int(Qt::Key_Space) << 0 << "Space";
    QTest::newRow("ziffer") << int(Qt::Key_7) << 0 << "7";
    // Shift with the exclamation key is reported as Shift with the digit key beneath it, as the
    // next row shows for 0.
    QTest::newRow("shift+1 als ausrufezeichen") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << "Shift+1";
    QTest::newRow("shift+0 als gleich") << int(Qt::Key_Equal) << int(Qt::ShiftModifier) << "Shift+0";
    QTest::newRow("plus ist 187") << int(Qt::Key_Plus) << 0 << "187";
    QTest::newRow("raute ist 191") << int(Qt::Key_NumberSign) << 0 << "191";
    QTest::newRow("ctrl+f12") << int(Qt::Key_F12) << int(Qt::ControlModifier) << "Ctrl+F12";
    // A key from the number pad yields no key at all, which the test compares as an empty string.
    QTest::newRow("ziffernblock zaehlt nicht") << int(Qt::Key_1) << int(Qt::KeypadModifier) << "";
    QTest::newRow("alt wird uebergangen") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::AltModifier) << "Ctrl+S";
}

void TestAnzeigefenster::tasten_der_tastatur()
{
    QFETCH(int, taste);
    QFETCH(int, modifikatoren);
    QFETCH(QString, erwartet);
    const auto t = taste_aus_ereignis(taste, Qt::KeyboardModifiers(modifikatoren));
    // An empty optional becomes an empty QString, which matches the "" of the keypad row.
    QCOMPARE(t ? taste_text(*t) : QString(), erwartet);
}

void TestAnzeigefenster::anzeige_zeigt_den_stand()
{
    AnzeigeEinstellungen e;
    e.name_blau = QStringLiteral("Name, Vorname");
    Aufbau a(e);
    a.anzeige.show();
    // Before any key the display shows the name from the settings and a clock at 0:00.
    QCOMPARE(a.text("lblNameBlau"), QStringLiteral("Name, Vorname"));
    QCOMPARE(a.text("lblZeit"), QStringLiteral("0:00"));
    QVERIFY(!a.sichtbar("lbl_I_b"));  // the ippon field is never shown
    QVERIFY(!a.sichtbar("lbl_GS"));

    // Keys typed on the display.
    QTest::keyClick(&a.anzeige, Qt::Key_2);
    QTest::keyClick(&a.anzeige, Qt::Key_0);
    QTest::keyClick(&a.anzeige, Qt::Key_Plus);
    QCOMPARE(a.text("lbl_W_b"), QStringLiteral("1"));
    QCOMPARE(a.text("lbl_S_W"), QStringLiteral("1"));
    QCOMPARE(a.text("lbl_Kreuz_b_1"), QStringLiteral("+"));
    QCOMPARE(a.text("lbl_Kreuz_b_2"), QString());
    // Key 1 then sets the blue ippon and shows only the blue winner panel.
    QTest::keyClick(&a.anzeige, Qt::Key_1);
    QCOMPARE(a.text("lbl_I_b"), QStringLiteral("1"));
    QVERIFY(a.sichtbar("lblSiegerBlau"));
    QVERIFY(!a.sichtbar("lblSiegerWeiss"));

    // Without waza-ari the waza-ari digits are hidden.
    Regeln ohne;
    // With ohne_waza the waza-ari digits are hidden while the yuko digits stay visible.
    ohne.ohne_waza = true;
    Aufbau b(AnzeigeEinstellungen{}, ohne);
    b.anzeige.show();
    QVERIFY(!b.sichtbar("lbl_W_b"));
    QVERIFY(b.sichtbar("lbl_Y_W"));
}

void TestAnzeigefenster::steuerung_sendet_die_tasten_data()
{
    // Each row lists the buttons of the control panel to press in order and the field with the
    // value expected afterwards; three crosses come back to 0, and hansoku shows "H" in the shido
    // field.
    QTest::addColumn<QStringList>("knoepfe");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::newRow("waza blau auf") << QStringList{"btnAuf_W_b"} << "edt_W_b" << "1";
    QTest::newRow("waza blau auf und ab") << QStringList{"btnAuf_W_b", "btnAb_W_b"} << "edt_W_b" << "0";
    QTest::newRow("yuko weiss") << QStringList{"btnAuf_Y_W", "btnAuf_Y_W"} << "edt_Y_W" << "2";
    QTest::newRow("shido weiss") << QStringList{"btnAuf_S_W"} << "edt_S_W" << "1";
    QTest::newRow("hansoku weiss") << QStringList{"btnHansoWeiss"} << "edt_S_W" << "H";
    QTest::newRow("kreuz weiss zweimal") << QStringList{"btnKreuz_W", "btnKreuz_W"} << "edtKreuzWeiss" << "2";
    QTest::newRow("kreuz blau dreimal") << QStringList{"btnKreuz_B", "btnKreuz_B", "btnKreuz_B"} << "edtKreuzBlau" << "0";
    QTest::newRow("ippon weiss") << QStringList{"btnAuf_I_W"} << "edt_I_W" << "1";
}

void TestAnzeigefenster::steuerung_sendet_die_tasten()
{
    QFETCH(QStringList, knoepfe);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    Aufbau a;
    // An empty fight of 240 seconds is loaded first, so the board has an open fight for the
    // buttons to act on.
    a.tafel.uebernehmen(Ladeergebnis::geladen(Kampfdaten{}, [] {
        Regeln r;
        r.kampfzeit = 240;
        return r;
    }()));
    a.anzeige.steuerung().show();
    for (const QString& k : knoepfe)
        a.klick(qPrintable(k));
    QCOMPARE(a.feld(qPrintable(feld)), wert);
}

// Four shido for blue reach "H": the white winner panel appears and the display shows "H" too. One
// step back gives 3 and hides the panel again, but the ippon given to white stays and the fight
// stays open.
void TestAnzeigefenster::shido_h_zuruecknehmen_oeffnet()
{
    Aufbau a;
    Regeln r;
    r.kampfzeit = 240;
    a.tafel.uebernehmen(Ladeergebnis::geladen(Kampfdaten{}, r));
    TfrmAnzeigeSTRG& s = a.anzeige.steuerung();
    s.show();
    for (int i = 0; i < 4; ++i)
        a.klick("btnAuf_S_b");
    QCOMPARE(a.feld("edt_S_b"), QStringLiteral("H"));
    QVERIFY(!s.findChild<QLabel*>(QStringLiteral("pnlSiegerWeiss"))->isHidden());
    QCOMPARE(a.text("lbl_S_b"), QStringLiteral("H"));
    a.klick("btnAb_S_b");
    QCOMPARE(a.feld("edt_S_b"), QStringLiteral("3"));
    QVERIFY(s.findChild<QLabel*>(QStringLiteral("pnlSiegerWeiss"))->isHidden());
    QCOMPARE(a.feld("edt_I_W"), QStringLiteral("1"));  // the opponent keeps the ippon
    QVERIFY(a.tafel.kampf().stand().offen);

    // Golden score only at 0:00; the clock buttons change the time by a second.
    a.klick("btnGoldenScore");
    QVERIFY(!a.tafel.kampf().stand().golden);
    a.klick("btnZeitPlus");
    QCOMPARE(s.findChild<QLabel*>(QStringLiteral("pnlKampfzeit"))->text(), QStringLiteral("4:01"));
}

// Starts the fight with the space key at 0 ms and moves the hand clock to 3000 ms, then calls takt
// so the running fight has advanced before the next-fight button is pressed.
void TestAnzeigefenster::naechster_kampf_waehrend_des_kampfes()
{
    AnzeigeEinstellungen e;
    e.gewk = QStringLiteral("-60");
    Aufbau a(e);
    Regeln r;
    r.kampfzeit = 240;
    a.tafel.uebernehmen(Ladeergebnis::geladen(Kampfdaten{}, r));
    a.anzeige.steuerung().show();
    a.uhr.ms = 0;
    a.anzeige.taste(Taste{Tastencode::Leertaste});
    a.uhr.ms = 3000;
    a.tafel.takt();
    const Kampfstand vorher = a.tafel.kampf().stand();
    a.klick("btnNaechsterKampf");
    // The button is refused during a running fight: the fight state stays exactly as before, the
    // fight list stays hidden and no message is raised.
    QVERIFY(a.tafel.kampf().stand() == vorher);
    QVERIFY(a.anzeige.steuerung().findChild<QTableWidget*>(QStringLiteral("grdKaempfe"))->isHidden());
    QVERIFY(a.meldungen.meldungen.isEmpty());
}

// With control set, the control panel cannot close itself. Its button to close the display hides
// the panel and clears steuerung_offen, after which the display closes directly. Without control,
// the same close button is enabled.
void TestAnzeigefenster::steuerung_mit_anzeige_geoeffnet()
{
    AnzeigeEinstellungen e;
    e.control = true;
    Aufbau a(e);
    TfrmAnzeigeSTRG& s = a.anzeige.steuerung();
    s.show();
    QVERIFY(!s.findChild<QPushButton*>(QStringLiteral("btnCloseSTRG"))->isEnabled());
    a.anzeige.show();
    a.anzeige.steuerung_offen = true;
    // klick searches the control panel, so this is the panel's button for closing the display.
    a.klick("btnCloseAnzeige");
    QVERIFY(s.isHidden());
    QVERIFY(!a.anzeige.steuerung_offen);
    // The display closes without asking again.
    a.anzeige.close();
    QVERIFY(a.anzeige.isHidden());

    Aufbau b;
    b.anzeige.steuerung().show();
    QVERIFY(b.anzeige.steuerung().findChild<QPushButton*>(QStringLiteral("btnCloseSTRG"))->isEnabled());
}

// The pause button toggles the overlay over the display and switches its own caption between the
// two texts.
void TestAnzeigefenster::pause_zweimal()
{
    Aufbau a;
    auto* pause = a.anzeige.steuerung().findChild<QPushButton*>(QStringLiteral("btnPause"));
    a.anzeige.steuerung().show();
    a.klick("btnPause");
    QVERIFY(a.anzeige.overlay().isVisible());
    QCOMPARE(pause->text(), QStringLiteral("Pause beenden"));
    a.klick("btnPause");
    QVERIFY(!a.anzeige.overlay().isVisible());
    QCOMPARE(pause->text(), QStringLiteral("Anzeige auf Pause"));
}

// Closing before the fight has begun asks nothing. After Ctrl+V the close asks the one question
// recorded below: with the answer false the display stays open, with true it closes.
void TestAnzeigefenster::schliessen_fragt_nach_kampfbeginn()
{
    AnzeigeEinstellungen e;
    e.name_blau = QStringLiteral("Adler, V");
    Aufbau a(e);
    Regeln r;
    r.kampfzeit = 240;
    Kampfdaten d;
    d.name_b = QStringLiteral("Adler, V");
    a.tafel.uebernehmen(Ladeergebnis::geladen(d, r));
    a.anzeige.show();
    // Not started: closes without a question.
    a.anzeige.close();
    QVERIFY(a.meldungen.fragen.isEmpty());
    a.anzeige.show();
    a.anzeige.taste(*taste_aus_text(QStringLiteral("Ctrl+V")));
    a.meldungen.antworten = {false};
    a.anzeige.close();
    QCOMPARE(a.meldungen.fragen, QStringList{QStringLiteral("Verlassen ohne Speichern ?")});
    QVERIFY(a.anzeige.isVisible());
    a.meldungen.antworten = {true};
    a.anzeige.close();
    QVERIFY(!a.anzeige.isVisible());
}

void TestAnzeigefenster::gong_datei_fehlt()
{
    {
        Aufbau ohne;
        QVERIFY(ohne.meldungen.meldungen.isEmpty());  // no gong configured: silent, no message
    }
    // The recorder is created here, before the board and display are built by hand, so the message
    // raised while the display is constructed is recorded.
    MeldungsRekorder rekorder;
    AnzeigeEinstellungen e;
    e.gong = QStringLiteral("/nicht/da/gong.wav");
    Laufzeitwerte lw;
    Tdm dm(lw);
    Fensteraufrufe f;
    Kontext k{dm, lw, f};
    HandUhr uhr;
    Tafel tafel(uhr, nullptr, e, Regeln{});
    TfrmMainAnzeige anzeige(k, tafel);
    // One message, number 3007, and the gong reports itself not ready.
    QCOMPARE(rekorder.nummern(), QList<int>{3007});
    QVERIFY(!anzeige.gong_bereit());
    // The board runs on: the end of a fight still asks for the gong.
    anzeige.taste(*taste_aus_text(QStringLiteral("1")));
    QCOMPARE(anzeige.gong_gespielt(), 0);  // idle board: the fight was not open
    tafel.uebernehmen(Ladeergebnis::geladen(Kampfdaten{}, Regeln{}));
    // With a fight loaded, key 7 ends it and the gong is requested once, although it cannot sound.
    anzeige.taste(*taste_aus_text(QStringLiteral("7")));
    QCOMPARE(anzeige.gong_gespielt(), 1);
}

// A name of 60 characters on a 1024 by 768 text screen: the first line either fits in 730 pixels
// or has shrunk to 20 pixels, and it never goes below 20.
void TestAnzeigefenster::textschirm_verkleinert_lange_namen()
{
    AnzeigeEinstellungen e;
    TfrmAnzeigeText text(e);
    text.resize(1024, 768);
    const QString lang = QStringLiteral("Mustermann-Schmidt-Müller-Lüdenscheid, Anna-Katharina Maria Luise");
    text.setze(TfrmAnzeigeText::Thema::Blau, lang.left(60), QString(), QStringLiteral("Verein"));
    auto* l1 = text.findChild<QLabel*>(QStringLiteral("lbl1"));
    auto* l3 = text.findChild<QLabel*>(QStringLiteral("lbl3"));
    QVERIFY2(l1->width() <= 730 || l1->font().pixelSize() == 20,
             qPrintable(QStringLiteral("%1 px bei %2").arg(l1->width()).arg(l1->font().pixelSize())));
    QVERIFY(l1->font().pixelSize() >= 20);
    // For the height of 768 this is 128 pixels.
    QCOMPARE(l3->font().pixelSize(), 768 / 6);  // a short line keeps a sixth of the height
    // The blue theme leaves the window background white.
    QCOMPARE(text.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));

    // Without titel_dauer each screen stays one second; a click closes it earlier.
    QCOMPARE(e.titel_dauer, 1);
}

// Three 40 by 30 pictures with the times 50, 0 and 30 ticks. The first holds through 49 ticks and
// has passed after two more; the second, with time 0, is skipped; the third holds for its turn,
// and then the rotation returns to the first.
void TestAnzeigefenster::pausenbilder_im_wechsel()
{
    QTemporaryDir dir;
    AnzeigeEinstellungen e;
    for (int i = 0; i < 3; ++i) {
        QImage bild(40, 30, QImage::Format_RGB32);
        bild.fill(QColor(40 * i, 80, 120));
        e.logo[i] = dir.filePath(QStringLiteral("logo%1.jpg").arg(i + 1));
        QVERIFY(bild.save(e.logo[i]));
    }
    e.logo_zeit[0] = 50;
    e.logo_zeit[1] = 0;
    e.logo_zeit[2] = 30;
    TfrmOverlay overlay(e);
    overlay.zeigen();
    QCOMPARE(overlay.aktuelles_bild(), e.logo[0]);
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            overlay.tick();
    };
    ticks(49);
    QCOMPARE(overlay.aktuelles_bild(), e.logo[0]);
    ticks(2);  // picture 2 has no time: skipped
    QCOMPARE(overlay.aktuelles_bild(), e.logo[2]);
    ticks(29);
    QCOMPARE(overlay.aktuelles_bild(), e.logo[2]);
    ticks(1);
    QCOMPARE(overlay.aktuelles_bild(), e.logo[0]);
    // Any key closes the overlay.
    QTest::keyClick(&overlay, Qt::Key_A);
    QVERIFY(!overlay.isVisible());

    // Pictures that do not load are dropped; the built-in one stays.
    AnzeigeEinstellungen kaputt;
    kaputt.logo[0] = dir.filePath(QStringLiteral("fehlt.jpg"));
    kaputt.logo_zeit[0] = 10;
    TfrmOverlay leer(kaputt);
    leer.zeigen();
    QCOMPARE(leer.aktuelles_bild(), QString());
    // value(0) returns an empty string for a missing entry as well, so this holds whether the list
    // is empty or starts with an empty path.
    QCOMPARE(leer.bilder().value(0), QString());
}

void TestAnzeigefenster::namen_wie_getippt_data()
{
    // Names shaped like markup: an image tag, a script tag, and bold text with an entity.
    QTest::addColumn<QString>("name");
    QTest::newRow("Bild") << QStringLiteral("<img src=x>");
    QTest::newRow("Skript") << QStringLiteral("<script>alert(1)</script>");
    QTest::newRow("fett") << QStringLiteral("<b>Adler</b>, &amp; Jonas");
}

// Names and clubs are text, never markup: every label of the display and of
// the text screen shows them as typed, as wide as their characters.
void TestAnzeigefenster::namen_wie_getippt()
{
    QFETCH(QString, name);
    Aufbau a;
    Kampfdaten d;
    // Every text field of the fight gets the same string, so each label of the display that shows
    // fight data is covered by one load.
    d.akid = name;
    d.gewk = name;
    d.name_b = name;
    d.verein_b = name;
    d.name_w = name;
    d.verein_w = name;
    Regeln r;
    r.kampfzeit = 240;
    a.tafel.uebernehmen(Ladeergebnis::geladen(d, r));
    TfrmAnzeigeText text(a.tafel.einstellungen());
    text.setze(TfrmAnzeigeText::Thema::Blau, name, name, name);
    // The braced list needs both entries as QWidget pointers because the two windows have
    // different types.
    for (QWidget* fenster : {static_cast<QWidget*>(&a.anzeige), static_cast<QWidget*>(&text)}) {
        for (const QLabel* l : fenster->findChildren<QLabel*>())
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    }
    for (const char* feld : {"lblNameBlau", "lblVereinBlau", "lblNameWeiss", "lblVereinWeiss", "lblAK", "lblGEWK"}) {
        const QLabel* l = a.anzeige.findChild<QLabel*>(QString::fromLatin1(feld));
        QCOMPARE(l->text(), name);
        // The size hint must be at least as wide as the string laid out as plain characters, so no
        // tag is swallowed as markup.
        QVERIFY2(l->sizeHint().width() >= QFontMetrics(l->font()).horizontalAdvance(name), feld);
    }
    for (const char* feld : {"lbl1", "lbl2", "lbl3"}) {
        const QLabel* l = text.findChild<QLabel*>(QString::fromLatin1(feld));
        // Labels of the text screen are checked by their actual width, not their size hint.
        QVERIFY2(l->width() >= QFontMetrics(l->font()).horizontalAdvance(name), feld);
    }
}

// A database out of reach is the operator's business: the control panel says
// so, the display in the hall shows nothing of it.
void TestAnzeigefenster::offline_nur_in_der_steuerung()
{
    Aufbau a;
    // Connection with default data; ausgefallen() below marks it as failed without any server
    // being contacted.
    Mattenverbindung verbindung{Verbindungsdaten{}};
    a.tafel.setze_verbindung(&verbindung);
    TfrmAnzeigeSTRG& s = a.anzeige.steuerung();
    // With steuerung_offen set, the board treats the control panel as open, so it shows the hint
    // there.
    a.anzeige.steuerung_offen = true;
    auto* hinweis = s.findChild<QLabel*>(QStringLiteral("lblOffline"));
    QVERIFY(hinweis);
    QVERIFY(hinweis->isHidden());

    // After the failure the hint appears in the control panel and contains OFFLINE.
    verbindung.ausgefallen();
    QVERIFY(!hinweis->isHidden());
    QVERIFY2(hinweis->text().contains(QLatin1String("OFFLINE")), qPrintable(hinweis->text()));
    // The control panel's labels also turn up among the display's children, so they are skipped by
    // their window; every other label must mention neither OFFLINE nor Datenbank.
    for (const QLabel* l : a.anzeige.findChildren<QLabel*>()) {
        if (l->window() != &s)
            QVERIFY2(!l->text().contains(QLatin1String("OFFLINE")) && !l->text().contains(QLatin1String("Datenbank")),
                     qPrintable(l->objectName()));
    }
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAnzeigefenster)
#include "tst_anzeigefenster.moc"
