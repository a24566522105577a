/*
 * Turns the lines of an entry file into grid rows with the universal format's mapping.
 * feldsaetze_lesen splits the lines into field records. meldungen_lesen fills grid columns 1 to 10
 * from those fields, following the Spaltenzuordnung list that importformat_aus_einstellungen reads
 * with zuordnung_lesen, and numbers the rows in column 0. A record that is damaged, or whose line
 * end is missing, gets a mark in the hidden column Offen; offene_spalten works out which columns
 * that mark names.
 */
#include "exchange/meldungen_lesen.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "exchange/feldsaetze.h"

#include <limits>

Meldezeile leere_meldezeile()
{
    Meldezeile z;
    for (int i = 0; i < Meldespalte::Zellen; ++i)
        z.append(QString());
    return z;
}

QStringList meldespalten_titel()
{
    return {QStringLiteral("Lfd."),    QStringLiteral("Alterskl."), QStringLiteral("Gew-Klasse"),
            QStringLiteral("Name"),    QStringLiteral("Vorname"),   QStringLiteral("Jahrgang"),
            QStringLiteral("M/W"),     QStringLiteral("Verein"),    QStringLiteral("Verband"),
            QStringLiteral("L-Pos."),  QStringLiteral("Text")};
}

Spaltenzuordnung zuordnung_lesen(const QString& text)
{
    Spaltenzuordnung z;
    const qsizetype trenner = text.indexOf(QLatin1Char(';'));
    // The field number is the digits before the first ";", bounded to 0..1000. "6;m=M" gives field
    // 6 with the rule "m=M".
    z.feld = int(qBound(qint64(0), ziffern_zahl(trenner < 0 ? text : text.left(trenner)), qint64(1000)));
    if (trenner < 0)
        return z;
    const QString zweiter = rtrim(text.mid(trenner + 1));
    bool ganz = false;
    // A positive number after the ";" is a second field appended without separator, so "3;4" joins
    // fields 3 and 4.
    const int anhang = zweiter.trimmed().toInt(&ganz);
    if (ganz && anhang > 0) {
        z.anhang = anhang;
        return z;
    }
    // The search for "=" starts at position 1 and "=" may not be last, so both value and
    // replacement are non-empty: "6;=M" and "6;m=" set no replacement. Trailing blanks were
    // already cut by rtrim.
    const qsizetype gleich = zweiter.indexOf(QLatin1Char('='), 1);
    if (gleich > 0 && gleich < zweiter.size() - 1) {
        z.ersetzen = true;
        z.wert = zweiter.left(gleich);
        z.ersatz = zweiter.mid(gleich + 1);
    }
    return z;
}

std::optional<Importformat> importformat_aus_einstellungen()
{
    const QString abschnitt = QStringLiteral("Import");
    Importformat f;
    // The number of title lines comes from the digits of the setting, bounded to 0..1,000,000.
    f.titel = int(qBound(qint64(0), ziffern_zahl(ini_lesen(abschnitt, QStringLiteral("titel"))), qint64(1000000)));
    const qint64 spalten = ziffern_zahl(ini_lesen(abschnitt, QStringLiteral("spalten")));
    if (spalten < 1 || spalten > 19)
        return std::nullopt;
    f.spalten = int(spalten);
    // Ten mappings are always read, keys "1" to "10", one for each grid column 1 to 10.
    for (int i = 1; i <= 10; ++i)
        f.zuordnung.append(zuordnung_lesen(ini_lesen(abschnitt, QString::number(i))));
    return f;
}

QString offene_spalten(const Importformat& format, int felder, int erwartet)
{
    // A line with more fields than the format maps ends in a field the grid does not use, so a cut
    // there harms no column.
    if (felder > format.spalten)
        return QString();   // the line goes on beyond its last mapped field
    QStringList spalten;
    // "*" is added when the line has fewer fields than both the other lines and the format expect.
    if (felder < qMin(erwartet, format.spalten))
        spalten.append(QStringLiteral("*"));   // fields are missing
    for (int s = 0; s < format.zuordnung.size() && s < 10; ++s) {
        const Spaltenzuordnung& m = format.zuordnung[s];
        // Lists the columns whose field or appended field is the line's last one. With 9 fields
        // and column 8 mapped to field 9, the mark is "8", or "* 8" when the line is also short.
        if (m.feld == felder || (m.feld > 0 && m.anhang == felder))
            spalten.append(QString::number(s + 1));
    }
    return spalten.join(QLatin1Char(' '));
}

QList<Meldezeile> meldungen_lesen(const QStringList& zeilen, const Importformat& format, bool offenes_ende)
{
    const QList<Feldsatz> saetze = feldsaetze_lesen(zeilen, format.titel, offenes_ende);
    // a cut last line has fewer fields than the others
    int erwartet = std::numeric_limits<int>::max();
    for (const Feldsatz& s : saetze)
        if (!s.offen && !s.unvollstaendig)
            erwartet = qMin(erwartet, int(s.felder.size()));
    QList<Meldezeile> grid;
    for (const Feldsatz& s : saetze) {
        const QStringList& felder = s.felder;
        // fields outside 1..spalten are not part of the line: empty
        auto feld = [&](int n) {
            return n >= 1 && n <= format.spalten && n <= felder.size() ? felder[n - 1] : QString();
        };
        Meldezeile z = leere_meldezeile();
        // Rows are numbered from 1 in the order they are read.
        z[Meldespalte::Lfd] = QString::number(grid.size() + 1);
        for (int s = 0; s < format.zuordnung.size() && s < 10; ++s) {
            const Spaltenzuordnung& m = format.zuordnung[s];
            // A column mapped to field 0 stays empty.
            if (m.feld == 0)
                continue;
            QString wert = feld(m.feld);
            if (m.anhang > 0)
                wert += feld(m.anhang);
            // The replacement compares the whole value, including any appended field, for exact
            // equality, so "m" becomes "M" but "ma" stays "ma".
            if (m.ersetzen && wert == m.wert)
                wert = m.ersatz;
            // Index s of zuordnung fills grid column s+1, because column 0 holds the running
            // number.
            z[s + 1] = wert;
        }
        // A damaged record is marked "*" only. A record that may be cut gets the computed mark,
        // which can be empty.
        if (s.unvollstaendig)
            z[Meldespalte::Offen] = QStringLiteral("*");
        else if (s.offen)
            z[Meldespalte::Offen] = offene_spalten(format, int(felder.size()), erwartet);
        grid.append(z);
    }
    return grid;
}
