/*
 * Certificate printing from the window and the main menu. get_DocUrkunde lets the user pick the
 * document. urkunden_drucken creates a temporary folder and a progress dialog, then runs
 * urkunden_erstellen. It reports a stop if one occurred and passes the PDFs made to the preview or
 * the printer. Urkundeeinzeln1Click prints one certificate for the start number in the main
 * window's edit panel, and asks for a document first when none is stored.
 */
#include "reports/ui/urkunden_drucken.h"

#include "core/datenorte.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/tfrmmain.h"
#include "reports/libreoffice.h"
#include "reports/urkundenlauf.h"
#include "reports/ui/formular.h"
#include "reports/ui/pdf_druck.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace {

// The catalogue message with the participant and the reason below it.
void stopp_melden(const Urkundenstopp& stopp)
{
    // Example: catalogue text, then " (21009)", then on a new line "Abbruch bei <participant>:
    // <reason>". The prefix appears only when a participant is named, and the second line only
    // when there is a reason.
    QString text = meldungstext(stopp.meldung) + QStringLiteral(" (") + QString::number(stopp.meldung)
                   + QLatin1Char(')');
    QString grund = stopp.grund;
    if (!stopp.teilnehmer.isEmpty())
        grund = QStringLiteral("Abbruch bei ") + stopp.teilnehmer + QStringLiteral(": ") + grund;
    if (!grund.isEmpty())
        text += QLatin1Char('\n') + grund;
    meldungsausgabe().zeige(Meldung{stopp.meldung, text, meldungsart(stopp.meldung)}, meldung_titel());
}

} // namespace

bool get_DocUrkunde(Kontext& k, QWidget* eltern)
{
    // The first choice starts among the shipped sample documents.
    const QString muster = datendatei(QStringLiteral("muster/Urkunde_Muster.odt"));
    // The stored document if there is one, otherwise the shipped sample; the chooser opens in that
    // file's folder.
    const QString& bisher = k.lw.urkunde_dokument.isEmpty() ? muster : k.lw.urkunde_dokument;
    const QString ordner = bisher.isEmpty() ? QString() : QFileInfo(bisher).absolutePath();
    const QString datei = datei_oeffnen(eltern, QStringLiteral("Dokument für Urkunden"), ordner,
                                        QStringLiteral("Urkunden-Dokumente (*.docx *.odt);;Alle Dateien (*)"));
    // Cancelling keeps the stored document unchanged and returns false.
    if (datei.isEmpty())
        return false;
    k.lw.urkunde_dokument = datei;
    return true;
}

void urkunden_drucken(Kontext& k, QWidget* eltern, const QString& dokument,
                      const QList<Urkundenteilnehmer>& teilnehmer, bool vorschau)
{
    // Qt removes the temporary folder when it goes out of scope. So the filled copies and PDFs in
    // it exist only during this call.
    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        stopp_melden({21009, QString(), QStringLiteral("Kein temporärer Ordner: ") + ordner.errorString()});
        return;
    }
    QProgressDialog fortschritt(QStringLiteral("Urkunden werden erstellt ..."), QStringLiteral("&Abbrechen"), 0,
                                int(teilnehmer.size()), eltern);
    fortschritt.setObjectName(QStringLiteral("dlgFortschritt"));
    fortschritt.setWindowTitle(QStringLiteral("KORVALIS"));
    fortschritt.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if the run lasts longer than 500 ms.
    fortschritt.setMinimumDuration(500);
    Urkundenauftrag auftrag{dokument, teilnehmer, ordner.path(), soffice_programm(),
                            [&](int fertig, int gesamt) {
                                fortschritt.setMaximum(gesamt);
                                fortschritt.setValue(fertig);
                                QApplication::processEvents();
                                return !fortschritt.wasCanceled();
                            }};
    const Urkundenlauf lauf = urkunden_erstellen(k.dm, k.lw.wknr(), auftrag);
    fortschritt.reset();
    // A cancelled run shows no message and prints nothing.
    if (lauf.abgebrochen)
        return;
    // A stop is reported, but the PDFs made before it are still shown or printed.
    if (lauf.stopp)
        stopp_melden(*lauf.stopp);
    if (lauf.pdfs.isEmpty())
        return;
    const Druckauftrag druck = pdf_druck(QStringLiteral("Urkunden"), lauf.pdfs);
    if (vorschau)
        auftrag_zeigen(druck, eltern, gewaehltes_druckziel(k.lw));
    else
        auftrag_drucken(druck, gewaehltes_druckziel(k.lw), eltern);
}

void Urkundeeinzeln1Click(Kontext& k, TfrmMain& haupt)
{
    if (k.lw.urkunde_dokument.isEmpty())
        get_DocUrkunde(k, &haupt);
    if (k.lw.urkunde_dokument.isEmpty()) {
        meldung(21006);
        return;
    }
    // A missing field, a non-number or a start number of 0 or less gives 9901.
    const QLineEdit* feld = haupt.findChild<QLineEdit*>(QStringLiteral("edtSTNR"));
    bool zahl = false;
    const int stnr = feld ? feld->text().trimmed().toInt(&zahl) : 0;
    if (!zahl || stnr <= 0) {
        meldung(9901);
        return;
    }
    // The name is left empty; urkunden_erstellen fills it in from the participant's data.
    urkunden_drucken(k, &haupt, k.lw.urkunde_dokument, {Urkundenteilnehmer{stnr, QString()}}, false);
}
