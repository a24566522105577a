/*
 * Carries out the print commands of the main menu and the clubs window. It reads the main window's
 * search fields and the runtime values, loads data through the report readers, and builds print
 * jobs. Each job is either shown as a preview or sent, as a list, to the chosen print target.
 * Failed reads show message 19902, empty results 9901, and bulk prints first ask for confirmation.
 * Search fields are found by object name, and a missing field reads as empty.
 */
#include "reports/ui/teilnehmerdrucke.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/tfrmmain.h"
#include "reports/kopf.h"
#include "reports/startgeldbeleg.h"
#include "reports/startkarte.h"
#include "reports/teilnehmerliste.h"
#include "reports/wiegeliste.h"
#include "reports/ui/formular.h"
#include "reports/ui/listenberichte.h"
#include "reports/ui/startgeldbeleg_druck.h"
#include "reports/ui/startkarte_druck.h"
#include "reports/ui/wiegeliste_druck.h"

#include <QLineEdit>

namespace {

QLineEdit* feld(TfrmMain& haupt, const char* name)
{
    return haupt.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QString feldtext(TfrmMain& haupt, const char* name)
{
    const QLineEdit* f = feld(haupt, name);
    return f ? f->text() : QString();
}

Suchfelder suchfelder(TfrmMain& haupt)
{
    // The four fields in the order age class, name, weight class and lot, normalised by
    // suchfelder_normal.
    return suchfelder_normal({feldtext(haupt, "edtAuswAKID"), feldtext(haupt, "edtAuswName"),
                              feldtext(haupt, "edtAuswGEWK"), feldtext(haupt, "edtAuswLos")});
}

// The desk's last search, as the main window's grid shows it.
Sql auswahl(const Laufzeitwerte& lw)
{
    // The statement and its bound values from the last search.
    return Sql(lw.auswahl_sql, lw.auswahl_werte);
}

template <class T>
bool gelesen(const std::optional<T>& wert)
{
    // Only reports the failure; the caller decides whether to stop.
    if (!wert)
        meldung(19902);
    return bool(wert);
}

// Read and not empty; otherwise 19902 or 9901.
template <class T>
bool vorhanden(const std::optional<QList<T>>& liste)
{
    if (!gelesen(liste))
        return false;
    if (liste->isEmpty())
        meldung(9901);
    return !liste->isEmpty();
}

// Prints one job after the other; stops at the first that fails.
void drucken(Kontext& k, TfrmMain* haupt, const QList<Druckauftrag>& auftraege)
{
    // The waiting state spans the whole batch. From the clubs window haupt is null, so no waiting
    // state is shown.
    if (haupt)
        haupt->warten(true);
    auftraege_drucken(auftraege, gewaehltes_druckziel(k.lw), haupt);
    if (haupt)
        haupt->warten(false);
}

void vorschau(Kontext& k, QWidget* eltern, const Druckauftrag& auftrag)
{
    auftrag_zeigen(auftrag, eltern, gewaehltes_druckziel(k.lw));
}

std::optional<Listenkopf> kopf(Kontext& k)
{
    const auto kopf = lies_listenkopf(k.dm, k.lw.wknr());
    // The message is shown here, so callers only check the optional.
    gelesen(kopf);
    return kopf;
}

std::optional<Druckauftrag> teilnehmerliste_auftrag(Kontext& k, const Listenkopf& kopf, const Sql& sql,
                                                   const Suchfelder& felder, bool leer_melden)
{
    const auto zeilen = teilnehmerliste(k.dm, sql);
    if (!gelesen(zeilen))
        return std::nullopt;
    // leer_melden is false in the per-weight-class loop, so an empty class is skipped silently
    // instead of showing a message for each class.
    if (zeilen->isEmpty()) {
        if (leer_melden)
            meldung(9901);
        return std::nullopt;
    }
    return druckauftrag(teilnehmerliste_bericht(kopf, *zeilen, auswahlzeile(felder)));
}

std::optional<Druckauftrag> wiegeliste_auftrag(Kontext& k, const Listenkopf& kopf, int los, const QString& akid)
{
    const auto liste = lies_wiegeliste(k.dm, k.lw.wknr(), los, akid);
    if (!gelesen(liste))
        return std::nullopt;
    return wiegeliste_druck(kopf, *liste);
}

void wiegelisten_drucken(Kontext& k, TfrmMain* haupt, const Listenkopf& kopf, const QList<Wiegelistenpaar>& paare)
{
    QList<Druckauftrag> auftraege;
    for (const Wiegelistenpaar& p : paare) {
        const auto a = wiegeliste_auftrag(k, kopf, p.los, p.akid);
        // One failed read stops the whole batch before anything is printed, so no partial set goes
        // out.
        if (!a)
            return;
        auftraege.append(*a);
    }
    drucken(k, haupt, auftraege);
}

} // namespace

void startkarte_einzeln(Kontext& k, TfrmMain& haupt)
{
    bool zahl = false;
    const int stnr = rtrim(feldtext(haupt, "edtSTNR")).trimmed().toInt(&zahl);
    // A start number that is not a number gives an empty list and message 9901 without a database
    // read.
    const auto karten = zahl ? startkarte_lesen(k.dm, k.lw.wknr(), stnr) : std::optional<QList<Startkarte>>(QList<Startkarte>());
    if (vorhanden(karten))
        vorschau(k, &haupt, startkarte_druck(karten->first()));
}

void startkarten_nach_auswahl(Kontext& k, TfrmMain& haupt, bool a4)
{
    const auto karten = startkarten_auswahl(k.dm, auswahl(k.lw));
    // frage is only asked when cards exist. Answering no prints nothing.
    if (!vorhanden(karten)
        || !frage(QStringLiteral("Es werden jetzt ") + QString::number(karten->size()) + QStringLiteral(" Startkarten gedruckt")))
        return;
    QList<Druckauftrag> auftraege;
    // A4 makes one job holding every card, four to a sheet; otherwise there is one card-sized job
    // per card.
    if (a4)
        auftraege.append(startkarten_a4_druck(*karten));
    else
        for (const Startkarte& karte : *karten)
            auftraege.append(startkarte_druck(karte));
    drucken(k, &haupt, auftraege);
}

void teilnehmerliste_drucken(Kontext& k, TfrmMain& haupt)
{
    const auto kopf_daten = kopf(k);
    if (!kopf_daten)
        return;
    if (const auto auftrag = teilnehmerliste_auftrag(k, *kopf_daten, auswahl(k.lw), suchfelder(haupt), true))
        vorschau(k, &haupt, *auftrag);
}

void teilnehmerlisten_je_gewichtsklasse(Kontext& k, TfrmMain& haupt)
{
    Suchfelder felder = suchfelder(haupt);
    // A filled weight class gives a single list for that selection, the same as the plain
    // participant list.
    if (!felder.gewk.isEmpty()) {
        teilnehmerliste_drucken(k, haupt);
        return;
    }
    const auto kopf_daten = kopf(k);
    const auto klassen = kopf_daten ? gewichtsklassen_der_teilnehmer(k.dm, k.lw.wknr(), felder.akid)
                                    : std::optional<QStringList>();
    if (!kopf_daten || !vorhanden(klassen))
        return;
    QList<Druckauftrag> auftraege;
    for (const QString& gewk : *klassen) {
        felder.gewk = gewk;
        // Each class gets a fresh search from the current fields plus that class, not the desk's
        // last search.
        if (const auto a = teilnehmerliste_auftrag(k, *kopf_daten, teilnehmer_suche(k.lw.wknr(), felder), felder, false))
            auftraege.append(*a);
    }
    drucken(k, &haupt, auftraege);
}

void wiegelisten_komplett(Kontext& k, TfrmMain& haupt)
{
    QLineEdit* akid_feld = feld(haupt, "edtAuswAKID");
    QLineEdit* los_feld = feld(haupt, "edtAuswLos");
    // The edit texts are tidied in place: trailing spaces come off the age class, and a lot that
    // is not an integer is cleared. The values read below therefore match what the user sees.
    if (akid_feld)
        akid_feld->setText(rtrim(akid_feld->text()));
    if (los_feld && !ist_ganzzahl(los_feld->text().trimmed()))
        los_feld->clear();
    const auto kopf_daten = kopf(k);
    const auto paare = kopf_daten ? wiegelisten_paare(k.dm, k.lw.wknr(), feldtext(haupt, "edtAuswAKID"),
                                                      feldtext(haupt, "edtAuswLos"))
                                  : std::optional<QList<Wiegelistenpaar>>();
    if (!kopf_daten || !vorhanden(paare)
        || !frage(QStringLiteral("Es werden ") + QString::number(paare->size()) + QStringLiteral(" Wiegelisten gedruckt")))
        return;
    wiegelisten_drucken(k, &haupt, *kopf_daten, *paare);
}

void wiegeliste_blanko(Kontext& k, QWidget* eltern)
{
    const auto kopf_daten = kopf(k);
    if (!kopf_daten)
        return;
    // Lot 0 and an age class of one space go to the reader, and the result opens as a preview
    // instead of printing.
    if (const auto auftrag = wiegeliste_auftrag(k, *kopf_daten, 0, QStringLiteral(" ")))
        vorschau(k, eltern, *auftrag);
}

void startgeldbelege_komplett(Kontext& k, TfrmMain& haupt)
{
    const auto lose = losnummern(k.dm, k.lw.wknr());
    // There is one receipt per lot number, and the question states how many.
    if (!vorhanden(lose) || !frage(QString::number(lose->size()) + QStringLiteral(" Belege drucken ?")))
        return;
    QList<Druckauftrag> auftraege;
    for (int los : *lose) {
        const auto beleg = lies_startgeldbeleg(k.dm, k.lw.wknr(), QString::number(los));
        // A failed receipt read stops everything; no receipt is printed.
        if (!gelesen(beleg))
            return;
        auftraege.append(startgeldbelege_druck({*beleg}));
    }
    drucken(k, &haupt, auftraege);
}

void startgeldbelege_blanko(Kontext& k, TfrmMain& haupt)
{
    const int anzahl = haupt.getAnzahl();  // above 50: message 2005 and 0
    if (anzahl <= 0)
        return;
    const auto beleg = lies_startgeldbeleg(k.dm, k.lw.wknr(), QStringLiteral("0"));
    if (!gelesen(beleg))
        return;
    // The one receipt is repeated anzahl times in a single job, one per page.
    drucken(k, &haupt, {startgeldbelege_druck(QList<Startgeldbeleg>(anzahl, *beleg))});
}

void endkaempfe_drucken(Kontext& k, QWidget* eltern, Endkampfart art)
{
    const auto kopf_daten = kopf(k);
    const auto kaempfe = kopf_daten ? lies_endkaempfe(k.dm, k.lw.wknr(), art) : std::optional<QList<Endkampf>>();
    if (kopf_daten && vorhanden(kaempfe))
        vorschau(k, eltern, druckauftrag(endkaempfe_bericht(*kopf_daten, *kaempfe)));
}

void quittung_verein(Kontext& k, QWidget* eltern, const QString& los)
{
    const auto beleg = lies_startgeldbeleg(k.dm, k.lw.wknr(), los);
    if (gelesen(beleg))
        vorschau(k, eltern, startgeldbelege_druck({*beleg}));
}

void wiegelisten_verein(Kontext& k, const QString& los, const QString& akid)
{
    const auto kopf_daten = kopf(k);
    // A lot that is not an integer gives an empty list and message 9901 without a query. Printing
    // passes a null window, so no waiting state is shown.
    const auto paare = kopf_daten && ist_ganzzahl(los.trimmed())
                           ? wiegelisten_paare(k.dm, k.lw.wknr(), akid, los)
                           : std::optional<QList<Wiegelistenpaar>>(QList<Wiegelistenpaar>());
    if (kopf_daten && vorhanden(paare))
        wiegelisten_drucken(k, nullptr, *kopf_daten, *paare);
}
