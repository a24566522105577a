#pragma once
// Competitions: the list for the selection, the header as typed, its checks,
// creation, update and the deletion of a competition with all its data.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

struct WettkampfZeile {
    int nr = 0;
    QString bez;
    int datum = 0;   // yyyymmdd
    QString ort;
    QString leitung;
};

// Newest first, as the selection shows them; nullopt when the query fails.
std::optional<QList<WettkampfZeile>> wettkampf_liste(Tdm& dm);

// The header as the window holds it: texts in the system's formats.
struct WettkampfKopf {
    QString bez;
    QString datum;    // dd.mm.yyyy or any form datum_zahl reads
    QString ort;
    QString leitung;
    QString startgeld;
    QString text;
};

enum class KopfFeld { Keins, Bezeichnung, Datum, Startgeld };
struct KopfPruefung {
    int meldung = 0;                 // 0 = all checks passed
    KopfFeld feld = KopfFeld::Keins; // the field that failed
};

// Checks in the order the window reports them: name not empty (21001), date
// not empty (21001), date valid (21002), fee a number (21003). A valid date
// is rewritten as dd.mm.yyyy.
KopfPruefung pruefe_wettkampf_kopf(WettkampfKopf& kopf);

// Reads a competition's header (date as dd.mm.yyyy, fee with two decimals).
std::optional<WettkampfKopf> lies_wettkampf(Tdm& dm, int nr);
// Header of a new competition: "neuer Wettkampf", today, fee "0,00".
WettkampfKopf neuer_wettkampf_kopf();

// Creates the competition with the next free number; returns it, 0 on failure.
// The header must have passed pruefe_wettkampf_kopf.
int wettkampf_anlegen(Tdm& dm, const WettkampfKopf& kopf, const QString& user);
bool wettkampf_aendern(Tdm& dm, int nr, const WettkampfKopf& kopf, const QString& user);

// Removes the competition and its rows from every per-competition table in one
// transaction: all or nothing.
bool wettkampf_loeschen(Tdm& dm, int nr);
