#pragma once
// The text screen: three large lines over the display (the title sequence
// before a fight, the winner after it) for a number of seconds or until clicked.

#include "scoreboard/anzeige_einstellungen.h"

#include <QDialog>
#include <QTimer>

class QLabel;

class TfrmAnzeigeText : public QDialog {
    Q_OBJECT
public:
    enum class Thema { Neutral, Blau, Weiss };
    TfrmAnzeigeText(const AnzeigeEinstellungen& e, QWidget* eltern = nullptr);

    // Sets theme and lines, then shows the screen modally.
    void zeigen(Thema thema, const QString& z1, const QString& z2, const QString& z3);
    void setze(Thema thema, const QString& z1, const QString& z2, const QString& z3);
    void gestalten();
    int dauer() const { return m_dauer; }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
    void resizeEvent(QResizeEvent*) override { gestalten(); }
    void closeEvent(QCloseEvent* e) override;

private:
    const AnzeigeEinstellungen& m_e;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lbl3;
    QTimer m_timer;
    int m_dauer = 1, m_zaehler = 0;
};
