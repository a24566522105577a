#pragma once
// Participants whose weight class no longer exists after an age class was
// changed: which classes are affected and moving their participants.

#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

// Weight classes carried by participants of the age class that no age class
// of the competition has.
QStringList ungueltige_gewichtsklassen(Tdm& dm, int wknr, const QString& akid);
int starter_in_gewichtsklasse(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
// Moves the participants of the age class from one weight class to another;
// the number moved, nullopt on a database error.
std::optional<int> gewichtsklasse_umsetzen(Tdm& dm, int wknr, const QString& akid, const QString& alt,
                                           const QString& neu);
// Weight classes of the age class that a typed text names: the one equal to
// it ignoring case; otherwise all that contain it ignoring case.
QStringList gewichtsklassen_passend(Tdm& dm, int wknr, const QString& akid, const QString& text);
