#include "core/medaillenspiegel.h"

#include "core/hilfen.h"

#include <QMap>

#include <algorithm>
#include <tuple>

namespace {

void zaehle(Medaillenzeile& z, int platz)
{
    switch (platz) {
    case 1: ++z.p1; break;
    case 2: ++z.p2; break;
    case 3: ++z.p3; break;
    case 5: ++z.p5; break;
    case 7: ++z.p7; break;
    default: break;
    }
    ++z.teilnehmer;
}

bool vor(const Medaillenzeile& a, const Medaillenzeile& b)
{
    const auto schluessel = [](const Medaillenzeile& z) { return std::tuple(z.p1, z.p2, z.p3, z.p5, z.p7, z.teilnehmer); };
    if (schluessel(a) != schluessel(b))
        return schluessel(a) > schluessel(b);
    return a.verband < b.verband;
}

} // namespace

std::optional<Medaillenspiegel> lies_medaillenspiegel(Tdm& dm, int wknr)
{
    // Same selection as v_medaillen_verband: tie-break (#), friendly-fight ($)
    // and "ohne" classes count nowhere; associations need a "Verband" row.
    // The view itself counts by the first character of the place, which makes
    // every place from 10 a first place; nothing reads its counts.
    auto q = dm.abfrage(Sql("select ve.VEVERB, tp.TPBEZ, st.STPLTZ from starter st"
                            " inner join vereine ve on ve.VEWKNR = st.STWKNR and ve.VELOS = st.STLOS"
                            " inner join tabpos tp on tp.TPFIRM = '000' and tp.TPTAB = 'Verband' and tp.TPKEY = ve.VEVERB"
                            " where st.STWKNR = ? and st.STGEWK not like '%#%' and st.STGEWK not like '%$%'"
                            " and upper(rtrim(st.STGEWK)) <> 'OHNE'",
                            {wknr}));
    if (!q)
        return std::nullopt;
    QMap<QString, Medaillenzeile> je_verband;
    while (q->next()) {
        Medaillenzeile& z = je_verband[q->value(0).toString()];
        z.kuerzel = q->value(0).toString();
        z.verband = q->value(1).toString();
        zaehle(z, platz_nummer(q->value(2).toString()));
    }
    Medaillenspiegel m;
    m.zeilen = je_verband.values();
    std::sort(m.zeilen.begin(), m.zeilen.end(), vor);
    // "ohne" compares as above: without case and trailing blanks.
    const auto n = dm.wert(Sql("select count(*) from starter where STWKNR = ?"
                               " and STGEWK not like '%#%' and STGEWK not like '%$%'"
                               " and upper(rtrim(STGEWK)) <> 'OHNE'",
                               {wknr}));
    if (!n)
        return std::nullopt;
    m.teilnehmer = n->toInt();
    return m;
}
