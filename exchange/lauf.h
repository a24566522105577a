#pragma once
// What a long import or export reports while it runs: protocol lines and its
// progress. The progress hook may stop the run by returning false; an import
// stopped that way writes nothing.

#include "core/tdm.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct Lauf {
    std::function<void(const QString& zeile)> protokoll;
    std::function<bool(qint64 erledigt, qint64 gesamt)> fortschritt;

    void schreibe(const QString& zeile) const
    {
        if (protokoll)
            protokoll(zeile);
    }
    bool weiter(qint64 erledigt, qint64 gesamt) const { return !fortschritt || fortschritt(erledigt, gesamt); }
};

// The outcome of an import: a catalogue message for the user (0 = none) and
// whether anything was written.
struct Importergebnis {
    bool ok = false;           // committed
    bool abgebrochen = false;  // stopped by the user; nothing written
    int meldung = 0;
    int saetze = 0;            // records written
    QString grund;             // what the message is about, for the user; may be empty
};

// Protocol line of a run stopped by the user.
inline QString abbruch_zeile()
{
    return QStringLiteral("Import abgebrochen - keine Daten gespeichert");
}

// True while the surrounding transaction can still commit. A statement that
// failed unnoticed (a lookup) leaves a PostgreSQL transaction aborted, and its
// COMMIT would silently roll back; imports check this before they finish.
inline bool transaktion_intakt(Tdm& dm)
{
    return dm.wert(Sql("select 1")).has_value();
}
