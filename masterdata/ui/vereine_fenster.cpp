/*
 * The clubs window of the current competition, keyed by lot number, reads its call mode from
 * auswahl_key at construction. "W" creates a new club from the name and association in
 * auswahl_zus1 and auswahl_zus2. A number selects a club and, when positive, starts a new row with
 * that lot number. Any other text leaves the default mode. In the selection and creation modes, a
 * saved row, or in selection mode a chosen grid row, is handed back through auswahl_text,
 * auswahl_zus1 and auswahl_zus2, and the window closes. TfrmMatchcode_Vereinsliste is a separate
 * picker over the association's club list that returns name and association in the two extra
 * fields.
 */
#include "masterdata/ui/vereine_fenster.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "masterdata/vereine.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

TfrmVereine::TfrmVereine(Kontext& k, QWidget* eltern)
    : Satzfenster(k, QStringLiteral("KORVALIS - Vereine (Los-Nummern)"), eltern)
{
    setObjectName(QStringLiteral("TfrmVereine"));
    const QString modus = rtrim(lw().auswahl_key);
    bool zahl = false;
    // For example, "12" gives Auswahl with lot 12 preset, "0" gives Auswahl with nothing preset,
    // and "W" fails toInt and gives Neuanlage.
    const int vorgabe_los = modus.toInt(&zahl);
    if (modus == QLatin1String("W"))
        m_aufruf = Aufruf::Neuanlage;
    else if (zahl)
        m_aufruf = Aufruf::Auswahl;
    // auswahl_text is emptied, so it holds a lot number only after ergebnis has handed one back.
    lw().auswahl_text.clear();

    // search panel
    auto* suche = new QGroupBox(QStringLiteral("Suchen nach ..."), this);
    auto* raster = new QGridLayout(suche);
    edtAuswName = new QLineEdit(suche);
    edtAuswVerb = new QLineEdit(suche);
    edtAuswName->setObjectName(QStringLiteral("edtAuswName"));
    edtAuswVerb->setObjectName(QStringLiteral("edtAuswVerb"));
    auto* starten = new QPushButton(QStringLiteral("Suche s&tarten"), suche);
    auto* neu = new QPushButton(QStringLiteral("Neue Suche"), suche);
    starten->setObjectName(QStringLiteral("btnSuche"));
    neu->setObjectName(QStringLiteral("btnNeueSuche"));
    starten->setAutoDefault(false);
    neu->setAutoDefault(false);
    raster->addWidget(new QLabel(QStringLiteral("Verein"), suche), 0, 0);
    raster->addWidget(edtAuswName, 0, 1);
    raster->addWidget(starten, 0, 2);
    raster->addWidget(new QLabel(QStringLiteral("Verband"), suche), 1, 0);
    raster->addWidget(edtAuswVerb, 1, 1);
    raster->addWidget(neu, 1, 2);
    oben()->addWidget(suche);
    steuerung().sperren_bei_aenderung(suche);
    // Searching re-reads with the panel's filters; "Neue Suche" only empties both filter fields
    // and does not re-read.
    connect(starten, &QPushButton::clicked, this, [this] { steuerung().daten_lesen(); });
    connect(neu, &QPushButton::clicked, this, [this] {
        edtAuswName->clear();
        edtAuswVerb->clear();
    });

    m_grid->spalten({{QStringLiteral("VELOS"), QStringLiteral("Los-Nr.")},
                     {QStringLiteral("VENAME"), QStringLiteral("Verein")},
                     {QStringLiteral("VEVERB"), QStringLiteral("Verband")},
                     {QStringLiteral("VEPKTE"), QStringLiteral("Punkte")},
                     {QStringLiteral("VEANZA"), QStringLiteral("Anzahl")},
                     {QStringLiteral("VEMLDG"), QStringLiteral("Gemeldet")},
                     {QStringLiteral("VETEXT"), QStringLiteral("Bemerkung")}});

    edtLOS = eingabe(QStringLiteral("edtLOS"), 20);
    edtNAME = eingabe(QStringLiteral("edtNAME"), 30);
    edtVERB = eingabe(QStringLiteral("edtVERB"), 20);
    edtMLDG = eingabe(QStringLiteral("edtMLDG"), 6);
    edtANZA = eingabe(QStringLiteral("edtANZA"), 6);
    edtSGLD = eingabe(QStringLiteral("edtSGLD"), 12);
    edtPKTE = eingabe(QStringLiteral("edtPKTE"), 6);
    edtTEXT = eingabe(QStringLiteral("edtTEXT"), 60);
    edtANZA->setReadOnly(true);
    edtNAME->setMinimumWidth(240);
    edtTEXT->setMinimumWidth(360);
    zeile(QStringLiteral("Los-Nummer"), {edtLOS});
    zeile(QStringLiteral("Verein, Verband"), {edtNAME, edtVERB});
    zeile(QStringLiteral("Teilnehmer gemeldet"), {edtMLDG});
    zeile(QStringLiteral("Teilnehmer (anwesend)"), {edtANZA});
    zeile(QStringLiteral("Startgeld (Euro)"), {edtSGLD});
    zeile(QStringLiteral("Team-Wertung (Punkte)"), {edtPKTE}, QStringLiteral("bei Wertung aller Altersklassen"));
    zeile(QStringLiteral("Bemerkung"), {edtTEXT});

    auto& s = steuerung();
    // The lot number is the key. The numeric fields default to "0", and the entry fee defaults to
    // the text for 0 cent and is displayed from its stored cent value.
    s.feld(Satzfeld(QStringLiteral("VELOS"), edtLOS, QStringLiteral("0")).als_schluessel().pruefen(QStringLiteral("LOS")));
    s.feld(Satzfeld(QStringLiteral("VENAME"), edtNAME).pruefen(QStringLiteral("NAME")));
    s.feld(Satzfeld(QStringLiteral("VEVERB"), edtVERB));
    s.feld(Satzfeld(QStringLiteral("VEMLDG"), edtMLDG, QStringLiteral("0")).pruefen(QStringLiteral("MLDG")));
    s.feld(Satzfeld(QStringLiteral("VEANZA"), edtANZA, QStringLiteral("0")).pruefen(QStringLiteral("ANZA")));
    s.feld(Satzfeld(QStringLiteral("VESGLD"), edtSGLD, startgeld_text(0)).pruefen(QStringLiteral("SGLD")).mit_anzeige(
        [](const QVariant& cent) { return startgeld_text(cent.toInt()); }));
    s.feld(Satzfeld(QStringLiteral("VEPKTE"), edtPKTE, QStringLiteral("0")).pruefen(QStringLiteral("PKTE")));
    s.feld(Satzfeld(QStringLiteral("VETEXT"), edtTEXT));

    // Receipt and weigh lists of the current club are prints of the evaluations.
    QPushButton* quittung = knopf(QStringLiteral("btnQuittung"), QStringLiteral("&Quittung"));
    QPushButton* wiegelisten = knopf(QStringLiteral("btnWiegelisten"), QStringLiteral("&Wiegelisten"));
    // Each button is enabled only when its opener in the context is set, and both pass the trimmed
    // lot number from the edit.
    quittung->setEnabled(bool(k.fenster.quittung_verein));
    wiegelisten->setEnabled(bool(k.fenster.wiegelisten_verein));
    connect(quittung, &QPushButton::clicked, this, [this, &k] { k.fenster.quittung_verein(this, rtrim(edtLOS->text())); });
    connect(wiegelisten, &QPushButton::clicked, this, [this, &k] { k.fenster.wiegelisten_verein(rtrim(edtLOS->text())); });
    resize(760, 680);

    // Rows are read before any new record is started, so in the selection and creation modes the
    // list is already loaded behind the new row.
    s.daten_lesen();
    if (m_aufruf == Aufruf::Auswahl && vorgabe_los > 0) {
        s.neuer_satz();
        edtLOS->setText(QString::number(vorgabe_los));
        edtNAME->setFocus();
    } else if (m_aufruf == Aufruf::Neuanlage) {
        s.neuer_satz();
        edtNAME->setText(lw().auswahl_zus1);
        edtVERB->setText(rtrim(lw().auswahl_zus2));
        // In creation mode the lot number is proposed by neues_los from the association, and the
        // focus goes to the save button.
        edtLOS->setText(QString::number(neues_los(dm(), lw().wknr(), edtVERB->text())));
        btnSave->setFocus();
    }
}

Sql TfrmVereine::abfrage()
{
    // Search terms are upper-cased and trimmed in the fields themselves, so the fields show the
    // exact filter that was used.
    edtAuswName->setText(rtrim(gross(edtAuswName->text())));
    edtAuswVerb->setText(rtrim(gross(edtAuswVerb->text())));
    return vereine_abfrage(lw().wknr(), edtAuswName->text(), edtAuswVerb->text());
}

bool TfrmVereine::ganzzahl_pruefen(QLineEdit* feld)
{
    feld->setText(rtrim(feld->text()));
    // Trims the field in place; text that is not a whole number reports message 21004 on the
    // field, and the result of fehler becomes the return value.
    return ist_ganzzahl(feld->text()) || Satzsteuerung::fehler(feld, 21004);
}

bool TfrmVereine::check_zusammen(const QString& feld)
{
    const bool alle = feld == QLatin1String("*");
    auto pruefen = [&](const char* name) { return alle || feld == QLatin1String(name); };
    // The lot number must be an integer other than 0, and a new row may not reuse a lot already
    // taken in the competition. For example, " 7" passes, "x" fails with 21003 and "0" fails with
    // 31006.
    if (pruefen("LOS")) {
        edtLOS->setText(rtrim(edtLOS->text()));
        bool zahl = false;
        const int los = edtLOS->text().trimmed().toInt(&zahl);
        if (!zahl)
            return Satzsteuerung::fehler(edtLOS, 21003);
        if (los == 0)
            return Satzsteuerung::fehler(edtLOS, 31006);
        if (steuerung().neu() && los_vorhanden(dm(), lw().wknr(), los))
            return Satzsteuerung::fehler(edtLOS, 18001);
    }
    if (pruefen("NAME") && rtrim(edtNAME->text()).isEmpty())
        return Satzsteuerung::fehler(edtNAME, 21001);
    if (pruefen("MLDG") && !ganzzahl_pruefen(edtMLDG))
        return false;
    if (pruefen("ANZA") && !ganzzahl_pruefen(edtANZA))
        return false;
    // The fee is parsed into cents and written back in its normalised text, so the field shows the
    // form that will be stored.
    if (pruefen("SGLD")) {
        const auto cent = startgeld_cent(edtSGLD->text());
        if (!cent)
            return Satzsteuerung::fehler(edtSGLD, 21003);
        edtSGLD->setText(startgeld_text(*cent));
    }
    if (pruefen("PKTE") && !ganzzahl_pruefen(edtPKTE))
        return false;
    return true;
}

bool TfrmVereine::satz_schreiben(bool neu)
{
    Satzwerte werte = steuerung().werte();
    // Two values from werte are replaced: the lot with its trimmed text, and the fee with its cent
    // count, or 0 if it does not parse.
    werte.insert(QStringLiteral("VELOS"), edtLOS->text().trimmed());
    werte.insert(QStringLiteral("VESGLD"), QString::number(startgeld_cent(edtSGLD->text()).value_or(0)));
    if (!verein_speichern(dm(), lw().wknr(), werte, neu)) {
        meldung(19902);
        return false;
    }
    // Only a successful save hands the row back for the caller.
    ergebnis(edtLOS->text().trimmed(), edtNAME->text(), edtVERB->text());
    return true;
}

// The save result is not used; in every mode other than Pflege the window closes.
void TfrmVereine::nach_speichern(bool)
{
    if (m_aufruf != Aufruf::Pflege)
        accept();
}

// Choosing a grid row has an effect only in selection mode, where it hands back the row's lot,
// name and association and closes the window.
void TfrmVereine::zeile_gewaehlt()
{
    if (m_aufruf != Aufruf::Auswahl)
        return;
    const QSqlRecord r = steuerung().satz();
    ergebnis(r.value(QStringLiteral("VELOS")).toString(), r.value(QStringLiteral("VENAME")).toString(),
             r.value(QStringLiteral("VEVERB")).toString());
    accept();
}

void TfrmVereine::ergebnis(const QString& los, const QString& name, const QString& verband)
{
    lw().auswahl_text = los;
    lw().auswahl_zus1 = name;
    lw().auswahl_zus2 = verband;
}

bool TfrmVereine::satz_loeschen()
{
    // The confirmation text is built from the stored row, not from the edits. For example, lot 3,
    // name "ABC" and association "XY" give "Verein Los-Nr. 3: ABC (XY)"; an empty association
    // drops the brackets.
    const QSqlRecord satz = steuerung().satz();
    const int los = satz.value(QStringLiteral("VELOS")).toInt();
    QString was = QStringLiteral("Los-Nr. ") + QString::number(los) + QStringLiteral(": ")
                + rtrim(satz.value(QStringLiteral("VENAME")).toString());
    if (!rtrim(satz.value(QStringLiteral("VEVERB")).toString()).isEmpty())
        was += QStringLiteral(" (") + rtrim(satz.value(QStringLiteral("VEVERB")).toString()) + QLatin1Char(')');
    // Passes loeschen_nach_rueckfrage a check for starters of this lot and the delete itself, both
    // bound to the stored lot number.
    return loeschen_nach_rueckfrage(QStringLiteral("Verein ") + was, [&] { return verein_hat_starter(dm(), lw().wknr(), los); },
                                    [&] { return verein_loeschen(dm(), lw().wknr(), los); });
}

TfrmMatchcode_Vereinsliste::TfrmMatchcode_Vereinsliste(Kontext& k, const QString& filter, QWidget* eltern)
    : Auswahldialog(k.dm, QStringLiteral("KORVALIS - Auswahl Verein "), QStringLiteral("Auswahl"), eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmMatchcode_Vereinsliste"));
    m_grid->spalten({{QStringLiteral("VLNAME"), QStringLiteral("Verein")},
                     {QStringLiteral("VLVERB"), QStringLiteral("Verb.")}});
    // Both result fields are cleared up front, so a cancelled pick leaves them empty; this picker
    // does not use auswahl_key.
    m_k.lw.auswahl_zus1.clear();
    m_k.lw.auswahl_zus2.clear();
    connect(this, &QDialog::accepted, this, [this] {
        m_k.lw.auswahl_zus1 = ergebnis(QStringLiteral("VLNAME"));
        m_k.lw.auswahl_zus2 = ergebnis(QStringLiteral("VLVERB"));
    });
    starten(filter);
}

Sql TfrmMatchcode_Vereinsliste::abfrage(const QString& filter)
{
    return vereinsliste_abfrage(m_k.dm, filter);
}
