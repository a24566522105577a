/*
 * Reads one input line at a time. A code that is an integer or begins with 0 is a start card and
 * loads an entered participant; a code beginning with G, N or V is one line of an entry label, and
 * the label lines collect until all three are present. Both paths end in wiegen_starten, which
 * runs every field check and opens the weighing panel. The weight comes from typing or from the
 * scale, and gewicht_uebernehmen derives the weight class from it. speichern stores the weight of
 * an entered participant (edtSTNR not 0) and resets the form; a new participant is instead handed
 * over through m_neuzugang and the dialog accepts. m_wiegeak, set by jahrgang_pruefen, is the age
 * class used for the display and for the weight class.
 */
#include "weighin/ui/tfrmwaage.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/zahleingaben.h"
#include "exchange/barcode/barcode.h"
#include "weighin/ui/waage_warten.h"
#include "weighin/wiegen.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>

TfrmWaage::TfrmWaage(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmWaage"));
    setWindowTitle(QStringLiteral("KORVALIS - Waage"));
    aufbauen();
    ereignisse_anmelden();
    resize(620, 560);
}

void TfrmWaage::showEvent(QShowEvent* ereignis)
{
    // every opening starts a fresh weigh-in with the gender of the last one
    m_wiegeak.clear();
    edtAK->clear();
    // The gender comes from m_k.lw.wiegen_mw, which check_zusammen updates after each successful
    // check.
    cbMW->setCurrentText(m_k.lw.wiegen_mw);
    // Start number 0 marks a participant who was not read from a start card.
    edtSTNR->setText(QStringLiteral("0"));
    initialisieren();
    QDialog::showEvent(ereignis);
    edtIN->setFocus();
}

bool TfrmWaage::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // The filter sees only the widgets that ereignisse_anmelden registers. Returning true swallows
    // the key, so F8 and F2 act only in the input field and F4 acts only in the club field.
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Enter presses the button that has the focus (after the weight: "Speichern")
        if (auto* knopf = qobject_cast<QPushButton*>(ziel);
            knopf && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            knopf->click();
            return true;
        }
        // F8 in the input field closes the dialog as rejected; F2 jumps to manual entry at the
        // name.
        if (ziel == edtIN && taste->key() == Qt::Key_F8) {
            reject();
            return true;
        }
        if (ziel == edtIN && taste->key() == Qt::Key_F2) {
            edtNAME->setFocus();
            return true;
        }
        if (ziel == edtVERN && taste->key() == Qt::Key_F4) {
            if (taste->modifiers() & Qt::ShiftModifier)
                vereinsliste_waehlen();
            else
                verein_waehlen();
            return true;
        }
    }
    if (ereignis->type() == QEvent::MouseButtonDblClick) {
        if (ziel == edtVERN) {
            verein_waehlen();
            return true;
        }
        // A double click on the weight reads the scale; gewicht_lesen does nothing while the panel
        // is hidden.
        if (ziel == edtGEWN) {
            gewicht_lesen();
            return true;
        }
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmWaage::status(const QString& text)
{
    sbStatus->showMessage(text);
}

void TfrmWaage::initialisieren()
{
    // Age class, gender, start number and birth date are not cleared here. "Initialisieren"
    // therefore keeps the age class and gender, and only showEvent or speichern reset the start
    // number.
    for (QLineEdit* f : {edtIN, edt_N, edt_G, edt_V, edtLen, edtPRFZ, edtNAME, edtVNAM, edtJG, edtGEBD, edtVERN, edtVERB})
        f->clear();
    edtLOS->setText(QStringLiteral("0"));
    status(QStringLiteral("Felder initialisiert"));
    pnlWiegen->hide();
}

void TfrmWaage::panel_verbergen()
{
    pnlWiegen->hide();
}

// --- input: start card or label barcode ---

void TfrmWaage::eingabe_verarbeiten()
{
    // Worked example: "1234" is an integer, so it becomes "01234" and is read as a start card.
    // Empty input becomes a single space so that at(0) below has a character, and it ends in
    // "Barcode ungültig".
    QString text = rtrim(edtIN->text());
    if (ist_ganzzahl(text))
        text.prepend(QLatin1Char('0'));
    if (text.isEmpty())
        text = QStringLiteral(" ");
    const QChar art = text.at(0);
    const bool etikett = art == QLatin1Char('G') || art == QLatin1Char('N') || art == QLatin1Char('V');
    if (etikett) {
        etikett_lesen(text);
    } else if (art != QLatin1Char('0')) {
        status(QStringLiteral("Barcode ungültig"));
    }
    // Reset before any reading, so a label line or an invalid code never keeps the start number of
    // an earlier card; startkarte_lesen sets it again.
    edtSTNR->setText(QStringLiteral("0"));
    if (art == QLatin1Char('0'))
        startkarte_lesen(text);
}

void TfrmWaage::etikett_lesen(const QString& roh)
{
    const Barcodetext decodiert = convbarc2text(m_k.dm, roh);
    // Characters the decoder could not convert are reported one at a time before the line is
    // parsed.
    for (const QString& c : decodiert.nicht_umsetzbar)
        melde_nicht_umsetzbar(c);
    const Etikettzeile z = etikettzeile_lesen(decodiert.text);
    // Any line type other than N or G is taken as the club line, which also resets the Los to 0.
    if (z.art == QLatin1Char('N')) {
        edt_N->setText(roh);
        edtNAME->setText(z.name);
        status(QStringLiteral("Name gelesen"));
    } else if (z.art == QLatin1Char('G')) {
        edt_G->setText(roh);
        edtJG->setText(z.jahrgang);
        edtVNAM->setText(z.vorname);
        edtPRFZ->setText(z.pruefz);
        status(QStringLiteral("Vorname und Jahrgang gelesen"));
    } else {
        edt_V->setText(roh);
        edtVERN->setText(z.verein);
        edtLOS->setText(QStringLiteral("0"));
        status(QStringLiteral("Verein gelesen"));
    }
    panel_verbergen();
    edtIN->clear();

    // Lines from earlier scans stay in edt_N, edt_G and edt_V until initialisieren, so the three
    // labels can be scanned in any order. Weighing starts only once all three are present and the
    // length test with the check digit passes. The length shown is the sum of the raw lines, for
    // example 20 + 25 + 18 = 63.
    const QString n = edt_N->text(), g = edt_G->text(), v = edt_V->text();
    if (n.isEmpty() || g.isEmpty() || v.isEmpty())
        return;
    edtLen->setText(QString::number(n.size() + g.size() + v.size()));
    if (!etikett_laenge_stimmt(n, g, v, edtPRFZ->text())) {
        meldung(31023);
        return;
    }
    wiegen_starten();
}

void TfrmWaage::startkarte_lesen(const QString& code)
{
    // The global function of the same name parses the code; the member is not called recursively.
    const Startkarte karte = ::startkarte_lesen(code);
    // On either message nothing is filled in, and the input field keeps the code because the clear
    // at the end is not reached.
    if (karte.meldung != 0) {
        meldung(karte.meldung);
        return;
    }
    const Wiegestarterergebnis gelesen = wiegestarter_lesen(m_k.dm, m_k.lw.wknr(), karte.stnr);
    if (gelesen.meldung != 0) {
        meldung(gelesen.meldung);
        return;
    }
    const Wiegestarter& s = gelesen.starter;
    edtAK->setText(s.akid);
    // Index -1 clears the gender, so the "AK" check fills it again from AKMW of the participant's
    // class.
    cbMW->setCurrentIndex(-1);
    edtGEBD->setText(QStringLiteral("01.01.") + s.jahrgang);
    edtJG->setText(s.jahrgang);
    edtSTNR->setText(QString::number(s.stnr));
    edtNAME->setText(s.name);
    edtVNAM->setText(s.vorname);
    edtLOS->setText(s.los);
    edtVERN->setText(s.verein);
    edtVERB->setText(s.verband);
    wiegen_starten();
    edtIN->clear();
}

// --- checks ---

bool TfrmWaage::check_zusammen(const QString& feld)
{
    // "*" runs every check, and a field name runs only that one. The checks run in the order AK,
    // NAME, VNAM, JG, VERN; the first failure shows its message, focuses its field and returns
    // false.
    const bool alle = feld == QLatin1String("*");
    auto prueft = [&](const char* name) { return alle || feld == QLatin1String(name); };
    auto fehler = [](QWidget* f, int nummer) {
        meldung(nummer);
        f->setFocus();
        return false;
    };
    edtAK->setText(rtrim(edtAK->text()));
    // With no age class typed, the lookup is skipped and cbMW keeps the gender the user chose.
    if (prueft("AK") && !edtAK->text().isEmpty()) {
        auto q = m_k.dm.abfrage(Sql("select AKMW from klassen where AKWKNR = ? and AKAKID = ?",
                                    {m_k.lw.wknr(), edtAK->text()}));
        if (!q || !q->next())
            return fehler(edtAK, 31002);
        cbMW->setCurrentText(q->value(0).toString());
    }
    if (prueft("NAME") && rtrim(edtNAME->text()).isEmpty())
        return fehler(edtNAME, 21001);
    if (prueft("VNAM") && rtrim(edtVNAM->text()).isEmpty())
        return fehler(edtVNAM, 21001);
    if (prueft("JG") && !jahrgang_pruefen())
        return false;
    if (prueft("VERN")) {
        if (rtrim(edtVERN->text()).isEmpty())
            return fehler(edtVERN, 21001);
        if (!verein_pruefen())
            return false;
    }
    // Only a non-empty gender is remembered, for the next opening of the window.
    if (!cbMW->currentText().isEmpty())
        m_k.lw.wiegen_mw = cbMW->currentText();
    return true;
}

bool TfrmWaage::jahrgang_pruefen()
{
    // Cleared first, so a failed check leaves no age class from an earlier participant.
    m_wiegeak.clear();
    const Wiegealtersklasse e =
        wiegealtersklasse_bestimmen(m_k.dm, m_k.lw.wknr(), edtAK->text(), cbMW->currentText(), edtJG->text());
    if (e.meldung != 0) {
        meldung(e.meldung);
        edtJG->setFocus();
        return false;
    }
    m_wiegeak = e.akid;
    return true;
}

// --- weighing ---

void TfrmWaage::wiegen_starten()
{
    // If any check fails, the panel stays hidden and nothing is shown.
    if (!check_zusammen(QStringLiteral("*")))
        return;
    lblAKShow->setText(m_wiegeak);
    edtNameShow->setText(edtNAME->text() + QStringLiteral(", ") + edtVNAM->text());
    edtVERNShow->setText(edtVERN->text() + QLatin1Char('/') + edtVERB->text());
    edtGEWK->clear();
    // The placeholder is selected so the first typed digit replaces it.
    edtGEWN->setText(QStringLiteral("00.0"));
    pnlWiegen->show();
    edtGEWN->setFocus();
    edtGEWN->selectAll();
    // With automatic reading switched on, the scale is read at once after the panel opens.
    if (waage_einstellungen_lesen().autom)
        gewicht_lesen();
}

QString TfrmWaage::auslesen_waage()
{
    const Waagenergebnis ergebnis =
        waage_mit_warteanzeige(waage_einstellungen_lesen(), m_uhr, isVisible() ? this : parentWidget());
    for (const int nummer : ergebnis.meldungen)
        meldung(nummer);
    return ergebnis.gewicht;
}

void TfrmWaage::gewicht_lesen()
{
    // A hidden panel means no participant has passed wiegen_starten yet.
    if (pnlWiegen->isHidden())
        return;
    const QString gewicht = auslesen_waage();
    // An empty result leaves the weight field as it was.
    if (gewicht.isEmpty())
        return;
    edtGEWN->setText(gewicht);
    gewicht_uebernehmen();
}

QString TfrmWaage::get_gewKlasse(const QString& gewicht, const QString& akid)
{
    return ::get_gewKlasse(m_k.dm, m_k.lw.wknr(), akid, gewicht);
}

void TfrmWaage::gewicht_uebernehmen()
{
    // "47.5" is shown as the system writes it once it reads as a weight
    QString text = rtrim(edtGEWN->text());
    // Only text that parses as a weight gets the locale's decimal point; under a German locale
    // "47.5" becomes "47,5". Other text is kept as typed.
    if (::gewicht_lesen(text))
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    edtGEWN->setText(text);
    edtGEWK->setText(get_gewKlasse(edtGEWN->text(), m_wiegeak));
    // When no weight class is found, the focus stays in the weight field.
    if (!edtGEWK->text().isEmpty())
        btnSpeichern->setFocus();
}

void TfrmWaage::speichern()
{
    // Without a weight class, nothing is stored and no message is shown.
    if (edtGEWK->text().isEmpty())
        return;
    // A start number that is not an integer counts as 0, so the participant is handed over as new.
    if (!ist_ganzzahl(edtSTNR->text()))
        edtSTNR->setText(QStringLiteral("0"));
    const int stnr = edtSTNR->text().trimmed().toInt();
    if (stnr == 0) {
        uebergeben();
        return;
    }
    const int fehler = wiegen_speichern(m_k.dm, m_k.lw.wknr(), stnr, edtNAME->text(), edtVNAM->text(),
                                        edtGEWK->text(), edtGEWN->text());
    if (fehler != 0) {
        meldung(fehler);
        return;
    }
    edtSTNR->setText(QStringLiteral("0"));
    // the focus leaves the weighing panel before it is hidden
    edtIN->setFocus();
    initialisieren();
}

void TfrmWaage::uebergeben()
{
    // The order follows the members of Neuzugang: akid, name, vorname, gewk, gewicht, los,
    // jahrgang.
    m_neuzugang = Neuzugang{m_wiegeak,      edtNAME->text(), edtVNAM->text(), edtGEWK->text(),
                            edtGEWN->text(), edtLOS->text(),  edtJG->text()};
    // The caller tells a hand-over from a closed window by this flag together with the accepted
    // result.
    m_k.lw.wiegen_aktiv = true;
    accept();
}
