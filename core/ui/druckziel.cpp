/*
 * Translates the stored printer choice into a Druckziel and back, and prepares a QPrinter for a
 * target: either preset for a print dialog or opened directly after checks. A PDF target carries
 * no printer name. Its files are proposed from the job name beside the file named when it was
 * chosen, and asked for through datei_speichern. Failures are reported by whether the printer
 * writes a PDF file or goes to a named printer.
 */
#include "core/ui/druckziel.h"

#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// "Drucker wählen" was never used.
constexpr int kein_drucker_gewaehlt = 4765;

QString kein_drucker()
{
    return QStringLiteral("Es ist kein Drucker eingerichtet. Mit „Drucker wählen“ einen Drucker oder den "
                          "PDF-Drucker wählen.");
}

// The file proposed for a print: its name in the folder of the file named
// when the PDF printer was chosen.
QString pdf_vorschlag(const Druckziel& ziel, const QString& name)
{
    QString datei = name.isEmpty() ? QStringLiteral("Druck") : name;
    datei.replace(QLatin1Char('/'), QLatin1Char('_'));
    datei += QStringLiteral(".pdf");
    if (ziel.pdf_datei.isEmpty())
        return datei;
    // Example: name "A/B" with pdf_datei /d/x.pdf gives /d/A_B.pdf; without pdf_datei the bare
    // name is returned.
    return QDir(QFileInfo(ziel.pdf_datei).absolutePath()).filePath(datei);
}

} // namespace

Druckziel gewaehltes_druckziel(const Laufzeitwerte& lw)
{
    Druckziel ziel;
    // This index means nothing was chosen: the empty target, i.e. the system's default printer.
    if (lw.drucker_index == kein_drucker_gewaehlt)
        return ziel;
    ziel.pdf = lw.drucker_pdf;
    ziel.pdf_datei = lw.drucker_pdf_datei;
    if (!ziel.pdf)
        ziel.drucker = lw.drucker_name;
    return ziel;
}

bool druckziel_merken(Laufzeitwerte& lw, const QPrinter& drucker)
{
    const bool pdf = drucker.outputFormat() == QPrinter::PdfFormat;
    const QString name = pdf ? QString() : drucker.printerName();
    // A PDF choice needs a file and a printer choice needs a name; otherwise nothing is stored.
    if (pdf ? drucker.outputFileName().isEmpty() : name.isEmpty())
        return false;
    const qsizetype index = pdf ? 0 : QPrinterInfo::availablePrinterNames().indexOf(name);
    lw.drucker_name = name;
    lw.drucker_pdf = pdf;
    lw.drucker_pdf_datei = pdf ? drucker.outputFileName() : QString();
    // PDF stores 0. A name no longer listed (-1) or landing on the reserved index also gives 0, so
    // a stored index never reads as "nothing chosen".
    lw.drucker_index = index >= 0 && index != kein_drucker_gewaehlt ? int(index) : 0;
    return true;
}

void druckziel_voreinstellen(QPrinter& drucker, const Druckziel& ziel, const QString& name)
{
    if (ziel.pdf) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        // dialog_startpfad makes a bare proposed name absolute in the dialog's start folder.
        drucker.setOutputFileName(dialog_startpfad(pdf_vorschlag(ziel, name)));
    } else if (!ziel.drucker.isEmpty()) {
        drucker.setPrinterName(ziel.drucker);
    }
}

bool druckziel_oeffnen(QPrinter& drucker, const Druckziel& ziel, const QString& name, QWidget* eltern)
{
    if (ziel.pdf) {
        const QString datei = datei_speichern(eltern, QStringLiteral("Drucken in PDF-Datei"), pdf_vorschlag(ziel, name),
                                              QStringLiteral("PDF-Dateien (*.pdf)"));
        // Cancelling the file dialog gives false without a message.
        if (datei.isEmpty())
            return false;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(datei);
        return true;
    }
    // Without a printer of that name Qt would quietly print into a PDF
    // without a file, which cannot be opened.
    const QString gemeint = ziel.drucker.isEmpty() ? QPrinterInfo::defaultPrinterName() : ziel.drucker;
    if (gemeint.isEmpty()) {
        meldung(31093, kein_drucker());
        return false;
    }
    // The default printer is checked against the installed printers just like an explicit name.
    if (!QPrinterInfo::availablePrinterNames().contains(gemeint)) {
        meldung(31093, QStringLiteral("Den Drucker „%1“ gibt es nicht. Mit „Drucker wählen“ einen anderen "
                                      "Drucker oder den PDF-Drucker wählen.")
                           .arg(gemeint));
        return false;
    }
    // Native output is set explicitly, so a printer that wrote PDF before goes back to the named
    // printer.
    drucker.setOutputFormat(QPrinter::NativeFormat);
    drucker.setPrinterName(gemeint);
    return true;
}

void druckfehler_melden(const QPrinter& drucker)
{
    if (drucker.outputFormat() == QPrinter::PdfFormat && !drucker.outputFileName().isEmpty()) {
        pdf_fehler_melden(drucker.outputFileName());
        return;
    }
    // Qt turns a printer it cannot find into PDF output without a file
    const QString name = drucker.outputFormat() == QPrinter::NativeFormat ? drucker.printerName() : QString();
    // PDF output without a file lands here with an empty name and gets the no-printer message.
    meldung(31093, name.isEmpty() ? kein_drucker() : QStringLiteral("Der Drucker „%1“ nimmt den Druck nicht an.").arg(name));
}

void pdf_fehler_melden(const QString& datei)
{
    const QFileInfo info(datei);
    meldung(31094, QStringLiteral("Die Datei „%1“ lässt sich nicht anlegen (der Ordner „%2“ fehlt oder ist "
                                  "schreibgeschützt).")
                       .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
}
