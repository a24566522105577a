/*
 * Reads import type definitions from the settings sections "import_<name>", picks the type whose
 * id strings all occur in a file, and turns structured files into rows of the entries grid.
 * Line-based files are split into records of three kinds, each placed into numbered slots; record
 * kind 3 gives one row per participant, and the ten columns are filled from header values, the
 * participant's own slots or a three-step join over the records. Tag-based files are read tag by
 * tag, and a participant tag closes each row. A cut last participant gets the hidden mark that
 * checking uses to doubt its values.
 */
#include "exchange/struktur_import.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

// Value of a column whose source cannot be resolved; checking reports such a column as a value the
// file does not hold.
const QString unbekannt = QStringLiteral("*****");

// Returns 0 for text that is not a number, and also for zero or negative numbers, so 0 can serve
// as "not set".
int positiv(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

using Datensatz = std::array<QString, 10>;
using Tabelle = QList<Datensatz>;

// The three kinds' records, with an index per searched slot so that a join
// stays quick however many records a file holds.
struct Tabellen {
    // art[k - 1] holds the records of kind k.
    Tabelle art[3];
    // The key for kind 2, slot 4 is 24.
    QHash<int, QHash<QString, qsizetype>> index;   // kind * 10 + slot -> value -> first record

    // Each index is built on the first search of its kind and slot, walking the records backwards
    // so that a value shared by several records ends up pointing to the first of them. Records
    // appended after that search are not in the index. The result points into `art` and is null
    // when no record holds the value.
    const Datensatz* suchen(int k, int slot, const QString& wert)
    {
        auto gefunden = index.find(k * 10 + slot);
        if (gefunden == index.end()) {
            QHash<QString, qsizetype> neu;
            const Tabelle& t = art[k - 1];
            for (qsizetype i = t.size() - 1; i >= 0; --i)
                neu.insert(t[i][slot - 1], i);
            gefunden = index.insert(k * 10 + slot, neu);
        }
        const qsizetype i = gefunden->value(wert, -1);
        return i < 0 ? nullptr : &art[k - 1][i];
    }
};

} // namespace

Importtyp importtyp_lesen(const QString& name)
{
    const QString abschnitt = QStringLiteral("import_") + name;
    auto wert = [&](const char* schluessel) { return ini_lesen(abschnitt, QString::fromLatin1(schluessel)); };
    Importtyp t;
    t.name = name;
    for (const QString& id : wert("id").split(QLatin1Char(';')))
        if (!id.isEmpty())
            t.ids.append(id);
    t.bez = wert("bez");
    t.funktion = wert("function").trimmed();
    t.zeilen_grenze = wert("zeilen_grenze");
    t.satz_prefix = wert("satz_prefix");
    t.satz_beginn = wert("satz_beginn");
    t.satz_ende = wert("satz_ende");
    t.feld_trenner = wert("feld_trenner");
    // Only the lengths of these two settings are kept: the number of characters that feld_kuerzen
    // cuts from the start and end of each field.
    t.feld_beginn = int(wert("feld_beginn").size());
    t.feld_ende = int(wert("feld_ende").size());
    for (int k = 0; k < 3; ++k) {
        const QString marke = ini_lesen(abschnitt, QStringLiteral("Inhalt%1").arg(k + 1));
        // A content marker shorter than two characters counts as not set, so it can never
        // recognise a record kind.
        t.inhalt[k] = marke.size() < 2 ? QString() : marke;
    }
    for (int i = 1; i <= 10; ++i) {
        // Header values are numbered 1 to 10, and the list ends at the first one that is missing
        // or shorter than three characters. The text after the last ';' is the length: "NAME:;20"
        // gives marker "NAME:" and length 20. Without a length the value is kept but never read.
        const QString def = ini_lesen(abschnitt, QString::number(i));
        if (def.size() < 3)
            break;
        const qsizetype trenner = def.lastIndexOf(QLatin1Char(';'));
        const int laenge = trenner > 0 ? positiv(def.mid(trenner + 1)) : 0;
        t.kopfwerte.append({trenner > 0 ? def.left(trenner) : def, laenge});
    }
    for (int art = 1; art <= 3; ++art)
        for (int feld = 1; feld <= 99; ++feld) {
            // Key 305 is field 5 of a kind-3 record; its code gives the slot, see
            // struktur_ini_lesen.
            const int code = positiv(ini_lesen(abschnitt, QString::number(art * 100 + feld)));
            if (code > 0)
                t.felder_plaetze.insert(art * 100 + feld, code);
        }
    for (int s = 0; s < 10; ++s)
        t.quellen[s] = ini_lesen(abschnitt, QStringLiteral("KV%1").arg(s + 1)).trimmed();
    t.tag_beginn = wert("tag_beginn");
    t.tag_ende = wert("tag_ende");
    t.exec = wert("exec");
    return t;
}

QList<Importtyp> importtypen_aus_einstellungen()
{
    QList<Importtyp> typen;
    for (int i = 1;; ++i) {
        // Type names are numbered from 1, and the list ends at the first empty one.
        const QString name = ini_lesen(QStringLiteral("import_typen"), QString::number(i)).trimmed();
        if (name.isEmpty())
            break;
        typen.append(importtyp_lesen(name));
    }
    return typen;
}

// Takes the first type, in the order given, whose ids all occur; each id may be in a different
// line. The search stops at the line where the last id is found. A type without ids never matches.
std::optional<Importtyp> importtyp_erkennen(const QStringList& zeilen, const QList<Importtyp>& typen)
{
    for (const Importtyp& typ : typen) {
        if (typ.ids.isEmpty())
            continue;
        QList<bool> gefunden(typ.ids.size(), false);
        int offen = int(typ.ids.size());
        for (const QString& zeile : zeilen) {
            for (int i = 0; i < typ.ids.size(); ++i)
                if (!gefunden[i] && zeile.contains(typ.ids[i])) {
                    gefunden[i] = true;
                    --offen;
                }
            if (offen == 0)
                return typ;
        }
    }
    return std::nullopt;
}

namespace {

// The record text of a line after the line limit, prefix, begin and end;
// nullopt = no record. With `ohne_ende` given, a line that lacks only the
// record end is a record too (the last line of a cut file), and *ohne_ende
// says so.
std::optional<QString> satztext(const QString& zeile, const Importtyp& typ, bool* ohne_ende = nullptr)
{
    QString text = zeile;
    if (!typ.zeilen_grenze.isEmpty()) {
        const qsizetype p = text.indexOf(typ.zeilen_grenze);
        if (p < 0)
            return std::nullopt;
        text = text.mid(p + typ.zeilen_grenze.size());
    }
    if (!typ.satz_prefix.isEmpty()) {
        // A prefix starting with '*' may occur anywhere in the line, and the text after its first
        // occurrence is used. Any other prefix must begin the line once leading blanks are
        // removed.
        if (typ.satz_prefix.startsWith(QLatin1Char('*'))) {
            const QString prefix = typ.satz_prefix.mid(1);
            const qsizetype p = text.indexOf(prefix);
            if (p < 0)
                return std::nullopt;
            text = text.mid(p + prefix.size());
        } else {
            const QString ohne = ltrim(text);
            if (!ohne.startsWith(typ.satz_prefix))
                return std::nullopt;
            text = ohne.mid(typ.satz_prefix.size());
        }
    }
    text = text.trimmed();
    if (!typ.satz_beginn.isEmpty()) {
        if (!text.startsWith(typ.satz_beginn))
            return std::nullopt;
        text = text.mid(typ.satz_beginn.size());
    }
    if (!typ.satz_ende.isEmpty()) {
        // Example with record end ";": a last line "A|B" gives "A|B" and sets *ohne_ende, while
        // the same line elsewhere is no record.
        if (!text.endsWith(typ.satz_ende)) {
            if (!ohne_ende)
                return std::nullopt;
            *ohne_ende = true;
            return text;
        }
        text.chop(typ.satz_ende.size());
    }
    return text;
}

// The cut lengths are capped at the field's length, so a short field becomes empty. With one
// character cut at each end, "\"Meier\"" gives "Meier".
QString feld_kuerzen(const QString& feld, const Importtyp& typ)
{
    QString f = feld.trimmed();
    f = f.mid(qMin<qsizetype>(typ.feld_beginn, f.size()));
    f.chop(qMin<qsizetype>(typ.feld_ende, f.size()));
    return f.trimmed();
}

// A slot reference of a join: two digits, kind 1 to 3 and slot 1 to 9.
std::optional<QPair<int, int>> bezug(const QString& text)
{
    // "24" gives kind 2, slot 4; "04", "40" and "2" give nothing.
    const QString t = text.trimmed();
    if (t.size() != 2 || !t.at(0).isDigit() || !t.at(1).isDigit())
        return std::nullopt;
    const int art = t.at(0).digitValue();
    const int slot = t.at(1).digitValue();
    if (art < 1 || art > 3 || slot < 1)
        return std::nullopt;
    return QPair<int, int>{art, slot};
}

// A source is either one number or three slot references separated by '|'. 1 to 9 take that header
// value, and 31 to 39 take slot n-30 of the participant record. Anything else, and any join that
// finds nothing, gives the unknown mark; an empty source gives an empty column.
QString spalte_fuellen(const QString& quelle, int satz, Tabellen& tabellen, const QStringList& kopf)
{
    if (quelle.isEmpty())
        return QString();
    const QStringList teile = quelle.split(QLatin1Char('|'));
    if (teile.size() == 1) {
        bool ok = false;
        const int n = quelle.toInt(&ok);
        if (ok && n >= 1 && n <= 9)
            return kopf.value(n - 1);
        // value() gives an all-empty record for a number out of range, so the column is then
        // empty.
        if (ok && n >= 31 && n <= 39)
            return tabellen.art[2].value(satz)[n - 31];
        return unbekannt;
    }
    if (teile.size() != 3)
        return unbekannt;
    const auto a = bezug(teile[0]), b = bezug(teile[1]), c = bezug(teile[2]);
    if (!a || !b || !c)
        return unbekannt;
    const Tabelle& quelle_tab = tabellen.art[a->first - 1];
    if (satz >= quelle_tab.size())
        return unbekannt;
    // Example "32|14|12": the value in slot 2 of record `satz` of kind 3 is looked up in slot 4 of
    // the kind-1 records, and slot 2 of the first match is returned. The kind in the third
    // reference is not used.
    const Datensatz* d = tabellen.suchen(b->first, b->second, quelle_tab[satz][a->second - 1]);
    return d ? (*d)[c->second - 1] : unbekannt;
}

} // namespace

namespace {

// The participant record of a last line without line end: its fields and
// whether it lost its record end.
struct OffenerSatz {
    int felder = 0;
    int slot = 0;           // slot of its last field, 0 = none
    bool ohne_ende = false;
};

// The hidden mark of the row of a cut participant record (see
// meldungen_lesen.h): "*" when it lost fields (it has fewer than
// `felder_sonst`, the fewest of the other participants) or its record end, or when its
// last value only begins a value of that slot in another record or of a
// join's target; the columns the last field fills directly.
QString offene_spalten_struktur(const OffenerSatz& offen, int felder_sonst, Tabellen& tabellen, const Importtyp& typ)
{
    // With no slot for the last field, `wert` stays empty, so the record cannot count as started.
    QStringList marke;
    const Tabelle& teilnehmer = tabellen.art[2];
    const QString wert = offen.slot > 0 ? teilnehmer.last()[offen.slot - 1] : QString();
    QStringList bekannte;
    for (qsizetype i = 0; i + 1 < teilnehmer.size(); ++i)
        bekannte.append(teilnehmer[i][offen.slot > 0 ? offen.slot - 1 : 0]);
    const QString eigene = QStringLiteral("3") + QString::number(offen.slot);
    QStringList spalten;
    for (int s = 0; s < 10; ++s) {
        const QString& quelle = typ.quellen[s];
        // A source "3<slot>" copies the last field straight into column s+1, so that column is
        // listed.
        if (offen.slot > 0 && quelle == QString::number(30 + offen.slot))
            spalten.append(QString::number(s + 1));
        const QStringList teile = quelle.split(QLatin1Char('|'));
        // A join that starts from the last field's slot adds the values of its target slot, so a
        // prefix of an existing target value is detected too.
        if (offen.slot > 0 && teile.size() == 3 && teile[0].trimmed() == eigene) {
            const auto ziel = bezug(teile[1]);
            if (ziel)
                for (const Datensatz& d : tabellen.art[ziel->first - 1])
                    bekannte.append(d[ziel->second - 1]);
        }
    }
    // Example: the last value "Gew" is not known itself but begins the known value "Gewichtheben",
    // so the row counts as cut. An exact known value, or one that begins none, does not count.
    const bool angefangen = !wert.isEmpty() && !bekannte.contains(wert)
                         && std::any_of(bekannte.begin(), bekannte.end(), [&](const QString& k) {
                                return k.size() > wert.size() && k.startsWith(wert);
                            });
    // The maximum value means there was no other participant record to compare against, so the
    // field count cannot be judged.
    const bool felder_fehlen = felder_sonst != std::numeric_limits<int>::max() && offen.felder < felder_sonst;
    if (offen.ohne_ende || felder_fehlen || angefangen)
        marke.append(QStringLiteral("*"));
    // Example "* 4 7": the row is doubted, and columns 4 and 7 come straight from the last field.
    // Without doubt only "4 7" is returned.
    return (marke + spalten).join(QLatin1Char(' '));
}

} // namespace

QList<Meldezeile> struktur_ini_lesen(const QStringList& zeilen, const Importtyp& typ, bool offenes_ende)
{
    // first pass: header values, a later line overwrites an earlier one
    QStringList kopf;
    for (int i = 0; i < typ.kopfwerte.size(); ++i)
        kopf.append(QString());
    for (const QString& zeile : zeilen)
        for (int i = 0; i < typ.kopfwerte.size(); ++i) {
            const auto& [marke, laenge] = typ.kopfwerte[i];
            // The value is the `laenge` characters that follow the first marker.size() characters
            // of the line, not the position where the marker was found.
            if (laenge > 0 && !marke.isEmpty() && zeile.contains(marke))
                kopf[i] = zeile.mid(marke.size(), laenge);
        }

    // second pass: records into the kinds' tables, as many as the file holds
    Tabellen tabellen;
    int art = 0;
    int felder_sonst = std::numeric_limits<int>::max();   // fewest fields of a participant record
    std::optional<OffenerSatz> offen;
    for (qsizetype z = 0; z < zeilen.size(); ++z) {
        const QString& zeile = zeilen[z];
        // Kind 3 markers are tested first, so a line holding several markers counts as the higher
        // kind.
        for (int k = 3; k >= 1; --k)
            if (!typ.inhalt[k - 1].isEmpty() && zeile.contains(typ.inhalt[k - 1])) {
                art = k;
                break;
            }
        // `art` keeps its value across lines: a line without a marker is read as a record of the
        // last kind seen. Lines before the first marker are skipped.
        if (art == 0)
            continue;
        // Only a participant record on the very last line may lack its record end, and only when
        // the caller says the file can end open.
        const bool letzte = offenes_ende && art == 3 && z + 1 == zeilen.size();
        bool ohne_ende = false;
        const auto text = satztext(zeile, typ, letzte ? &ohne_ende : nullptr);
        if (!text)
            continue;
        Tabelle& tabelle = tabellen.art[art - 1];
        Datensatz satz;
        const QStringList felder = typ.feld_trenner.isEmpty() ? QStringList{*text} : text->split(typ.feld_trenner);
        int letzter_slot = 0;
        for (int f = 0; f < felder.size() && f < 99; ++f) {
            const int code = typ.felder_plaetze.value(art * 100 + f + 1, 0);
            // Example: field 2 of a kind-3 record with code 34 gives slot 4. A code of another
            // kind gives a slot outside 1 to 10, and the field is dropped.
            const int slot = code - art * 10;
            if (slot >= 1 && slot <= 10)
                satz[slot - 1] = feld_kuerzen(felder[f], typ);
            // Stays 0 when the last field was dropped, which keeps the value check in
            // offene_spalten_struktur out of it.
            letzter_slot = slot >= 1 && slot <= 10 ? slot : 0;
        }
        tabelle.append(satz);
        // The open record is left out of the minimum, so it is compared only against the other
        // participants.
        if (letzte)
            offen = OffenerSatz{int(felder.size()), letzter_slot, ohne_ende};
        else if (art == 3)
            felder_sonst = qMin(felder_sonst, int(felder.size()));
    }

    QList<Meldezeile> grid;
    // Participant rows are numbered from 1 in file order; records of kinds 1 and 2 become rows
    // only through the columns they fill.
    for (int r = 0; r < tabellen.art[2].size(); ++r) {
        Meldezeile z = leere_meldezeile();
        z[Meldespalte::Lfd] = QString::number(r + 1);
        for (int s = 0; s < 10; ++s)
            z[s + 1] = spalte_fuellen(typ.quellen[s], r, tabellen, kopf);
        grid.append(z);
    }
    if (offen && !grid.isEmpty())
        grid.last()[Meldespalte::Offen] = offene_spalten_struktur(*offen, felder_sonst, tabellen, typ);
    return grid;
}

QList<Meldezeile> struktur_xml_lesen(const QStringList& zeilen, const Importtyp& typ)
{
    QList<Meldezeile> grid;
    // Without both tag delimiters nothing can be read, and the result is empty.
    if (typ.tag_beginn.isEmpty() || typ.tag_ende.isEmpty())
        return grid;
    // read on from a position: cutting the text at every tag would take
    // time growing with the square of the file's size
    const QString text = zeilen.join(QString());
    qsizetype pos = 0;
    Meldezeile aktuell = leere_meldezeile();
    bool angefangen = false;   // a value since the last participant
    while (true) {
        const qsizetype anfang = text.indexOf(typ.tag_beginn, pos);
        const qsizetype ende = text.indexOf(typ.tag_ende, pos);
        if (anfang < 0 || ende < 0)
            break;
        const qsizetype name_ab = anfang + typ.tag_beginn.size();
        // Example with "<" and ">": "<Name>Meier</Name>" gives the name "Name", then "/Name",
        // which usually matches no source. The end delimiter is searched from the same position as
        // the begin delimiter, so an end that comes first gives an empty name.
        const QString name = ende > name_ab ? text.mid(name_ab, ende - name_ab) : QString();
        pos = ende + typ.tag_ende.size();
        // `aktuell` is not cleared after a row is appended, so a column that a later participant
        // does not set keeps the earlier value. With `exec` empty, no row is ever produced.
        if (!typ.exec.isEmpty() && name == typ.exec) {
            Meldezeile z = aktuell;
            z[Meldespalte::Lfd] = QString::number(grid.size() + 1);
            grid.append(z);
            angefangen = false;
        }
        bool gesetzt = false;
        const qsizetype naechster = text.indexOf(typ.tag_beginn, pos);
        // A value runs up to the next begin delimiter or to the end of the text. All columns with
        // the same source name get it.
        const qsizetype wert_ende = naechster < 0 ? text.size() : naechster;
        for (int s = 0; s < 10; ++s)
            if (!typ.quellen[s].isEmpty() && name == typ.quellen[s]) {
                aktuell[s + 1] = text.mid(pos, wert_ende - pos);
                gesetzt = true;
            }
        if (gesetzt) {
            pos = wert_ende;
            angefangen = true;
        }
    }
    // a participant the file ends inside (cut before its closing tag) is a
    // damaged row, not one that is silently missing
    if (angefangen && !typ.exec.isEmpty()) {
        aktuell[Meldespalte::Lfd] = QString::number(grid.size() + 1);
        aktuell[Meldespalte::Offen] = QStringLiteral("*");
        grid.append(aktuell);
    }
    return grid;
}
