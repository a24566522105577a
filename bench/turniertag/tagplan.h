#pragma once
// The plan of a simulated tournament day, handed from the program that builds
// the competition to the processes that run the day (mats, desks, the hall's
// web server, the browsers): the database, the competition, the speed-up,
// which weight classes each mat and each desk works on, and the common
// clock. Every process writes what it did and how long it took into a log
// of its own in the plan's folder; the report reads them afterwards.

#include "core/tdm.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

struct Klasse {
    QString akid, gewk;
    QString text() const { return akid + QLatin1Char('|') + gewk; }
    static Klasse aus(const QString& text);
    bool operator==(const Klasse&) const = default;
};

struct Tagplan {
    Verbindungsdaten db;          // without password (KV_TAG_PW)
    int wknr = 0;
    double tempo = 20;            // speed-up against real time
    qint64 beginn_ns = 0;         // steady clock (the same in every process of the machine)
    qint64 ende_ns = 0;           // the day stops here at the latest; 0: when the mats are done
    quint32 saat = 1;
    QString ordner;               // logs
    QList<QList<Klasse>> matten;  // per mat (M1, M2, ...): its classes in order
    QList<QList<Klasse>> pulte;   // per desk: the classes whose results it enters
    Klasse spaet;                 // weighed during the day by desk 1, then fought on a mat
    QList<int> spaet_starter;     // its participants, entered without weight
    QString spaet_typ;            // its list type
    int browser = 0;
    double staffel_s = 0;         // mat n starts n times this after the first

    QString matte(int nr) const { return QStringLiteral("M%1").arg(nr + 1); }
    QString log(const QString& rolle, int nr) const;
    // The hall's port, written by the hall once it listens.
    QString portdatei() const;
    // The end of the day has come, or the coordinator has called it (file "stopp").
    bool vorbei() const;
    QString stoppdatei() const { return ordner + QStringLiteral("/stopp"); }

    bool schreiben(const QString& datei) const;
    static std::optional<Tagplan> lesen(const QString& datei);
};

// Nanoseconds of the monotonic clock; comparable between processes.
qint64 jetzt_ns();
// Sleeps until the monotonic time `ns`.
void schlafen_bis(qint64 ns);

// The connection of a plan with the password from the environment.
Verbindungsdaten verbindung(const Tagplan& plan);
// Connects and selects the competition of the plan.
bool verbinden(Tdm& dm, Laufzeitwerte& lw, const Tagplan& plan, QString& fehler);

// One line per thing done: fields joined by '|'; "ENDE" when the log is complete.
class Taglog {
public:
    explicit Taglog(const QString& pfad);
    void zeile(const QStringList& felder);
    void ende();

private:
    QFile m_datei;
    QTextStream m_aus;
};

// Every message of the services is recorded from here on; questions are
// answered "yes".
void meldungen_aufzeichnen();
// The message numbers (texts for messages without number) since the last call.
QStringList neue_meldungen();
