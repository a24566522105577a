/*
 * Builds the competition list of one weight class and checks beforehand whether a list type can
 * take it. schreiben_liste is the entry point: it counts what regenerating would delete and has
 * the user confirm it. It checks the type through pruefen_listentyp, then runs erzeugen inside a
 * class transaction, asking again whenever the counts changed in the meantime. erzeugen fills a
 * Wettkampfliste in memory with starting, loser, repechage and fight rows, lets Listenlauf decide
 * the first automatic fights, sets the call order and writes everything at once. systemwahl and
 * listentyp_der_wahl turn the list window's system choice into the type codes these checks use.
 */
#include "lists/listenerzeugung.h"

#include "core/aenderungen.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/klassensuche.h"
#include "lists/listenlauf.h"
#include "lists/wettkampfliste.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <set>

// Builds the allowed choices from the rule table, then picks the default through a chain of ever
// narrower ranges. For 5 participants without best of three, the allowed choices are Jeder, Pool8,
// DoppelKO16, DoppelKO32, KO32, DoppelKO64, KO64 and KO128, and the default ends as Jeder. For 2
// participants with bestof3 the default is BestOf3. Above 128 both stay empty.
Systemwahl systemwahl(int e, bool bestof3)
{
    Systemwahl w;
    // Zero or negative counts give no choice and no default.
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
        // A whole count below 7 is appended after "JGJ0", so "5" gives "JGJ05". Any other text, or
        // 7 and more, falls back to "JGJ06".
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
    // Reached only for a value outside the listed enumerators.
    return QString();
}

bool bestof3_auto()
{
    // Only the exact text "1" turns the setting on.
    return ini_lesen(QStringLiteral("programm"), QStringLiteral("bestof3_auto")) == QLatin1String("1");
}

namespace {

bool sort_ohne_verein()
{
    // Only a value that ziffern_zahl reads as 1 turns the club-first call order off.
    return ziffern_zahl(ini_lesen(QStringLiteral("programm"), QStringLiteral("sort_ohne_verein"))) == 1;
}

// " where STWKNR = ? and STAKID = ? and STGEWK = ?" and its kin for the other tables.
Sql klasse(const QString& praefix, int wknr, const QString& akid, const QString& gewk)
{
    // The values are bound as parameters in column order, so callers append further conditions
    // beginning with " and".
    return Sql(QStringLiteral(" where %1WKNR = ? and %1AKID = ? and %1GEWK = ?").arg(praefix), {wknr, akid, gewk});
}

// Types whose places come from a table; their fights are called in an order
// of their own.
bool ist_tabellenliste(const QString& ltyp)
{
    // The "POO" prefix matches every pool type code.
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
    // A competition number of 0 or less given to the constructor means the data module's current
    // one, read afresh on each call.
    return m_wknr > 0 ? m_wknr : m_dm.werte().wknr();
}

QString Listenerzeugung::vorschlag_liste(int teilnehmer)
{
    // Two participants with the setting on get best of three without consulting the list heads.
    if (teilnehmer == 2 && bestof3_auto())
        return QStringLiteral("BESTOF3");
    // Takes the type with the smallest maximum that still holds everyone, with ties broken by
    // LKSORT. With heads for 8, 16 and 32, a class of 11 gets the 16 type.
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
    // The checks run in a fixed order and the first failing one decides the message: unknown type,
    // database error, too many participants, fixed place beyond the maximum, nobody, pool rule,
    // then duplicate fixed place.
    const auto maxt = m_dm.wert(Sql("select LKMAXT from listkopf where LKLTYP = ?", {ltyp}));
    if (!maxt)
        return 31042;
    const Sql bereich = klasse(QStringLiteral("ST"), wknr(), akid, gewk);
    auto q = m_dm.abfrage(Sql("select count(*) as anzahl, max(STSETZ) as maxlos from starter") + bereich);
    if (!q || !q->next())
        return 19902;
    const int anzahl = q->value(0).toInt();
    // With no starters, max(STSETZ) is null and reads as 0, so an empty class passes the place
    // check and reaches 31007.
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
    // Any fixed place held by two starters returns a row. Places of 0 or less mean no fixed place
    // and are ignored.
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
    // A failed query counts as occupied.
    return n && n->toInt() == 0;
}

std::optional<Listenerzeugung::Verlust> Listenerzeugung::verlust(const QString& akid, const QString& gewk)
{
    const Sql liste = klasse(QStringLiteral("WL"), wknr(), akid, gewk);
    const Sql starter = klasse(QStringLiteral("ST"), wknr(), akid, gewk);
    // One query with three subselects counts decided fights whose both sides are real participants
    // (byes have 0), starters with a non-blank place, and starters with a status above 0.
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
    // Each count above zero is asked about in this order, and the first answer of no stops.
    // Nothing is asked when all three are zero.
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
    // An empty class is refused before any question or lock.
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
    // Without neu, an existing list is only checked, never rewritten. When the class has no rows
    // yet, control falls through and a list is generated.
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
            // A requested type that differs from the stored one is reported with 304, but the
            // stored type wins and goes back to the caller.
            if (!ltyp.isEmpty() && ltyp != typ)
                meldung(304);
            ltyp = typ;
            // Starting slots are positions 1001 to 1999, and the number of them holding a
            // participant must equal the class size. Seven filled slots for 8 starters give 31040.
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
    // Repeats the transaction until it succeeds or fails for a reason other than changed counts.
    // Each round with new counts asks the user again.
    for (;;) {
        std::optional<Verlust> jetzt;
        ok = m_dm.transaktion_klasse(wknr(), akid, gewk, [&] {
            // These are cleared at the start of each run, so a message number or count from an
            // earlier round cannot be taken for this one.
            fehler = 0;
            jetzt.reset();
            if (gefragt) {
                jetzt = verlust(akid, gewk);
                // Returning false here ends the run before erzeugen deletes anything, because the
                // user agreed to different counts.
                if (!jetzt || *jetzt != *gefragt)
                    return false;
            }
            return erzeugen(akid, gewk, typ, neu, fehler);
        });
        // Leaves the loop on success, when nothing was asked, when the recount itself failed, or
        // when the counts still match and erzeugen therefore caused the failure.
        if (ok || !gefragt || !jetzt || *jetzt == *gefragt)
            break;
        // The wait window is hidden while the user answers the new questions.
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
        // A number set by erzeugen names the cause; otherwise a database error is reported.
        if (fehler)
            meldung(fehler);
        else
            m_dm.fehler_melden(19902);
        return false;
    }
    // The type actually used, possibly the proposal, goes back to the caller.
    ltyp = typ;
    return true;
}

bool Listenerzeugung::erzeugen(const QString& akid, const QString& gewk, const QString& ltyp, bool neu, int& fehler)
{
    const int wk = wknr();
    const Sql liste = klasse(QStringLiteral("WL"), wk, akid, gewk);
    const Sql starter = klasse(QStringLiteral("ST"), wk, akid, gewk);
    // Regeneration deletes the protocol, fight times and list rows of the class and clears the
    // places and statuses of its starters. The first failing statement skips the rest.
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
            // A list found here stops the generation without touching it.
            fehler = 31040;
            return false;
        }
    }
    Vorlagen vorlagen;
    const Listenvorlage* vorlage = vorlagen.holen(m_dm, ltyp);
    if (!vorlage || !vorlage->kopf)
        return false;
    // Number of starting slots, so slots run from 1001 to 1000 + maxt.
    const int maxt = vorlage->maxt;

    // The list is built in memory, filled and ordered there, and written in
    // a few statements: the call order needs the clubs of both fighters of
    // every fight, which are known here without asking the database.
    Wettkampfliste neue_liste;
    if (!neue_liste.laden(m_dm, wk, akid, gewk))
        return false;
    bool doppelt = false;
    // Every row starts with its call order equal to its position. emplace refuses a second row at
    // the same position, which sets doppelt; the generation then fails once all rows have been
    // tried.
    auto zeile = [&](int pos, int stnr, int stat) {
        Listenzeile z;
        z.ltyp = ltyp;
        z.lpos = pos;
        z.stnr = stnr;
        z.stat = stat;
        z.sort = pos;
        // a template that puts a fight on a slot cannot be written
        doppelt = doppelt || !neue_liste.zeilen.emplace(pos, z).second;
    };

    // participants: fixed list places first, then the others in draw order
    auto teilnehmer = m_dm.abfrage(Sql("select STSTNR, STSETZ, STLOS from starter") + starter
                                   + Sql(" order by STSORT, STLOS, STNAME, STVNAM"));
    if (!teilnehmer)
        return false;
    // gesetzt holds flat pairs of start number and fixed place: starter 17 on place 3 adds 17 then
    // 3, and belegt gets slot 1003.
    QList<int> gesetzt, frei;
    QSet<int> belegt;
    QHash<int, int> verein;  // start number -> lot number of the club
    while (teilnehmer->next()) {
        const int stnr = teilnehmer->value(0).toInt();
        const int setz = teilnehmer->value(1).toInt();
        verein.insert(stnr, teilnehmer->value(2).toInt());
        // A fixed place beyond the template's slots cannot be placed.
        if (setz > maxt) {
            fehler = 31044;
            return false;
        }
        if (setz > 0) {
            gesetzt << stnr << setz;
            belegt.insert(1000 + setz);
        } else {
            frei << stnr;
        }
    }
    teilnehmer.reset();
    // A single participant, fixed or not, gets first place at once.
    if (frei.size() + gesetzt.size() / 2 == 1)
        neue_liste.setze_platz(frei.isEmpty() ? gesetzt.first() : frei.first(), QStringLiteral("1."));
    for (qsizetype i = 0; i < gesetzt.size(); i += 2)
        zeile(1000 + gesetzt[i + 1], gesetzt[i], 9);
    // Free participants take the lowest slots not fixed, in query order. With 8 slots, a fixed
    // place 3 and three free starters, they land on 1001, 1002 and 1004.
    int slot = 1000;
    for (int stnr : frei) {
        do
            ++slot;
        while (belegt.contains(slot));
        // More free participants than open slots gives 31043.
        if (slot > 1000 + maxt) {
            fehler = 31043;
            return false;
        }
        belegt.insert(slot);
        zeile(slot, stnr, 9);
    }
    // Slots left empty get start number 0, a bye.
    for (int s = 1001; s <= 1000 + maxt; ++s)
        if (!belegt.contains(s))
            zeile(s, 0, 9);

    // Loser slots are the template's fight targets between 2001 and 2999. std::set yields each
    // once and in ascending order, and each starts unknown (-1).
    std::set<int> offen;
    for (const auto& [pos, k] : vorlage->kaempfe)
        if (k.verl > 2000 && k.verl < 3000)
            offen.insert(k.verl);
    for (int pos : offen)
        zeile(pos, -1, 9);
    // Knockout types get four repechage groups of trpo slots each, starting at 2101, 2201, 2301
    // and 2401.
    if (ltyp.startsWith(QLatin1String("KO")))
        for (int j = 1; j <= 4; ++j)
            for (int i = 0; i < vorlage->trpo; ++i)
                zeile(2000 + 100 * j + 1 + i, -1, 9);
    // Fight rows start with status 0; their fighters are filled in by the run below.
    for (const auto& [pos, k] : vorlage->kaempfe)
        zeile(pos, -1, 0);
    if (doppelt)
        return false;

    // fighters of the first fights, and the fights against byes decided
    Listenlauf lauf(neue_liste, vorlagen, m_dm);
    // Places the first fighters and decides fights against byes and withdrawn starters. For table
    // lists this may already compute places.
    lauf.auto_kampf();
    if (lauf.db_fehler())
        return false;
    // shown once the generation has been committed, the first one after a failure
    for (const int nummer : lauf.meldungen())
        meldung(nummer);
    // A run flagged by 3005, 3006 or 31045 stops the generation.
    if (lauf.fehlgeschlagen())
        return false;

    if (ist_tabellenliste(ltyp)) {
        // fights between two participants of the same club are called first
        const bool verein_zuerst = !sort_ohne_verein();
        const auto vereinskampf = [&](const Listenzeile& z) {
            return z.blau && z.weis && verein.contains(*z.blau) && verein.contains(*z.weis)
                && verein.value(*z.blau) == verein.value(*z.weis);
        };
        for (auto& [pos, z] : neue_liste.zeilen)
            z.sort = pos + (verein_zuerst && pos < 1000 && vereinskampf(z) ? 100 : 200);
    }
    // Everything is written in one go and the change is announced; either step failing returns
    // false.
    return neue_liste.schreiben(m_dm) && aenderung_melden(m_dm);
}
