/*
 * A control panel for the operator of one mat's display. Every button and clickable panel becomes
 * a key command sent through Anzeigeziel::taste, as if it were typed on the display. After each
 * command, uebernehmen reads the whole state back from the display's Tafel and copies the text and
 * colours of the two clock fields, so the panel keeps no score state of its own. seite builds both
 * competitor halves and stores their widgets in per-side arrays, with index 0 for blue and 1 for
 * white. Both ways of closing send Ctrl+R and tell the display which button closed the panel.
 */
#include "scoreboard/ui/tfrmanzeigestrg.h"

#include "core/meldungen.h"
#include "scoreboard/tafel.h"
#include "scoreboard/ui/tafel_gestaltung.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QThread>

namespace {

// A panel that sends a command when clicked.
class Klickfeld : public QLabel {
public:
    // A label that runs its command on a mouse press; autofill is on so that the colours set with
    // faerben are painted.
    Klickfeld(QWidget* eltern, const char* name, std::function<void()> klick)
        : QLabel(eltern)
        , m_klick(std::move(klick))
    {
        setObjectName(QString::fromLatin1(name));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
    }

protected:
    // Fires on press rather than release, for any mouse button.
    void mousePressEvent(QMouseEvent*) override { m_klick(); }

private:
    std::function<void()> m_klick;
};

// A read-only field that never takes focus, so clicking it does not move the keyboard focus.
QLineEdit* anzeigefeld(QWidget* eltern, const QString& name)
{
    auto* e = new QLineEdit(eltern);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Copies only the background and text colours; the target keeps its own font and size.
void kopiere_farben(QWidget* ziel, const QLabel& quelle)
{
    QPalette p = ziel->palette();
    p.setColor(QPalette::Window, quelle.palette().color(QPalette::Window));
    p.setColor(QPalette::WindowText, quelle.palette().color(QPalette::WindowText));
    ziel->setPalette(p);
    ziel->setAutoFillBackground(true);
}

} // namespace

TfrmAnzeigeSTRG::TfrmAnzeigeSTRG(Kontext& k, Anzeigeziel& anzeige, QWidget* eltern)
    : QDialog(eltern, Qt::Window)
    , m_k(k)
    , m_anzeige(anzeige)
{
    setObjectName(QStringLiteral("TfrmAnzeigeSTRG"));
    setWindowTitle(QStringLiteral("KORVALIS - Controlpanel für Anzeigetafel"));
    auto* haupt = new QVBoxLayout(this);

    auto* oben = new QHBoxLayout;
    // seite fills m_panel, m_name and the other per-side arrays, so it must run before the first
    // call to uebernehmen.
    oben->addWidget(seite(true));
    oben->addWidget(seite(false));
    haupt->addLayout(oben, 4);

    auto* mitte = new QHBoxLayout;
    auto* uhren = new QGridLayout;
    // A click on the fight clock sends Space with no modifier.
    pnlKampfzeit = new Klickfeld(this, "pnlKampfzeit", [this] { sende_zeichen(Tastencode::Leertaste, ' '); });
    schrift(pnlKampfzeit, 28);
    pnlHG = new QLabel(this);
    pnlHG->setObjectName(QStringLiteral("pnlHG"));
    pnlHG->setAlignment(Qt::AlignCenter);
    schrift(pnlHG, 22);
    uhren->addWidget(pnlKampfzeit, 0, 0, 2, 1);
    // Mode 'C' makes each of these Ctrl plus the letter; see sende_zeichen.
    uhren->addWidget(knopf("btnZeitPlus", QStringLiteral("+"), 'Z', 'C'), 0, 1);
    uhren->addWidget(knopf("btnZeitMinus", QStringLiteral("-"), 'V', 'C'), 1, 1);
    uhren->addWidget(pnlHG, 2, 0, 2, 1);
    uhren->addWidget(knopf("btnHGPlus", QStringLiteral("+"), 'P', 'C'), 2, 1);
    uhren->addWidget(knopf("btnHGMinus", QStringLiteral("-"), 'M', 'C'), 3, 1);
    mitte->addLayout(uhren, 2);

    auto* befehle = new QGridLayout;
    befehle->addWidget(knopf("btnSiegerBlau", QStringLiteral("Sieger-Weiß"), 'B', 'C'), 0, 0);
    befehle->addWidget(knopf("btnSiegerWeiss", QStringLiteral("Sieger-Blau"), 'W', 'C'), 0, 1);
    befehle->addWidget(knopf("BtnKeinSieger", QStringLiteral("Kein Sieger"), 'X', 'C'), 1, 0);
    befehle->addWidget(knopf("btnGoldenScore", QStringLiteral("Golden Score"), 'S', 'C'), 1, 1);
    const AnzeigeEinstellungen& e = m_anzeige.tafel().einstellungen();
    // Mode 'F' turns the digit into Tastencode::f of its value, so these four panels send f(5),
    // f(8), f(6) and f(7).
    auto* hgBlau = new Klickfeld(this, "pnlHGStartBlau", [this] { sende_zeichen('5', 'F'); });
    auto* hgWeiss = new Klickfeld(this, "pnlHGStartWeiss", [this] { sende_zeichen('8', 'F'); });
    auto* hgStop = new Klickfeld(this, "pnlHGStop", [this] { sende_zeichen('6', 'F'); });
    auto* hgReset = new Klickfeld(this, "pnlHGReset", [this] { sende_zeichen('7', 'F'); });
    hgBlau->setText(QStringLiteral("Haltegriff"));
    hgWeiss->setText(QStringLiteral("Haltegriff"));
    hgStop->setText(QStringLiteral("Gelöst"));
    hgReset->setText(QStringLiteral("Löschen"));
    // The two hold-down start panels take the side colours from the settings, the same ones seite
    // uses for the halves.
    faerben(hgBlau, e.ctrl_hg_1, farbe_hex(0x000000));
    faerben(hgWeiss, e.ctrl_hg_2, farbe_hex(0x000000));
    faerben(hgStop, farbe_hex(0xFFFF00), farbe_hex(0x000000));
    faerben(hgReset, farbe_hex(0x90EE90), farbe_hex(0x000000));
    for (QLabel* l : {hgBlau, hgWeiss, hgStop, hgReset})
        l->setMinimumHeight(36);
    befehle->addWidget(hgBlau, 2, 0);
    befehle->addWidget(hgWeiss, 2, 1);
    befehle->addWidget(hgStop, 3, 0);
    befehle->addWidget(hgReset, 3, 1);
    mitte->addLayout(befehle, 3);

    auto* uebersicht = new QGridLayout;
    uebersicht->addWidget(new QLabel(QStringLiteral("Gewichtsklasse"), this), 0, 0);
    edtAKID = anzeigefeld(this, QStringLiteral("edtAKID"));
    edtGEWK = anzeigefeld(this, QStringLiteral("edtGEWK"));
    edtLPOS = anzeigefeld(this, QStringLiteral("edtLPOS"));
    uebersicht->addWidget(edtAKID, 0, 1);
    uebersicht->addWidget(edtGEWK, 0, 2);
    uebersicht->addWidget(new QLabel(QStringLiteral("aktueller Kampf"), this), 1, 0);
    uebersicht->addWidget(edtLPOS, 1, 1);
    grdKaempfe = new QTableWidget(5, 5, this);
    grdKaempfe->setObjectName(QStringLiteral("grdKaempfe"));
    grdKaempfe->setHorizontalHeaderLabels({QString(), QStringLiteral("Name (1)"), QStringLiteral("Name (2)"),
                                           QStringLiteral("Ergebnis"), QStringLiteral("U-Bew.")});
    grdKaempfe->verticalHeader()->hide();
    grdKaempfe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKaempfe->hide();
    // A double-click on any cell reloads the whole list.
    connect(grdKaempfe, &QTableWidget::cellDoubleClicked, this, [this] { anzeige_kaempfe(); });
    uebersicht->addWidget(grdKaempfe, 2, 0, 1, 3);
    auto* kampfknoepfe = new QHBoxLayout;
    auto* naechster = new QPushButton(QStringLiteral("Nächster Kampf"), this);
    naechster->setObjectName(QStringLiteral("btnNaechsterKampf"));
    connect(naechster, &QPushButton::clicked, this, [this] {
        // Ctrl+N is sent first; the list is refreshed afterwards only when the board reports that
        // it loaded the next fight automatically.
        sende_zeichen('N', 'C');
        if (m_anzeige.tafel().automatisch_geladen())
            anzeige_kaempfe();
    });
    auto* eingabe = new QPushButton(QStringLiteral("Kampf eingeben"), this);
    eingabe->setObjectName(QStringLiteral("btnEingabeKampf"));
    connect(eingabe, &QPushButton::clicked, this, [this] {
        // The list is hidden before the command, so it no longer shows next to a fight that has
        // been entered anew.
        grdKaempfe->hide();
        sende_zeichen('K', 'C');
    });
    auto* speichern = new QPushButton(QStringLiteral("Kampf speichern"), this);
    speichern->setObjectName(QStringLiteral("btnSave"));
    connect(speichern, &QPushButton::clicked, this, [this] {
        grdKaempfe->hide();
        sende_zeichen('E', 'C');
    });
    kampfknoepfe->addWidget(naechster);
    kampfknoepfe->addWidget(eingabe);
    kampfknoepfe->addWidget(speichern);
    kampfknoepfe->addWidget(knopf("btnKampfAktivieren", QStringLiteral("Kampf aktivieren"), 'A', 'C'));
    uebersicht->addLayout(kampfknoepfe, 3, 0, 1, 3);
    mitte->addLayout(uebersicht, 5);
    haupt->addLayout(mitte, 4);

    auto* leiste = new QHBoxLayout;
    btnCloseSTRG = new QPushButton(QStringLiteral("Steuerung schließen"), this);
    btnCloseSTRG->setObjectName(QStringLiteral("btnCloseSTRG"));
    connect(btnCloseSTRG, &QPushButton::clicked, this, [this] { steuerung_schliessen(); });
    btnPause = new QPushButton(QStringLiteral("Anzeige auf Pause"), this);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    // The pause state is kept as a dynamic property of the button, and pause flips it.
    btnPause->setProperty("pause", false);
    connect(btnPause, &QPushButton::clicked, this, [this] { pause(); });
    auto* beenden = new QPushButton(QStringLiteral("Anzeige beenden"), this);
    beenden->setObjectName(QStringLiteral("btnCloseAnzeige"));
    connect(beenden, &QPushButton::clicked, this, [this] { anzeige_beenden(); });
    auto* verbindung = new QPushButton(this);
    verbindung->setObjectName(QStringLiteral("btnReconnect"));
    verbindung->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(verbindung, &QPushButton::clicked, this, [this] { reconnect(); });
    leiste->addWidget(btnCloseSTRG);
    leiste->addWidget(btnPause);
    leiste->addWidget(knopf("btnTitel", QStringLiteral("Namen anzeigen"), 'T', 'C'));
    leiste->addWidget(knopf("btnGong", QStringLiteral("Signal (Gong)"), 'G', 'C'));
    leiste->addWidget(beenden);
    leiste->addWidget(verbindung);
    haupt->addLayout(leiste);

    auto* status = new QHBoxLayout;
    stbKlasse = new QLabel(this);
    stbKlasse->setObjectName(QStringLiteral("stbKlasse"));
    stbKlasse->setTextFormat(Qt::PlainText);
    stbGS = new QLabel(this);
    stbGS->setObjectName(QStringLiteral("stbGS"));
    // the outage is the operator's business, not the hall's: shown here, not on the display
    lblOffline = new QLabel(this);
    lblOffline->setObjectName(QStringLiteral("lblOffline"));
    lblOffline->setStyleSheet(QStringLiteral("QLabel { background: #C00000; color: white; font-weight: bold; }"));
    lblOffline->hide();
    status->addWidget(stbKlasse);
    status->addWidget(stbGS);
    status->addWidget(lblOffline, 1);
    haupt->addLayout(status);
    resize(1000, 640);
}

// Buttons made here take no focus, so a click leaves the keyboard focus where it was; each click
// sends the fixed key and modifier that were captured when the button was built.
QPushButton* TfrmAnzeigeSTRG::knopf(const char* name, const QString& text, int taste, char modifikator)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, taste, modifikator] { sende_zeichen(taste, modifikator); });
    return b;
}

// Builds one competitor half. i is 0 for blue and 1 for white in every per-side array.
QWidget* TfrmAnzeigeSTRG::seite(bool blau)
{
    const int i = blau ? 0 : 1;
    const AnzeigeEinstellungen& e = m_anzeige.tafel().einstellungen();
    auto* p = new QWidget(this);
    p->setObjectName(blau ? QStringLiteral("pnlSeiteBlau") : QStringLiteral("pnlSeiteWeiss"));
    faerben(p, blau ? e.ctrl_hg_1 : e.ctrl_hg_2, farbe_hex(0x000000));
    m_panel[i] = p;
    auto* g = new QGridLayout(p);
    const QString s = blau ? QStringLiteral("Blau") : QStringLiteral("Weiss");
    g->addWidget(new QLabel(blau ? QStringLiteral("Name, Vorname") : QStringLiteral("Name. Vorname"), p), 0, 0, 1, 2);
    m_name[i] = anzeigefeld(p, QStringLiteral("edtName") + s);
    g->addWidget(m_name[i], 0, 2, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Verein/Verband"), p), 1, 0, 1, 2);
    m_verein[i] = anzeigefeld(p, QStringLiteral("edtVerein") + s);
    g->addWidget(m_verein[i], 1, 2, 1, 6);
    m_sieger[i] = new QLabel(QStringLiteral("* Sieger *"), p);
    m_sieger[i]->setObjectName(QStringLiteral("pnlSieger") + s);
    m_sieger[i]->setAlignment(Qt::AlignCenter);
    faerben(m_sieger[i], blau ? e.ctrl_knopf_1 : e.ctrl_knopf_2, farbe_hex(0xFFFFFF));
    m_sieger[i]->hide();
    g->addWidget(m_sieger[i], 2, 0, 1, 8);
    const char* titel[] = {"Ippon", "Waza-Ari", "Yuko", "Shido"};
    const char* feld[] = {"I", "W", "Y", "S"};
    for (int f = 0; f < 4; ++f) {
        auto* kopf = new QLabel(QString::fromUtf8(titel[f]), p);
        // Object names follow the column letter and side, for example edt_I_b for blue Ippon and
        // edt_S_W for white Shido.
        auto* z = anzeigefeld(p, QStringLiteral("edt_%1_%2").arg(QLatin1String(feld[f])).arg(QChar(blau ? u'b' : u'W')));
        z->setAlignment(Qt::AlignCenter);
        schrift(z, 26, true, QStringLiteral("Arial"));
        // Only the Shido column (f == 3) shows its digits in red.
        if (f == 3) {
            QPalette pal = z->palette();
            pal.setColor(QPalette::Text, Qt::red);
            z->setPalette(pal);
        }
        m_ziffer[i][f] = z;
        // The key for each column: blue uses '1' to '4' from Ippon to Shido; white uses '7', '8'
        // and '9' for the first three and '0' for Shido. ▲ sends the key plain, and ▼ sends it
        // with Shift.
        const int taste = blau ? '1' + f : (f == 3 ? '0' : '7' + f);
        auto* auf = new QPushButton(QStringLiteral("▲"), p);
        auf->setObjectName(QStringLiteral("btnAuf_%1_%2").arg(QLatin1String(feld[f])).arg(QChar(blau ? u'b' : u'W')));
        auto* ab = new QPushButton(QStringLiteral("▼"), p);
        ab->setObjectName(QStringLiteral("btnAb_%1_%2").arg(QLatin1String(feld[f])).arg(QChar(blau ? u'b' : u'W')));
        for (QPushButton* b : {auf, ab})
            b->setFocusPolicy(Qt::NoFocus);
        connect(auf, &QPushButton::clicked, this, [this, taste] { sende_zeichen(taste, ' '); });
        connect(ab, &QPushButton::clicked, this, [this, taste] { sende_zeichen(taste, 'S'); });
        g->addWidget(kopf, 3, f * 2, 1, 2);
        g->addWidget(z, 4, f * 2, 2, 1);
        g->addWidget(auf, 4, f * 2 + 1);
        g->addWidget(ab, 5, f * 2 + 1);
        // The Waza and Yuko widgets of both sides go into shared lists, so that uebernehmen can
        // hide a whole column when the rules leave it out.
        if (f == 1)
            m_waza_spalte << kopf << z << auf << ab;
        if (f == 2)
            m_yuko_spalte << kopf << z << auf << ab;
    }
    auto* hansoku = new QPushButton(QStringLiteral("H"), p);
    hansoku->setObjectName(blau ? QStringLiteral("btnHansoBlau") : QStringLiteral("btnHansoWeiss"));
    faerben(hansoku, farbe_hex(0xFF0000), farbe_hex(0xFFFFFF));
    // Mode 'G' gives Ctrl plus Tastencode::f(1) for blue and Ctrl+F12 for white.
    connect(hansoku, &QPushButton::clicked, this, [this, blau] { sende_zeichen(blau ? '1' : 'B', 'G'); });
    auto* kreuz = new QPushButton(QStringLiteral("+"), p);
    kreuz->setObjectName(blau ? QStringLiteral("btnKreuz_B") : QStringLiteral("btnKreuz_W"));
    faerben(kreuz, farbe_hex(0x00C000), farbe_hex(0x000000));
    // Blue sends Plus and white sends Raute, both without a modifier.
    connect(kreuz, &QPushButton::clicked, this,
            [this, blau] { sende_zeichen(blau ? Tastencode::Plus : Tastencode::Raute, ' '); });
    m_kreuz[i] = anzeigefeld(p, QStringLiteral("edtKreuz") + s);
    m_kreuz[i]->setMaximumWidth(40);
    g->addWidget(hansoku, 6, 0, 1, 2);
    g->addWidget(kreuz, 6, 2);
    g->addWidget(m_kreuz[i], 6, 3);
    g->setRowStretch(7, 1);
    return p;
}

// Turns a character and a mode into a Taste: 'C' means Ctrl, 'S' means Shift, 'F' means
// Tastencode::f of the digit, and 'G' means Ctrl with f of the digit, or F12 for 'B'. Any other
// mode sends the bare code. For example, ('3','S') is Shift+3 and ('7','F') is f(7). Each command
// ends with uebernehmen, so the panel shows the display's new state at once.
void TfrmAnzeigeSTRG::sende_zeichen(int taste, char modifikator)
{
    Taste t;
    t.code = taste;
    switch (modifikator) {
    case 'C': t.ctrl = true; break;
    case 'S': t.shift = true; break;
    case 'F': t.code = Tastencode::f(taste - '0'); break;
    case 'G':
        t.code = taste == 'B' ? Tastencode::F12 : Tastencode::f(taste - '0');
        t.ctrl = true;
        break;
    default: break;
    }
    m_anzeige.taste(t);
    uebernehmen();
}

// Overwrites every field from the display's board on each call, so no value survives from an
// earlier call.
void TfrmAnzeigeSTRG::uebernehmen()
{
    const Tafel& tafel = m_anzeige.tafel();
    const Kampfstand& s = tafel.kampf().stand();
    const Kampfdaten& d = tafel.daten();
    const Regeln& r = tafel.kampf().regeln();
    m_name[0]->setText(d.name_b);
    m_name[1]->setText(d.name_w);
    m_verein[0]->setText(d.verein_b);
    m_verein[1]->setText(d.verein_w);
    edtAKID->setText(tafel.akid);
    edtGEWK->setText(tafel.gewk);
    // The number stays empty while no fight is loaded.
    edtLPOS->setText(tafel.geladen() ? QString::number(d.lpos) : QString());
    // Index 0 is the blue side (s.b) and index 1 the white side (s.w), matching the order seite
    // filled the arrays.
    const Wertungen* seiten[2] = {&s.b, &s.w};
    for (int i = 0; i < 2; ++i) {
        m_ziffer[i][0]->setText(QString::number(seiten[i]->ippon));
        m_ziffer[i][1]->setText(QString::number(seiten[i]->waza));
        m_ziffer[i][2]->setText(QString::number(seiten[i]->yuko));
        m_ziffer[i][3]->setText(seiten[i]->shido_text());
        m_kreuz[i]->setText(QString::number(seiten[i]->kreuz));
    }
    m_sieger[0]->setVisible(s.sieger == Seite::B);
    m_sieger[1]->setVisible(s.sieger == Seite::W);
    for (QWidget* w : std::as_const(m_waza_spalte))
        w->setVisible(!r.ohne_waza);
    for (QWidget* w : std::as_const(m_yuko_spalte))
        w->setVisible(!r.ohne_yuko);
    stbKlasse->setText(tafel.akid + QStringLiteral("    ") + tafel.gewk);
    stbGS->setText(s.golden ? QStringLiteral("Golden Score") : QStringLiteral(" "));
    // The notice is shown only while the board reports being offline; its text includes the number
    // of results still waiting.
    lblOffline->setVisible(tafel.offline());
    if (tafel.offline())
        lblOffline->setText(QStringLiteral(" OFFLINE - Datenbank nicht erreichbar, die Matte arbeitet mit ihrem Journal "
                                           "weiter (%1 Ergebnis(se) warten) ")
                                .arg(tafel.wartende_ergebnisse()));
    // zeit_uebernehmen: the clocks with the display's colours
    pnlKampfzeit->setText(m_anzeige.uhrfeld().text());
    // The colours are copied on each call as well, so the panel's clock matches whatever colours
    // the display field has at that moment.
    kopiere_farben(pnlKampfzeit, m_anzeige.uhrfeld());
    pnlHG->setText(m_anzeige.haltegrifffeld().text());
    kopiere_farben(pnlHG, m_anzeige.haltegrifffeld());
}

// When the settings' control flag is set, the panel's own close button is disabled. Each showing
// moves the panel to the top-left corner and refreshes it.
void TfrmAnzeigeSTRG::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    btnCloseSTRG->setEnabled(!m_anzeige.tafel().einstellungen().control);
    move(0, 0);
    uebernehmen();
}

// The list is hidden first and stays hidden when the board has no service. With no active
// assignment, the list is shown. With exactly one, an empty board takes over its classes; a board
// on other classes shows the list only when the operator confirms the question. With more than
// one, the rows are filled but the list stays hidden. At most five rows are written, and the
// filter is passed only for a single assignment.
void TfrmAnzeigeSTRG::anzeige_kaempfe()
{
    grdKaempfe->hide();
    grdKaempfe->clearContents();
    const bool blau_oben = m_anzeige.tafel().einstellungen().blau_oben;
    grdKaempfe->setHorizontalHeaderLabels(
        {QStringLiteral("Nr."), blau_oben ? QStringLiteral("Judoka (blau)") : QStringLiteral("Judoka (weiss)"),
         blau_oben ? QStringLiteral("Judoka (weiss)") : QStringLiteral("Judoka (blau)"), QStringLiteral("Erg."),
         QStringLiteral("Zeit")});
    Tafel& tafel = m_anzeige.tafel();
    Anzeigedienst* dienst = tafel.dienst();
    if (!dienst)
        return;
    const Anzeigedienst::Zuordnung z = dienst->aktive_zuordnung();
    bool zeigen = z.anzahl == 0;
    if (z.anzahl == 1) {
        if (tafel.akid.isEmpty()) {
            tafel.akid = z.akid;
            tafel.gewk = z.gewk;
        }
        zeigen = (tafel.akid == z.akid && tafel.gewk == z.gewk)
              || frage(QStringLiteral("Zu ") + z.akid + QStringLiteral(", ") + z.gewk + QStringLiteral("wechseln"));
    }
    const QList<UebersichtZeile> zeilen = dienst->kaempfe_uebersicht(tafel.akid, tafel.gewk, z.anzahl == 1 ? z.filter : QString());
    for (int r = 0; r < zeilen.size() && r < 5; ++r) {
        const UebersichtZeile& u = zeilen.at(r);
        const QString werte[] = {u.nr, u.name1, u.name2, u.ergebnis, u.zeit};
        for (int c = 0; c < 5; ++c)
            grdKaempfe->setItem(r, c, new QTableWidgetItem(werte[c]));
    }
    grdKaempfe->setVisible(zeigen);
}

// Asks first only when a fight with a blue name is loaded and has started. Then Ctrl+R is sent,
// and the display learns that it should close after the panel.
void TfrmAnzeigeSTRG::anzeige_beenden()
{
    const Tafel& tafel = m_anzeige.tafel();
    if (!tafel.daten().name_b.isEmpty() && tafel.kampf().gestartet()
        && !frage(QStringLiteral("Verlassen ohne Speichern ?")))
        return;
    sende_zeichen('R', 'C');
    m_anzeige.steuerung_geschlossen(true);
    accept();
}

// The same as anzeige_beenden without the question, except that the display is told to stay open.
void TfrmAnzeigeSTRG::steuerung_schliessen()
{
    sende_zeichen('R', 'C');
    m_anzeige.steuerung_geschlossen(false);
    accept();
}

// The first click sends Ctrl+Q and relabels the button; the next one sends Ctrl+R, the same
// command the close buttons send.
void TfrmAnzeigeSTRG::pause()
{
    const bool an = !btnPause->property("pause").toBool();
    sende_zeichen(an ? 'Q' : 'R', 'C');
    btnPause->setProperty("pause", an);
    btnPause->setText(an ? QStringLiteral("Pause beenden") : QStringLiteral("Anzeige auf Pause"));
}

// Drops the data module's connection and reopens it with the same connection data. The sleep
// blocks the UI thread for 50 ms in between. Message 105 reports success and 19909 reports
// failure.
void TfrmAnzeigeSTRG::reconnect()
{
    m_k.dm.trennen();
    QThread::msleep(50);
    if (m_k.dm.verbinden(m_k.dm.verbindungsdaten()))
        meldung(105);
    else
        meldung(19909);
}
