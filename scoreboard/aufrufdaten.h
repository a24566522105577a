#pragma once
// What the call-up boards at the mats and in the warm-up area show: for each
// mat of the mat assignment the fight on the mat and the next two ("in
// Vorbereitung"), in the mat's call order (aufruffolge.h), so that the
// boards call what the scoreboards will load.

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Aufrufkampf {
    QString akid, gewk;
    int nr = 0;           // fight number
    QString bezeichnung;  // the template's label ("Finale")
    QString name_b, verein_b, name_w, verein_w;
};

struct Aufrufmatte {
    QString matte;        // MBMATT
    QString bezeichnung;  // MBTXT2
    bool aktiv = false;
    QString akid, gewk;
    QList<Aufrufkampf> kaempfe;  // on the mat, then up to two in preparation
};

// Every mat of the assignment, by mat; nullopt on a database error.
std::optional<QList<Aufrufmatte>> aufruf_matten(Tdm& dm, int wknr);
