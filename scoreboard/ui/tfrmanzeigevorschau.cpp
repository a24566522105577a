/*
 * Paints the hall overview grid on white. `aufbauen` reads the mats for `m_k.lw.wknr()`, builds a
 * `Vorschauraster` and repaints; it runs at start, every 10 seconds and on a double click.
 * `paintEvent` places each cell through `zelle`, which sums the sizes `vorschau_masse` gives for
 * the current window size, so the grid follows the window.
 */
#include "scoreboard/ui/tfrmanzeigevorschau.h"

#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "scoreboard/ui/tfrmoverlay.h"

#include <QKeyEvent>
#include <QPainter>

TfrmAnzeigeVorschau::TfrmAnzeigeVorschau(Kontext& k, QWidget* eltern)
    : QDialog(eltern, Qt::FramelessWindowHint)
    , m_k(k)
    , m_e(anzeige_einstellungen())
    , m_farben(vorschau_farben(m_e.blau_oben))
{
    setObjectName(QStringLiteral("TfrmAnzeigeVorschau"));
    setWindowTitle(QStringLiteral("KORVALIS - Wettkampfübersicht"));
    setWindowState(Qt::WindowMaximized);
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, &TfrmAnzeigeVorschau::aufbauen);
    m_timer.start();
    aufbauen();
}

void TfrmAnzeigeVorschau::aufbauen()
{
    const auto matten = vorschau_matten(m_k.dm, m_k.lw.wknr());
    // No result clears the grid, so only white is painted; an empty list still builds a grid after
    // message 31055.
    if (!matten) {
        m_raster = Vorschauraster{};
        meldung(19902);
    } else {
        if (matten->isEmpty())
            meldung(31055);
        m_raster = vorschau_raster(*matten);
    }
    update();
}

QRect TfrmAnzeigeVorschau::zelle(int zeile, int spalte) const
{
    const Vorschaumasse m = vorschau_masse(width(), height(), m_raster.matten);
    int x = 0;
    // Column 0 has the first width, odd columns the separator width, even ones the normal width:
    // column 3 starts at erste_spalte + trennspalte + spalte.
    for (int s = 0; s < spalte; ++s)
        x += s == 0 ? m.erste_spalte : (s % 2 == 1 ? m.trennspalte : m.spalte);
    int y = 0;
    for (int z = 0; z < zeile; ++z)
        y += z == 0 ? m.kopfzeile : (Vorschauraster::trennzeile(z) ? m.trennzeile : m.zeile);
    const int b = spalte == 0 ? m.erste_spalte : (spalte % 2 == 1 ? m.trennspalte : m.spalte);
    const int h = zeile == 0 ? m.kopfzeile : (Vorschauraster::trennzeile(zeile) ? m.trennzeile : m.zeile);
    return QRect(x, y, b, h);
}

void TfrmAnzeigeVorschau::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_raster.matten == 0)
        return;
    const Vorschaumasse m = vorschau_masse(width(), height(), m_raster.matten);
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(qMax(1, m.schrift));
    p.setFont(schrift);
    for (int zeile = 0; zeile < Vorschauraster::zeilen; ++zeile) {
        for (int spalte = 0; spalte < m_raster.spalten(); ++spalte) {
            const Vorschauzelle& z = m_raster.zelle(zeile, spalte);
            const QRect r = zelle(zeile, spalte);
            if (z.farbe != Zellfarbe::Keine)
                p.fillRect(r, QColor::fromRgb(m_farben.farbe(z.farbe)));
            if (!z.text.isEmpty()) {
                p.setPen(Qt::black);
                p.drawText(r, Qt::AlignCenter, z.text);
            }
        }
    }
}

void TfrmAnzeigeVorschau::keyPressEvent(QKeyEvent* e)
{
    // Lowercased, so the keys act with or without Shift or Caps Lock.
    const QString t = e->text().toLower();
    if (t == QLatin1String("c")) {
        close();
    } else if (t == QLatin1String("q")) {
        // a new overlay each time, on the screen of the scoreboard display
        TfrmOverlay overlay(m_e, this);
        // The overlay lives only for this call: `zeigen` loads its pictures and starts their
        // rotation before the modal call.
        overlay.zeigen();
        zeige_modal(overlay);
    } else {
        QDialog::keyPressEvent(e);
    }
}
