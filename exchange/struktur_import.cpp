#include "exchange/struktur_import.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"

#include <array>

namespace {

const QString unbekannt = QStringLiteral("*****");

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
    Tabelle art[3];
    QHash<int, QHash<QString, qsizetype>> index;   // kind * 10 + slot -> value -> first record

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
    t.feld_beginn = int(wert("feld_beginn").size());
    t.feld_ende = int(wert("feld_ende").size());
    for (int k = 0; k < 3; ++k) {
        const QString marke = ini_lesen(abschnitt, QStringLiteral("Inhalt%1").arg(k + 1));
        t.inhalt[k] = marke.size() < 2 ? QString() : marke;
    }
    for (int i = 1; i <= 10; ++i) {
        const QString def = ini_lesen(abschnitt, QString::number(i));
        if (def.size() < 3)
            break;
        const qsizetype trenner = def.lastIndexOf(QLatin1Char(';'));
        const int laenge = trenner > 0 ? positiv(def.mid(trenner + 1)) : 0;
        t.kopfwerte.append({trenner > 0 ? def.left(trenner) : def, laenge});
    }
    for (int art = 1; art <= 3; ++art)
        for (int feld = 1; feld <= 99; ++feld) {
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
        const QString name = ini_lesen(QStringLiteral("import_typen"), QString::number(i)).trimmed();
        if (name.isEmpty())
            break;
        typen.append(importtyp_lesen(name));
    }
    return typen;
}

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

// The record text of a line after the line limit, prefix, begin and end; nullopt = no record.
std::optional<QString> satztext(const QString& zeile, const Importtyp& typ)
{
    QString text = zeile;
    if (!typ.zeilen_grenze.isEmpty()) {
        const qsizetype p = text.indexOf(typ.zeilen_grenze);
        if (p < 0)
            return std::nullopt;
        text = text.mid(p + typ.zeilen_grenze.size());
    }
    if (!typ.satz_prefix.isEmpty()) {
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
        if (!text.endsWith(typ.satz_ende))
            return std::nullopt;
        text.chop(typ.satz_ende.size());
    }
    return text;
}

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
    const QString t = text.trimmed();
    if (t.size() != 2 || !t.at(0).isDigit() || !t.at(1).isDigit())
        return std::nullopt;
    const int art = t.at(0).digitValue();
    const int slot = t.at(1).digitValue();
    if (art < 1 || art > 3 || slot < 1)
        return std::nullopt;
    return QPair<int, int>{art, slot};
}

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
    const Datensatz* d = tabellen.suchen(b->first, b->second, quelle_tab[satz][a->second - 1]);
    return d ? (*d)[c->second - 1] : unbekannt;
}

} // namespace

QList<Meldezeile> struktur_ini_lesen(const QStringList& zeilen, const Importtyp& typ)
{
    // first pass: header values, a later line overwrites an earlier one
    QStringList kopf;
    for (int i = 0; i < typ.kopfwerte.size(); ++i)
        kopf.append(QString());
    for (const QString& zeile : zeilen)
        for (int i = 0; i < typ.kopfwerte.size(); ++i) {
            const auto& [marke, laenge] = typ.kopfwerte[i];
            if (laenge > 0 && !marke.isEmpty() && zeile.contains(marke))
                kopf[i] = zeile.mid(marke.size(), laenge);
        }

    // second pass: records into the kinds' tables, as many as the file holds
    Tabellen tabellen;
    int art = 0;
    for (const QString& zeile : zeilen) {
        for (int k = 3; k >= 1; --k)
            if (!typ.inhalt[k - 1].isEmpty() && zeile.contains(typ.inhalt[k - 1])) {
                art = k;
                break;
            }
        if (art == 0)
            continue;
        const auto text = satztext(zeile, typ);
        if (!text)
            continue;
        Tabelle& tabelle = tabellen.art[art - 1];
        Datensatz satz;
        const QStringList felder = typ.feld_trenner.isEmpty() ? QStringList{*text} : text->split(typ.feld_trenner);
        for (int f = 0; f < felder.size() && f < 99; ++f) {
            const int code = typ.felder_plaetze.value(art * 100 + f + 1, 0);
            const int slot = code - art * 10;
            if (slot >= 1 && slot <= 10)
                satz[slot - 1] = feld_kuerzen(felder[f], typ);
        }
        tabelle.append(satz);
    }

    QList<Meldezeile> grid;
    for (int r = 0; r < tabellen.art[2].size(); ++r) {
        Meldezeile z = leere_meldezeile();
        z[Meldespalte::Lfd] = QString::number(r + 1);
        for (int s = 0; s < 10; ++s)
            z[s + 1] = spalte_fuellen(typ.quellen[s], r, tabellen, kopf);
        grid.append(z);
    }
    return grid;
}

QList<Meldezeile> struktur_xml_lesen(const QStringList& zeilen, const Importtyp& typ)
{
    QList<Meldezeile> grid;
    if (typ.tag_beginn.isEmpty() || typ.tag_ende.isEmpty())
        return grid;
    QString text = zeilen.join(QString());
    Meldezeile aktuell = leere_meldezeile();
    while (true) {
        const qsizetype anfang = text.indexOf(typ.tag_beginn);
        const qsizetype ende = text.indexOf(typ.tag_ende);
        if (anfang < 0 || ende < 0)
            break;
        const qsizetype name_ab = anfang + typ.tag_beginn.size();
        const QString name = ende > name_ab ? text.mid(name_ab, ende - name_ab) : QString();
        text.remove(0, ende + typ.tag_ende.size());
        if (!typ.exec.isEmpty() && name == typ.exec) {
            Meldezeile z = aktuell;
            z[Meldespalte::Lfd] = QString::number(grid.size() + 1);
            grid.append(z);
        }
        bool gesetzt = false;
        for (int s = 0; s < 10; ++s)
            if (!typ.quellen[s].isEmpty() && name == typ.quellen[s]) {
                const qsizetype naechster = text.indexOf(typ.tag_beginn);
                aktuell[s + 1] = naechster < 0 ? text : text.left(naechster);
                gesetzt = true;
            }
        if (gesetzt) {
            const qsizetype naechster = text.indexOf(typ.tag_beginn);
            text.remove(0, naechster < 0 ? text.size() : naechster);
        }
    }
    return grid;
}
