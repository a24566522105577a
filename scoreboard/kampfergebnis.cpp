/*
 * Derives the list result of a fight that shows a winner. The board's own reading of the scores
 * gives the code, which is raised to "10" for an ippon win under a rule set. Points mode replaces
 * the code with a point total, and the seconds and time text are added.
 */
#include "scoreboard/kampfergebnis.h"

#include <algorithm>

namespace {

// The board's own reading of the shown scores.
QString code_der_tafel(const Kampfstand& s)
{
    const Wertungen& b = s.b;
    const Wertungen& w = s.w;
    QString code = QStringLiteral("01");
    // Later checks overwrite earlier ones, so the highest score the sides differ in decides: yuko
    // 1:0 together with waza 1:0 gives "07".
    if (b.yuko != w.yuko)
        code = QStringLiteral("05");
    if (b.waza != w.waza)
        code = QStringLiteral("07");
    if (b.ippon != w.ippon)
        code = QStringLiteral("10");
    // Time left outside golden score means the fight ended before the bell.
    if (s.uhr > 0 && !s.golden)
        code = QStringLiteral("10");
    if (s.golden && s.uhr > 0 && code == QLatin1String("01") && b.shido_text() == w.shido_text())
        code = QStringLiteral("10");
    return code;
}

// International rules: waza-ari-awasete-ippon and hansoku-make are ippon.
bool sieg_durch_ippon(const Kampfstand& s, const Regeln& r)
{
    const Wertungen& sieger = s.seite(s.sieger);
    const Wertungen& verlierer = s.seite(gegner(s.sieger));
    // With waza2ippon, the winner's second waza-ari counts as ippon; the loser showing H always
    // does.
    return (r.waza2ippon && sieger.waza >= 2) || verlierer.shido_h;
}

} // namespace

std::optional<Kampfergebnis> kampfergebnis(const Kampfstand& s, const Regeln& r)
{
    if (s.sieger == Seite::X)
        return std::nullopt;
    QString code = code_der_tafel(s);
    // Regelwerk::Keins keeps the board's own code even for two waza-ari.
    if (r.regelwerk != Regelwerk::Keins && sieg_durch_ippon(s, r))
        code = QStringLiteral("10");
    Kampfergebnis e;
    e.sieger = s.sieger;
    // Ippon results and golden score take the elapsed time; all others take the full regular time.
    // With regulaer 240 and 30 s left, code "10" gives 210.
    e.sekunden = code == QLatin1String("10") || s.golden ? s.verstrichen() : s.regulaer;
    if (r.punkte)
        code = QString::number(code == QLatin1String("10") ? r.max_punkte : std::max(s.b.punkte, s.w.punkte));
    e.wertung = code;
    e.zeit = zeit_text(e.sekunden);
    return e;
}
