#include "scoreboard/nachlieferung.h"

#include "core/meldungen.h"
#include "scoreboard/anzeigedienst.h"
#include "scoreboard/kampfhalter.h"
#include "scoreboard/mattenjournal.h"

namespace {

bool derselbe(const Kampfdaten& a, const Kampfdaten& b)
{
    return a.akid == b.akid && a.gewk == b.gewk && a.lpos == b.lpos;
}

bool gleiche_kaempfer(const Listenstand& l, const Kampfdaten& k)
{
    return l.vorhanden && l.blau == k.blau && l.weis == k.weis;
}

QString ergebnistext(const QString& sieger, const QString& wertung, const QString& zeit)
{
    return QStringLiteral("Sieger %1, Wertung %2, Zeit %3").arg(sieger, wertung, zeit);
}

// What the list says of the fight now, in the operator's words.
QString listentext(const Listenstand& l, const Kampfdaten& k)
{
    if (!l.vorhanden)
        return QStringLiteral("Kampf nicht mehr in der Liste");
    if (!gleiche_kaempfer(l, k))
        return QStringLiteral("andere Kämpfer");
    if (l.status != 5)
        return QStringLiteral("noch nicht entschieden");
    return ergebnistext(l.sieger == k.blau ? k.name_b : k.name_w, l.wertung, l.zeit);
}

// The result of the board met a changed fight: already in the list as the
// board decided it (delivered before), or the operator chooses.
bool geaenderten_kampf_klaeren(Anzeigedienst& dienst, const Journalkampf& j, Nachlieferung& n)
{
    const Kampfdaten& k = j.daten;
    const Listenstand l = dienst.listenstand(k);
    const int sieger = j.blau_siegt ? k.blau : k.weis;
    const bool entschieden = gleiche_kaempfer(l, k) && l.status == 5;
    if (entschieden && l.sieger == sieger && l.wertung == j.wertung.trimmed() && l.zeit == j.zeit.trimmed())
        return true;
    const QString kopf = QStringLiteral("Kampf %1 (%2 %3: %4 - %5) wurde geändert, während die Matte offline war.\n"
                                        "Liste: %6\nMatte: %7")
                             .arg(k.lpos)
                             .arg(k.akid, k.gewk, k.name_b, k.name_w, listentext(l, k),
                                  ergebnistext(j.blau_siegt ? k.name_b : k.name_w, j.wertung, j.zeit));
    if (!entschieden) {
        zeige_meldung(kopf + QStringLiteral("\nDas Ergebnis der Matte wurde nicht eingetragen."), QStringLiteral("W"));
        return true;
    }
    if (!frage(kopf + QStringLiteral("\nDas Ergebnis der Matte eintragen?")))
        return true;
    switch (dienst.ergebnis_ersetzen(k, j.blau_siegt, j.bemerkung, j.zeit, j.wertung)) {
    case Eintragstatus::Geschrieben:
        ++n.ergebnisse;
        return true;
    case Eintragstatus::Geaendert:
        zeige_meldung(kopf + QStringLiteral("\nDer Kampf hat sich inzwischen wieder geändert; "
                                            "das Ergebnis der Matte wurde nicht eingetragen."),
                      QStringLiteral("W"));
        return true;
    case Eintragstatus::Fehler:
        break;
    }
    return false;
}

// The events of one fight the database has not yet; false on a database failure.
bool ereignisse_liefern(Anzeigedienst& dienst, Mattenjournal& journal, const Journalkampf& j, bool protokoll,
                        bool blau_oben, Nachlieferung& n)
{
    const int wknr = dienst.wknr();
    // an earlier start's events are delivered on its behalf: its claim stays as it left it
    const QString fuer = j.instanz == dienst.instanz() ? QString() : j.instanz;
    for (const Journalereignis& e : journal.ereignisse(wknr, j.daten)) {
        if (e.zugestellt)
            continue;
        switch (dienst.ereignis_anhaengen(j.daten, e.lfdn, e.ereignis, protokoll ? e.protokoll : QList<Protokolleintrag>{},
                                          blau_oben, fuer)) {
        case Anhaengestatus::Gespeichert:
            ++n.ereignisse;
            [[fallthrough]];
        case Anhaengestatus::Vorhanden:
            if (!journal.zugestellt(wknr, j.daten, e.lfdn))
                return false;
            break;
        case Anhaengestatus::Verloren:
            return true;  // another board holds the fight now; its result decides below
        case Anhaengestatus::Fehler:
            return false;
        }
    }
    return true;
}

} // namespace

Nachlieferung nachliefern(Anzeigedienst& dienst, Mattenjournal& journal, const Kampfdaten* aktuell, bool protokoll,
                          bool blau_oben)
{
    Nachlieferung n;
    const int wknr = dienst.wknr();
    for (const Journalkampf& j : journal.kaempfe(wknr)) {
        const bool eigener = j.instanz == dienst.instanz();
        if (!eigener) {
            // a board without a mat name shares the journal of its machine with others that run
            const auto lebt = dienst.lebt(j.instanz);
            if (!lebt)
                return n;
            if (*lebt)
                continue;
        }
        if (j.stand == Journalstand::Vorrat) {
            // chosen anew once the board is back; an earlier start's held fights are let go
            if (!eigener && !dienst.kampf_freigeben(j.daten, j.instanz))
                return n;
            if (!eigener && !journal.erledigt(wknr, j.daten))
                return n;
            continue;
        }
        if (!ereignisse_liefern(dienst, journal, j, protokoll, blau_oben, n))
            return n;
        if (j.stand == Journalstand::Laeuft) {
            if (aktuell && derselbe(*aktuell, j.daten)) {
                // an earlier start's fight, resumed offline: its claim passes to this board
                // (one taken by another board meanwhile stays there; this board's next event says so)
                if (!eigener
                    && !(dienst.uebernehmen_von(j.daten, j.instanz)
                         && journal.instanz_setzen(wknr, j.daten, dienst.instanz())))
                    continue;
                if (!dienst.auf_die_tafel(j.daten))
                    return n;
                continue;
            }
            // an earlier start's fight is in the database now as it stood, on
            // its board, for the start to offer; one this board left goes
            const bool ok = eigener ? dienst.kampf_freigeben(j.daten) : dienst.auf_die_tafel(j.daten, j.instanz);
            if (!ok || !journal.erledigt(wknr, j.daten))
                return n;
            continue;
        }
        switch (dienst.anzeige_in_liste(j.daten, j.blau_siegt, j.bemerkung, j.zeit, j.wertung)) {
        case Eintragstatus::Geschrieben:
            ++n.ergebnisse;
            break;
        case Eintragstatus::Geaendert:
            if (!geaenderten_kampf_klaeren(dienst, j, n))
                return n;
            break;
        case Eintragstatus::Fehler:
            return n;
        }
        if (!journal.erledigt(wknr, j.daten))
            return n;
    }
    n.vollstaendig = true;
    return n;
}
