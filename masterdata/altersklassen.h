#pragma once
// Age classes of a competition (table klassen): the queries of the age-class
// window and its pickers, saving with the generation of the weight classes,
// deleting, and the fight-rule defaults of the settings file.

#include "core/meldungen.h"
#include "core/sql.h"
#include "masterdata/loeschen.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Tdm;

// Column -> value as typed in the window (check boxes "1" or "0").
using Spaltenwerte = QHash<QString, QString>;

Sql altersklassen_abfrage(int wknr);
// Pickers: age classes whose identifier starts with the filter; weight classes
// of an age class likewise, in list order.
Sql altersklassen_auswahl(int wknr, const QString& filter);
Sql gewichtsklassen_auswahl(int wknr, const QString& akid, const QString& filter);

bool altersklasse_vorhanden(Tdm& dm, int wknr, const QString& akid);
bool altersklasse_hat_starter(Tdm& dm, int wknr, const QString& akid);

struct Altersklassenergebnis {
    bool ok = false;
    QList<Meldung> hinweise;   // notices of the weight-class generation, in order
};

// Inserts (neu) or updates the age class from the values of its sixteen
// columns. With a weight-table description the weight classes are generated
// afresh from it; everything lands in one transaction.
Altersklassenergebnis altersklasse_speichern(Tdm& dm, int wknr, const Spaltenwerte& werte, bool neu,
                                             const std::optional<QString>& gewichtstabelle);

// Deletes the age class with its weight classes unless participants use it.
Loeschergebnis altersklasse_loeschen(Tdm& dm, int wknr, const QString& akid);

// Fight-rule defaults of the settings file; unset values are not applied.
struct Kampfregelvorgaben {
    std::optional<int> haltegr_ippon, haltegr_waza, max_shido, strafen;
    bool ohne_waza = false, ohne_yuko = false, waza2ippon = false;
};
Kampfregelvorgaben lesen_params_aus_ini();
