/*
 * Builds and converts the rule parameters of a fight from four sources: the settings file, the
 * age-class columns, an international preset and a JSON text. regeln_aus_ini produces the base
 * set. klassenregeln_anwenden and regelwerk_anwenden then overwrite parts of an existing Regeln in
 * place. regeln_json and regeln_aus_json carry a complete set as text, and the reader rejects
 * unknown presets and unusable limits.
 */
#include "scoreboard/regeln.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int ini_ziffern(const char* abschnitt, const char* schluessel)
{
    // The setting's text goes through ziffern_zahl, and the result is narrowed to int.
    return int(ziffern_zahl(ini_lesen(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel))));
}

bool ini_an(const char* abschnitt, const char* schluessel)
{
    // Only a value of exactly 1 switches the option on. Any other number, such as 2, gives false.
    return ini_ziffern(abschnitt, schluessel) == 1;
}

} // namespace

QString regelwerk_text(Regelwerk r)
{
    // Keins maps to the empty string, which regelwerk_aus_text maps back to Keins, so all three
    // values survive a round trip.
    switch (r) {
    case Regelwerk::R2018: return QStringLiteral("2018");
    case Regelwerk::R2025: return QStringLiteral("2025");
    case Regelwerk::Keins: break;
    }
    return QString();
}

std::optional<Regelwerk> regelwerk_aus_text(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Regelwerk::Keins;
    if (t == QLatin1String("2018"))
        return Regelwerk::R2018;
    if (t == QLatin1String("2025"))
        return Regelwerk::R2025;
    // Unknown text such as "2020" gives nullopt, which differs from the empty case. regeln_aus_ini
    // then leaves its switches alone, while regeln_aus_json rejects the whole text.
    return std::nullopt;
}

int Regeln::hg_yuko_stufe() const
{
    // A yuko step at 5 s exists only under the 2025 preset with yuko allowed. Under 2018 or
    // without a preset it is 0.
    return regelwerk == Regelwerk::R2025 && !ohne_yuko ? 5 : 0;
}

int Regeln::hg_waza_stufe() const
{
    // A waza-ari step at 10 s exists under either preset unless waza-ari is switched off. Keins
    // gives 0.
    return hg_stufen() && !ohne_waza ? 10 : 0;
}

Regeln regeln_aus_ini()
{
    Regeln r;
    r.ohne_waza = ini_an("control", "ohne_waza");
    r.ohne_yuko = ini_an("control", "ohne_yuko");
    r.waza2ippon = ini_an("control", "waza2ippon");
    r.max_shido = ini_ziffern("control", "Max_Shido");
    // Zero or a negative value means unset and falls back to 4 shido.
    if (r.max_shido <= 0)
        r.max_shido = 4;
    r.strafen = ini_ziffern("sieger", "strafen");
    // Only 0, 1 and 2 are penalty modes. A larger value becomes 0, while a negative one is kept.
    if (r.strafen > 2)
        r.strafen = 0;
    const int ippon = ini_ziffern("anzeige", "haltegr_ippon");
    // The hold-down times keep the struct defaults of 25 and 20 s unless the file gives a positive
    // number.
    if (ippon > 0)
        r.hg_ippon = ippon;
    const int waza = ini_ziffern("anzeige", "haltegr_waza");
    if (waza > 0)
        r.hg_waza = waza;
    r.punkte = ini_an("add_system", "add_aktiv");
    r.p_ippon = ini_ziffern("add_system", "ippon");
    r.p_waza = ini_ziffern("add_system", "waza-ari");
    r.p_yuko = ini_ziffern("add_system", "yuko");
    // The five keys fill p_shido in order; the last one covers each shido beyond the fourth.
    const char* shido[] = {"shido_1", "shido_2", "shido_3", "shido_4", "shido_N"};
    for (int i = 0; i < 5; ++i)
        r.p_shido[i] = ini_ziffern("add_system", shido[i]);
    r.max_punkte = ini_ziffern("add_system", "max_punkte");
    // The installation's preset, when one is chosen.
    if (const auto w = regelwerk_aus_text(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("regelwerk"))))
        regelwerk_anwenden(r, *w);
    return r;
}

void klassenregeln_anwenden(Regeln& r, const KlassenRegeln& k)
{
    // These three switches are always overwritten, so any column value other than 1 turns them off
    // even if the settings file had them on.
    r.ohne_waza = k.akwaza == 1;
    r.ohne_yuko = k.akyuko == 1;
    r.waza2ippon = k.ak2waz == 1;
    // A value outside 2..9, such as 0 or 12, leaves the earlier limit standing.
    if (k.akmshd >= 2 && k.akmshd <= 9)
        r.max_shido = k.akmshd;
    const QString strafen = k.akrstr.trimmed();
    // Only a single digit from 0 to 2 counts. A blank value, "3" or "12" keeps the current mode.
    if (strafen.size() == 1 && strafen.at(0) >= QLatin1Char('0') && strafen.at(0) <= QLatin1Char('2'))
        r.strafen = strafen.toInt();
    if (k.akhgtm >= 10 && k.akhgtm <= 60)
        r.hg_ippon = k.akhgtm;
    if (k.akhtg2 >= 10 && k.akhtg2 <= 60)
        r.hg_waza = k.akhtg2;
    // This check runs after both times are set. For example, an ippon time of 15 with a waza time
    // of 20 makes the waza time 15, while a waza time equal to the ippon time is kept.
    if (r.hg_waza <= 0 || r.hg_waza > r.hg_ippon)
        r.hg_waza = r.hg_ippon;
}

void regelwerk_anwenden(Regeln& r, Regelwerk w)
{
    // The preset is recorded even for Keins. Keins changes no switch, so applying it only clears
    // the label.
    r.regelwerk = w;
    if (w == Regelwerk::Keins)
        return;
    // Both: two waza-ari make ippon, the third shido is hansoku-make, a shido
    // difference never decides, hold-down 10 s waza-ari and 20 s ippon.
    r.ohne_waza = false;
    // Only 2018 drops yuko. 2025 keeps it, which hg_yuko_stufe relies on.
    r.ohne_yuko = w == Regelwerk::R2018;
    r.waza2ippon = true;
    r.max_shido = 3;
    // A strafen value of 0 is how the rule that a shido difference never decides is expressed
    // here.
    r.strafen = 0;
    r.hg_ippon = 20;
    r.hg_waza = 10;
}

QString regeln_json(const Regeln& r)
{
    // The keys match regeln_aus_json one for one, and p_shido is written as an array of all five
    // entries.
    QJsonObject o;
    o[QStringLiteral("ohne_waza")] = r.ohne_waza;
    o[QStringLiteral("ohne_yuko")] = r.ohne_yuko;
    o[QStringLiteral("waza2ippon")] = r.waza2ippon;
    o[QStringLiteral("max_shido")] = r.max_shido;
    o[QStringLiteral("strafen")] = r.strafen;
    o[QStringLiteral("hg_ippon")] = r.hg_ippon;
    o[QStringLiteral("hg_waza")] = r.hg_waza;
    o[QStringLiteral("kampfzeit")] = r.kampfzeit;
    o[QStringLiteral("gs_zeit")] = r.gs_zeit;
    o[QStringLiteral("regelwerk")] = regelwerk_text(r.regelwerk);
    o[QStringLiteral("punkte")] = r.punkte;
    o[QStringLiteral("p_ippon")] = r.p_ippon;
    o[QStringLiteral("p_waza")] = r.p_waza;
    o[QStringLiteral("p_yuko")] = r.p_yuko;
    QJsonArray shido;
    for (int p : r.p_shido)
        shido.append(p);
    o[QStringLiteral("p_shido")] = shido;
    o[QStringLiteral("max_punkte")] = r.max_punkte;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<Regeln> regeln_aus_json(const QString& text)
{
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto regelwerk = regelwerk_aus_text(o.value(QStringLiteral("regelwerk")).toString());
    if (!regelwerk)
        return std::nullopt;
    Regeln r;
    r.ohne_waza = o.value(QStringLiteral("ohne_waza")).toBool();
    r.ohne_yuko = o.value(QStringLiteral("ohne_yuko")).toBool();
    r.waza2ippon = o.value(QStringLiteral("waza2ippon")).toBool();
    // Missing or non-numeric keys fall back to the struct defaults for max_shido and the hold-down
    // times. Other integers become 0 and missing booleans become false.
    r.max_shido = o.value(QStringLiteral("max_shido")).toInt(4);
    r.strafen = o.value(QStringLiteral("strafen")).toInt();
    r.hg_ippon = o.value(QStringLiteral("hg_ippon")).toInt(25);
    r.hg_waza = o.value(QStringLiteral("hg_waza")).toInt(20);
    r.kampfzeit = o.value(QStringLiteral("kampfzeit")).toInt();
    r.gs_zeit = o.value(QStringLiteral("gs_zeit")).toInt();
    r.regelwerk = *regelwerk;
    r.punkte = o.value(QStringLiteral("punkte")).toBool();
    r.p_ippon = o.value(QStringLiteral("p_ippon")).toInt();
    r.p_waza = o.value(QStringLiteral("p_waza")).toInt();
    r.p_yuko = o.value(QStringLiteral("p_yuko")).toInt();
    const QJsonArray shido = o.value(QStringLiteral("p_shido")).toArray();
    // A shorter array leaves the remaining point values at 0, and extra entries are ignored.
    for (int i = 0; i < 5 && i < shido.size(); ++i)
        r.p_shido[i] = shido.at(i).toInt();
    r.max_punkte = o.value(QStringLiteral("max_punkte")).toInt();
    // A shido limit or a hold-down time below 1 rejects the text. strafen and the point values are
    // taken as given.
    if (r.max_shido < 1 || r.hg_ippon < 1 || r.hg_waza < 1)
        return std::nullopt;
    return r;
}
