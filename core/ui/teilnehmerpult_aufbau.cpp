// Layout of the participant desk and the field table of its edit panel.

#include "core/ui/teilnehmerpult.h"

#include "core/hilfen.h"
#include "core/ui/eingabefelder.h"
#include "core/ui/feldereignisse.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QCheckBox* kasten(QWidget* eltern, const char* name, const QString& text)
{
    auto* k = new QCheckBox(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    return k;
}

} // namespace

void Teilnehmerpult::aufbauen()
{
    // built in the order of the focus chain: search, grid, edit panel, activation
    QWidget* suche = suchpanel_bauen();
    grdStarter = new Sqlgrid(this);
    grdStarter->setObjectName(QStringLiteral("grdStarter"));
    grdStarter->spalten({{QStringLiteral("STNAME"), QStringLiteral("Name")},
                         {QStringLiteral("STVNAM"), QStringLiteral("Vorname")},
                         {QStringLiteral("STAKID"), QStringLiteral("Altersklasse")},
                         {QStringLiteral("STGEWK"), QStringLiteral("Gewichtsklasse")},
                         {QStringLiteral("STLOS"), QStringLiteral("LosNr")},
                         {QStringLiteral("VENAME"), QStringLiteral("Verein")},
                         {QStringLiteral("VEVERB"), QStringLiteral("Verband")},
                         {QStringLiteral("STJG"), QStringLiteral("Jahrgang")},
                         {QStringLiteral("STSETZ"), QStringLiteral("Listenplatz")},
                         {QStringLiteral("STPLTZ"), QStringLiteral("Platz")}});

    // The edit panel gets stretch 1 and the activation box stretch 0 with top alignment, so extra
    // width goes to the edit panel and the check boxes keep their natural size.
    auto* unten = new QHBoxLayout;
    unten->addWidget(satzpanel_bauen(), 1);
    unten->addWidget(aktivierung_bauen(), 0, Qt::AlignTop);

    // Only the grid gets a stretch factor here, so any spare height of the desk goes to the
    // participant list and the search row and the bottom part keep their height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(suche);
    layout->addWidget(grdStarter, 1);
    layout->addLayout(unten);
}

QWidget* Teilnehmerpult::suchpanel_bauen()
{
    grpSuche = new QGroupBox(QStringLiteral("Suchen nach ..."), this);
    grpSuche->setObjectName(QStringLiteral("grpSuche"));
    edtAuswAKID = eingabefeld(grpSuche, "edtAuswAKID", 20, 90);
    edtAuswName = eingabefeld(grpSuche, "edtAuswName", 30, 180);
    edtAuswGEWK = eingabefeld(grpSuche, "edtAuswGEWK", 10, 70);
    edtAuswLos = eingabefeld(grpSuche, "edtAuswLos", 6, 60);
    btnSuche = druckknopf(grpSuche, "btnSuche", QStringLiteral("Suche s&tarten"));
    btnNeueSuche = druckknopf(grpSuche, "btnNeueSuche", QStringLiteral("Neue Suche"));
    btnReconnect = druckknopf(grpSuche, "btnReconnect", QString());
    btnReconnect->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnReconnect->setToolTip(QStringLiteral("Verbindung zur Datenbank neu herstellen"));

    // Each label is made the buddy of its field and placed just before it; the stretch pushes the
    // icon-only reconnect button to the right end of the row.
    auto* reihe = new QHBoxLayout(grpSuche);
    const QList<QPair<QString, QLineEdit*>> felder = {{QStringLiteral("Altersklasse"), edtAuswAKID},
                                                       {QStringLiteral("Name"), edtAuswName},
                                                       {QStringLiteral("Gew.-Kl."), edtAuswGEWK},
                                                       {QStringLiteral("LosNr"), edtAuswLos}};
    for (const auto& [text, f] : felder) {
        auto* beschriftung = new QLabel(text, grpSuche);
        beschriftung->setBuddy(f);
        reihe->addWidget(beschriftung);
        reihe->addWidget(f);
    }
    reihe->addWidget(btnSuche);
    reihe->addWidget(btnNeueSuche);
    reihe->addStretch(1);
    reihe->addWidget(btnReconnect);
    return grpSuche;
}

QWidget* Teilnehmerpult::satzpanel_bauen()
{
    auto* rahmen = new QWidget(this);
    grpSatz = new QGroupBox(QStringLiteral("Datensatz ändern"), rahmen);
    grpSatz->setObjectName(QStringLiteral("grpSatz"));
    edtAKID = eingabefeld(grpSatz, "edtAKID", 20, 90, true);
    edtNAME = eingabefeld(grpSatz, "edtNAME", 30, 200);
    edtVNAM = eingabefeld(grpSatz, "edtVNAM", 30, 160);
    edtJG = eingabefeld(grpSatz, "edtJG", 4, 60);
    edtGEWK = eingabefeld(grpSatz, "edtGEWK", 10, 70, true);
    edtGEWN = eingabefeld(grpSatz, "edtGEWN", 8, 70, true);
    edtLOS = eingabefeld(grpSatz, "edtLOS", 6, 60, true);
    edtSetz = eingabefeld(grpSatz, "edtSetz", 4, 50);
    edtSTNR = eingabefeld(grpSatz, "edtSTNR", 10, 70);
    edtSTNR->setEnabled(false);  // made by the program, never typed
    lblSTNR = new QLabel(grpSatz);
    lblSTNR->setObjectName(QStringLiteral("lblSTNR"));
    lblSTNR->setToolTip(QStringLiteral("Start-Nr. mit Prüfziffer, wie auf der Startkarte gedruckt"));
    // The minimum width fits the text "999999.9", so a six-digit start number with its check digit
    // does not make the row jump wider when a record is loaded.
    lblSTNR->setMinimumWidth(lblSTNR->fontMetrics().horizontalAdvance(QStringLiteral("999999.9")));
    edtVENAME = eingabefeld(grpSatz, "edtVENAME", 30, 200);
    edtVEVERB = eingabefeld(grpSatz, "edtVEVERB", 20, 90);
    // Both boxes are read-only and take no focus, so Tab passes over them and the user cannot type
    // into values the panel only shows.
    for (QLineEdit* nur_lesen : {edtVENAME, edtVEVERB}) {
        nur_lesen->setReadOnly(true);
        nur_lesen->setFocusPolicy(Qt::NoFocus);
    }
    edtPLTZ = eingabefeld(grpSatz, "edtPLTZ", 10, 70);
    edtTEXT = eingabefeld(grpSatz, "edtTEXT", 20, 200);
    lblSTAT = new QLabel(grpSatz);
    lblSTAT->setObjectName(QStringLiteral("lblSTAT"));
    lblSTAT->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    btnProt = druckknopf(grpSatz, "btnProt", QStringLiteral("Kämpfe"));
    btnProt->setToolTip(QStringLiteral("Anzeige Kämpfe (bei Listenführung)"));
    // The fights button starts disabled when the panel is built.
    btnProt->setEnabled(false);

    auto* raster = new QGridLayout(grpSatz);
    // Puts the caption in column 0 and the widgets in one horizontal row in column 1, ending in a
    // stretch, so the fields keep their own widths and stay left-aligned. Row 8 passes an empty
    // caption for the status label and the fights button.
    auto zeile = [&](int r, const QString& text, const QList<QWidget*>& widgets) {
        raster->addWidget(new QLabel(text, grpSatz), r, 0);
        auto* reihe = new QHBoxLayout;
        for (QWidget* w : widgets)
            reihe->addWidget(w);
        reihe->addStretch(1);
        raster->addLayout(reihe, r, 1);
    };
    zeile(0, QStringLiteral("Altersklasse"), {edtAKID, new QLabel(QStringLiteral("Start-Nr."), grpSatz), edtSTNR, lblSTNR});
    zeile(1, QStringLiteral("Name, Vorname"), {edtNAME, edtVNAM});
    zeile(2, QStringLiteral("Jahrgang"), {edtJG});
    zeile(3, QStringLiteral("Gewichtsklasse"), {edtGEWK, new QLabel(QStringLiteral("Gewicht"), grpSatz), edtGEWN});
    zeile(4, QStringLiteral("Los-Nr./Liste"), {edtLOS, edtSetz});
    zeile(5, QStringLiteral("Verein, Verband"), {edtVENAME, edtVEVERB});
    zeile(6, QStringLiteral("Platz "), {edtPLTZ});
    zeile(7, QStringLiteral("Bemerkung"), {edtTEXT});
    zeile(8, QString(), {lblSTAT, btnProt});

    // The record buttons belong to rahmen, not to grpSatz, so they form a column beside the group
    // box instead of inside it.
    btnSave = druckknopf(rahmen, "btnSave", QStringLiteral("&Speichern"));
    btnNew = druckknopf(rahmen, "btnNew", QStringLiteral("&Neuer Satz"));
    btnCopy = druckknopf(rahmen, "btnCopy", QStringLiteral("&Kopieren"));
    btnDelete = druckknopf(rahmen, "btnDelete", QStringLiteral("&Löschen"));
    btnCancel = druckknopf(rahmen, "btnCancel", QStringLiteral("&Abbrechen"));
    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k : {btnSave, btnNew, btnCopy, btnDelete, btnCancel})
        knoepfe->addWidget(k);
    knoepfe->addStretch(1);

    auto* layout = new QHBoxLayout(rahmen);
    // Zero margins keep rahmen from adding a second inset around the group box.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grpSatz, 1);
    layout->addLayout(knoepfe);
    return rahmen;
}

QWidget* Teilnehmerpult::aktivierung_bauen()
{
    auto* gruppe = new QGroupBox(QStringLiteral("Aktivierung Eingabefelder"), this);
    gruppe->setObjectName(QStringLiteral("grpAktivierung"));
    chkFLDP = kasten(gruppe, "chkFLDP", QStringLiteral("Platz (Ergebnis)"));
    chkFLDL = kasten(gruppe, "chkFLDL", QStringLiteral("Körpergewicht"));
    chkFLDJ = kasten(gruppe, "chkFLDJ", QStringLiteral("Jahrgang"));
    chkFLDB = kasten(gruppe, "chkFLDB", QStringLiteral("Bemerkung (Text)"));
    chkFLDS = kasten(gruppe, "chkFLDS", QStringLiteral("Fester Listenplatz"));
    auto* layout = new QVBoxLayout(gruppe);
    for (QCheckBox* k : {chkFLDP, chkFLDL, chkFLDJ, chkFLDB, chkFLDS}) {
        layout->addWidget(k);
        // clicked, unlike toggled, is not emitted when code calls setChecked, so only a user click
        // on a box calls aktivierung_schreiben.
        connect(k, &QCheckBox::clicked, this, &Teilnehmerpult::aktivierung_schreiben);
    }
    return gruppe;
}

// Needs aufbauen to have run and m_steuerung to be set: it dereferences m_steuerung and the edit
// and search widget pointers, which hold no widgets before the panels are built. Each field links
// a column to its edit box, with optional default text, check key, picker and display function;
// STSTNR is the record key.
void Teilnehmerpult::felder_anmelden()
{
    Satzsteuerung& s = *m_steuerung;
    s.feld(Satzfeld(QStringLiteral("STAKID"), edtAKID).pruefen(QStringLiteral("AKID")).mit_auswahl([this] {
        return matchcode_altersklassen(edtAKID->text());
    }));
    s.feld(Satzfeld(QStringLiteral("STNAME"), edtNAME).pruefen(QStringLiteral("NAME")));
    s.feld(Satzfeld(QStringLiteral("STVNAM"), edtVNAM));
    s.feld(Satzfeld(QStringLiteral("STJG"), edtJG, QStringLiteral("0")).pruefen(QStringLiteral("JG")));
    s.feld(Satzfeld(QStringLiteral("STGEWK"), edtGEWK).pruefen(QStringLiteral("GEWK")).mit_auswahl([this] {
        return matchcode_gewichtsklassen(edtAKID->text(), edtGEWK->text());
    }));
    // New records get the text reell_text(0, 1), and loaded weights go through the same
    // reell_text(…, 1), so an empty weight and a loaded one are shown in one format.
    s.feld(Satzfeld(QStringLiteral("STGEWN"), edtGEWN, reell_text(0, 1)).mit_anzeige([](const QVariant& v) {
        return reell_text(v.toDouble(), 1);
    }));
    s.feld(Satzfeld(QStringLiteral("STLOS"), edtLOS, QStringLiteral("0")).pruefen(QStringLiteral("LOS")).mit_auswahl([this] {
        return vereinswahl(QStringLiteral("0"));
    }));
    // A list place of 0 is shown as an empty box; for example a stored 3 shows "3", and a stored 0
    // shows "".
    s.feld(Satzfeld(QStringLiteral("STSETZ"), edtSetz).pruefen(QStringLiteral("SETZ")).mit_anzeige([](const QVariant& v) {
        return v.toInt() == 0 ? QString() : v.toString();
    }));
    s.feld(Satzfeld(QStringLiteral("STSTNR"), edtSTNR, QStringLiteral("0")).als_schluessel());
    s.feld(Satzfeld(QStringLiteral("STPLTZ"), edtPLTZ));
    s.feld(Satzfeld(QStringLiteral("STTEXT"), edtTEXT));
    s.sperren_bei_aenderung(grpSuche);

    // leaving the place or the weight gives a bare place number its point
    for (QLineEdit* f : {edtPLTZ, edtGEWN}) {
        bei_verlassen(f, [this] {
            edtPLTZ->setText(platz_formatieren(edtPLTZ->text()));
            return true;
        });
        // The place is formatted before speichern is called, so the saved text is already in its
        // final form; reversing the two steps would save the raw text.
        bei_eingabetaste(f, [this] {
            edtPLTZ->setText(platz_formatieren(edtPLTZ->text()));
            m_steuerung->speichern();
        });
    }
    // Enter in any search field starts the search; the result of daten_lesen is not used here.
    for (QLineEdit* f : {edtAuswAKID, edtAuswName, edtAuswGEWK, edtAuswLos})
        bei_eingabetaste(f, [this] { daten_lesen(); });
    // For each search picker an empty result (nothing chosen) leaves the field as it was and does
    // not search again; a choice is written in and the search runs at once.
    bei_auswahl(edtAuswAKID, [this] {
        const QString gewaehlt = matchcode_altersklassen(edtAuswAKID->text());
        if (!gewaehlt.isEmpty()) {
            edtAuswAKID->setText(gewaehlt);
            daten_lesen();
        }
    });
    bei_auswahl(edtAuswGEWK, [this] {
        const QString gewaehlt = matchcode_gewichtsklassen(edtAKID->text(), edtAuswGEWK->text());
        if (!gewaehlt.isEmpty()) {
            edtAuswGEWK->setText(gewaehlt);
            daten_lesen();
        }
    });
    bei_auswahl(edtAuswLos, [this] {
        const QString gewaehlt = vereinswahl(QStringLiteral("0"));
        if (!gewaehlt.isEmpty()) {
            edtAuswLos->setText(gewaehlt);
            daten_lesen();
        }
    });
}
