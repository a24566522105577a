/*
 * Sizes a window once its layout exists. The requested size grows to the layout's size hints and
 * to a width worked out from the title, and the title width also raises the minimum width. The
 * result is then clipped to the primary screen's free area.
 */
#include "core/ui/fenstergroesse.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void passende_groesse(QWidget* fenster, QSize wunsch)
{
    QSize groesse = wunsch.expandedTo(fenster->sizeHint()).expandedTo(fenster->minimumSizeHint());
    // room for the title next to the icon and the window's buttons
    const int titel = fenster->fontMetrics().horizontalAdvance(fenster->windowTitle()) * 6 / 5 + 160;
    groesse.setWidth(std::max(groesse.width(), titel));
    fenster->setMinimumWidth(std::max(fenster->minimumWidth(), std::min(titel, groesse.width())));
    if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        const QSize platz = schirm->availableGeometry().size();
        // A screen that reports an empty area would shrink the window to nothing, so the limit is
        // skipped in that case.
        if (platz.width() > 0 && platz.height() > 0)
            groesse = groesse.boundedTo(platz);
    }
    fenster->resize(groesse);
}
