#pragma once
// "KORVALIS - Wettkampfübersicht": the hall board of all mats, borderless and
// maximised: per mat the last result, the current fight and the next two,
// rebuilt every 10 seconds and on a double click. "q" shows the pause
// pictures, "c" closes the board.

#include "core/kontext.h"
#include "scoreboard/anzeige_einstellungen.h"
#include "scoreboard/kampfvorschau.h"

#include <QDialog>
#include <QTimer>

class TfrmAnzeigeVorschau : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAnzeigeVorschau(Kontext& k, QWidget* eltern = nullptr);

    // Reads the mats anew and repaints; 31055 when no mat is assigned.
    void aufbauen();
    const Vorschauraster& raster() const { return m_raster; }
    // The cell's place in the window as painted.
    QRect zelle(int zeile, int spalte) const;
    int takt_ms() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent*) override { aufbauen(); }

private:
    Kontext& m_k;
    AnzeigeEinstellungen m_e;
    Vorschaufarben m_farben;
    Vorschauraster m_raster;
    QTimer m_timer;
};
