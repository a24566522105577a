/*
 * Runs the participant desk of the chosen competition: search fields, a grid of matches, and an
 * edit group with record buttons. The Satzsteuerung made in the constructor is handed the grid,
 * the group, the buttons and this panel. check_zusammen, satz_schreiben, satz_loeschen,
 * felder_geladen and nach_speichern hold the panel's part of that record flow, with m_war_neu and
 * m_gespeichert carried from a save to its follow-up. The age, weight and year checks are
 * published to other windows through the shared Fensteraufrufe and withdrawn in the destructor. In
 * the Auffinden chain, each save of the participant found by start number opens the start number
 * dialog again.
 */
#include "core/ui/teilnehmerpult.h"

#include "core/hilfen.h"
#include "core/zahleingaben.h"
#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/startnummer.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmeingabe.h"
#include "core/ui/tfrmeingabe_stnr.h"
#include "core/ui/tfrmservicesql.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>

Teilnehmerpult::Teilnehmerpult(Kontext kontext, TfrmEingabe& eingabe, QWidget* eltern)
    : QWidget(eltern)
    , m_k(kontext)
    , m_eingabe(eingabe)
{
    setObjectName(QStringLiteral("pnlTeilnehmer"));
    // aufbauen must come first, since the Satzsteuerung is handed the grid, group and buttons it
    // creates; the button list ends with nullptr.
    aufbauen();
    m_steuerung = new Satzsteuerung(m_k.dm, *this, grdStarter, grpSatz,
                                    {btnSave, btnNew, btnCopy, btnDelete, btnCancel, nullptr}, this);
    felder_anmelden();

    // after the record flow has run (connected later, so called later)
    connect(btnNew, &QPushButton::clicked, this, &Teilnehmerpult::neuer_satz_fokus);
    // a copy is edited from its age class on (the start number is not typed)
    connect(btnCopy, &QPushButton::clicked, this, [this] {
        // The focus moves only when the copy left the panel in new-record mode.
        if (m_steuerung->neu())
            edtAKID->setFocus(Qt::OtherFocusReason);
    });
    connect(btnSuche, &QPushButton::clicked, this, &Teilnehmerpult::daten_lesen);
    connect(btnNeueSuche, &QPushButton::clicked, this, &Teilnehmerpult::neue_suche);
    connect(btnReconnect, &QPushButton::clicked, this, &Teilnehmerpult::reconnect_angefordert);
    // the count of the status bar follows every load of the grid
    connect(grdStarter->model(), &QAbstractItemModel::modelReset, this, &Teilnehmerpult::status_zeigen);
    connect(grdStarter->model(), &QAbstractItemModel::rowsInserted, this, &Teilnehmerpult::status_zeigen);
    // Both filters are handled in eventFilter: right click on the weight class, and double click
    // on the name search.
    edtGEWK->installEventFilter(this);
    edtAuswName->installEventFilter(this);

    Fensteraufrufe& f = m_k.fenster;
    // Other windows reach these checks through the shared Fensteraufrufe. The lambdas hold this,
    // so the destructor resets them to nullptr.
    f.pruefen_altersklasse = [this](QString& akid) { return pruefen_altersklasse(akid); };
    f.pruefen_gewichtsklasse = [this](const QString& akid, QString& gewk) { return pruefen_gewichtsklasse(akid, gewk); };
    f.pruefen_jahrgang = [this](const QString& akid, int jg) { return pruefen_jahrgang(akid, jg); };
    f.daten_lesen = [this] { daten_lesen(); };
}

Teilnehmerpult::~Teilnehmerpult()
{
    Fensteraufrufe& f = m_k.fenster;
    f.pruefen_altersklasse = nullptr;
    f.pruefen_gewichtsklasse = nullptr;
    f.pruefen_jahrgang = nullptr;
    f.daten_lesen = nullptr;
    // Disconnecting first keeps the clearing below from calling status_zeigen, and so emitting
    // status, on a panel being destroyed.
    disconnect(grdStarter->model(), nullptr, this, nullptr);
    grdStarter->leeren();
}

// --- search ---

Suchfelder Teilnehmerpult::suchfelder() const
{
    return Suchfelder{edtAuswAKID->text(), edtAuswName->text(), edtAuswGEWK->text(), edtAuswLos->text()};
}

Sql Teilnehmerpult::abfrage()
{
    // The normalised search values are written back into the fields, so the fields show what was
    // searched.
    const Suchfelder f = suchfelder_normal(suchfelder());
    edtAuswAKID->setText(f.akid);
    edtAuswName->setText(f.name);
    edtAuswGEWK->setText(f.gewk);
    edtAuswLos->setText(f.los);
    const Sql sql = teilnehmer_suche(m_k.lw.wknr(), f);
    // The search is stored in lw without the ordering clause, which is appended only to the
    // returned statement.
    m_k.lw.auswahl_sql = sql.text;
    m_k.lw.auswahl_werte = sql.werte;
    return sql + Sql(teilnehmer_ordnung(m_k.dm));
}

bool Teilnehmerpult::daten_lesen()
{
    if (!m_k.lw.wettkampf_gewaehlt())
        return false;
    const bool gefunden = m_steuerung->daten_lesen();
    // An empty result leaves a fresh new record in the panel; the search stays open.
    if (m_steuerung->leer())
        grpSuche->setEnabled(true);
    status_zeigen();
    return gefunden;
}

void Teilnehmerpult::status_zeigen()
{
    emit status(QStringLiteral(" Ausgewählte Datensätze: ") + QString::number(grdStarter->zeilen()));
}

void Teilnehmerpult::neue_suche()
{
    for (QLineEdit* f : {edtAuswAKID, edtAuswName, edtAuswGEWK, edtAuswLos})
        f->clear();
    daten_lesen();
}

void Teilnehmerpult::wettkampf_geladen()
{
    // the desk is built before the connection is made
    m_steuerung->feldbreiten_setzen();
    // When the activation cannot be read, message 19902 is shown and a default Feldaktivierung is
    // used, so the checkboxes and fields still get a state.
    const auto aktivierung = lies_feldaktivierung(m_k.dm, m_k.lw.wknr());
    if (!aktivierung)
        meldung(19902);
    aktivierung_zeigen(aktivierung.value_or(Feldaktivierung{}));
    edtAuswName->setFocus();
    neue_suche();
    // neue_suche may move the focus while loading. It is set back to the name search unless the
    // panel holds a non-empty record with changes.
    if (!m_steuerung->geaendert() || m_steuerung->leer())
        edtAuswName->setFocus();
}

void Teilnehmerpult::abfrage_schliessen()
{
    grdStarter->leeren();
}

// --- field activation ---

void Teilnehmerpult::aktivierung_zeigen(const Feldaktivierung& f)
{
    const QList<QPair<QCheckBox*, bool>> kaesten = {
        {chkFLDP, f.platz}, {chkFLDL, f.gewicht}, {chkFLDJ, f.jahrgang}, {chkFLDB, f.bemerkung}, {chkFLDS, f.setzplatz}};
    for (const auto& [kasten, an] : kaesten)
        kasten->setChecked(an);
    // disabled fields keep and save their values
    edtPLTZ->setEnabled(f.platz);
    edtGEWN->setEnabled(f.gewicht);
    edtJG->setEnabled(f.jahrgang);
    edtTEXT->setEnabled(f.bemerkung);
    edtSetz->setEnabled(f.setzplatz);
}

void Teilnehmerpult::aktivierung_schreiben()
{
    Feldaktivierung f;
    f.platz = chkFLDP->isChecked();
    f.gewicht = chkFLDL->isChecked();
    f.jahrgang = chkFLDJ->isChecked();
    f.bemerkung = chkFLDB->isChecked();
    f.setzplatz = chkFLDS->isChecked();
    // Even after a failed write, the boxes' state is applied to the fields, so the screen follows
    // the checkboxes rather than the database.
    if (!schreibe_feldaktivierung(m_k.dm, m_k.lw.wknr(), f))
        meldung(19902);
    aktivierung_zeigen(f);
}

// --- the record flow ---

void Teilnehmerpult::startnummer_zeigen()
{
    const int stnr = edtSTNR->text().toInt();
    lblSTNR->setText(stnr > 0 ? startnummer_gedruckt(stnr) : QString());
}

void Teilnehmerpult::felder_geladen()
{
    const QSqlRecord satz = m_steuerung->satz();
    startnummer_zeigen();
    // Leaving the participant "&Auffinden" found ends its chain.
    if (m_steuerung->neu() || edtSTNR->text().toInt() != m_auffinden_stnr)
        m_auffinden_kette = false;
    lblSTAT->clear();
    if (m_steuerung->neu()) {
        // a new participant takes age class and lot number from the search
        edtAKID->setText(rtrim(edtAuswAKID->text()));
        if (!rtrim(edtAuswLos->text()).isEmpty())
            edtLOS->setText(rtrim(edtAuswLos->text()));
    } else if (!satz.isEmpty()) {
        const int stat = satz.value(QStringLiteral("STSTAT")).toInt();
        // Only an STSTAT of 1 or more is looked up, as the key into the Streichungen table; an
        // unknown key leaves the label empty.
        if (stat >= 1) {
            const auto grund = m_k.dm.lies_tabsatz(QStringLiteral("Streichungen"), QString::number(stat));
            lblSTAT->setText(grund ? grund->bez : QString());
        }
    }
    // With false, no club choice is offered; club name and association are only filled or cleared.
    pruefen_losnummer(false);
}

void Teilnehmerpult::neuer_satz_fokus()
{
    if (rtrim(edtAuswAKID->text()).isEmpty())
        edtAKID->setFocus();
    else
        edtNAME->setFocus();
}

bool Teilnehmerpult::check_zusammen(const QString& feld)
{
    // feld names the one field to check, or is "*" for the whole record; only "*" also runs the
    // weight, place and start number checks. Example: "GEWK" checks only the weight class against
    // the age class now in edtAKID.
    const bool alle = feld == QLatin1String("*");
    auto prueft = [&](const char* name) { return alle || feld == QLatin1String(name); };
    const int wknr = m_k.lw.wknr();
    if (alle)
        m_gespeichert = 0;   // a save that fails its checks has saved nothing

    // The age class comes first because the year and weight class checks read edtAKID, which this
    // step may rewrite with the value the check returns.
    if (prueft("AKID")) {
        QString akid = edtAKID->text();
        if (!pruefen_altersklasse(akid))
            return Satzsteuerung::fehler(edtAKID, 31002);
        edtAKID->setText(akid);
    }
    if (prueft("NAME") && rtrim(edtNAME->text()).isEmpty())
        return Satzsteuerung::fehler(edtNAME, 21001);
    if (prueft("JG")) {
        const Jahrgang jahrgang = jahrgang_lesen(edtJG->text());
        if (jahrgang.meldung)
            return Satzsteuerung::fehler(edtJG, jahrgang.meldung);
        edtJG->setText(QString::number(jahrgang.jahr));
        if (!::pruefen_jahrgang(m_k.dm, wknr, edtAKID->text(), jahrgang.jahr))
            return Satzsteuerung::fehler(edtJG, 31004);
    }
    if (prueft("GEWK")) {
        QString gewk = edtGEWK->text();
        if (!pruefen_gewichtsklasse(edtAKID->text(), gewk))
            return Satzsteuerung::fehler(edtGEWK, 31003);
    }
    if (prueft("LOS")) {
        edtLOS->setText(rtrim(edtLOS->text()));
        if (!ist_ganzzahl(edtLOS->text()))
            return Satzsteuerung::fehler(edtLOS, 21003);
        // pruefen_losnummer(true) may open the club choice and replace the lot number with the one
        // picked.
        if (!pruefen_losnummer(true))
            return Satzsteuerung::fehler(edtLOS, 31005);
    }
    if (prueft("SETZ")) {
        edtSetz->setText(rtrim(edtSetz->text()));
        if (!edtSetz->text().isEmpty() && !ist_ganzzahl(edtSetz->text()))
            return Satzsteuerung::fehler(edtSetz, 21003);
    }
    if (!alle)
        return true;
    edtGEWN->setText(rtrim(edtGEWN->text()));
    if (!gewicht_lesen(edtGEWN->text()))
        return Satzsteuerung::fehler(edtGEWN, 21003);
    edtPLTZ->setText(rtrim(edtPLTZ->text()));
    // An existing record whose start number is below 1 is not saved: the edit is abandoned and the
    // focus goes to the New button.
    if (!m_steuerung->neu() && edtSTNR->text().toInt() < 1) {
        meldung(21010);
        m_steuerung->abbrechen();
        btnNew->setFocus();
        return false;
    }
    return true;
}

bool Teilnehmerpult::satz_schreiben(bool neu)
{
    // m_war_neu tells nach_speichern whether this was an insert; m_gespeichert stays 0 until the
    // write has succeeded.
    m_war_neu = neu;
    m_gespeichert = 0;
    Teilnehmer t;
    t.stnr = edtSTNR->text().toInt();
    t.akid = edtAKID->text();
    t.name = edtNAME->text();
    t.vorname = edtVNAM->text();
    t.gewk = edtGEWK->text();
    t.platz = edtPLTZ->text();
    t.text = edtTEXT->text();
    t.jahrgang = edtJG->text();
    t.los = edtLOS->text();
    t.gewicht = edtGEWN->text();
    t.setzplatz = edtSetz->text();
    // The returned start number is written back into edtSTNR; 0 or less counts as failure.
    const int stnr = teilnehmer_speichern(m_k.dm, m_k.lw.wknr(), t, neu);
    if (stnr <= 0) {
        m_k.dm.fehler_melden(19902);
        return false;
    }
    edtSTNR->setText(QString::number(stnr));
    startnummer_zeigen();
    m_gespeichert = stnr;
    return true;
}

void Teilnehmerpult::nach_speichern(bool ok)
{
    // A failed save clears m_gespeichert, so schnell_umsetzen sees nothing saved.
    if (!ok) {
        m_gespeichert = 0;
        return;
    }
    // the saved participant is the selected row by now
    if (m_war_neu)
        btnNew->setFocus();
    // only the save of the participant just found asks for the next start card
    if (m_auffinden_kette && !m_war_neu && m_gespeichert == m_auffinden_stnr)
        auffinden();
    else
        m_auffinden_kette = false;
}

bool Teilnehmerpult::satz_loeschen()
{
    const int stnr = edtSTNR->text().toInt();
    // Start number 0, from empty or non-numeric text, deletes nothing.
    if (stnr == 0)
        return false;
    // This is checked before asking; the deletion can still answer InListe, which gets the same
    // warning.
    if (teilnehmer_in_liste(m_k.dm, m_k.lw.wknr(), stnr)) {
        zeige_meldung(text_in_liste(), QStringLiteral("W"));
        return false;
    }
    const QString wer = rtrim(edtNAME->text()) + QStringLiteral(", ") + rtrim(edtVNAM->text())
                      + QStringLiteral(" (Start-Nr. ") + startnummer_gedruckt(stnr) + QLatin1Char(')');
    if (!frage_loeschen(QStringLiteral("Den ausgewählten Datensatz löschen ?"), wer))
        return false;
    switch (teilnehmer_loeschen(m_k.dm, m_k.lw.wknr(), stnr)) {
    case Loeschung::Geloescht:
        return true;
    case Loeschung::InListe:
        zeige_meldung(text_in_liste(), QStringLiteral("W"));
        return false;
    case Loeschung::Fehler:
        break;
    }
    meldung(19902);
    return false;
}

// --- checks offered to other windows ---

QString Teilnehmerpult::matchcode_altersklassen(const QString& filter)
{
    // Empty when no age class picker is registered in Fensteraufrufe.
    return m_k.fenster.matchcode_altersklassen ? m_k.fenster.matchcode_altersklassen(filter) : QString();
}

QString Teilnehmerpult::matchcode_gewichtsklassen(const QString& akid, const QString& filter)
{
    return m_k.fenster.matchcode_gewichtsklassen ? m_k.fenster.matchcode_gewichtsklassen(akid, filter) : QString();
}

bool Teilnehmerpult::pruefen_altersklasse(QString& akid)
{
    return ::pruefen_altersklasse(m_k.dm, m_k.lw.wknr(), akid,
                                  [this](const QString& filter) { return matchcode_altersklassen(filter); });
}

bool Teilnehmerpult::pruefen_gewichtsklasse(const QString& akid, QString& gewk)
{
    const bool ok = ::pruefen_gewichtsklasse(m_k.dm, m_k.lw.wknr(), akid, gewk,
                                             [this](const QString& ak, const QString& filter) {
        return matchcode_gewichtsklassen(ak, filter);
    });
    if (ok)
        edtGEWK->setText(gewk);
    return ok;
}

bool Teilnehmerpult::pruefen_jahrgang(const QString& akid, int jahrgang)
{
    return ::pruefen_jahrgang(m_k.dm, m_k.lw.wknr(), akid, jahrgang);
}

QString Teilnehmerpult::vereinswahl(const QString& modus)
{
    if (!m_k.fenster.vereine)
        return QString();
    // The mode goes out through lw.auswahl_key and the choice comes back through lw.auswahl_text.
    // The text is cleared first, so an untouched text yields an empty result.
    m_k.lw.auswahl_key = modus;
    m_k.lw.auswahl_text.clear();
    m_k.fenster.vereine();
    return rtrim(m_k.lw.auswahl_text);
}

bool Teilnehmerpult::pruefen_losnummer(bool anlegen)
{
    auto verein = verein_zur_losnummer(m_k.dm, m_k.lw.wknr(), edtLOS->text());
    // The club choice opens only on a miss with anlegen, started with the typed lot number; a
    // picked lot number replaces the typed one and is looked up again.
    if (!verein && anlegen) {
        const QString los = vereinswahl(rtrim(edtLOS->text()));
        if (!los.isEmpty()) {
            edtLOS->setText(los);
            verein = verein_zur_losnummer(m_k.dm, m_k.lw.wknr(), los);
        }
    }
    edtVENAME->setText(verein ? verein->name : QString());
    edtVEVERB->setText(verein ? verein->verband : QString());
    return verein.has_value();
}

// --- menu functions ---

TfrmEingabe_STNR& Teilnehmerpult::eingabe_stnr()
{
    if (!m_eingabe_stnr)
        m_eingabe_stnr = new TfrmEingabe_STNR(m_k, this);
    return *m_eingabe_stnr;
}

void Teilnehmerpult::auffinden()
{
    m_auffinden_kette = false;
    // A non-empty record with unsaved changes blocks the lookup.
    if (m_steuerung->geaendert() && !m_steuerung->leer())
        return;
    zeige_modal(eingabe_stnr());
    // The dialog leaves the chosen number in lw.auswahl_zahl; a value below 1 stops here.
    if (m_k.lw.auswahl_zahl <= 0)
        return;
    // The search fields are cleared, and the number is handed to the record flow with merken
    // before the read.
    for (QLineEdit* f : {edtAuswAKID, edtAuswName, edtAuswGEWK, edtAuswLos})
        f->clear();
    m_auffinden_stnr = m_k.lw.auswahl_zahl;
    edtSTNR->setText(QString::number(m_k.lw.auswahl_zahl));
    m_steuerung->merken(edtSTNR->text());
    // a participant the grid does not show (no club row) ends the chain
    if (!daten_lesen())
        return;
    // The chain is armed only after a successful read. nach_speichern continues it after this
    // participant is saved, and felder_geladen ends it when another record is shown.
    m_auffinden_kette = true;
    edtGEWK->setFocus();
}

void Teilnehmerpult::loeschen_auswahl()
{
    // Reloads the grid with the current search fields before they are read for counting and
    // deleting.
    daten_lesen();
    const Suchfelder f = suchfelder();
    const int wknr = m_k.lw.wknr();
    const int anzahl = teilnehmer_auswahl_zaehlen(m_k.dm, wknr, f);
    if (anzahl == 0) {
        meldung(9901);
        return;
    }
    if (!frage_loeschen(QString::number(anzahl) + QStringLiteral(" angezeigte Datensätze löschen ?"),
                        QStringLiteral("Wettkampf: ") + m_k.lw.akt_wkbez))
        return;
    switch (teilnehmer_auswahl_loeschen(m_k.dm, wknr, f)) {
    case Loeschung::Geloescht:
        break;
    case Loeschung::InListe:
        zeige_meldung(text_in_liste(2), QStringLiteral("W"));
        return;
    case Loeschung::Fehler:
        meldung(19902);
        return;
    }
    meldung(308);
    neue_suche();
}

bool Teilnehmerpult::teilnehmer_zaehlen(bool mit_meldung)
{
    if (!::teilnehmer_zaehlen(m_k.dm, m_k.lw.wknr())) {
        meldung(31012);
        return false;
    }
    if (mit_meldung)
        meldung(302);
    return true;
}

// --- mouse ---

bool Teilnehmerpult::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Returning true consumes the event, so no standard context menu appears on the weight class.
    if (ziel == edtGEWK && ereignis->type() == QEvent::ContextMenu) {
        schnell_umsetzen();
        return true;
    }
    if (ziel == edtAuswName && ereignis->type() == QEvent::MouseButtonDblClick
        && edtAuswName->text() == QLatin1String("Zb")) {
        sql_konsole();
        return true;
    }
    return QWidget::eventFilter(ziel, ereignis);
}

void Teilnehmerpult::schnell_umsetzen()
{
    // right click on the weight class: another class for the participant shown, saved at once
    if (m_steuerung->neu() || m_steuerung->leer() || !edtGEWK->isEnabled())
        return;
    const QString gewaehlt = matchcode_gewichtsklassen(edtAKID->text(), QString());
    if (gewaehlt.isEmpty())
        return;
    edtGEWK->setText(gewaehlt);
    // The record is marked changed with aendern and then saved through the record flow at once.
    m_steuerung->aendern();
    m_steuerung->speichern();
    // After a successful save the grid moves to the next row. For example, with 10 rows, row 3
    // goes to row 4, while row 9, the last, stays.
    if (m_gespeichert > 0 && grdStarter->zeile() >= 0 && grdStarter->zeile() + 1 < grdStarter->zeilen())
        grdStarter->gehe_zu(grdStarter->zeile() + 1);
}

void Teilnehmerpult::sql_konsole()
{
    // The trigger text is cleared before the password prompt, so it is not left as a search value.
    edtAuswName->clear();
    if (!passwort_abfragen(m_eingabe, m_k.lw)) {
        meldung(9999);
        return;
    }
    // The console lives on the stack and is gone when its modal run ends.
    TfrmServiceSQL konsole(m_k, this);
    zeige_modal(konsole);
}
