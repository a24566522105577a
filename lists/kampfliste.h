#pragma once
// The fights as the list windows show them: rows of the view
// v_wkliste_kaempfe with both fighters' names and clubs, and the texts the
// windows derive from them.

#include "core/sql.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Kaempfer {
    QString name, vorname, verein, verband;
    // "Name, Vorname"; " - kampflos - " for a bye (start number 0)
    QString name_text(int stnr) const;
    // "Verein/Verband"
    QString verein_text() const;
};

struct KampfZeile {
    QString akid, gewk, ltyp;
    int lpos = 0;
    int sort = 0;
    int blau = -1, weis = -1;  // start numbers; 0 = bye, -1 = still open
    int sieger = -1;           // WLSTNR
    int status = 0;
    QString wertung, zeit, bemerkung;
    bool geloescht = false;    // WLDEL
    Kaempfer k_blau, k_weis;

    // Grid column "Sieger": the winner's "Name, Vorname" when he is one of the fighters.
    QString sieger_name() const;
    // Grid column "Status": "noch offen", "anstehend", "entschieden" or the number.
    QString status_text() const;
    // "Kampf" of the protocol editor: "Name, Vorname - Name, Vorname".
    QString paarung() const;
};

// Fights of the current competition that `bedingung` selects (it follows
// "where WLWKNR = ? and"), ordered by `ordnung`. nullopt on a database error.
std::optional<QList<KampfZeile>> kaempfe_lesen(Tdm& dm, const Sql& bedingung, const QString& ordnung);

// The fights of one weight class in call order; only the pending ones on request.
std::optional<QList<KampfZeile>> kaempfe_der_klasse(Tdm& dm, const QString& akid, const QString& gewk,
                                                    bool nur_anstehende);

// One fight; nullopt unless exactly one row is found.
std::optional<KampfZeile> kampf_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos);

// The fights of one participant across the lists of the competition, by position.
std::optional<QList<KampfZeile>> kaempfe_des_starters(Tdm& dm, int stnr);

// Header of the fights window: the participant with his club.
struct StarterKopf {
    QString name;    // "Name, Vorname"
    QString verein;  // "Verein/Verband"
    QString akid, gewk, platz;
};
// nullopt when the participant is not found or has no list row as a fighter.
std::optional<StarterKopf> starter_mit_kaempfen(Tdm& dm, int stnr);

// What a fight meant for one participant ("Sieg/Niederl.").
enum class Ausgang { Freilos, Sieg, Niederlage, Offen };
Ausgang ausgang_fuer(const KampfZeile& kampf, int stnr);
QString ausgang_text(Ausgang ausgang);
