#pragma once
// The pause screen over the display: up to three pictures (settings section
// `pause`) shown in turn, each for its time in tenths of a second, until the
// screen is clicked or a key is pressed. A built-in picture stands in until
// a configured one loads.

#include "scoreboard/anzeige_einstellungen.h"

#include <QDialog>
#include <QTimer>

class QLabel;

class TfrmOverlay : public QDialog {
    Q_OBJECT
public:
    TfrmOverlay(const AnzeigeEinstellungen& e, QWidget* eltern = nullptr);

    // Shows the screen without waiting (overlay_bild).
    void zeigen();
    // One tick of the 100 ms timer.
    void tick();
    // The picture file shown now; empty for the built-in picture.
    QString aktuelles_bild() const { return m_aktuell; }
    QStringList bilder() const { return {m_logo[0], m_logo[1], m_logo[2]}; }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
    void keyPressEvent(QKeyEvent*) override { close(); }
    void closeEvent(QCloseEvent* e) override;

private:
    bool laden(const QString& datei);

    const AnzeigeEinstellungen& m_e;
    QLabel* imgBild;
    QTimer m_timer;
    QString m_logo[3];
    int m_zeit[3] = {0, 0, 0};
    int m_countdown = 0, m_index = 0;
    bool m_geladen = false;
    QString m_aktuell;
};
