#pragma once
// What the web server answers for a GET: a page, JSON under /api/, or not
// found. Pages and JSON are rendered from the same data (webdaten.h); the
// competition is the one loaded in the program at the moment of the request.

#include "scoreboard/web/http_nachricht.h"

#include <QString>

#include <optional>

class QUrlQuery;
class Tdm;
struct Laufzeitwerte;

// The key under which the answer of a page may be kept until the next
// change: its path with the values it reads and nothing else, so that
// "/?x=1" is the page "/". Empty for what is not kept (a search, a path
// that is no page).
QString seitenschluessel(const QString& pfad, const QUrlQuery& abfrage);

// The sheets of a weight class's list as SVG drawings, laid out as printed.
QList<QByteArray> listen_svg(Tdm& dm, int wknr, const QString& akid, const QString& gewk, bool blau_oben);

class Webinhalt {
public:
    Webinhalt(Tdm& dm, const Laufzeitwerte& lw);
    // nullopt: nothing at this path (404).
    std::optional<Webantwort> antwort(const QString& pfad, const QUrlQuery& abfrage);

private:
    std::optional<Webantwort> seite(const QString& pfad, const QUrlQuery& abfrage, bool json);

    Tdm& m_dm;
    const Laufzeitwerte& m_lw;
};
