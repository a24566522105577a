/*
 * Registers the replay program's command-line options and turns the parsed options into a
 * Wiedergabequelle of rules and, for a mat's fight, its events. Numeric options and switches are
 * each described by a table of pointers to Regeln members, so adding the option, checking its
 * range and storing its value all walk the same entries. wiedergabe_optionen must fill the parser
 * before it processes the arguments; wiedergabe_vorbereiten reads it afterwards. A mat's fight
 * ends preparation with its own rules; otherwise switches, then the --regelwerk preset, then
 * explicit numbers and shido points are applied in that order.
 */
#include "scoreboard/kampf/wiedergabe.h"

#include "core/tdm.h"
#include "scoreboard/anzeigedienst.h"

#include <QCommandLineParser>
#include <QStringList>

namespace {

// The member pointer lets one entry name the option and pick the int of Regeln it sets; unten and
// oben bound the accepted value inclusively.
struct Zahloption {
    const char* name;
    const char* beschreibung;
    int Regeln::*feld;
    int unten, oben;
};

// For example "--max-shido 10" is rejected because 10 exceeds oben 9, while "--kampfzeit 0" is
// accepted.
const Zahloption zahloptionen[] = {
    {"kampfzeit", "Kampfzeit in Sekunden (Vorgabe 240)", &Regeln::kampfzeit, 0, 3600},
    {"gs-zeit", "Grenze des Golden Score in Sekunden, 0 = ohne", &Regeln::gs_zeit, 0, 3600},
    {"max-shido", "Anzahl Shido für Hansoku-Make (2 bis 9)", &Regeln::max_shido, 2, 9},
    {"strafen", "Relevanz der Strafen: 0 keine, 1 nur im Golden Score, 2 immer", &Regeln::strafen, 0, 2},
    {"haltegriff-ippon", "Haltegriffzeit für Ippon (Sekunden)", &Regeln::hg_ippon, 1, 60},
    {"haltegriff-waza", "Haltegriffzeit mit Waza-Ari (Sekunden)", &Regeln::hg_waza, 1, 60},
    {"punkte-ippon", "Punkte für Ippon", &Regeln::p_ippon, 0, 999},
    {"punkte-waza", "Punkte für Waza-Ari", &Regeln::p_waza, 0, 999},
    {"punkte-yuko", "Punkte für Yuko", &Regeln::p_yuko, 0, 999},
    {"max-punkte", "Punkte, die den Kampf beenden (0 = keine Grenze)", &Regeln::max_punkte, 0, 999},
};

struct Schalter {
    const char* name;
    const char* beschreibung;
    bool Regeln::*feld;
};

// A switch can only set its field to true; leaving it out keeps the default or preset value.
const Schalter schalter[] = {
    {"ohne-waza", "ohne Waza-Ari", &Regeln::ohne_waza},
    {"ohne-yuko", "ohne Yuko", &Regeln::ohne_yuko},
    {"waza2ippon", "zwei Waza-Ari ergeben Ippon", &Regeln::waza2ippon},
    {"punkte", "Punktwertung", &Regeln::punkte},
};

// Option names are plain ASCII, so Latin-1 suffices; the descriptions contain umlauts and are read
// as UTF-8 instead.
QString n(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

void wiedergabe_optionen(QCommandLineParser& p)
{
    // The value name makes each numeric option take an argument; the switches below take none.
    for (const auto& o : zahloptionen)
        p.addOption({n(o.name), QString::fromUtf8(o.beschreibung), QStringLiteral("zahl")});
    for (const auto& s : schalter)
        p.addOption({n(s.name), QString::fromUtf8(s.beschreibung)});
    p.addOption({QStringLiteral("punkte-shido"),
                 QStringLiteral("Punkte für den Gegner beim 1., 2., 3., 4. und jedem weiteren Shido, durch Komma getrennt"),
                 QStringLiteral("liste")});
    p.addOption({QStringLiteral("regelwerk"), QStringLiteral("Regelwerk 2018 oder 2025"), QStringLiteral("jahr")});
    p.addOption({QStringLiteral("datenbank"), QStringLiteral("Datenbank der Einstellungsdatei verwenden")});
    p.addOption({QStringLiteral("wettkampf"), QStringLiteral("Wettkampfnummer (mit --datenbank)"), QStringLiteral("nr")});
    p.addOption({QStringLiteral("matte"),
                 QStringLiteral("den Kampf dieser Matte mit seinen Ereignissen und Regeln abspielen (mit --datenbank)"),
                 QStringLiteral("name")});
    p.addOption({QStringLiteral("altersklasse"),
                 QStringLiteral("Regeln und Zeiten dieser Altersklasse (mit --datenbank); Ereignisse von der Standardeingabe"),
                 QStringLiteral("akid")});
}

namespace {

// Rules and events from the database named by the settings file.
bool aus_datenbank(const QCommandLineParser& p, Wiedergabequelle& q, QString& meldung)
{
    Laufzeitwerte lw;
    lw.akt_wknr = p.value(QStringLiteral("wettkampf"));
    // A number of 0 or less is treated as missing or invalid.
    if (lw.wknr() <= 0) {
        meldung = QStringLiteral("--wettkampf fehlt oder ist ungültig");
        return false;
    }
    Tdm dm(lw);
    if (!dm.verbinden(Verbindungsdaten::aus_einstellungen())) {
        meldung = QStringLiteral("Keine Verbindung zur Datenbank: ") + dm.letzter_fehler();
        return false;
    }
    // --matte is checked first, so given both, the mat's fight is used and --altersklasse is
    // ignored.
    if (p.isSet(QStringLiteral("matte"))) {
        Anzeigedienst dienst(dm, p.value(QStringLiteral("matte")));
        const auto u = dienst.kampf_der_matte();
        if (!u) {
            meldung = QStringLiteral("Auf Matte %1 ist kein Kampf geladen").arg(dienst.matte());
            return false;
        }
        q.regeln = u->regeln;
        q.ereignisse = u->ereignisse;
        q.aus_datenbank = true;
        return true;
    }
    if (p.isSet(QStringLiteral("altersklasse"))) {
        const QString akid = p.value(QStringLiteral("altersklasse"));
        // No mat name is needed: only the age-class lookups are used.
        Anzeigedienst dienst(dm, QString());
        if (!dienst.changeParameterAK(akid, q.regeln)) {
            meldung = QStringLiteral("Altersklasse nicht gefunden: ") + akid;
            return false;
        }
        // The second argument picks the golden score limit over the regular fight time.
        q.regeln.kampfzeit = dienst.get_kampfzeit(akid, false);
        q.regeln.gs_zeit = dienst.get_kampfzeit(akid, true);
        regelwerk_anwenden(q.regeln, dienst.regelwerk_der_klasse(akid));
        return true;
    }
    meldung = QStringLiteral("--datenbank braucht --matte oder --altersklasse");
    return false;
}

} // namespace

std::optional<Wiedergabequelle> wiedergabe_vorbereiten(const QCommandLineParser& p, QString& meldung)
{
    Wiedergabequelle q;
    // 240 s is the fight time unless an age class or --kampfzeit replaces it.
    q.regeln.kampfzeit = 240;
    if (p.isSet(QStringLiteral("datenbank"))) {
        if (!aus_datenbank(p, q, meldung))
            return std::nullopt;
        // Returning here keeps every later option from changing the rules the fight was loaded
        // with.
        if (q.aus_datenbank)
            return q;  // the fight's own rules, as it was loaded
    }
    for (const auto& s : schalter)
        if (p.isSet(n(s.name)))
            q.regeln.*s.feld = true;
    if (p.isSet(QStringLiteral("regelwerk"))) {
        const auto w = regelwerk_aus_text(p.value(QStringLiteral("regelwerk")));
        if (!w) {
            meldung = QStringLiteral("Regelwerk unbekannt: ") + p.value(QStringLiteral("regelwerk"));
            return std::nullopt;
        }
        regelwerk_anwenden(q.regeln, *w);
    }
    // Options given explicitly win over the preset.
    for (const auto& o : zahloptionen) {
        if (!p.isSet(n(o.name)))
            continue;
        bool ok = false;
        // toInt reports non-numbers through ok; "--strafen 3" parses but fails the range 0 to 2,
        // and the message shows the raw text.
        const int wert = p.value(n(o.name)).toInt(&ok);
        if (!ok || wert < o.unten || wert > o.oben) {
            meldung = QStringLiteral("Wert für --%1 ungültig: %2").arg(n(o.name), p.value(n(o.name)));
            return std::nullopt;
        }
        q.regeln.*o.feld = wert;
    }
    if (p.isSet(QStringLiteral("punkte-shido"))) {
        const QStringList teile = p.value(QStringLiteral("punkte-shido")).split(QLatin1Char(','));
        // "1,2,3" fails here; "1,,2,3,4" has five parts but its empty one fails toInt below.
        if (teile.size() != 5) {
            meldung = QStringLiteral("--punkte-shido erwartet fünf Zahlen");
            return std::nullopt;
        }
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            // trimmed allows spaces after the commas; values written before a failure are
            // discarded with the nullopt.
            q.regeln.p_shido[i] = teile.at(i).trimmed().toInt(&ok);
            if (!ok) {
                meldung = QStringLiteral("--punkte-shido erwartet fünf Zahlen");
                return std::nullopt;
            }
        }
    }
    return q;
}
