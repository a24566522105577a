#pragma once
// The window of the setup tool: server, administrator and file fields, the
// two actions and their log. The flows themselves are dbsetup::einrichten
// and dbsetup::sichern.

#include "dbsetup/einrichtung.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmDBSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBSetup(QWidget* eltern = nullptr);

    // What the fields and the settings hold now.
    dbsetup::Eingaben eingaben() const;

    void einrichten();
    void sichern();

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void datei_waehlen();
    void log(const QString& zeile);
    dbsetup::Dialog dialog();
    void sperren(bool waehrend);

    QLineEdit* m_svr;
    QLineEdit* m_user;
    QLineEdit* m_pw;
    QLineEdit* m_bufn;
    QListWidget* m_prot;
    QPushButton* m_setup;
    QPushButton* m_backup;
    QPushButton* m_close;
};
