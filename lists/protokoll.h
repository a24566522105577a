#pragma once
// The scoring protocol of a fight (wk_protokoll): reading it, correcting it
// by hand (times, texts, take-back marks) and deleting it.

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct ProtokollEintrag {
    int sekunden = 0;   // WPZEIT
    QString aktion;     // WPTEXT
    QString code;       // WPAKTI
    // "Rückn.": the scoreboard marks a take-back with a code below 0.
    bool ruecknahme() const;
};

// The protocol of one fight in time order; nullopt on a database error.
std::optional<QList<ProtokollEintrag>> protokoll_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos);

// One row of the protocol editor as typed.
struct ProtokollZeile {
    QString zeit;    // clock text m:ss
    QString aktion;
    QString rueckn;  // not blank = take-back
};

// What saving keeps: rows with a non-blank "Aktion", their time read as
// seconds, bounded to 0..599 and written back as clock text, "Rückn." as "X"
// or empty.
QList<ProtokollZeile> protokoll_bereinigen(const QList<ProtokollZeile>& zeilen);

// Replaces the protocol of the fight by the rows (one transaction); the event
// codes become 1, or -1 for a take-back. False when nothing was written.
bool protokoll_speichern(Tdm& dm, const QString& akid, const QString& gewk, int lpos,
                         const QList<ProtokollZeile>& zeilen);

// Deletes the protocol of one fight of one weight class.
bool protokoll_loeschen(Tdm& dm, const QString& akid, const QString& gewk, int lpos);
