/*
 * Drives the scoreboard display. The constructor builds panels and labels, creates the control
 * panel, text screen and overlay as children and connects the `Tafel` signals to `zeigen`,
 * `befehl`, the gong and the title and winner screens. `gestalten` only places and sizes; `zeigen`
 * only copies the board's state into the labels and then picks the timer. Keys pass through
 * `taste_aus_ereignis` to `Tafel::taste`, and closing asks before dropping a started fight unless
 * the control panel asked to end the display.
 */
#include "scoreboard/ui/tfrmmainanzeige.h"

#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "core/ui/tfrminfo.h"
#include "scoreboard/ui/tafel_gestaltung.h"
#include "scoreboard/ui/tfrmanzeigestrg.h"
#include "scoreboard/ui/tfrmanzeigetext.h"
#include "scoreboard/ui/tfrmoverlay.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QScreen>
#include <QSoundEffect>

// The round focus mark: green while the display has the keyboard, grey
// otherwise; a click closes the display.
class Fokusmarke : public QWidget {
public:
    explicit Fokusmarke(QWidget* eltern)
        : QWidget(eltern)
    {
        setObjectName(QStringLiteral("shpFokus"));
    }
    QColor farbe = QColor(0x80, 0x80, 0x80);

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(farbe);
        p.setPen(Qt::NoPen);
        // The circle is 2 px smaller than the shorter side and sits in the bottom-right corner
        // with a 1 px gap: a 40×30 mark gets d 28 drawn at (11, 1).
        const int d = std::min(width(), height()) - 2;
        p.drawEllipse(width() - d - 1, height() - d - 1, d, d);
    }
    void mousePressEvent(QMouseEvent*) override { window()->close(); }
};

std::optional<Taste> taste_aus_ereignis(int k, Qt::KeyboardModifiers m)
{
    Taste t;
    t.shift = m.testFlag(Qt::ShiftModifier);
    t.ctrl = m.testFlag(Qt::ControlModifier);
    // Any key carrying the keypad flag is dropped, keypad digits and keypad plus included.
    if (m.testFlag(Qt::KeypadModifier))
        return std::nullopt;  // the digit keys are those of the main keyboard
    // Index n holds the symbol that Shift+n sends: Shift+5 arrives as '%', index 5, giving
    // ziffer(5).
    static const QString umgeschaltet = QStringLiteral("=!\"§$%&/()");  // Shift+0..9
    // Digits and letters keep their Qt code; plus and asterisk both give Plus, number sign and
    // apostrophe both Raute; a symbol counts only with Shift held and below 0x10000.
    if (k == Qt::Key_Space)
        t.code = Tastencode::Leertaste;
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        t.code = k;
    else if (k >= Qt::Key_A && k <= Qt::Key_Z)
        t.code = k;
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        t.code = Tastencode::F1 + (k - Qt::Key_F1);
    else if (k == Qt::Key_Plus || k == Qt::Key_Asterisk)
        t.code = Tastencode::Plus;
    else if (k == Qt::Key_NumberSign || k == Qt::Key_Apostrophe)
        t.code = Tastencode::Raute;
    else if (k < 0x10000 && umgeschaltet.contains(QChar(k)) && t.shift)
        t.code = Tastencode::ziffer(int(umgeschaltet.indexOf(QChar(k))));
    else
        return std::nullopt;
    return t;
}

TfrmMainAnzeige::TfrmMainAnzeige(Kontext& k, Tafel& tafel, QWidget* eltern)
    : QDialog(eltern, Qt::FramelessWindowHint | Qt::Window)
    , m_k(k)
    , m_tafel(tafel)
    , m_e(tafel.einstellungen())
{
    setObjectName(QStringLiteral("TfrmMainAnzeige"));
    setWindowTitle(QStringLiteral("KORVALIS - Anzeigetafel"));
    setFocusPolicy(Qt::StrongFocus);

    const auto panel = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    pnlBlau = panel("pnlBlau");
    pnlWeiss = panel("pnlWeiss");
    pnlWertungBlau = panel("pnlWertungBlau");
    pnlWertungWeiss = panel("pnlWertungWeiss");
    pnlFuss = panel("pnlFuss");
    const auto links = Qt::AlignLeft | Qt::AlignVCenter;
    lblNameBlau = neues_feld(pnlBlau, "lblNameBlau", links);
    lblVereinBlau = neues_feld(pnlBlau, "lblVereinBlau", links);
    lblSiegerBlau = neues_feld(pnlBlau, "lblSiegerBlau", links);
    lblNameWeiss = neues_feld(pnlWeiss, "lblNameWeiss", links);
    lblVereinWeiss = neues_feld(pnlWeiss, "lblVereinWeiss", links);
    lblSiegerWeiss = neues_feld(pnlWeiss, "lblSiegerWeiss", links);
    // Both winner labels start hidden with a fixed text; `zeigen` shows the one of the winning
    // side.
    for (QLabel* l : {lblSiegerBlau, lblSiegerWeiss}) {
        l->setText(QStringLiteral("*  Sieger  *") + QString(24, QLatin1Char(' ')));
        l->hide();
    }
    lbl_I_b = neues_feld(pnlWertungBlau, "lbl_I_b");
    lbl_W_b = neues_feld(pnlWertungBlau, "lbl_W_b");
    lbl_Y_b = neues_feld(pnlWertungBlau, "lbl_Y_b");
    lbl_S_b = neues_feld(pnlWertungBlau, "lbl_S_b");
    lbl_Kreuz_b_1 = neues_feld(pnlWertungBlau, "lbl_Kreuz_b_1");
    lbl_Kreuz_b_2 = neues_feld(pnlWertungBlau, "lbl_Kreuz_b_2");
    lbl_I_W = neues_feld(pnlWertungWeiss, "lbl_I_W");
    lbl_W_W = neues_feld(pnlWertungWeiss, "lbl_W_W");
    lbl_Y_W = neues_feld(pnlWertungWeiss, "lbl_Y_W");
    lbl_S_W = neues_feld(pnlWertungWeiss, "lbl_S_W");
    lbl_Kreuz_w_1 = neues_feld(pnlWertungWeiss, "lbl_Kreuz_w_1");
    lbl_Kreuz_w_2 = neues_feld(pnlWertungWeiss, "lbl_Kreuz_w_2");
    lbl_I_b->hide();
    lbl_I_W->hide();
    lblAK = neues_feld(pnlFuss, "lblAK");
    lblGEWK = neues_feld(pnlFuss, "lblGEWK");
    lblZeit = neues_feld(pnlFuss, "lblZeit");
    lbl_GS = neues_feld(pnlFuss, "lbl_GS");
    lbl_GS->setText(QStringLiteral("  Golden Score  "));
    lblHG = neues_feld(pnlFuss, "lblHG");
    lblHG_Save = neues_feld(pnlFuss, "lblHG_Save");
    shpFokus = new Fokusmarke(pnlFuss);

    m_steuerung = new TfrmAnzeigeSTRG(k, *this, this);
    m_text = new TfrmAnzeigeText(m_e, this);
    m_overlay = new TfrmOverlay(m_e, this);

    // Neither timer starts here; `zeigen` at the end of the constructor calls `timer_stellen`,
    // which starts one.
    m_takt.setInterval(100);
    m_fokus.setInterval(500);
    connect(&m_takt, &QTimer::timeout, this, [this] { m_tafel.takt(); });
    connect(&m_fokus, &QTimer::timeout, this, [this] { zeigen(); });
    connect(&m_tafel, &Tafel::geaendert, this, [this] { zeigen(); });
    connect(&m_tafel, &Tafel::gong, this, [this] { gong(); });
    connect(&m_tafel, &Tafel::befehl, this, [this](Befehl b) { befehl(b); });
    connect(&m_tafel, &Tafel::titel_zeigen, this, [this] { titel_anzeigen(); });
    connect(&m_tafel, &Tafel::sieger_zeigen, this, [this](bool blau) { sieger_anzeigen(blau); });

    nur_klartext(this);
    gong_oeffnen();
    resize(1024, 768);
    gestalten();
    zeigen();
}

TfrmMainAnzeige::~TfrmMainAnzeige() = default;

void TfrmMainAnzeige::gong_oeffnen()
{
    m_gong_bereit = false;
    if (m_e.gong.isEmpty())
        return;  // no gong configured: the board stays silent
    // The file is opened only to check that it can be read (message 3007 if not); it is closed
    // when `datei` goes out of scope.
    QFile datei(m_e.gong);
    if (!datei.open(QIODevice::ReadOnly)) {
        meldung(3007);
        return;
    }
    // Without an audio device the board runs silently, without a message.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    m_gong = std::make_unique<QSoundEffect>();
    m_gong->setSource(QUrl::fromLocalFile(QFileInfo(m_e.gong).absoluteFilePath()));
    m_gong_bereit = true;
}

void TfrmMainAnzeige::gong()
{
    // Counted even when silent, so `gong_gespielt` reports every request.
    ++m_gong_gespielt;
    if (m_gong_bereit && m_gong)
        m_gong->play();
}

void TfrmMainAnzeige::taste(const Taste& t)
{
    m_tafel.taste(t);
}

void TfrmMainAnzeige::keyPressEvent(QKeyEvent* e)
{
    if (const auto t = taste_aus_ereignis(e->key(), e->modifiers()))
        taste(*t);
    // Every key is accepted and the base class is not called, so Escape or Enter never reach
    // QDialog's own handling.
    e->accept();
}

void TfrmMainAnzeige::befehl(Befehl b)
{
    switch (b) {
    case Befehl::Naechster:
        // Naechster and Speichern do nothing while `gewk` is empty; Auswahl hands the `auswahl`
        // function to the board.
        if (!m_tafel.gewk.isEmpty())
            m_tafel.neuer_kampf(Tafel::Laden::Automatisch);
        break;
    case Befehl::Speichern:
        if (!m_tafel.gewk.isEmpty())
            m_tafel.neuer_kampf(Tafel::Laden::Nicht);
        break;
    case Befehl::Auswahl:
        m_tafel.neuer_kampf(Tafel::Laden::Auswahl, auswahl);
        break;
    case Befehl::Titel:
        titel_anzeigen();
        break;
    case Befehl::OverlayAn:
        m_overlay->zeigen();
        break;
    case Befehl::OverlayAus:
        m_overlay->close();
        break;
    case Befehl::Steuerung:
        steuerung_oeffnen();
        break;
    case Befehl::Info: {
        TfrmInfo info(true, this);
        zeige_modal(info);
        break;
    }
    case Befehl::Keiner:
        break;
    }
    // `gestalten` reads the current fight's rules, so layout and labels are redone after every
    // command, a loaded fight included.
    gestalten();
    zeigen();
}

void TfrmMainAnzeige::steuerung_oeffnen()
{
    steuerung_offen = true;
    zeige_modal(*m_steuerung);
    steuerung_offen = false;
    // `steuerung_geschlossen(true)` set `m_ohne_frage` during the panel's call, so the display
    // closes now without the save question.
    if (m_ohne_frage)
        close();
}

void TfrmMainAnzeige::steuerung_geschlossen(bool anzeige_beenden)
{
    // Only flags are set here; the display itself is closed in `steuerung_oeffnen` once the
    // panel's modal call returns.
    steuerung_offen = false;
    if (anzeige_beenden)
        m_ohne_frage = true;
}

void TfrmMainAnzeige::titel_anzeigen()
{
    const Kampfdaten& d = m_tafel.daten();
    const Kampf& k = m_tafel.kampf();
    // The title sequence runs only before the fight: nothing happens without a blue name or once
    // the clock has left its regular time.
    if (d.name_b.isEmpty() || k.stand().uhr != k.stand().regulaer)
        return;
    // Three text screens follow one another: `akid`, `gewk` and `ktxt` in neutral colours, then
    // the blue and then the white fighter.
    m_text->zeigen(TfrmAnzeigeText::Thema::Neutral, m_tafel.akid, m_tafel.gewk, d.ktxt);
    // Splits at the first comma only if it lies at index ab-1 or later, the rest starting
    // `rest_ab` after it and trimmed. Blue (4, 2): "ABCDE, FG" gives "ABCDE" and "FG", "AB, C"
    // stays whole; white (2, 1) splits "AB, C" into "AB" and "C".
    const auto teilen = [](const QString& name, int ab, int rest_ab) -> QPair<QString, QString> {
        const qsizetype komma = name.indexOf(QLatin1Char(','));
        if (komma + 1 >= ab && komma >= 0)
            return {name.left(komma), name.mid(komma + rest_ab).trimmed()};
        return {name, QString()};
    };
    const auto blau = teilen(d.name_b, 4, 2);
    m_text->zeigen(TfrmAnzeigeText::Thema::Blau, blau.first, blau.second, d.verein_b);
    const auto weiss = teilen(d.name_w, 2, 1);
    m_text->zeigen(TfrmAnzeigeText::Thema::Weiss, weiss.first, weiss.second, d.verein_w);
}

void TfrmMainAnzeige::sieger_anzeigen(bool blau)
{
    const Kampfdaten& d = m_tafel.daten();
    m_text->zeigen(blau ? TfrmAnzeigeText::Thema::Blau : TfrmAnzeigeText::Thema::Weiss, QStringLiteral("Sieger:"),
                   blau ? d.name_b : d.name_w, blau ? d.verein_b : d.verein_w);
}

void TfrmMainAnzeige::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Flags from an earlier showing are reset, so a new showing asks again on close.
    m_ohne_frage = false;
    steuerung_offen = false;
    // The window covers the screen holding the point (anz_links, 0) before maximising; with no
    // screen there it stays where it is.
    if (QScreen* s = QGuiApplication::screenAt(QPoint(m_e.anz_links, 0)))
        setGeometry(s->geometry());
    showMaximized();
    gestalten();
    zeigen();
    activateWindow();
    setFocus();
    if (m_e.control)
        QTimer::singleShot(0, this, [this] { steuerung_oeffnen(); });
}

void TfrmMainAnzeige::reject()
{
    // Any reject goes through `close`, so the save question and cleanup in closeEvent always run.
    close();
}

void TfrmMainAnzeige::closeEvent(QCloseEvent* e)
{
    const Kampf& k = m_tafel.kampf();
    // The question comes only without `m_ohne_frage`, with a blue name and a started fight;
    // answering no ignores the close and the display stays.
    if (!m_ohne_frage && !m_tafel.daten().name_b.isEmpty() && k.gestartet()
        && !frage(QStringLiteral("Verlassen ohne Speichern ?"))) {
        e->ignore();
        return;
    }
    m_takt.stop();
    m_fokus.stop();
    m_overlay->close();
    e->accept();
    QDialog::done(QDialog::Accepted);
}

void TfrmMainAnzeige::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Gaining or losing activation repaints at once, so the focus mark changes colour without
    // waiting for the 500 ms timer.
    if (e->type() == QEvent::ActivationChange)
        zeigen();
}

void TfrmMainAnzeige::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    gestalten();
}

void TfrmMainAnzeige::timer_stellen()
{
    // While the clock runs, the 100 ms `m_takt` drives `Tafel::takt`; otherwise the 500 ms
    // `m_fokus` calls `zeigen`. start restarts a running QTimer, so the isActive checks keep
    // frequent `zeigen` calls from pushing the next tick back.
    if (m_tafel.kampf().stand().laeuft) {
        m_fokus.stop();
        if (!m_takt.isActive())
            m_takt.start();
    } else {
        m_takt.stop();
        if (!m_fokus.isActive())
            m_fokus.start();
    }
}

void TfrmMainAnzeige::gestalten()
{
    const int H = height(), W = width();
    // Blue and white rows each take a third of the height and the footer the rest: H 770 gives R
    // 256 and F 258.
    const int R = H / 3;
    const int F = H - 2 * R;
    const Regeln& r = m_tafel.kampf().regeln();
    const int block_b = int(W * 0.33);

    faerben(this, m_e.fuss_hg, m_e.fuss_font);
    struct Zeile {
        QWidget* pnl;
        QWidget* wertung;
        QLabel *name, *verein, *sieger, *waza, *yuko, *shido, *kreuz1, *kreuz2;
        const SeitenFarben& f;
    };
    const Zeile zeilen[] = {
        {pnlBlau, pnlWertungBlau, lblNameBlau, lblVereinBlau, lblSiegerBlau, lbl_W_b, lbl_Y_b, lbl_S_b, lbl_Kreuz_b_1,
         lbl_Kreuz_b_2, m_e.seite_b},
        {pnlWeiss, pnlWertungWeiss, lblNameWeiss, lblVereinWeiss, lblSiegerWeiss, lbl_W_W, lbl_Y_W, lbl_S_W,
         lbl_Kreuz_w_1, lbl_Kreuz_w_2, m_e.seite_w},
    };
    const int pt_wertung = punktgroesse(R * 1.2, m_e.korr_wertung);
    const int pt_shido = punktgroesse(R * 0.9, m_e.korr_wertung);
    // The smaller shido digit is lowered by half of `senken` and shortened by as much: points 100
    // and 75 give senken 37, so 18 px.
    const int senken = int(1.5 * (pt_wertung - pt_shido));
    for (int i = 0; i < 2; ++i) {
        const Zeile& z = zeilen[i];
        z.pnl->setGeometry(0, i * R, W, R);
        faerben(z.pnl, z.f.hintergrund_name, z.f.font_name);
        z.name->setGeometry(10, 0, W - block_b - 20, R / 2);
        schrift(z.name, punktgroesse(R * 0.7, m_e.korr_name));
        z.verein->setGeometry(10, H / 6 + 10, W - block_b - 20, R / 2 - 10);
        schrift(z.verein, punktgroesse(R * 0.55, m_e.korr_name));
        // The club is hidden when `name_verein` is 1; the winner label takes the club's rectangle.
        z.verein->setVisible(m_e.name_verein != 1);
        z.sieger->setGeometry(z.verein->geometry());
        schrift(z.sieger, punktgroesse(R * 0.55, m_e.korr_name));
        faerben(z.sieger, z.f.hintergrund_name, z.f.font_name);
        z.wertung->setGeometry(W - block_b, i * R, block_b, R);
        faerben(z.wertung, z.f.hintergrund_wertung, z.f.font_wertung);
        const int ziffer_b = int(block_b * 0.24);
        // With both waza and yuko the digits sit at 10 % and 43 % of the block; otherwise both go
        // to the 26.5 % middle and the unused one is hidden below.
        const bool beide = !r.ohne_waza && !r.ohne_yuko;
        const int mitte = int(block_b * 0.265);
        z.waza->setGeometry(beide ? int(block_b * 0.10) : mitte, 10, ziffer_b, R - 20);
        z.yuko->setGeometry(beide ? int(block_b * 0.43) : mitte, 10, ziffer_b, R - 20);
        z.shido->setGeometry(int(block_b * 0.76), 10 + senken / 2, ziffer_b, R - 20 - senken / 2);
        for (QLabel* l : {z.waza, z.yuko})
            schrift(l, pt_wertung);
        schrift(z.shido, pt_shido);
        QPalette p = z.shido->palette();
        p.setColor(QPalette::WindowText, qfarbe(z.f.font_strafe));
        z.shido->setPalette(p);
        const QRect s = z.shido->geometry();
        // The two injury marks sit above the shido digit, raised by R/10, one shifted left by
        // width/1.8 and one right by width/3.
        z.kreuz1->setGeometry(s.x() - int(s.width() / 1.8), s.y() - R / 10, s.width(), R / 3);
        z.kreuz2->setGeometry(s.x() + s.width() / 3, s.y() - R / 10, s.width(), R / 3);
        for (QLabel* l : {z.kreuz1, z.kreuz2}) {
            schrift(l, pt_shido, true, QStringLiteral("Arial"));
            QPalette kp = l->palette();
            kp.setColor(QPalette::WindowText, qfarbe(z.f.font_kreuz));
            l->setPalette(kp);
        }
        z.waza->setVisible(!r.ohne_waza);
        z.yuko->setVisible(!r.ohne_yuko);
    }
    pnlFuss->setGeometry(0, 2 * R, W, F);
    faerben(pnlFuss, m_e.fuss_hg, m_e.fuss_font);
    // `lblAK` and `lblGEWK` stack on the left block; the clock sits in the middle over the golden
    // score strip, `lblHG` on the right over a strip of F/3.
    lblAK->setGeometry(0, 0, block_b, F / 2);
    lblGEWK->setGeometry(0, F / 2, block_b, F / 2);
    for (QLabel* l : {lblAK, lblGEWK}) {
        schrift(l, punktgroesse(F * 0.6, m_e.korr_name));
        faerben(l, m_e.fuss_hg, m_e.fuss_font);
    }
    const int mitte_b = W - 2 * block_b;
    const int gs_h = F / 5;
    lblZeit->setGeometry(block_b, -F / 10, mitte_b, F - gs_h + F / 10);
    schrift(lblZeit, punktgroesse(F * 1.05, m_e.korr_zeit));
    lbl_GS->setGeometry(block_b, F - gs_h, mitte_b, gs_h);
    schrift(lbl_GS, std::max(7, lblZeit->font().pointSize() / 4));
    faerben(lbl_GS, m_e.gs_hg, m_e.gs_font);
    const int streifen = F / 3;
    lblHG->setGeometry(W - block_b, 0, block_b, F - streifen);
    schrift(lblHG, punktgroesse((F - streifen) * 1.2, m_e.korr_zeit));
    // `lblHG_Save` stops `streifen` short of the right edge, leaving the bottom-right square to
    // the focus mark.
    lblHG_Save->setGeometry(W - block_b, F - streifen, block_b - streifen, streifen);
    schrift(lblHG_Save, punktgroesse(streifen * 1.2, m_e.korr_zeit));
    shpFokus->setGeometry(W - streifen, F - streifen, streifen, streifen);
}

void TfrmMainAnzeige::zeigen()
{
    const Kampf& kampf = m_tafel.kampf();
    const Kampfstand& s = kampf.stand();
    const Kampfdaten& d = m_tafel.daten();
    lblNameBlau->setText(d.name_b);
    lblVereinBlau->setText(d.verein_b);
    lblNameWeiss->setText(d.name_w);
    lblVereinWeiss->setText(d.verein_w);
    lblAK->setText(m_tafel.akid);
    lblGEWK->setText(m_tafel.gewk);
    const auto ziffern = [](QLabel* i, QLabel* w, QLabel* y, QLabel* sh, QLabel* k1, QLabel* k2, const Wertungen& x) {
        i->setText(QString::number(x.ippon));
        w->setText(QString::number(x.waza));
        y->setText(QString::number(x.yuko));
        sh->setText(x.shido_text());
        k1->setText(x.kreuz >= 1 ? QStringLiteral("+") : QString());
        k2->setText(x.kreuz >= 2 ? QStringLiteral("+") : QString());
    };
    ziffern(lbl_I_b, lbl_W_b, lbl_Y_b, lbl_S_b, lbl_Kreuz_b_1, lbl_Kreuz_b_2, s.b);
    ziffern(lbl_I_W, lbl_W_W, lbl_Y_W, lbl_S_W, lbl_Kreuz_w_1, lbl_Kreuz_w_2, s.w);
    lblSiegerBlau->setVisible(s.sieger == Seite::B);
    lblSiegerWeiss->setVisible(s.sieger == Seite::W);
    lblZeit->setText(s.uhr_text());
    faerben(lblZeit, s.uhr_go ? m_e.zeit_go_hg : m_e.zeit_stop_hg, s.uhr_go ? m_e.zeit_go_font : m_e.zeit_stop_font);
    lbl_GS->setVisible(s.golden);
    lblHG->setText(s.hg_text());
    const auto hg_farben = [&](QLabel* l, Seite seite) {
        // Seite::X means no side: footer background with the stop font colour; a side takes its
        // scoring colours.
        if (seite == Seite::X)
            faerben(l, m_e.fuss_hg, m_e.zeit_stop_font);
        else {
            const SeitenFarben& f = seite == Seite::B ? m_e.seite_b : m_e.seite_w;
            faerben(l, f.hintergrund_wertung, f.font_wertung);
        }
    };
    hg_farben(lblHG, s.hg_farbe);
    // A negative `hg_save` means nothing is kept: empty text in neutral colours; otherwise two
    // digits, 7 giving "07".
    lblHG_Save->setText(s.hg_save < 0 ? QString() : QStringLiteral("%1").arg(s.hg_save, 2, 10, QLatin1Char('0')));
    hg_farben(lblHG_Save, s.hg_save < 0 ? Seite::X : s.hg_save_farbe);
    shpFokus->farbe = isActiveWindow() || hasFocus() ? QColor(0x00, 0x80, 0x00) : QColor(0x80, 0x80, 0x80);
    shpFokus->update();
    timer_stellen();
    if (steuerung_offen)
        m_steuerung->uebernehmen();
}
