#pragma once
// The participant list with its tick column ("Teilnehmerliste") over the
// desk's selection, and the weight classes of the list per weight class.

#include "core/tdm.h"
#include "core/teilnehmer_dienste.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Teilnehmerzeile {
    QString name;          // STNAME, ", ", STVNAM
    QString verein;        // VENAME, "/", VEVERB
    QString gewichtsklasse;
};

// The participants of a search (statement without order clause) by name.
std::optional<QList<Teilnehmerzeile>> teilnehmerliste(Tdm& dm, const Sql& auswahl);

// "Altersklasse U15, Name MÜLLER, Gew.-Kl. -60, Los-Nr. 3" from the filled search fields.
QString auswahlzeile(const Suchfelder& felder);

// The weight classes of the competition's participants, without "ohne";
// with an age class only those of the age classes beginning with it.
std::optional<QStringList> gewichtsklassen_der_teilnehmer(Tdm& dm, int wknr, const QString& akid);
