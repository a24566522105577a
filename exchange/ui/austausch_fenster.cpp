/*
 * Shared building blocks of the exchange windows. Widgets are created with the window as parent,
 * so they are deleted with it. Fortschritt routes a Lauf's callbacks into a protocol box and a
 * progress dialog it owns. Exports call speichern_unter first for the path and then
 * zeilen_speichern, which reports the outcome.
 */
#include "exchange/ui/austausch_fenster.h"

#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/ui/dateiauswahl.h"
#include "exchange/textdatei.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>

QPlainTextEdit* protokollbox(QWidget* fenster, QBoxLayout* layout, const QString& willkommen)
{
    auto* gruppe = new QGroupBox(QStringLiteral("Protokoll "), fenster);
    auto* box = new QPlainTextEdit(gruppe);
    box->setObjectName(QStringLiteral("memProtokoll"));
    box->setReadOnly(true);
    box->setPlainText(willkommen);
    auto* innen = new QVBoxLayout(gruppe);
    innen->addWidget(box);
    layout->addWidget(gruppe);
    return box;
}

QPushButton* knopf(QWidget* fenster, QBoxLayout* zeile, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, fenster);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not become the dialog's default, so Enter does
    // not start an export by accident.
    b->setAutoDefault(false);
    zeile->addWidget(b);
    return b;
}

QPushButton* verlassen_knopf(QDialog* fenster, QBoxLayout* layout)
{
    auto* zeile = new QHBoxLayout;
    zeile->addStretch();
    QPushButton* b = knopf(fenster, zeile, "btnVerlassen", QStringLiteral("&Verlassen"));
    layout->addLayout(zeile);
    return b;
}

Fortschritt::Fortschritt(QWidget* eltern, QPlainTextEdit* protokoll, const QString& text)
    : m_dialog(std::make_unique<QProgressDialog>(text, QStringLiteral("Abbrechen"), 0, 100, eltern))
{
    m_dialog->setObjectName(QStringLiteral("dlgFortschritt"));
    m_dialog->setWindowTitle(QStringLiteral("KORVALIS"));
    m_dialog->setWindowModality(Qt::WindowModal);
    // The dialog stays hidden for runs expected to finish within 500 ms.
    m_dialog->setMinimumDuration(500);
    QProgressDialog* dialog = m_dialog.get();
    // `protokoll` may be null; lines are then dropped.
    m_lauf.protokoll = [protokoll](const QString& zeile) {
        if (protokoll)
            protokoll->appendPlainText(zeile);
    };
    m_lauf.fortschritt = [dialog](qint64 erledigt, qint64 gesamt) {
        // The maximum is at least 1, so a total of 0 still gives a valid range, and the value is
        // capped at the total: 30 done of 20 shows 20.
        dialog->setMaximum(int(qMax<qint64>(gesamt, 1)));
        dialog->setValue(int(qMin(erledigt, gesamt)));
        // Events are processed only at every 25th step (0, 25, 50 ...), which lets the Abbrechen
        // click arrive; the callback returns false once the user has cancelled.
        if (erledigt % 25 == 0)
            QApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

Fortschritt::~Fortschritt() = default;

QString speichern_unter(QWidget* eltern, const QString& titel, const QString& filter)
{
    const QString pfad = datei_speichern(eltern, titel, QString(), filter);
    if (pfad.isEmpty())
        return QString();
    // Refusing to overwrite returns an empty path, just like a cancelled dialog.
    if (QFileInfo::exists(pfad) && !frage_loeschen(QStringLiteral("Datei existiert - Überschreiben ?"), pfad))
        return QString();
    return pfad;
}

bool zeilen_speichern(const QString& pfad, const QStringList& zeilen, QPlainTextEdit* protokoll)
{
    Textschreiber schreiber;
    for (const QString& z : zeilen)
        schreiber.zeile(z);
    QString fehler;
    if (!schreiber.speichern(pfad, &fehler)) {
        zeige_meldung(fehler, QStringLiteral("F"));
        return false;
    }
    // The note lists characters the export encoding could not hold; it goes to the protocol when
    // there is one and is also shown as a warning, and message 101 follows whenever writing
    // succeeded.
    const QString hinweis = ersetzt_hinweis(schreiber.ersetzt());
    if (!hinweis.isEmpty()) {
        if (protokoll)
            protokoll->appendPlainText(hinweis);
        zeige_meldung(hinweis, QStringLiteral("W"));
    }
    meldung(101);
    return true;
}
