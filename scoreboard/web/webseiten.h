#pragma once
// What the web server answers for a GET: a page, JSON under /api/, or not
// found. Pages and JSON are rendered from the same data (webdaten.h); the
// competition is the one loaded in the program at the moment of the request.

#include <QByteArray>
#include <QString>

#include <optional>

class QUrlQuery;
class Tdm;
struct Laufzeitwerte;

struct Webantwort {
    int status = 200;
    QByteArray typ;
    QByteArray inhalt;
};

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
