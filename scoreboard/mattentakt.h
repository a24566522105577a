#pragma once
// How fast a mat works today and when it reaches a fight, the estimate of
// the hall pages ("ca. 14:35"). A fight's length on a mat is the time from
// one result to the next there, so it holds the time between fights; a gap
// longer than a break (pause_s) is no fight and counts for nothing, and the
// first fight after one (or of the day) counts with the time its board held
// it when a board did. The mat's length is the mean over its fights today
// (lists/kampfzeiten.h files them); nothing measured yet: no estimate ("—").

#include <QList>
#include <QString>

#include <optional>

class Tdm;

inline constexpr int pause_s = 20 * 60;

// A result on the mat: when it was entered, and how long its board held the
// fight (0: not known).
struct Kampfende {
    qint64 ende = 0;
    int dauer = 0;
};

// Seconds a fight takes on the mat, from its results in any order; nullopt
// while nothing can be measured.
std::optional<int> kampfdauer(QList<Kampfende> enden);

struct Mattentakt {
    std::optional<int> dauer;  // seconds per fight
    qint64 letztes_ende = 0;   // the mat's last result today; 0: none
};

// The mat's results today (since the local midnight before `jetzt`).
std::optional<Mattentakt> mattentakt_lesen(Tdm& dm, int wknr, const QString& matte, qint64 jetzt);

// When a fight with `vor` fights before it on the mat begins: the fight on
// the mat ends one length after the last result, or any moment once that is
// past, and each fight after it takes one length. nullopt without a length.
std::optional<qint64> beginn_schaetzen(const Mattentakt& takt, qint64 jetzt, int vor);

// "ca. 14:35" in local time, to the nearest minute; "—" without an estimate.
QString beginn_text(std::optional<qint64> beginn);
