/*
 * Runs the database upgrade chain inside a modal dialog. The constructor builds the two version
 * boxes, the log list and a disabled OK button; the first showEvent then calls durchfuehren.
 * durchfuehren passes log as the line callback to datenbank_aktualisieren, keeps the version it
 * returns, and enables OK only when that equals the target. log repaints the list and handles
 * pending non-input events, so each line appears while the upgrade is still running.
 * datenbank_konvertieren shows the dialog and returns the version reached.
 */
#include "core/ui/tfrmdb_convert.h"

#include "core/ui/modal.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDB_Convert::TfrmDB_Convert(Tdm& dm, int aktuell, int ziel, QWidget* eltern,
                               const QList<Aktualisierungsschritt>& schritte)
    : QDialog(eltern), m_dm(dm), m_aktuell(aktuell), m_ziel(ziel), m_schritte(schritte)
{
    setObjectName(QStringLiteral("TfrmDB_Convert"));
    setWindowTitle(QStringLiteral("KORVALIS - Modifikation Datenbank"));
    m_ver1 = new QLineEdit(this);
    m_ver1->setObjectName(QStringLiteral("edtVER1"));
    m_ver2 = new QLineEdit(this);
    m_ver2->setObjectName(QStringLiteral("edtVER2"));
    for (QLineEdit* feld : {m_ver1, m_ver2}) {
        feld->setReadOnly(true);
        feld->setMaximumWidth(120);
    }
    m_prot = new QListWidget(this);
    m_prot->setObjectName(QStringLiteral("memProt"));
    m_prot->setSelectionMode(QAbstractItemView::NoSelection);
    m_prot->setFocusPolicy(Qt::NoFocus);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Aktuelle Version "), m_ver1);
    felder->addRow(QStringLiteral("Ziel-Version"), m_ver2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addWidget(m_prot, 1);
    layout->addLayout(knoepfe);
    resize(480, 360);
    versionen_zeigen();
}

void TfrmDB_Convert::showEvent(QShowEvent* ereignis)
{
    // The base show comes first so the window is on screen before the upgrade starts; the flag
    // stops a later show from running the upgrade a second time.
    QDialog::showEvent(ereignis);
    // The upgrade runs while the window is shown, once.
    if (!m_gelaufen) {
        m_gelaufen = true;
        durchfuehren();
    }
}

void TfrmDB_Convert::durchfuehren()
{
    m_ok->setEnabled(false);
    versionen_zeigen();
    m_prot->clear();
    log(QStringLiteral("Datenbank-Modifikationen werden durchgeführt"));
    log(QString());
    // m_aktuell takes the version the chain returned. For example, with current 3 and target 5, a
    // result of 4 leaves OK disabled, and erreicht later returns 4.
    m_aktuell = datenbank_aktualisieren(m_dm, m_aktuell, m_ziel, [this](const QString& zeile) { log(zeile); },
                                        m_schritte);
    versionen_zeigen();
    log(QString());
    if (m_aktuell == m_ziel) {
        log(QStringLiteral("Datenbank-Modifikationen erfolgreich beendet"));
        m_ok->setEnabled(true);
        m_ok->setDefault(true);
    }
}

void TfrmDB_Convert::versionen_zeigen()
{
    m_ver1->setText(versionstext(m_aktuell));
    m_ver2->setText(versionstext(m_ziel));
}

void TfrmDB_Convert::log(const QString& zeile)
{
    m_prot->addItem(zeile);
    m_prot->scrollToBottom();
    // the log shows each step while the next one runs
    m_prot->repaint();
    // User input is left out while events are handled, so clicks and keys are not acted on in the
    // middle of a step.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int datenbank_konvertieren(Tdm& dm, int aktuell, int ziel, QWidget* eltern)
{
    TfrmDB_Convert fenster(dm, aktuell, ziel, eltern);
    zeige_modal(fenster);
    // Read after the dialog has closed, so it gives the reached version however the window was
    // closed.
    return fenster.erreicht();
}
