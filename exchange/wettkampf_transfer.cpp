/*
 * Writes a competition's tables out as tagged record lines and reads such lines back into the
 * database. For export, records_schreiben runs one select per section (WK, then AK, GK, VE, ST)
 * and joins each row's values with ";" in the order of the shared field lists, with a separator
 * after each section and the end line at the close. For import, import_wettkampf builds a
 * Wettkampfimport that first refuses a file without end line (or without WK record when merging).
 * It then handles every line in one transaction: zeile picks the field list and insert method by
 * the line's two-letter tag, and satz_lesen checks the fields. The lot numbers that insert_ve maps
 * in m_lose are read by insert_st, so VE records must come before ST records, which is the order
 * the export writes.
 */
#include "exchange/wettkampf_transfer.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/textpruefung.h"
#include "core/zahleingaben.h"
#include "exchange/kv_format.h"
#include "exchange/startnummern.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// Field types of a record: T text (quotes escaped), C code, I integer,
// B fee, G body weight.
struct Feld {
    const char* spalte;
    char typ;
};

// Each list's order is both the select's column order and the field order of a record line:
// records_schreiben reads value i for field i, satz_lesen returns the values in this order, and
// the insert methods address them by that index (insert_wk takes WKDATU as s.text(3)).
const QList<Feld> wk_felder{{"WKWKNR", 'I'}, {"WKBEZ", 'T'},  {"WKORT", 'T'},  {"WKDATU", 'I'},
                            {"WKLTG", 'T'},  {"WKSGLD", 'B'}, {"WKTEXT", 'T'}, {"WKFLDJ", 'I'},
                            {"WKFLDP", 'I'}, {"WKFLDL", 'I'}, {"WKFLDB", 'I'}};
const QList<Feld> ak_felder{{"AKAKID", 'C'}, {"AKGEWT", 'T'}, {"AKJGMI", 'I'},
                            {"AKJGMA", 'I'}, {"AKTEXT", 'T'}, {"AKMW", 'C'}};
const QList<Feld> gk_felder{{"GKAKID", 'C'}, {"GKGEWK", 'C'}, {"GKSORT", 'I'}, {"GKTEXT", 'T'}, {"GKGEWN", 'I'}};
const QList<Feld> ve_felder{{"VELOS", 'I'},  {"VENAME", 'T'},     {"VEVERB", 'T'}, {"VETEXT", 'T'},
                            {"VEORT", 'T'},  {"VENAME_UPC", 'T'}, {"VEMLDG", 'I'}};
const QList<Feld> st_felder{{"STAKID", 'C'}, {"STNAME", 'T'}, {"STVNAM", 'T'}, {"STGEWK", 'C'}, {"STJG", 'I'},
                            {"STLOS", 'I'},  {"STSETZ", 'I'}, {"STTEXT", 'T'}, {"STPLTZ", 'C'}, {"STGEWN", 'G'}};

// The column part of a select, e.g. "AKAKID, AKGEWT, AKJGMI, AKJGMA, AKTEXT, AKMW" for ak_felder,
// in the order in which records_schreiben reads the values back by index.
QString spalten(const QList<Feld>& felder)
{
    QStringList namen;
    for (const Feld& f : felder)
        namen.append(QString::fromLatin1(f.spalte));
    return namen.join(QStringLiteral(", "));
}

// One record line per row of `sql`; the number of rows, nullopt when the query fails.
std::optional<int> records_schreiben(Tdm& dm, const QString& tag, const QList<Feld>& felder, const Sql& sql,
                                     QStringList& zeilen)
{
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    int anzahl = 0;
    while (q->next()) {
        ++anzahl;
        QStringList werte{tag};
        for (int i = 0; i < felder.size(); ++i) {
            const QVariant wert = q->value(i);
            // Text fields go through kv_text and every other type through kv_feldwert, so a code
            // field ('C') is written without the text treatment.
            werte.append(felder[i].typ == 'T' ? kv_text(wert.toString()) : kv_feldwert(wert));
        }
        // Each record line begins with its tag, e.g. "AK;U15m;...", which zeile reads back by its
        // first two characters, and satz_lesen expects the ';' at index 2.
        zeilen.append(werte.join(QLatin1Char(';')));
    }
    return anzahl;
}

} // namespace

// Builds the file in the order header lines, WK record, separator, then AK, GK, VE and ST sections
// each followed by a separator, and finally the end line; the import relies on the VE records
// coming before the ST records. Any failing query returns nullopt and drops the lines collected so
// far.
std::optional<QStringList> wettkampf_zeilen(Tdm& dm, int wknr, const QString& akid, int datum, bool* ohne_wk)
{
    // "*" selects every class; any other value restricts AK, GK and ST by their class column,
    // while the VE section is always written whole.
    const bool alle = akid == QLatin1String("*");
    QStringList zeilen = kv_kopfzeilen(datum);
    const QString trenner = kv_trennlinie();

    const auto wk = records_schreiben(
        dm, QStringLiteral("WK"), wk_felder,
        Sql(QStringLiteral("select %1 from wettkampf where WKWKNR = ?").arg(spalten(wk_felder)), {wknr}), zeilen);
    if (!wk)
        return std::nullopt;
    // The file is still written without a competition row; imported as "neu" such a file gives
    // 303, and with "Mischen" it is refused for its missing WK record.
    if (ohne_wk)
        *ohne_wk = *wk == 0;
    zeilen.append(trenner);

    // A section's select for this competition, with the class filter added only for a single class
    // and the ordering appended last; e.g. GK for class U15m becomes "... where GKWKNR = ? and
    // GKAKID = ? order by GKAKID, GKSORT".
    auto mit_klasse = [&](const QString& text, const QString& spalte, const QString& ordnung) {
        Sql sql(text, {wknr});
        if (!alle)
            sql.plus(QStringLiteral(" and %1 = ?").arg(spalte), akid);
        sql += QStringLiteral(" order by ") + ordnung;
        return sql;
    };
    const struct {
        QString tag;
        const QList<Feld>& felder;
        Sql sql;
    } abschnitte[] = {
        {QStringLiteral("AK"), ak_felder,
         mit_klasse(QStringLiteral("select %1 from klassen where AKWKNR = ?").arg(spalten(ak_felder)),
                    QStringLiteral("AKAKID"), QStringLiteral("AKAKID"))},
        {QStringLiteral("GK"), gk_felder,
         mit_klasse(QStringLiteral("select %1 from gew_klassen where GKWKNR = ?").arg(spalten(gk_felder)),
                    QStringLiteral("GKAKID"), QStringLiteral("GKAKID, GKSORT"))},
        {QStringLiteral("VE"), ve_felder,
         Sql(QStringLiteral("select %1 from vereine where VEWKNR = ? order by VELOS").arg(spalten(ve_felder)), {wknr})},
        {QStringLiteral("ST"), st_felder,
         mit_klasse(QStringLiteral("select %1 from starter where STWKNR = ?").arg(spalten(st_felder)),
                    QStringLiteral("STAKID"), QStringLiteral("STSTNR"))},
    };
    // Every section gets its separator, even when it has no rows.
    for (const auto& a : abschnitte) {
        if (!records_schreiben(dm, a.tag, a.felder, a.sql, zeilen))
            return std::nullopt;
        zeilen.append(trenner);
    }
    // The end line closes the file; the import refuses any file without it.
    zeilen.append(kv_endzeile());
    return zeilen;
}

namespace {

// A record's fields checked against their types: numbers must be numbers
// (empty counts as 0), texts must fit their columns.
struct Satz {
    // The checked values in field order, numbers already in their stored form; filling stops at
    // the first failing field.
    QStringList werte;
    QString fehler;

    // An index beyond the values gives an empty string instead of failing.
    QString text(int i) const { return werte.value(i); }
};

// A number field as it is stored; nullopt and the reason in `fehler` when
// the text is none or out of the column's range.
std::optional<QString> zahl_lesen(const QString& spalte, char typ, const QString& text, QString& fehler)
{
    // Integers are only checked and kept as written; fees ('B') go through betrag_lesen and
    // betrag_sql, body weights ('G') through gewicht_lesen and are written with up to 15
    // significant digits.
    if (typ == 'I') {
        if (kv_ganzzahl(text))
            return text;
        fehler = spalte + QStringLiteral(" ist keine ganze Zahl: ") + text;
        return std::nullopt;
    }
    const auto wert = typ == 'B' ? betrag_lesen(text) : gewicht_lesen(text);
    if (wert)
        return typ == 'B' ? betrag_sql(*wert) : QString::number(*wert, 'g', 15);
    // The message tells a decimal that the type's reader rejects ("nicht zulässig") apart from a
    // text that is no number at all.
    fehler = spalte + (dezimal_lesen(text) ? QStringLiteral(" ist nicht zulässig: ")
                                           : QStringLiteral(" ist keine Zahl: "))
           + text;
    return std::nullopt;
}

// Splits a record line after its two-letter tag and the ';' at index 2, then checks the fields in
// order and stops at the first that fails. Text and code fields are checked against the column's
// width in `tabelle`; number fields are converted by zahl_lesen.
Satz satz_lesen(Tdm& dm, const QString& tabelle, const QString& zeile, const QList<Feld>& felder)
{
    Satz s;
    if (zeile.size() < 3 || zeile.at(2) != QLatin1Char(';')) {
        s.fehler = QStringLiteral("kein \";\" nach der Satzart");
        return s;
    }
    // mid(3) drops the tag and its separator, so teile[0] is the record's first field, e.g. "U15m"
    // for "AK;U15m;...".
    const QStringList teile = zeile.mid(3).split(QLatin1Char(';'));
    // Only too few fields fail (e.g. "4 statt 6 Felder"); fields beyond the list are ignored.
    if (teile.size() < felder.size()) {
        s.fehler = QString::number(teile.size()) + QStringLiteral(" statt ") + QString::number(felder.size())
                 + QStringLiteral(" Felder");
        return s;
    }
    for (int i = 0; i < felder.size(); ++i) {
        const QString spalte = QString::fromLatin1(felder[i].spalte);
        QString wert = teile[i];
        if (felder[i].typ == 'T' || felder[i].typ == 'C') {
            s.fehler = text_fehler(spalte, wert, dm.spaltenbreite(tabelle, spalte));
        } else {
            // an empty number is 0, as older files write a missing value
            wert = wert.trimmed();
            const auto zahl = zahl_lesen(spalte, felder[i].typ, wert.isEmpty() ? QStringLiteral("0") : wert, s.fehler);
            // On failure the value becomes empty, but s.fehler now holds the reason, so the check
            // below ends the loop.
            wert = zahl.value_or(QString());
        }
        if (!s.fehler.isEmpty())
            return s;
        s.werte.append(wert);
    }
    return s;
}

// Holds the state of one import run: whether a competition exists to take the records, the start
// number allocator for it, the lot map that VE records fill and ST records read, the record count
// and the first error. It refers to the database, the runtime values and the run's protocol, which
// must outlive it.
class Wettkampfimport {
public:
    Wettkampfimport(Tdm& dm, Laufzeitwerte& lw, bool mischen, const Lauf& lauf)
        : m_dm(dm), m_lw(lw), m_mischen(mischen), m_lauf(lauf)
    {
    }

    Importergebnis ausfuehren(const QStringList& zeilen);

private:
    bool zeile(const QString& text);
    bool insert_wk(const Satz& s);
    bool insert_ak(const Satz& s);
    bool insert_gk(const Satz& s);
    bool insert_ve(const Satz& s);
    bool insert_st(const Satz& s);
    bool einfuegen(const QString& tabelle, const SqlFelder& f);
    int wknr() const { return m_lw.wknr(); }

    Tdm& m_dm;
    Laufzeitwerte& m_lw;
    bool m_mischen;
    // Set up by insert_wk for a new competition, or by the first ST record when merging; each
    // further WK record replaces it.
    std::optional<Startnummern> m_nummern;
    QHash<qint64, qint64> m_lose;   // the file's lot number -> the club's, as VEALOS holds it
    const Lauf& m_lauf;
    // Set by a successful WK record; without "Mischen" the records before it are skipped, and a
    // run without one ends with 303.
    bool m_wk_da = false;
    // Set when the user stops the run, so that a stop (2002) is told apart from a failure (19905)
    // after the rollback.
    bool m_abgebrochen = false;
    // The reason of the failing record or statement, written to the protocol together with its
    // line number.
    QString m_fehler;
    // Counts records whose handler succeeded, including AK and GK records skipped because they
    // were already present.
    int m_saetze = 0;
    QStringList m_protokoll;
};

// Runs one insert built from the collected fields and keeps the database's message on failure for
// ausfuehren to report.
bool Wettkampfimport::einfuegen(const QString& tabelle, const SqlFelder& f)
{
    const bool ok = m_dm.Execute_SQL(Sql(QStringLiteral("insert into ") + tabelle) + f.sql_insert_liste(f.anzahl()));
    if (!ok)
        m_fehler = m_dm.letzter_fehler();
    return ok;
}

// Creates a new competition from a WK record. einfuegen_mit_lfdn hands the new number to the
// lambda, so the file's WKWKNR (field 0) is never used. User, date and time fill both the change
// columns and the creation columns.
bool Wettkampfimport::insert_wk(const Satz& s)
{
    const QString user = m_lw.akt_user.left(30);
    const QString tag = QString::number(heute());
    const QString zeit = QString::number(jetzt());
    const int nr = m_dm.einfuegen_mit_lfdn(QStringLiteral("wettkampf"), QStringLiteral("WKWKNR"), QStringLiteral("*"),
                                           [&](int neu) {
        SqlFelder f;
        f.anfuegen(QStringLiteral("WKBEZ"), 'T', s.text(1));
        f.anfuegen(QStringLiteral("WKDATU"), 'I', s.text(3));
        f.anfuegen(QStringLiteral("WKORT"), 'T', s.text(2));
        f.anfuegen(QStringLiteral("WKLTG"), 'T', s.text(4));
        f.anfuegen(QStringLiteral("WKSGLD"), 'N', s.text(5));
        f.anfuegen(QStringLiteral("WKTEXT"), 'T', s.text(6));
        f.anfuegen(QStringLiteral("WKUSER"), 'T', user);
        f.anfuegen(QStringLiteral("WKAEDA"), 'I', tag);
        f.anfuegen(QStringLiteral("WKAETI"), 'I', zeit);
        f.anfuegen(QStringLiteral("WKWKNR"), 'I', QString::number(neu));
        f.anfuegen(QStringLiteral("WKERUS"), 'T', user);
        f.anfuegen(QStringLiteral("WKERDA"), 'I', tag);
        f.anfuegen(QStringLiteral("WKERTI"), 'I', zeit);
        f.anfuegen(QStringLiteral("WKFLDJ"), 'I', s.text(7));
        f.anfuegen(QStringLiteral("WKFLDP"), 'I', s.text(8));
        f.anfuegen(QStringLiteral("WKFLDL"), 'I', s.text(9));
        f.anfuegen(QStringLiteral("WKFLDB"), 'I', s.text(10));
        return Sql("insert into wettkampf") + f.sql_insert_liste(f.anzahl());
    });
    // A number of zero or less means the insert failed.
    if (nr <= 0) {
        m_fehler = m_dm.letzter_fehler();
        return false;
    }
    m_lw.akt_wknr = QString::number(nr);
    m_lw.akt_wkbez = s.text(1);
    m_wk_da = true;
    // A later WK record in the same file gets a fresh allocator for its own competition, and the
    // lot mapping of the previous one is cleared.
    m_nummern.emplace(m_dm, nr);
    m_lose.clear();
    m_lauf.schreibe(QStringLiteral("Wettkampf ") + m_lw.akt_wknr + QStringLiteral(" angelegt"));
    return true;
}

// An age class that the competition already has is kept unchanged and the record counts as done,
// which is what happens when a file is merged into a competition that has the class.
bool Wettkampfimport::insert_ak(const Satz& s)
{
    const int da = m_dm.anzahl_Saetze(Sql("select AKAKID from klassen where AKWKNR = ? and AKAKID = ?", {wknr(), s.text(0)}));
    if (da > 0)
        return true;
    SqlFelder f;
    f.anfuegen(QStringLiteral("AKGEWT"), 'T', s.text(1));
    f.anfuegen(QStringLiteral("AKJGMI"), 'I', s.text(2));
    f.anfuegen(QStringLiteral("AKJGMA"), 'I', s.text(3));
    f.anfuegen(QStringLiteral("AKTEXT"), 'T', s.text(4));
    f.anfuegen(QStringLiteral("AKMW"), 'T', s.text(5));
    f.anfuegen(QStringLiteral("AKWKNR"), 'I', m_lw.akt_wknr);
    f.anfuegen(QStringLiteral("AKAKID"), 'T', s.text(0));
    return einfuegen(QStringLiteral("klassen"), f);
}

// The same rule for a weight class, keyed by age class and weight class; GKSTAT starts at 0 and
// the record's GKGEWN (field 4) is taken over.
bool Wettkampfimport::insert_gk(const Satz& s)
{
    const int da = m_dm.anzahl_Saetze(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                          {wknr(), s.text(0), s.text(1)}));
    if (da > 0)
        return true;
    SqlFelder f;
    f.anfuegen(QStringLiteral("GKWKNR"), 'I', m_lw.akt_wknr);
    f.anfuegen(QStringLiteral("GKAKID"), 'T', s.text(0));
    f.anfuegen(QStringLiteral("GKGEWK"), 'T', s.text(1));
    f.anfuegen(QStringLiteral("GKSTAT"), 'I', QStringLiteral("0"));
    f.anfuegen(QStringLiteral("GKSORT"), 'I', s.text(2));
    f.anfuegen(QStringLiteral("GKGEWN"), 'I', s.text(4));
    f.anfuegen(QStringLiteral("GKTEXT"), 'T', s.text(3));
    return einfuegen(QStringLiteral("gew_klassen"), f);
}

// Maps a club of the file onto a club of the competition by name. Rows with VEALOS of 0 or less,
// or equal to the file's lot number, qualify, and the lowest VELOS wins. A row with a nonzero
// VEALOS is used as it is, while a row with 0 gets the file's lot number stored in VEALOS. Without
// a match a new club is inserted. Every path records file lot to club lot in m_lose for the ST
// records.
bool Wettkampfimport::insert_ve(const Satz& s)
{
    const qint64 los_datei = s.text(0).toLongLong();
    const QString name = s.text(1);
    auto q = m_dm.abfrage(Sql("select VELOS, VEALOS from vereine where VEWKNR = ? and VENAME = ? "
                              "and ( VEALOS <= 0  or VEALOS = ? ) order by VELOS",
                              {wknr(), sql_text(name), los_datei}));
    if (!q) {
        m_fehler = m_dm.letzter_fehler();
        return false;
    }
    if (q->next()) {
        const qint64 los = q->value(0).toLongLong();
        if (q->value(1).toLongLong() != 0) {
            m_lose.insert(los_datei, los);
            return true;
        }
        q.reset();
        if (!m_dm.Execute_SQL(Sql("update vereine set VEALOS = ? where VEWKNR = ? and   VELOS  = ?",
                                  {los_datei, wknr(), los}))) {
            m_fehler = m_dm.letzter_fehler();
            return false;
        }
        m_lose.insert(los_datei, los);
        m_lauf.schreibe(QStringLiteral("Verein ") + name + QStringLiteral(" gefunden (LosNr ") + QString::number(los)
                        + QStringLiteral(") --> alte Losnummer: ") + QString::number(los_datei));
        return true;
    }
    q.reset();
    // A new club keeps the file's lot number when it is free and otherwise takes the next free
    // one: file lot 3 with lots 3 and 4 taken gives 5, and a lot of 0 or less starts the search at
    // 1.
    qint64 los = qMax<qint64>(los_datei, 1);
    while (m_dm.anzahl_Saetze(Sql("select VELOS from vereine where VEWKNR = ? and VELOS = ?", {wknr(), los})) > 0)
        ++los;
    SqlFelder f;
    f.anfuegen(QStringLiteral("VENAME"), 'T', name);
    f.anfuegen(QStringLiteral("VEVERB"), 'T', s.text(2));
    f.anfuegen(QStringLiteral("VEMLDG"), 'I', s.text(6));
    f.anfuegen(QStringLiteral("VEANZA"), 'I', QStringLiteral("0"));
    f.anfuegen(QStringLiteral("VESGLD"), 'I', QStringLiteral("0"));
    f.anfuegen(QStringLiteral("VEPKTE"), 'I', QStringLiteral("0"));
    f.anfuegen(QStringLiteral("VETEXT"), 'T', s.text(3));
    f.anfuegen(QStringLiteral("VENAME_UPC"), 'T', s.text(5));
    f.anfuegen(QStringLiteral("VEWKNR"), 'I', m_lw.akt_wknr);
    f.anfuegen(QStringLiteral("VELOS"), 'I', QString::number(los));
    // VEALOS keeps the file's lot number, so a later VE record with the same name and the same
    // nonzero lot in this run finds this row again.
    f.anfuegen(QStringLiteral("VEALOS"), 'I', QString::number(los_datei));
    f.anfuegen(QStringLiteral("VEORT"), 'T', s.text(4));
    if (!einfuegen(QStringLiteral("vereine"), f))
        return false;
    m_lose.insert(los_datei, los);
    m_lauf.schreibe(QStringLiteral("Verein ") + name + QStringLiteral(" angelegt (LosNr ") + QString::number(los)
                    + QStringLiteral(") --> alte Losnummer: ") + QString::number(los_datei));
    return true;
}

bool Wettkampfimport::insert_st(const Satz& s)
{
    // the clubs of this run are the only ones with a mapping (VEALOS was reset)
    const qint64 datei_los = s.text(5).toLongLong();
    // A participant's lot goes through the mapping, and a lot that no VE record mapped stays as in
    // the file: file lot 3 mapped to club 5 is stored as 5, an unmapped 7 as 7.
    const QString los = QString::number(m_lose.value(datei_los, datei_los));
    // When merging, no WK record has created the allocator, so the first participant creates it
    // for the loaded competition.
    if (!m_nummern)
        m_nummern.emplace(m_dm, wknr());
    // The allocator hands a start number to the lambda, which builds the insert with it; a result
    // of zero or less is a failure.
    const int nr = m_nummern->einfuegen([&](int stnr) {
        SqlFelder f;
        f.anfuegen(QStringLiteral("STAKID"), 'T', s.text(0));
        f.anfuegen(QStringLiteral("STNAME"), 'T', s.text(1));
        f.anfuegen(QStringLiteral("STVNAM"), 'T', s.text(2));
        f.anfuegen(QStringLiteral("STGEWK"), 'T', s.text(3));
        f.anfuegen(QStringLiteral("STJG"), 'I', s.text(4));
        f.anfuegen(QStringLiteral("STLOS"), 'I', los);
        f.anfuegen(QStringLiteral("STGEWN"), 'N', s.text(9));
        f.anfuegen(QStringLiteral("STPLTZ"), 'T', s.text(8));
        f.anfuegen(QStringLiteral("STWKNR"), 'I', m_lw.akt_wknr);
        f.anfuegen(QStringLiteral("STSTNR"), 'I', QString::number(stnr));
        f.anfuegen(QStringLiteral("STTEXT"), 'T', s.text(7));
        f.anfuegen(QStringLiteral("STSETZ"), 'I', s.text(6));
        return Sql("insert into starter") + f.sql_insert_liste(f.anzahl());
    });
    if (nr <= 0)
        m_fehler = m_dm.letzter_fehler();
    return nr > 0;
}

// Picks a field list, table and insert method by the line's first two characters; a line with any
// other start passes without being counted.
bool Wettkampfimport::zeile(const QString& text)
{
    const QString tag = text.left(2);
    const QList<Feld>* felder = nullptr;
    QString tabelle;
    bool (Wettkampfimport::*handler)(const Satz&) = nullptr;
    if (tag == QLatin1String("WK")) {
        // When merging, the file's WK record is skipped, so the loaded competition keeps its own
        // number and data.
        if (m_mischen)
            return true;
        felder = &wk_felder;
        tabelle = QStringLiteral("wettkampf");
        handler = &Wettkampfimport::insert_wk;
    } else if (tag == QLatin1String("AK")) {
        felder = &ak_felder;
        tabelle = QStringLiteral("klassen");
        handler = &Wettkampfimport::insert_ak;
    } else if (tag == QLatin1String("GK")) {
        felder = &gk_felder;
        tabelle = QStringLiteral("gew_klassen");
        handler = &Wettkampfimport::insert_gk;
    } else if (tag == QLatin1String("VE")) {
        felder = &ve_felder;
        tabelle = QStringLiteral("vereine");
        handler = &Wettkampfimport::insert_ve;
    } else if (tag == QLatin1String("ST")) {
        felder = &st_felder;
        tabelle = QStringLiteral("starter");
        handler = &Wettkampfimport::insert_st;
    } else {
        return true;   // header and separator lines
    }
    // Without "Mischen", records before the first WK record have no competition to go into and are
    // skipped without being counted.
    if (!m_mischen && !m_wk_da && handler != &Wettkampfimport::insert_wk)
        return true;
    const Satz s = satz_lesen(m_dm, tabelle, text, *felder);
    if (!s.fehler.isEmpty()) {
        m_fehler = s.fehler;
        return false;
    }
    if (!(this->*handler)(s))
        return false;
    ++m_saetze;
    return true;
}

// Where the records end: the index of the end line, which the exporter
// writes last; nullopt when the file has none (it was cut short, and so may
// its last record be).
std::optional<qsizetype> endzeile(const QStringList& zeilen)
{
    // The first line starting with "Co" counts; ausfuehren stops at the same test, so nothing
    // after the end line is imported.
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].startsWith(QLatin1String("Co")))
            return i;
    return std::nullopt;
}

// Why the file cannot be imported as a whole, checked before anything is
// changed; empty when it can.
QString unvollstaendig(const QStringList& zeilen, bool mischen)
{
    const auto ende = endzeile(zeilen);
    if (!ende)
        return QStringLiteral("Endzeile fehlt - die Datei ist unvollständig");
    // merging ignores the WK record, but a file without one is no competition
    if (mischen && std::none_of(zeilen.cbegin(), zeilen.cbegin() + *ende,
                                [](const QString& z) { return z.startsWith(QLatin1String("WK")); }))
        return QStringLiteral("Kein Wettkampf (WK-Satz) in der Datei - keine Wettkampfdatei");
    return {};
}

// Checks completeness first, then handles the lines up to the end line in one transaction, so a
// failing record, a failing statement or a stop by the user rolls back every change. The loaded
// competition's number and name are saved beforehand and restored on failure, because insert_wk
// changes them inside the transaction.
Importergebnis Wettkampfimport::ausfuehren(const QStringList& zeilen)
{
    const QString wknr_vorher = m_lw.akt_wknr;
    const QString wkbez_vorher = m_lw.akt_wkbez;
    if (const QString grund = unvollstaendig(zeilen, m_mischen); !grund.isEmpty()) {
        m_lauf.schreibe(grund);
        m_lauf.schreibe(abbruch_zeile());
        Importergebnis e;
        // A refused file is reported as 19905, the same as a damaged one, and no transaction is
        // opened.
        e.meldung = 19905;
        return e;
    }
    int fehlerzeile = 0;
    const bool ok = m_dm.transaktion([&] {
        // Merging first sets every VEALOS of the competition to 0, so earlier mappings cannot
        // match this file's lot numbers and every club is mapped anew.
        if (m_mischen && !m_dm.Execute_SQL(Sql("update vereine set VEALOS = 0 where VEWKNR = ?", {wknr()}))) {
            m_fehler = m_dm.letzter_fehler();
            return false;
        }
        for (int i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i].startsWith(QLatin1String("Co")))
                break;
            // weiter reports progress and returns false when the user stops; the rollback then
            // undoes everything.
            if (!m_lauf.weiter(i, zeilen.size())) {
                m_abgebrochen = true;
                return false;
            }
            if (!zeile(zeilen[i])) {
                fehlerzeile = i + 1;
                return false;
            }
        }
        m_lauf.weiter(zeilen.size(), zeilen.size());
        if (!transaktion_intakt(m_dm)) {
            m_fehler = m_dm.letzter_fehler();
            return false;
        }
        return true;
    });

    Importergebnis e;
    e.ok = ok;
    if (!ok) {
        m_lw.akt_wknr = wknr_vorher;
        m_lw.akt_wkbez = wkbez_vorher;
        if (m_abgebrochen) {
            m_lauf.schreibe(abbruch_zeile());
            e.abgebrochen = true;
            e.meldung = 2002;
        } else {
            m_lauf.schreibe(fehlerzeile > 0 ? QStringLiteral("Zeile ") + QString::number(fehlerzeile)
                                                  + QStringLiteral(": ") + m_fehler
                                            : m_fehler);
            m_lauf.schreibe(QStringLiteral("Import abgebrochen - keine Daten gespeichert"));
            e.meldung = 19905;
        }
        return e;
    }
    e.saetze = m_saetze;
    // Without "Mischen" and without any WK record every line was skipped, which gives 303;
    // otherwise the result is 104, even if only already present records were met.
    e.meldung = !m_mischen && !m_wk_da ? 303 : 104;
    return e;
}

} // namespace

// Merging happens only when a competition is loaded; otherwise the file creates a new one even if
// `mischen` was asked for.
Importergebnis import_wettkampf(Tdm& dm, Laufzeitwerte& lw, bool mischen, const QStringList& zeilen, const Lauf& lauf)
{
    Wettkampfimport im(dm, lw, mischen && lw.wettkampf_gewaehlt(), lauf);
    return im.ausfuehren(zeilen);
}
