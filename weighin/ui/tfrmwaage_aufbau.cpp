// Layout of the weigh-in window and the key and field behaviour of its controls.

#include "weighin/ui/tfrmwaage.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/eingabefelder.h"
#include "core/ui/feldereignisse.h"
#include "weighin/wiegen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A read-only display field. NoFocus keeps Tab and the scanner's Enter from stopping in it.
QLineEdit* anzeige(QWidget* eltern, const char* name, int breite = 0)
{
    QLineEdit* f = eingabefeld(eltern, name, 0, breite);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

QHBoxLayout* reihe(const QList<QWidget*>& widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    // The trailing stretch keeps the widgets left-aligned at their own widths.
    r->addStretch(1);
    return r;
}

} // namespace

void TfrmWaage::aufbauen()
{
    // Enter belongs to the fields (the scanner ends every code with it); the
    // buttons are pressed with Enter only when they have the focus
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(eingabe_bauen());
    layout->addWidget(person_bauen());

    btnWiegen = druckknopf(this, "btnWiegen", QStringLiteral("Wiegen"));
    btnWiegen->setToolTip(QStringLiteral("Wiegen"));
    btnManuell = druckknopf(this, "btnManuell", QStringLiteral("manuell (F2)"));
    btnInit = druckknopf(this, "btnInit", QStringLiteral("Initialisieren"));
    btnVerlassen = druckknopf(this, "btnVerlassen", QStringLiteral("&Verlassen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnWiegen);
    knoepfe->addWidget(btnManuell);
    knoepfe->addWidget(btnInit);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnVerlassen);
    layout->addLayout(knoepfe);

    layout->addWidget(wiegen_bauen());
    layout->addStretch(1);
    // The status bar is the last item of the layout, below the weighing panel; the size grip is
    // off.
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    layout->addWidget(sbStatus);
}

QWidget* TfrmWaage::eingabe_bauen()
{
    auto* gruppe = new QGroupBox(this);
    gruppe->setObjectName(QStringLiteral("grpEingabe"));
    edtIN = eingabefeld(gruppe, "edtIN", 80);
    QFont gross_schrift = edtIN->font();
    // The input field is four points larger than the default font.
    gross_schrift.setPointSize(gross_schrift.pointSize() + 4);
    edtIN->setFont(gross_schrift);
    edt_N = anzeige(gruppe, "edt_N");
    edt_G = anzeige(gruppe, "edt_G");
    edt_V = anzeige(gruppe, "edt_V");
    edtLen = anzeige(gruppe, "edtLen", 50);
    edtPRFZ = anzeige(gruppe, "edtPRFZ", 50);

    auto* formular = new QFormLayout(gruppe);
    formular->addRow(QStringLiteral("Eingabe"), edtIN);
    // Zeile1 to Zeile3 show the raw name, birth-year and club label lines held in edt_N, edt_G and
    // edt_V.
    formular->addRow(QStringLiteral("Zeile1"), edt_N);
    formular->addRow(QStringLiteral("Zeile2"), edt_G);
    formular->addRow(QStringLiteral("Zeile3"), edt_V);
    formular->addRow(QStringLiteral("Länge "),
                     reihe({edtLen, new QLabel(QStringLiteral("Prüfziffer"), gruppe), edtPRFZ}));
    return gruppe;
}

QWidget* TfrmWaage::person_bauen()
{
    auto* gruppe = new QGroupBox(this);
    gruppe->setObjectName(QStringLiteral("grpPerson"));
    // column widths of starter and vereine
    edtAK = eingabefeld(gruppe, "edtAK", 20, 90, true);
    cbMW = new QComboBox(gruppe);
    cbMW->setObjectName(QStringLiteral("cbMW"));
    cbMW->addItems({QStringLiteral("M"), QStringLiteral("W")});
    edtNAME = eingabefeld(gruppe, "edtNAME", 30, 200);
    edtVNAM = eingabefeld(gruppe, "edtVNAM", 30, 160);
    edtJG = eingabefeld(gruppe, "edtJG", 4, 60);
    edtVERN = eingabefeld(gruppe, "edtVERN", 30, 200, true);
    edtVERB = eingabefeld(gruppe, "edtVERB", 20, 90);
    edtLOS = eingabefeld(gruppe, "edtLOS", 6, 60);
    // Disabled, so only the code sets the Los: "0" for labels and typed input, or the value from a
    // start card.
    edtLOS->setEnabled(false);
    edtSTNR = eingabefeld(gruppe, "edtSTNR", 10);
    edtGEBD = eingabefeld(gruppe, "edtGEBD", 10);
    // Hidden fields that only carry state. A start number of 0 marks a new participant, and the
    // birth date is 1 January of the year.
    edtSTNR->hide();
    edtGEBD->hide();

    auto* formular = new QFormLayout(gruppe);
    formular->addRow(QStringLiteral("Altersklasse, M/W"), reihe({edtAK, cbMW}));
    formular->addRow(QStringLiteral("Name, Vorname, Jg."), reihe({edtNAME, edtVNAM, edtJG}));
    formular->addRow(QStringLiteral("Verein"), reihe({edtVERN, edtVERB, edtLOS}));
    return gruppe;
}

QWidget* TfrmWaage::wiegen_bauen()
{
    auto* gruppe = new QGroupBox(this);
    // The whole group is kept as pnlWiegen, so hiding it also hides the weight field and
    // Speichern.
    pnlWiegen = gruppe;
    pnlWiegen->setObjectName(QStringLiteral("pnlWiegen"));
    lblAKShow = new QLabel(gruppe);
    lblAKShow->setObjectName(QStringLiteral("lblAKShow"));
    QFont fett = lblAKShow->font();
    fett.setBold(true);
    fett.setPointSize(fett.pointSize() + 4);
    lblAKShow->setFont(fett);
    edtNameShow = anzeige(gruppe, "edtNameShow");
    edtVERNShow = anzeige(gruppe, "edtVERNShow");
    edtGEWN = eingabefeld(gruppe, "edtGEWN", 8, 90);
    edtGEWN->setFont(fett);
    edtGEWK = anzeige(gruppe, "edtGEWK", 90);
    edtGEWK->setFont(fett);
    btnWaage = druckknopf(gruppe, "btnWaage", QStringLiteral("Waage"));
    btnWaage->setToolTip(QStringLiteral("Gewicht von der Waage lesen"));
    btnSpeichern = druckknopf(gruppe, "btnSpeichern", QStringLiteral("Speichern"));

    auto* formular = new QFormLayout(gruppe);
    formular->addRow(lblAKShow);
    formular->addRow(edtNameShow);
    formular->addRow(edtVERNShow);
    formular->addRow(QStringLiteral("Körpergewicht"), reihe({edtGEWN, btnWaage}));
    formular->addRow(QStringLiteral("Gewichtsklasse"), reihe({edtGEWK, btnSpeichern}));
    return gruppe;
}

void TfrmWaage::ereignisse_anmelden()
{
    connect(btnVerlassen, &QPushButton::clicked, this, &QDialog::reject);
    // "Initialisieren" clears the label and person fields and returns the focus to the input for
    // the next scan.
    connect(btnInit, &QPushButton::clicked, this, [this] {
        initialisieren();
        edtIN->setFocus();
    });
    connect(btnManuell, &QPushButton::clicked, this, [this] { edtNAME->setFocus(); });
    connect(btnWiegen, &QPushButton::clicked, this, &TfrmWaage::wiegen_starten);
    connect(btnWaage, &QPushButton::clicked, this, &TfrmWaage::gewicht_lesen);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmWaage::speichern);

    bei_eingabetaste(edtIN, [this] { eingabe_verarbeiten(); });
    // The year is completed before the check. Only a passed check shows the age class found, with
    // "H".
    bei_eingabetaste(edtJG, [this] {
        edtJG->setText(jahrgang_vervollstaendigen(edtJG->text()));
        if (check_zusammen(QStringLiteral("JG")))
            zeige_meldung(m_wiegeak, QStringLiteral("H"));
    });
    bei_eingabetaste(edtVERN, [this] { finden_verein(); });
    bei_eingabetaste(edtGEWN, [this] { gewicht_uebernehmen(); });
    bei_auswahl(edtAK, [this] {
        // The chooser is used only when the window context provides one. An empty choice leaves
        // the typed age class.
        const QString gewaehlt =
            m_k.fenster.matchcode_altersklassen ? m_k.fenster.matchcode_altersklassen(edtAK->text()) : QString();
        if (!gewaehlt.isEmpty())
            edtAK->setText(gewaehlt);
    });
    // F4 and Shift+F4 in the club field, the scale on a double click in the weight
    for (QWidget* w : std::initializer_list<QWidget*>{edtIN, edtVERN, edtGEWN, btnVerlassen, btnInit, btnManuell,
                                                      btnWiegen, btnWaage, btnSpeichern})
        w->installEventFilter(this);

    // leaving a field checks it, unless the user is abandoning the input
    const QList<QWidget*> abbruch = {btnVerlassen, btnInit, btnManuell};
    // Each lambda copies its field name, so every field keeps its own check.
    const QList<QPair<QLineEdit*, QString>> pruefungen = {{edtNAME, QStringLiteral("NAME")},
                                                          {edtVNAM, QStringLiteral("VNAM")},
                                                          {edtAK, QStringLiteral("AK")}};
    for (const auto& [f, name] : pruefungen)
        bei_verlassen(f, [this, name] { return check_zusammen(name); }, abbruch);
    bei_verlassen(edtJG, [this] {
        edtJG->setText(jahrgang_vervollstaendigen(edtJG->text()));
        return check_zusammen(QStringLiteral("JG"));
    }, abbruch);
    // Leaving the club field after a passed club check starts weighing, which runs all checks
    // again with "*".
    bei_verlassen(edtVERN, [this] {
        if (!check_zusammen(QStringLiteral("VERN")))
            return false;
        wiegen_starten();
        return true;
    }, abbruch);
    // Leaving the weight field is always allowed. The weight class is computed on every exit
    // except the one to "Verlassen".
    bei_verlassen(edtGEWN, [this] {
        gewicht_uebernehmen();
        return true;
    }, {btnVerlassen});

    // User edits of the person data hide the panel, and with it Speichern, until wiegen_starten
    // opens it again.
    for (QLineEdit* f : {edtNAME, edtVNAM, edtJG, edtVERN, edtVERB})
        connect(f, &QLineEdit::textEdited, this, &TfrmWaage::panel_verbergen);
    // textEdited fires only for user input, not for setText, so the Los from a start card is kept
    // until the user types.
    for (QLineEdit* f : {edtVERN, edtIN})
        connect(f, &QLineEdit::textEdited, this, [this] { edtLOS->setText(QStringLiteral("0")); });
    // Gender can be chosen only while no age class is set; with an age class, the gender comes
    // from the klassen table. textChanged also fires for setText, so loading a start card disables
    // the choice too.
    connect(edtAK, &QLineEdit::textChanged, this, [this](const QString& text) { cbMW->setEnabled(rtrim(text).isEmpty()); });
}
