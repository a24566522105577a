/*
 * Runs the fight progression of one weight class on a Wettkampfliste held in memory. It writes or
 * cancels results, moves fighters on, decides byes and withdrawals automatically, and takes places
 * from tables. ausfuehren_geprueft loads the list inside a class transaction and hands a
 * Listenlauf to the caller's work. It writes the list back only when the work found the list as
 * the caller last saw it. Listenlauf gathers messages, a database error flag and a changed flag
 * while it works, and the messages are shown only after the transaction. Template targets are read
 * by thousands: 2xxx loser slots, 8xxx repechage groups, 9xxx places.
 */
#include "lists/listenlauf.h"

#include "core/aenderungen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "lists/kampfzeiten.h"
#include "lists/pooltabelle.h"

#include <vector>

namespace {

bool hat_tabelle(const QString& ltyp)
{
    return ltyp.startsWith(QLatin1String("JGJ")) || ltyp.startsWith(QLatin1String("POOL"));
}

const QString bestof3 = QStringLiteral("BESTOF3");

} // namespace

bool Listenlauf::ausfuehren(Tdm& dm, Vorlagen& vorlagen, int wknr, const QString& akid, const QString& gewk,
                            int fehlermeldung, const std::function<bool(Listenlauf&)>& arbeit)
{
    bool erfolg = false;
    // Passes 3018 as the message for a changed list. The work's own result is kept apart, so a
    // stored run whose work failed still returns false.
    const Ausgang ausgang = ausfuehren_geprueft(dm, vorlagen, wknr, akid, gewk, fehlermeldung, 3018, [&](Listenlauf& lauf) {
        erfolg = arbeit(lauf);
        return erfolg;
    });
    return ausgang == Ausgang::Ok && erfolg;
}

Listenlauf::Ausgang Listenlauf::ausfuehren_geprueft(Tdm& dm, Vorlagen& vorlagen, int wknr, const QString& akid,
                                                    const QString& gewk, int fehlermeldung, int aenderungsmeldung,
                                                    const std::function<bool(Listenlauf&)>& arbeit)
{
    QList<int> meldungen;
    bool erfolg = false;
    bool geaendert = false;
    const bool gespeichert = dm.transaktion_klasse(wknr, akid, gewk, [&] {
        // Reset at each run of the closure, so nothing from an earlier attempt survives.
        meldungen.clear();
        erfolg = false;
        geaendert = false;
        Wettkampfliste liste;
        if (!liste.laden(dm, wknr, akid, gewk))
            return false;
        Listenlauf lauf(liste, vorlagen, dm);
        erfolg = arbeit(lauf);
        // A database error during the work returns false, so nothing is written.
        if (lauf.db_fehler())
            return false;
        // what the caller saw is gone: nothing of this run is stored (the
        // check comes before any change), the rest of an enclosing
        // transaction goes on
        geaendert = lauf.geaendert();
        if (geaendert)
            return true;
        if (!liste.schreiben(dm) || !aenderung_melden(dm))
            return false;
        // Taken only after a successful write, so messages of an abandoned run are never shown.
        meldungen = lauf.meldungen();
        // A run marked failed by 3005, 3006 or 31045 is still stored but reports failure.
        erfolg = erfolg && !lauf.fehlgeschlagen();
        return true;
    });
    if (gespeichert && geaendert) {
        if (aenderungsmeldung)
            meldung(aenderungsmeldung);
        return Ausgang::Geaendert;
    }
    if (!gespeichert) {
        dm.fehler_melden(fehlermeldung);
        return Ausgang::Fehler;
    }
    for (const int nummer : meldungen)
        meldung(nummer);
    return erfolg ? Ausgang::Ok : Ausgang::Fehler;
}

Listenlauf::Listenlauf(Wettkampfliste& liste, Vorlagen& vorlagen, Tdm& dm)
    : m_liste(liste)
    , m_vorlagen(vorlagen)
    , m_dm(dm)
{
}

bool Listenlauf::noch_anstehend(int lpos, int a, int b)
{
    const Listenzeile* z = m_liste.zeile(lpos);
    // Pending means status 1 with both fighters as given, on either side. Anything else marks the
    // run as changed.
    const bool gleich = z && z->stat == 1 && z->blau && z->weis
        && ((*z->blau == a && *z->weis == b) || (*z->blau == b && *z->weis == a));
    if (!gleich)
        m_geaendert = true;
    return gleich;
}

bool Listenlauf::noch_entschieden(int lpos, int sieger, int blau, int weis)
{
    const Listenzeile* z = m_liste.zeile(lpos);
    // Unlike the pending check, the sides must match exactly: blue and white as given.
    const bool gleich = z && z->entschieden() && z->stnr == sieger && z->blau == blau && z->weis == weis;
    if (!gleich)
        m_geaendert = true;
    return gleich;
}

void Listenlauf::kampfzeit_festhalten(int lpos)
{
    if (!::kampfzeit_festhalten(m_dm, m_liste.wknr, m_liste.akid, m_liste.gewk, lpos))
        m_db_fehler = true;
}

void Listenlauf::melde(int nummer)
{
    m_meldungen.append(nummer);
    // These three numbers mark the run failed; other messages are only passed on.
    if (nummer == 3005 || nummer == 3006 || nummer == 31045)
        m_fehlgeschlagen = true;
}

const Listenvorlage* Listenlauf::vorlage(const QString& ltyp)
{
    const Listenvorlage* v = m_vorlagen.holen(m_dm, ltyp);
    // A missing template counts as a database error.
    if (!v)
        m_db_fehler = true;
    return v;
}

const Kampfdef* Listenlauf::kampfdef(const QString& ltyp, int lpos)
{
    if (ltyp.isEmpty())
        return nullptr;
    const Listenvorlage* v = vorlage(ltyp);
    return v ? v->kampf(lpos) : nullptr;
}

void Listenlauf::schreibe_kampf(int lpos, int sieger, int verlierer, const QString& wertung, const QString& zeit,
                                const QString& bemerkung, bool geloescht)
{
    // A fight missing from the list is reported with 3005, and nothing else is touched.
    Listenzeile* z = m_liste.zeile(lpos);
    if (!z) {
        melde(3005);
        return;
    }
    z->stnr = sieger;
    z->stat = 5;
    z->wrtg = wertung;
    z->zeit = zeit;
    z->text = bemerkung;
    z->del = geloescht ? 1 : 0;

    const QString ltyp = z->ltyp;
    const Kampfdef* k = kampfdef(ltyp, lpos);
    if (!k) {
        melde(3006);
        return;
    }
    const int sieg = k->sieg;
    const int verl = k->verl;
    // 9xxx targets give a place, so a loser target of 9003 is third place. 2xxx puts the loser
    // into that loser slot. 8xxx fills a repechage group from the winner's earlier fights.
    if (sieg / 1000 == 9)
        schreibe_platz(sieger, sieg % 1000);
    if (verl / 1000 == 9)
        schreibe_platz(verlierer, verl % 1000);
    if (verl / 1000 == 2) {
        if (Listenzeile* platz = m_liste.zeile(verl))
            platz->stnr = verlierer;
    }
    if (verl / 1000 == 8)
        schreibe_trostrunde(sieger, verl);
    // Table lists recompute places after each result. Best of three does so only once someone has
    // two wins, which also closes the remaining fights.
    if (hat_tabelle(ltyp))
        plaetze_rechnen_auto();
    if (ltyp == bestof3 && kaempfe_beendet_bestof3())
        plaetze_rechnen_auto();
}

void Listenlauf::auto_kampf()
{
    const std::set<QString> typen = m_liste.typen();
    // An empty list, or one mixing types, fails with 31045.
    if (typen.size() != 1) {
        melde(31045);
        return;
    }
    const Listenvorlage* v = vorlage(*typen.begin());
    if (!v)
        return;

    // The undecided fights as they stand now, in ascending position; each
    // reads its fighters when its turn comes, so later fights see the
    // results written for earlier ones.
    std::vector<int> lauf;
    for (const auto& [lpos, z] : m_liste.zeilen)
        if (z.stat < 2 && v->kampf(lpos))
            lauf.push_back(lpos);

    for (const int lpos : lauf) {
        const Kampfdef* k = v->kampf(lpos);
        const int b = get_stnr(k->blau);
        const int w = get_stnr(k->weis);
        // Two unknown sides (-1 and -1) leave the fight untouched. With only one side unknown, the
        // fight is still written and stays at status 0.
        if (b + w < -1)
            continue;
        Listenzeile* z = m_liste.zeile(lpos);
        if (!z)
            continue;
        z->blau = b;
        z->weis = w;
        z->stnr = -1;
        // Status 1 only when both sides are known, where 0 is a bye and above 0 a participant.
        z->stat = b >= 0 && w >= 0 ? 1 : 0;
        z->wrtg.clear();
        z->zeit.clear();

        // Against a bye the other side wins walkover. Two byes give winner 0, which passes the bye
        // on.
        if ((b == 0 || w == 0) && std::min(b, w) >= 0) {
            schreibe_kampf(lpos, std::max(b, w), std::min(b, w), QStringLiteral("10"), QStringLiteral("0:00"),
                           QStringLiteral("kampflos"), false);
        } else if (b > 0 && w > 0) {
            const int sb = m_liste.status(b);
            const int sw = m_liste.status(w);
            if (sb > 0 || sw > 0) {
                // When either side has a status above 0, the side with the lower status wins, and
                // equal statuses let blue win. The result is written with the del flag set and the
                // loser's withdrawal text.
                const int sieger = sw < sb ? w : b;
                const int verlierer = sw < sb ? b : w;
                schreibe_kampf(lpos, sieger, verlierer, QStringLiteral("10"), QStringLiteral("0:00"),
                               QStringLiteral("Verlierer war ") + streichungstext(m_liste.status(verlierer)), true);
            }
        }
    }
}

void Listenlauf::storno_kampf(int lpos)
{
    // When the fight row is missing, sieger stays -1 and ltyp stays empty, so the template lookup
    // below also fails with 3006.
    int sieger = -1;
    int verlierer = 0;
    QString ltyp;
    if (Listenzeile* z = m_liste.zeile(lpos)) {
        sieger = z->stnr;
        // The loser is the side that did not win; a fight without a winner has loser 0.
        if (sieger > 0)
            verlierer = (z->blau == sieger ? z->weis : z->blau).value_or(0);
        ltyp = z->ltyp;
        z->stnr = -1;
        z->stat = 1;
        z->wrtg.clear();
        z->zeit.clear();
        z->text.clear();
        // a walkover flag left behind would mark the next real result as one
        z->del = 0;
    } else {
        melde(3005);
    }
    // The position goes into protokolle even when its row is missing.
    m_liste.protokolle.insert(lpos);

    const Kampfdef* k = kampfdef(ltyp, lpos);
    if (!k) {
        melde(3006);
        return;
    }
    const int sieg = k->sieg;
    const int verl = k->verl;
    if (sieg / 1000 == 9)
        schreibe_platz(sieger, 0);
    if (verl / 1000 == 9)
        schreibe_platz(verlierer, 0);
    if (verl / 1000 == 2) {
        if (Listenzeile* platz = m_liste.zeile(verl))
            platz->stnr = -1;
        // The fight that the loser slot feeds is cancelled as well.
        storno_naechste_runde(verl, ltyp);
    }
    if (verl / 1000 == 8) {
        // Turns the repechage code into the group base: 8100 gives 2100, whose slots are 2101 to
        // 2109. The fight fed by the group's first slot is cancelled, the slots are emptied, and
        // every template side fed from them is cleared.
        const int gruppe = verl - 6000;
        const Listenvorlage* v = vorlage(ltyp);
        if (!v)
            return;
        int erster = 0;
        for (const auto& [p, kd] : v->kaempfe) {
            if (kd.blau == gruppe + 1) {
                erster = p;
                break;
            }
        }
        storno_kampf(erster);
        for (auto it = m_liste.zeilen.upper_bound(gruppe); it != m_liste.zeilen.end() && it->first < gruppe + 10; ++it)
            it->second.stnr = -1;
        for (const auto& [p, kd] : v->kaempfe) {
            if (kd.blau > gruppe && kd.blau < gruppe + 10)
                seite_leeren(p, true);
            if (kd.weis > gruppe && kd.weis < gruppe + 10)
                seite_leeren(p, false);
        }
    }
    // Cancels the chain of later fights the winner had moved into, one step per recursion.
    storno_naechste_runde(lpos, ltyp);
    if (hat_tabelle(ltyp) || ltyp == bestof3)
        storno_pool_platz(lpos, ltyp);
    // Cancelling fight 1 or 2 of best of three reopens fight 3 when it had been closed without a
    // winner after a two-win lead.
    if (ltyp == bestof3 && lpos < 3) {
        Listenzeile* dritter = m_liste.zeile(3);
        if (dritter && dritter->stat == 5 && dritter->stnr <= 0)
            dritter->stat = 1;
    }
}

void Listenlauf::seite_leeren(int lpos, bool blau)
{
    Listenzeile* z = m_liste.zeile(lpos);
    if (!z)
        return;
    (blau ? z->blau : z->weis) = -1;
    // A fight with no known side left and no result drops back to status 0.
    if (!z->entschieden() && z->blau.value_or(-1) < 0 && z->weis.value_or(-1) < 0)
        z->stat = 0;
}

void Listenlauf::storno_naechste_runde(int pos, const QString& ltyp)
{
    if (ltyp.isEmpty())
        return;
    const Listenvorlage* v = vorlage(ltyp);
    if (!v)
        return;
    const Kampfdef* folge = nullptr;
    int anzahl = 0;
    for (const auto& [p, kd] : v->kaempfe) {
        if (kd.blau == pos || kd.weis == pos) {
            folge = &kd;
            ++anzahl;
        }
    }
    // Only a position that feeds exactly one fight is followed; none or several stop here.
    if (anzahl != 1 || folge->lpos <= 0)
        return;
    const int n = folge->lpos;
    // The position feeds blue unless it is the white source.
    const bool blau = folge->weis != pos;
    // The follow-up fight is cancelled first, which recurses further, and only then is its side
    // cleared.
    storno_kampf(n);
    seite_leeren(n, blau);
}

void Listenlauf::schreibe_trostrunde(int sieger, int code)
{
    // The list type is taken from the first row.
    const Listenvorlage* v = m_liste.zeilen.empty() ? nullptr : vorlage(m_liste.zeilen.begin()->second.ltyp);
    if (!v)
        return;
    // Group g owns the slots basis + 1 up to basis + the group size; nothing
    // is ever written outside them, or an empty quarter would decide the
    // repechage of another group before its fighters arrive.
    const int basis = code - 6000;
    // max_weis_trostrunde() % 10 is the group size. Code 8200 with a result of 2104 gives basis
    // 2200 and slots 2201 to 2204, filled from 2204 downward.
    int slot = basis + v->max_weis_trostrunde() % 10;

    // The fights the winner has won, the latest first: the latest opponent
    // takes the group's highest slot, the earlier ones the slots below. A
    // quarter won by nobody (two byes) has no opponents: its group holds
    // byes only.
    if (sieger > 0) {
        // Rows are visited from the highest position down. Each fight the winner won (status 5)
        // puts its opponent into the next slot, until the group is full.
        for (auto it = m_liste.zeilen.rbegin(); it != m_liste.zeilen.rend() && slot > basis; ++it) {
            const Listenzeile& z = it->second;
            if (z.stnr != sieger || z.stat != 5)
                continue;
            const std::optional<int> gegner = z.blau == sieger ? z.weis : z.blau;
            Listenzeile* ziel = m_liste.zeile(slot);
            if (ziel && gegner)
                ziel->stnr = *gegner;
            --slot;
        }
    }
    // Slots left over get 0, a bye.
    for (; slot > basis; --slot)
        if (Listenzeile* ziel = m_liste.zeile(slot))
            ziel->stnr = 0;
}

void Listenlauf::schreibe_platz(int stnr, int platz)
{
    m_liste.setze_platz(stnr, Fortschreibung::platz_text(platz));
}

bool Listenlauf::kaempfe_beendet_bestof3()
{
    std::map<int, int> siege;
    int meiste = 0;
    // Counts wins per participant; byes (0) and undecided rows are ignored.
    for (const auto& [lpos, z] : m_liste.zeilen)
        if (z.stnr > 0 && z.stat == 5)
            meiste = std::max(meiste, ++siege[z.stnr]);
    if (meiste <= 1)
        return false;
    // Two wins end the series: every pending fight is closed with status 5 and no winner.
    for (auto& [lpos, z] : m_liste.zeilen)
        if (z.stat == 1)
            z.stat = 5;
    return true;
}

void Listenlauf::plaetze_rechnen_auto()
{
    const Tabellenkopf kopf = pooltabelle::kopf(m_liste, m_vorlagen, m_dm);
    // Places are computed only when the template has a table, the list's grenze equals its tabk,
    // and the class still exists exactly once.
    if (!kopf.gefunden || kopf.tabk == 0)
        return;
    if (pooltabelle::grenze(m_liste) != kopf.tabk)
        return;
    if (!klasse_gueltig())
        return;

    bool ohne_gleichstand = true;
    // Two-pool lists rank each pool separately; all others use one table.
    const QList<int> pools = kopf.pool == 2 ? QList<int>{1, 2} : QList<int>{pooltabelle::ein_tisch};
    for (const int pool : pools) {
        QList<Tabellenzeile> zeilen = pooltabelle::lesen(m_liste, kopf, pool);
        // A tie that plaetze_rechnen cannot break leaves that pool unsaved and changes the message
        // from 310 to 3011.
        if (pooltabelle::plaetze_rechnen(zeilen, pool == pooltabelle::ein_tisch))
            plaetze_speichern(zeilen, pool);
        else
            ohne_gleichstand = false;
    }
    melde(ohne_gleichstand ? 310 : 3011);
}

void Listenlauf::plaetze_speichern(const QList<Tabellenzeile>& zeilen, int pool)
{
    const Tabellenkopf kopf = pooltabelle::kopf(m_liste, m_vorlagen, m_dm);
    pooltabelle::speichern(m_liste, kopf, zeilen, pool);
    // Pool places feed the following fights, so auto_kampf runs again to place and decide them.
    if (pool != pooltabelle::ein_tisch)
        auto_kampf();
}

void Listenlauf::storno_pool_platz(int lpos, const QString& ltyp)
{
    const Listenvorlage* v = ltyp.isEmpty() ? nullptr : vorlage(ltyp);
    const int tabk = v && v->kopf ? v->tabk : 0;
    const bool pool = ltyp.startsWith(QLatin1String("POOL"));
    // Only all-play-all lists, best of three, and pool fights inside the table (up to tabk) clear
    // the places.
    if (!ltyp.startsWith(QLatin1String("JGJ")) && ltyp != bestof3 && !(pool && lpos <= tabk))
        return;

    m_liste.plaetze_leeren();
    if (!pool)
        return;
    // For pools, every row above 5000 is dropped. The fights after the table, up to 999, go back
    // to unknown sides and status 0 with their result fields cleared.
    for (auto it = m_liste.zeilen.upper_bound(5000); it != m_liste.zeilen.end();)
        it = m_liste.zeilen.erase(it);
    for (auto it = m_liste.zeilen.upper_bound(tabk); it != m_liste.zeilen.end() && it->first < 1000; ++it) {
        Listenzeile& z = it->second;
        z.stnr = -1;
        z.blau = -1;
        z.weis = -1;
        z.stat = 0;
        // nothing of a result decided before the pools changed stays behind
        z.wrtg.clear();
        z.zeit.clear();
        z.text.clear();
        z.del = 0;
    }
}

QString Listenlauf::streichungstext(int status)
{
    // Each status is read once per run; a missing entry is cached as empty text.
    const auto it = m_streichungen.find(status);
    if (it != m_streichungen.end())
        return it->second;
    const auto satz = m_dm.lies_tabsatz(QStringLiteral("Streichungen"), QString::number(status));
    const QString text = satz ? satz->bez : QString();
    m_streichungen[status] = text;
    return text;
}

bool Listenlauf::klasse_gueltig()
{
    if (!m_klasse_gueltig) {
        // Age class and weight class are matched ignoring case and must each exist exactly once.
        // The answer is kept for the rest of the run, but a failed query is not cached.
        auto q = m_dm.abfrage(Sql("select (select count(*) from klassen where AKWKNR = ? and upper(AKAKID) = upper(?)), "
                                  "(select count(*) from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                  "and upper(GKGEWK) = upper(?))",
                                  {m_liste.wknr, m_liste.akid, m_liste.wknr, m_liste.akid, m_liste.gewk}));
        if (!q || !q->next()) {
            m_db_fehler = true;
            return false;
        }
        m_klasse_gueltig = q->value(0).toInt() == 1 && q->value(1).toInt() == 1;
    }
    return *m_klasse_gueltig;
}
