/*
 * Reads, checks and stores the withdrawal of one participant of the current competition, taken
 * from dm.werte().wknr(). Both the check and the store reduce the typed status with
 * status_ziffern, so the key checked is the key stored.
 */
#include "weighin/streichung.h"

#include "core/hilfen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"

#include <QSqlRecord>

std::optional<StreichungStarter> streichung_lesen(Tdm& dm, int stnr)
{
    auto q = dm.abfrage(Sql("select * from starter s, vereine v where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                            "and s.STWKNR = ? and s.STSTNR = ?",
                            {dm.werte().wknr(), stnr}));
    if (!q || !q->next())
        return std::nullopt;
    const QSqlRecord r = q->record();
    // A second joined row counts as not found, the same as no row.
    if (q->next())
        return std::nullopt;
    StreichungStarter s;
    s.akid = r.value(QStringLiteral("STAKID")).toString();
    s.gewk = r.value(QStringLiteral("STGEWK")).toString();
    s.name = r.value(QStringLiteral("STNAME")).toString();
    s.vorname = r.value(QStringLiteral("STVNAM")).toString();
    s.verein = r.value(QStringLiteral("VENAME")).toString();
    s.verband = r.value(QStringLiteral("VEVERB")).toString();
    const QString status = r.value(QStringLiteral("STSTAT")).toString();
    // A non-numeric STSTAT is shown as "0", the active status.
    s.status = ist_ganzzahl(status) ? status.trimmed() : QStringLiteral("0");
    s.bemerkung = r.value(QStringLiteral("STTEXT")).toString();
    return s;
}

QString status_ziffern(const QString& eingabe)
{
    QString ziffern;
    // Keeps only the digits 0 to 9, in order: "2a" gives "2", " 1 2 " gives "12", and "x" gives
    // "0".
    for (QChar c : eingabe)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ziffern += c;
    return ziffern.isEmpty() ? QStringLiteral("0") : ziffern;
}

StreichungPruefung streichung_pruefen(Tdm& dm, int stnr, const QString& akid, const QString& gewk,
                                      const QString& status)
{
    StreichungPruefung p;
    const auto satz = dm.lies_tabsatz(QStringLiteral("Streichungen"), status_ziffern(status));
    // A missing key leaves status and bezeichnung empty and skips the fight check.
    if (!satz) {
        p.meldung = 21005;
        p.status_falsch = true;
        return p;
    }
    p.status = satz->key;
    p.bezeichnung = satz->bez;
    // Looks in wk_liste for a fight of this class with the participant as blue or white and WLSTAT
    // below 5; finding none sets 31054 but keeps the status and description already found.
    if (dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                             "and WLSTAT < 5 and (WLBLAU = ? or WLWEIS = ?)",
                             {dm.werte().wknr(), akid, gewk, stnr, stnr})) < 1)
        p.meldung = 31054;
    return p;
}

bool streichung_speichern(Tdm& dm, int stnr, const QString& akid, const QString& gewk, const QString& status,
                          const QString& bemerkung)
{
    const QString key = status_ziffern(status);
    // the class first: its results write into participant rows too
    return dm.transaktion_klasse(dm.werte().wknr(), akid, gewk, [&] {
        if (!dm.Execute_SQL(Sql("update starter set STSTAT = ?, STTEXT = ? where STWKNR = ? and STSTNR = ?",
                                {key.toInt(), sql_text(bemerkung), dm.werte().wknr(), stnr})))
            return false;
        // Status 0 only stores. Any other key lets Fortschreibung decide the participant's open
        // fights, and a false from it fails the whole transaction.
        return key.toInt() == 0 || Fortschreibung(dm).auto_kampf(akid, gewk);
    });
}
