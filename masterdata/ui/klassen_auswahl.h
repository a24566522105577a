#pragma once
// Pickers of the age classes and of the weight classes of one age class.
// The opener hands the filter (and for weight classes the age class in
// auswahl_text); the dialog empties auswahl_key when it opens and leaves the
// chosen key there.

#include "core/kontext.h"
#include "core/ui/auswahldialog.h"

class TfrmMatchcodeAK : public Auswahldialog {
    Q_OBJECT
public:
    explicit TfrmMatchcodeAK(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage(const QString& filter) override;

private:
    Kontext& m_k;
};

class TfrmMatchcodeGew : public Auswahldialog {
    Q_OBJECT
public:
    explicit TfrmMatchcodeGew(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage(const QString& filter) override;

private:
    Kontext& m_k;
    QString m_akid;
};

// The openers behind Fensteraufrufe: the chosen key, empty when cancelled.
QString matchcode_altersklassen(Kontext& k, const QString& filter);
QString matchcode_gewichtsklassen(Kontext& k, const QString& akid, const QString& filter);
