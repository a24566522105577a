#pragma once
// The table reports of the evaluations, laid out from their data: team
// ranking, medal table, participant list and the lists of final fights.

#include "core/ui/bericht.h"
#include "reports/endkaempfe.h"
#include "reports/kopf.h"
#include "core/medaillenspiegel.h"
#include "reports/teamwertung.h"
#include "reports/teilnehmerliste.h"

// `akid` "*" for all age classes; `vereine` counts every club of the competition.
Bericht teamwertung_bericht(const Listenkopf& kopf, const QString& akid, int vereine, const QList<Teamzeile>& zeilen);
Bericht medaillen_bericht(const Listenkopf& kopf, const Medaillenspiegel& spiegel);
Bericht teilnehmerliste_bericht(const Listenkopf& kopf, const QList<Teilnehmerzeile>& zeilen,
                                const QString& auswahlzeile);
Bericht endkaempfe_bericht(const Listenkopf& kopf, const QList<Endkampf>& kaempfe);
