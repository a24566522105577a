#pragma once
// The connections of the hall's web server, each within bounds: how many are
// open at once, how long a request may take to arrive, how long its head may
// be, how much a stream may lag behind. Requests are handed one at a time to
// a handler; an answer marked as a stream keeps its connection open for the
// messages sent with an_stroeme(). When the process has no file handle left,
// accepting pauses for a while instead of being tried again at once.
// Lives in the server's thread.

#include "scoreboard/web/http_nachricht.h"
#include "scoreboard/web/webgrenzen.h"

#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class Webverbindung;

class Webverbindungen : public QTcpServer {
    Q_OBJECT
public:
    using Bearbeiter = std::function<Webantwort(const Anfragekopf& kopf)>;

    Webverbindungen(const Webgrenzen& grenzen, Webzaehler& zaehler, Bearbeiter bearbeiter, QObject* eltern = nullptr);
    ~Webverbindungen() override;

    // Listens with the listen queue of the bounds; false when the address cannot be used.
    bool lauschen(const QHostAddress& adresse, quint16 port);
    // Sends `nachricht` to every open stream; a stream that has stopped reading is dropped.
    void an_stroeme(const QByteArray& nachricht);
    // The bound on connections after the file handles were counted.
    int verbindungsgrenze() const { return m_grenze; }

protected:
    void incomingConnection(qintptr deskriptor) override;

private:
    void lesen(Webverbindung* v);
    void naechste_anfrage(Webverbindung* v);
    void senden(Webverbindung* v, const Webantwort& antwort, bool schliessen);
    void strom_oeffnen(Webverbindung* v, const Webantwort& antwort);
    void abbrechen(Webverbindung* v);
    void entfernen(Webverbindung* v);
    void annahme_anpassen();
    void annahme_fehlgeschlagen(QAbstractSocket::SocketError fehler);

    const Webgrenzen m_grenzen;
    Webzaehler& m_zaehler;
    Bearbeiter m_bearbeiter;
    int m_grenze = 0;
    QSet<Webverbindung*> m_offen;
    QSet<Webverbindung*> m_stroeme;
    QTimer m_herzschlag;
    QTimer m_annahmepause;
};
