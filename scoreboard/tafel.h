#pragma once
// The scoreboard of one mat without its windows: the fight service, the
// monotonic clock its events are timed by, the fight loaded from the list,
// and what every event brings about: first in the mat's journal on this
// machine (when it has one), then in the database (the event appended to the
// fight's record, the protocol row). Saving a result and loading the next
// fight run here; the windows only show the state and hand over keys. While
// the database is out of reach (Mattenverbindung) the board goes on from its
// journal with the fights it holds and delivers everything once it is back.

#include "scoreboard/anzeige_einstellungen.h"
#include "scoreboard/anzeigedienst.h"
#include "scoreboard/kampf.h"
#include "scoreboard/mattenjournal.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>

// Milliseconds of a monotonic clock; tests set it by hand.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual qint64 jetzt() const = 0;
};

class SystemUhr : public Uhr {
public:
    SystemUhr() { m_timer.start(); }
    qint64 jetzt() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

class HandUhr : public Uhr {
public:
    qint64 jetzt() const override { return ms; }
    qint64 ms = 0;
};

class Mattenverbindung;

class Tafel : public QObject {
    Q_OBJECT
public:
    // `dienst` may be null: a board without database (nothing is loaded or stored).
    Tafel(const Uhr& uhr, Anzeigedienst* dienst, const AnzeigeEinstellungen& einstellungen, const Regeln& basis,
          QObject* eltern = nullptr);

    const Kampf& kampf() const { return m_kampf; }
    const Kampfdaten& daten() const { return m_daten; }
    bool geladen() const { return m_geladen; }
    const AnzeigeEinstellungen& einstellungen() const { return m_e; }
    Anzeigedienst* dienst() const { return m_dienst; }
    // The last fight was loaded by the automatic next-fight command.
    bool automatisch_geladen() const { return m_automatisch; }
    // The class the board works on (preset, from the mat, or of the loaded fight).
    QString akid, gewk;

    // A key command or a timer reading, timed now.
    Auswirkungen taste(const Taste& t);
    Auswirkungen takt();
    // The fight's own time: the clock plus the offset that keeps a resumed
    // fight's events after those stored before.
    qint64 jetzt() const { return m_uhr.jetzt() + m_versatz; }

    // neuer_kampf: saves the shown result, then loads the next fight
    // automatically, through `auswahl` (the selection dialog; it returns the
    // fight it loaded), or not at all. true when a fight was loaded.
    enum class Laden { Nicht, Automatisch, Auswahl };
    bool neuer_kampf(Laden art, const std::function<std::optional<Ladeergebnis>()>& auswahl = {});
    // Shows a loaded fight (from the automatic load or the dialog).
    void uebernehmen(const Ladeergebnis& geladen);
    // Continues the mat's interrupted fight: the claim taken over, the events
    // replayed, the clock stopped. false when another board has taken it.
    bool fortsetzen(const Unterbrochen& u);
    // Offers the fight of this mat whose board has gone ("Fortsetzen?") and
    // continues it when the answer is yes; any other answer changes nothing.
    bool unterbrochenen_anbieten();
    // The mat's journal and the watch over its database; the board works
    // without them (then it stops at a database failure).
    void setze_journal(Mattenjournal* journal) { m_journal = journal; }
    void setze_verbindung(Mattenverbindung* verbindung);
    // The database was out of reach at the last try.
    bool offline() const;
    // Results decided while offline that wait for the database.
    int wartende_ergebnisse() const;
    // The database answers again: what the journal kept goes there (see
    // nachlieferung.h), and the fights held in advance are chosen anew.
    bool wieder_online();
    // The idle state with the texts of the settings.
    void leerlauf();
    void setze_basisregeln(const Regeln& r) { m_basis = r; }

signals:
    void geaendert();
    void gong();
    void befehl(Befehl b);
    // The winner screen after saving (sieger_auto).
    void sieger_zeigen(bool blau);
    void titel_zeigen();

private:
    Auswirkungen anwenden(const Ereignis& e);
    void weiterfuehren(const Kampfdaten& daten, const Regeln& regeln, const QList<Ereignis>& ereignisse);
    int wknr() const;
    // Runs a database step; one that finds the database gone drops its
    // messages (the control panel shows the outage) and the board goes offline.
    bool datenbank(const std::function<bool()>& schritt);
    void festhalten(const Journalereignis& je);
    void speicherfehler(const QString& text);
    std::optional<Ladeergebnis> automatisch_laden();
    std::optional<Ladeergebnis> aus_dem_vorrat();
    // The fight now on the board goes into the journal, with the events it had
    // (delivered already), and so do the fights held in advance.
    void ins_journal(const QList<Ereignis>& ereignisse);
    void vorrat_ins_journal();
    // Offline: the fight the journal has on the board, from its events.
    bool aus_dem_journal_anbieten();
    // The board lets the fight on it go (no result): its claim, its journal entry.
    void loslassen();

    const Uhr& m_uhr;
    Anzeigedienst* m_dienst;
    Mattenjournal* m_journal = nullptr;
    Mattenverbindung* m_verbindung = nullptr;
    bool m_aus_dem_journal = false;
    AnzeigeEinstellungen m_e;
    Regeln m_basis;
    Kampf m_kampf;
    Kampfdaten m_daten;
    bool m_geladen = false;
    qint64 m_versatz = 0;
    int m_lfdn = 0;
    bool m_speicherfehler_gemeldet = false;
    bool m_automatisch = false;
};
