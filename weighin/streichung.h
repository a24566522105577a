#pragma once
// Withdrawal of a participant who can no longer fight: his status STSTAT
// becomes a key of the lookup table "Streichungen" (0 = active), and the
// fight progression then decides his open fights without a fight.

#include <QString>

#include <optional>

class Tdm;

struct StreichungStarter {
    QString akid, gewk;
    QString name, vorname;
    QString verein, verband;
    QString status;     // STSTAT as text, "0" when not a whole number
    QString bemerkung;  // STTEXT
};

// The participant with his club; nullopt unless exactly one row is found.
std::optional<StreichungStarter> streichung_lesen(Tdm& dm, int stnr);

// The status as typed reduced to its digits; "0" when it has none.
QString status_ziffern(const QString& eingabe);

struct StreichungPruefung {
    int meldung = 0;        // 21005 status not a key; 31054 no undecided fight left
    bool status_falsch = false;
    QString status;         // the stored key
    QString bezeichnung;    // its description
    bool ok() const { return meldung == 0; }
};
// The status must be a key of "Streichungen" and the participant must still
// have an undecided fight in his weight class.
StreichungPruefung streichung_pruefen(Tdm& dm, int stnr, const QString& akid, const QString& gewk,
                                      const QString& status);

// Stores status and remark; a status other than "0" runs the fight
// progression of the weight class, all in one transaction. A remark longer
// than its column is refused (Tdm::eingabefehler), never cut.
bool streichung_speichern(Tdm& dm, int stnr, const QString& akid, const QString& gewk, const QString& status,
                          const QString& bemerkung);
