/*
 * Record window for the age classes of the current competition, built on Satzfenster. It defines
 * the grid columns and the edit panel, and registers each field with steuerung() under its column,
 * with a default value and, where needed, the name of a rule. Rule checks go through
 * check_zusammen into altersklasse_pruefen, and the tidied values are written back into the
 * fields. felder_geladen remembers the loaded weight table, which satz_schreiben compares against
 * when saving. satz_schreiben remembers the saved identifier for nach_speichern. Deleting goes
 * through loeschen_nach_rueckfrage.
 */
#include "masterdata/ui/altersklassen_fenster.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "masterdata/altersklassen.h"
#include "masterdata/altersklassen_regeln.h"
#include "masterdata/ui/testgew_fenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A number above 0 shows the catalogue message; otherwise the notice's own text and kind are
// shown, as for the notices of weight-class planning.
void zeigen(const Meldung& hinweis)
{
    if (hinweis.nummer > 0)
        meldung(hinweis.nummer);
    else
        zeige_meldung(hinweis.text, hinweis.art);
}

} // namespace

TfrmAltersklassen::TfrmAltersklassen(Kontext& k, QWidget* eltern)
    : Satzfenster(k, QStringLiteral("KORVALIS - Altersklassen"), eltern)
{
    setObjectName(QStringLiteral("TfrmAltersklassen"));
    m_grid->spalten({{QStringLiteral("AKAKID"), QStringLiteral("Altersklasse")},
                     {QStringLiteral("AKGEWT"), QStringLiteral("Gewichtstabelle")},
                     {QStringLiteral("AKJGMI"), QStringLiteral("ältester Jg.")},
                     {QStringLiteral("AKJGMA"), QStringLiteral("jüngster Jg.")},
                     {QStringLiteral("AKMW"), QStringLiteral("M/W")},
                     {QStringLiteral("AKTEXT"), QStringLiteral("Bemerkung")}});

    edtAKID = eingabe(QStringLiteral("edtAKID"), 20);
    cbMW = new QComboBox(m_panel);
    cbMW->setObjectName(QStringLiteral("cbMW"));
    cbMW->setEditable(true);
    cbMW->addItems({QStringLiteral("M"), QStringLiteral("W")});
    edtGEWT = eingabe(QStringLiteral("edtGEWT"), 20);
    edtGEWTBez = eingabe(QStringLiteral("edtGEWTBez"));
    edtJGMI = eingabe(QStringLiteral("edtJGMI"), 4);
    edtJGMA = eingabe(QStringLiteral("edtJGMA"), 4);
    edtKATI = eingabe(QStringLiteral("edtKATI"), 5);
    edtGSTI = eingabe(QStringLiteral("edtGSTI"), 5);
    edtMSHD = eingabe(QStringLiteral("edtMSHD"), 2);
    edtRSTR = eingabe(QStringLiteral("edtRSTR"), 10);
    edtRSTRBez = eingabe(QStringLiteral("edtRSTRBez"));
    edtHGTM = eingabe(QStringLiteral("edtHGTM"), 3);
    edtHTG2 = eingabe(QStringLiteral("edtHTG2"), 3);
    chkWAZA = new QCheckBox(QStringLiteral("ohne Waza"), m_panel);
    chk2WAZ = new QCheckBox(QStringLiteral("Waza-Ari zu Ippon addieren"), m_panel);
    chkYUKO = new QCheckBox(QStringLiteral("ohne Yuko"), m_panel);
    chkWAZA->setObjectName(QStringLiteral("chkWAZA"));
    chk2WAZ->setObjectName(QStringLiteral("chk2WAZ"));
    chkYUKO->setObjectName(QStringLiteral("chkYUKO"));
    edtTEXT = eingabe(QStringLiteral("edtTEXT"), 20);
    // The two description fields are filled only by code, from the lookup of the key beside them.
    for (QLineEdit* bezeichnung : {edtGEWTBez, edtRSTRBez}) {
        bezeichnung->setReadOnly(true);
        bezeichnung->setFocusPolicy(Qt::NoFocus);
        bezeichnung->setMinimumWidth(280);
    }

    zeile(QStringLiteral("Altersklasse"), {edtAKID});
    zeile(QStringLiteral("männlich/weiblich"), {cbMW});
    zeile(QStringLiteral("Gewichtstabelle"), {edtGEWT, edtGEWTBez});
    zeile(QStringLiteral("Ältester Jahrgang"), {edtJGMI}, QStringLiteral("(bitte 4stellig eingeben)"));
    zeile(QStringLiteral("Jüngster Jahrgang"), {edtJGMA}, QStringLiteral("(bitte 4stellig eingeben)"));
    zeile(QStringLiteral("Kampfzeit (Sec.)"), {edtKATI}, QStringLiteral("(Zeiten in Sekunden)"));
    zeile(QStringLiteral("Zeit Golden Score"), {edtGSTI});
    zeile(QStringLiteral("max. Anzahl Shidos"), {edtMSHD}, QStringLiteral("( = Han. Make)"));
    zeile(QStringLiteral("Relevanz Strafen"), {edtRSTR, edtRSTRBez});
    zeile(QStringLiteral("Haltegriff / mit Waza."), {edtHGTM, edtHTG2});
    zeile(QString(), {chkWAZA, chk2WAZ, chkYUKO});
    zeile(QStringLiteral("Bemerkung"), {edtTEXT});

    auto& s = steuerung();
    // The edits are named "edt" followed by the rule's field name, because check_zusammen finds
    // the edit of a failing field by that name. Renaming one breaks the jump to the failing field.
    s.feld(Satzfeld(QStringLiteral("AKAKID"), edtAKID).als_schluessel().pruefen(QStringLiteral("AKID")));
    s.feld(Satzfeld(QStringLiteral("AKMW"), cbMW, QStringLiteral("M")));
    s.feld(Satzfeld(QStringLiteral("AKGEWT"), edtGEWT).pruefen(QStringLiteral("GEWT")).mit_auswahl([this] {
        return dm().get_matchcode(QStringLiteral("Gewichtsklassen"));
    }));
    s.feld(Satzfeld(QStringLiteral("AKJGMI"), edtJGMI, QStringLiteral("0")).pruefen(QStringLiteral("JGMI")));
    s.feld(Satzfeld(QStringLiteral("AKJGMA"), edtJGMA, QStringLiteral("9999")).pruefen(QStringLiteral("JGMA")));
    s.feld(Satzfeld(QStringLiteral("AKKATI"), edtKATI, QStringLiteral("0")).pruefen(QStringLiteral("KATI")));
    s.feld(Satzfeld(QStringLiteral("AKGSTI"), edtGSTI, QStringLiteral("0")).pruefen(QStringLiteral("GSTI")));
    s.feld(Satzfeld(QStringLiteral("AKMSHD"), edtMSHD, QStringLiteral("4")).pruefen(QStringLiteral("MSHD")));
    s.feld(Satzfeld(QStringLiteral("AKRSTR"), edtRSTR, QStringLiteral(" ")).pruefen(QStringLiteral("RSTR")).mit_auswahl([this] {
        return dm().get_matchcode(QStringLiteral("Strafen"));
    }));
    s.feld(Satzfeld(QStringLiteral("AKHGTM"), edtHGTM, QStringLiteral("0")).pruefen(QStringLiteral("HGTM")));
    s.feld(Satzfeld(QStringLiteral("AKHTG2"), edtHTG2, QStringLiteral("0")).pruefen(QStringLiteral("HTG2")));
    s.feld(Satzfeld(QStringLiteral("AKWAZA"), chkWAZA, QStringLiteral("0")));
    s.feld(Satzfeld(QStringLiteral("AK2WAZ"), chk2WAZ, QStringLiteral("0")));
    s.feld(Satzfeld(QStringLiteral("AKYUKO"), chkYUKO, QStringLiteral("0")));
    s.feld(Satzfeld(QStringLiteral("AKTEXT"), edtTEXT));
    resize(720, 760);
    // Called last, after every field is registered.
    s.daten_lesen();
}

Sql TfrmAltersklassen::abfrage()
{
    return altersklassen_abfrage(lw().wknr());
}

void TfrmAltersklassen::felder_geladen()
{
    // A new record remembers no table, so satz_schreiben always generates its weight classes. A
    // loaded record remembers the table it came with.
    m_geladene_tabelle = steuerung().neu() ? QString() : edtGEWT->text();
    // An empty or zero ippon hold-down time fills the rule fields from the configured defaults.
    if (edtHGTM->text().toInt() <= 0)
        lesen_params_aus_ini();
    get_feldtexte();
}

void TfrmAltersklassen::lesen_params_aus_ini()
{
    const Kampfregelvorgaben v = ::lesen_params_aus_ini();
    // A field keeps its text when the configuration gives no value for it. The three checkboxes
    // below are always set.
    auto setzen = [](QLineEdit* feld, const std::optional<int>& wert) {
        if (wert)
            feld->setText(QString::number(*wert));
    };
    setzen(edtHGTM, v.haltegr_ippon);
    setzen(edtHTG2, v.haltegr_waza);
    setzen(edtMSHD, v.max_shido);
    setzen(edtRSTR, v.strafen);
    chkWAZA->setChecked(v.ohne_waza);
    chkYUKO->setChecked(v.ohne_yuko);
    chk2WAZ->setChecked(v.waza2ippon);
}

void TfrmAltersklassen::get_feldtexte()
{
    // The description is read from dm().tab_bez right after a successful lookup; a key that is not
    // found clears the field.
    edtGEWTBez->setText(dm().get_tabsatz(QStringLiteral("Gewichtsklassen"), edtGEWT->text()) ? dm().tab_bez : QString());
    edtRSTRBez->setText(dm().get_tabsatz(QStringLiteral("Strafen"), edtRSTR->text()) ? dm().tab_bez : QString());
}

bool TfrmAltersklassen::check_zusammen(const QString& feld)
{
    // Checks a copy of the field values. Afterwards only the values that the check changed are
    // written back, so untouched fields keep their contents.
    Spaltenwerte werte = steuerung().werte();
    const Regelpruefung r = altersklasse_pruefen(dm(), lw().wknr(), werte, feld, steuerung().neu());
    // The fields show the tidied values (full keys, swapped years, "0" for empty numbers).
    const Spaltenwerte vorher = steuerung().werte();
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        if (vorher.value(it.key()) != it.value())
            steuerung().setze(it.key(), it.value());
    // A description is replaced only when the check looked it up; a lookup that found nothing
    // stores "" and clears the field.
    if (r.bezeichnungen.contains(QStringLiteral("GEWT")))
        edtGEWTBez->setText(r.bezeichnungen.value(QStringLiteral("GEWT")));
    if (r.bezeichnungen.contains(QStringLiteral("RSTR")))
        edtRSTRBez->setText(r.bezeichnungen.value(QStringLiteral("RSTR")));
    // Notices are shown in the order they were met, even when the check then fails.
    for (int hinweis : r.hinweise)
        meldung(hinweis);
    if (r.ok())
        return true;
    // The gender field is a combo box and is named directly; every other failing field is found
    // through its "edt" name.
    QWidget* fehlerfeld = r.feld == QLatin1String("MW") ? static_cast<QWidget*>(cbMW)
                                                         : findChild<QLineEdit*>(QStringLiteral("edt") + r.feld);
    return Satzsteuerung::fehler(fehlerfeld, r.fehler);
}

bool TfrmAltersklassen::satz_schreiben(bool neu)
{
    // The weight classes are generated afresh for a new class and whenever the weight table changed.
    std::optional<QString> tabelle;
    // For an existing class that keeps its table no description is passed. The description shown
    // is the one last filled by get_feldtexte or check_zusammen.
    if (neu || edtGEWT->text() != m_geladene_tabelle)
        tabelle = edtGEWTBez->text();
    const Altersklassenergebnis ergebnis = altersklasse_speichern(dm(), lw().wknr(), steuerung().werte(), neu, tabelle);
    if (!ergebnis.ok) {
        meldung(19902);
        return false;
    }
    for (const Meldung& hinweis : ergebnis.hinweise)
        zeigen(hinweis);
    // Kept for nach_speichern, which runs after the save has finished.
    m_gespeichert = edtAKID->text();
    return true;
}

void TfrmAltersklassen::nach_speichern(bool ok)
{
    if (ok)
        ungueltige_klassen_korrigieren(m_k, m_gespeichert, this);
}

bool TfrmAltersklassen::satz_loeschen()
{
    // The identifier is taken from the stored record rather than from the edit, so an edited but
    // unsaved identifier does not change which class is deleted.
    const QString akid = steuerung().satz().value(QStringLiteral("AKAKID")).toString();
    // The first function is the reference check before asking, and the second performs the
    // deletion. Both capture `akid` by reference and are used only during this call.
    return loeschen_nach_rueckfrage(QStringLiteral("Altersklasse ") + akid + QStringLiteral(" mit ihren Gewichtsklassen"), [&] { return altersklasse_hat_starter(dm(), lw().wknr(), akid); },
                                    [&] { return altersklasse_loeschen(dm(), lw().wknr(), akid); });
}
