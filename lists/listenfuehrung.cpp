/*
 * Answers the list management window's questions about a weight class and passes checked results
 * on to Fortschreibung. Each query takes the competition number from the data module, not from the
 * caller.
 */
#include "lists/listenfuehrung.h"

#include "core/hilfen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "lists/kampfliste.h"

bool liste_vorhanden(Tdm& dm, const QString& akid, const QString& gewk)
{
    return dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                                {dm.werte().wknr(), akid, gewk})) > 0;
}

bool tabelle_moeglich(Tdm& dm, const QString& akid, const QString& gewk)
{
    // Every row of the class joins its list head. The class needs at least two rows, and the head
    // of the first row must have LKPOOL above 0, so a list of one row gives false.
    auto q = dm.abfrage(Sql("select LKPOOL from wk_liste inner join listkopf on WLLTYP = LKLTYP "
                            "where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                            {dm.werte().wknr(), akid, gewk}));
    if (!q || !q->next())
        return false;
    const int pool = q->value(0).toInt();
    return q->next() && pool > 0;
}

int naechster_aufruf(Tdm& dm, const QString& akid, const QString& gewk)
{
    const auto mp = dm.wert(Sql("select min(WLSORT) as mp from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                "and WLSTAT = 1",
                                {dm.werte().wknr(), akid, gewk}));
    const int sort = mp && !mp->isNull() ? mp->toInt() : 0;
    // Only pending fights (status 1) count. A null minimum, or a call order outside 1 to 999,
    // gives 0.
    return sort > 0 && sort < 1000 ? sort : 0;
}

ErgebnisPruefung pruefe_ergebnis(const Ergebnis& e)
{
    // Checked in this order: winner side, score, time. The first failure names the field to focus,
    // and trailing blanks do not count as text.
    if (e.sieger_seite != 1 && e.sieger_seite != 2)
        return {31046, Ergebnisfeld::Sieger};
    if (rtrim(e.wertung).isEmpty())
        return {21001, Ergebnisfeld::Wertung};
    if (rtrim(e.zeit).isEmpty())
        return {21001, Ergebnisfeld::Zeit};
    return {};
}

Schreibergebnis ergebnis_eintragen(Tdm& dm, const KampfZeile& kampf, const Ergebnis& e)
{
    // Side 1 makes blue the winner and white the loser; any other side does the reverse, so the
    // result must have passed the check.
    const bool blau = e.sieger_seite == 1;
    Fortschreibung fortschreibung(dm);
    return fortschreibung.kampf_eintragen(kampf.akid, kampf.gewk, kampf.lpos, blau ? kampf.blau : kampf.weis,
                                          blau ? kampf.weis : kampf.blau, e.wertung, e.zeit, e.bemerkung,
                                          e.geloescht);
}

Schreibergebnis ergebnis_stornieren(Tdm& dm, const KampfZeile& kampf)
{
    return Fortschreibung(dm).kampf_stornieren(kampf.akid, kampf.gewk, kampf.lpos, kampf.sieger, kampf.blau,
                                               kampf.weis);
}

QString schnellwertung(int punkte)
{
    // Zero-padded to at least two digits; 100 stays "100".
    return QStringLiteral("%1").arg(punkte, 2, 10, QLatin1Char('0'));
}
