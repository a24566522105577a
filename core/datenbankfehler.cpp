#include "core/datenbankfehler.h"

#include "core/tdm.h"

namespace {

// SQLSTATE classes of PostgreSQL (Appendix A of its manual).
Fehlerart postgres(const QString& code)
{
    if (code == QLatin1String("40P01") || code == QLatin1String("40001") || code == QLatin1String("55P03"))
        return Fehlerart::Wiederholbar;
    // 08: connection exception; 57P01-57P03: server shutting down or starting
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
        return Fehlerart::Verbindung;
    if (code == QLatin1String("25006"))  // read-only transaction
        return Fehlerart::Schreibschutz;
    // the client library reports a broken connection without a code
    return code.isEmpty() ? Fehlerart::Verbindung : Fehlerart::Sonstiger;
}

// SQLite result codes; extended codes carry the primary code in the low byte.
Fehlerart sqlite(const QString& code)
{
    bool ok = false;
    const int wert = code.toInt(&ok);
    if (!ok)
        return Fehlerart::Sonstiger;
    switch (wert & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return Fehlerart::Wiederholbar;
    case 8:  // SQLITE_READONLY
        return Fehlerart::Schreibschutz;
    default:
        return Fehlerart::Sonstiger;
    }
}

int rang(Fehlerart art)
{
    switch (art) {
    case Fehlerart::Keiner:
        return 0;
    case Fehlerart::Sonstiger:
        return 1;
    case Fehlerart::Schreibschutz:
        return 2;
    case Fehlerart::Wiederholbar:
        return 3;
    case Fehlerart::Verbindung:
        return 4;
    }
    return 0;
}

} // namespace

Fehlerart fehlerart(Dialekt dialekt, const QSqlError& fehler)
{
    if (fehler.type() == QSqlError::NoError)
        return Fehlerart::Keiner;
    const QString code = fehler.nativeErrorCode().trimmed();
    return dialekt == Dialekt::PostgreSQL ? postgres(code) : sqlite(code);
}

Fehlerart schwerer(Fehlerart a, Fehlerart b)
{
    return rang(a) >= rang(b) ? a : b;
}
