/*
 * Serves the table window. Each call loads the weight class's list again and derives its table
 * header through pooltabelle with the one shared Vorlagen object. Reading returns empty results
 * when the list cannot be loaded, and the checks return 19902 in that case. Saving runs inside
 * Listenlauf::ausfuehren, checks completeness and duplicate pool places again on the list loaded
 * there, and shows its messages only after the run has returned.
 */
#include "lists/tabellendienst.h"

#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/listenlauf.h"
#include "lists/wettkampfliste.h"

Tabellendienst::Tabellendienst(Tdm& dm, int wknr)
    : m_dm(dm)
    , m_wknr(wknr)
    , m_vorlagen(std::make_unique<Vorlagen>())
{
}

Tabellendienst::~Tabellendienst() = default;

int Tabellendienst::wknr() const
{
    return m_wknr > 0 ? m_wknr : m_dm.werte().wknr();
}

Tabellendienst::Auswahl Tabellendienst::auswahl(const QString& akid, const QString& gewk)
{
    Auswahl a;
    Wettkampfliste liste;
    if (!liste.laden(m_dm, wknr(), akid, gewk)) {
        a.meldung = 19902;
        return a;
    }
    a.kopf = pooltabelle::kopf(liste, *m_vorlagen, m_dm);
    // The three outcomes are told apart in this order: no list, no header, and a header whose
    // table limit is 0.
    if (!a.kopf.gefunden)
        a.meldung = 3004;
    else if (a.kopf.tabk == 0)
        a.meldung = 3008;
    return a;
}

int Tabellendienst::vollstaendigkeit(const QString& akid, const QString& gewk)
{
    Wettkampfliste liste;
    if (!liste.laden(m_dm, wknr(), akid, gewk))
        return 19902;
    const Tabellenkopf kopf = pooltabelle::kopf(liste, *m_vorlagen, m_dm);
    // Without a header, -1 is passed on as the limit.
    return pooltabelle::vollstaendigkeit(liste, kopf.gefunden ? kopf.tabk : -1);
}

QList<Tabellenzeile> Tabellendienst::lesen(const QString& akid, const QString& gewk, int pool)
{
    Wettkampfliste liste;
    if (!liste.laden(m_dm, wknr(), akid, gewk))
        return {};
    const Tabellenkopf kopf = pooltabelle::kopf(liste, *m_vorlagen, m_dm);
    // The pool argument counts only for lists with two pools. Any other list returns its single
    // table whatever pool was asked for.
    return pooltabelle::lesen(liste, kopf, kopf.pool == 2 ? pool : pooltabelle::ein_tisch);
}

QList<Tabellenkampf> Tabellendienst::kaempfe(const QString& akid, const QString& gewk, int stnr, int tabk)
{
    QList<Tabellenkampf> kaempfe;
    // Only real fights are read: both start numbers positive, the participant in either colour,
    // and position up to tabk, in list order.
    auto q = m_dm.abfrage(Sql("select WLBLAU, WLSTNR, WLSTAT, WLWRTG, STNAME_blau, STVNAM_blau, STNAME_weiss, "
                              "STVNAM_weiss from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                              "and (WLBLAU = ? or WLWEIS = ?) and WLBLAU > 0 and WLWEIS > 0 and WLLPOS <= ? "
                              "order by WLLPOS",
                              {wknr(), akid, gewk, stnr, stnr, tabk}));
    while (q && q->next()) {
        // The opponent is the other colour. When the participant fights blue, the white name
        // columns 6 and 7 are used, otherwise the blue columns 4 and 5.
        const bool blau = q->value(0).toInt() == stnr;
        Tabellenkampf k;
        k.gegner = blau ? q->value(6).toString() + QStringLiteral(", ") + q->value(7).toString()
                        : q->value(4).toString() + QStringLiteral(", ") + q->value(5).toString();
        // A status above 4 counts as decided, and then the winner column decides the result. For
        // example, status 5 with WLSTNR equal to stnr gives "gewonnen".
        const bool entschieden = q->value(2).toInt() > 4;
        k.ergebnis = !entschieden                    ? QStringLiteral("offen")
                   : q->value(1).toInt() == stnr     ? QStringLiteral("gewonnen")
                                                     : QStringLiteral("verloren");
        k.wertung = entschieden ? q->value(3).toString() : QStringLiteral(" ");
        kaempfe.append(k);
    }
    return kaempfe;
}

int Tabellendienst::pool_nummer(const QString& auswahl)
{
    if (auswahl == QLatin1String("Pool A"))
        return 1;
    if (auswahl == QLatin1String("Pool B"))
        return 2;
    return 0;
}

bool Tabellendienst::speichern(const QString& akid, const QString& gewk, const QList<Tabellenzeile>& zeilen, int pool)
{
    int abgelehnt = 0;
    int doppelt = 0;
    const bool ok = Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 31050, [&](Listenlauf& lauf) {
        const Tabellenkopf kopf = pooltabelle::kopf(lauf.liste(), *m_vorlagen, m_dm);
        // Completeness is checked on the list loaded for saving, not on the rows the window read
        // earlier.
        abgelehnt = pooltabelle::vollstaendigkeit(lauf.liste(), kopf.gefunden ? kopf.tabk : -1);
        if (abgelehnt != 0)
            return false;
        // Lists with two pools save into the requested pool. Other lists save as the single table,
        // where a duplicate place is not checked.
        const int tisch = kopf.pool == 2 ? pool : pooltabelle::ein_tisch;
        // Two participants on one pool place would leave the fight that takes
        // it without a fighter: the operator corrects the places first.
        doppelt = tisch == pooltabelle::ein_tisch ? 0 : pooltabelle::doppelter_platz(zeilen);
        if (doppelt != 0)
            return false;
        // This is reached only when both checks passed. A false return from the lambda ends the
        // run without writing the places.
        lauf.plaetze_speichern(zeilen, tisch);
        return true;
    });
    // The messages are shown after ausfuehren has returned, from the codes the lambda captured.
    if (abgelehnt != 0)
        meldung(abgelehnt);
    if (doppelt != 0)
        zeige_meldung(QStringLiteral("Platz %1. ist mehrfach vergeben").arg(doppelt), QStringLiteral("W"));
    return ok;
}
