#pragma once
// The data of the web view as JSON objects, read from the same services as
// the hall boards: the fight overview, the occupancy of all mats, the weight
// classes with lists, one class's fights and places, the search "when and on
// which mat does my athlete fight next", a participant's and a club's page
// and the call-up boards. Links are paths from the root (webpfade.h). The
// pages are rendered from these objects, and /api/ serves them as they are.
// nullopt: a database error; an empty object: no such page.

#include <QJsonObject>
#include <QString>

#include <optional>

class Kampfplaetze;
class Tdm;

std::optional<QJsonObject> uebersicht_daten(Tdm& dm, int wknr);
std::optional<QJsonObject> belegung_daten(Tdm& dm, int wknr);
std::optional<QJsonObject> klassen_daten(Tdm& dm, int wknr);
// An empty object when the class has no list (the page is then not found).
std::optional<QJsonObject> klasse_daten(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
// By name, first name, club or start number as printed ("123.9").
std::optional<QJsonObject> suche_daten(Tdm& dm, int wknr, const QString& suchtext, Kampfplaetze& lage);
std::optional<QJsonObject> judoka_daten(Tdm& dm, int wknr, int stnr, Kampfplaetze& lage);
std::optional<QJsonObject> verein_daten(Tdm& dm, int wknr, int los, Kampfplaetze& lage);
// Every mat's call-up line, or only that of `matte`.
std::optional<QJsonObject> aufruf_daten(Tdm& dm, int wknr, const QString& matte = QString());
