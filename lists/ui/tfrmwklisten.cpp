/*
 * Prints competition lists for one weight class, or for every weight class of an age class. The
 * class fields are checked when left, on Enter or after a lookup. Each change recounts the
 * participants into edtANZA, and systeme_setzen then enables the system buttons that fit that
 * count and may check one of them. Printing checks the input, writes the list with the chosen or
 * automatic system, and then either previews the sheets or sends them to a printer that "Alle
 * drucken" chooses once for all classes. Classes that Fortschreibung reports as Stichkampf lists
 * take a separate print path.
 */
#include "lists/ui/tfrmwklisten.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "lists/fortschreibung.h"
#include "lists/klassensuche.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"
#include "lists/ui/listenvorschau.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row per system button: the system is the key into rbSystem, name becomes the object name and
// text the UTF-8 label.
struct Knopf {
    Listensystem system;
    const char* name;
    const char* text;
};

// The system buttons from the top.
const Knopf systemknoepfe[] = {
    {Listensystem::Jeder, "rbJeder", "Jeder gegen Jeder (max. 6 Teiln.)"},
    {Listensystem::BestOf3, "rbBestOf3", "Best of 3 (2 Teiln.)"},
    {Listensystem::Pool8, "rbPool8", "Pool-System 2x4 (4-8 Teiln.)"},
    {Listensystem::DoppelKO16, "rbDoppelKO16", "Doppel-KO-System (16 Teiln.)"},
    {Listensystem::DoppelKO32, "rbDoppelKO32", "Doppel-KO-System (32 Teiln.)"},
    {Listensystem::KO32, "rbKO32", "KO mit dopp. Trostrunde (32 Teiln.)"},
    {Listensystem::DoppelKO64, "rbDoppelKO64", "Doppel-KO-System (64 Teiln.)"},
    {Listensystem::KO64, "rbKO64", "KO mit dopp. Trostrunde (64 Teiln.)"},
    {Listensystem::KO128, "rbKO128", "KO mit dopp. Trostrunde (128 Teiln.)"},
};

QCheckBox* kaestchen(const char* name, const char* text)
{
    auto* k = new QCheckBox(QString::fromUtf8(text));
    k->setObjectName(QString::fromLatin1(name));
    return k;
}

QRadioButton* radioknopf(const char* name, const char* text)
{
    auto* r = new QRadioButton(QString::fromUtf8(text));
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

TfrmWKListen::TfrmWKListen(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmWKListen"));
    setWindowTitle(QStringLiteral("KORVALIS - Drucken Wettkampflisten"));
    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtGEWK = gelbes_feld(QStringLiteral("edtGEWK"));
    edtANZA = lesefeld(QStringLiteral("edtANZA"));
    chkNew = kaestchen("chkNew", "Wettkampflisten neu erstellen");
    chkHauptrunde = kaestchen("chkHauptrunde", "Hauptrunde drucken");
    chkTrostrunde = kaestchen("chkTrostrunde", "Trostrunde drucken");
    chkFinalrunde = kaestchen("chkFinalrunde", "Finalrunde drucken");
    auto* klasse = new QGroupBox(QStringLiteral("Auswahl Gewichtsklasse"));
    auto* formular = new QFormLayout(klasse);
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    formular->addRow(QStringLiteral("Gewichtsklasse"), edtGEWK);
    formular->addRow(QStringLiteral("Teilnehmer"), edtANZA);
    for (QCheckBox* c : {chkNew, chkHauptrunde, chkTrostrunde, chkFinalrunde})
        formular->addRow(c);

    auto* systeme = new QGroupBox(QStringLiteral("Auswahl Wettkampfsystem"));
    auto* spalte = new QVBoxLayout(systeme);
    // rbAuto is in the exclusive group but not in rbSystem. Checking it therefore unchecks every
    // system button, so wahl falls back to Automatisch, and systeme_setzen never disables or
    // unchecks it.
    m_gruppe = new QButtonGroup(this);
    rbAuto = radioknopf("rbAuto", "Automatische Auswahl");
    m_gruppe->addButton(rbAuto);
    spalte->addWidget(rbAuto);
    for (const Knopf& knopf : systemknoepfe) {
        QRadioButton* r = radioknopf(knopf.name, knopf.text);
        rbSystem.insert(knopf.system, r);
        m_gruppe->addButton(r);
        spalte->addWidget(r);
    }

    btnPrint = neuer_knopf(QStringLiteral("btnPrint"), QStringLiteral("&Drucken"));
    btnPrintAll = neuer_knopf(QStringLiteral("btnPrintAll"), QStringLiteral("Alle drucken"));
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Beenden"));
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(klasse);
    mitte->addWidget(systeme);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btnPrint);
    unten->addWidget(btnPrintAll);
    unten->addStretch();
    unten->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mitte);
    layout->addLayout(unten);
    // With the count still empty, systeme_setzen works with 0 participants.
    systeme_setzen();

    // a new age class leaves weight class and count empty
    connect(edtAKID, &QLineEdit::textEdited, this, [this] {
        edtGEWK->clear();
        pruefung_aussetzen(edtGEWK);
        edtANZA->clear();
        systeme_setzen();
    });
    bei_verlassen(edtAKID, [this] { return altersklasse_pruefen(m_k, edtAKID, true); }, {btnClose});
    bei_verlassen(edtGEWK, [this] { return gewichtsklasse_zaehlen(); }, {btnClose, btnPrintAll});
    // nobody has typed a weight class yet: leaving the empty field (say, for
    // a check box) is no reason for message 31003
    pruefung_aussetzen(edtGEWK);
    // Enter checks and counts the same way as leaving the field.
    bei_eingabetaste(edtGEWK, [this] { gewichtsklasse_zaehlen(); });
    bei_auswahl(edtAKID, [this] {
        // A chosen age class empties the weight class; zaehlen then clears the count and resets
        // the system buttons.
        if (altersklasse_waehlen(m_k, edtAKID)) {
            edtGEWK->clear();
            pruefung_aussetzen(edtGEWK);
            zaehlen();
        }
    });
    bei_auswahl(edtGEWK, [this] {
        if (gewichtsklasse_waehlen(m_k, edtAKID->text(), edtGEWK))
            zaehlen();
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] { drucken_klick(); });
    connect(btnPrintAll, &QPushButton::clicked, this, [this] { alle_drucken(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWKListen::setze_klasse(const QString& akid, const QString& gewk)
{
    // Only stores the fields; the count and the focus follow at the first show.
    edtAKID->setText(rtrim(akid));
    edtGEWK->setText(rtrim(gewk));
    m_vorgabe = !edtAKID->text().isEmpty();
}

void TfrmWKListen::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Runs only at the first show. Without a preset, both fields are cleared, so a weight class
    // passed together with an empty age class is dropped too.
    if (m_geoeffnet)
        return;
    m_geoeffnet = true;
    if (m_vorgabe) {
        zaehlen();
        btnPrint->setFocus();
    } else {
        edtAKID->clear();
        edtGEWK->clear();
        edtAKID->setFocus();
    }
}

Listensystem TfrmWKListen::wahl() const
{
    // Returns the first checked system button in rbSystem's order; with none checked, including
    // when rbAuto is checked, the result is Automatisch.
    for (auto it = rbSystem.cbegin(); it != rbSystem.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return Listensystem::Automatisch;
}

bool TfrmWKListen::gewichtsklasse_zaehlen()
{
    // the age class as stored, also when its field was not left yet
    altersklasse_pruefen(m_k, edtAKID, false);
    // The count is refreshed whatever the result, and the check result is returned for the leave
    // handler.
    const bool ok = gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, true);
    zaehlen();
    return ok;
}

void TfrmWKListen::zaehlen()
{
    const QString akid = rtrim(edtAKID->text());
    const QString gewk = rtrim(edtGEWK->text());
    // The count stays empty unless both trimmed fields are filled.
    edtANZA->setText(akid.isEmpty() || gewk.isEmpty()
                         ? QString()
                         : QString::number(anzahl_teilnehmer(m_k.dm, m_k.lw.wknr(), akid, gewk)));
    systeme_setzen();
}

// The system buttons follow the number of participants.
void TfrmWKListen::systeme_setzen()
{
    const QString text = edtANZA->text().trimmed();
    // An empty or non-integer count is treated as 0.
    const int e = ist_ganzzahl(text) ? text.toInt() : 0;
    const Systemwahl w = systemwahl(e, bestof3_auto());
    // An exclusive group does not let its checked button be unchecked, so exclusivity is switched
    // off while every system button is reset and then switched on again.
    m_gruppe->setExclusive(false);
    for (QRadioButton* r : std::as_const(rbSystem)) {
        r->setChecked(false);
        r->setEnabled(false);
    }
    m_gruppe->setExclusive(true);
    for (Listensystem s : w.aktiv)
        rbSystem.value(s)->setEnabled(true);
    if (w.gewaehlt)
        rbSystem.value(*w.gewaehlt)->setChecked(true);
}

bool TfrmWKListen::pruefen()
{
    if (!altersklasse_pruefen(m_k, edtAKID, true)) {
        edtAKID->setFocus();
        return false;
    }
    if (!gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, true)) {
        edtGEWK->setFocus();
        return false;
    }
    // At least one participant is needed; the check-box test after this is passed by "neu
    // erstellen" alone.
    if (edtANZA->text().trimmed().toInt() <= 0) {
        meldung(31007);
        return false;
    }
    if (!chkNew->isChecked() && !chkHauptrunde->isChecked() && !chkTrostrunde->isChecked()
        && !chkFinalrunde->isChecked()) {
        meldung(307);
        return false;
    }
    return true;
}

Druckteile TfrmWKListen::teile() const
{
    // chkNew is not a print part; it only tells the list writer to create anew.
    return Druckteile{chkHauptrunde->isChecked(), chkTrostrunde->isChecked(), chkFinalrunde->isChecked()};
}

bool TfrmWKListen::erzeugen_und_drucken(Listendrucker* drucker)
{
    const QString akid = edtAKID->text();
    const QString gewk = edtGEWK->text();
    Listenerzeugung erzeugung(m_k.dm);
    erzeugung.warten = m_k.fenster.warten;
    QString ltyp = listentyp_der_wahl(wahl(), edtANZA->text());
    // The list is written before any printing, so with no print parts ticked only the list is
    // written and the result is true.
    if (!erzeugung.schreiben_liste(akid, gewk, ltyp, chkNew->isChecked()))
        return false;
    if (!teile().irgendeiner())
        return true;
    int nummer = 0;
    // On failure, listendruck leaves a message number in nummer, which is then shown.
    const auto auftrag = listendruck(m_k.dm, m_k.lw.wknr(), akid, gewk, teile(), m_k.lw.blau_oben, nummer);
    if (!auftrag) {
        meldung(nummer);
        return false;
    }
    // A job without sheets counts as success, and nothing is printed or previewed.
    if (auftrag->blaetter.isEmpty())
        return true;
    // With a printer, its result is returned; without one, a preview is opened and the result is
    // always true.
    if (drucker)
        return drucker->drucken(*auftrag);
    listen_vorschau(m_k, *auftrag, this);
    return true;
}

void TfrmWKListen::drucken_klick()
{
    if (!pruefen())
        return;
    Fortschreibung fortschreibung(m_k.dm);
    // For a Stichkampf list, creating anew is refused with message 31073; otherwise only the tie
    // fights are printed, and the normal list writing is skipped.
    if (fortschreibung.istStichkampfliste(edtAKID->text(), edtGEWK->text())) {
        if (chkNew->isChecked())
            meldung(31073);
        else
            druck_stichkaempfe(m_k, edtAKID->text(), edtGEWK->text(), this);
        return;
    }
    erzeugen_und_drucken(nullptr);
}

void TfrmWKListen::alle_drucken()
{
    if (!altersklasse_pruefen(m_k, edtAKID, true)) {
        edtAKID->setFocus();
        return;
    }
    // All weight classes of this competition and age class are taken in GKSORT order, except codes
    // that contain '#' or '$'.
    auto q = m_k.dm.abfrage(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                "and GKGEWK not like '%#%' and GKGEWK not like '%$%' order by GKSORT",
                                {m_k.lw.wknr(), edtAKID->text()}));
    if (!q) {
        meldung(19902);
        return;
    }
    QStringList klassen;
    while (q->next())
        klassen << q->value(0).toString();
    // the printer is chosen once; generating only needs none
    Listendrucker drucker(m_k, this);
    // Without print parts no printer is chosen; cancelling the choice ends before any class is
    // written.
    if (teile().irgendeiner() && !drucker.waehlen())
        return;
    QProgressDialog fortschritt(QStringLiteral("Wettkampflisten werden gedruckt ..."), QStringLiteral("Abbrechen"), 0,
                                int(klassen.size()), this);
    fortschritt.setObjectName(QStringLiteral("prgDrucken"));
    fortschritt.setWindowTitle(QStringLiteral("KORVALIS - Alle drucken"));
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(0);
    // With auto close and auto reset off, the dialog stays at the final count until it goes out of
    // scope.
    fortschritt.setAutoClose(false);
    fortschritt.setAutoReset(false);
    for (int i = 0; i < klassen.size(); ++i) {
        // cancelled between two classes, never inside one
        if (fortschritt.wasCanceled())
            break;
        const QString& gewk = klassen.at(i);
        fortschritt.setLabelText(QStringLiteral("Gewichtsklasse ") + rtrim(gewk));
        // Each class goes through the fields and zaehlen, so systeme_setzen resets the system
        // buttons and every class uses the system that count preselects, not an earlier manual
        // choice.
        edtGEWK->setText(gewk);
        zaehlen();
        // Classes named "ohne" (trimmed, any case) and classes with zero participants are skipped.
        // A failed pruefen, such as no ticked check box, stops the whole run, while a failed print
        // only moves on to the next class.
        if (rtrim(gewk).compare(QLatin1String("ohne"), Qt::CaseInsensitive) != 0 && edtANZA->text().toInt() != 0) {
            if (!pruefen())
                break;
            erzeugen_und_drucken(&drucker);
        }
        fortschritt.setValue(i + 1);
        // The callback runs after every class, including skipped ones.
        if (nach_klasse)
            nach_klasse();
    }
    // Called after a finished, cancelled or stopped run alike.
    drucker.beenden();
}
