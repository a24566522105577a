/*
 * Deletes a row only when a check supplied by the caller finds no reference to it, and wraps this
 * in the windows' check, ask and report flow.
 */
#include "masterdata/loeschen.h"

#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/tdm.h"

Loeschergebnis loeschen_wenn_unbenutzt(Tdm& dm, const std::function<bool()>& verwendet, const QList<Sql>& anweisungen)
{
    bool benutzt = false;
    const bool ok = dm.transaktion([&] {
        // A reference and a failed statement both end the transaction with false; `benutzt` tells
        // the two apart for the result.
        benutzt = verwendet();
        if (benutzt)
            return false;
        for (const Sql& anweisung : anweisungen)
            if (!dm.Execute_SQL(anweisung))
                return false;
        return true;
    });
    return ok ? Loeschergebnis::Geloescht : benutzt ? Loeschergebnis::Verwendet : Loeschergebnis::Fehler;
}

bool loeschen_nach_rueckfrage(const QString& was, const std::function<bool()>& verwendet,
                              const std::function<Loeschergebnis()>& loeschen)
{
    // This check runs before asking, so the user is never asked about a row that cannot go. The
    // deletion checks again in its own transaction.
    if (verwendet()) {
        meldung(18002);
        return false;
    }
    if (!frage_loeschen(QStringLiteral("Diesen Datensatz löschen ?"), was))
        return false;
    switch (loeschen()) {
    case Loeschergebnis::Geloescht:
        return true;
    case Loeschergebnis::Verwendet:
        meldung(18002);
        return false;
    case Loeschergebnis::Fehler:
        meldung(19902);
        return false;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}
