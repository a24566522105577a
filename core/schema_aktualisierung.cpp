/*
 * Formats version numbers and applies the upgrade steps, each inside its own transaction on the
 * database module. The list overload only wraps its list in a log callback.
 */
#include "core/schema_aktualisierung.h"

QString versionstext(int version)
{
    const QString ziffern = QStringLiteral("%1").arg(version, 4, 10, QLatin1Char('0'));
    QStringList teile;
    for (const QChar c : ziffern)
        teile << QString(c);
    return teile.join(QLatin1Char('.'));
}

int datenbank_aktualisieren(Tdm& dm, int aktuell, int ziel, const Aktualisierungsprotokoll& protokoll,
                            const QList<Aktualisierungsschritt>& schritte)
{
    const auto log = [&protokoll](const QString& zeile) {
        if (protokoll)
            protokoll(zeile);
    };
    for (const Aktualisierungsschritt& schritt : schritte) {
        // One pass chains the steps because the list is oldest first: from 5300 with ziel 5410,
        // the steps to 5301, 5400 and 5410 run, and the step to 5420 is skipped.
        if (schritt.von != aktuell || schritt.nach > ziel)
            continue;
        log(QStringLiteral("Update auf DB-Version ") + versionstext(schritt.nach));
        const bool ok = dm.transaktion([&] {
            for (const Sql& sql : schritt.anweisungen(dm.dialekt()))
                if (!dm.Execute_SQL(sql))
                    return false;
            // The version changes only with the statements that lead to it.
            int geaendert = 0;
            // Matching the old version and requiring exactly one changed row fails the step when
            // the version row is missing or holds another version.
            return dm.Execute_SQL(Sql("update tabpos set TPKEY = ?, TPWERT = ? where TPTAB = 'DB-VER' and TPWERT = ?",
                                      {versionstext(schritt.nach), schritt.nach, schritt.von}),
                                  &geaendert)
                && geaendert == 1;
        });
        if (!ok) {
            log(QStringLiteral("Fehler beim Update auf Version ") + versionstext(schritt.nach));
            if (!dm.letzter_fehler().isEmpty())
                log(dm.letzter_fehler());
            // Stops at the first failure and returns the version reached before it.
            break;
        }
        aktuell = schritt.nach;
    }
    return aktuell;
}

int datenbank_aktualisieren(Tdm& dm, int aktuell, int ziel, QStringList* protokoll,
                            const QList<Aktualisierungsschritt>& schritte)
{
    Aktualisierungsprotokoll sammeln;
    if (protokoll)
        sammeln = [protokoll](const QString& zeile) { *protokoll << zeile; };
    return datenbank_aktualisieren(dm, aktuell, ziel, sammeln, schritte);
}
