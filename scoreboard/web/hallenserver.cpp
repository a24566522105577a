/*
 * Reads the [web] settings and controls the hall web service from the program's thread. The
 * constructor moves a Hallendienst into a QThread of its own; starten calls into it and waits for
 * the port; a 250 ms timer hands each change of the loaded competition over by a queued call. The
 * destructor ends the thread, whose finished signal deletes the service.
 */
#include "scoreboard/web/hallenserver.h"

#include "core/einstellungen.h"
#include "scoreboard/web/hallendienst.h"

Webeinstellungen web_einstellungen()
{
    Webeinstellungen e;
    // Only exactly "1", after trimming, enables the server.
    e.aktiv = ini_lesen(QStringLiteral("web"), QStringLiteral("aktiv")).trimmed() == QLatin1String("1");
    const QString adresse = ini_lesen(QStringLiteral("web"), QStringLiteral("adresse")).trimmed();
    if (!adresse.isEmpty())
        e.adresse = adresse;
    e.port = ini_zahl(QStringLiteral("web"), QStringLiteral("port"), 1, 65535);
    // An empty or missing port entry gives 8080, whatever ini_zahl returned for it.
    if (ini_lesen(QStringLiteral("web"), QStringLiteral("port")).trimmed().isEmpty())
        e.port = 8080;
    return e;
}

Hallenserver::Hallenserver(const Verbindungsdaten& daten, const Laufzeitwerte& lw, const Webgrenzen& grenzen,
                           QObject* eltern)
    : QObject(eltern)
    , m_lw(lw)
    , m_dienst(new Hallendienst(daten, grenzen, m_zaehler))
{
    m_thread.setObjectName(QStringLiteral("Hallenserver"));
    // The service is created without a parent, which moveToThread requires.
    m_dienst->moveToThread(&m_thread);
    // the service, its connections and its database go in their own thread
    connect(&m_thread, &QThread::finished, m_dienst, &QObject::deleteLater);
    m_thread.start();
    // The run-time values belong to the program's thread: the competition
    // is read here and handed over.
    m_wettkampf.setInterval(250);
    connect(&m_wettkampf, &QTimer::timeout, this, &Hallenserver::wettkampf_folgen);
}

Hallenserver::~Hallenserver()
{
    m_thread.quit();
    m_thread.wait();
}

quint16 Hallenserver::starten(const QHostAddress& adresse, quint16 port)
{
    m_wknr = m_lw.wknr();
    const int wknr = m_wknr;
    Hallendienst* dienst = m_dienst;
    quint16 ergebnis = 0;
    // ergebnis and the other captures are used from the service thread; this thread waits until
    // starten has run there, because the call blocks.
    QMetaObject::invokeMethod(
        m_dienst, [&ergebnis, dienst, adresse, port, wknr] { ergebnis = dienst->starten(adresse, port, wknr); },
        Qt::BlockingQueuedConnection);
    m_port = ergebnis;
    // The competition is followed only once listening has succeeded.
    if (m_port != 0)
        m_wettkampf.start();
    return m_port;
}

void Hallenserver::aenderung()
{
    QMetaObject::invokeMethod(m_dienst, &Hallendienst::aenderung, Qt::QueuedConnection);
}

void Hallenserver::wettkampf_folgen()
{
    const int wknr = m_lw.wknr();
    // Only a changed number is handed over; e.g. going from 3 to 5 sends 5 once, and later ticks
    // still reading 5 send nothing.
    if (wknr == m_wknr)
        return;
    m_wknr = wknr;
    Hallendienst* dienst = m_dienst;
    QMetaObject::invokeMethod(m_dienst, [dienst, wknr] { dienst->wettkampf_setzen(wknr); }, Qt::QueuedConnection);
}
