/*
 * Serializes the day's plan to a JSON file and back, so the coordinator can hand it to the
 * processes it starts. It also gives those processes a shared monotonic clock, a connection built
 * from the plan plus the password in KV_TAG_PW, a line log of their own, and a recorder for
 * service messages. The coordinator calls schreiben; each process calls lesen, then verbinden,
 * writes its Taglog lines and closes them with ende. Recording installs one recorder for the whole
 * process, and neue_meldungen drains what it has collected since the previous drain.
 */
#include "bench/turniertag/tagplan.h"

#include "core/meldungen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ctime>

Klasse Klasse::aus(const QString& text)
{
    // Splits at the first '|', so a gewk may itself contain '|': for "A|B|C" akid is "A" and gewk
    // "B|C". Without any '|' indexOf gives -1, and left(-1) and mid(0) both yield the whole text.
    const qsizetype strich = text.indexOf(QLatin1Char('|'));
    return {text.left(strich), text.mid(strich + 1)};
}

QString Tagplan::log(const QString& rolle, int nr) const
{
    return ordner + QStringLiteral("/%1_%2.log").arg(rolle).arg(nr);
}

bool Tagplan::vorbei() const
{
    // An ende_ns of 0 means no time limit, so only the stop file can end the day; otherwise either
    // condition is enough.
    return (ende_ns > 0 && jetzt_ns() >= ende_ns) || QFile::exists(stoppdatei());
}

QString Tagplan::portdatei() const
{
    return ordner + QStringLiteral("/halle.port");
}

namespace {

QJsonArray als_liste(const QList<QList<Klasse>>& gruppen)
{
    QJsonArray a;
    for (const auto& gruppe : gruppen) {
        QJsonArray g;
        for (const Klasse& k : gruppe)
            g.append(k.text());
        a.append(g);
    }
    return a;
}

QList<QList<Klasse>> aus_liste(const QJsonValue& wert)
{
    QList<QList<Klasse>> gruppen;
    for (const QJsonValue& g : wert.toArray()) {
        QList<Klasse> gruppe;
        for (const QJsonValue& k : g.toArray())
            gruppe.append(Klasse::aus(k.toString()));
        gruppen.append(gruppe);
    }
    return gruppen;
}

} // namespace

bool Tagplan::schreiben(const QString& datei) const
{
    QJsonObject o;
    o[QStringLiteral("typ")] = db.typ == Dialekt::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite");
    o[QStringLiteral("server")] = db.server;
    o[QStringLiteral("port")] = db.port;
    o[QStringLiteral("datei")] = db.datei;
    o[QStringLiteral("user")] = db.user;
    o[QStringLiteral("wknr")] = wknr;
    o[QStringLiteral("tempo")] = tempo;
    // The nanosecond times go in as strings because a JSON number is a double and holds integers
    // exactly only up to 2^53, about 104 days of monotonic nanoseconds.
    o[QStringLiteral("beginn")] = QString::number(beginn_ns);
    o[QStringLiteral("ende")] = QString::number(ende_ns);
    o[QStringLiteral("saat")] = qint64(saat);
    o[QStringLiteral("ordner")] = ordner;
    o[QStringLiteral("matten")] = als_liste(matten);
    o[QStringLiteral("pulte")] = als_liste(pulte);
    o[QStringLiteral("spaet")] = spaet.text();
    QJsonArray spaete;
    for (const int stnr : spaet_starter)
        spaete.append(stnr);
    o[QStringLiteral("spaet_starter")] = spaete;
    o[QStringLiteral("spaet_typ")] = spaet_typ;
    o[QStringLiteral("browser")] = browser;
    o[QStringLiteral("staffel")] = staffel_s;
    QFile f(datei);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(o).toJson()) > 0;
}

std::optional<Tagplan> Tagplan::lesen(const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    // An empty object covers both unparsable input and a document whose top level is not an
    // object.
    if (o.isEmpty())
        return std::nullopt;
    Tagplan p;
    p.db.typ = o[QStringLiteral("typ")].toString() == QLatin1String("postgres") ? Dialekt::PostgreSQL : Dialekt::SQLite;
    p.db.server = o[QStringLiteral("server")].toString();
    p.db.port = o[QStringLiteral("port")].toInt();
    p.db.datei = o[QStringLiteral("datei")].toString();
    p.db.user = o[QStringLiteral("user")].toString();
    p.wknr = o[QStringLiteral("wknr")].toInt();
    // Keys absent from the file read as 0 or empty, not as the struct's defaults; tempo, for
    // instance, becomes 0 rather than 20.
    p.tempo = o[QStringLiteral("tempo")].toDouble();
    p.beginn_ns = o[QStringLiteral("beginn")].toString().toLongLong();
    p.ende_ns = o[QStringLiteral("ende")].toString().toLongLong();
    p.saat = quint32(o[QStringLiteral("saat")].toInteger());
    p.ordner = o[QStringLiteral("ordner")].toString();
    p.matten = aus_liste(o[QStringLiteral("matten")]);
    p.pulte = aus_liste(o[QStringLiteral("pulte")]);
    p.spaet = Klasse::aus(o[QStringLiteral("spaet")].toString());
    for (const QJsonValue& stnr : o[QStringLiteral("spaet_starter")].toArray())
        p.spaet_starter.append(stnr.toInt());
    p.spaet_typ = o[QStringLiteral("spaet_typ")].toString();
    p.browser = o[QStringLiteral("browser")].toInt();
    p.staffel_s = o[QStringLiteral("staffel")].toDouble();
    return p;
}

qint64 jetzt_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void schlafen_bis(qint64 ns)
{
    timespec t{};
    t.tv_sec = ns / 1000000000;
    t.tv_nsec = ns % 1000000000;
    // The deadline is absolute, so a sleep interrupted by a signal simply resumes toward the same
    // time; clock_nanosleep returns the error number itself rather than setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

Verbindungsdaten verbindung(const Tagplan& plan)
{
    Verbindungsdaten d = plan.db;
    // The password comes only from the environment, which starten fills, so it never has to stand
    // in the plan file.
    d.passwort = qEnvironmentVariable("KV_TAG_PW");
    return d;
}

bool verbinden(Tdm& dm, Laufzeitwerte& lw, const Tagplan& plan, QString& fehler)
{
    lw.akt_wknr = QString::number(plan.wknr);
    lw.akt_user = QStringLiteral("turniertag");
    if (dm.verbinden(verbindung(plan)))
        return true;
    fehler = dm.letzter_fehler();
    return false;
}

Taglog::Taglog(const QString& pfad)
    : m_datei(pfad)
{
    if (m_datei.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        m_aus.setDevice(&m_datei);
}

void Taglog::zeile(const QStringList& felder)
{
    QStringList rein;
    // Each field is taken by value, so the caller's list is untouched; a '|' becomes '/' and a
    // newline a space, so a field never splits into two and a record never spans two lines.
    for (QString f : felder)
        rein << f.replace(QLatin1Char('|'), QLatin1Char('/')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_aus << rein.join(QLatin1Char('|')) << '\n';
}

void Taglog::ende()
{
    // The closing ENDE line and the flush mark the log as complete for whoever reads it.
    m_aus << "ENDE\n";
    m_aus.flush();
}

namespace {

class Aufzeichnung : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override
    {
        // A message with number 0 is recorded by its text instead.
        nummern << (m.nummer ? QString::number(m.nummer) : m.text);
    }
    bool frage(const QString&, const QString&) override { return true; }
    QStringList nummern;
};

Aufzeichnung& aufzeichnung()
{
    static Aufzeichnung a;
    return a;
}

} // namespace

void meldungen_aufzeichnen()
{
    setze_meldungsausgabe(&aufzeichnung());
}

QStringList neue_meldungen()
{
    // Returns the collected entries and leaves an empty list behind, so each entry is returned
    // once.
    return std::exchange(aufzeichnung().nummern, {});
}
