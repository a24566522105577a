#pragma once
// The main window of korvalis5: title, status bar, main menu, the start-up
// sequence (database check, competition choice) and the shell functions other
// windows use (wait window, reconnect, info, printer choice). Its central area
// holds the participant desk (Teilnehmerpult).

#include "core/kontext.h"
#include "core/start_pruefung.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class TfrmBanner;
class TfrmEingabe;
class TfrmEingabe_STNR;
class TfrmWarten;
class TfrmWKLaden;
class Teilnehmerpult;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(Kontext kontext, QWidget* eltern = nullptr);
    ~TfrmMain() override;

    // The start sequence when the window is shown: database check, competition
    // choice, window settings. false when the program ends (window closed).
    bool starten();
    // The schema upgrade offered to the database check (the upgrade window).
    void setze_datenbankaktualisierung(const Datenbankaktualisierung& aktualisieren);

    // "Wettkampf laden": competition selection; without a competition 19903 and
    // the window closes. true when a competition is current afterwards.
    bool Wettkampf_LadenClick();
    // The competition made current elsewhere (akt_wknr, akt_wkbez) is shown.
    void wettkampf_gewechselt();
    // Start with the demo competition that `anlegen` creates and makes
    // current, instead of the selection (tools/run.sh --demo).
    void demo_beim_start(const std::function<bool()>& anlegen) { m_demo = anlegen; }
    void set_statusbar();
    // Text of a status bar panel (1 to 3).
    void statuszeile(int panel, const QString& text);
    QString statuszeile(int panel) const;

    // Menu items by objectName; connecting a handler enables the item.
    QAction* aktion(const QString& name) const;
    void verbinde(const QString& name, const std::function<void()>& handler);

    // The participant desk in the central area.
    Teilnehmerpult& pult() { return *m_pult; }

    void warten(bool zeigen);
    TfrmBanner& banner() { return *m_banner; }
    TfrmEingabe& eingabe() { return *m_eingabe; }
    // The start-number entry, created when the window is first shown.
    TfrmEingabe_STNR* eingabe_stnr() const;
    int getAnzahl();
    QString getDate(const QString& titel, bool vergangenheit_erlaubt);

    // Reconnects the database and repeats the participant search.
    bool btnReconnectClick();
    void Info1Click();
    void flash_screen(bool zeigen);
    void drucker_waehlen();
    void wettkampf_bearbeiten_klick();
    void wettkampf_loeschen_klick();

    bool beendet() const { return m_beendet; }

signals:
    // A competition was chosen or its header changed: the desk reloads.
    void wettkampf_geladen();
    // The connection was made anew: the desk repeats its search.
    void verbindung_erneuert();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void fenster_einstellungen();
    void beenden();

    Kontext m_k;
    Datenbankaktualisierung m_aktualisieren;
    QLabel* m_status[3];
    QLabel* m_verbindung;  // state of the database connection when it is not as usual
    Teilnehmerpult* m_pult;
    TfrmWKLaden* m_wkladen;
    TfrmWarten* m_warten;
    TfrmBanner* m_banner;
    TfrmEingabe* m_eingabe;
    QWidget* m_flash = nullptr;
    bool m_beendet = false;
    std::function<bool()> m_demo;
};
