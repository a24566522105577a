/*
 * Builds the text lines of the outgoing lists. ergebnis_export starts with the header lines, a
 * "START;WKNR;" line and a separator. It then collects one Abschnitt per chosen section, each with
 * a tag, two protocol texts and a reader that turns query rows or the medal table into field
 * lists. abschnitt_schreiben writes the sections in the order they were added: "START;" plus the
 * tag, one tag-prefixed line per record, then a separator. The first reader that fails ends the
 * whole export with nullopt, so no partial file is handed back. losliste_zeilen and judoka_zeilen
 * each run one query and return a caption line followed by semicolon-joined rows.
 */
#include "exchange/listen_export.h"

#include "core/hilfen.h"
#include "core/medaillenspiegel.h"
#include "exchange/kv_format.h"

#include <QSqlRecord>

namespace {

// One column of a result row, found by its column name and formatted by kv_feldwert the way the
// file expects.
QString wert(const QSqlRecord& r, const char* spalte)
{
    return kv_feldwert(r.value(QString::fromLatin1(spalte)));
}

// A fighter "Name, Vorname" and his club "Verein/Verband", both empty
// when the position is still empty.
QStringList kaempfer(const QSqlRecord& r, const QString& seite)
{
    // The column names are built from prefix and side, e.g. "STNAME_Blau". The name is tested
    // after rtrim, so a name of blanks counts as empty. Two fields come back in every case, so
    // each record keeps the same field count.
    const QString name = rtrim(r.value(QStringLiteral("STNAME_") + seite).toString());
    if (name.isEmpty())
        return {QString(), QString()};
    // The club field joins club and association with "/", so club "TSV" in association "BY" gives
    // "TSV/BY".
    return {kv_feldwert(name + QStringLiteral(", ") + r.value(QStringLiteral("STVNAM_") + seite).toString()),
            kv_feldwert(r.value(QStringLiteral("VENAME_") + seite).toString() + QLatin1Char('/')
                        + r.value(QStringLiteral("VEVERB_") + seite).toString())};
}

// The record fields of a section, one list per record; nullopt when a query fails.
using Saetze = std::optional<QList<QStringList>>;

// The reader runs only when the section is written, so queries run in the order in which the
// sections were appended.
struct Abschnitt {
    QString tag;
    QString beginn;     // protocol line before the section
    QString ende;       // protocol line after it, followed by the count
    std::function<Saetze(Tdm&)> lesen;
};

// A section whose records are the rows of `sql`.
std::function<Saetze(Tdm&)> aus_abfrage(const Sql& sql, std::function<QStringList(const QSqlRecord&)> felder)
{
    // sql and felder are captured by value because the reader is called after aus_abfrage has
    // returned. A query that fails gives nullopt; a query with no rows gives an empty list, which
    // is written as a section with 0 records.
    return [sql, felder = std::move(felder)](Tdm& dm) -> Saetze {
        auto q = dm.abfrage(sql);
        if (!q)
            return std::nullopt;
        QList<QStringList> saetze;
        while (q->next())
            saetze.append(felder(q->record()));
        return saetze;
    };
}

// The medal table as printed: places read as numbers, so "10." is no first place.
Saetze medaillen(Tdm& dm, int wknr)
{
    // Each record has the short code, the association, then the five place counts and the
    // participant count as plain integers, eight fields in all.
    const auto spiegel = lies_medaillenspiegel(dm, wknr);
    if (!spiegel)
        return std::nullopt;
    QList<QStringList> saetze;
    for (const Medaillenzeile& z : spiegel->zeilen) {
        QStringList f{kv_feldwert(z.kuerzel), kv_feldwert(z.verband)};
        for (const int n : {z.p1, z.p2, z.p3, z.p5, z.p7, z.teilnehmer})
            f.append(QString::number(n));
        saetze.append(f);
    }
    return saetze;
}

// The place of a participant as its number ("10" for "10.", "3" for "3.2"), empty without one.
QString platz_feld(const QSqlRecord& r)
{
    // Only a positive place number is written; a place that platz_nummer reads as 0 or less leaves
    // the field empty.
    const int platz = platz_nummer(r.value(QStringLiteral("STPLTZ")).toString());
    return platz > 0 ? QString::number(platz) : QString();
}

// The protocol gets a blank line and the section's start text before anything is read. The count
// is added to the end text, e.g. "STARTER .... 12 Sätze".
bool abschnitt_schreiben(Tdm& dm, const Abschnitt& a, QStringList& zeilen, const Lauf& lauf)
{
    lauf.schreibe(QString());
    lauf.schreibe(a.beginn);
    zeilen.append(QStringLiteral("START;") + a.tag);
    // On failure the "START;" line is already in zeilen, but the caller then returns nullopt and
    // drops all the lines.
    const Saetze saetze = a.lesen(dm);
    if (!saetze)
        return false;
    for (const QStringList& felder : *saetze)
        zeilen.append((QStringList{a.tag} + felder).join(QLatin1Char(';')));
    zeilen.append(kv_trennlinie());
    lauf.schreibe(a.ende + QString::number(saetze->size()) + QStringLiteral(" Sätze"));
    return true;
}

} // namespace

std::optional<QStringList> ergebnis_export(Tdm& dm, int wknr, const Exportauswahl& auswahl, int datum, const Lauf& lauf)
{
    QStringList zeilen = kv_kopfzeilen(datum);
    zeilen.append(QStringLiteral("START;WKNR;") + QString::number(wknr));
    zeilen.append(kv_trennlinie());
    lauf.schreibe(QStringLiteral("Export beginnt"));

    // Sections are appended in a fixed order: associations, participants, then lists, protocol and
    // medal table. The reading side therefore meets them in that order.
    QList<Abschnitt> abschnitte;
    if (auswahl.verband)
        abschnitte.append({QStringLiteral("TAB_VERBAND"), QStringLiteral("Export Tabelle >VERBAND<"),
                           QStringLiteral("Tabelle >VERBAND< .... "),
                           aus_abfrage(Sql("select TPKEY, TPBEZ from tabpos where upper(TPTAB) = 'VERBAND' order by TPKEY"),
                                       [](const QSqlRecord& r) { return QStringList{wert(r, "TPKEY"), wert(r, "TPBEZ")}; })});
    if (auswahl.starter)
        abschnitte.append({QStringLiteral("TAB_STARTER"), QStringLiteral("Export Starter (Name, Verein und Platz)"),
                           QStringLiteral("STARTER .... "),
                           aus_abfrage(Sql("select * from starter inner join vereine  on STWKNR = VEWKNR and STLOS = VELOS  "
                                           "where STWKNR = ? order by STSTNR", {wknr}),
                                       [](const QSqlRecord& r) {
                                           return QStringList{wert(r, "STSTNR"), wert(r, "STNAME"), wert(r, "STVNAM"),
                                                              wert(r, "STJG"),   wert(r, "STAKID"), wert(r, "STGEWK"),
                                                              wert(r, "STLOS"),  platz_feld(r),     wert(r, "STTEXT"),
                                                              wert(r, "VENAME"), wert(r, "VEVERB")};
                                       })});
    // The single "liste" choice brings in three sections: competition lists, fight protocol and
    // medal table.
    if (auswahl.liste) {
        abschnitte.append({QStringLiteral("TAB_LISTE"), QStringLiteral("Export Wettkampflisten"),
                           QStringLiteral("Wettkampflisten .... "),
                           aus_abfrage(Sql("select * from V_wkliste_export  where WLWKNR = ? order by WLAKID, WLGEWK, WLLPOS",
                                           {wknr}),
                                       [](const QSqlRecord& r) {
                                           // Each list record has 17 fields: ten WL columns, name
                                           // and club for Blau and for Weiss, WLLTYP, then name
                                           // and club of the winner.
                                           QStringList f{wert(r, "WLAKID"), wert(r, "WLGEWK"), wert(r, "WLLPOS"),
                                                         wert(r, "WLSTNR"), wert(r, "WLWRTG"), wert(r, "WLZEIT"),
                                                         wert(r, "WLBLAU"), wert(r, "WLWEIS"), wert(r, "WLSTAT"),
                                                         wert(r, "WLTEXT")};
                                           f += kaempfer(r, QStringLiteral("Blau"));
                                           f += kaempfer(r, QStringLiteral("Weiss"));
                                           f.append(wert(r, "WLLTYP"));
                                           f += kaempfer(r, QStringLiteral("Sieger"));
                                           return f;
                                       })});
        abschnitte.append({QStringLiteral("TAB_PROTOKOLL"), QStringLiteral("Export Wettkampfprotokoll"),
                           QStringLiteral("Wettkampfprotokolle .... "),
                           aus_abfrage(Sql("select * from wk_protokoll  where WPWKNR = ? and WPSTAT = 0 "
                                           "order by WPAKID, WPGEWK, WPLPOS, WPZEIT", {wknr}),
                                       [](const QSqlRecord& r) {
                                           // The protocol takes only rows with WPSTAT = 0. WPZEIT
                                           // is written as the text from sekunden_text, not as the
                                           // stored integer.
                                           return QStringList{wert(r, "WPAKID"), wert(r, "WPGEWK"), wert(r, "WPLPOS"),
                                                              sekunden_text(r.value(QStringLiteral("WPZEIT")).toInt(), false),
                                                              wert(r, "WPTEXT")};
                                       })});
        abschnitte.append({QStringLiteral("TAB_MEDAILLEN"), QStringLiteral("Export Medaillenspiegel"),
                           QStringLiteral("Medaillenspiegel .... "),
                           [wknr](Tdm& d) { return medaillen(d, wknr); }});
    }
    // The first section whose reader fails stops the export, and the sections still to come are
    // not read.
    for (const Abschnitt& a : abschnitte)
        if (!abschnitt_schreiben(dm, a, zeilen, lauf))
            return std::nullopt;
    lauf.schreibe(QStringLiteral("Export beendet"));
    return zeilen;
}

std::optional<QStringList> losliste_zeilen(Tdm& dm, int wknr)
{
    // Fields are taken by position 0 to 4, so the order of the select list must match the caption
    // "Los;Verein;Verband;gemeldet;anwesend".
    auto q = dm.abfrage(Sql("select VELOS, VENAME, VEVERB, VEMLDG, VEANZA from Vereine where VEWKNR = ? order by VELOS",
                            {wknr}));
    if (!q)
        return std::nullopt;
    QStringList zeilen{QStringLiteral("Los;Verein;Verband;gemeldet;anwesend")};
    while (q->next()) {
        QStringList f;
        for (int i = 0; i < 5; ++i)
            f.append(kv_feldwert(q->value(i)));
        zeilen.append(f.join(QLatin1Char(';')));
    }
    return zeilen;
}

// The query comes from the caller and its columns are read by name, so it must supply STAKID,
// STGEWK, STNAME, STVNAM, STPLTZ, VENAME, VEVERB and STJG. Unlike the results export, STPLTZ is
// written as stored here, not as a place number.
std::optional<QStringList> judoka_zeilen(Tdm& dm, const Sql& auswahl)
{
    auto q = dm.abfrage(auswahl);
    if (!q)
        return std::nullopt;
    QStringList zeilen{QStringLiteral("AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.")};
    while (q->next()) {
        const QSqlRecord r = q->record();
        zeilen.append(QStringList{wert(r, "STAKID"), wert(r, "STGEWK"), wert(r, "STNAME"), wert(r, "STVNAM"),
                                  wert(r, "STPLTZ"), wert(r, "VENAME"), wert(r, "VEVERB"), wert(r, "STJG")}
                          .join(QLatin1Char(';')));
    }
    return zeilen;
}
