/*
 * Lookup tables consist of a head (name, description, key length and the titles of the two extra
 * fields and the value) plus keyed position rows. TfrmTabAuswahl lists the heads and opens
 * TfrmTabEdit for the chosen table. The editor derives its field layout from that head and edits
 * positions through the Satzfenster record control, which calls abfrage, check_zusammen,
 * satz_schreiben and satz_loeschen. TfrmTabMatchcode is a picker over one table's positions; it
 * receives the table in auswahl_text and answers in auswahl_key.
 */
#include "masterdata/ui/tabellen_fenster.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The editor and the picker show the same five position columns; only the headings of the two
// extra columns differ.
const QList<Gridspalte> tabpos_spalten(const QString& zus1, const QString& zus2)
{
    return {{QStringLiteral("TPKEY"), QStringLiteral("Schlüssel")},
            {QStringLiteral("TPBEZ"), QStringLiteral("Bezeichnung")},
            {QStringLiteral("TPZUS1"), zus1},
            {QStringLiteral("TPZUS2"), zus2},
            {QStringLiteral("TPWERT"), QStringLiteral("Wert")}};
}

// Shows a stored number in the default locale with up to 15 significant digits and no group
// separators. For example, 1234.5 is shown as "1234,5" in a German locale rather than "1.234,5".
QString zahl_anzeige(const QVariant& wert)
{
    QLocale format;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    return format.toString(wert.toDouble(), 'g', 15);
}

} // namespace

// --- table list ---

TfrmTabAuswahl::TfrmTabAuswahl(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_grid(new Sqlgrid(this))
{
    setObjectName(QStringLiteral("TfrmTabAuswahl"));
    setWindowTitle(QStringLiteral("KORVALIS - Tabellenverwaltung"));
    m_grid->setObjectName(QStringLiteral("grdTabellen"));
    m_grid->spalten({{QStringLiteral("TKTAB"), QStringLiteral("Tabelle")},
                     {QStringLiteral("TKBEZ"), QStringLiteral("Beschreibung")}});
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* beenden = new QPushButton(QStringLiteral("&Beenden"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    beenden->setObjectName(QStringLiteral("btnClose"));
    ok->setAutoDefault(false);
    beenden->setAutoDefault(false);
    auto* aussen = new QVBoxLayout(this);
    aussen->addWidget(m_grid, 1);
    auto* leiste = new QHBoxLayout;
    leiste->addStretch(1);
    leiste->addWidget(ok);
    leiste->addWidget(beenden);
    aussen->addLayout(leiste);
    resize(520, 420);
    connect(ok, &QPushButton::clicked, this, &TfrmTabAuswahl::bearbeiten);
    connect(m_grid, &Sqlgrid::gewaehlt, this, &TfrmTabAuswahl::bearbeiten);
    connect(beenden, &QPushButton::clicked, this, &QDialog::reject);
    // A failed load only shows a message; the constructor still completes and the caller still
    // shows the dialog.
    if (!m_grid->laden(k.dm, tabkopf_abfrage()))
        meldung(19902);
}

TfrmTabAuswahl::~TfrmTabAuswahl()
{
    m_grid->leeren();
}

void TfrmTabAuswahl::bearbeiten()
{
    // Both the OK button and choosing a grid row end here; with no selected row, for example on an
    // empty list, nothing is opened.
    if (m_grid->zeile() < 0)
        return;
    TfrmTabEdit editor(m_k, m_grid->satz().value(QStringLiteral("TKTAB")).toString(), this);
    zeige_modal(editor);
}

// --- table editor ---

TfrmTabEdit::TfrmTabEdit(Kontext& k, const QString& tabelle, QWidget* eltern)
    : Satzfenster(k, QString(), eltern)
    , m_kopf(lies_tabkopf(k.dm, tabelle).value_or(Tabkopf{tabelle, QString(), 0, {}, {}, {}}))
{
    // If the head cannot be read, the editor uses a head holding only the table name, key length 0
    // and no titles. Then every extra field and the value are disabled, and any non-empty new key
    // counts as too long.
    setObjectName(QStringLiteral("TfrmTabEdit"));
    setWindowTitle(QStringLiteral("KORVALIS - Bearbeiten Tabelle <") + m_kopf.tab + QStringLiteral("> - ") + m_kopf.bez);

    edtAuswKEY = new QLineEdit(this);
    edtAuswKEY->setObjectName(QStringLiteral("edtAuswKEY"));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Schlüssel"), this));
    filter->addWidget(edtAuswKEY);
    filter->addStretch(1);
    oben()->addLayout(filter);
    steuerung().sperren_bei_aenderung(edtAuswKEY);
    // Enter re-reads even when the filter text is unchanged.
    bei_eingabetaste(edtAuswKEY, [this] { steuerung().daten_lesen(); });
    // Leaving the filter re-reads when it was changed, so that the row shown stays otherwise.
    bei_verlassen(edtAuswKEY, [this] {
        if (rtrim(edtAuswKEY->text()) != m_filter)
            steuerung().daten_lesen();
        return true;
    }, {btnClose});

    m_grid->spalten(tabpos_spalten(QStringLiteral("Kennzeichen 1"), QStringLiteral("Kennzeichen 2")));
    edtKEY = eingabe(QStringLiteral("edtKEY"), 20);
    edtBEZ = eingabe(QStringLiteral("edtBEZ"), 255);
    zeile(QStringLiteral("Schlüssel"), {edtKEY});
    zeile(QStringLiteral("Bezeichnung"), {edtBEZ});
    edtZUS1 = zusatzfeld(QStringLiteral("ZUS1"), QStringLiteral("Kennz. 1"), m_kopf.zus1);
    edtZUS2 = zusatzfeld(QStringLiteral("ZUS2"), QStringLiteral("Kennz. 2"), m_kopf.zus2);
    edtWERT = zusatzfeld(QStringLiteral("WERT"), QStringLiteral("Wert"), m_kopf.wert);
    edtBEZ->setMinimumWidth(360);

    // Only the key is marked as key field and checked under "KEY". The value is checked under
    // "WERT", defaults to "0" and is shown through zahl_anzeige.
    steuerung().feld(Satzfeld(QStringLiteral("TPKEY"), edtKEY).als_schluessel().pruefen(QStringLiteral("KEY")));
    steuerung().feld(Satzfeld(QStringLiteral("TPBEZ"), edtBEZ));
    steuerung().feld(Satzfeld(QStringLiteral("TPZUS1"), edtZUS1));
    steuerung().feld(Satzfeld(QStringLiteral("TPZUS2"), edtZUS2));
    steuerung().feld(Satzfeld(QStringLiteral("TPWERT"), edtWERT, QStringLiteral("0"))
                         .pruefen(QStringLiteral("WERT"))
                         .mit_anzeige(zahl_anzeige));
    resize(640, 560);
    steuerung().daten_lesen();
}

QLineEdit* TfrmTabEdit::zusatzfeld(const QString& name, const QString& beschriftung, const QString& titel)
{
    QLineEdit* feld = eingabe(QStringLiteral("edt") + name, name == QLatin1String("WERT") ? 0 : 60);
    auto* hinweis = new QLabel(titel, m_panel);
    hinweis->setObjectName(QStringLiteral("lbl") + name);
    // An extra field can be edited only when the table head gives it a title; that title is shown
    // as a label beside it.
    feld->setEnabled(!titel.isEmpty());
    zeile(beschriftung, {feld, static_cast<QWidget*>(hinweis)});
    return feld;
}

Sql TfrmTabEdit::abfrage()
{
    // The trimmed filter is written back into the edit and kept in m_filter; the leave handler
    // compares against it to decide whether to re-read.
    m_filter = rtrim(edtAuswKEY->text());
    edtAuswKEY->setText(m_filter);
    return tabpos_abfrage(m_kopf.tab, m_filter);
}

bool TfrmTabEdit::check_zusammen(const QString& feld)
{
    // "*" checks every field at once, as before a save; any other name checks just that field.
    const bool alle = feld == QLatin1String("*");
    if (alle || feld == QLatin1String("KEY")) {
        // a new key is stored upper-cased; a stored one stays as it is, so
        // that a row written in lower case elsewhere is still found
        if (steuerung().neu())
            edtKEY->setText(rtrim(gross(edtKEY->text())));
        // Length and uniqueness are checked only for new rows, after upper-casing. For example,
        // "abc " becomes "ABC" and is compared at length 3 against the head's key length.
        if (steuerung().neu() && edtKEY->text().size() > m_kopf.klen)
            return Satzsteuerung::fehler(edtKEY, QStringLiteral("Schlüsselfeld ist zu lang"), QStringLiteral("F"));
        if (steuerung().neu() && tabpos_vorhanden(dm(), m_kopf.tab, edtKEY->text()))
            return Satzsteuerung::fehler(edtKEY, QStringLiteral("Eintrag ist bereits vorhanden"), QStringLiteral("F"));
    }
    if ((alle || feld == QLatin1String("WERT")) && !ist_zahl(edtWERT->text()))
        return Satzsteuerung::fehler(edtWERT, QStringLiteral("Eingabe ist nicht numerisch"), QStringLiteral("F"));
    return true;
}

bool TfrmTabEdit::satz_schreiben(bool neu)
{
    Satzwerte werte = steuerung().werte();
    // The typed value is replaced by the parsed number in QString::number form, with a dot as the
    // decimal point and up to 15 significant digits.
    werte.insert(QStringLiteral("TPWERT"), QString::number(zahl_lesen(edtWERT->text()), 'g', 15));
    if (tabpos_speichern(dm(), m_kopf.tab, werte, neu, lw().akt_user))
        return true;
    zeige_meldung(QStringLiteral("Fehler beim Datenzugriff"), QStringLiteral("F"));
    return false;
}

bool TfrmTabEdit::satz_loeschen()
{
    // Declining the question returns false without touching the table, the same result as a failed
    // delete.
    if (!frage_loeschen(QStringLiteral("Diesen Datensatz löschen ?"), QStringLiteral("Tabelle ") + m_kopf.tab
                                                                          + QStringLiteral(", Schlüssel ") + edtKEY->text()))
        return false;
    if (tabpos_loeschen(dm(), m_kopf.tab, edtKEY->text()))
        return true;
    zeige_meldung(QStringLiteral("Fehler beim Datenzugriff"), QStringLiteral("F"));
    return false;
}

// --- selection dialog ---

TfrmTabMatchcode::TfrmTabMatchcode(Kontext& k, QWidget* eltern)
    : Auswahldialog(k.dm, QStringLiteral("KORVALIS - Auswahl Tabelle <") + k.lw.auswahl_text + QLatin1Char('>'),
                    QStringLiteral("Tabellenschlüssel"), eltern)
    , m_k(k)
    , m_tabelle(k.lw.auswahl_text)
{
    setObjectName(QStringLiteral("TfrmTabMatchcode"));
    // The key is cleared here rather than by the opener, so a cancel returns an empty key; this
    // picker always starts without a filter.
    m_k.lw.auswahl_key.clear();
    m_grid->spalten(tabpos_spalten(QStringLiteral("Zusatz 1"), QStringLiteral("Zusatz 2")));
    connect(this, &QDialog::accepted, this, [this] { m_k.lw.auswahl_key = ergebnis(QStringLiteral("TPKEY")); });
    starten(QString());
}

Sql TfrmTabMatchcode::abfrage(const QString& filter)
{
    return tabpos_abfrage(m_tabelle, filter);
}

// When the query finds no rows, a warning is shown with this text.
void TfrmTabMatchcode::keine_zeilen()
{
    zeige_meldung(QStringLiteral("Keinen Eintrag in dieser Tabelle gefunden"), QStringLiteral("W"));
}

QString tabellen_matchcode(Kontext& k, const QString& tabelle)
{
    // The table name travels to the dialog in auswahl_text; the key returned afterwards is
    // whatever acceptance left in auswahl_key.
    k.lw.auswahl_text = tabelle;
    TfrmTabMatchcode dialog(k, QApplication::activeWindow());
    zeige_modal(dialog);
    return k.lw.auswahl_key;
}
