/*
 * Reads the weight classes of the current competition into overview rows, works out from each
 * row's mat and open fights the status the program sets itself, and writes those changes in one
 * transaction. A status or mat typed by hand is checked against the "Status" or "Matten" lookup
 * table, which gives either a message number or the stored key with its description and, for a
 * status, a bar value from 0 to 20. A single key pressed in the overview is turned into a status
 * key and into the one mat that has that key as its shortcut. Saving stores the status, mat and
 * remark of one class.
 */
#include "lists/status_uebersicht.h"

#include "core/hilfen.h"

#include <QSqlRecord>

#include <cmath>

namespace {

// Every query is limited to the data module's current competition number. The age-class filter is
// added only when akid is not empty, so an empty akid selects all age classes.
Sql klassen_bedingung(const Tdm& dm, const QString& akid)
{
    Sql bedingung("g.GKWKNR = ?", {dm.werte().wknr()});
    if (!akid.isEmpty())
        bedingung.plus(" and g.GKAKID = ?", akid);
    return bedingung;
}

// Rounds to the nearest whole number and clamps to the bar range: 7.5 gives 8, 25.3 gives 20 and
// -1 gives 0.
int balken_wert(double tpwert)
{
    return qBound(0, int(std::lround(tpwert)), 20);
}

} // namespace

std::optional<int> status_automatisch(int status, bool hat_matte, int offene_kaempfe)
{
    // Example: status 0 with a mat and 2 open fights. The first test gives 4, the second gives 6
    // and the third does not fire, so 6 is returned. With no mat and 5 open fights no test fires
    // and nullopt is returned.
    std::optional<int> neu;
    if (hat_matte && status < gkstatus::auf_der_matte)
        neu = gkstatus::auf_der_matte;
    if (offene_kaempfe <= 3 && status < gkstatus::letzte_kaempfe)
        neu = gkstatus::letzte_kaempfe;
    if (offene_kaempfe < 1 && status < gkstatus::beendet)
        neu = gkstatus::beendet;
    // A class above 7 that has open fights again is set back to letzte_kaempfe. None of the
    // earlier tests can fire for such a status.
    if (offene_kaempfe > 0 && status > 7)
        neu = gkstatus::letzte_kaempfe;
    return neu;
}

std::optional<QList<GkZeile>> gewichtsklassen_lesen(Tdm& dm, const QString& akid)
{
    auto q = dm.abfrage(dm.gewklassen_sql(klassen_bedingung(dm, akid), QStringLiteral("g.GKAKID, g.GKSORT, g.GKGEWK")));
    // A failed query gives nullopt, which is kept apart from an empty list when no class matches.
    if (!q)
        return std::nullopt;
    QList<GkZeile> zeilen;
    while (q->next()) {
        const QSqlRecord r = q->record();
        GkZeile z;
        z.pkey = r.value(QStringLiteral("PKEY")).toString();
        z.akid = r.value(QStringLiteral("GKAKID")).toString();
        z.gewk = r.value(QStringLiteral("GKGEWK")).toString();
        z.status = r.value(QStringLiteral("GKSTAT")).toInt();
        z.status_text = r.value(QStringLiteral("calcSTTX")).toString();
        // The view's bar value gets the same 0..20 clamp as balken_wert.
        z.balken = qBound(0, r.value(QStringLiteral("calcSTBA")).toInt(), 20);
        z.matte = r.value(QStringLiteral("GKMATT")).toString();
        z.bemerkung = r.value(QStringLiteral("GKTEXT")).toString();
        z.anzahl = r.value(QStringLiteral("calcANZA")).toInt();
        z.offen = r.value(QStringLiteral("calcOFFN")).toString();
        zeilen.append(z);
    }
    return zeilen;
}

bool status_automatik(Tdm& dm, const QString& akid)
{
    return dm.transaktion([&] {
        const auto zeilen = gewichtsklassen_lesen(dm, akid);
        if (!zeilen)
            return false;
        for (const GkZeile& z : *zeilen) {
            // A mat counts as assigned only when its text is not empty after rtrim.
            const auto neu = status_automatisch(z.status, !rtrim(z.matte).isEmpty(), int(ziffern_zahl(z.offen)));
            // Classes whose status the rules leave as it is are not written.
            if (!neu)
                continue;
            // The first failing update ends the loop, and the lambda returns false to
            // dm.transaktion.
            if (!dm.Execute_SQL(Sql("update gew_klassen set GKSTAT = ? where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                    {*neu, dm.werte().wknr(), z.akid, z.gewk})))
                return false;
        }
        return true;
    });
}

FeldPruefung pruefe_status(Tdm& dm, const QString& text)
{
    FeldPruefung p;
    const QString status = rtrim(text);
    // A text that is not a whole number ends with 31010 before the lookup.
    if (!ist_ganzzahl(status)) {
        p.meldung = 31010;
        return p;
    }
    const auto satz = dm.lies_tabsatz(QStringLiteral("Status"), status);
    if (!satz) {
        p.meldung = 31011;
        return p;
    }
    // wert holds the key of the lookup row, not the typed text.
    p.wert = satz->key;
    p.bezeichnung = satz->bez;
    p.balken = balken_wert(satz->wert);
    return p;
}

FeldPruefung pruefe_matte(Tdm& dm, const QString& text)
{
    FeldPruefung p;
    const QString matte = ohne_blanks(text);
    // An empty mat is valid. It comes back with meldung 0 and an empty wert, so saving it stores
    // an empty GKMATT.
    if (matte.isEmpty())
        return p;
    const auto satz = dm.lies_tabsatz(QStringLiteral("Matten"), matte);
    if (!satz) {
        p.meldung = 31066;
        return p;
    }
    p.wert = satz->key;
    p.bezeichnung = satz->bez;
    return p;
}

bool status_speichern(Tdm& dm, const QString& akid, const QString& gewk, int status, const QString& matte,
                      const QString& bemerkung)
{
    SqlFelder f;
    f.anfuegen(QStringLiteral("GKSTAT"), QLatin1Char('I'), QString::number(status));
    f.anfuegen(QStringLiteral("GKMATT"), QLatin1Char('T'), matte);
    // The remark is cut to its first 80 characters before it is stored.
    f.anfuegen(QStringLiteral("GKTEXT"), QLatin1Char('T'), bemerkung.left(80));
    Sql sql = Sql("update gew_klassen set ") + f.sql_set_liste(f.anzahl());
    sql.plus(" where GKWKNR = ?", dm.werte().wknr());
    sql.plus(" and GKAKID = ?", akid);
    sql.plus(" and GKGEWK = ?", gewk);
    return dm.Execute_SQL(sql);
}

Schnelltaste schnelltaste_deuten(Tdm& dm, const QString& taste)
{
    Schnelltaste s;
    // For an empty key both the status and the mat stay nullopt.
    if (taste.isEmpty())
        return s;
    if (const auto satz = dm.lies_tabsatz(QStringLiteral("Status"), taste))
        s.status = satz->key;
    auto q = dm.abfrage(Sql("select TPKEY from tabpos where TPFIRM = '000' and TPTAB = 'Matten' and TPZUS1 = ?", {taste}));
    if (q) {
        QStringList matten;
        // Reading stops after two hits. That is enough to tell one mat from several. A shortcut
        // shared by several mats assigns none, and so does a failed query.
        while (q->next() && matten.size() < 2)
            matten.append(q->value(0).toString());
        if (matten.size() == 1)
            s.matte = matten.first();
    }
    return s;
}

QString status_mit_matte(const QString& status)
{
    // Example: "2" gives "4", while "6" is returned unchanged.
    return ziffern_zahl(status) < gkstatus::auf_der_matte ? QString::number(gkstatus::auf_der_matte) : status;
}

int summe_anzahl(const QList<GkZeile>& zeilen)
{
    int summe = 0;
    for (const GkZeile& z : zeilen)
        summe += z.anzahl;
    return summe;
}

bool hinweistexte_vorhanden(Tdm& dm)
{
    // Only exactly one header row of "Infotexte" gives true. Both none and several give false.
    return dm.anzahl_Saetze(Sql("select * from tabkopf where TKTAB = 'Infotexte'")) == 1;
}
