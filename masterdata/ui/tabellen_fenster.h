#pragma once
// Lookup tables: the table list ("&Tabellen"), the editor of one table and
// the selection dialog behind Tdm::get_matchcode.

#include "core/kontext.h"
#include "core/ui/auswahldialog.h"
#include "core/ui/satzfenster.h"
#include "masterdata/tabellen.h"

#include <QDialog>

class QLabel;

class TfrmTabAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTabAuswahl(Kontext& k, QWidget* eltern = nullptr);
    ~TfrmTabAuswahl() override;

private:
    void bearbeiten();

    Kontext& m_k;
    Sqlgrid* m_grid;
};

class TfrmTabEdit : public Satzfenster {
    Q_OBJECT
public:
    TfrmTabEdit(Kontext& k, const QString& tabelle, QWidget* eltern = nullptr);

protected:
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;

private:
    QLineEdit* zusatzfeld(const QString& name, const QString& beschriftung, const QString& titel);

    Tabkopf m_kopf;
    QString m_filter;
    QLineEdit* edtAuswKEY;
    QLineEdit* edtKEY;
    QLineEdit* edtBEZ;
    QLineEdit* edtZUS1;
    QLineEdit* edtZUS2;
    QLineEdit* edtWERT;
};

// Hands its result in auswahl_key; the table name comes in auswahl_text.
class TfrmTabMatchcode : public Auswahldialog {
    Q_OBJECT
public:
    explicit TfrmTabMatchcode(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage(const QString& filter) override;
    void keine_zeilen() override;

private:
    Kontext& m_k;
    QString m_tabelle;
};

// Opens the selection dialog for a lookup table and returns the chosen key (empty = cancelled).
QString tabellen_matchcode(Kontext& k, const QString& tabelle);
