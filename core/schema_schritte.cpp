// The steps of the schema upgrade chain, oldest first.

#include "core/schema_aktualisierung.h"

#include <tuple>
#include <utility>

namespace {

// "insert into <tabelle> (a, b) values (?, ?)" with the values bound.
Sql zeile(const char* tabelle, const QStringList& spalten, const QVariantList& werte)
{
    QStringList platzhalter;
    for (qsizetype i = 0; i < werte.size(); ++i)
        platzhalter << QStringLiteral("?");
    return Sql(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(QLatin1String(tabelle), spalten.join(QStringLiteral(", ")), platzhalter.join(QStringLiteral(", "))),
               werte);
}

const QStringList tabkopf_spalten{QStringLiteral("TKFIRM"), QStringLiteral("TKTAB"), QStringLiteral("TKBEZ"),
                                  QStringLiteral("TKKLEN")};
const QStringList tabpos_spalten{QStringLiteral("TPFIRM"), QStringLiteral("TPTAB"), QStringLiteral("TPKEY"),
                                 QStringLiteral("TPBEZ"), QStringLiteral("TPWERT")};

// The rows of one lookup table go first, so that running the step again
// replaces them instead of adding them twice.
QList<Sql> tabelle_leeren(const char* tabelle)
{
    return {Sql("delete from tabkopf where TKTAB = ?", {QString::fromUtf8(tabelle)}),
            Sql("delete from tabpos where TPTAB = ?", {QString::fromUtf8(tabelle)})};
}

// 5000 -> 5030: the draw number of the participants.
QList<Sql> schritt_5030(Dialekt)
{
    return {Sql("alter table starter add STSORT integer not null default 0")};
}

// 5030 -> 5050: why a participant was taken out of a list.
QList<Sql> schritt_5050(Dialekt)
{
    QList<Sql> s = tabelle_leeren("Streichungen");
    s << zeile("tabkopf", tabkopf_spalten, {"000", "Streichungen", QStringLiteral("Ursachen für Streichen aus WK-Liste"), 2});
    using Paar = std::pair<const char*, const char*>;
    for (const auto& [key, bez] : {Paar{"0", "Aktiv"}, Paar{"11", "verletzt"}, Paar{"12", "disqualifiziert"}})
        s << zeile("tabpos", tabpos_spalten, {"000", "Streichungen", key, bez, 0});
    return s;
}

// 5050 -> 5300: the scoring rules of an age class and how penalties count.
QList<Sql> schritt_5300(Dialekt)
{
    QList<Sql> s = {
        Sql("alter table klassen add AKWAZA integer not null default 0"),
        Sql("alter table klassen add AKYUKO integer not null default 0"),
        Sql("alter table klassen add AK2WAZ integer not null default 0"),
        Sql("alter table klassen add AKMSHD integer not null default 4"),
        Sql("alter table klassen add AKHGTM integer not null default 20"),
        Sql("alter table klassen add AKHTG2 integer not null default 20"),
        Sql("alter table klassen add AKRSTR varchar(10) not null default 'X'"),
    };
    s << tabelle_leeren("Strafen");
    s << zeile("tabkopf", tabkopf_spalten,
               {"000", "Strafen", QStringLiteral("Bedeutung der Strafen für Ermittlung Sieger"), 1});
    const QStringList spalten = tabpos_spalten.mid(0, 4);
    s << zeile("tabpos", spalten, {"000", "Strafen", "X", "in INI-Datei gesetzt"});
    s << zeile("tabpos", spalten, {"000", "Strafen", "0", "keine Relevanz"});
    s << zeile("tabpos", spalten, {"000", "Strafen", "1", "nur im Golden Score"});
    s << zeile("tabpos", spalten, {"000", "Strafen", "2", QStringLiteral("werden immer berücksichtigt")});
    return s;
}

// 5300 -> 5301: the welcome texts and mats of the hall boards.
QList<Sql> schritt_5301(Dialekt)
{
    QList<Sql> s = tabelle_leeren("Infotexte") + tabelle_leeren("Matten");
    s << zeile("tabkopf", tabkopf_spalten + QStringList{QStringLiteral("TKWERT")},
               {"000", "Infotexte", QStringLiteral("Texte für Mattenbelegung"), 3, "Gesperrt (<>0)"});
    s << zeile("tabkopf", tabkopf_spalten + QStringList{QStringLiteral("TKWERT"), QStringLiteral("TKZUS1")},
               {"000", "Matten", QStringLiteral("Bezeichnungen für Wettkampfflächen"), 3, "Gesperrt (<>0)", "Shortcut"});
    s << zeile("tabpos", tabpos_spalten, {"000", "Infotexte", "010", "Herzlich Willkommen", 1});
    using Matte = std::tuple<const char*, const char*, const char*>;
    for (const auto& [key, bez, taste] : {Matte{"M1", "Matte 1", "F1"}, Matte{"M2", "Matte 2", "F2"}, Matte{"M3", "Matte 3", "F3"}})
        s << zeile("tabpos", tabpos_spalten + QStringList{QStringLiteral("TPZUS1")}, {"000", "Matten", key, bez, 0, taste});
    return s;
}

// Medal counts per association; the same definition as in both schema scripts.
const char* const medaillen_sicht =
    "CREATE VIEW v_medaillen_verband AS"
    " SELECT ve.VEVERB AS VEVERB, tp.TPBEZ AS TPBEZ,"
    " sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '1' THEN 1 ELSE 0 END) AS P1,"
    " sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '2' THEN 1 ELSE 0 END) AS P2,"
    " sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '3' THEN 1 ELSE 0 END) AS P3,"
    " sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '5' THEN 1 ELSE 0 END) AS P5,"
    " sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '7' THEN 1 ELSE 0 END) AS P7,"
    " count(*) AS TN,"
    " st.STWKNR AS STWKNR"
    " FROM starter st"
    " INNER JOIN vereine ve ON ve.VEWKNR = st.STWKNR AND ve.VELOS = st.STLOS"
    " INNER JOIN tabpos tp ON tp.TPFIRM = '000' AND tp.TPTAB = 'Verband' AND tp.TPKEY = ve.VEVERB"
    " WHERE st.STGEWK NOT LIKE '%#%'"
    " AND st.STGEWK NOT LIKE '%$%'"
    " AND upper(rtrim(st.STGEWK)) <> 'OHNE'"
    " GROUP BY st.STWKNR, ve.VEVERB, tp.TPBEZ"
    " ORDER BY st.STWKNR, P1 DESC, P2 DESC, P3 DESC, P5 DESC, P7 DESC, TN DESC, ve.VEVERB";

// 5301 -> 5400: the texts of the 2x4 pool list, the tie-break and best-of-three
// templates, and the medal view in its present form. Neither engine can
// change a view's columns in place, so the view is made anew.
QList<Sql> schritt_5400(Dialekt)
{
    QList<Sql> s = {
        Sql("update listdef set LDTEXT = 'Pool A' where LDLTYP = 'POOL8' and LDLPOS in (1,2,5,6,9,10)"),
        Sql("update listdef set LDTEXT = 'Pool B' where LDLTYP = 'POOL8' and LDLPOS in (3,4,7,8,11,12)"),
        Sql("update listdef set LDTEXT = 'Halbfinale' where LDLTYP = 'POOL8' and LDLPOS in (13,14)"),
        Sql("update listdef set LDTEXT = 'Finale' where LDLTYP = 'POOL8' and LDLPOS = 15"),
        Sql("delete from listdef where LDLTYP in ('STICHUP','STICHDOWN','BESTOF3')"),
        Sql("delete from listkopf where LKLTYP in ('STICHUP','STICHDOWN','BESTOF3')"),
    };
    const QStringList kopf{QStringLiteral("LKLTYP"), QStringLiteral("LKLBEZ"), QStringLiteral("LKMAXT"),
                           QStringLiteral("LKSORT"), QStringLiteral("LKTABK"), QStringLiteral("LKPOOL"),
                           QStringLiteral("LKTRPO")};
    s << zeile("listkopf", kopf, {"STICHUP", QStringLiteral("Stichkämpfe Up"), 3, 999, 0, 0, 0});
    s << zeile("listkopf", kopf, {"STICHDOWN", QStringLiteral("Stichkämpfe Down"), 3, 999, 0, 0, 0});
    s << zeile("listkopf", kopf, {"BESTOF3", "Best of 3", 2, 20, 3, 1, 0});
    const QStringList def{QStringLiteral("LDLTYP"), QStringLiteral("LDLPOS"), QStringLiteral("LDBLAU"),
                          QStringLiteral("LDWEIS"), QStringLiteral("LDSIEG"), QStringLiteral("LDVERL"),
                          QStringLiteral("LDTEXT")};
    s << zeile("listdef", def, {"STICHUP", 1, 1001, 1002, 0, 9003, "Stichkampf"});
    s << zeile("listdef", def, {"STICHUP", 2, 1, 1003, 9001, 9002, "Stichkampf"});
    s << zeile("listdef", def, {"STICHDOWN", 1, 1001, 1002, 9001, 2001, "Stichkampf"});
    s << zeile("listdef", def, {"STICHDOWN", 2, 1003, 2001, 9002, 9003, "Stichkampf"});
    for (int pos = 1; pos <= 3; ++pos)
        s << zeile("listdef", def, {"BESTOF3", pos, 1001, 1002, 0, 0, "Best of 3"});
    s << Sql("DROP VIEW IF EXISTS v_medaillen_verband") << Sql(medaillen_sicht);
    return s;
}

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

// 5410 -> 5420: a claim is held by a running board (tafel_sitzung, with its
// sign of life) instead of a mat, and the events belong to the fight, so that
// another board can take a fight over with them. Neither engine changes a key
// in place: both tables are made anew and their rows carried over, each
// mat's events to the fight the mat held. A claim carried over belongs to no
// running board, so the next board on its mat offers to continue it.
QList<Sql> schritt_5420(Dialekt)
{
    return {
        Sql("CREATE TABLE kv_alt_reservierung AS SELECT * FROM kampf_reservierung"),
        Sql("CREATE TABLE kv_alt_ereignis AS SELECT * FROM kampf_ereignis"),
        Sql("DROP TABLE kampf_ereignis"),
        Sql("DROP TABLE kampf_reservierung"),
        Sql("CREATE TABLE kampf_reservierung ("
            " KRWKNR integer NOT NULL, KRAKID varchar(20) NOT NULL, KRGEWK varchar(10) NOT NULL,"
            " KRLPOS integer NOT NULL, KRMATT varchar(60) NOT NULL, KRINST varchar(40) NOT NULL DEFAULT '',"
            " KRBLAU integer NOT NULL DEFAULT 0, KRWEIS integer NOT NULL DEFAULT 0,"
            " KRREGL varchar(1000) NOT NULL DEFAULT '', KRDATU integer NOT NULL DEFAULT 0,"
            " KRZEIT integer NOT NULL DEFAULT 0,"
            " CONSTRAINT pk_kampf_reservierung PRIMARY KEY (KRWKNR, KRAKID, KRGEWK, KRLPOS))"),
        Sql("CREATE TABLE kampf_ereignis ("
            " KEWKNR integer NOT NULL, KEAKID varchar(20) NOT NULL, KEGEWK varchar(10) NOT NULL,"
            " KELPOS integer NOT NULL, KELFDN integer NOT NULL, KEMS bigint NOT NULL,"
            " KETAST varchar(20) NOT NULL DEFAULT '',"
            " CONSTRAINT pk_kampf_ereignis PRIMARY KEY (KEWKNR, KEAKID, KEGEWK, KELPOS, KELFDN))"),
        Sql("CREATE TABLE tafel_sitzung ("
            " TSINST varchar(40) NOT NULL, TSWKNR integer NOT NULL, TSMATT varchar(60) NOT NULL DEFAULT '',"
            " TSRECH varchar(60) NOT NULL DEFAULT '', TSPROZ varchar(80) NOT NULL DEFAULT '',"
            " TSLEBT bigint NOT NULL DEFAULT 0,"
            " CONSTRAINT pk_tafel_sitzung PRIMARY KEY (TSINST))"),
        Sql("INSERT INTO kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRBLAU, KRWEIS, KRREGL, KRDATU, KRZEIT)"
            " SELECT KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRBLAU, KRWEIS, KRREGL, KRDATU, KRZEIT"
            " FROM kv_alt_reservierung"),
        Sql("INSERT INTO kampf_ereignis (KEWKNR, KEAKID, KEGEWK, KELPOS, KELFDN, KEMS, KETAST)"
            " SELECT e.KEWKNR, r.KRAKID, r.KRGEWK, r.KRLPOS, e.KELFDN, e.KEMS, e.KETAST"
            " FROM kv_alt_ereignis e INNER JOIN kv_alt_reservierung r ON r.KRWKNR = e.KEWKNR AND r.KRMATT = e.KEMATT"),
        Sql("DROP TABLE kv_alt_ereignis"),
        Sql("DROP TABLE kv_alt_reservierung"),
    };
}

// 5420 -> 5430: when and on which mat each fought result was entered, for
// the estimate of the hall pages. Results entered before have no time and
// count for nothing.
QList<Sql> schritt_5430(Dialekt)
{
    return {
        Sql("CREATE TABLE kampf_zeiten ("
            " KZWKNR integer NOT NULL, KZAKID varchar(20) NOT NULL, KZGEWK varchar(10) NOT NULL,"
            " KZLPOS integer NOT NULL, KZMATT varchar(60) NOT NULL DEFAULT '', KZENDE bigint NOT NULL DEFAULT 0,"
            " KZDAUR integer NOT NULL DEFAULT 0,"
            " CONSTRAINT pk_kampf_zeiten PRIMARY KEY (KZWKNR, KZAKID, KZGEWK, KZLPOS))"),
        Sql("CREATE INDEX ix_kampf_zeiten_matte ON kampf_zeiten (KZWKNR, KZMATT, KZENDE)"),
    };
}

// 5430 -> 5440: a board holds the next fights of its mat in advance, for
// going on with them while the database is out of reach.
QList<Sql> schritt_5440(Dialekt)
{
    return {Sql("ALTER TABLE kampf_reservierung ADD KRVORM integer NOT NULL DEFAULT 0")};
}

} // namespace

const QList<Aktualisierungsschritt>& aktualisierungsschritte()
{
    static const QList<Aktualisierungsschritt> schritte = {
        {5000, 5030, schritt_5030},
        {5030, 5050, schritt_5050},
        {5050, 5300, schritt_5300},
        {5300, 5301, schritt_5301},
        {5301, 5400, schritt_5400},
        {5400, 5410, schritt_5410},
        {5410, 5420, schritt_5420},
        {5420, 5430, schritt_5430},
        {5430, 5440, schritt_5440},
    };
    return schritte;
}
