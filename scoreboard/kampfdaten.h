#pragma once
// A fight of a list as the scoreboard shows it: class, number, fight text,
// the two fighters with their names and clubs.

#include <QString>

struct Kampfdaten {
    QString akid, gewk;
    int lpos = 0;
    QString ltyp, ktxt;  // list type, fight text of the template
    int blau = 0, weis = 0;
    QString name_b, verein_b, name_w, verein_w;
};
