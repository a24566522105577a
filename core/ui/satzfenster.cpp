/*
 * Drives a record editing panel beside a grid. The current grid row is copied into the bound
 * fields, and user input switches the panel into a changed state that locks the grid and the
 * navigation buttons. Save, delete and cancel re-read the query and return to the remembered key.
 * Satzsteuerung holds the flags m_geaendert, m_eingegeben and m_liest plus the key to return to,
 * and calls into Satzlogik for the query, the checks and the writes. Satzfenster lays out a dialog
 * with grid, panel and button row and hands these to a Satzsteuerung that uses the dialog itself
 * as its logic.
 */
#include "core/ui/satzfenster.h"

#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/ui/feldereignisse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Satzsteuerung::Satzsteuerung(Tdm& dm, Satzlogik& logik, Sqlgrid* grid, QGroupBox* panel, const Satzknoepfe& knoepfe,
                             QObject* eltern)
    : QObject(eltern)
    , m_dm(dm)
    , m_logik(logik)
    , m_grid(grid)
    , m_panel(panel)
    , m_knoepfe(knoepfe)
{
    // Row changes made while daten_lesen is running, or while edits are pending, do not overwrite
    // the fields.
    connect(m_grid, &Sqlgrid::zeile_gewechselt, this, [this] {
        if (!m_liest && !m_geaendert)
            zeile_laden();
    });
    // A double click or Enter is passed on only when no edit is pending and the grid has rows.
    connect(m_grid, &Sqlgrid::gewaehlt, this, [this] {
        if (!m_geaendert && !leer())
            m_logik.zeile_gewaehlt();
    });
    // A window may pass null for any button, and that button is then simply left unconnected.
    auto verbinden = [this](QPushButton* knopf, void (Satzsteuerung::*aktion)()) {
        if (knopf)
            connect(knopf, &QPushButton::clicked, this, aktion);
    };
    verbinden(m_knoepfe.speichern, &Satzsteuerung::speichern);
    verbinden(m_knoepfe.neu, &Satzsteuerung::neuer_satz);
    verbinden(m_knoepfe.kopieren, &Satzsteuerung::kopieren);
    verbinden(m_knoepfe.loeschen, &Satzsteuerung::loeschen);
    verbinden(m_knoepfe.abbrechen, &Satzsteuerung::abbrechen);
}

namespace {

void feldbreite_setzen(Tdm& dm, const Satzfeld& feld)
{
    auto* zeile = qobject_cast<QLineEdit*>(feld.widget);
    // A width of 0 or less, or a field that is not a line edit or has no column, leaves the
    // current length limit as it is.
    const int breite = zeile && !feld.spalte.isEmpty() ? dm.spaltenbreite(QString(), feld.spalte) : 0;
    if (breite > 0)
        zeile->setMaxLength(breite);
}

} // namespace

void Satzsteuerung::feldbreiten_setzen()
{
    for (const Satzfeld& f : std::as_const(m_felder))
        feldbreite_setzen(m_dm, f);
}

void Satzsteuerung::feld(const Satzfeld& feld)
{
    m_felder.append(feld);
    QWidget* w = feld.widget;
    // Typing into the focused field, clicking a box or picking a value marks the panel changed.
    auto eingabe = [this] {
        m_eingegeben = true;
        aendern();
    };
    // textEdited, clicked and activated fire only on user action, not on setText, setChecked or
    // setCurrentIndex, so loading a row does not mark the panel changed.
    if (auto* zeile = qobject_cast<QLineEdit*>(w)) {
        connect(zeile, &QLineEdit::textEdited, this, eingabe);
        feldbreite_setzen(m_dm, feld);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        connect(box, &QCheckBox::clicked, this, eingabe);
    } else if (auto* liste = qobject_cast<QComboBox*>(w)) {
        connect(liste, &QComboBox::activated, this, eingabe);
        // editTextChanged also fires when the program calls setEditText, so only changes made
        // while the box has the focus count as input.
        if (liste->isEditable())
            connect(liste, &QComboBox::editTextChanged, this, [liste, eingabe] {
                if (liste->hasFocus())
                    eingabe();
            });
    }
    if (!feld.pruefung.isEmpty()) {
        const QString name = feld.pruefung;
        // The named check matters only while changes are pending; an unchanged panel lets the
        // field be left without checking.
        bei_verlassen(w, [this, name] { return !m_geaendert || m_logik.check_zusammen(name); },
                      {m_knoepfe.abbrechen, m_knoepfe.beenden});
    }
    if (feld.auswahl) {
        const auto auswahl = feld.auswahl;
        // A disabled field ignores the picker, and an empty result leaves the value and the
        // changed state as they were.
        bei_auswahl(w, [this, w, auswahl] {
            if (!w->isEnabled())
                return;
            const QString gewaehlt = auswahl();
            if (gewaehlt.isEmpty())
                return;
            setze_feldtext(w, gewaehlt);
            m_eingegeben = true;
            aendern();
            w->setFocus();
        });
    }
}

bool Satzsteuerung::daten_lesen()
{
    // m_liest keeps the grid's row-change signal from loading fields while the query is replaced
    // and the cursor is moved.
    m_liest = true;
    if (!m_grid->laden(m_dm, m_logik.abfrage()))
        meldung(19902);
    bool gefunden = true;
    // With no remembered key or no rows, the grid keeps the row that loading chose and the result
    // counts as found.
    if (!m_merken.isEmpty() && !leer()) {
        const Satzfeld* schluessel = schluesselfeld();
        // Without a key field there is nothing to search by, so a remembered value then counts as
        // not found.
        const int zeile = schluessel ? m_grid->finde(schluessel->spalte, m_merken) : -1;
        // Another row that merely resembles the key would be edited in its
        // place: better none at all.
        gefunden = zeile >= 0;
        if (gefunden)
            m_grid->gehe_zu(zeile);
        else
            m_grid->nichts_waehlen();
    }
    m_merken.clear();
    m_liest = false;
    // An empty result switches straight to a new row, without the not-found message.
    if (leer()) {
        neuer_satz();
        return gefunden;
    }
    m_geaendert = false;
    zeile_laden();
    if (!gefunden)
        zeige_meldung(QStringLiteral("Der Datensatz ist in der aktuellen Auswahl nicht enthalten"), QStringLiteral("W"));
    return gefunden;
}

void Satzsteuerung::zeile_laden()
{
    // An empty record, as when no row is current, fills in the defaults instead of a row.
    const QSqlRecord zeile = m_grid->satz();
    modus_setzen(Satzmodus::Aendern);
    m_geaendert = false;
    felder_fuellen(zeile.isEmpty() ? nullptr : &zeile);
    zustand_zeigen();
}

void Satzsteuerung::felder_fuellen(const QSqlRecord* satz)
{
    // Filling is not user input, so the save question on closing is cleared here.
    m_eingegeben = false;
    // The field being typed in is refilled by the program: leaving it now checks nothing.
    QWidget* fokus = QApplication::focusWidget();
    for (const Satzfeld& f : std::as_const(m_felder)) {
        if (f.widget == fokus && !f.pruefung.isEmpty())
            pruefung_aussetzen(fokus);
        if (!satz) {
            setze_feldtext(f.widget, f.vorgabe);
        } else if (!f.spalte.isEmpty()) {
            const QVariant wert = satz->value(f.spalte);
            // Check boxes treat any positive number as checked: 2 or 0.5 gives "1", while 0 or
            // non-numeric text gives "0".
            if (qobject_cast<QCheckBox*>(f.widget))
                setze_feldtext(f.widget, wert.toDouble() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
            else
                setze_feldtext(f.widget, f.anzeige ? f.anzeige(wert) : wert.toString());
        }
    }
    m_logik.felder_geladen();
}

void Satzsteuerung::neuer_satz()
{
    // The current key is remembered only when leaving an unchanged, non-empty grid, so Abbrechen
    // can return to that row.
    if (!m_geaendert && !leer())
        m_merken = text(schluesselfeld() ? schluesselfeld()->spalte : QString());
    modus_setzen(Satzmodus::Einfuegen);
    felder_fuellen(nullptr);
    // A new row counts as changed, which locks the grid, but not as typed, so closing it without
    // input asks nothing.
    m_geaendert = true;
    zustand_zeigen();
    fokus_auf_schluessel();
}

void Satzsteuerung::kopieren()
{
    // Copying needs a loaded row; otherwise message 9901 is shown.
    if (leer()) {
        meldung(9901);
        return;
    }
    // aendern runs while still in change mode, so it remembers the source row's key before the
    // mode switches. The other fields keep their values, and only key fields return to their
    // defaults.
    aendern();
    modus_setzen(Satzmodus::Einfuegen);
    for (const Satzfeld& f : std::as_const(m_felder))
        if (f.schluessel)
            setze_feldtext(f.widget, f.vorgabe);
    zustand_zeigen();
    fokus_auf_schluessel();
}

void Satzsteuerung::speichern()
{
    // "*" runs every check, and a failed check stops before anything is written.
    if (!m_logik.check_zusammen(QStringLiteral("*")))
        return;
    const bool ok = m_logik.satz_schreiben(neu());
    if (ok) {
        // read after writing: a window that makes the key shows it by now
        const Satzfeld* schluessel = schluesselfeld();
        m_merken = schluessel ? feldtext(schluessel->widget) : QString();
        m_geaendert = false;
        // The fields are reloaded from the row found by the key, or a new row is started when the
        // result is empty.
        daten_lesen();
    }
    // nach_speichern is called on failure too, with ok false.
    m_logik.nach_speichern(ok);
}

void Satzsteuerung::loeschen()
{
    if (leer()) {
        meldung(9901);
        return;
    }
    // satz_loeschen asks first; a declined or failed delete leaves the grid and the fields as they
    // are.
    if (m_logik.satz_loeschen())
        daten_lesen();
}

void Satzsteuerung::abbrechen()
{
    m_geaendert = false;
    daten_lesen();
}

bool Satzsteuerung::schliessen_erlaubt()
{
    if (!ungespeichert())
        return true;
    // Speichern allows closing only if m_geaendert was cleared by a successful write; a failed
    // check or write keeps the window open.
    switch (frage_speichern()) {
    case Speicherfrage::Speichern:
        speichern();
        return !m_geaendert;
    case Speicherfrage::Verwerfen:
        abbrechen();
        return true;
    case Speicherfrage::Bleiben:
        break;
    }
    return false;
}

void Satzsteuerung::aendern()
{
    // Only the first change of an edit remembers the key and refreshes the buttons.
    if (m_geaendert)
        return;
    // Re-reading after a change or a save returns to the row shown now.
    if (!leer() && m_modus == Satzmodus::Aendern && schluesselfeld())
        m_merken = text(schluesselfeld()->spalte);
    m_geaendert = true;
    zustand_zeigen();
}

Satzwerte Satzsteuerung::werte() const
{
    Satzwerte w;
    // Fields without a column are left out; when two fields share a column, the later one wins in
    // the hash.
    for (const Satzfeld& f : m_felder)
        if (!f.spalte.isEmpty())
            w.insert(f.spalte, feldtext(f.widget));
    return w;
}

QString Satzsteuerung::text(const QString& spalte) const
{
    // Column names are compared case-insensitively and the first matching field answers; an empty
    // name matches nothing.
    for (const Satzfeld& f : m_felder)
        if (!spalte.isEmpty() && f.spalte.compare(spalte, Qt::CaseInsensitive) == 0)
            return feldtext(f.widget);
    return QString();
}

void Satzsteuerung::setze(const QString& spalte, const QString& wert)
{
    // Unlike text(), this sets every field bound to the column.
    for (const Satzfeld& f : std::as_const(m_felder))
        if (f.spalte.compare(spalte, Qt::CaseInsensitive) == 0)
            setze_feldtext(f.widget, wert);
}

bool Satzsteuerung::fehler(QWidget* feld, int nummer)
{
    meldung(nummer);
    if (feld)
        feld->setFocus(Qt::OtherFocusReason);
    return false;
}

bool Satzsteuerung::fehler(QWidget* feld, const QString& text, const QString& art)
{
    zeige_meldung(text, art);
    if (feld)
        feld->setFocus(Qt::OtherFocusReason);
    return false;
}

// Any other widget type reads as an empty string.
QString Satzsteuerung::feldtext(const QWidget* widget)
{
    if (auto* zeile = qobject_cast<const QLineEdit*>(widget))
        return zeile->text();
    if (auto* box = qobject_cast<const QCheckBox*>(widget))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* liste = qobject_cast<const QComboBox*>(widget))
        return liste->currentText();
    return QString();
}

void Satzsteuerung::setze_feldtext(QWidget* widget, const QString& text)
{
    if (auto* zeile = qobject_cast<QLineEdit*>(widget)) {
        zeile->setText(text);
        // Putting the cursor at 0 shows the start of a long value rather than its end.
        zeile->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setChecked(text.toDouble() > 0);
    } else if (auto* liste = qobject_cast<QComboBox*>(widget)) {
        // A non-editable combo gets index -1, meaning no selection, for an unknown text; an
        // editable one shows the text as typed.
        const int index = liste->findText(text);
        if (index >= 0 || !liste->isEditable())
            liste->setCurrentIndex(index);
        else
            liste->setEditText(text);
    }
}

void Satzsteuerung::modus_setzen(Satzmodus modus)
{
    m_modus = modus;
    // The panel title names the mode, and key line edits become read-only outside insert mode.
    if (m_panel)
        m_panel->setTitle(neu() ? QStringLiteral("Neuer Datensatz") : QStringLiteral("Datensatz ändern"));
    for (const Satzfeld& f : std::as_const(m_felder))
        if (f.schluessel)
            if (auto* zeile = qobject_cast<QLineEdit*>(f.widget))
                nur_lesen(zeile, !neu());
}

void Satzsteuerung::zustand_zeigen()
{
    auto setzen = [](QWidget* w, bool an) {
        if (w)
            w->setEnabled(an);
    };
    // Pending changes enable only Speichern and Abbrechen. They lock the grid, the other buttons
    // and every widget registered with sperren_bei_aenderung, so the row cannot change under the
    // edits.
    setzen(m_knoepfe.speichern, m_geaendert);
    setzen(m_knoepfe.abbrechen, m_geaendert);
    setzen(m_knoepfe.beenden, !m_geaendert);
    setzen(m_knoepfe.loeschen, !m_geaendert);
    setzen(m_knoepfe.neu, !m_geaendert);
    setzen(m_knoepfe.kopieren, !m_geaendert);
    setzen(m_grid, !m_geaendert);
    for (QWidget* w : std::as_const(m_gesperrt))
        setzen(w, !m_geaendert);
}

void Satzsteuerung::fokus_auf_schluessel()
{
    const Satzfeld* f = schluesselfeld();
    // Without a key field the first bound field gets the focus; with no fields at all, nothing
    // happens.
    if (!f && !m_felder.isEmpty())
        f = &m_felder.first();
    if (f)
        f->widget->setFocus(Qt::OtherFocusReason);
}

const Satzfeld* Satzsteuerung::schluesselfeld() const
{
    // The first field marked as key is the one used for remembering and focus; further key fields
    // are only made read-only and reset on copy.
    for (const Satzfeld& f : m_felder)
        if (f.schluessel)
            return &f;
    return nullptr;
}

// --- the dialog ---

Satzfenster::Satzfenster(Kontext& k, const QString& titel, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_grid(new Sqlgrid(this))
    , m_panel(new QGroupBox(this))
    , m_oben(new QVBoxLayout)
    , m_formular(new QFormLayout)
    , m_knopfleiste(new QHBoxLayout)
{
    setWindowTitle(titel);
    m_grid->setObjectName(QStringLiteral("grdDaten"));
    // From top to bottom: the optional top panel, the grid taking all spare height, the edit panel
    // and the button row.
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(m_oben);
    aussen->addWidget(m_grid, 1);
    m_panel->setLayout(m_formular);
    aussen->addWidget(m_panel);
    aussen->addLayout(m_knopfleiste);

    btnSave = knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnNew = knopf(QStringLiteral("btnNew"), QStringLiteral("&Neuer Satz"));
    btnCopy = knopf(QStringLiteral("btnCopy"), QStringLiteral("&Kopieren"));
    btnDelete = knopf(QStringLiteral("btnDelete"), QStringLiteral("&Löschen"));
    btnCancel = knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnClose = new QPushButton(QStringLiteral("&Beenden"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    m_knopfleiste->addStretch(1);
    m_knopfleiste->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Built last, after all buttons exist, because its constructor connects them; the dialog
    // itself serves as the Satzlogik.
    m_steuerung = new Satzsteuerung(k.dm, *this, m_grid, m_panel,
                                    {btnSave, btnNew, btnCopy, btnDelete, btnCancel, btnClose}, this);
}

// schliessen_erlaubt may ask the user first; QDialog::reject runs only if closing is allowed and
// the window is still shown.
void Satzfenster::reject()
{
    // a save in a selection mode may have closed the window already
    if (m_steuerung->schliessen_erlaubt() && isVisible())
        QDialog::reject();
}

Satzfenster::~Satzfenster()
{
    // Closing the window closes its query.
    m_grid->leeren();
}

// The field belongs to the edit panel but is not placed yet; zeile() puts it into a row. A laenge
// of 0 keeps the default limit.
QLineEdit* Satzfenster::eingabe(const QString& name, int laenge)
{
    auto* e = new QLineEdit(m_panel);
    e->setObjectName(name);
    if (laenge > 0)
        e->setMaxLength(laenge);
    return e;
}

void Satzfenster::zeile(const QString& beschriftung, const QList<QWidget*>& widgets, const QString& hinweis)
{
    auto* reihe = new QHBoxLayout;
    for (QWidget* w : widgets)
        reihe->addWidget(w);
    // The note label follows the widgets, and the stretch keeps them at their natural size on the
    // left.
    if (!hinweis.isEmpty())
        reihe->addWidget(new QLabel(hinweis, m_panel));
    reihe->addStretch(1);
    m_formular->addRow(beschriftung, reihe);
}

QPushButton* Satzfenster::knopf(const QString& name, const QString& text)
{
    auto* k = new QPushButton(text, this);
    k->setObjectName(name);
    // No button is auto-default, so Enter in a field of the dialog presses none.
    k->setAutoDefault(false);
    // Further buttons of a window stand before the stretch and "&Beenden".
    m_knopfleiste->insertWidget(m_knopfzahl++, k);
    return k;
}
