#pragma once
// The occupancy board of the hall: page by page the mats with the weight
// classes placed on them and their open and total fights, under a rotating
// headline; refreshed every 7 seconds on a connection of its own, which it
// renews each time, so that a lost database leaves the last page standing.
// A click on the headline closes it.

#include "core/kontext.h"
#include "scoreboard/mattenbelegung.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QFrame;
class QLabel;

class TfrmVorschauMattenbelegung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVorschauMattenbelegung(Kontext& k, QWidget* eltern = nullptr);
    ~TfrmVorschauMattenbelegung() override;

    // One refresh (the timer's work).
    void aktualisieren();
    Mattenbelegung& belegung() { return *m_belegung; }
    int takt_ms() const { return m_timer.interval(); }

protected:
    void resizeEvent(QResizeEvent*) override { auslegen(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Klassenspalte {
        QLabel* ak;
        QLabel* gk;
        QLabel* zahlen;
    };
    struct Panel {
        QFrame* rahmen;
        QLabel* matte;
        QLabel* bezeichnung;
        QLabel* kopf;
        Klassenspalte klassen[3];
    };
    void seite_zeigen(const Belegungsseite& s);
    void ueberschrift_zeigen(const QString& text);
    void auslegen();
    void schrift_anpassen();

    Kontext& m_k;
    Tdm m_dm;  // the board's own connection
    std::unique_ptr<Mattenbelegung> m_belegung;
    QFrame* pnlUeberschrift;
    QLabel* lblUeberschrift;
    Panel m_panels[4];
    int m_anzahl = 3;
    QTimer m_timer;
};
