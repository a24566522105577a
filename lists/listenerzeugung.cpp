#include "lists/listenerzeugung.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "lists/klassensuche.h"

#include <QSet>
#include <QVariant>

Systemwahl systemwahl(int e, bool bestof3)
{
    Systemwahl w;
    if (e <= 0)
        return w;
    using S = Listensystem;
    const QList<std::pair<S, bool>> regeln{
        {S::Jeder, e < 7},          {S::BestOf3, e == 2},       {S::Pool8, e >= 4 && e <= 8},
        {S::DoppelKO16, e <= 16},   {S::DoppelKO32, e <= 32},   {S::KO32, e <= 32},
        {S::DoppelKO64, e <= 64},   {S::KO64, e <= 64},         {S::KO128, e <= 128}};
    for (const auto& [system, aktiv] : regeln)
        if (aktiv)
            w.aktiv.append(system);
    // each later rule overrides the earlier ones
    if (e <= 128)
        w.gewaehlt = S::KO128;
    if (e <= 64)
        w.gewaehlt = S::KO64;
    if (e <= 32)
        w.gewaehlt = S::DoppelKO32;
    if (e <= 16)
        w.gewaehlt = S::DoppelKO16;
    if (e <= 8)
        w.gewaehlt = S::Pool8;
    if (e < 6)
        w.gewaehlt = S::Jeder;
    if (e == 2 && bestof3)
        w.gewaehlt = S::BestOf3;
    return w;
}

QString listentyp_der_wahl(Listensystem wahl, const QString& teilnehmer)
{
    switch (wahl) {
    case Listensystem::Automatisch:
        return QString();
    case Listensystem::Jeder: {
        const QString text = teilnehmer.trimmed();
        if (ist_ganzzahl(text) && text.toInt() < 7)
            return QStringLiteral("JGJ0") + QString::number(text.toInt()).left(1);
        return QStringLiteral("JGJ06");
    }
    case Listensystem::BestOf3:
        return QStringLiteral("BESTOF3");
    case Listensystem::Pool8:
        return QStringLiteral("POOL8");
    case Listensystem::DoppelKO16:
        return QStringLiteral("DOPPELKO16");
    case Listensystem::DoppelKO32:
        return QStringLiteral("DOPPELKO32");
    case Listensystem::DoppelKO64:
        return QStringLiteral("DOPPELKO64");
    case Listensystem::KO32:
        return QStringLiteral("KODT32");
    case Listensystem::KO64:
        return QStringLiteral("KODT64");
    case Listensystem::KO128:
        return QStringLiteral("KODT128");
    }
    return QString();
}

bool bestof3_auto()
{
    return ini_lesen(QStringLiteral("programm"), QStringLiteral("bestof3_auto")) == QLatin1String("1");
}

namespace {

bool sort_ohne_verein()
{
    return ziffern_zahl(ini_lesen(QStringLiteral("programm"), QStringLiteral("sort_ohne_verein"))) == 1;
}

// " where STWKNR = ? and STAKID = ? and STGEWK = ?" and its kin for the other tables.
Sql klasse(const QString& praefix, int wknr, const QString& akid, const QString& gewk)
{
    return Sql(QStringLiteral(" where %1WKNR = ? and %1AKID = ? and %1GEWK = ?").arg(praefix), {wknr, akid, gewk});
}

// Types whose places come from a table; their fights are called in an order
// of their own.
bool ist_tabellenliste(const QString& ltyp)
{
    return ltyp.startsWith(QLatin1String("JGJ")) || ltyp.startsWith(QLatin1String("POO"))
        || ltyp == QLatin1String("BESTOF3");
}

} // namespace

Listenerzeugung::Listenerzeugung(Tdm& dm, int wknr)
    : m_dm(dm)
    , m_wknr(wknr)
{
}

int Listenerzeugung::wknr() const
{
    return m_wknr > 0 ? m_wknr : m_dm.werte().wknr();
}

QString Listenerzeugung::vorschlag_liste(int teilnehmer)
{
    if (teilnehmer == 2 && bestof3_auto())
        return QStringLiteral("BESTOF3");
    const auto typ = m_dm.wert(Sql("select LKLTYP from listkopf where LKMAXT >= ? order by LKMAXT, LKSORT",
                                   {teilnehmer}));
    if (!typ) {
        meldung(31041);
        return QString();
    }
    return typ->toString();
}

int Listenerzeugung::pruefen_listentyp(const QString& ltyp, const QString& akid, const QString& gewk)
{
    const auto maxt = m_dm.wert(Sql("select LKMAXT from listkopf where LKLTYP = ?", {ltyp}));
    if (!maxt)
        return 31042;
    const Sql bereich = klasse(QStringLiteral("ST"), wknr(), akid, gewk);
    auto q = m_dm.abfrage(Sql("select count(*) as anzahl, max(STSETZ) as maxlos from starter") + bereich);
    if (!q || !q->next())
        return 19902;
    const int anzahl = q->value(0).toInt();
    const int maxlos = q->value(1).toInt();
    if (maxt->toInt() < anzahl)
        return 31043;
    if (maxt->toInt() < maxlos)
        return 31044;
    if (anzahl == 0)
        return 31007;
    // The pool system needs two in each pool: the list window's rule holds
    // for every caller.
    if (ltyp == listentyp_der_wahl(Listensystem::Pool8, QString())
        && !systemwahl(anzahl, false).aktiv.contains(Listensystem::Pool8))
        return 31070;
    auto doppelt = m_dm.abfrage(Sql("select STSETZ from starter") + bereich
                                + Sql(" and STSETZ > 0 group by STSETZ having count(*) > 1"));
    if (!doppelt)
        return 19902;
    if (doppelt->next())
        return 31052;
    return 0;
}

bool Listenerzeugung::los_frei(const QString& akid, const QString& gewk, int pos)
{
    const auto n = m_dm.wert(Sql("select count(*) from wk_liste") + klasse(QStringLiteral("WL"), wknr(), akid, gewk)
                             + Sql(" and WLLPOS = ?", {pos}));
    return n && n->toInt() == 0;
}

std::optional<Listenerzeugung::Verlust> Listenerzeugung::verlust(const QString& akid, const QString& gewk)
{
    const Sql liste = klasse(QStringLiteral("WL"), wknr(), akid, gewk);
    const Sql starter = klasse(QStringLiteral("ST"), wknr(), akid, gewk);
    auto q = m_dm.abfrage(Sql("select (select count(*) from wk_liste") + liste
                          + Sql(" and WLSTAT = 5 and WLBLAU > 0 and WLWEIS > 0), (select count(*) from starter")
                          + starter + Sql(" and trim(STPLTZ) <> ''), (select count(*) from starter") + starter
                          + Sql(" and STSTAT > 0)"));
    if (!q || !q->next())
        return std::nullopt;
    return Verlust{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt()};
}

bool Listenerzeugung::loeschen_bestaetigt(const Verlust& v)
{
    if (v.kaempfe > 0 && !frage(QString::number(v.kaempfe) + QStringLiteral(" entschiedene Kämpfe löschen ?")))
        return false;
    if (v.plaetze > 0 && !frage(QStringLiteral("Platzierungen löschen ?")))
        return false;
    if (v.streichungen > 0 && !frage(QStringLiteral("Streichungen löschen ?")))
        return false;
    return true;
}

bool Listenerzeugung::schreiben_liste(const QString& akid, const QString& gewk, QString& ltyp, bool neu)
{
    const int n = anzahl_teilnehmer(m_dm, wknr(), akid, gewk);
    if (n == 0) {
        meldung(31007);
        return false;
    }
    // The questions are asked outside the lock; what they counted is counted
    // again under it, and asked again when another workstation changed it.
    std::optional<Verlust> gefragt;
    if (neu) {
        gefragt = verlust(akid, gewk);
        if (!gefragt) {
            m_dm.fehler_melden(19902);
            return false;
        }
        if (!loeschen_bestaetigt(*gefragt)) {
            meldung(2002);
            return false;
        }
    }
    if (!neu) {
        const Sql liste = klasse(QStringLiteral("WL"), wknr(), akid, gewk);
        auto q = m_dm.abfrage(Sql("select WLLTYP from wk_liste") + liste + Sql(" order by WLLPOS"));
        if (!q) {
            meldung(19902);
            return false;
        }
        if (q->next()) {
            // The list stays as it is while its participants are those of the class.
            const QString typ = q->value(0).toString();
            if (!ltyp.isEmpty() && ltyp != typ)
                meldung(304);
            ltyp = typ;
            const auto belegt = m_dm.wert(Sql("select count(*) from wk_liste") + liste
                                          + Sql(" and WLSTNR > 0 and WLLPOS > 1000 and WLLPOS < 2000"));
            if (!belegt || belegt->toInt() != n) {
                meldung(31040);
                return false;
            }
            return true;
        }
    }
    // Type and fixed places are checked before anything is deleted.
    QString typ = ltyp;
    if (typ.isEmpty()) {
        typ = vorschlag_liste(n);
        if (typ.isEmpty())
            return false;
    }
    if (const int fehler = pruefen_listentyp(typ, akid, gewk)) {
        meldung(fehler);
        return false;
    }
    if (warten)
        warten(true);
    int fehler = 0;
    bool ok = false;
    for (;;) {
        std::optional<Verlust> jetzt;
        ok = m_dm.transaktion_klasse(wknr(), akid, gewk, [&] {
            fehler = 0;
            jetzt.reset();
            if (gefragt) {
                jetzt = verlust(akid, gewk);
                if (!jetzt || *jetzt != *gefragt)
                    return false;
            }
            return erzeugen(akid, gewk, typ, neu, fehler);
        });
        if (ok || !gefragt || !jetzt || *jetzt == *gefragt)
            break;
        gefragt = jetzt;
        if (warten)
            warten(false);
        if (!loeschen_bestaetigt(*gefragt)) {
            meldung(2002);
            return false;
        }
        if (warten)
            warten(true);
    }
    if (warten)
        warten(false);
    if (!ok) {
        if (fehler)
            meldung(fehler);
        else
            m_dm.fehler_melden(19902);
        return false;
    }
    ltyp = typ;
    return true;
}

bool Listenerzeugung::erzeugen(const QString& akid, const QString& gewk, const QString& ltyp, bool neu, int& fehler)
{
    const int wk = wknr();
    const Sql liste = klasse(QStringLiteral("WL"), wk, akid, gewk);
    const Sql starter = klasse(QStringLiteral("ST"), wk, akid, gewk);
    if (neu) {
        if (!m_dm.Execute_SQL(Sql("delete from wk_protokoll") + klasse(QStringLiteral("WP"), wk, akid, gewk))
            || !m_dm.Execute_SQL(Sql("delete from kampf_zeiten") + klasse(QStringLiteral("KZ"), wk, akid, gewk))
            || !m_dm.Execute_SQL(Sql("delete from wk_liste") + liste)
            || !m_dm.Execute_SQL(Sql("update starter set STPLTZ = '', STSTAT = 0") + starter))
            return false;
    } else {
        // another workstation may have generated the list since it was looked at
        const auto vorhanden = m_dm.wert(Sql("select count(*) from wk_liste") + liste);
        if (!vorhanden)
            return false;
        if (vorhanden->toInt() > 0) {
            fehler = 31040;
            return false;
        }
    }
    auto kopf = m_dm.abfrage(Sql("select LKMAXT, LKTRPO from listkopf where LKLTYP = ?", {ltyp}));
    if (!kopf || !kopf->next())
        return false;
    const int maxt = kopf->value(0).toInt();
    const int trpo = kopf->value(1).toInt();

    auto zeile = [&](int pos, int stnr, int stat) {
        return m_dm.Execute_SQL(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, "
                                    "WLSORT) values (?, ?, ?, ?, ?, ?, ?, ?)",
                                    {wk, akid, gewk, ltyp, pos, stnr, stat, pos}));
    };

    // participants: fixed list places first, then the others in draw order
    auto teilnehmer = m_dm.abfrage(Sql("select STSTNR, STSETZ from starter") + starter
                                   + Sql(" order by STSORT, STLOS, STNAME, STVNAM"));
    if (!teilnehmer)
        return false;
    QList<int> gesetzt, frei;
    QSet<int> belegt;
    while (teilnehmer->next()) {
        const int setz = teilnehmer->value(1).toInt();
        if (setz > maxt) {
            fehler = 31044;
            return false;
        }
        if (setz > 0) {
            gesetzt << teilnehmer->value(0).toInt() << setz;
            belegt.insert(1000 + setz);
        } else {
            frei << teilnehmer->value(0).toInt();
        }
    }
    if (frei.size() + gesetzt.size() / 2 == 1
        && !m_dm.Execute_SQL(Sql("update starter set STPLTZ = '1.'") + starter))
        return false;
    for (qsizetype i = 0; i < gesetzt.size(); i += 2)
        if (!zeile(1000 + gesetzt[i + 1], gesetzt[i], 9))
            return false;
    int slot = 1000;
    for (int stnr : frei) {
        do
            ++slot;
        while (belegt.contains(slot));
        if (slot > 1000 + maxt) {
            fehler = 31043;
            return false;
        }
        belegt.insert(slot);
        if (!zeile(slot, stnr, 9))
            return false;
    }
    for (int s = 1001; s <= 1000 + maxt; ++s)
        if (!belegt.contains(s) && !zeile(s, 0, 9))
            return false;

    auto verlierer = m_dm.abfrage(Sql("select distinct LDVERL from listdef where LDLTYP = ? "
                                      "and LDVERL > 2000 and LDVERL < 3000", {ltyp}));
    if (!verlierer)
        return false;
    QList<int> offen;
    while (verlierer->next())
        offen << verlierer->value(0).toInt();
    if (ltyp.startsWith(QLatin1String("KO")))
        for (int j = 1; j <= 4; ++j)
            for (int i = 0; i < trpo; ++i)
                offen << 2000 + 100 * j + 1 + i;
    for (int pos : offen)
        if (!zeile(pos, -1, 9))
            return false;
    auto kaempfe = m_dm.abfrage(Sql("select LDLPOS from listdef where LDLTYP = ? order by LDLPOS", {ltyp}));
    if (!kaempfe)
        return false;
    QList<int> positionen;
    while (kaempfe->next())
        positionen << kaempfe->value(0).toInt();
    for (int pos : positionen)
        if (!zeile(pos, -1, 0))
            return false;

    // fighters of the first fights, and the fights against byes decided
    Fortschreibung fortschreibung(m_dm, wk);
    if (!fortschreibung.auto_kampf(akid, gewk))
        return false;
    if (ist_tabellenliste(ltyp)) {
        if (!m_dm.Execute_SQL(Sql("update wk_liste set WLSORT = WLLPOS + 200") + liste))
            return false;
        // fights between two participants of the same club are called first
        if (!sort_ohne_verein()
            && !m_dm.Execute_SQL(Sql("update wk_liste set WLSORT = WLSORT - 100") + liste
                                 + Sql(" and WLLPOS < 1000 and exists (select 1 from starter b, starter w"
                                       " where b.STWKNR = wk_liste.WLWKNR and b.STSTNR = wk_liste.WLBLAU"
                                       " and w.STWKNR = wk_liste.WLWKNR and w.STSTNR = wk_liste.WLWEIS"
                                       " and b.STLOS = w.STLOS)")))
            return false;
    }
    return true;
}
