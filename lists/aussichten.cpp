#include "lists/aussichten.h"

#include "lists/wettkampfliste.h"

#include <map>
#include <set>

namespace {

class Aussicht {
public:
    Aussicht(const Wettkampfliste& liste, const Listenvorlage& vorlage)
        : m_liste(liste)
        , m_vorlage(vorlage)
    {
    }

    // Can `stnr` be one of the two fighters of the undecided fight `lpos`?
    bool im_kampf(int stnr, int lpos)
    {
        const Listenzeile* z = m_liste.zeile(lpos);
        const Kampfdef* k = m_vorlage.kampf(lpos);
        if (!z || !k || z->stat >= 5)
            return false;
        return seite(stnr, z->blau, k->blau) || seite(stnr, z->weis, k->weis);
    }

private:
    // A side known (a fighter or a bye) is who it is; an open one is whoever
    // can come to its reference.
    bool seite(int stnr, const std::optional<int>& wert, int bezug)
    {
        if (wert && *wert >= 0)
            return *wert == stnr;
        return belegt(stnr, bezug);
    }

    // Can `stnr` be (or become) the occupant of position `pos`?
    bool belegt(int stnr, int pos)
    {
        const std::pair<int, int> schluessel{stnr, pos};
        if (const auto it = m_gemerkt.find(schluessel); it != m_gemerkt.end())
            return it->second;
        // a faulty template that refers in a circle leads nowhere
        if (!m_unterwegs.insert(schluessel).second)
            return false;
        const bool ja = belegt_neu(stnr, pos);
        m_unterwegs.erase(schluessel);
        m_gemerkt[schluessel] = ja;
        return ja;
    }

    bool belegt_neu(int stnr, int pos)
    {
        const Listenzeile* z = m_liste.zeile(pos);
        if (!z)
            return false;
        if (pos < 1000)  // the winner of a fight
            return z->stat == 5 ? z->stnr == stnr : im_kampf(stnr, pos);
        if (pos < 2000)  // a starting slot
            return z->stnr == stnr;
        if (pos < 3000)  // a loser or repechage slot
            return z->stnr >= 0 ? z->stnr == stnr : verlierer_kommt(stnr, pos);
        if (pos > 5000 && pos < 6000)  // a pool place
            return z->stnr > 0 ? z->stnr == stnr : im_pool(stnr, (pos - 5000) / 100);
        return false;
    }

    // An open loser slot takes the loser of the undecided fight whose code
    // names it; a repechage slot of a "KO" list the loser of a fight with the
    // group's code, or an earlier victim of that fight's winner.
    bool verlierer_kommt(int stnr, int slot)
    {
        for (const auto& [lpos, k] : m_vorlage.kaempfe)
            if (k.verl == slot && im_kampf(stnr, lpos))
                return true;
        if (!m_vorlage.ltyp.startsWith(QLatin1String("KO")) || slot < 2101 || slot > 2499)
            return false;
        const int code = 8000 + (slot - 2000) / 100 * 100;
        for (const auto& [lpos, k] : m_vorlage.kaempfe) {
            if (k.verl != code)
                continue;
            if (im_kampf(stnr, lpos))
                return true;
            for (const int sieger : bezwinger(stnr))
                if (im_kampf(sieger, lpos))
                    return true;
        }
        return false;
    }

    // Those who beat `stnr` in a fight.
    std::set<int> bezwinger(int stnr) const
    {
        std::set<int> sieger;
        for (const auto& [lpos, z] : m_liste.zeilen)
            if (lpos < 1000 && z.stat == 5 && z.stnr > 0 && z.stnr != stnr && (z.blau == stnr || z.weis == stnr))
                sieger.insert(z.stnr);
        return sieger;
    }

    // A place of an unranked pool can go to any of its members: with two
    // pools the odd starting slots are pool 1, the even ones pool 2.
    bool im_pool(int stnr, int pool) const
    {
        for (const auto& [lpos, z] : m_liste.zeilen) {
            if (lpos <= 1000 || lpos >= 2000 || z.stnr != stnr)
                continue;
            if (m_vorlage.pool != 2 || (lpos - 1000) % 2 == pool % 2)
                return true;
        }
        return false;
    }

    const Wettkampfliste& m_liste;
    const Listenvorlage& m_vorlage;
    std::map<std::pair<int, int>, bool> m_gemerkt;
    std::set<std::pair<int, int>> m_unterwegs;
};

} // namespace

bool kann_noch_kaempfen(const Wettkampfliste& liste, const Listenvorlage& vorlage, int stnr)
{
    Aussicht aussicht(liste, vorlage);
    for (const auto& [lpos, z] : liste.zeilen)
        if (lpos < 1000 && z.stat < 5 && aussicht.im_kampf(stnr, lpos))
            return true;
    return false;
}

bool ausgeschieden(const Wettkampfliste& liste, const Listenvorlage& vorlage, int stnr)
{
    const auto s = liste.starter.find(stnr);
    if (s != liste.starter.end() && !s->second.pltz.trimmed().isEmpty())
        return false;
    // a table gives every member a place, after its last fight or a tie-break
    if (vorlage.pool == 1)
        return false;
    return !kann_noch_kaempfen(liste, vorlage, stnr);
}
