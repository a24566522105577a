#pragma once
// The mat assignment matten_belegung of a competition: one row per mat with
// the weight class fought there, its selected fights and whether it is active.

#include <QHash>
#include <QString>

class Tdm;

bool matte_vorhanden(Tdm& dm, int wknr, const QString& matte);
// `werte`: MBMATT, MBTXT2, MBAKID, MBGEWK, MBKMPF as typed, MBAKTV "1" or "0".
// A change keeps the mat (its key) and writes the other columns.
bool matte_speichern(Tdm& dm, int wknr, const QHash<QString, QString>& werte, bool neu);
bool matte_loeschen(Tdm& dm, int wknr, const QString& matte);
