#pragma once
// What the web server answers for a GET: a page, JSON under /api/, or not
// found. Pages and JSON are rendered from the same data (webdaten.h); the
// competition is the one loaded in the program at the moment of the request.

#include "scoreboard/web/http_nachricht.h"
#include "scoreboard/web/webpfade.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class Kampfplaetze;
class QUrlQuery;
class Tdm;
struct Laufzeitwerte;

// The key under which the answer of a page may be kept until the next
// change: its path with the values it reads and nothing else, so that
// "/?x=1" is the page "/"; for the pages whose times move with the clock
// (a participant's, a club's) only for half a minute. Empty for what is not
// kept (a search, a path that is no page).
QString seitenschluessel(const QString& pfad, const QUrlQuery& abfrage);

// The sheets of a weight class's list as SVG drawings, laid out as printed.
QList<QByteArray> listen_svg(Tdm& dm, int wknr, const QString& akid, const QString& gewk, bool blau_oben);

class Webinhalt {
public:
    Webinhalt(Tdm& dm, const Laufzeitwerte& lw);
    ~Webinhalt();
    // nullopt: nothing at this path (404).
    std::optional<Webantwort> antwort(const QString& pfad, const QUrlQuery& abfrage);
    // A page as the server answers it, or as a file of the static export.
    std::optional<Webantwort> antwort(const Seitenziel& ziel, bool statisch);
    // The data changed: the mats' call orders and rhythms are read anew
    // (otherwise after half a minute, for the clock).
    void vergessen();

private:
    std::optional<QJsonObject> daten(const Seitenziel& ziel);
    Kampfplaetze* lage();

    Tdm& m_dm;
    const Laufzeitwerte& m_lw;
    std::unique_ptr<Kampfplaetze> m_lage;
    QElapsedTimer m_lage_alter;
};
