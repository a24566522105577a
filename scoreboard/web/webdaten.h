#pragma once
// The data of the web view as JSON objects, read from the same services as
// the hall boards: the fight overview, the occupancy of all mats, the weight
// classes with lists, one class's fights and places, and the search "when
// and on which mat does my athlete fight next". The pages are rendered from
// these objects, and /api/ serves them as they are. nullopt: a database error.

#include <QJsonObject>
#include <QString>

#include <optional>

class Tdm;

std::optional<QJsonObject> uebersicht_daten(Tdm& dm, int wknr);
std::optional<QJsonObject> belegung_daten(Tdm& dm, int wknr);
std::optional<QJsonObject> klassen_daten(Tdm& dm, int wknr);
// An empty object when the class has no list (the page is then not found).
std::optional<QJsonObject> klasse_daten(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
std::optional<QJsonObject> suche_daten(Tdm& dm, int wknr, const QString& suchtext);
