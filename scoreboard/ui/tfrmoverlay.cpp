/*
 * Shows a full-window picture that cycles through up to three configured logos, each for its own
 * number of 100 ms ticks, over a built-in picture. The settings are read on the first `zeigen`
 * only; `tick` counts down and at zero moves to the next slot.
 */
#include "scoreboard/ui/tfrmoverlay.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap eingebautes_bild()
{
    QPixmap bild(800, 450);
    bild.fill(QColor(0x10, 0x18, 0x40));
    QPainter p(&bild);
    p.setPen(QColor(0xFF, 0xEB, 0x00));
    QFont f(QStringLiteral("Arial Black"));
    f.setBold(true);
    f.setPixelSize(90);
    p.setFont(f);
    p.drawText(bild.rect(), Qt::AlignCenter, QStringLiteral("KORVALIS"));
    return bild;
}

} // namespace

TfrmOverlay::TfrmOverlay(const AnzeigeEinstellungen& e, QWidget* eltern)
    : QDialog(eltern, Qt::FramelessWindowHint | Qt::Window)
    , m_e(e)
{
    setObjectName(QStringLiteral("TfrmOverlay"));
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    imgBild->setScaledContents(true);
    imgBild->setPixmap(eingebautes_bild());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(imgBild);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

bool TfrmOverlay::laden(const QString& datei)
{
    QImageReader leser(datei);
    const QImage bild = leser.read();
    if (bild.isNull())
        return false;
    imgBild->setPixmap(QPixmap::fromImage(bild));
    m_aktuell = datei;
    return true;
}

void TfrmOverlay::zeigen()
{
    if (!m_geladen) {
        // A picture that does not load is dropped without a message.
        for (int i = 0; i < 3; ++i) {
            m_logo[i] = m_e.logo[i];
            // A slot whose picture fails to load loses its name, so `tick` skips it.
            if (!m_logo[i].isEmpty() && !laden(m_logo[i]))
                m_logo[i].clear();
            m_zeit[i] = m_e.logo_zeit[i];
        }
        m_geladen = true;
        if (QScreen* s = QGuiApplication::screenAt(QPoint(m_e.anz_links, 0)))
            setGeometry(s->geometry());
    }
    m_countdown = 0;
    m_index = 0;
    // A countdown of 0 makes this tick try slot 0 at once, before the window appears.
    tick();
    showMaximized();
    m_timer.start();
}

void TfrmOverlay::tick()
{
    --m_countdown;
    if (m_countdown > 0)
        return;
    const int i = m_index % 3;
    // A slot without a name or with a time of 0 or less is skipped, yet the index moves on: times
    // {30, 0, 20} show slot 0 for 31 ticks, about 3.1 s, then slot 2.
    if (!m_logo[i].isEmpty() && m_zeit[i] > 0) {
        m_timer.stop();
        laden(m_logo[i]);
        m_countdown = m_zeit[i];
        // The timer restarts only while visible; during `zeigen` the window is not shown yet, and
        // `zeigen` starts it itself.
        if (isVisible())
            m_timer.start();
    }
    ++m_index;
}

void TfrmOverlay::closeEvent(QCloseEvent* e)
{
    m_timer.stop();
    QDialog::closeEvent(e);
}
