#pragma once
// A trigger that makes the database refuse to write a participant of a given
// name, as a failing database would; on both engines.

#include "tests/support/testdatenbank.h"

// `wann` is "insert" or "update".
inline void starter_sperren(TestDatenbank& t, const QString& wann, const QString& name)
{
    if (t.dm.dialekt() == Dialekt::SQLite) {
        t.ausfuehren(Sql(QStringLiteral("create trigger kv_sperre before %1 on starter when new.STNAME = '%2' "
                                        "begin select raise(abort, 'gesperrt'); end")
                             .arg(wann, name)));
        return;
    }
    t.ausfuehren(Sql(QStringLiteral("create function kv_sperre() returns trigger as $$ begin "
                                    "if new.STNAME = '%1' then raise exception 'gesperrt'; end if; "
                                    "return new; end $$ language plpgsql")
                         .arg(name)));
    t.ausfuehren(Sql(QStringLiteral("create trigger kv_sperre before %1 on starter for each row "
                                    "execute function kv_sperre()")
                         .arg(wann)));
}
