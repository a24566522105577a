/*
 * Drives a headless Chromium over the DevTools protocol on a pair of pipes, where each message is
 * compact JSON ended by a NUL byte. starten spawns the browser and checks that it answers; befehl
 * must only follow a successful starten. befehl sends a command with a fresh id and runs the event
 * loop until lesen, fired by the socket notifier, has filed the reply under that id. neue_seite
 * opens a tab with its own session, sizes it and loads a page. bildschirmfoto and auswerten then
 * work within that session, and the destructor stops the browser.
 */
#include "chromium.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Polls the condition while running the event loop for up to 20 ms and sleeping 5 ms per round, so
// the notifier can call lesen in the meantime. A condition that never holds turns this into a
// plain wait that keeps events flowing.
bool warten_auf(const std::function<bool()>& bedingung, int ms)
{
    QDeadlineTimer frist(ms);
    while (!bedingung()) {
        if (frist.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

Chromium::Chromium() = default;

Chromium::~Chromium()
{
    // The notifier is destroyed before its descriptor is closed.
    m_melder.reset();
    if (m_schreiben >= 0)
        ::close(m_schreiben);
    if (m_lesen >= 0)
        ::close(m_lesen);
    // The browser gets SIGTERM and up to 100 polls 50 ms apart, about 5 s, to exit. After that it
    // is killed and reaped with a blocking waitpid.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return;
            QThread::msleep(50);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool Chromium::starten()
{
    // KV_CHROMIUM has to hold a path, because posix_spawn does not search PATH; findExecutable
    // returns an absolute one.
    QString programm = qEnvironmentVariable("KV_CHROMIUM");
    if (programm.isEmpty())
        programm = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (programm.isEmpty()) {
        m_fehler = QStringLiteral("chromium nicht gefunden (tools/deps.sh installiert es)");
        return false;
    }
    int zum_browser[2], vom_browser[2];
    // With O_CLOEXEC the parent's pipe ends stay out of the child. The copies made by dup2 on
    // descriptors 3 and 4, which --remote-debugging-pipe reads and writes, do not keep that flag.
    if (::pipe2(zum_browser, O_CLOEXEC) != 0 || ::pipe2(vom_browser, O_CLOEXEC) != 0) {
        m_fehler = QStringLiteral("pipe");
        return false;
    }
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, zum_browser[0], 3);
    posix_spawn_file_actions_adddup2(&aktionen, vom_browser[1], 4);
    // the browser's chatter (no D-Bus here and the like) goes to a file beside its profile
    const QByteArray protokoll = m_profil.filePath(QStringLiteral("chromium.log")).toLocal8Bit();
    posix_spawn_file_actions_addopen(&aktionen, 2, protokoll.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QList<QByteArray> argumente = {
        programm.toLocal8Bit(), "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
        "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
        "--disable-sync", "--disable-component-update", "--mute-audio", "--hide-scrollbars",
        "--disable-dev-shm-usage", "--user-data-dir=" + m_profil.filePath(QStringLiteral("profil")).toLocal8Bit(),
        "about:blank"};
    std::vector<char*> argv;
    for (const QByteArray& a : argumente)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(zum_browser[0]);
    ::close(vom_browser[1]);
    if (rc != 0) {
        ::close(zum_browser[1]);
        ::close(vom_browser[0]);
        m_fehler = QStringLiteral("chromium startet nicht: %1").arg(QString::fromLocal8Bit(strerror(rc)));
        return false;
    }
    m_pid = pid;
    m_schreiben = zum_browser[1];
    m_lesen = vom_browser[0];
    ::fcntl(m_lesen, F_SETFL, ::fcntl(m_lesen, F_GETFL) | O_NONBLOCK);
    m_melder = std::make_unique<QSocketNotifier>(m_lesen, QSocketNotifier::Read);
    QObject::connect(m_melder.get(), &QSocketNotifier::activated, m_melder.get(), [this] { lesen(); });
    // Serves as the handshake, with a generous 60 s allowed for the first start.
    if (!befehl(QStringLiteral("Browser.getVersion"), {}, QString(), 60000)) {
        m_fehler = QStringLiteral("chromium antwortet nicht");
        return false;
    }
    return true;
}

// Reads everything available, then cuts the buffer at each NUL. A trailing partial message, such
// as `{"id":1}\0{"met`, leaves `{"met` buffered until its end arrives. Messages without an id are
// events and are dropped.
void Chromium::lesen()
{
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(m_lesen, block, sizeof block);
        if (n > 0) {
            m_puffer.append(block, n);
            continue;
        }
        // A read of 0 means end of file, while a negative result (nothing more to read) simply
        // ends the drain.
        if (n == 0)
            m_melder->setEnabled(false);  // the browser is gone
        break;
    }
    qsizetype ende;
    while ((ende = m_puffer.indexOf('\0')) >= 0) {
        const QJsonObject nachricht = QJsonDocument::fromJson(m_puffer.left(ende)).object();
        m_puffer.remove(0, ende + 1);
        if (nachricht.contains(QStringLiteral("id")))
            m_antworten.insert(nachricht.value(QStringLiteral("id")).toInt(), nachricht);
    }
}

std::optional<QJsonObject> Chromium::befehl(const QString& methode, const QJsonObject& parameter, const QString& sitzung,
                                            int ms)
{
    if (m_schreiben < 0)
        return std::nullopt;
    // Ids start at 1 and are never reused, so a reply can only match its own command.
    const int id = ++m_id;
    QJsonObject nachricht{{QStringLiteral("id"), id}, {QStringLiteral("method"), methode},
                          {QStringLiteral("params"), parameter}};
    if (!sitzung.isEmpty())
        nachricht.insert(QStringLiteral("sessionId"), sitzung);
    const QByteArray text = QJsonDocument(nachricht).toJson(QJsonDocument::Compact) + '\0';
    // Short writes continue from the offset reached, and interrupted writes are retried.
    for (qsizetype geschrieben = 0; geschrieben < text.size();) {
        const ssize_t n = ::write(m_schreiben, text.constData() + geschrieben, size_t(text.size() - geschrieben));
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return std::nullopt;
        if (n > 0)
            geschrieben += n;
    }
    if (!warten_auf([&] { return m_antworten.contains(id); }, ms))
        return std::nullopt;
    const QJsonObject antwort = m_antworten.take(id);
    // A protocol error becomes the readable text in m_fehler, which callers print.
    if (antwort.contains(QStringLiteral("error"))) {
        m_fehler = QString::fromUtf8(QJsonDocument(antwort.value(QStringLiteral("error")).toObject()).toJson());
        return std::nullopt;
    }
    return antwort.value(QStringLiteral("result")).toObject();
}

QString Chromium::neue_seite(const QString& url, int breite, int hoehe, bool telefon)
{
    // The tab starts on about:blank. flatten lets its commands run over the same pipe, tagged with
    // the returned sessionId.
    const auto ziel = befehl(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    if (!ziel)
        return QString();
    const auto bindung = befehl(QStringLiteral("Target.attachToTarget"),
                                {{QStringLiteral("targetId"), ziel->value(QStringLiteral("targetId"))},
                                 {QStringLiteral("flatten"), true}});
    if (!bindung)
        return QString();
    const QString sitzung = bindung->value(QStringLiteral("sessionId")).toString();
    // A phone gets device scale 2 and mobile emulation. The result is not checked, so a failed
    // override still loads the page.
    befehl(QStringLiteral("Emulation.setDeviceMetricsOverride"),
           {{QStringLiteral("width"), breite}, {QStringLiteral("height"), hoehe},
            {QStringLiteral("deviceScaleFactor"), telefon ? 2 : 1}, {QStringLiteral("mobile"), telefon}},
           sitzung);
    if (!befehl(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}}, sitzung))
        return QString();
    if (!warten_bis(sitzung, QStringLiteral("document.readyState === 'complete'")))
        return QString();
    return sitzung;
}

std::optional<QJsonValue> Chromium::auswerten(const QString& sitzung, const QString& ausdruck)
{
    const auto r = befehl(QStringLiteral("Runtime.evaluate"),
                          {{QStringLiteral("expression"), ausdruck}, {QStringLiteral("returnByValue"), true}}, sitzung);
    // With returnByValue the result comes back as plain JSON, and a thrown exception counts as no
    // value.
    if (!r || r->contains(QStringLiteral("exceptionDetails")))
        return std::nullopt;
    return r->value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

bool Chromium::warten_bis(const QString& sitzung, const QString& ausdruck, int ms)
{
    QDeadlineTimer frist(ms);
    while (!frist.hasExpired()) {
        // Wrapping the expression in !!() turns any truthy result into true. Failed evaluations
        // are retried until the deadline.
        const auto wert = auswerten(sitzung, QStringLiteral("!!(") + ausdruck + QLatin1Char(')'));
        if (wert && wert->toBool())
            return true;
        warten_auf([] { return false; }, 100);
    }
    return false;
}

QByteArray Chromium::bildschirmfoto(const QString& sitzung, bool ganz)
{
    QJsonObject p{{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("captureBeyondViewport"), ganz}};
    // For a full page the clip is set to the document's scroll size at scale 1. If either size
    // cannot be read, the capture runs without a clip.
    if (ganz) {
        const auto b = auswerten(sitzung, QStringLiteral("document.documentElement.scrollWidth"));
        const auto h = auswerten(sitzung, QStringLiteral("document.documentElement.scrollHeight"));
        if (b && h)
            p.insert(QStringLiteral("clip"), QJsonObject{{QStringLiteral("x"), 0}, {QStringLiteral("y"), 0},
                                                         {QStringLiteral("width"), b->toDouble()},
                                                         {QStringLiteral("height"), h->toDouble()},
                                                         {QStringLiteral("scale"), 1}});
    }
    const auto r = befehl(QStringLiteral("Page.captureScreenshot"), p, sitzung);
    if (!r)
        return QByteArray();
    // The PNG arrives base64-encoded, and an empty array signals failure to the caller.
    return QByteArray::fromBase64(r->value(QStringLiteral("data")).toString().toLatin1());
}
