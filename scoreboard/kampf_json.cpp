/*
 * Turns a fight's state into one JSON object. Each side becomes a nested object, followed by the
 * clock, the hold-down, the open flag and the winner. The result is added only when
 * kampf.ergebnis() gives one, and is null otherwise.
 */
#include "scoreboard/kampf_json.h"

namespace {

// The "punkte" key is written only when the rules run in points mode, so outside that mode a side
// object has five keys.
QJsonObject kaempfer_json(const Wertungen& k, bool punkte)
{
    QJsonObject o;
    o[QStringLiteral("ippon")] = k.ippon;
    o[QStringLiteral("waza")] = k.waza;
    o[QStringLiteral("yuko")] = k.yuko;
    o[QStringLiteral("shido")] = k.shido_text();
    o[QStringLiteral("kreuz")] = k.kreuz;
    if (punkte)
        o[QStringLiteral("punkte")] = k.punkte;
    return o;
}

QString seite_text(Seite s)
{
    // The enum's character value is the text, so this yields "B", "W" or "X", with "X" standing
    // for no side.
    return QString(QLatin1Char(char(s)));
}

} // namespace

QJsonObject kampf_json(const Kampf& kampf)
{
    const Kampfstand& s = kampf.stand();
    const bool punkte = kampf.regeln().punkte;
    QJsonObject o;
    o[QStringLiteral("B")] = kaempfer_json(s.b, punkte);
    o[QStringLiteral("W")] = kaempfer_json(s.w, punkte);
    o[QStringLiteral("uhr")] = s.uhr_text();
    o[QStringLiteral("uhr_s")] = s.uhr;
    o[QStringLiteral("laeuft")] = s.laeuft;
    o[QStringLiteral("golden")] = s.golden;
    QJsonObject hg;
    hg[QStringLiteral("halter")] = seite_text(s.halter);
    hg[QStringLiteral("wert")] = s.hg;
    // A saved value of -1 means nothing is saved and becomes JSON null rather than a number.
    hg[QStringLiteral("gespeichert")] = s.hg_save < 0 ? QJsonValue() : QJsonValue(s.hg_save);
    o[QStringLiteral("haltegriff")] = hg;
    o[QStringLiteral("offen")] = s.offen;
    o[QStringLiteral("sieger")] = seite_text(s.sieger);
    if (const auto e = kampf.ergebnis()) {
        QJsonObject erg;
        erg[QStringLiteral("wertung")] = e->wertung;
        erg[QStringLiteral("zeit")] = e->zeit;
        o[QStringLiteral("ergebnis")] = erg;
    } else {
        // The key is still present as null, so readers always find "ergebnis".
        o[QStringLiteral("ergebnis")] = QJsonValue();
    }
    return o;
}
