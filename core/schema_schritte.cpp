// The steps of the schema upgrade chain, oldest first.

#include "core/schema_aktualisierung.h"

namespace {

// 5400 -> 5410: what the scoreboard keeps of a running fight (its claim by a
// mat and its events) and the rule preset of an age class.
QList<Sql> schritt_5410(Dialekt)
{
    return {
        Sql("CREATE TABLE kampf_reservierung ("
            " KRWKNR integer NOT NULL, KRAKID varchar(20) NOT NULL, KRGEWK varchar(10) NOT NULL,"
            " KRLPOS integer NOT NULL, KRMATT varchar(60) NOT NULL, KRBLAU integer NOT NULL DEFAULT 0,"
            " KRWEIS integer NOT NULL DEFAULT 0, KRREGL varchar(1000) NOT NULL DEFAULT '',"
            " KRDATU integer NOT NULL DEFAULT 0, KRZEIT integer NOT NULL DEFAULT 0,"
            " CONSTRAINT pk_kampf_reservierung PRIMARY KEY (KRWKNR, KRAKID, KRGEWK, KRLPOS),"
            " CONSTRAINT uq_kampf_reservierung_matte UNIQUE (KRWKNR, KRMATT))"),
        Sql("CREATE TABLE kampf_ereignis ("
            " KEWKNR integer NOT NULL, KEMATT varchar(60) NOT NULL, KELFDN integer NOT NULL,"
            " KEMS bigint NOT NULL, KETAST varchar(20) NOT NULL DEFAULT '',"
            " CONSTRAINT pk_kampf_ereignis PRIMARY KEY (KEWKNR, KEMATT, KELFDN))"),
        Sql("CREATE TABLE klassen_regelwerk ("
            " RWWKNR integer NOT NULL, RWAKID varchar(20) NOT NULL, RWJAHR varchar(4) NOT NULL DEFAULT '',"
            " CONSTRAINT pk_klassen_regelwerk PRIMARY KEY (RWWKNR, RWAKID))"),
    };
}

} // namespace

const QList<Aktualisierungsschritt>& aktualisierungsschritte()
{
    static const QList<Aktualisierungsschritt> schritte = {
        {5400, 5410, schritt_5410},
    };
    return schritte;
}
