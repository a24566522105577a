/*
 * Shows three centred lines over a whole screen in a frameless window, coloured by a theme from
 * the display settings, until a timer of one-second ticks or a click closes it. `zeigen` sets
 * colours and texts through `setze`, which calls `gestalten` to fit the fonts, then covers the
 * screen holding `anz_links` and starts the timer before `zeige_modal`; `closeEvent` stops the
 * timer and ends the dialog with Accepted.
 */
#include "scoreboard/ui/tfrmanzeigetext.h"

#include "core/ui/modal.h"
#include "scoreboard/ui/tafel_gestaltung.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TfrmAnzeigeText::TfrmAnzeigeText(const AnzeigeEinstellungen& e, QWidget* eltern)
    : QDialog(eltern, Qt::FramelessWindowHint | Qt::Window)
    , m_e(e)
{
    setObjectName(QStringLiteral("TfrmAnzeigeText"));
    lbl1 = new QLabel(this);
    lbl2 = new QLabel(this);
    lbl3 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl3->setObjectName(QStringLiteral("lbl3"));
    nur_klartext(this);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // With `m_dauer` 3 the screen closes on the third tick, about three seconds after the
        // start; a duration of 0 or less never equals the counter, so only a click closes it.
        if (++m_zaehler == m_dauer)
            close();
    });
    resize(1024, 768);
}

void TfrmAnzeigeText::setze(Thema thema, const QString& z1, const QString& z2, const QString& z3)
{
    // Neutral keeps the footer colours; Blau and Weiss take the name colours of their side.
    Farbe hg = m_e.fuss_hg, vg = m_e.fuss_font;
    if (thema == Thema::Blau) {
        hg = m_e.seite_b.hintergrund_name;
        vg = m_e.seite_b.font_name;
    } else if (thema == Thema::Weiss) {
        hg = m_e.seite_w.hintergrund_name;
        vg = m_e.seite_w.font_name;
    }
    faerben(this, hg, vg);
    lbl1->setText(z1);
    lbl2->setText(z2);
    lbl3->setText(z3);
    // The font sizes depend on the text widths, so the layout is redone after the new texts.
    gestalten();
}

void TfrmAnzeigeText::zeigen(Thema thema, const QString& z1, const QString& z2, const QString& z3)
{
    setze(thema, z1, z2, z3);
    if (QScreen* s = QGuiApplication::screenAt(QPoint(m_e.anz_links, 0)))
        setGeometry(s->geometry());
    setWindowState(Qt::WindowMaximized);
    m_dauer = m_e.titel_dauer;
    m_zaehler = 0;
    m_timer.start();
    zeige_modal(*this);
    m_timer.stop();
}

void TfrmAnzeigeText::closeEvent(QCloseEvent* e)
{
    m_timer.stop();
    QDialog::closeEvent(e);
    done(QDialog::Accepted);
}

// Each line shrinks from a sixth of the height until it is no wider than 95 %
// of the window's height, never below 20; lines 1 and 2 share the smaller size.
void TfrmAnzeigeText::gestalten()
{
    const int H = height(), W = width();
    int groesse[3];
    QLabel* zeilen[3] = {lbl1, lbl2, lbl3};
    for (int i = 0; i < 3; ++i) {
        QFont f(QStringLiteral("Arial Black"));
        f.setBold(true);
        int g = H / 6;
        f.setPixelSize(std::max(g, 1));
        while (QFontMetrics(f).horizontalAdvance(zeilen[i]->text()) > H * 0.95 && g > 20) {
            --g;
            f.setPixelSize(g);
        }
        groesse[i] = g;
    }
    groesse[0] = groesse[1] = std::min(groesse[0], groesse[1]);
    // For H 768 the three lines start at 12, 273 and 537.
    const int oben[3] = {H / 60, H / 3 + H / 45, 2 * (H / 3) + H / 30};
    for (int i = 0; i < 3; ++i) {
        QFont f(QStringLiteral("Arial Black"));
        f.setBold(true);
        f.setPixelSize(std::max(groesse[i], 1));
        zeilen[i]->setFont(f);
        zeilen[i]->adjustSize();
        zeilen[i]->move((W - zeilen[i]->width()) / 2, oben[i]);
    }
}
