#pragma once
// The rules an age class must meet before it is saved, shared by the
// age-class window (one field as it is left, all before saving) and the
// creation of several classes at once for a new competition.

#include "masterdata/altersklassen.h"

#include <QHash>
#include <QList>
#include <QString>

class Tdm;

struct Regelpruefung {
    int fehler = 0;                        // message of the first failure; 0 = passed
    QString feld;                          // its field: "AKID", "MW", "GEWT" ... "HTG2"
    QList<int> hinweise;                   // notices met on the way (301, 3015), in order
    QHash<QString, QString> bezeichnungen; // "GEWT", "RSTR": the lookup description found ("" = none)

    bool ok() const { return fehler == 0; }
};

// Checks `feld` ("AKID", "GEWT", "JGMI", "JGMA", "KATI", "GSTI", "MSHD",
// "RSTR", "HGTM", "HTG2") or all of them in order ("*", which adds the gender
// "MW"). The values are tidied in place as the window shows them: trimmed
// identifier, full lookup keys, swapped birth years, empty numbers as "0",
// the waza-ari hold time replaced by the ippon time. `neu`: the identifier
// must not exist yet in the competition.
Regelpruefung altersklasse_pruefen(Tdm& dm, int wknr, Spaltenwerte& werte, const QString& feld, bool neu);
