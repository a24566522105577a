#pragma once
// What the fight overview of the hall shows: for every mat of the mat
// assignment its header, the last decided fight and the fight its board
// holds with the next ones it calls (aufruffolge.h), laid out as
// the board's grid of cells (labels, separators, colour roles). The board
// window and the web pages draw the same grid.

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Vorschaukampf {
    bool vorhanden = false;
    QString name_b, verein_b, name_w, verein_w;
    QString ergebnis;          // decided fights only: "07:0 / 2:10", "0:07 / 3:25"
    bool weiss_siegt = false;  // decided fights only
};

struct Vorschaumatte {
    QString matte;
    QString kopf;   // "M1 / -60" or, for "ohne", "M1 / " + designation
    bool aktiv = false;
    QString akid, gewk;
    Vorschaukampf letzter;
    QList<Vorschaukampf> kommende;  // current, next, the one after (up to three), in call order
};

// The mats of the assignment in the order the query returns them (by mat);
// nullopt on a database error. An empty list: the overview is not configured.
std::optional<QList<Vorschaumatte>> vorschau_matten(Tdm& dm, int wknr);

// Row 6 of a decided fight: the code with ":0" behind it when side B won,
// "0:" in front otherwise (integer codes only), then " / " and the time.
QString vorschau_ergebnis(const QString& code, bool blau_siegt, const QString& zeit);

enum class Zellfarbe { Keine, SeiteB, SeiteW, Schwarz };

struct Vorschauzelle {
    QString text;
    Zellfarbe farbe = Zellfarbe::Keine;
};

// 22 rows: 0 header, 1 separator, 2-6 last fight, 7 separator, 8-11 current,
// 12 separator, 13-16 next, 17 separator, 18-21 the one after. Columns: 0 the
// labels, then per mat a separator column and the mat's column (2k for mat k).
struct Vorschauraster {
    static constexpr int zeilen = 22;
    int matten = 0;
    QList<QList<Vorschauzelle>> zellen;  // [row][column]
    int spalten() const { return 1 + 2 * matten; }
    const Vorschauzelle& zelle(int zeile, int spalte) const { return zellen.at(zeile).at(spalte); }
    static bool trennzeile(int zeile) { return zeile == 1 || zeile == 7 || zeile == 12 || zeile == 17; }
};

Vorschauraster vorschau_raster(const QList<Vorschaumatte>& matten);

// Sizes in pixels for a window of `breite` x `hoehe` and `matten` mats
// (integer arithmetic as the board has always computed them).
struct Vorschaumasse {
    int erste_spalte = 0;   // the label column
    int spalte = 0;         // a mat column
    int trennspalte = 3;
    int kopfzeile = 0;
    int zeile = 0;
    int trennzeile = 3;
    int schrift = 0;        // point size of the texts
};
Vorschaumasse vorschau_masse(int breite, int hoehe, int matten);

// Background colours (0xRRGGBB) of the two sides: side B white and side W
// light blue, or the other way round with anzeige/blau_oben = 1.
struct Vorschaufarben {
    quint32 seite_b = 0xFFFFFF;
    quint32 seite_w = 0xA6CAF0;
    quint32 farbe(Zellfarbe f) const;
};
Vorschaufarben vorschau_farben(bool blau_oben);
