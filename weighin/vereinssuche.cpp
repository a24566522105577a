/*
 * Turns a typed club name into a club with a lot number. The steps are a unique substring match
 * among the competition's clubs, a unique match in the association's list, a chooser when either
 * is ambiguous, and finally creation through the clubs window. Every user interaction comes from
 * the caller's Vereinsdialoge, and a callback that is not set counts as a refusal.
 */
#include "weighin/vereinssuche.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <QList>

#include <optional>

namespace {

QString enthaelt(const QString& text)
{
    // Upper-cased and wrapped in %, so the search is a substring match against the upper-case name
    // columns; for example, "tsv" is searched as %TSV% once escaped.
    return QLatin1Char('%') + like_text(sql_text(gross(text))) + QLatin1Char('%');
}

QList<Verein> lesen(Tdm& dm, const Sql& sql)
{
    QList<Verein> vereine;
    auto q = dm.abfrage(sql);
    // A failed query gives an empty list, which callers treat like no match.
    while (q && q->next())
        vereine.append(Verein{q->value(0).toInt(), q->value(1).toString(), q->value(2).toString()});
    return vereine;
}

QList<Verein> im_wettkampf(Tdm& dm, int wknr, const QString& name)
{
    return lesen(dm, Sql("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and VENAME_UPC like ? escape '\\'",
                         {wknr, enthaelt(name)}));
}

QList<Verein> in_vereinsliste(Tdm& dm, const QString& name)
{
    // Rows from the association's list carry lot number 0, the mark of a club not yet in the
    // competition.
    return lesen(dm, Sql("select 0, VLNAME, VLVERB from vereinsliste where VLNAME_UPC like ? escape '\\'", {enthaelt(name)}));
}

} // namespace

Vereinssuche finden_verein(Tdm& dm, int wknr, const QString& eingabe, const QString& verband,
                           const Vereinsdialoge& dialoge)
{
    const QString name = rtrim(eingabe);
    Vereinssuche e;
    const QList<Verein> wettkampf = im_wettkampf(dm, wknr, name);
    // Exactly one match wins at once and the association's list is not queried; zero or several
    // matches fall through.
    if (wettkampf.size() == 1) {
        e.ok = true;
        e.verein = wettkampf.first();
        return e;
    }

    // a club is known once it has a name: from the competition with its lot
    // number, from the association's list with lot number 0
    std::optional<Verein> gefunden;
    const QList<Verein> liste = in_vereinsliste(dm, name);
    if (liste.size() == 1) {
        gefunden = liste.first();
        // With several partial matches, the list's unique name is looked up exactly in the
        // competition, so its club with a real lot number is preferred to the list entry with 0.
        if (wettkampf.size() > 1) {
            const QList<Verein> genau = lesen(
                dm, Sql("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and VENAME = ?",
                        {wknr, gefunden->name}));
            if (!genau.isEmpty())
                gefunden = genau.first();
        }
    }
    // The competition chooser runs only when the list gave no unique name.
    if (!gefunden && wettkampf.size() > 1 && dialoge.vereine_auswahl) {
        Verein gewaehlt;
        if (dialoge.vereine_auswahl(name, gewaehlt))
            gefunden = gewaehlt;
    }
    if (!gefunden && liste.size() > 1 && dialoge.vereinsliste_auswahl) {
        Verein gewaehlt;
        if (dialoge.vereinsliste_auswahl(name, gewaehlt.name, gewaehlt.verband))
            gefunden = gewaehlt;
    }
    if (!gefunden) {
        if (!dialoge.trotzdem_anlegen || !dialoge.trotzdem_anlegen())
            return e;
        // Lot number 0 sends the typed club on to creation below.
        gefunden = Verein{0, name, rtrim(verband)};
    }

    // A nonzero lot number means the club already exists in the competition.
    if (gefunden->los != 0) {
        e.ok = true;
        e.verein = *gefunden;
        return e;
    }
    Verein neu;
    // Creation counts only if the saved club has a nonzero lot number; a cancelled window and a
    // club returned with lot 0 both end in 31030.
    if (dialoge.verein_anlegen && dialoge.verein_anlegen(gefunden->name, gefunden->verband, neu) && neu.los != 0) {
        e.ok = true;
        e.verein = neu;
        return e;
    }
    e.meldung = 31030;
    return e;
}
