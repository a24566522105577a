#pragma once
// The pages of the hall's web view and where they live. The hall server and
// the static export share the paths, so that a link, or a weigh card's QR
// code, leads to the same page in both: a page ends in ".html" and links to
// the others relatively, its JSON lives under "api/" ending in ".json". Names
// in a path (a class, a mat) are written as hex digits of their UTF-8, so no
// name can make a path of its own. The server also answers the older forms
// ("/", "/uebersicht", "/klasse?ak=..&gk=..", "/api/klassen").

#include <QString>

#include <optional>

class QUrlQuery;

enum class Seitenart { Uebersicht, Belegung, Klassen, Klasse, Suche, Judoka, Verein, Aufruf, AufrufMatte };

struct Seitenziel {
    Seitenart art = Seitenart::Uebersicht;
    bool json = false;
    QString ak, gk;   // Klasse
    int stnr = 0;     // Judoka
    int los = 0;      // Verein
    QString matte;    // AufrufMatte
    QString suche;    // Suche
    QString wurzel;   // from the asked path back to the root: "", "../"

    // The page's own path ("judoka/123.9.html"); its JSON's with `json`.
    QString pfad() const;
    // A key naming the page and everything it depends on, the way it was asked for.
    QString schluessel() const;
};

// nullopt: no page at this path.
std::optional<Seitenziel> seitenziel(const QString& pfad, const QUrlQuery& abfrage);

QString klasse_pfad(const QString& ak, const QString& gk);
QString verein_pfad(int los);
QString aufruf_pfad(const QString& matte);
