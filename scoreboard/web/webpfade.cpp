/*
 * Maps request paths to page targets and back. seitenziel strips the leading "/" or "/api/", then
 * hands the path to seite_unter or alte_form. seite_unter takes ".html" paths, and ".json" paths
 * after they are rewritten to ".html". alte_form takes every other path. seitenziel then sets the
 * JSON flag and the way back to the root. Seitenziel::pfad writes a target's path again, so a
 * parsed page and a written link agree, and schluessel keys a page for keeping. Names inside a
 * path pass through hex and aus_hex.
 */
#include "scoreboard/web/webpfade.h"

#include "core/webadressen.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Lowercase hex of the UTF-8 bytes, two digits per byte: "A" gives "41".
QString hex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

std::optional<QString> aus_hex(const QString& text)
{
    // Only whole pairs of lowercase digits, at least one pair; uppercase, odd lengths and an empty
    // name are refused, so a name has only the spelling hex() writes.
    static const QRegularExpression muster(QStringLiteral("^(?:[0-9a-f]{2})+$"));
    if (!muster.match(text).hasMatch())
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromHex(text.toLatin1()));
}

// "klasse/<hex>_<hex>.html" and its kin: the part between the folder and ".html".
std::optional<QString> name_in(const QString& pfad, const QString& ordner)
{
    const QString anfang = ordner + QLatin1Char('/');
    if (!pfad.startsWith(anfang) || !pfad.endsWith(QLatin1String(".html")))
        return std::nullopt;
    // 5 is the length of ".html": for "klasse/41_42.html" the folder part is 7 long and the name
    // is the 5 characters "41_42".
    const QString name = pfad.mid(anfang.size(), pfad.size() - anfang.size() - 5);
    // A slash in the rest would be a deeper folder, which no page has.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    return name;
}

std::optional<Seitenziel> klasse_aus(const QString& name)
{
    // Hex digits hold no underscore, so the first one is the only place to split.
    const qsizetype strich = name.indexOf(QLatin1Char('_'));
    if (strich < 0)
        return std::nullopt;
    const auto ak = aus_hex(name.left(strich));
    const auto gk = aus_hex(name.mid(strich + 1));
    if (!ak || !gk || ak->isEmpty() || gk->isEmpty())
        return std::nullopt;
    Seitenziel z;
    z.art = Seitenart::Klasse;
    z.ak = *ak;
    z.gk = *gk;
    return z;
}

// The pages under their own paths (".html").
std::optional<Seitenziel> seite_unter(const QString& p)
{
    // A default target is the overview, so index.html needs nothing set.
    Seitenziel z;
    if (p == QLatin1String("index.html"))
        return z;
    if (p == QLatin1String("belegung.html")) {
        z.art = Seitenart::Belegung;
        return z;
    }
    if (p == QLatin1String("klassen.html")) {
        z.art = Seitenart::Klassen;
        return z;
    }
    if (p == QLatin1String("aufruf.html")) {
        z.art = Seitenart::Aufruf;
        return z;
    }
    if (const auto name = name_in(p, QStringLiteral("klasse")))
        return klasse_aus(*name);
    if (const auto name = name_in(p, QStringLiteral("judoka"))) {
        const auto stnr = startnummer_lesen(*name);
        // Writing the number back must give exactly this path, so each participant has one path
        // and other spellings of the same number are not found.
        if (!stnr || judoka_pfad(*stnr) != p)
            return std::nullopt;
        z.art = Seitenart::Judoka;
        z.stnr = *stnr;
        return z;
    }
    if (const auto name = name_in(p, QStringLiteral("verein"))) {
        bool zahl = false;
        z.los = name->toInt(&zahl);
        // As with participants: "verein/07.html" reads as 7, but verein_pfad(7) is
        // "verein/7.html", so it is refused; negative numbers are too.
        if (!zahl || z.los < 0 || verein_pfad(z.los) != p)
            return std::nullopt;
        z.art = Seitenart::Verein;
        return z;
    }
    if (const auto name = name_in(p, QStringLiteral("aufruf"))) {
        const auto matte = aus_hex(*name);
        if (!matte || matte->isEmpty())
            return std::nullopt;
        z.art = Seitenart::AufrufMatte;
        z.matte = *matte;
        return z;
    }
    return std::nullopt;
}

// The older forms the server has always answered.
std::optional<Seitenziel> alte_form(const QString& p, const QUrlQuery& abfrage, bool json)
{
    Seitenziel z;
    // A bare "/" is the overview, but "/api/" alone is no page; "uebersicht" serves both.
    if ((p.isEmpty() && !json) || p == QLatin1String("uebersicht"))
        return z;
    if (p == QLatin1String("belegung")) {
        z.art = Seitenart::Belegung;
        return z;
    }
    if (p == QLatin1String("klassen")) {
        z.art = Seitenart::Klassen;
        return z;
    }
    if (p == QLatin1String("aufruf")) {
        z.art = Seitenart::Aufruf;
        return z;
    }
    if (p == QLatin1String("suche")) {
        z.art = Seitenart::Suche;
        z.suche = abfrage.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        return z;
    }
    if (p == QLatin1String("klasse")) {
        z.art = Seitenart::Klasse;
        z.ak = abfrage.queryItemValue(QStringLiteral("ak"), QUrl::FullyDecoded);
        z.gk = abfrage.queryItemValue(QStringLiteral("gk"), QUrl::FullyDecoded);
        // A class needs both its age and its weight class; either one empty means no page.
        if (z.ak.isEmpty() || z.gk.isEmpty())
            return std::nullopt;
        return z;
    }
    return std::nullopt;
}

} // namespace

QString klasse_pfad(const QString& ak, const QString& gk)
{
    // "A" and "B" give "klasse/41_42.html"; the hex keeps a "_", "/" or "." in a name from
    // splitting the path.
    return QStringLiteral("klasse/") + hex(ak) + QLatin1Char('_') + hex(gk) + QStringLiteral(".html");
}

QString verein_pfad(int los)
{
    return QStringLiteral("verein/%1.html").arg(los);
}

QString aufruf_pfad(const QString& matte)
{
    return QStringLiteral("aufruf/") + hex(matte) + QStringLiteral(".html");
}

std::optional<Seitenziel> seitenziel(const QString& pfad, const QUrlQuery& abfrage)
{
    if (!pfad.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const bool json = pfad.startsWith(QLatin1String("/api/"));
    // "/api/klasse/41_42.json" becomes "klasse/41_42.json", then "klasse/41_42.html", parsed like
    // the page itself; an "/api/" path without ".json", such as "/api/klassen", takes the older
    // forms.
    QString p = pfad.mid(json ? 5 : 1);
    std::optional<Seitenziel> z;
    if (json && p.endsWith(QLatin1String(".json")))
        z = seite_unter(p.chopped(5) + QStringLiteral(".html"));
    else if (!json && p.endsWith(QLatin1String(".html")))
        z = seite_unter(p);
    else
        z = alte_form(p, abfrage, json);
    if (!z)
        return std::nullopt;
    z->json = json;
    // One "../" per folder below the root: "/index.html" gives "", "/api/klasse/41_42.json" gives
    // "../../".
    z->wurzel = QStringLiteral("../").repeated(pfad.count(QLatin1Char('/')) - 1);
    return z;
}

// A search has no path of its own; the JSON form replaces ".html" with ".json" under "api/", so
// "belegung.html" becomes "api/belegung.json".
QString Seitenziel::pfad() const
{
    QString p;
    switch (art) {
    case Seitenart::Uebersicht: p = QStringLiteral("index.html"); break;
    case Seitenart::Belegung: p = QStringLiteral("belegung.html"); break;
    case Seitenart::Klassen: p = QStringLiteral("klassen.html"); break;
    case Seitenart::Klasse: p = klasse_pfad(ak, gk); break;
    case Seitenart::Suche: return QString();
    case Seitenart::Judoka: p = judoka_pfad(stnr); break;
    case Seitenart::Verein: p = verein_pfad(los); break;
    case Seitenart::Aufruf: p = QStringLiteral("aufruf.html"); break;
    case Seitenart::AufrufMatte: p = aufruf_pfad(matte); break;
    }
    return json ? QStringLiteral("api/") + p.chopped(5) + QStringLiteral(".json") : p;
}

// The root is part of every key because a page's links are written relative to it; a search is
// keyed by its text instead of a path, the parts joined by 0x1f.
QString Seitenziel::schluessel() const
{
    if (art == Seitenart::Suche)
        return QStringLiteral("suche\x1f") + suche + QChar(0x1f) + wurzel + (json ? QStringLiteral("\x1fjson") : QString());
    return pfad() + QChar(0x1f) + wurzel;
}
