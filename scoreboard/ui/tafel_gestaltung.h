#pragma once
// Small helpers the scoreboard windows share: colours of the settings as
// QColor, labels with their colours and fonts, the font size rule of the
// board (pixel height x 100 / 220, at least 7 points).

#include "scoreboard/anzeige_einstellungen.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

QColor qfarbe(const Farbe& f);
int punktgroesse(double pixel, int korrektur = 100);
QLabel* neues_feld(QWidget* eltern, const char* name, Qt::Alignment ausrichtung = Qt::AlignCenter);
void faerben(QWidget* w, const Farbe& hintergrund, const Farbe& schrift);
void schrift(QWidget* w, int punkte, bool fett = true, const QString& familie = QStringLiteral("Arial Black"));
// Every label of the window shows its text as typed: a name that looks like
// HTML ("<img src=x>", "<script>") is no markup.
void nur_klartext(QWidget* fenster);
