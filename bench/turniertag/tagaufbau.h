#pragma once
// The competition of a simulated tournament day, made as the organiser's
// staff make it, through the services of the program: the competition with
// the standard age classes and their weight classes, the mats, the clubs,
// the entries (age class only), the weigh-in that puts everyone into the
// weight class of his weight, the draw and one list per weight class. The
// class sizes follow a realistic spread, and the list types chosen cover
// every kind: all-play-all tables, best of three, pools, double KO and KO
// with repechage of every size. One class is left unweighed: it is weighed
// during the day.

#include "bench/turniertag/tagplan.h"

#include <QHash>
#include <QMap>

#include <random>

struct Aufbauwunsch {
    int teilnehmer = 4000;
    int vereine = 200;
    int matten = 20;
    int pulte = 2;
    quint32 saat = 1;
};

struct Aufbau {
    int wknr = 0;
    QList<Klasse> klassen;          // with a list, in the order they were made
    QHash<QString, int> kaempfe;    // class text -> fights still to fight after the list was made
    QHash<QString, QString> typen;  // class text -> list type
    Klasse spaet;                   // entered but not weighed
    QList<int> spaet_starter;
    int teilnehmer = 0;
    QList<QPair<QString, double>> dauer_s;  // step, seconds
    QMap<QString, QList<double>> listen_ms;  // list type -> generation times
    QString fehler;
};

Aufbau turnier_aufbauen(Tdm& dm, Laufzeitwerte& lw, const Aufbauwunsch& wunsch);

// The weigh-in of one participant as the scale's desk does it: the class of
// the weight, then name, class and weight stored. Empty, or what failed.
QString wiegen(Tdm& dm, int wknr, const QString& akid, int stnr, double gewicht);
// A body weight inside the class "-60" (just below the limit) or "+100".
double gewicht_fuer(const QString& gewk, std::mt19937& zufall);

// The classes of mats and desks: the desks take a few small and middle
// classes, the mats the rest, balanced by fights; the late class goes to the
// mat with the least work, second in its queue.
void klassen_verteilen(const Aufbau& aufbau, Tagplan& plan, int matten, int pulte);
