/*
 * Serves the participant window: class codes, birth years and draw numbers typed there are checked
 * against the competition's tables, the participant search and its count are built, participants
 * are saved and deleted, club participant counts are recounted, and five field flags of a
 * competition are read and written. Search text goes through suchfelder_normal first, so what is
 * typed is matched in the form the columns hold. Writes run in Tdm transactions: deletions under
 * the exclusive competition lock, new participants through einfuegen_mit_lfdn.
 */
#include "core/teilnehmer_dienste.h"

#include "core/hilfen.h"
#include "core/zahleingaben.h"
#include "core/sortierung.h"

namespace {

// Codes of the rows of `sql` (first column), at most two: enough to tell
// none, one and several apart.
QStringList codes(Tdm& dm, const Sql& sql)
{
    QStringList gefunden;
    auto q = dm.abfrage(sql);
    // Reading stops after two rows, so a size of 2 means two or more; a failed query gives an
    // empty list, the same as no match.
    while (q && q->next() && gefunden.size() < 2)
        gefunden.append(q->value(0).toString());
    return gefunden;
}

// Exact code first, then every code containing it; one match replaces `code`,
// several go to the picker.
bool klasse_suchen(Tdm& dm, const Sql& basis, const QString& spalte, QString& code,
                   const std::function<QString(const QString&)>& wahl)
{
    const QString gesucht = gross(rtrim(code));
    // Example: "u1" becomes "U1"; with only U15 and U17 in the competition the exact search finds
    // none, the substring search '%U1%' finds both, and the picker is asked.
    QStringList treffer = codes(dm, basis + Sql(QStringLiteral(" and upper(%1) = ?").arg(spalte), {gesucht}));
    // The substring search runs whenever the exact search did not find exactly one code, including
    // when it found several.
    if (treffer.size() != 1)
        treffer = codes(dm, basis + Sql(QStringLiteral(" and upper(%1) like ? escape '\\'").arg(spalte),
                                        {QLatin1Char('%') + like_text(gesucht) + QLatin1Char('%')}));
    if (treffer.size() == 1) {
        code = treffer.first();
        return true;
    }
    if (treffer.size() > 1 && wahl) {
        // The picker gets the code with a leading wildcard only; an empty choice counts as
        // cancelled, and `code` is then left as typed.
        const QString gewaehlt = wahl(QLatin1Char('%') + gesucht);
        if (!gewaehlt.isEmpty()) {
            code = gewaehlt;
            return true;
        }
    }
    return false;
}

// The search conditions, on the columns of the join (s.) or of the table alone.
Sql such_bedingungen(const Suchfelder& roh, const QString& praefix)
{
    const Suchfelder f = suchfelder_normal(roh);
    Sql sql;
    // Age and weight class match as prefixes, the name anywhere; the escape clause makes backslash
    // the escape character in the patterns from like_text.
    if (!f.akid.isEmpty())
        sql.plus(QStringLiteral(" and upper(%1STAKID) like ? escape '\\'").arg(praefix), like_text(f.akid) + QLatin1Char('%'));
    if (!f.name.isEmpty())
        sql.plus(QStringLiteral(" and upper(%1STNAME) like ? escape '\\'").arg(praefix),
                 QLatin1Char('%') + like_text(f.name) + QLatin1Char('%'));
    if (!f.gewk.isEmpty())
        sql.plus(QStringLiteral(" and upper(%1STGEWK) like ? escape '\\'").arg(praefix), like_text(f.gewk) + QLatin1Char('%'));
    // suchfelder_normal has already cleared a draw number that is not an integer, so only an
    // integer reaches this condition.
    if (!f.los.isEmpty())
        sql.plus(QStringLiteral(" and %1STLOS = ?").arg(praefix), f.los.trimmed().toLongLong());
    return sql;
}

} // namespace

bool pruefen_altersklasse(Tdm& dm, int wknr, QString& akid, const Altersklassenwahl& wahl)
{
    return klasse_suchen(dm, Sql("select AKAKID from klassen where AKWKNR = ?", {wknr}), QStringLiteral("AKAKID"),
                         akid, wahl);
}

bool pruefen_gewichtsklasse(Tdm& dm, int wknr, const QString& akid, QString& gewk, const Gewichtsklassenwahl& wahl)
{
    std::function<QString(const QString&)> auswahl;
    // Without a picker `auswahl` stays empty and klasse_suchen never offers a choice; with one,
    // the age class is passed along with the filter.
    if (wahl)
        auswahl = [&](const QString& filter) { return wahl(akid, filter); };
    return klasse_suchen(dm, Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ?", {wknr, akid}),
                         QStringLiteral("GKGEWK"), gewk, auswahl);
}

bool pruefen_jahrgang(Tdm& dm, int wknr, const QString& akid, int jahrgang)
{
    // The age class is compared uppercased and trimmed on the right; a class that is not found, or
    // a failed query, rejects the year.
    auto q = dm.abfrage(Sql("select AKJGMI, AKJGMA from klassen where AKWKNR = ? and upper(AKAKID) = ?",
                            {wknr, gross(rtrim(akid))}));
    if (!q || !q->next())
        return false;
    const int aeltester = q->value(0).toInt();
    const int juengster = q->value(1).toInt();
    // a class without a range admits everybody; otherwise both ends count
    // as written, so the window's defaults 0 and 9999 admit every year too
    if (aeltester == 0 && juengster == 0)
        return true;
    return aeltester <= jahrgang && jahrgang <= juengster;
}

std::optional<Verein> verein_zur_losnummer(Tdm& dm, int wknr, const QString& los)
{
    const QString text = rtrim(los);
    // Text that is not an integer finds no club.
    if (!ist_ganzzahl(text))
        return std::nullopt;
    auto q = dm.abfrage(Sql("select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and VELOS = ?",
                            {wknr, text.trimmed().toLongLong()}));
    if (!q || !q->next())
        return std::nullopt;
    Verein v{q->value(0).toInt(), q->value(1).toString(), q->value(2).toString()};
    // A second club with the same draw number makes the answer ambiguous, so no club is returned.
    if (q->next())
        return std::nullopt;
    return v;
}

Jahrgang jahrgang_lesen(const QString& text)
{
    const QString t = rtrim(text).trimmed();
    bool zahl = false;
    const qint64 n = t.toLongLong(&zahl);
    // Text that is not a number, empty text included, gives error 21003 and year 0.
    if (!zahl)
        return {21003, 0};
    qint64 jahr = n;
    // Two-digit years: "00" gives 2000, 1 to 40 give 2001 to 2040, 41 to 99 give 1941 to 1999;
    // "07" gives 2007 and "85" gives 1985. Any other number is kept as written.
    if (t == QLatin1String("00"))
        jahr = 2000;
    else if (n >= 1 && n <= 40)
        jahr = 2000 + n;
    else if (n >= 41 && n <= 99)
        jahr = 1900 + n;
    // Year 0 (for example "0") passes as no year; 1925 or 2061 give error 31039.
    if (jahr != 0 && (jahr < 1930 || jahr > 2060))
        return {31039, 0};
    return {0, int(jahr)};
}

QString platz_formatieren(const QString& platz)
{
    if (platz.contains(QLatin1Char('.')))
        return platz;
    // A positive value from ziffern_zahl is written with a trailing dot, so 3 becomes "3."; zero
    // or less leaves the text as typed.
    const qint64 zahl = ziffern_zahl(platz);
    return zahl > 0 ? QString::number(zahl) + QLatin1Char('.') : platz;
}

Suchfelder suchfelder_normal(const Suchfelder& felder)
{
    Suchfelder f;
    // typed quotes are stored as acute accents, so they are searched as such
    f.akid = sql_text(gross(rtrim(felder.akid)));
    f.name = sql_text(gross(rtrim(felder.name)));
    f.gewk = sql_text(gross(rtrim(felder.gewk)));
    f.los = rtrim(felder.los);
    // A draw number that is not an integer is dropped, so it adds no condition at all instead of
    // matching nothing.
    if (!ist_ganzzahl(f.los))
        f.los.clear();
    return f;
}

Sql teilnehmer_suche(int wknr, const Suchfelder& felder)
{
    // The join ties each participant to the club with the same competition and draw number; a
    // participant whose draw number has no club row is not found.
    Sql sql("select * from Starter s, Vereine v  where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS  and s.STWKNR = ?",
            {wknr});
    sql += such_bedingungen(felder, QStringLiteral("s."));
    return sql;
}

QString teilnehmer_ordnung(const Tdm& dm)
{
    // Order is by surname, then first name, both through deutsch_sortiert.
    return QStringLiteral(" order by ") + deutsch_sortiert(dm, QStringLiteral("s.STNAME")) + QStringLiteral(", ")
         + deutsch_sortiert(dm, QStringLiteral("s.STVNAM"));
}

int teilnehmer_auswahl_zaehlen(Tdm& dm, int wknr, const Suchfelder& felder)
{
    Sql sql("select count(*) from starter where STWKNR = ?", {wknr});
    // No prefix here: the count runs on starter alone, without the join to the clubs; a failed
    // query counts as zero.
    sql += such_bedingungen(felder, QString());
    const auto anzahl = dm.wert(sql);
    return anzahl ? anzahl->toInt() : 0;
}

namespace {

// Participants of the condition (on starter s) who occupy a slot or a fight of a list.
const char* const in_liste = " and exists (select 1 from wk_liste w where w.WLWKNR = s.STWKNR"
                             " and (w.WLSTNR = s.STSTNR or w.WLBLAU = s.STSTNR or w.WLWEIS = s.STSTNR))";

// Runs `loeschen` unless `bedingung` (on starter s) finds a participant in a
// list; decided under the competition lock, so that no list is generated meanwhile.
Loeschung loeschen_ausser_in_liste(Tdm& dm, int wknr, const Sql& bedingung, const Sql& loeschen, int* geloescht)
{
    // The check and the deletion happen in one transaction under the exclusive competition lock.
    // If any matching participant is in a list, the work returns true without deleting, so the
    // transaction ends without change and InListe is reported.
    bool in_einer_liste = false;
    const bool ok = dm.transaktion_wettkampf(wknr, [&] {
        // The condition uses unqualified columns, which resolve to starter s here and to starter
        // in the delete statement alike.
        const auto treffer = dm.wert(Sql("select count(*) from starter s") + bedingung + Sql(in_liste));
        if (!treffer)
            return false;
        in_einer_liste = treffer->toInt() > 0;
        return in_einer_liste || dm.Execute_SQL(loeschen, geloescht);
    });
    if (!ok)
        return Loeschung::Fehler;
    return in_einer_liste ? Loeschung::InListe : Loeschung::Geloescht;
}

} // namespace

Loeschung teilnehmer_auswahl_loeschen(Tdm& dm, int wknr, const Suchfelder& felder, int* geloescht)
{
    Sql bedingung(" where STWKNR = ?", {wknr});
    bedingung += such_bedingungen(felder, QString());
    return loeschen_ausser_in_liste(dm, wknr, bedingung, Sql("delete from starter") + bedingung, geloescht);
}

namespace {

// The ten columns an update writes, STAKID to STTEXT.
SqlFelder teilnehmer_felder(const Teilnehmer& t)
{
    // Weight that gewicht_lesen cannot read is written empty, and an empty seeding place is
    // written as 0.
    SqlFelder f;
    f.anfuegen(QStringLiteral("STAKID"), QLatin1Char('T'), t.akid);
    f.anfuegen(QStringLiteral("STNAME"), QLatin1Char('T'), t.name);
    f.anfuegen(QStringLiteral("STVNAM"), QLatin1Char('T'), t.vorname);
    f.anfuegen(QStringLiteral("STGEWK"), QLatin1Char('T'), t.gewk);
    f.anfuegen(QStringLiteral("STJG"), QLatin1Char('I'), rtrim(t.jahrgang));
    f.anfuegen(QStringLiteral("STLOS"), QLatin1Char('I'), rtrim(t.los));
    const auto gewicht = gewicht_lesen(t.gewicht);
    f.anfuegen(QStringLiteral("STGEWN"), QLatin1Char('N'), gewicht ? QString::number(*gewicht) : QString());
    f.anfuegen(QStringLiteral("STPLTZ"), QLatin1Char('T'), rtrim(t.platz));
    const QString setz = rtrim(t.setzplatz);
    f.anfuegen(QStringLiteral("STSETZ"), QLatin1Char('I'), setz.isEmpty() ? QStringLiteral("0") : setz);
    f.anfuegen(QStringLiteral("STTEXT"), QLatin1Char('T'), t.text);
    return f;
}

} // namespace

int teilnehmer_speichern(Tdm& dm, int wknr, const Teilnehmer& t, bool neu)
{
    if (!neu) {
        const SqlFelder f = teilnehmer_felder(t);
        // The set list covers all ten columns; the participant is found by competition and number.
        Sql sql = Sql("update starter set ") + f.sql_set_liste(f.anzahl());
        sql.plus(" where STWKNR = ?", wknr);
        sql.plus(" and STSTNR = ?", t.stnr);
        // a participant deleted at another workstation meanwhile is no success
        int geaendert = 0;
        // A number of zero or less fails before any statement runs; success returns the
        // participant's number, failure 0.
        return t.stnr > 0 && dm.Execute_SQL(sql, &geaendert) && geaendert > 0 ? t.stnr : 0;
    }
    // The new number is chosen by einfuegen_mit_lfdn, which calls the lambda again with the next
    // candidate after a key conflict, so the lambda only builds the statement; its result, 0 on
    // failure, is returned.
    return dm.einfuegen_mit_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), QStringLiteral("STWKNR"),
                                 [&](int stnr) {
        SqlFelder f = teilnehmer_felder(t);
        // A new participant starts with sort value 0.
        f.anfuegen(QStringLiteral("STSORT"), QLatin1Char('I'), QStringLiteral("0"));
        f.anfuegen(QStringLiteral("STWKNR"), QLatin1Char('I'), QString::number(wknr));
        f.anfuegen(QStringLiteral("STSTNR"), QLatin1Char('I'), QString::number(stnr));
        return Sql("insert into starter") + f.sql_insert_liste(f.anzahl());
    });
}

bool teilnehmer_in_liste(Tdm& dm, int wknr, int stnr)
{
    const auto treffer = dm.wert(Sql("select count(*) from starter s where STWKNR = ? and STSTNR = ?", {wknr, stnr})
                                 + Sql(in_liste));
    return treffer && treffer->toInt() > 0;
}

QString text_in_liste(int anzahl)
{
    // An `anzahl` of 1 gives the text for one judoka; any other value gives the text for a
    // selection.
    const QString wer = anzahl == 1 ? QStringLiteral("Der Judoka steht in einer Wettkampfliste und kann nicht gelöscht werden.")
                                    : QStringLiteral("Judokas der Auswahl stehen in einer Wettkampfliste; es wurde nichts "
                                                     "gelöscht.");
    return wer + QStringLiteral(" Wer nicht mehr antreten kann, wird über \"Wettkampf\" / \"Streichung (aktueller "
                                "Starter)\" aus der Liste gestrichen.");
}

Loeschung teilnehmer_loeschen(Tdm& dm, int wknr, int stnr)
{
    const Sql bedingung(" where STWKNR = ? and STSTNR = ?", {wknr, stnr});
    return loeschen_ausser_in_liste(dm, wknr, bedingung, Sql("delete from starter") + bedingung, nullptr);
}

bool teilnehmer_zaehlen(Tdm& dm, int wknr)
{
    return dm.transaktion([&] {
        // The counts are read in full before any update runs, so the query is finished first;
        // clubs without participants keep their old VEANZA, since only draw numbers that occur are
        // updated.
        auto q = dm.abfrage(Sql("select STLOS, count(*) as anzahl from starter where STWKNR = ? group by STLOS", {wknr}));
        if (!q)
            return false;
        QList<QPair<int, int>> zahlen;
        while (q->next())
            zahlen.append({q->value(0).toInt(), q->value(1).toInt()});
        for (const auto& [los, anzahl] : zahlen) {
            // Any failed update ends the transaction unsuccessfully, so no count is changed.
            if (!dm.Execute_SQL(Sql("update vereine set VEANZA = ? where VEWKNR = ? and VELOS = ?", {anzahl, wknr, los})))
                return false;
        }
        return true;
    });
}

std::optional<Feldaktivierung> lies_feldaktivierung(Tdm& dm, int wknr)
{
    auto q = dm.abfrage(Sql("select WKFLDJ, WKFLDL, WKFLDP, WKFLDB, WKFLDS from wettkampf where WKWKNR = ?", {wknr}));
    // A missing competition or a failed query gives no flags; each column counts as on when
    // positive.
    if (!q || !q->next())
        return std::nullopt;
    Feldaktivierung f;
    f.jahrgang = q->value(0).toInt() > 0;
    f.gewicht = q->value(1).toInt() > 0;
    f.platz = q->value(2).toInt() > 0;
    f.bemerkung = q->value(3).toInt() > 0;
    f.setzplatz = q->value(4).toInt() > 0;
    return f;
}

bool schreibe_feldaktivierung(Tdm& dm, int wknr, const Feldaktivierung& f)
{
    // Each flag is stored as 1 or 0.
    return dm.Execute_SQL(Sql("update wettkampf set WKFLDJ = ?, WKFLDL = ?, WKFLDP = ?, WKFLDB = ?, WKFLDS = ? "
                              "where WKWKNR = ?",
                              {int(f.jahrgang), int(f.gewicht), int(f.platz), int(f.bemerkung), int(f.setzplatz), wknr}));
}
