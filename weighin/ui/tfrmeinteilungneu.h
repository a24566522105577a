#pragma once
// "KORVALIS - Neue Gewichtsklasse": creates a division class of an age
// class, proposing a name; given participants of a class move into the new
// class together with its creation.

#include "core/kontext.h"

#include <QDialog>
#include <QList>

class QLineEdit;

class TfrmEinteilungNeu : public QDialog {
    Q_OBJECT
public:
    // `vorschlag` may be empty; `stnrs` of class `von` move into the new class.
    TfrmEinteilungNeu(Kontext& k, const QString& akid, const QString& vorschlag, const QList<int>& stnrs = {},
                      const QString& von = QString(), QWidget* eltern = nullptr);

    // The class created; empty when nothing was created.
    QString ergebnis() const { return m_ergebnis; }

private:
    void anlegen();

    Kontext& m_k;
    QString m_akid;
    QList<int> m_stnrs;
    QString m_von;
    QString m_ergebnis;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
};
