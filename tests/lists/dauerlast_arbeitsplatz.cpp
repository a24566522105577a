// One workstation of the soak test: for a given time it works on the shared
// database in one role, as an operator at a busy tournament would, and
// writes one line per operation into its log:
//   op|weight class|position or start number|winner|loser|outcome|messages|milliseconds
//
//   kv_dauerlast_arbeitsplatz ROLLE KLASSE SEKUNDEN SAAT LOG sqlite DATEI
//   kv_dauerlast_arbeitsplatz ROLLE KLASSE SEKUNDEN SAAT LOG postgres HOST PORT DB USER   (password: PGPASSWORD)
//
// Roles: "ergebnisse" enters results; "storno" enters results, cancels them
// and withdraws participants; "losen" draws the age class and generates the
// list of its class again; "losen_dauernd" draws again and again without a
// pause.

#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "lists/losen.h"
#include "weighin/streichung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

const QString AK = QStringLiteral("U18");

// Every message of the current operation; every question is answered "yes".
class Sammler : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override { nummern << QString::number(m.nummer); }
    bool frage(const QString&, const QString&) override { return true; }
    QStringList nummern;
};

QString ausgang(Schreibergebnis e)
{
    switch (e) {
    case Schreibergebnis::Geschrieben:
        return QStringLiteral("geschrieben");
    case Schreibergebnis::Geaendert:
        return QStringLiteral("geaendert");
    case Schreibergebnis::Fehler:
        break;
    }
    return QStringLiteral("fehler");
}

struct Kampf {
    int lpos, blau, weis, sieger;
};

class Arbeitsplatz {
public:
    Arbeitsplatz(Tdm& dm, const QString& gewk, quint32 saat, QTextStream& log)
        : m_dm(dm), m_gewk(gewk), m_zufall(saat), m_log(log), m_f(dm)
    {
        setze_meldungsausgabe(&m_sammler);
    }
    ~Arbeitsplatz() { setze_meldungsausgabe(nullptr); }

    // Enters a pending fight: mostly the one called next, as several
    // operators at the same list would, otherwise any.
    bool ergebnis()
    {
        const QList<Kampf> offen = kaempfe(1);
        if (offen.isEmpty())
            return false;
        const Kampf& k = m_zufall.bounded(2) == 0 ? offen.first() : offen[int(m_zufall.bounded(qsizetype(offen.size())))];
        const bool blau = m_zufall.bounded(2) == 0;
        const int sieger = blau ? k.blau : k.weis;
        const int verlierer = blau ? k.weis : k.blau;
        beginnen();
        const Schreibergebnis e = m_f.kampf_eintragen(AK, m_gewk, k.lpos, sieger, verlierer, QStringLiteral("10"),
                                                      QStringLiteral("1:00"), QString(), false);
        protokoll(QStringLiteral("E"), k.lpos, sieger, verlierer, ausgang(e));
        return true;
    }

    bool storno()
    {
        const QList<Kampf> entschieden = kaempfe(5);
        if (entschieden.isEmpty())
            return false;
        const Kampf& k = entschieden[int(m_zufall.bounded(qsizetype(entschieden.size())))];
        beginnen();
        const Schreibergebnis e = m_f.kampf_stornieren(AK, m_gewk, k.lpos, k.sieger, k.blau, k.weis);
        protokoll(QStringLiteral("S"), k.lpos, k.sieger, k.sieger == k.blau ? k.weis : k.blau, ausgang(e));
        return true;
    }

    // Withdraws an active participant who still has a fight to come; a few
    // per class, so that the list goes on.
    bool streichung()
    {
        const auto gestrichen = m_dm.wert(Sql("select count(*) from starter where STWKNR = 1 and STAKID = ? "
                                              "and STGEWK = ? and STSTAT > 0", {AK, m_gewk}));
        if (!gestrichen || gestrichen->toInt() >= 3)
            return ergebnis();
        auto q = m_dm.abfrage(Sql("select distinct s.STSTNR from starter s, wk_liste w where s.STWKNR = 1 "
                                  "and s.STAKID = ? and s.STGEWK = ? and s.STSTAT = 0 and w.WLWKNR = 1 "
                                  "and w.WLAKID = s.STAKID and w.WLGEWK = s.STGEWK and w.WLSTAT < 5 "
                                  "and w.WLLPOS < 1000 and (w.WLBLAU = s.STSTNR or w.WLWEIS = s.STSTNR) "
                                  "order by s.STSTNR",
                                  {AK, m_gewk}));
        QList<int> aktiv;
        while (q && q->next())
            aktiv << q->value(0).toInt();
        q.reset();
        if (aktiv.isEmpty())
            return false;
        const int stnr = aktiv[int(m_zufall.bounded(qsizetype(aktiv.size())))];
        beginnen();
        const bool ok = streichung_speichern(m_dm, stnr, AK, m_gewk, QStringLiteral("11"), QString());
        protokoll(QStringLiteral("W"), stnr, 0, 0, ok ? QStringLiteral("ok") : QStringLiteral("fehler"));
        return true;
    }

    void losen()
    {
        beginnen();
        const bool gelost = losen_automatisch(m_dm, {1, AK, QString()});
        protokoll(QStringLiteral("L"), 0, 0, 0, gelost ? QStringLiteral("ok") : QStringLiteral("fehler"));
    }

    void losen_und_neu()
    {
        losen();
        beginnen();
        QString typ = QStringLiteral("DOPPELKO16");
        const bool erzeugt = Listenerzeugung(m_dm).schreiben_liste(AK, m_gewk, typ, true);
        protokoll(QStringLiteral("N"), 0, 0, 0, erzeugt ? QStringLiteral("ok") : QStringLiteral("fehler"));
    }

    QRandomGenerator& zufall() { return m_zufall; }

private:
    // Fights of the class with two real fighters in the given status, in call order.
    QList<Kampf> kaempfe(int status)
    {
        QList<Kampf> liste;
        auto q = m_dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS, WLSTNR from wk_liste where WLWKNR = 1 and WLAKID = ? "
                                  "and WLGEWK = ? and WLSTAT = ? and WLLPOS < 1000 and WLBLAU > 0 and WLWEIS > 0 "
                                  "order by WLSORT, WLLPOS",
                                  {AK, m_gewk, status}));
        while (q && q->next())
            liste << Kampf{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt()};
        return liste;
    }

    void beginnen()
    {
        m_sammler.nummern.clear();
        m_dauer.start();
    }

    void protokoll(const QString& op, int lpos, int sieger, int verlierer, const QString& ergebnis)
    {
        m_log << op << '|' << m_gewk << '|' << lpos << '|' << sieger << '|' << verlierer << '|' << ergebnis << '|'
              << m_sammler.nummern.join(QLatin1Char(',')) << '|' << m_dauer.elapsed() << '\n';
        m_log.flush();
    }

    Tdm& m_dm;
    QString m_gewk;
    QRandomGenerator m_zufall;
    QTextStream& m_log;
    Fortschreibung m_f;
    Sammler m_sammler;
    QElapsedTimer m_dauer;  // of the current operation
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 8) {
        std::fprintf(stderr, "Aufruf: ROLLE KLASSE SEKUNDEN SAAT LOG sqlite DATEI | postgres HOST PORT DB USER\n");
        return 2;
    }
    const QString rolle = a[1];
    Verbindungsdaten daten;
    if (a[6] == QLatin1String("postgres") && a.size() >= 11) {
        daten.typ = Dialekt::PostgreSQL;
        daten.server = a[7];
        daten.port = a[8].toInt();
        daten.datei = a[9];
        daten.user = a[10];
        daten.passwort = qEnvironmentVariable("PGPASSWORD");
    } else {
        daten.typ = Dialekt::SQLite;
        daten.datei = a[7];
    }
    QFile datei(a[5]);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    QTextStream log(&datei);

    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    if (!dm.verbinden(daten)) {
        std::fprintf(stderr, "keine Verbindung: %s\n", qPrintable(dm.letzter_fehler()));
        return 3;
    }
    Arbeitsplatz platz(dm, a[2], a[4].toUInt(), log);
    QElapsedTimer uhr;
    uhr.start();
    const qint64 dauer = qint64(a[3].toDouble() * 1000);
    while (uhr.elapsed() < dauer) {
        bool getan = false;
        if (rolle == QLatin1String("losen")) {
            platz.losen_und_neu();
            QThread::msleep(300);
            continue;
        }
        if (rolle == QLatin1String("losen_dauernd")) {
            platz.losen();
            continue;
        }
        if (rolle == QLatin1String("storno")) {
            const int wurf = int(platz.zufall().bounded(10));
            getan = wurf < 5 ? platz.ergebnis() : wurf < 9 ? platz.storno() : platz.streichung();
        } else {
            getan = platz.ergebnis();
        }
        if (!getan)
            QThread::msleep(20);
    }
    log << "ENDE\n";
    return 0;
}
