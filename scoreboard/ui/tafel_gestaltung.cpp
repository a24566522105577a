/*
 * Shared styling helpers for the scoreboard windows: settings colours as QColor, the board's
 * point-size rule, plain-text labels, and palettes and fonts applied to widgets.
 */
#include "scoreboard/ui/tafel_gestaltung.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

QColor qfarbe(const Farbe& f)
{
    return QColor(f.r, f.g, f.b);
}

int punktgroesse(double pixel, int korrektur)
{
    // The pixel height is scaled by korrektur percent and then by 100/220, with a floor of 7. For
    // example, 44 pixels at 100 gives 20 points, and 10 pixels gives 4.5, which rounds to 5 and is
    // raised to 7.
    return std::max(7, int(std::lround(pixel * korrektur / 100.0 * 100.0 / 220.0)));
}

QLabel* neues_feld(QWidget* eltern, const char* name, Qt::Alignment ausrichtung)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(ausrichtung);
    l->setAutoFillBackground(false);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void nur_klartext(QWidget* fenster)
{
    for (QLabel* l : fenster->findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
}

void faerben(QWidget* w, const Farbe& hintergrund, const Farbe& schrift)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, qfarbe(hintergrund));
    p.setColor(QPalette::WindowText, qfarbe(schrift));
    p.setColor(QPalette::ButtonText, qfarbe(schrift));
    p.setColor(QPalette::Button, qfarbe(hintergrund));
    w->setPalette(p);
    // Without autofill, the Window colour set above is not painted behind labels and plain
    // widgets.
    w->setAutoFillBackground(true);
}

void schrift(QWidget* w, int punkte, bool fett, const QString& familie)
{
    QFont f(familie);
    // Clamped to at least 1, because QFont does not accept point sizes of 0 or less.
    f.setPointSize(std::max(punkte, 1));
    f.setBold(fett);
    w->setFont(f);
}
