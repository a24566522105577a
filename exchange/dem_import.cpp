/*
 * Imports a championship entries list into the starter table and counts what deleting a lot range
 * would remove. Each record from feldsaetze_lesen is checked by dem_zeile and, for an open last
 * line, by verein_abgeschnitten. It is then given a club and lot and inserted with the next start
 * number. The deletion, every insert and the final check share one transaction. Protocol lines are
 * collected while the run goes on and are written only once its outcome is known.
 */
#include "exchange/dem_import.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/textpruefung.h"
#include "exchange/feldsaetze.h"
#include "exchange/kv_format.h"
#include "exchange/meldevereine.h"
#include "exchange/startnummern.h"

#include <algorithm>
#include <array>

Loeschzahlen dem_loeschen_zaehlen(Tdm& dm, int wknr, const Losbereich& bereich)
{
    Loeschzahlen z;
    z.gesamt = dm.anzahl_Saetze(Sql("select STSTNR from starter where STWKNR = ?", {wknr}));
    // The range is half-open, as in the deletion of dem_import: von 100 and bis 200 count lots 100
    // to 199.
    z.bereich = dm.anzahl_Saetze(Sql("select STSTNR from starter where STWKNR = ? and STLOS >= ? and STLOS < ?",
                                     {wknr, bereich.von, bereich.bis}));
    return z;
}

namespace {

struct Demzeile {
    QString gewk, name, vorname, jahrgang, verband, verein;
    int lpos = 0;
};

// The record's fields, or the reason it is skipped.
std::optional<Demzeile> dem_zeile(Tdm& dm, const Feldsatz& satz, QString& grund)
{
    const QStringList& f = satz.felder;
    if (satz.unvollstaendig) {
        grund = QStringLiteral("Anführungszeichen nicht geschlossen");
        return std::nullopt;
    }
    if (f.size() != 9) {
        grund = QString::number(f.size()) + QStringLiteral(" statt 9 Felder");
        return std::nullopt;
    }
    // The list position is the fourth field and must be a whole number in int range: " 7 " passes,
    // "7a" skips the line.
    const QString lpos = rtrim(f[3]);
    if (!kv_ganzzahl(lpos)) {
        grund = QStringLiteral("Listenposition keine Zahl");
        return std::nullopt;
    }
    Demzeile d;
    d.gewk = ohne_blanks(f[1]);
    d.lpos = lpos.trimmed().toInt();
    d.name = f[4];
    d.vorname = f[5];
    d.jahrgang = f[6];
    d.verband = sql_text(f[7]);
    d.verein = sql_text(f[8]);
    // Control characters are looked for in all nine raw fields, including those that are not
    // imported.
    if (std::any_of(f.begin(), f.end(), [](const QString& feld) { return kv_steuerzeichen(feld); })) {
        grund = QStringLiteral("Steuerzeichen");
        return std::nullopt;
    }
    const QList<std::array<QString, 3>> texte{{QStringLiteral("starter"), QStringLiteral("STNAME"), d.name},
                                              {QStringLiteral("starter"), QStringLiteral("STVNAM"), d.vorname},
                                              {QStringLiteral("vereine"), QStringLiteral("VENAME"), d.verein},
                                              {QStringLiteral("vereine"), QStringLiteral("VEVERB"), d.verband}};
    // Each text is checked against the width the database reports for its column. The first
    // non-empty reason rejects the line, and grund stays empty when all pass.
    for (const auto& [tabelle, spalte, wert] : texte)
        if (grund = text_fehler(spalte, wert, dm.spaltenbreite(tabelle, spalte)); !grund.isEmpty())
            return std::nullopt;
    return d;
}

// A last line without line end whose club (the last field) is only the
// beginning of a club the competition or the file knows has been cut.
bool verein_abgeschnitten(Tdm& dm, int wknr, const QString& verein, const QList<Feldsatz>& saetze)
{
    const QString wert = gross(verein);
    if (wert.isEmpty())
        return false;
    QStringList bekannte;
    if (auto q = dm.abfrage(Sql("select upper(VENAME) from vereine where VEWKNR = ?", {wknr})))
        while (q->next())
            bekannte.append(q->value(0).toString());
    // Clubs of the file's complete nine-field records count as known too, so a club that only the
    // file names is recognised. The open record itself is left out.
    for (const Feldsatz& s : saetze)
        if (!s.offen && s.felder.size() == 9)
            bekannte.append(gross(sql_text(s.felder[8])));
    if (bekannte.contains(wert))
        return false;
    // A club counts as cut only when there is no exact match and a longer known name starts with
    // it: "TSV MÜN" against "TSV MÜNCHEN" is cut, "TSV MÜNCHEN" is not.
    return std::any_of(bekannte.begin(), bekannte.end(),
                       [&](const QString& k) { return k.size() > wert.size() && k.startsWith(wert); });
}

} // namespace

Importergebnis dem_import(Tdm& dm, int wknr, const QString& akid, const QStringList& zeilen, const Losbereich* loeschen,
                          const Gewichtsklassenwahl& wahl, const Lauf& lauf, bool offenes_ende)
{
    Importergebnis e;
    QStringList protokoll;
    QString fehler;
    int fehlerzeile = 0;
    int aeltester = 0, juengster = 0;
    // Birth-year bounds of the age class. Without a row both stay 0, and years are then not
    // checked.
    if (auto q = dm.abfrage(Sql("select AKJGMI, AKJGMA from klassen where AKWKNR = ? and AKAKID = ?", {wknr, akid}));
        q && q->next()) {
        aeltester = q->value(0).toInt();
        juengster = q->value(1).toInt();
    }
    Startnummern nummern(dm, wknr);
    Lauf sammeln = lauf;
    // The copy sends protocol lines of the lot-number function into the local list, so they are
    // written only after the outcome.
    sammeln.protokoll = [&](const QString& z) { protokoll.append(z); };
    const QList<Feldsatz> saetze = feldsaetze_lesen(zeilen, 0, offenes_ende);
    QStringList geloescht_zeilen;

    e.ok = dm.transaktion([&] {
        if (loeschen) {
            int geloescht = 0;
            if (!dm.Execute_SQL(Sql("delete from starter where STWKNR = ? and STLOS >= ? and STLOS < ?",
                                    {wknr, loeschen->von, loeschen->bis}), &geloescht)) {
                fehler = dm.letzter_fehler();
                return false;
            }
            geloescht_zeilen.append(QString::number(geloescht) + QStringLiteral(" Sätze gelöscht"));
            geloescht_zeilen.append(QStringLiteral("Sätze erfolreich gelöscht"));
        }
        for (int i = 0; i < saetze.size(); ++i) {
            // Each record first asks the run whether to go on; a stop marks the result as aborted
            // and ends the transaction unsuccessfully.
            if (!lauf.weiter(i, saetze.size())) {
                e.abgebrochen = true;
                return false;
            }
            const Feldsatz& satz = saetze[i];
            QString grund;
            auto d = dem_zeile(dm, satz, grund);
            // Only the record marked offen, which is the file's last when it has no line end, gets
            // the cut-club check.
            if (d && satz.offen && verein_abgeschnitten(dm, wknr, d->verein, saetze)) {
                grund = QStringLiteral("letzte Zeile ohne Zeilenende, Verein \"") + d->verein
                        + QStringLiteral("\" unvollständig");
                d.reset();
            }
            if (!d) {
                protokoll.append(QStringLiteral("Zeile ") + QString::number(satz.zeile) + QStringLiteral(" übersprungen: ")
                                 + grund);
                continue;
            }
            // The lambda gets a new lot for the association through sammeln. Without a lot, stnr
            // stays 0 below, which ends the run as a failed statement.
            const auto los = verein_fuer_meldung(dm, wknr, d->verein, d->verband,
                                                 [&] { return neue_losnummer_verband(dm, wknr, d->verband, sammeln); }, 1);
            QString gewk = d->gewk;
            // An empty or unknown weight class does not skip the participant: it is imported with
            // "ohne" and a protocol line.
            if (gewk.isEmpty() || !pruefen_gewichtsklasse(dm, wknr, akid, gewk, wahl)) {
                protokoll.append(d->name + QStringLiteral(", ") + d->vorname + QStringLiteral(":: Gewichtsklasse ungültig"));
                gewk = QStringLiteral("ohne");
            }
            const QString jg_text = rtrim(d->jahrgang).trimmed();
            int jahrgang = kv_ganzzahl(jg_text) ? jg_text.toInt() : 0;
            // A year outside the class is stored as 0. With bounds 2008 and 2010, 2011 gives 0 and
            // a protocol line; a year that is not a number gives 0 without one.
            if (jahrgang != 0 && !(aeltester == 0 && juengster == 0)
                && (jahrgang < aeltester || jahrgang > juengster)) {
                protokoll.append(d->name + QStringLiteral(", ") + d->vorname + QStringLiteral(":: Jahrgang ungültig"));
                jahrgang = 0;
            }
            const int stnr = los ? nummern.einfuegen([&](int nr) {
                SqlFelder f;
                f.anfuegen(QStringLiteral("STAKID"), 'T', akid);
                f.anfuegen(QStringLiteral("STNAME"), 'T', d->name);
                f.anfuegen(QStringLiteral("STVNAM"), 'T', d->vorname);
                f.anfuegen(QStringLiteral("STGEWK"), 'T', gewk);
                f.anfuegen(QStringLiteral("STJG"), 'I', QString::number(jahrgang));
                f.anfuegen(QStringLiteral("STLOS"), 'I', QString::number(*los));
                f.anfuegen(QStringLiteral("STSETZ"), 'I', QString::number(d->lpos));
                f.anfuegen(QStringLiteral("STWKNR"), 'I', QString::number(wknr));
                f.anfuegen(QStringLiteral("STSTNR"), 'I', QString::number(nr));
                return Sql("insert into starter") + f.sql_insert_liste(f.anzahl());
            }) : 0;
            // A result of 0 or below from einfuegen counts as a failed insert, and the file line
            // is kept for the message.
            if (stnr <= 0) {
                fehler = dm.letzter_fehler();
                fehlerzeile = satz.zeile;
                return false;
            }
            ++e.saetze;
        }
        lauf.weiter(saetze.size(), saetze.size());
        // a file of which no line is a participant (another format, another
        // separator) must not leave the deletion behind
        if (e.saetze == 0) {
            e.grund = QStringLiteral("Keine Zeile der Datei ist ein Teilnehmer (9 Felder, getrennt durch \";\", "
                                     "Feld 4 eine Zahl)");
            return false;
        }
        if (!transaktion_intakt(dm)) {
            fehler = dm.letzter_fehler();
            return false;
        }
        return true;
    });
    if (!e.ok) {
        // A failed run reports no imported records, whatever the loop counted.
        e.saetze = 0;
        if (e.abgebrochen) {
            e.meldung = 2002;
            lauf.schreibe(abbruch_zeile());
        } else if (!e.grund.isEmpty()) {
            e.meldung = 19905;
            // When no line is a participant, the collected protocol is shown as well, so the
            // skipped lines explain why.
            for (const QString& z : protokoll)
                lauf.schreibe(z);
            lauf.schreibe(e.grund + (loeschen ? QStringLiteral(" - nichts gelöscht, keine Daten gespeichert")
                                              : QStringLiteral(" - keine Daten gespeichert")));
        } else {
            // A failed statement drops the collected protocol and writes only the error, prefixed
            // by the file line when an insert failed.
            e.meldung = 19902;
            lauf.schreibe((fehlerzeile > 0 ? QStringLiteral("Zeile ") + QString::number(fehlerzeile) + QStringLiteral(": ")
                                           : QString())
                          + fehler + QStringLiteral(" - keine Daten gespeichert"));
        }
        return e;
    }
    // On success the deletion lines come first, then the line protocol, then the count.
    for (const QString& z : geloescht_zeilen + protokoll)
        lauf.schreibe(z);
    lauf.schreibe(QString::number(e.saetze) + QStringLiteral(" Sätze importiert"));
    return e;
}
