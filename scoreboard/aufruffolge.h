#pragma once
// Which fight comes next on a mat. The one place that answers it, for the
// board's automatic load, its control panel, the hall boards and the web
// pages, so that all of them name the same fight: the pending fights of the
// mat's weight class in call order (WLSORT, then the fight number), within
// the mat's selected fights, without the fights another running board holds
// (on it or in advance). The fight on the asking board (or on the board of
// the asking mat) comes first, wherever it stands: it is the current fight;
// the fights it holds in advance keep their place.

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class Tdm;

struct Aufrufer {
    // The mat whose fights are called; its living board's fight comes first.
    QString matte;
    // A board asking for itself: only its own fight comes first, and the
    // fights of every other living board are skipped (also on its own mat).
    QString instanz;
};

// Rows of v_wkliste_kaempfe, at most `hoechstens` (0: all); nullopt on a
// database error.
std::optional<QList<QSqlRecord>> aufruffolge(Tdm& dm, int wknr, const Aufrufer& wer, const QString& akid,
                                             const QString& gewk, const QString& auswahl, int hoechstens = 0);
