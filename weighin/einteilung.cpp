/*
 * Stores the manual division of an age class in the tables gew_klassen and starter. Table classes
 * have GKSORT below 100, and division classes are numbered on from einteilung_erste_sortierung, so
 * the helpers read the highest number, probe names for clashes and move participants by start
 * number. Functions that write several rows run their steps in dm.transaktion. They report through
 * a local message number that starts at the database-error value, so any early false return from
 * the lambda leaves that number.
 */
#include "weighin/einteilung.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <cmath>

namespace {

// A name clashes only within the same competition and age class.
bool klasse_vorhanden(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    return dm.anzahl_Saetze(Sql("select * from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                {wknr, akid, gewk}))
           > 0;
}

// The highest GKSORT of the age class, at least 100.
int hoechste_sortierung(Tdm& dm, int wknr, const QString& akid)
{
    const auto wert =
        dm.wert(Sql("select max(GKSORT) as Sort_max from gew_klassen where GKWKNR = ? and GKAKID = ?", {wknr, akid}));
    // An age class with only table classes (highest GKSORT 3, say) yields 100, so its first
    // division class gets 101; with 103 as the highest it yields 103. A null or missing maximum
    // counts as 0 and also gives 100.
    return qMax(einteilung_erste_sortierung - 1, wert ? wert->toInt() : 0);
}

bool umsetzen(Tdm& dm, int wknr, const QList<int>& stnrs, const QString& nach)
{
    // Stops at the first refused update and returns false, so the caller's transaction fails; an
    // empty list updates nothing and returns true.
    for (const int stnr : stnrs) {
        if (!dm.Execute_SQL(Sql("update starter set STGEWK = ? where STWKNR = ? and STSTNR = ?", {nach, wknr, stnr})))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> tabellenklassen(Tdm& dm, int wknr, const QString& akid)
{
    const auto wert = dm.wert(
        Sql("select count(*) from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT < 100", {wknr, akid}));
    if (!wert)
        return std::nullopt;
    return wert->toInt();
}

int change_gew(Tdm& dm, int wknr, const QList<int>& stnrs, const QString& von, const QString& nach)
{
    // Both cases are refused before any write; a source class of blanks alone counts as empty.
    if (von == nach || rtrim(von).isEmpty())
        return 31037;
    return dm.transaktion([&] { return umsetzen(dm, wknr, stnrs, nach); }) ? 0 : 19902;
}

QString klassenvorschlag(double max_gewicht)
{
    // Subtracting 0.49 first: 35,0 becomes 34,51 and gives "-35Kg", while 34,99 becomes 34,5,
    // which rounds to the even 34.
    const double gerundet = std::nearbyint(max_gewicht - 0.49);  // halves to even
    return QLatin1Char('-') + QString::number(qint64(gerundet)) + QStringLiteral("Kg");
}

QString prefix_pool()
{
    return ini_lesen(QStringLiteral("programm"), QStringLiteral("prefix_pool"));
}

QString neuer_klassenname(Tdm& dm, int wknr, const QString& akid, const QString& vorschlag, const QString& prefix)
{
    if (!vorschlag.isEmpty() && prefix.isEmpty())
        return vorschlag;
    const QString vor = prefix.isEmpty() ? QStringLiteral("P") : prefix;
    // nummer starts at the count of division numbers used so far: highest GKSORT 100 gives 0 and
    // the first try P1; 103 gives 3 and the first try P4, then P5 and on while a class of that
    // name exists.
    int nummer = hoechste_sortierung(dm, wknr, akid) - (einteilung_erste_sortierung - 1);
    QString name;
    do
        name = vor + QString::number(++nummer);
    while (klasse_vorhanden(dm, wknr, akid, name));
    return name;
}

int neue_klasse_anlegen(Tdm& dm, int wknr, const QString& akid, const QString& eingabe, const QList<int>& stnrs,
                        const QString& von)
{
    const QString gewk = rtrim(eingabe);
    if (gewk.isEmpty())
        return 21001;
    int meldung = 19902;
    dm.transaktion([&] {
        // Checked inside the transaction and before the insert; an existing name sets 31036 and
        // writes nothing.
        if (klasse_vorhanden(dm, wknr, akid, gewk)) {
            meldung = 31036;
            return false;
        }
        // The new class sorts after every existing class of the age class; with only table classes
        // it gets 101.
        const int sortierung = hoechste_sortierung(dm, wknr, akid) + 1;
        if (!dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSTAT, GKSORT, GKGEWN) "
                                "values (?, ?, ?, 0, ?, ?)",
                                {wknr, akid, gewk, sortierung, einteilung_grenze})))
            return false;
        // Participants move only when some are given and the new name differs from their class; a
        // failed move returns false, so the new class is not kept either (all or nothing).
        if (!stnrs.isEmpty() && gewk != von && !umsetzen(dm, wknr, stnrs, gewk))
            return false;
        meldung = 0;
        return true;
    });
    return meldung;
}

std::optional<QString> einzige_tabellenklasse(Tdm& dm, int wknr, const QString& akid)
{
    auto q = dm.abfrage(
        Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT < 100", {wknr, akid}));
    // No row, a failed query, or a second row all give nullopt: only exactly one table class
    // counts.
    if (!q || !q->next())
        return std::nullopt;
    const QString klasse = q->value(0).toString();
    if (q->next())
        return std::nullopt;
    return klasse;
}

int einteilung_verwerfen(Tdm& dm, int wknr, const QString& akid)
{
    int meldung = 19902;
    dm.transaktion([&] {
        // Checked inside the transaction, so nothing is deleted unless exactly one table class is
        // there to take the participants.
        const auto tabelle = einzige_tabellenklasse(dm, wknr, akid);
        if (!tabelle) {
            meldung = 31038;
            return false;
        }
        // GKSORT >= 100 removes every non-table class; then every participant of the age class,
        // not only those in division classes, is set to the table class and STPLTZ is emptied.
        if (!dm.Execute_SQL(Sql("delete from gew_klassen where GKWKNR = ? and GKAKID = ? and GKSORT >= 100",
                                {wknr, akid}))
            || !dm.Execute_SQL(Sql("update starter set STGEWK = ?, STPLTZ = '' where STWKNR = ? and STAKID = ?",
                                   {*tabelle, wknr, akid})))
            return false;
        meldung = 0;
        return true;
    });
    return meldung;
}
