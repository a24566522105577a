/*
 * Sends a change notification through pg_notify on PostgreSQL; other dialects report success
 * without sending.
 */
#include "core/aenderungen.h"

#include "core/sql.h"
#include "core/tdm.h"

bool aenderung_melden(Tdm& dm)
{
    if (dm.dialekt() != Dialekt::PostgreSQL)
        return true;
    return dm.wert(Sql("select pg_notify(?, '')", {QString::fromLatin1(aenderungskanal)})).has_value();
}
