#include "scoreboard/tafelsitzung.h"

#include "core/meldungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/anzeigedienst.h"
#include "scoreboard/mattenjournal.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/tafel.h"

namespace {

// Rows of boards that have gone: silent too long, or their process on this
// machine has ended (a board killed a moment ago frees its mat at once).
bool gegangene_entfernen(Tdm& dm)
{
    if (!dm.Execute_SQL(Sql(QStringLiteral("delete from tafel_sitzung where TSLEBT < %1 - %2")
                                .arg(jetzt_sql(dm.dialekt()))
                                .arg(lebensfrist_s))))
        return false;
    auto q = dm.abfrage(Sql("select TSINST, TSPROZ from tafel_sitzung where TSRECH = ?", {dieser_rechner()}));
    if (!q)
        return false;
    QStringList gegangen;
    while (q->next())
        if (!prozess_laeuft(q->value(1).toString(), dieser_rechner()))
            gegangen << q->value(0).toString();
    q->finish();
    for (const QString& instanz : std::as_const(gegangen))
        if (!dm.Execute_SQL(Sql("delete from tafel_sitzung where TSINST = ?", {instanz})))
            return false;
    return true;
}

} // namespace

Tafelsitzung::Tafelsitzung(Anzeigedienst& dienst, int puls, QObject* eltern)
    : QObject(eltern)
    , m_dienst(dienst)
{
    m_puls.setInterval(puls);
    connect(&m_puls, &QTimer::timeout, this, [this] { lebenszeichen(); });
}

void Tafelsitzung::ohne_datenbank_weiter(Tafel& tafel, Mattenverbindung& verbindung, Mattenjournal& journal)
{
    m_verbindung = &verbindung;
    m_journal = &journal;
    tafel.setze_journal(&journal);
    tafel.setze_verbindung(&verbindung);
    connect(&verbindung, &Mattenverbindung::wieder_erreichbar, &tafel, [this, &tafel] {
        if (lebenszeichen())
            tafel.wieder_online();
    });
}

bool Tafelsitzung::offline() const
{
    return m_verbindung && !m_verbindung->online();
}

bool Tafelsitzung::datenbank(const std::function<bool()>& schritt)
{
    return datenbankschritt(m_verbindung, m_dienst.dm(), schritt);
}

Anmeldung Tafelsitzung::anmelden()
{
    Tdm& dm = m_dienst.dm();
    Anmeldung a;
    // Boards starting at the same moment on one mat take their turns: the
    // mat's name stands in for a weight class in the class lock.
    const bool ok = dm.transaktion_klasse(m_dienst.wknr(), QStringLiteral("@Tafel"), m_dienst.matte(), [&] {
        a = Anmeldung{};
        if (!gegangene_entfernen(dm))
            return false;
        if (m_dienst.benannte_matte()) {
            auto q = dm.abfrage(Sql(QStringLiteral("select s.TSRECH from tafel_sitzung s where s.TSWKNR = ? and s.TSMATT = ? "
                                                   "and s.TSINST <> ? and ")
                                        + lebt_sql(dm.dialekt()),
                                    {m_dienst.wknr(), m_dienst.matte(), m_dienst.instanz()}));
            if (!q)
                return false;
            if (q->next()) {
                a.status = Anmeldestatus::Belegt;
                a.rechner = q->value(0).toString();
                return true;
            }
        }
        if (!dm.Execute_SQL(Sql("delete from tafel_sitzung where TSINST = ?", {m_dienst.instanz()}))
            || !dm.Execute_SQL(Sql(QStringLiteral("insert into tafel_sitzung (TSINST, TSWKNR, TSMATT, TSRECH, TSPROZ, TSLEBT) "
                                                  "values (?, ?, ?, ?, ?, %1)")
                                       .arg(jetzt_sql(dm.dialekt())),
                                   {m_dienst.instanz(), m_dienst.wknr(), m_dienst.matte(), dieser_rechner(),
                                    dieser_prozess()})))
            return false;
        a.status = Anmeldestatus::Angemeldet;
        return true;
    });
    if (!ok)
        a = Anmeldung{};
    m_angemeldet = a.status == Anmeldestatus::Angemeldet;
    if (m_angemeldet)
        m_puls.start();
    return a;
}

bool Tafelsitzung::starten()
{
    Anmeldung a;
    datenbank([&] {
        a = anmelden();
        return a.status != Anmeldestatus::Fehler;
    });
    if (offline()) {
        // the fights the journal holds go on; the board registers once the database is back
        if (m_journal && !m_journal->kaempfe(m_dienst.wknr()).isEmpty())
            return true;
        meldung(19910);
        return false;
    }
    if (a.status == Anmeldestatus::Belegt)
        zeige_meldung(QStringLiteral("Matte %1 wird bereits von der Anzeigetafel auf dem Rechner %2 benutzt")
                          .arg(m_dienst.matte(), a.rechner),
                      QStringLiteral("W"));
    else if (a.status == Anmeldestatus::Fehler)
        meldung(19902);
    return a.status == Anmeldestatus::Angemeldet;
}

bool Tafelsitzung::lebenszeichen()
{
    if (offline())
        return false;  // the watch over the database says when to try again
    Tdm& dm = m_dienst.dm();
    int geaendert = 0;
    if (!datenbank([&] {
            return dm.Execute_SQL(
                Sql(QStringLiteral("update tafel_sitzung set TSLEBT = %1 where TSINST = ?").arg(jetzt_sql(dm.dialekt())),
                    {m_dienst.instanz()}),
                &geaendert);
        }))
        return false;
    if (geaendert > 0)
        return true;
    // Taken for gone while silent: the mat is this board's again if it is still free.
    Anmeldung a;
    datenbank([&] {
        a = anmelden();
        return a.status != Anmeldestatus::Fehler;
    });
    if (a.status == Anmeldestatus::Belegt) {
        m_puls.stop();
        emit verdraengt(a.rechner);
    }
    return a.status == Anmeldestatus::Angemeldet;
}

void Tafelsitzung::abmelden()
{
    m_puls.stop();
    Tdm& dm = m_dienst.dm();
    const bool ok = !offline() && datenbank([&] {
        return dm.transaktion([&] {
            return m_dienst.alle_freigeben()
                && dm.Execute_SQL(Sql("delete from tafel_sitzung where TSINST = ?", {m_dienst.instanz()}));
        });
    });
    // what the database has let go leaves the journal; results not yet delivered stay
    if (ok && m_journal)
        m_journal->nur_ergebnisse_behalten(m_dienst.wknr());
    m_angemeldet = false;
}
