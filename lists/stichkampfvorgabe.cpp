/*
 * Counts the rows for each number of wins. It then takes the highest number from 5 down to 1 that
 * at least three rows share, and returns their first three start numbers with the "Down"
 * preselection.
 */
#include "lists/stichkampfvorgabe.h"

Stichkampfvorgabe stichkampf_vorgabe(const QList<Tabellenzeile>& zeilen, int lkpool)
{
    Stichkampfvorgabe v;
    int anzahl[6] = {0, 0, 0, 0, 0, 0};
    int hoechste = 0;
    for (const Tabellenzeile& z : zeilen) {
        // Wins outside 0..5 are not counted, but they still raise hoechste.
        if (z.siege >= 0 && z.siege <= 5)
            ++anzahl[z.siege];
        hoechste = std::max(hoechste, z.siege);
    }
    int a = 0;
    for (int s = 5; s >= 1 && a == 0; --s)
        if (anzahl[s] >= 3)
            a = s;
    if (a == 0)
        return v;
    for (const Tabellenzeile& z : zeilen)
        if (z.siege == a && v.stnr.size() < 3)
            v.stnr.append(z.stnr);
    const qsizetype n = zeilen.size();
    v.down = (lkpool == 2 && n == 3) || (lkpool == 2 && n == 4 && a == hoechste) || (n == 5 && a == 1);
    return v;
}
