#pragma once
// "Download QVB-Vereine": loads the association's club list as soon as the
// window shows, shows the received text and the protocol, reports the
// outcome and closes.

#include "core/kontext.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class Vereinsdownload;

class TfrmDownload : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDownload(Kontext& k, QWidget* eltern = nullptr);

    // Check interval and number of checks before giving up (tests shorten them).
    void setze_wartezeit(int intervall_ms, int pruefungen);

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void starten();
    void fertig(int meldung);

    Kontext& m_k;
    Vereinsdownload* m_download;
    bool m_gestartet = false;
    int m_intervall = 500;
    int m_pruefungen = 20;
    QPlainTextEdit* memText;
    QPlainTextEdit* memProtokoll;
    QPushButton* btnVerlassen;
};
