#pragma once
// A demo competition to try the program with: clubs, age classes, sixty
// participants weighed into their weight classes, drawn and with their
// competition lists generated, so that lists, results and prints can be
// tried at once.

#include <QString>

struct Laufzeitwerte;
class Tdm;

struct Demowettkampf {
    int wknr = 0;          // 0: nothing was created
    int teilnehmer = 0;
    int listen = 0;        // weight classes with a generated list
    QString fehler;        // what could not be created, when wknr is 0
};

// Creates the demo competition "Demo-Turnier" dated `datum` (yyyymmdd) in one
// transaction: all of it or nothing. It becomes the current competition of
// `lw` (start numbers are counted within the current one); after a failure
// the current competition stays as it was. The same `saat` gives the same
// participants, weights and draw.
Demowettkampf demo_wettkampf_anlegen(Tdm& dm, Laufzeitwerte& lw, int datum, unsigned saat = 2024);
