/*
 * Checks entry grid rows and saves them as participants. zeile_pruefen checks one row, resolves
 * its age and weight class through lookups kept in an Abfragepuffer, adjusts the values of
 * structured files, and returns error words such as " Name," (empty when the row is fine).
 * meldungen_verarbeiten runs over all rows: it checks each one, notices participants that already
 * existed, and when saving writes rows through Starterschreiber inside one transaction. An abort
 * or a failed write leaves nothing saved. After a save the grid keeps only the refused rows,
 * numbered anew; after a check run it holds all rows as adjusted.
 */
#include "exchange/meldungen_pruefen.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/teilnehmer_dienste.h"
#include "core/textpruefung.h"
#include "core/zahleingaben.h"
#include "exchange/meldevereine.h"
#include "exchange/startnummern.h"

#include <algorithm>
#include <limits>

namespace {

namespace S = Meldespalte;

std::optional<QString> nach_jahrgang(Abfragepuffer& dm, int wknr, const QString& mw, const QString& jahrgang)
{
    // The match is found only from an integer birth year: gender equal to AKMW without regard to
    // case, year within AKJGMI..AKJGMA, and exactly one class. None or several give nullopt.
    if (!ist_ganzzahl(rtrim(jahrgang)))
        return std::nullopt;
    const QStringList treffer = dm.werte(Sql("select AKAKID from klassen where AKWKNR = ? and upper(AKMW) = ? "
                                              "and AKJGMI <= ? and AKJGMA >= ?",
                                              {wknr, gross(rtrim(mw)), rtrim(jahrgang).trimmed().toLongLong(),
                                               rtrim(jahrgang).trimmed().toLongLong()}));
    if (treffer.size() == 1)
        return treffer.first();
    return std::nullopt;
}

// get_altersklasse: the code itself, else by birth year and gender.
bool altersklasse_universell(Abfragepuffer& dm, int wknr, Meldezeile& z)
{
    // A class code is matched without regard to case and replaced by the stored spelling, e.g.
    // "u18" by "U18". Only when no single class matches is the birth year tried.
    const QString akid = rtrim(z[S::AK]);
    if (!akid.isEmpty()) {
        const QStringList treffer = dm.werte(Sql("select AKAKID from klassen where AKWKNR = ? and upper(AKAKID) = ?",
                                                  {wknr, gross(akid)}));
        if (treffer.size() == 1) {
            z[S::AK] = treffer.first();
            return true;
        }
    }
    if (const auto gefunden = nach_jahrgang(dm, wknr, z[S::MW], z[S::Jahrgang])) {
        z[S::AK] = *gefunden;
        return true;
    }
    return false;
}

bool altersklasse_struktur(Abfragepuffer& dm, const Meldekopf& kopf, Meldezeile& z)
{
    // The order is: the row's own code, the header's class for an empty cell, then birth year and
    // gender. The cell takes akid as it stands after pruefen_altersklasse.
    if (rtrim(z[S::AK]).isEmpty() && !kopf.akid.isEmpty())
        z[S::AK] = kopf.akid;
    if (rtrim(z[S::AK]).isEmpty()) {
        if (const auto gefunden = nach_jahrgang(dm, kopf.wknr, z[S::MW], z[S::Jahrgang]))
            z[S::AK] = *gefunden;
    }
    QString akid = z[S::AK];
    if (rtrim(akid).isEmpty() || !pruefen_altersklasse(dm.dm(), kopf.wknr, akid))
        return false;
    z[S::AK] = akid;
    return true;
}

// get_gewichtsklasse: the only class containing the text, else the text as
// body weight: the lightest class whose limit is not below it.
bool gewichtsklasse(Abfragepuffer& dm, int wknr, Meldezeile& z)
{
    QString text = rtrim(z[S::GEWK]);
    // An empty weight cell is looked up as "ohne".
    if (text.isEmpty())
        text = QStringLiteral("ohne");
    // Exactly one class of the row's age class must contain the text, compared without case and
    // with LIKE wildcards escaped, so "48" finds "-48" when that is the only class containing it.
    const QStringList treffer = dm.werte(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                              "and upper(GKGEWK) like ? escape '\\'",
                                              {wknr, z[S::AK], QLatin1Char('%') + like_text(gross(text)) + QLatin1Char('%')}));
    if (treffer.size() == 1) {
        z[S::GEWK] = treffer.first();
        return true;
    }
    // Otherwise the text is read as a body weight: 50.3 takes the first class in GKGEWN order
    // whose limit is at least 50.3. A weight above every limit fails.
    const auto gewicht = dezimal_lesen(text);
    if (!gewicht)
        return false;
    const QStringList erste = dm.werte(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID =  ? "
                                           "and GKGEWN >= ? order by GKGEWN", {wknr, z[S::AK], *gewicht}), 1);
    if (erste.isEmpty())
        return false;
    z[S::GEWK] = erste.first();
    return true;
}

void breite(Tdm& dm, QString& fehler, const char* tabelle, const char* spalte, const QString& wert,
            const QString& bezeichnung)
{
    const QString name = QLatin1String(spalte);
    // The word " Name zu lang," is added when text_fehler reports the value against the column's
    // width.
    if (!text_fehler(name, wert, dm.spaltenbreite(QLatin1String(tabelle), name)).isEmpty())
        fehler += QLatin1Char(' ') + bezeichnung + QStringLiteral(" zu lang,");
}

} // namespace

QString jahrgang_aus_datum(const QString& wert)
{
    // Texts of up to four characters are taken as they are.
    if (wert.size() <= 4)
        return wert;
    qint64 jahr = 0;
    if (wert.contains(QLatin1Char('.'))) {
        // For a dotted date the part after the second dot is the year: "03.05.07" gives 7, then
        // 2007; "1.1.60" gives 2060, then 1960.
        const QString teil = wert.section(QLatin1Char('.'), 2);
        bool ok = false;
        jahr = teil.trimmed().toLongLong(&ok);
        if (!ok)
            return wert;
        if (jahr < 100)
            jahr += 2000;
        if (jahr > 2050)
            jahr -= 100;
    } else {
        // Without dots the first four characters give the year by their digits, e.g. "2007-05-03"
        // gives 2007.
        jahr = ziffern_zahl(wert.left(4));
    }
    // A year outside 1951..2049 leaves the cell unchanged, for the row check to judge.
    return jahr >= 1951 && jahr <= 2049 ? QString::number(jahr) : wert;
}

namespace {

const QString unbekannt_wert = QStringLiteral("*****");

QString spaltenname(int spalte)
{
    switch (spalte) {
    case S::AK: return QStringLiteral("Altersklasse");
    case S::GEWK: return QStringLiteral("Gewichtsklasse");
    case S::Name: return QStringLiteral("Name");
    case S::Vorname: return QStringLiteral("Vorname");
    case S::Jahrgang: return QStringLiteral("Jahrgang");
    case S::MW: return QStringLiteral("Geschlecht");
    case S::Verein: return QStringLiteral("Verein");
    case S::Verband: return QStringLiteral("Verband");
    case S::LPos: return QStringLiteral("Listenposition");
    default: return QStringLiteral("Text");
    }
}

// The complete values a column can hold that the database knows: age and
// weight classes (also without their sign), clubs and associations.
QStringList bekannte_werte(Abfragepuffer& dm, int wknr, int spalte)
{
    constexpr int alle = std::numeric_limits<int>::max();
    switch (spalte) {
    case S::AK:
        return dm.werte(Sql("select upper(AKAKID) from klassen where AKWKNR = ?", {wknr}), alle);
    case S::GEWK: {
        QStringList werte = dm.werte(Sql("select upper(GKGEWK) from gew_klassen where GKWKNR = ?", {wknr}), alle);
        // The loop runs over a copy, so the appended entries are not visited again. Signed classes
        // are also known without their sign, so "-48" adds "48".
        for (const QString& w : QStringList(werte))
            if (w.startsWith(QLatin1Char('-')) || w.startsWith(QLatin1Char('+')))
                werte.append(w.mid(1));
        return werte;
    }
    case S::Verein:
        return dm.werte(Sql("select upper(VENAME) from vereine where VEWKNR = ?", {wknr}), alle);
    case S::Verband:
        return dm.werte(Sql("select upper(VEVERB) from vereine where VEWKNR = ?", {wknr}), alle);
    default:
        return {};
    }
}

// A value cut short: not a known value itself but the beginning of one; a
// number ending in its decimal separator.
bool unvollstaendig(const QString& wert, const QStringList& bekannte, const QSet<QString>& andere, bool zahl)
{
    // With "U18" known, "U1" counts as cut and "U18" does not. In a number column a value ending
    // in "," or "." is also cut, e.g. "48,".
    if (wert.isEmpty() || bekannte.contains(wert) || andere.contains(wert))
        return false;
    if (zahl && (wert.endsWith(QLatin1Char(',')) || wert.endsWith(QLatin1Char('.'))))
        return true;
    auto beginnt = [&](const QString& k) { return k.size() > wert.size() && k.startsWith(wert); };
    return std::any_of(bekannte.begin(), bekannte.end(), beginnt) || std::any_of(andere.begin(), andere.end(), beginnt);
}

// The columns of a row that a cut last line has left unfinished.
QSet<int> abgeschnittene_spalten(Abfragepuffer& dm, int wknr, const Meldezeile& z, const Spaltenwerte& andere)
{
    QSet<int> spalten;
    // Only the number words of the mark are used; "*" reads as 0 and is skipped by the range
    // check.
    for (const QString& teil : z.value(S::Offen).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int s = teil.toInt();
        if (s < S::AK || s > S::Text)
            continue;
        // The value is put in the same form as in spaltenwerte and bekannte_werte, so the
        // comparisons match.
        QString wert = gross(rtrim(z[s]).trimmed());
        if (s == S::Verein || s == S::Verband)
            wert = sql_text(wert);
        if (unvollstaendig(wert, bekannte_werte(dm, wknr, s), andere.value(s), s == S::GEWK))
            spalten.insert(s);
    }
    return spalten;
}

// Columns the row writes (the header's lot number and age class stand in for
// the row's) whose source the structured file does not hold ("*****").
QString nicht_in_datei(const Meldekopf& kopf, const Meldezeile& z)
{
    QString fehler;
    for (int s = S::AK; s <= S::Text; ++s) {
        // Club and association are not written from the row when the header gives a lot number,
        // and the age class is not when the header gives one. So "*****" in those cells is no
        // error.
        if ((s == S::Verein || s == S::Verband) && kopf.los > 0)
            continue;
        if (s == S::AK && !kopf.akid.isEmpty())
            continue;
        if (z[s].trimmed() == unbekannt_wert)
            fehler += QLatin1Char(' ') + spaltenname(s) + QStringLiteral(" nicht in der Datei,");
    }
    return fehler;
}

QString zeile_pruefen(Abfragepuffer& dm, const Meldekopf& kopf, Meldeformat format, Meldezeile& z,
                      const Spaltenwerte& andere)
{
    // a damaged file may carry control characters, which no column takes and
    // which PostgreSQL refuses in any statement
    for (int s = 0; s < S::Anzahl; ++s)
        if (std::any_of(z[s].begin(), z[s].end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
            return QStringLiteral(" Steuerzeichen,");
    QString fehler;
    // A leading "*" in the mark means the row was damaged when read.
    if (z.value(S::Offen).startsWith(QLatin1Char('*')))
        fehler += QStringLiteral(" Zeile unvollständig,");
    const QSet<int> abgeschnitten = abgeschnittene_spalten(dm, kopf.wknr, z, andere);
    if (format == Meldeformat::Struktur) {
        fehler += nicht_in_datei(kopf, z);
        // In structured files a gender starting with "F" becomes "w", and a birth date is reduced
        // to its year before the classes are looked up.
        if (z[S::MW].startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
            z[S::MW] = QStringLiteral("w");
        z[S::Jahrgang] = jahrgang_aus_datum(z[S::Jahrgang]);
    }
    // a cut class is not resolved: "4" of a cut "48" would find -45
    const bool ak = !abgeschnitten.contains(S::AK)
                 && (format == Meldeformat::Struktur ? altersklasse_struktur(dm, kopf, z)
                                                     : altersklasse_universell(dm, kopf.wknr, z));
    // A cut age class gets only its "unvollständig" word below. The weight class is tried only
    // after the age class has been resolved, because its lookup needs it.
    if (!ak && !abgeschnitten.contains(S::AK))
        fehler += QStringLiteral(" Altersklasse,");
    else if (ak && !abgeschnitten.contains(S::GEWK) && !gewichtsklasse(dm, kopf.wknr, z))
        fehler += QStringLiteral(" Gewichtsklasse,");
    for (int s = S::AK; s <= S::Text; ++s)
        if (abgeschnitten.contains(s))
            fehler += QLatin1Char(' ') + spaltenname(s) + QStringLiteral(" unvollständig,");
    if (rtrim(z[S::Name]).isEmpty())
        fehler += QStringLiteral(" Name,");
    // A club is needed unless a structured file's header supplies the lot number.
    const bool verein_noetig = format == Meldeformat::Universell || kopf.los <= 0;
    if (verein_noetig && rtrim(z[S::Verein]).isEmpty())
        fehler += QStringLiteral(" Verein,");
    const QString lpos = rtrim(z[S::LPos]);
    // A list position must be an integer from -9999 to 9999.
    if (!lpos.isEmpty() && (!ist_ganzzahl(lpos) || qAbs(lpos.trimmed().toLongLong()) > 9999))
        fehler += QStringLiteral(" Listenposition,");
    // the year is taken from the cell's digits; more than four of them are no year
    if (ziffern_zahl(z[S::Jahrgang].left(18)) > 9999 || z[S::Jahrgang].size() > 18)
        fehler += QStringLiteral(" Jahrgang,");
    // what the columns cannot hold is refused here rather than by the database
    breite(dm.dm(), fehler, "starter", "STNAME", z[S::Name], QStringLiteral("Name"));
    breite(dm.dm(), fehler, "starter", "STVNAM", z[S::Vorname], QStringLiteral("Vorname"));
    breite(dm.dm(), fehler, "starter", "STTEXT", z[S::Text], QStringLiteral("Text"));
    // Club widths are checked only when clubs may be created, and in the form sql_text gives them,
    // as they would be stored.
    if (kopf.los <= 0) {
        breite(dm.dm(), fehler, "vereine", "VENAME", sql_text(z[S::Verein]), QStringLiteral("Verein"));
        breite(dm.dm(), fehler, "vereine", "VEVERB", sql_text(z[S::Verband]), QStringLiteral("Verband"));
    }
    return fehler;
}

} // namespace

QString meldezeile_pruefen(Tdm& dm, const Meldekopf& kopf, Meldeformat format, Meldezeile& zeile)
{
    // One row on its own, with a fresh lookup cache and no values from other rows, so a cut value
    // is compared only with what the database knows.
    Abfragepuffer puffer(dm);
    return zeile_pruefen(puffer, kopf, format, zeile, {});
}

Spaltenwerte spaltenwerte(const QList<Meldezeile>& zeilen)
{
    Spaltenwerte werte;
    for (const Meldezeile& z : zeilen)
        if (z.value(S::Offen).isEmpty())
            for (int s = S::AK; s <= S::Text; ++s) {
                QString w = gross(rtrim(z[s]).trimmed());
                if (s == S::Verein || s == S::Verband)
                    w = sql_text(w);
                if (!w.isEmpty())
                    werte[s].insert(w);
            }
    return werte;
}

QString fehlerzeile(int nummer, const QString& fehler)
{
    QString liste = fehler;
    // The trailing comma is dropped: " Name, Verein," gives "Zeile 3: Fehler bei Name, Verein".
    if (liste.endsWith(QLatin1Char(',')))
        liste.chop(1);
    return QStringLiteral("Zeile ") + QString::number(nummer) + QStringLiteral(": Fehler bei") + liste;
}

namespace {

// schreiben_starter, with the clubs of this run kept at hand
struct Starterschreiber {
    // Keeps the lot number of each club this run has found or created, so a club is looked up or
    // created once per run.
    Starterschreiber(Tdm& dm, const Meldekopf& kopf) : dm(dm), kopf(kopf), nummern(dm, kopf.wknr) {}
    bool schreiben(Meldeformat format, const Meldezeile& z, QString& fehler);

    Tdm& dm;
    const Meldekopf& kopf;
    Startnummern nummern;
    QHash<QString, int> vereine;
};

bool Starterschreiber::schreiben(Meldeformat format, const Meldezeile& z, QString& fehler)
{
    int los = kopf.los;
    if (los <= 0) {
        const QString verband = z[S::Verband];
        // The separator 0x1f keeps "A"+"BC" apart from "AB"+"C".
        const QString schluessel = sql_text(z[S::Verein]) + QChar(0x1f) + sql_text(verband);
        los = vereine.value(schluessel, 0);
        if (los <= 0) {
            // Clubs created here get numbers from the block scheme with the header's block size.
            const auto gefunden = verein_fuer_meldung(dm, kopf.wknr, z[S::Verein], verband, [&] {
                return neue_losnummer_block(dm, kopf.wknr, sql_text(verband), kopf.los_abstand);
            });
            if (!gefunden) {
                fehler = dm.letzter_fehler();
                return false;
            }
            los = *gefunden;
            vereine.insert(schluessel, los);
        }
    }
    // A structured file whose header names an age class writes that class for every row.
    const QString akid = format == Meldeformat::Struktur && !kopf.akid.isEmpty() ? kopf.akid : z[S::AK];
    // nummern chooses the start number and passes it to this builder as nr. A result of 0 or less
    // counts as a failed insert.
    const int stnr = nummern.einfuegen([&](int nr) {
        SqlFelder f;
        f.anfuegen(QStringLiteral("STAKID"), 'T', akid);
        f.anfuegen(QStringLiteral("STNAME"), 'T', z[S::Name]);
        f.anfuegen(QStringLiteral("STVNAM"), 'T', z[S::Vorname]);
        f.anfuegen(QStringLiteral("STGEWK"), 'T', z[S::GEWK]);
        // Birth year and list position are stored as the digits of their cells.
        f.anfuegen(QStringLiteral("STJG"), 'I', QString::number(ziffern_zahl(z[S::Jahrgang])));
        f.anfuegen(QStringLiteral("STLOS"), 'I', QString::number(los));
        f.anfuegen(QStringLiteral("STSETZ"), 'I', QString::number(ziffern_zahl(z[S::LPos])));
        f.anfuegen(QStringLiteral("STWKNR"), 'I', QString::number(kopf.wknr));
        f.anfuegen(QStringLiteral("STSTNR"), 'I', QString::number(nr));
        f.anfuegen(QStringLiteral("STTEXT"), 'T', z[S::Text]);
        return Sql("insert into starter") + f.sql_insert_liste(f.anzahl());
    });
    if (stnr <= 0)
        fehler = dm.letzter_fehler();
    return stnr > 0;
}

// The start number of a participant that existed before this run (start
// number up to `bis_stnr`) with the row's name, first name, birth year and
// club; 0 when there is none.
int vorhandener_starter(Abfragepuffer& dm, const Meldekopf& kopf, const Meldezeile& z, int bis_stnr)
{
    // Only participants up to bis_stnr count, i.e. those present before the run, so rows saved by
    // this run are never taken as duplicates of each other.
    if (bis_stnr <= 0)
        return 0;
    int los = kopf.los;
    if (los <= 0) {
        // the club saving would choose: the highest lot number of that name
        const QStringList l = dm.werte(Sql("select VELOS from vereine where VEWKNR = ? and VENAME = ? and VEVERB = ? "
                                           "order by VELOS desc", {kopf.wknr, sql_text(z[S::Verein]),
                                                                   sql_text(z[S::Verband])}), 1);
        // A club that is not there yet cannot have participants, so the row is no duplicate.
        los = l.isEmpty() ? 0 : l.first().toInt();
        if (los == 0)
            return 0;
    }
    // Vorname is compared as empty when null and the birth year as 0 when null. Of several matches
    // the lowest start number is reported.
    const QStringList nr = dm.werte(Sql("select STSTNR from starter where STWKNR = ? and STNAME = ? "
                                        "and coalesce(STVNAM, '') = ? and coalesce(STJG, 0) = ? and STLOS = ? "
                                        "and STSTNR <= ? order by STSTNR",
                                        {kopf.wknr, sql_text(z[S::Name]), sql_text(z[S::Vorname]),
                                         ziffern_zahl(z[S::Jahrgang]), los, bis_stnr}), 1);
    return nr.isEmpty() ? 0 : nr.first().toInt();
}

QString schon_da(int zeile, int stnr)
{
    return QStringLiteral("Zeile ") + QString::number(zeile) + QStringLiteral(": Teilnehmer gibt es schon (Startnummer ")
           + QString::number(stnr) + QLatin1Char(')');
}

} // namespace

Verarbeitung meldungen_verarbeiten(Tdm& dm, const Meldekopf& kopf, Meldeformat format, QList<Meldezeile>& zeilen,
                                   bool speichern, const Lauf& lauf, Doppelte doppelte)
{
    Verarbeitung v;
    QList<Meldezeile> bearbeitet = zeilen;
    QList<Meldezeile> fehlerhaft;
    QStringList protokoll;
    Abfragepuffer puffer(dm);
    Starterschreiber schreiber(dm, kopf);
    const Spaltenwerte andere = spaltenwerte(zeilen);
    QString db_fehler;
    int fehler_bei = 0;

    auto durchlauf = [&] {
        // The highest start number before anything is written, 0 when the competition has none.
        const int bis_stnr = dm.wert(Sql("select max(STSTNR) from starter where STWKNR = ?", {kopf.wknr}))
                                 .value_or(QVariant(0)).toInt();
        for (int i = 0; i < bearbeitet.size(); ++i) {
            // The hook is asked before each row, so an abort never leaves a row half done.
            if (!lauf.weiter(i, bearbeitet.size())) {
                v.abgebrochen = true;
                return false;
            }
            Meldezeile& z = bearbeitet[i];
            const QString fehler = zeile_pruefen(puffer, kopf, format, z, andere);
            if (!fehler.isEmpty()) {
                fehlerhaft.append(z);
                // When saving, the number is the row's place among the refused rows, which become
                // the grid afterwards. In a check run it is the row's own number.
                protokoll.append(fehlerzeile(speichern ? int(fehlerhaft.size()) : i + 1, fehler));
                continue;
            }
            // Duplicates are counted. A check run only reports them; a save skips them with
            // Auslassen and otherwise writes them again.
            if (const int vorhanden = vorhandener_starter(puffer, kopf, z, bis_stnr)) {
                ++v.doppelt;
                if (!speichern) {
                    protokoll.append(schon_da(i + 1, vorhanden));
                    continue;
                }
                if (doppelte == Doppelte::Auslassen) {
                    fehlerhaft.append(z);
                    protokoll.append(schon_da(int(fehlerhaft.size()), vorhanden) + QStringLiteral(" - nicht gespeichert"));
                    continue;
                }
            }
            if (!speichern)
                continue;
            // The first failed write stops the run; the transaction is then not committed and
            // nothing stays saved.
            if (!schreiber.schreiben(format, z, db_fehler)) {
                fehler_bei = i + 1;
                return false;
            }
            ++v.geschrieben;
        }
        lauf.weiter(bearbeitet.size(), bearbeitet.size());
        // A lookup that failed unnoticed would make the commit roll back silently, so the run
        // fails here with the database's error.
        if (speichern && !transaktion_intakt(dm)) {
            db_fehler = dm.letzter_fehler();
            fehler_bei = int(bearbeitet.size());
            return false;
        }
        return true;
    };

    // Only a save runs inside a transaction; a check run writes nothing.
    v.ok = speichern ? dm.transaktion(durchlauf) : durchlauf();
    if (!v.ok) {
        // Nothing was kept, so the counts read zero.
        v.geschrieben = 0;
        v.doppelt = 0;
        if (v.abgebrochen)
            lauf.schreibe(abbruch_zeile());
        else
            lauf.schreibe(QStringLiteral("Zeile ") + QString::number(fehler_bei) + QStringLiteral(": ") + db_fehler
                          + QStringLiteral(" - keine Daten gespeichert"));
        return v;
    }
    // Row messages are held back until the run has succeeded, so a failed run shows only its one
    // failure line.
    for (const QString& p : protokoll)
        lauf.schreibe(p);
    v.fehlerhaft = int(fehlerhaft.size());
    if (speichern) {
        // Refused rows are numbered 1, 2, ... in column 0, matching the numbers in their protocol
        // lines.
        for (int i = 0; i < fehlerhaft.size(); ++i)
            fehlerhaft[i][S::Lfd] = QString::number(i + 1);
        zeilen = fehlerhaft;
    } else {
        zeilen = bearbeitet;
    }
    return v;
}
