#pragma once
// The schema upgrade window: runs the upgrade chain as soon as it is shown,
// logs each step and lets the user close it with "OK" once the target
// version is reached (or with the window's close button otherwise).

#include "core/schema_aktualisierung.h"
#include "core/tdm.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmDB_Convert : public QDialog {
    Q_OBJECT
public:
    TfrmDB_Convert(Tdm& dm, int aktuell, int ziel, QWidget* eltern = nullptr,
                   const QList<Aktualisierungsschritt>& schritte = aktualisierungsschritte());
    // The version the database has now.
    int erreicht() const { return m_aktuell; }

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void durchfuehren();
    void versionen_zeigen();
    void log(const QString& zeile);

    Tdm& m_dm;
    int m_aktuell;
    const int m_ziel;
    const QList<Aktualisierungsschritt> m_schritte;
    bool m_gelaufen = false;
    QLineEdit* m_ver1;
    QLineEdit* m_ver2;
    QListWidget* m_prot;
    QPushButton* m_ok;
};

// Shows the window modally for a database at `aktuell` and returns the
// version reached (the start check's upgrade).
int datenbank_konvertieren(Tdm& dm, int aktuell, int ziel, QWidget* eltern = nullptr);
