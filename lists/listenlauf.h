#pragma once
// The interpreter of the list templates: the operations of the fight
// progression applied to one weight class's list held in memory. It knows no
// bracket shape; the listdef rows say who meets whom and where winner and
// loser go. Messages are collected in order and shown by the caller once the
// changes are stored.

#include "lists/wettkampfliste.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class Tdm;
struct Tabellenzeile;

class Listenlauf {
public:
    Listenlauf(Wettkampfliste& liste, Vorlagen& vorlagen, Tdm& dm);

    // One operation: the list of the weight class is read under the class
    // lock, changed in memory by `arbeit` and the changes written back in the
    // same transaction. The messages of the run are shown once the
    // transaction has been committed; a failed transaction shows
    // `fehlermeldung`. The result is that of `arbeit`, false after a failure.
    static bool ausfuehren(Tdm& dm, Vorlagen& vorlagen, int wknr, const QString& akid, const QString& gewk,
                           int fehlermeldung, const std::function<bool(Listenlauf&)>& arbeit);
    // The same for an operation that first checks the list against what its
    // caller saw (noch_anstehend, noch_entschieden): when the check fails
    // nothing is written and `aenderungsmeldung` is shown (0: none, the caller
    // says so itself). Inside a transaction of the caller a failed check ends
    // nothing: what the caller does besides may still be committed.
    enum class Ausgang { Ok, Geaendert, Fehler };
    static Ausgang ausfuehren_geprueft(Tdm& dm, Vorlagen& vorlagen, int wknr, const QString& akid,
                                       const QString& gewk, int fehlermeldung, int aenderungsmeldung,
                                       const std::function<bool(Listenlauf&)>& arbeit);

    // True when fight `lpos` is still pending between exactly the fighters
    // `a` and `b` (on either side); otherwise the run is marked as changed.
    bool noch_anstehend(int lpos, int a, int b);
    // True when fight `lpos` is still decided for `sieger` with the fighters
    // `blau` and `weis`; otherwise the run is marked as changed.
    bool noch_entschieden(int lpos, int sieger, int blau, int weis);
    bool geaendert() const { return m_geaendert; }

    void schreibe_kampf(int lpos, int sieger, int verlierer, const QString& wertung, const QString& zeit,
                        const QString& bemerkung, bool geloescht);
    void auto_kampf();
    void storno_kampf(int lpos);
    void storno_naechste_runde(int pos, const QString& ltyp);
    void schreibe_trostrunde(int sieger, int code);
    void schreibe_platz(int stnr, int platz);
    void plaetze_rechnen_auto();
    void storno_pool_platz(int lpos, const QString& ltyp);
    bool kaempfe_beendet_bestof3();
    // Saves table places as the table window does (a pool then fills the
    // fights after the pools).
    void plaetze_speichern(const QList<Tabellenzeile>& zeilen, int pool);

    int get_stnr(int pos) const { return m_liste.belegung(pos); }
    Wettkampfliste& liste() { return m_liste; }

    const QList<int>& meldungen() const { return m_meldungen; }
    // True when a message of failure (3005, 3006, 31045) came up.
    bool fehlgeschlagen() const { return m_fehlgeschlagen; }
    // True when the database could not be read during the run.
    bool db_fehler() const { return m_db_fehler; }
    // Files the fought result of `lpos` under its mat and time (kampfzeiten.h),
    // in the run's transaction; a failure makes the whole run fail.
    void kampfzeit_festhalten(int lpos);

private:
    const Listenvorlage* vorlage(const QString& ltyp);
    const Kampfdef* kampfdef(const QString& ltyp, int lpos);
    void melde(int nummer);
    // Clears a side of a fight. An undecided fight left without any known
    // fighter is "noch offen" again: the automatic fill does not touch a fight
    // with both sides open, so it would otherwise stay "anstehend" without
    // fighters.
    void seite_leeren(int lpos, bool blau);
    QString streichungstext(int status);
    bool klasse_gueltig();

    Wettkampfliste& m_liste;
    Vorlagen& m_vorlagen;
    Tdm& m_dm;
    QList<int> m_meldungen;
    bool m_fehlgeschlagen = false;
    bool m_db_fehler = false;
    bool m_geaendert = false;
    std::map<int, QString> m_streichungen;
    std::optional<bool> m_klasse_gueltig;
};
