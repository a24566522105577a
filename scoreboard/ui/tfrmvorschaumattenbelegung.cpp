/*
 * Drives the hall's occupancy board: a frameless black dialog with a headline panel above four mat
 * panels, each holding a mat key, a description, a column head and three class columns. The
 * constructor creates all labels once, moves the window to the screen of the scoreboard display,
 * connects its own Tdm and shows the first page and headline from Mattenbelegung. A 7 s timer then
 * calls aktualisieren, which takes one step of Mattenbelegung. seite_zeigen fills the texts and
 * colours, and auslegen sizes the panels and fonts from the window size and the page's number of
 * panels.
 */
#include "scoreboard/ui/tfrmvorschaumattenbelegung.h"

#include "core/meldungen.h"
#include "scoreboard/anzeige_einstellungen.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Plain text keeps mat and class names from being read as rich text; the transparent background
// lets the frame's colour show through.
QLabel* beschriftung(QWidget* eltern, const QString& name, Qt::Alignment ausrichtung, const QString& farbe)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setAlignment(ausrichtung);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(farbe));
    return l;
}

// The frame paints its own Window colour through the palette, with no style sheet of its own.
QFrame* flaeche(QWidget* eltern, const QString& name, const QString& farbe)
{
    auto* f = new QFrame(eltern);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(farbe));
    f->setPalette(p);
    return f;
}

// Clamped to at least 1 so that a size computed for a tiny label never becomes zero or negative.
void schrift_setzen(QLabel* l, int groesse, bool fett = true)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(qMax(1, groesse));
    f.setBold(fett);
    l->setFont(f);
}

// The largest size from 10 on at which `text` stays narrower than `breite`
// and lower than `hoehe`.
int passende_groesse(const QString& text, double breite, double hoehe, bool fett)
{
    // Tries one point larger on each pass and returns the last size that fitted, so the result is
    // 10 even when 11 already fails, and at most 401. With an empty text only the height sets the
    // limit.
    QFont f(QStringLiteral("Arial"));
    f.setBold(fett);
    int groesse = 10;
    for (;;) {
        f.setPointSize(groesse + 1);
        const QFontMetrics m(f);
        if (m.horizontalAdvance(text) >= breite || m.height() >= hoehe || groesse > 400)
            return groesse;
        ++groesse;
    }
}

} // namespace

TfrmVorschauMattenbelegung::TfrmVorschauMattenbelegung(Kontext& k, QWidget* eltern)
    : QDialog(eltern, Qt::FramelessWindowHint)
    , m_k(k)
    , m_dm(k.lw)
{
    setObjectName(QStringLiteral("TfrmVorschauMattenbelegung"));
    setWindowTitle(QStringLiteral("KORVALIS - Mattenbelegung"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    pnlUeberschrift = flaeche(this, QStringLiteral("pnlUeberschrift"), QStringLiteral("#000000"));
    lblUeberschrift = beschriftung(pnlUeberschrift, QStringLiteral("lblUeberschrift"), Qt::AlignCenter,
                                   QStringLiteral("#FFFF00"));
    // Both the label and its panel are filtered, so a press on either one reaches eventFilter and
    // closes the board.
    lblUeberschrift->installEventFilter(this);
    pnlUeberschrift->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        Panel& pn = m_panels[i];
        const QString nr = QString::number(i + 1);
        // Panels alternate dark grey and black; the column heads alternate too, "Anz. Kämpfe" on
        // panels 1 and 3 and "offen / tot." on panels 2 and 4.
        pn.rahmen = flaeche(this, QStringLiteral("pnlMatte") + nr, i % 2 == 0 ? QStringLiteral("#1C1C1C")
                                                                             : QStringLiteral("#000000"));
        const QString weiss = QStringLiteral("#FFFFFF");
        pn.matte = beschriftung(pn.rahmen, QStringLiteral("lblMatte") + nr, Qt::AlignLeft | Qt::AlignVCenter, weiss);
        pn.bezeichnung = beschriftung(pn.rahmen, QStringLiteral("lblBezeichnung") + nr, Qt::AlignLeft | Qt::AlignTop, weiss);
        pn.kopf = beschriftung(pn.rahmen, QStringLiteral("lblKopf") + nr, Qt::AlignLeft | Qt::AlignVCenter, weiss);
        pn.kopf->setText(i % 2 == 0 ? QStringLiteral("Anz. Kämpfe") : QStringLiteral("offen / tot."));
        for (int s = 0; s < 3; ++s) {
            const QString n = nr + QLatin1Char('_') + QString::number(s + 1);
            // The labels of each class column are named by panel and column, e.g. lblAK1_2 for
            // panel 1, column 2.
            pn.klassen[s] = {beschriftung(pn.rahmen, QStringLiteral("lblAK") + n, Qt::AlignCenter, weiss),
                             beschriftung(pn.rahmen, QStringLiteral("lblGK") + n, Qt::AlignCenter, weiss),
                             beschriftung(pn.rahmen, QStringLiteral("lblZahl") + n, Qt::AlignCenter, weiss)};
        }
    }

    // normal first, moved to the screen of the scoreboard display, then maximised
    const AnzeigeEinstellungen e = anzeige_einstellungen();
    // Uses the screen that contains the point (anz_links, 0); if no screen contains it, the window
    // is not moved.
    if (QScreen* s = QGuiApplication::screenAt(QPoint(e.anz_links, 0)))
        move(s->geometry().topLeft());
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);

    // The board connects its own Tdm using the program's connection data, so its queries never
    // share the program's connection.
    m_dm.verbinden(k.dm.verbindungsdaten());
    m_belegung = std::make_unique<Mattenbelegung>(m_dm, k.lw.wknr());
    // The first page and headline are shown at once, so the board is not empty during the first 7
    // s.
    if (const auto s = m_belegung->naechste_seite())
        seite_zeigen(*s);
    if (const auto u = m_belegung->naechste_ueberschrift())
        ueberschrift_zeigen(*u);
    m_timer.setInterval(7000);
    connect(&m_timer, &QTimer::timeout, this, &TfrmVorschauMattenbelegung::aktualisieren);
    m_timer.start();
}

TfrmVorschauMattenbelegung::~TfrmVorschauMattenbelegung() = default;

void TfrmVorschauMattenbelegung::aktualisieren()
{
    const Mattenbelegung::Takt t = m_belegung->takt();
    // While offline nothing is changed, so the last page and headline stay shown. When online the
    // headline is always replaced, and the page only when this step yields one.
    if (!t.online)
        return;
    ueberschrift_zeigen(t.ueberschrift);
    if (t.seite)
        seite_zeigen(*t.seite);
}

void TfrmVorschauMattenbelegung::ueberschrift_zeigen(const QString& text)
{
    lblUeberschrift->setText(text);
    const QSize g = pnlUeberschrift->size();
    // The text is fitted into 1/1.2 of the panel; e.g. a 1920 x 270 panel gives limits of 1600 x
    // 225.
    schrift_setzen(lblUeberschrift, passende_groesse(text, g.width() / 1.2, g.height() / 1.2, true));
}

void TfrmVorschauMattenbelegung::seite_zeigen(const Belegungsseite& s)
{
    m_anzahl = s.panels;
    for (int i = 0; i < 4; ++i) {
        Panel& pn = m_panels[i];
        // Mats beyond the page's list, and classes beyond a mat's list, clear their labels, so no
        // text from the previous page is left over.
        const Belegungsmatte* m = i < s.matten.size() ? &s.matten.at(i) : nullptr;
        pn.matte->setText(m ? m->schluessel : QString());
        pn.bezeichnung->setText(m ? m->bezeichnung : QString());
        for (int k = 0; k < 3; ++k) {
            const Belegungsklasse* kl = m && k < m->klassen.size() ? &m->klassen.at(k) : nullptr;
            Klassenspalte& sp = pn.klassen[k];
            sp.ak->setText(kl ? kl->akid : QString());
            sp.gk->setText(kl ? kl->gewk : QString());
            sp.zahlen->setText(kl ? kl->zahlen() : QString());
            // Only the weight class and the counts take the class colour; the age class stays
            // white, and empty columns are reset to white.
            const QString farbe = kl ? QColor::fromRgb(klassenfarbe_rgb(kl->farbe())).name() : QStringLiteral("#FFFFFF");
            for (QLabel* l : {sp.gk, sp.zahlen})
                l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(farbe));
        }
    }
    auslegen();
}

void TfrmVorschauMattenbelegung::auslegen()
{
    const int h = height();
    const int w = width();
    // For h = 1080, three panels give 1080*75/100/3 = 270 and a headline of 1080 - 810 = 270; any
    // other count uses 1080*80/100/4 = 216, so four panels leave 216 for the headline and two
    // leave 648.
    const int ph = m_anzahl == 3 ? h * 75 / 100 / 3 : h * 80 / 100 / 4;
    const int kopf = h - m_anzahl * ph;
    pnlUeberschrift->setGeometry(0, 0, w, kopf);
    lblUeberschrift->setGeometry(0, 0, w, kopf);
    for (int i = 0; i < 4; ++i) {
        Panel& pn = m_panels[i];
        // Panels beyond m_anzahl are hidden but still get their geometry.
        pn.rahmen->setVisible(i < m_anzahl);
        pn.rahmen->setGeometry(0, kopf + i * ph, w, ph);
        // The left fifth of the width is split into thirds: description at the top, mat key in the
        // middle, column head at the bottom.
        pn.bezeichnung->setGeometry(8, 0, w * 2 / 10, ph / 3);
        pn.matte->setGeometry(8, ph / 3, w * 2 / 10, ph / 3);
        pn.kopf->setGeometry(8, ph * 2 / 3, w * 2 / 10, ph / 3);
        for (int k = 0; k < 3; ++k) {
            // Class columns are centred at 1/4, 2/4 and 3/4 of the width and are 22 % wide; for w
            // = 1920 the centres are 480, 960 and 1440 and each column is 422 wide.
            const int mitte = w * (k + 1) / 4;
            const int b = w * 22 / 100;
            pn.klassen[k].ak->setGeometry(mitte - b / 2, 0, b, ph / 4);
            pn.klassen[k].gk->setGeometry(mitte - b / 2, ph / 4, b, ph / 2);
            // For ph = 216: age class at 0-54, weight class at 54-162, counts at 135-189.
            pn.klassen[k].zahlen->setGeometry(mitte - b / 2, ph * 3 / 4 - ph / 8, b, ph / 4);
        }
    }
    // Fonts are fitted after the geometry because passende_groesse measures the labels' new sizes;
    // the headline is refitted to its new panel.
    schrift_anpassen();
    if (!lblUeberschrift->text().isEmpty())
        ueberschrift_zeigen(lblUeberschrift->text());
}

void TfrmVorschauMattenbelegung::schrift_anpassen()
{
    const QSize panel = m_panels[0].rahmen->size();
    // One size for all panels, measured on panel 0 since all share its size: the size at which
    // seven X fill a fifth of the panel's width and half its height.
    const int gross = passende_groesse(QStringLiteral("XXXXXXX"), panel.width() * 0.2, panel.height() * 0.5, true);
    for (Panel& pn : m_panels) {
        // the texts at the left keep to their third of the panel
        for (QLabel* l : {pn.matte, pn.bezeichnung, pn.kopf})
            schrift_setzen(l, qMin(gross, passende_groesse(l->text(), l->width(), l->height(), true)));
        for (Klassenspalte& sp : pn.klassen) {
            schrift_setzen(sp.ak, gross);
            schrift_setzen(sp.gk, gross);
            // Counts use 55 % of the class size, e.g. 60 gives 33.
            schrift_setzen(sp.zahlen, gross * 55 / 100);
        }
    }
}

bool TfrmVorschauMattenbelegung::eventFilter(QObject* o, QEvent* e)
{
    // A press on the headline closes the board and is consumed; every other event goes on to
    // QDialog.
    if ((o == lblUeberschrift || o == pnlUeberschrift) && e->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
