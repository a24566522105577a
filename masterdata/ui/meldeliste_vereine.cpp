/*
 * Builds and shows the printed club entry list of the current competition. The print path first
 * checks that the competition has any participants and then loads the list data. It passes the
 * layout built by meldeliste_bericht to the preview, together with the chosen print target.
 */
#include "masterdata/ui/meldeliste_vereine.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"

Bericht meldeliste_bericht(const Meldeliste& liste)
{
    Bericht b;
    b.name = QStringLiteral("Meldeliste Vereine");
    b.titel = {liste.bezeichnung,
               QStringLiteral("Am ") + zahl_datum(liste.datum) + QStringLiteral(" in ") + liste.ort,
               QString::number(liste.vereine.size()) + QStringLiteral(" Vereine")};
    b.spalten = {{QStringLiteral("Los-Nr."), 18, Qt::AlignRight},
                 {QStringLiteral("Verein"), 70, Qt::AlignLeft},
                 {QStringLiteral("Verband"), 40, Qt::AlignLeft},
                 {QStringLiteral("gemeldet"), 22, Qt::AlignRight},
                 {QStringLiteral("anwesend"), 22, Qt::AlignRight}};
    for (const Meldelistenzeile& z : liste.vereine)
        b.zeilen.append({QString::number(z.los), z.name, z.verband, QString::number(z.gemeldet),
                         QString::number(z.anwesend)});
    // The sum row takes its totals from the list itself rather than adding up the rows here. Its
    // empty cells keep it aligned with the five columns.
    b.summen = {{QString(), QStringLiteral("Gesamtsumme"), QString(), QString::number(liste.gemeldet),
                 QString::number(liste.anwesend)}};
    return b;
}

void meldeliste_vereine_drucken(Kontext& k, QWidget* eltern)
{
    // With no participants only a message is shown; a failed load of the list shows a different
    // message, and in both cases nothing is previewed.
    if (!teilnehmer_zaehlen(k.dm, k.lw.wknr())) {
        meldung(31012);
        return;
    }
    const auto liste = meldeliste_vereine(k.dm, k.lw.wknr());
    if (!liste) {
        meldung(19902);
        return;
    }
    bericht_zeigen(meldeliste_bericht(*liste), eltern, gewaehltes_druckziel(k.lw));
}
