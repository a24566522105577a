#pragma once
// The record window: a grid over a query, an edit panel with insert and
// change modes, the buttons "&Speichern", "&Neuer Satz", "&Kopieren",
// "&Löschen", "&Abbrechen", "&Beenden", a check when a field is left and a
// complete check before saving, F4 or double-click pickers.
//
// Satzsteuerung holds this flow and works on widgets it is given, so that a
// main window can use it as well as a dialog. Satzfenster is the dialog with
// the standard layout. A window describes its fields once (Satzfeld): loading
// a row, the defaults of a new row, copying, the key that is editable in
// insert mode only, the check on leaving and the picker follow from that
// table; the window itself supplies only the query, the checks and the
// statements (Satzlogik).

#include "core/kontext.h"
#include "core/sql.h"
#include "core/ui/sqlgrid.h"

#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

enum class Satzmodus { Einfuegen, Aendern };

// Column -> text of the bound fields (check boxes "1" or "0").
using Satzwerte = QHash<QString, QString>;

struct Satzfeld {
    Satzfeld(const QString& spalte, QWidget* widget, const QString& vorgabe = QString())
        : spalte(spalte), widget(widget), vorgabe(vorgabe) {}

    QString spalte;            // column of the grid's query; empty = not loaded from the row
    QWidget* widget;           // QLineEdit, QCheckBox or QComboBox
    QString vorgabe;           // value of a new row
    QString pruefung;          // name handed to check_zusammen when the field is left; empty = none
    bool schluessel = false;   // editable in insert mode only; copy resets it; re-reading returns to it
    std::function<QString()> auswahl;                  // F4 / double-click picker; non-empty result replaces the value
    std::function<QString(const QVariant&)> anzeige;   // column value -> text (default: the value as text)

    Satzfeld& pruefen(const QString& name) { pruefung = name; return *this; }
    Satzfeld& als_schluessel() { schluessel = true; return *this; }
    Satzfeld& mit_auswahl(const std::function<QString()>& f) { auswahl = f; return *this; }
    Satzfeld& mit_anzeige(const std::function<QString(const QVariant&)>& f) { anzeige = f; return *this; }
};

// What a record window supplies.
class Satzlogik {
public:
    virtual ~Satzlogik() = default;
    virtual Sql abfrage() = 0;                              // the rows of the grid
    virtual bool check_zusammen(const QString& feld) = 0;   // one check by name, "*" = all in order
    virtual bool satz_schreiben(bool neu) = 0;              // save the panel; messages are shown here
    virtual bool satz_loeschen() = 0;                       // delete the current row (asking first)
    virtual void felder_geladen() {}                        // a row or the defaults are in the fields
    virtual void nach_speichern(bool ok) { Q_UNUSED(ok); }  // after the save (and the re-read on success)
    virtual void zeile_gewaehlt() {}                        // double click or Enter in the grid
};

struct Satzknoepfe {
    QPushButton* speichern = nullptr;
    QPushButton* neu = nullptr;
    QPushButton* kopieren = nullptr;
    QPushButton* loeschen = nullptr;
    QPushButton* abbrechen = nullptr;
    QPushButton* beenden = nullptr;
};

class Satzsteuerung : public QObject {
    Q_OBJECT
public:
    Satzsteuerung(Tdm& dm, Satzlogik& logik, Sqlgrid* grid, QGroupBox* panel, const Satzknoepfe& knoepfe,
                  QObject* eltern = nullptr);

    void feld(const Satzfeld& feld);
    // Limits the line edits to the widths of their text columns (from the
    // database's catalogue); again after a new connection.
    void feldbreiten_setzen();
    // Further widgets that are disabled while the panel holds changes (search panels).
    void sperren_bei_aenderung(QWidget* widget) { m_gesperrt.append(widget); }

    // The flow; the buttons are connected to these. daten_lesen() returns to
    // the remembered row; when that row is not in the result it says so,
    // selects none and returns false.
    bool daten_lesen();
    void neuer_satz();
    void kopieren();
    void speichern();
    void loeschen();
    void abbrechen();

    Satzmodus modus() const { return m_modus; }
    bool neu() const { return m_modus == Satzmodus::Einfuegen; }
    bool geaendert() const { return m_geaendert; }
    // Changed by the user's typing or choosing (not only by "&Neuer Satz" or
    // an empty table): closing the window then asks whether to save.
    bool ungespeichert() const { return m_geaendert && m_eingegeben; }
    void aendern();                   // marks the panel changed
    // Asks to save, discard or stay when the panel holds unsaved input; true
    // when the window may close (saved or discarded).
    bool schliessen_erlaubt();
    bool leer() const { return m_grid->zeilen() == 0; }
    QSqlRecord satz() const { return m_grid->satz(); }
    Satzwerte werte() const;
    QString text(const QString& spalte) const;
    void setze(const QString& spalte, const QString& wert);
    // Row to return to at the next re-read.
    void merken(const QString& schluessel) { m_merken = schluessel; }

    // Shows message `nummer`, puts the focus into `feld` and returns false.
    static bool fehler(QWidget* feld, int nummer);
    static bool fehler(QWidget* feld, const QString& text, const QString& art);

    static QString feldtext(const QWidget* widget);
    static void setze_feldtext(QWidget* widget, const QString& text);

private:
    void zeile_laden();
    void felder_fuellen(const QSqlRecord* satz);
    void modus_setzen(Satzmodus modus);
    void zustand_zeigen();
    void fokus_auf_schluessel();
    const Satzfeld* schluesselfeld() const;

    Tdm& m_dm;
    Satzlogik& m_logik;
    Sqlgrid* m_grid;
    QGroupBox* m_panel;
    Satzknoepfe m_knoepfe;
    QList<Satzfeld> m_felder;
    QList<QWidget*> m_gesperrt;
    Satzmodus m_modus = Satzmodus::Aendern;
    bool m_geaendert = false;
    bool m_eingegeben = false;
    bool m_liest = false;
    QString m_merken;
};

// The dialog: optional panel on top, grid, edit panel, buttons.
class Satzfenster : public QDialog, protected Satzlogik {
    Q_OBJECT
public:
    Satzfenster(Kontext& k, const QString& titel, QWidget* eltern = nullptr);
    ~Satzfenster() override;

    Satzsteuerung& steuerung() { return *m_steuerung; }
    Sqlgrid* grid() const { return m_grid; }

    // Esc, the window's close button and "&Beenden": unsaved input is saved,
    // discarded or kept as the user answers.
    void reject() override;

protected:
    // Building blocks for the constructor of a window.
    QLineEdit* eingabe(const QString& name, int laenge = 0);
    // A row of the edit panel: label, widgets side by side, an optional note.
    void zeile(const QString& beschriftung, const QList<QWidget*>& widgets, const QString& hinweis = QString());
    QPushButton* knopf(const QString& name, const QString& text);   // added to the button row
    QVBoxLayout* oben() const { return m_oben; }

    Kontext& m_k;
    Tdm& dm() { return m_k.dm; }
    Laufzeitwerte& lw() { return m_k.lw; }
    Sqlgrid* m_grid;
    QGroupBox* m_panel;
    QPushButton* btnSave;
    QPushButton* btnNew;
    QPushButton* btnCopy;
    QPushButton* btnDelete;
    QPushButton* btnCancel;
    QPushButton* btnClose;

private:
    QVBoxLayout* m_oben;
    QFormLayout* m_formular;
    QHBoxLayout* m_knopfleiste;
    int m_knopfzahl = 0;
    Satzsteuerung* m_steuerung;
};
