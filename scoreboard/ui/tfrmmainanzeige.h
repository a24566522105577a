#pragma once
// The scoreboard's display: a borderless window maximised on the screen that
// holds `anz_links`, showing the fight of the board (names, clubs, scores,
// penalties, injury marks, the clocks, golden score and the winner). It only
// shows the board's state and hands it the keys; the board does the rest.

#include "core/kontext.h"
#include "scoreboard/tafel.h"
#include "scoreboard/ui/anzeigeziel.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QSoundEffect;
class TfrmAnzeigeSTRG;
class TfrmAnzeigeText;
class TfrmOverlay;
class Fokusmarke;

class TfrmMainAnzeige : public QDialog, public Anzeigeziel {
    Q_OBJECT
public:
    TfrmMainAnzeige(Kontext& k, Tafel& tafel, QWidget* eltern = nullptr);
    ~TfrmMainAnzeige() override;

    Tafel& tafel() override { return m_tafel; }
    // FormKeyDown: one key command, from the keyboard or the control panel.
    void taste(const Taste& t) override;
    const QLabel& uhrfeld() const override { return *lblZeit; }
    const QLabel& haltegrifffeld() const override { return *lblHG; }
    void steuerung_geschlossen(bool anzeige_beenden) override;
    // The selection dialog for Ctrl+K (set by the opener); returns the fight it loaded.
    std::function<std::optional<Ladeergebnis>()> auswahl;
    // Whether the gong would play (a file was opened and an audio device exists).
    bool gong_bereit() const { return m_gong_bereit; }
    int gong_gespielt() const { return m_gong_gespielt; }

    TfrmAnzeigeSTRG& steuerung() { return *m_steuerung; }
    TfrmOverlay& overlay() { return *m_overlay; }
    TfrmAnzeigeText& textschirm() { return *m_text; }
    bool steuerung_offen = false;

    // Fonts and positions follow the window size.
    void gestalten();
    // The title sequence and the winner screen (text screens).
    void titel_anzeigen();
    void sieger_anzeigen(bool blau);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void changeEvent(QEvent* e) override;

private:
    void zeigen();
    void befehl(Befehl b);
    void gong();
    void gong_oeffnen();
    void timer_stellen();
    void steuerung_oeffnen();

    Kontext& m_k;
    Tafel& m_tafel;
    AnzeigeEinstellungen m_e;
    QTimer m_takt, m_fokus;
    std::unique_ptr<QSoundEffect> m_gong;
    bool m_gong_bereit = false;
    int m_gong_gespielt = 0;
    bool m_ohne_frage = false;

    QWidget* pnlBlau;
    QWidget* pnlWeiss;
    QWidget* pnlWertungBlau;
    QWidget* pnlWertungWeiss;
    QWidget* pnlFuss;
    QLabel* lblNameBlau;
    QLabel* lblVereinBlau;
    QLabel* lblNameWeiss;
    QLabel* lblVereinWeiss;
    QLabel* lblSiegerBlau;
    QLabel* lblSiegerWeiss;
    QLabel* lbl_I_b;
    QLabel* lbl_W_b;
    QLabel* lbl_Y_b;
    QLabel* lbl_S_b;
    QLabel* lbl_I_W;
    QLabel* lbl_W_W;
    QLabel* lbl_Y_W;
    QLabel* lbl_S_W;
    QLabel* lbl_Kreuz_b_1;
    QLabel* lbl_Kreuz_b_2;
    QLabel* lbl_Kreuz_w_1;
    QLabel* lbl_Kreuz_w_2;
    QLabel* lblAK;
    QLabel* lblGEWK;
    QLabel* lblZeit;
    QLabel* lbl_GS;
    QLabel* lblHG;
    QLabel* lblHG_Save;
    Fokusmarke* shpFokus;

    TfrmAnzeigeSTRG* m_steuerung;
    TfrmAnzeigeText* m_text;
    TfrmOverlay* m_overlay;
};

// Maps a key event of the keyboard to the display's key table (German layout:
// Shift+digit arrives as its symbol; "+" is code 187 and "#" code 191).
std::optional<Taste> taste_aus_ereignis(int qt_taste, Qt::KeyboardModifiers modifikatoren);
