#include "exchange/feldsaetze.h"

#include "core/hilfen.h"

namespace {

// A cell spread over more lines than this is taken for a stray quote.
constexpr int hoechstens_zeilen = 100;

struct Zerlegung {
    QStringList felder;
    int zeilen = 1;          // lines the record took
    bool geschlossen = true; // every quoted field was closed
};

// Splits the record that begins at line `i`; with `verbinden` a quoted field
// may continue on the following lines.
Zerlegung zerlegen(const QStringList& zeilen, qsizetype i, QChar trenner, bool verbinden)
{
    Zerlegung z;
    QString feld;
    bool in_anfuehrung = false;
    bool feldanfang = true;
    qsizetype n = i;
    const QChar quote = QLatin1Char('"');
    while (true) {
        const QString& zeile = zeilen[n];
        for (qsizetype p = 0; p < zeile.size(); ++p) {
            const QChar c = zeile[p];
            if (in_anfuehrung) {
                if (c != quote) {
                    feld += c;
                } else if (p + 1 < zeile.size() && zeile[p + 1] == quote) {
                    feld += quote;
                    ++p;
                } else {
                    in_anfuehrung = false;   // text after the closing quote stays part of the field
                }
                continue;
            }
            if (c == trenner) {
                z.felder.append(feld);
                feld.clear();
                feldanfang = true;
                continue;
            }
            if (feldanfang && c == quote)
                in_anfuehrung = true;
            else
                feld += c;
            feldanfang = false;
        }
        if (!in_anfuehrung)
            break;
        if (!verbinden || n + 1 >= zeilen.size() || n + 1 - i >= hoechstens_zeilen) {
            z.geschlossen = false;
            break;
        }
        ++n;
        feld += QLatin1Char(' ');
    }
    z.felder.append(feld);
    z.zeilen = int(n - i + 1);
    return z;
}

} // namespace

QStringList felder_teilen(const QString& zeile, QChar trenner)
{
    return zerlegen(QStringList{zeile}, 0, trenner, false).felder;
}

QList<Feldsatz> feldsaetze_lesen(const QStringList& zeilen, qsizetype ab, bool offenes_ende, QChar trenner)
{
    QList<Feldsatz> saetze;
    for (qsizetype i = qMax<qsizetype>(ab, 0); i < zeilen.size();) {
        if (rtrim(zeilen[i]).isEmpty()) {
            ++i;
            continue;
        }
        Zerlegung z = zerlegen(zeilen, i, trenner, true);
        if (!z.geschlossen)
            z = zerlegen(zeilen, i, trenner, false);   // a stray quote spoils only its own line
        Feldsatz s;
        s.felder = z.felder;
        s.zeile = int(i + 1);
        s.unvollstaendig = !z.geschlossen;
        i += z.zeilen;
        s.offen = offenes_ende && i >= zeilen.size();
        saetze.append(s);
    }
    return saetze;
}
