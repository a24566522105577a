#pragma once
// The hall's web server at work, in a thread of its own (see hallenserver.h):
// reads on a database connection of its own, made and used only in that
// thread; answers the pages of Webinhalt and keeps the answers of the pages
// it knows until the next change, within a bound in bytes; and tells the
// open event streams (/ereignisse) of every change it notices: a NOTIFY of
// the writers on PostgreSQL, the database file's data version on SQLite
// (polled every 250 ms). A database that cannot be reached is tried again
// every few seconds; meanwhile pages are answered 503. Messages of the data
// module never reach the program's message boxes from here.

#include "core/laufzeitwerte.h"
#include "core/tdm.h"
#include "scoreboard/web/webgrenzen.h"
#include "scoreboard/web/webseiten.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <optional>

class Webverbindungen;

class Hallendienst : public QObject {
    Q_OBJECT
public:
    Hallendienst(const Verbindungsdaten& daten, const Webgrenzen& grenzen, Webzaehler& zaehler);
    ~Hallendienst() override;

    // Listens on `adresse`:`port` (0: a free port) for competition `wknr`;
    // the port, or 0 when the address cannot be used. The database
    // connection is made right after, so that the caller does not wait for it.
    quint16 starten(const QHostAddress& adresse, quint16 port, int wknr);
    // The competition the program has loaded now.
    void wettkampf_setzen(int wknr);
    // Forgets the pages kept and tells the open pages of a change.
    void aenderung();

private:
    Webantwort beantworten(const Anfragekopf& kopf);
    void seite_behalten(const QString& schluessel, const Webantwort& antwort);
    void speicher_zaehlen();
    void pruefen();
    bool verbinden();
    void benachrichtigung_abonnieren();
    std::optional<qint64> datenversion();

    const Verbindungsdaten m_daten;
    Webzaehler& m_zaehler;
    Laufzeitwerte m_lw;
    Tdm m_dm;
    Webinhalt m_inhalt;
    Webverbindungen* m_verbindungen;
    QCache<QString, Webantwort> m_seiten;
    QTimer* m_takt;
    QElapsedTimer m_verbindungsversuch;
    std::optional<qint64> m_version;
};
