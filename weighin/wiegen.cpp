/*
 * Turns weigh-in input into checked values: a start-card code into a start number, label barcodes
 * into name, year and club, a birth year into an age class, and a weight into a weight class. It
 * then writes the weighing back to the participant's row. The functions share no state and can be
 * called in any order. The database functions go through Tdm and report the outcome as a message
 * number, with 0 meaning success, so the window decides what to show.
 */
#include "weighin/wiegen.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "core/teilnehmer_dienste.h"
#include "core/zahleingaben.h"

#include <QSqlRecord>

#include <limits>

// The last digit is the check digit of the rest: "1234" gives start number 123, and this passes
// only when pruefziffer(123) is 4.
Startkarte startkarte_lesen(const QString& code)
{
    const QString ziffern = code.trimmed();
    bool zahl = false;
    const qint64 wert = ziffern.toLongLong(&zahl);
    // A single digit is refused because it would give start number 0; the int-max test guards the
    // cast of wert / 10.
    if (!zahl || wert < 0 || ziffern.size() < 2 || wert / 10 > std::numeric_limits<int>::max()
        || pruefziffer(wert / 10) != int(wert % 10))
        return Startkarte{31008, 0};
    return Startkarte{0, int(wert / 10)};
}

Wiegestarterergebnis wiegestarter_lesen(Tdm& dm, int wknr, int stnr)
{
    Wiegestarterergebnis e;
    auto q = dm.abfrage(Sql("select * from starter inner join vereine on stwknr = vewknr and stlos = velos "
                            "where stwknr = ? and ststnr = ?",
                            {wknr, stnr}));
    if (!q) {
        e.meldung = 19902;
        return e;
    }
    if (!q->next()) {
        e.meldung = 31009;
        return e;
    }
    const QSqlRecord r = q->record();
    // The record is taken before this second next(), which moves the query; a second row makes the
    // number ambiguous and is reported like none.
    if (q->next()) {
        e.meldung = 31009;
        return e;
    }
    auto wert = [&](const char* spalte) { return r.value(QString::fromLatin1(spalte)).toString(); };
    e.starter.stnr = r.value(QStringLiteral("STSTNR")).toInt();
    e.starter.akid = wert("STAKID");
    e.starter.name = wert("STNAME");
    e.starter.vorname = wert("STVNAM");
    e.starter.jahrgang = wert("STJG");
    e.starter.los = wert("STLOS");
    e.starter.verein = wert("VENAME");
    e.starter.verband = wert("VEVERB");
    return e;
}

Etikettzeile etikettzeile_lesen(const QString& text)
{
    Etikettzeile z;
    if (text.isEmpty())
        return z;
    const QChar art = text.at(0);
    if (art == QLatin1Char('N')) {
        z.name = namen_schreibweise(text.mid(1));
    } else if (art == QLatin1Char('G')) {
        const QString jahr = text.mid(1, 3);
        // "G987ANNA12" gives year "1987", first name mid(4, 10 - 2 - 4) = "ANNA" and check "12";
        // qMax keeps the first name empty when the text is shorter than six characters.
        z.jahrgang = (jahr.startsWith(QLatin1Char('9')) ? QStringLiteral("1") : QStringLiteral("2")) + jahr;
        z.vorname = namen_schreibweise(text.mid(4, qMax<qsizetype>(0, text.size() - 2 - 4)));
        z.pruefz = text.size() >= 2 ? text.right(2) : QString();
    } else if (art == QLatin1Char('V')) {
        z.verein = namen_schreibweise(text.mid(1));
    } else {
        // Any other first character leaves art null, which tells the caller the barcode was not
        // recognised.
        return z;
    }
    z.art = art;
    return z;
}

bool etikett_laenge_stimmt(const QString& roh_n, const QString& roh_g, const QString& roh_v, const QString& pruefz)
{
    if (roh_n.isEmpty() || roh_g.isEmpty() || roh_v.isEmpty())
        return false;
    // The sum is compared as text: lengths 8 + 10 + 6 give "24", so a check of "024" would not
    // match.
    return QString::number(roh_n.size() + roh_g.size() + roh_v.size()) == pruefz;
}

QString jahrgang_vervollstaendigen(const QString& eingabe)
{
    QString text = rtrim(eingabe);
    if (!ist_ganzzahl(text))
        return text;
    // "00" is handled first because its value 0 is below the range that gets a prefix; "0" and "1"
    // stay as typed.
    if (text == QLatin1String("00"))
        text = QStringLiteral("2000");
    const qint64 wert = text.trimmed().toLongLong();
    // "05" becomes "2005" and "87" becomes "1987".
    if (wert >= 2 && wert <= 60)
        return QStringLiteral("20") + text;
    if (wert >= 61 && wert <= 99)
        return QStringLiteral("19") + text;
    return text;
}

Wiegealtersklasse wiegealtersklasse_bestimmen(Tdm& dm, int wknr, const QString& akid, const QString& mw,
                                              const QString& jahrgang)
{
    Wiegealtersklasse e;
    bool zahl = false;
    const int jahr = jahrgang.trimmed().toInt(&zahl);
    if (!zahl) {
        e.meldung = 21003;
        return e;
    }
    if (jahr < 1930 || jahr > 2060) {
        e.meldung = 31039;
        return e;
    }
    const QString klasse = rtrim(akid);
    if (!klasse.isEmpty()) {
        // an age class without year limits admits every year, as at the desk
        if (pruefen_jahrgang(dm, wknr, klasse, jahr))
            e.akid = klasse;
        else
            e.meldung = 31031;
        return e;
    }
    // Candidates are the classes of this gender whose year limits enclose the year.
    auto q = dm.abfrage(Sql("select AKAKID from klassen where AKWKNR = ? and AKMW = ? and AKJGMA >= ? and AKJGMI <= ?",
                            {wknr, mw, jahr, jahr}));
    if (!q) {
        e.meldung = 19902;
        return e;
    }
    if (!q->next()) {
        e.meldung = 31032;
        return e;
    }
    const QString gefunden = q->value(0).toString();
    if (q->next()) {
        e.meldung = 3002;
        return e;
    }
    e.akid = gefunden;
    return e;
}

QString get_gewKlasse(Tdm& dm, int wknr, const QString& akid, const QString& gewicht)
{
    // a point reads as the decimal comma, as in every weight field
    const auto kg = gewicht_lesen(gewicht);
    // Zero and negative weights are refused, as well as text gewicht_lesen cannot read.
    if (!kg || !(*kg > 0))
        return QString();
    const double wert = *kg;
    // The weight keeps its decimals: PostgreSQL would otherwise take the
    // parameter as an integer like the column and put 66,1 into -66.
    auto passend = dm.abfrage(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                  "and GKGEWN >= cast(? as double precision) order by GKGEWN",
                                  {wknr, akid, wert}));
    // With limits 60, 66 and 73 and a weight of 64,0, the rows for 66 and 73 qualify and the class
    // at 66 comes first.
    if (passend && passend->next())
        return passend->value(0).toString();
    // This is reached when the weight is above every limit or the first query failed; a class is
    // returned only when the age class has exactly one.
    auto alle = dm.abfrage(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ?", {wknr, akid}));
    if (!alle || !alle->next())
        return QString();
    const QString einzige = alle->value(0).toString();
    return alle->next() ? QString() : einzige;
}

int wiegen_speichern(Tdm& dm, int wknr, int stnr, const QString& name, const QString& vorname, const QString& gewk,
                     const QString& gewicht)
{
    const auto kg = gewicht_lesen(gewicht);
    if (!kg)
        return 21003;
    SqlFelder f;
    f.anfuegen(QStringLiteral("STNAME"), QLatin1Char('T'), name);
    f.anfuegen(QStringLiteral("STVNAM"), QLatin1Char('T'), vorname);
    f.anfuegen(QStringLiteral("STGEWK"), QLatin1Char('T'), gewk);
    f.anfuegen(QStringLiteral("STGEWN"), QLatin1Char('N'), QString::number(*kg));
    Sql sql("update starter set ");
    sql += f.sql_set_liste(f.anzahl());
    sql.plus(" where STWKNR = ?", wknr).plus(" and STSTNR = ?", stnr);
    int geaendert = 0;
    if (!dm.Execute_SQL(sql, &geaendert))
        return 19902;
    // No row changed means the start number no longer exists in this competition.
    return geaendert == 0 ? 31009 : 0;
}
