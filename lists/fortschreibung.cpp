/*
 * Writes fight results and places for one competition into the list tables, and reads single
 * values back from them. Each writing method hands a step to Listenlauf::ausfuehren or
 * ausfuehren_geprueft, together with the shared template store m_vorlagen and a fixed number per
 * kind of step. The checked variants reject the step when the fight is no longer in the state the
 * caller passes in, and they map the run's outcome to Schreibergebnis. The readers query wk_liste
 * and starter directly, using the competition number from wknr().
 */
#include "lists/fortschreibung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/listenlauf.h"
#include "lists/wettkampfliste.h"

#include <QVariant>

Fortschreibung::Fortschreibung(Tdm& dm, int wknr)
    : m_dm(dm)
    , m_wknr(wknr)
    , m_vorlagen(std::make_unique<Vorlagen>())
{
}

// The destructor is defined here, where Vorlagen is a complete type, as std::unique_ptr requires
// for destroying it.
Fortschreibung::~Fortschreibung() = default;

int Fortschreibung::wknr() const
{
    // A competition number of 0 or below falls back to the current one from the settings, read
    // again on every call.
    return m_wknr > 0 ? m_wknr : m_dm.werte().wknr();
}

bool Fortschreibung::schreibe_kampf(const QString& akid, const QString& gewk, int lpos, int sieger, int verlierer,
                                    const QString& wertung, const QString& zeit, const QString& bemerkung,
                                    bool geloescht)
{
    // The step itself always reports success, so whether the run succeeds is left to
    // Listenlauf::ausfuehren.
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 3005, [&](Listenlauf& lauf) {
        lauf.schreibe_kampf(lpos, sieger, verlierer, wertung, zeit, bemerkung, geloescht);
        return true;
    });
}

bool Fortschreibung::auto_kampf(const QString& akid, const QString& gewk)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 19902, [&](Listenlauf& lauf) {
        lauf.auto_kampf();
        return true;
    });
}

namespace {

Schreibergebnis als_schreibergebnis(Listenlauf::Ausgang ausgang)
{
    // Fehler and any value outside the enum both end in Schreibergebnis::Fehler.
    switch (ausgang) {
    case Listenlauf::Ausgang::Ok:
        return Schreibergebnis::Geschrieben;
    case Listenlauf::Ausgang::Geaendert:
        return Schreibergebnis::Geaendert;
    case Listenlauf::Ausgang::Fehler:
        break;
    }
    return Schreibergebnis::Fehler;
}

} // namespace

Schreibergebnis Fortschreibung::kampf_eintragen(const QString& akid, const QString& gewk, int lpos, int sieger,
                                                int verlierer, const QString& wertung, const QString& zeit,
                                                const QString& bemerkung, bool geloescht)
{
    return als_schreibergebnis(Listenlauf::ausfuehren_geprueft(
        m_dm, *m_vorlagen, wknr(), akid, gewk, 3005, m_aenderungsmeldung, [&](Listenlauf& lauf) {
            // The result is written only while the fight is still pending with these two fighters;
            // otherwise the step returns false.
            if (!lauf.noch_anstehend(lpos, sieger, verlierer))
                return false;
            lauf.schreibe_kampf(lpos, sieger, verlierer, wertung, zeit, bemerkung, geloescht);
            // After writing, the fight time is recorded and auto_kampf runs the automatic steps
            // that follow from the new result.
            lauf.kampfzeit_festhalten(lpos);
            lauf.auto_kampf();
            return true;
        }));
}

bool Fortschreibung::storno_kampf(const QString& akid, const QString& gewk, int lpos)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 3005, [&](Listenlauf& lauf) {
        lauf.storno_kampf(lpos);
        return true;
    });
}

Schreibergebnis Fortschreibung::kampf_stornieren(const QString& akid, const QString& gewk, int lpos, int sieger,
                                                 int blau, int weis)
{
    return als_schreibergebnis(Listenlauf::ausfuehren_geprueft(
        m_dm, *m_vorlagen, wknr(), akid, gewk, 3005, m_aenderungsmeldung, [&](Listenlauf& lauf) {
            // Cancelling goes ahead only while the fight is still decided with this winner and
            // these two sides.
            if (!lauf.noch_entschieden(lpos, sieger, blau, weis))
                return false;
            lauf.storno_kampf(lpos);
            // auto_kampf runs after the cancellation as well.
            lauf.auto_kampf();
            return true;
        }));
}

bool Fortschreibung::storno_naechste_runde(const QString& akid, const QString& gewk, int pos, const QString& ltyp)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 3006, [&](Listenlauf& lauf) {
        lauf.storno_naechste_runde(pos, ltyp);
        return true;
    });
}

bool Fortschreibung::schreibe_trostrunde(const QString& akid, const QString& gewk, int sieger, int code)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 3006, [&](Listenlauf& lauf) {
        lauf.schreibe_trostrunde(sieger, code);
        return true;
    });
}

bool Fortschreibung::schreibe_platz(int stnr, int platz)
{
    // The place is stored as text from platz_text, written directly and without a Listenlauf.
    return m_dm.Execute_SQL(Sql("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ?",
                                {platz_text(platz), wknr(), stnr}));
}

bool Fortschreibung::plaetze_rechnen_auto(const QString& akid, const QString& gewk)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 19902, [&](Listenlauf& lauf) {
        lauf.plaetze_rechnen_auto();
        return true;
    });
}

bool Fortschreibung::storno_pool_platz(const QString& akid, const QString& gewk, int lpos, const QString& ltyp)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 19902, [&](Listenlauf& lauf) {
        lauf.storno_pool_platz(lpos, ltyp);
        return true;
    });
}

bool Fortschreibung::kaempfe_beendet_bestof3(const QString& akid, const QString& gewk)
{
    return Listenlauf::ausfuehren(m_dm, *m_vorlagen, wknr(), akid, gewk, 19902,
                      [&](Listenlauf& lauf) { return lauf.kaempfe_beendet_bestof3(); });
}

// --- readers ---------------------------------------------------------------

int Fortschreibung::get_stnr(const QString& akid, const QString& gewk, int pos)
{
    auto q = m_dm.abfrage(Sql("select WLSTNR from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                              {wknr(), akid, gewk, pos}));
    // -1 covers both no row and more than one row at that list position.
    if (!q || !q->next())
        return -1;
    const int stnr = q->value(0).toInt();
    return q->next() ? -1 : stnr;
}

NameVerein Fortschreibung::get_name_verein(const QString& akid, const QString& gewk, int pos)
{
    const int stnr = get_stnr(akid, gewk, pos);
    // A missing start number gives an empty NameVerein with gefunden false.
    return stnr > 0 ? get_name_verein_stnr(stnr) : NameVerein{};
}

NameVerein Fortschreibung::get_name_verein_stnr(int stnr)
{
    NameVerein e;
    if (stnr <= 0)
        return e;
    auto q = m_dm.abfrage(Sql("select s.STNAME, s.STVNAM, v.VENAME, v.VEVERB, v.VELOS from starter s "
                              "left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                              "where s.STWKNR = ? and s.STSTNR = ?",
                              {wknr(), stnr}));
    if (!q || !q->next())
        return e;
    e.gefunden = true;
    // The name reads "Name, Vorname".
    e.name = q->value(0).toString() + QStringLiteral(", ") + q->value(1).toString();
    // A null VELOS means the outer join found no club, so verein keeps its default.
    if (!q->value(4).isNull())
        e.verein = q->value(2).toString() + QLatin1Char('/') + q->value(3).toString();
    return e;
}

NameWertung Fortschreibung::get_name_wrtg(const QString& akid, const QString& gewk, int pos)
{
    NameWertung e;
    if (pos <= 0)
        return e;
    auto q = m_dm.abfrage(Sql("select w.WLSTNR, w.WLWRTG, w.WLZEIT, w.WLDEL, s.STNAME, s.STVNAM from wk_liste w "
                              "left join starter s on s.STWKNR = w.WLWKNR and s.STSTNR = w.WLSTNR "
                              "where w.WLWKNR = ? and w.WLAKID = ? and w.WLGEWK = ? and w.WLLPOS = ?",
                              {wknr(), akid, gewk, pos}));
    // The result stays empty for a position of 0 or below, a missing row or an empty slot.
    if (!q || !q->next() || q->value(0).toInt() <= 0)
        return e;
    e.name = q->value(4).toString() + QStringLiteral(", ") + q->value(5).toString();
    // A WLDEL of 1 masks the score as "**" and the time as "***".
    const bool geloescht = q->value(3).toInt() == 1;
    e.wertung = geloescht ? QStringLiteral("**") : q->value(1).toString();
    e.zeit = geloescht ? QStringLiteral("***") : q->value(2).toString();
    return e;
}

Ergebnisse Fortschreibung::lesen_ergebnisse(int stnr, int bis)
{
    Ergebnisse e;
    // The participant's age and weight class are looked up first; an unknown start number gives
    // zero results.
    auto klasse = m_dm.abfrage(Sql("select STAKID, STGEWK from starter where STWKNR = ? and STSTNR = ?", {wknr(), stnr}));
    if (!klasse || !klasse->next())
        return e;
    // Only rows below 1000 and up to `bis` that involve this participant and have both sides
    // filled are counted.
    auto q = m_dm.abfrage(Sql("select WLSTNR, WLWRTG from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                              "and (WLBLAU = ? or WLWEIS = ?) and WLLPOS < 1000 and WLLPOS <= ? "
                              "and WLBLAU > 0 and WLWEIS > 0",
                              {wknr(), klasse->value(0), klasse->value(1), stnr, stnr, bis}));
    if (!q)
        return e;
    while (q->next()) {
        const int sieger = q->value(0).toInt();
        const int punkte = int(ziffern_zahl(q->value(1).toString()));
        // A won fight adds a win and its points to plus, and a fight lost to a positive winner
        // adds to minus: winning 10 and losing 7 gives siege 1, plus 10, minus 7.
        if (sieger == stnr) {
            ++e.siege;
            e.plus += punkte;
        } else if (sieger > 0) {
            e.minus += punkte;
        }
    }
    return e;
}

QString Fortschreibung::lese_platz(int stnr, QChar art)
{
    // Kind 'E' returns the stored STPLTZ; any other kind derives the place from a pool place row.
    if (art == QLatin1Char('E')) {
        const auto platz = m_dm.wert(Sql("select STPLTZ from starter where STWKNR = ? and STSTNR = ?", {wknr(), stnr}));
        return platz ? platz->toString() : QString();
    }
    auto q = m_dm.abfrage(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLSTNR = ? "
                              "and WLLPOS > 5000 and WLLPOS < 6000",
                              {wknr(), stnr}));
    if (!q || !q->next())
        return QString();
    const int lpos = q->value(0).toInt();
    // Exactly one pool place row is needed: 5002 gives "2.", while several rows give an empty
    // text.
    return q->next() ? QString() : QString::number(lpos % 100) + QLatin1Char('.');
}

int Fortschreibung::get_status_starter(int stnr)
{
    const auto status = m_dm.wert(Sql("select STSTAT from starter where STWKNR = ? and STSTNR = ?", {wknr(), stnr}));
    // A missing participant reads as status 0.
    return status ? status->toInt() : 0;
}

QString Fortschreibung::kampf_status(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("noch offen");
    case 1:
        return QStringLiteral("anstehend");
    case 5:
        return QStringLiteral("entschieden");
    default:
        // Other codes are shown as their number.
        return QString::number(status);
    }
}

bool Fortschreibung::istStichkampfliste(const QString& akid, const QString& gewk)
{
    auto q = m_dm.abfrage(Sql("select distinct WLLTYP from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                              {wknr(), akid, gewk}));
    if (!q || !q->next())
        return false;
    const QString ltyp = q->value(0).toString();
    // True only when the list has exactly one distinct list type and it begins with "STICH".
    return !q->next() && ltyp.startsWith(QLatin1String("STICH"));
}

QString Fortschreibung::platz_text(int platz)
{
    // 1 gives "1.", 3 gives "3.1", 4 gives "3.2", 5 gives "5.1", 8 gives "7.2", and 0 gives an
    // empty text.
    if (platz == 0)
        return QString();
    if (platz == 1 || platz == 2)
        return QString::number(platz) + QLatin1Char('.');
    if (platz >= 4 && platz % 2 == 0)
        return QString::number(platz - 1) + QStringLiteral(".2");
    return QString::number(platz) + QStringLiteral(".1");
}
