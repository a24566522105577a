// What both engines of the setup window share.

#include "dbsetup/einrichtung.h"

namespace dbsetup {

QString eingebettet()
{
    return QStringLiteral("(eingebettet)");
}

bool ist_eingebettet(const QString& server)
{
    const QString s = server.trimmed();
    return s.isEmpty() || s == eingebettet();
}

bool ist_skript(const QString& datei)
{
    QString s = datei;
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s.endsWith(QLatin1String(".sql"));
}

Einrichtungsergebnis einrichten(const Eingaben& e, const Dialog& d)
{
    return ist_eingebettet(e.server) ? einrichten_sqlite(e, d) : einrichten_postgres(e, d);
}

bool sichern(const Eingaben& e, const Dialog& d)
{
    return ist_eingebettet(e.server) ? sichern_sqlite(e, d) : sichern_postgres(e, d);
}

}  // namespace dbsetup
