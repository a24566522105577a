/*
 * Finds or creates the clubs of entries imports and picks their lot numbers. The block scheme
 * keeps each association inside a block of `abstand` numbers; the association scheme continues
 * after the association's highest number or starts at its lookup value. Both schemes move upward
 * past taken numbers, testing each candidate with los_frei. verein_fuer_meldung first looks for an
 * existing club and only otherwise asks the given scheme for a number and inserts the club. When a
 * transaction is open, the insert is wrapped in a savepoint, so a failed insert can be undone and
 * retried without ruining the caller's transaction.
 */
#include "exchange/meldevereine.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/sql.h"

#include <limits>

int los_abstand()
{
    // Only the digits of the setting count. Results below 10 fall back to 20 (5 gives 20, 50 stays
    // 50), and values above 1,000,000 are capped there.
    const qint64 wert = ziffern_zahl(ini_lesen(QStringLiteral("Import"), QStringLiteral("los_abstand")));
    return wert < 10 ? 20 : int(qMin<qint64>(wert, 1000000));
}

namespace {

bool los_frei(Tdm& dm, int wknr, qint64 los)
{
    return dm.anzahl_Saetze(Sql("select VELOS from vereine where VEWKNR = ? and VELOS = ?", {wknr, los})) == 0;
}

} // namespace

int neue_losnummer_block(Tdm& dm, int wknr, const QString& verband, int abstand)
{
    qint64 basis = -1;
    auto q = dm.abfrage(Sql("select min(VELOS) as MI, max(VELOS) as MX, count(*) as ANZ  from vereine "
                            "where VEWKNR = ? and VEVERB = ?", {wknr, sql_text(verband)}));
    if (!q || !q->next())
        return 0;
    // The association keeps its block while its lowest and highest lot numbers lie less than
    // abstand-1 apart. With abstand 20 and lots 21 to 35, 35-21=14 is below 19, so numbering
    // continues after 35. With lots 21 to 40, 19 is not below 19, so a new block begins.
    if (q->value(2).toInt() > 0 && q->value(1).toLongLong() - q->value(0).toLongLong() < abstand - 1)
        basis = q->value(1).toLongLong();
    q.reset();
    if (basis < 0) {
        auto alle = dm.abfrage(Sql("select max(VELOS) as MX, count(*) as ANZ  from vereine where VEWKNR = ?", {wknr}));
        if (!alle || !alle->next())
            return 0;
        const qint64 mx = alle->value(0).toLongLong();
        // A new block starts at the first multiple of abstand above the highest lot of the
        // competition: highest 47 with abstand 20 gives (2+1)*20 = 60, so the first try is 61. A
        // competition with no clubs starts at 0, giving 1.
        basis = alle->value(1).toInt() == 0 ? 0 : (mx / abstand + 1) * abstand;
        // A negative highest lot would still give a block at abstand (-3/20 is 0), so it is reset
        // to 0.
        if (mx < 0)
            basis = 0;
    }
    qint64 los = basis + 1;
    // Each step costs one query; numbers already taken are skipped one by one.
    while (!los_frei(dm, wknr, los))
        ++los;
    // A number above the int range comes back as 0, which verein_fuer_meldung treats as "no
    // number".
    return los > std::numeric_limits<int>::max() ? 0 : int(los);
}

int neue_losnummer_verband(Tdm& dm, int wknr, const QString& verband, const Lauf& lauf)
{
    qint64 los = 0;
    // The first row of the descending order is the association's highest lot. A highest of -1
    // gives 0 and falls through to the lookup.
    if (const auto hoechste = dm.wert(Sql("select VELOS from vereine where VEWKNR = ? and VEVERB = ? "
                                          "order by VELOS desc", {wknr, sql_text(verband)})))
        los = hoechste->toLongLong() + 1;
    if (los == 0) {
        // The lookup is used only for an association that is not blank; its value is rounded to a
        // whole number. Otherwise the protocol names the association.
        if (const auto satz = dm.lies_tabsatz(QStringLiteral("Verband"), verband); satz && !verband.trimmed().isEmpty())
            los = qRound64(satz->wert);
        else
            lauf.schreibe(QStringLiteral("Verband unbekannt: ") + verband);
    }
    // A lookup value of 0 or less falls back to the competition's highest lot plus 1, or to 1 when
    // the competition has no clubs.
    if (los <= 0) {
        const auto hoechste = dm.wert(Sql("select VELOS from vereine where VEWKNR = ? order by VELOS desc", {wknr}));
        los = hoechste ? hoechste->toLongLong() + 1 : 1;
    }
    // Unlike the block scheme, every taken number is reported in the protocol before it is
    // skipped.
    while (!los_frei(dm, wknr, los)) {
        lauf.schreibe(QStringLiteral("Doppelte Losnummer: ") + QString::number(los));
        ++los;
    }
    return los > std::numeric_limits<int>::max() ? 0 : int(los);
}

std::optional<int> verein_fuer_meldung(Tdm& dm, int wknr, const QString& name, const QString& verband,
                                       const std::function<int()>& neue_los, int versuche)
{
    const QString vname = sql_text(name);
    const QString vverb = sql_text(verband);
    // Among clubs with the same name and association, the highest lot wins. A lot of 0 counts as
    // not found, so a new club is created.
    if (const auto los = dm.wert(Sql("select velos from vereine where VEWKNR = ? and VENAME = ? and VEVERB = ? "
                                     "order by VELOS desc", {wknr, vname, vverb}));
        los && los->toInt() != 0)
        return los->toInt();
    // neue_los is asked again on each try, so a number taken in the meantime by another
    // workstation is not proposed again.
    for (int versuch = 0; versuch < versuche; ++versuch) {
        const int los = neue_los();
        if (los <= 0)
            return std::nullopt;
        SqlFelder f;
        f.anfuegen(QStringLiteral("VENAME"), 'T', name);
        f.anfuegen(QStringLiteral("VEVERB"), 'T', verband);
        f.anfuegen(QStringLiteral("VEMLDG"), 'I', QStringLiteral("0"));
        f.anfuegen(QStringLiteral("VEANZA"), 'I', QStringLiteral("0"));
        f.anfuegen(QStringLiteral("VESGLD"), 'I', QStringLiteral("0"));
        f.anfuegen(QStringLiteral("VEPKTE"), 'I', QStringLiteral("0"));
        f.anfuegen(QStringLiteral("VETEXT"), 'T', QStringLiteral("Import aus Meldung"));
        f.anfuegen(QStringLiteral("VENAME_UPC"), 'T', gross(name));
        f.anfuegen(QStringLiteral("VEWKNR"), 'I', QString::number(wknr));
        f.anfuegen(QStringLiteral("VELOS"), 'I', QString::number(los));
        // a collision with another workstation must not spoil the surrounding transaction
        const bool sicherung = dm.in_transaktion();
        // If the savepoint cannot be set, nothing is inserted.
        if (sicherung && !dm.Execute_SQL(Sql("SAVEPOINT kv_verein")))
            return std::nullopt;
        if (dm.Execute_SQL(Sql("insert into vereine") + f.sql_insert_liste(f.anzahl()))) {
            if (sicherung)
                dm.Execute_SQL(Sql("RELEASE SAVEPOINT kv_verein"));
            return los;
        }
        // Rolling back to the savepoint undoes only the failed insert and leaves the caller's
        // transaction usable for the next try.
        if (sicherung)
            dm.Execute_SQL(Sql("ROLLBACK TO SAVEPOINT kv_verein"));
    }
    // All tries failed; callers such as Starterschreiber then read the database's last error.
    return std::nullopt;
}
