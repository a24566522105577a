/*
 * Turns PDF files into one print job. pdf_druck reads the files at once and takes the paper size
 * and orientation from the first page. It stores a painting function that renders every page with
 * Poppler to an image and draws that image across the printable area. The pages of all files
 * follow one another, each on a new printer page.
 */
#include "reports/ui/pdf_druck.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace {

// Raster resolution of the pages: sharp on paper, modest in memory.
constexpr int hoechste_aufloesung = 300;

std::unique_ptr<Poppler::Document> laden(const QByteArray& daten)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(daten);
    // A document that fails to parse or is locked counts as missing, so it adds no pages.
    if (!doc || doc->isLocked())
        return nullptr;
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    return doc;
}

void seiten_malen(const QList<QByteArray>& pdfs, QPrinter& drucker, QPainter& maler)
{
    // The target starts at the painter's origin and is as large as the printable area in device
    // pixels. The image is stretched to it whatever its aspect ratio.
    const QRectF ziel(QPointF(0, 0), drucker.pageLayout().paintRectPixels(drucker.resolution()).size());
    // The render resolution is capped: a 600 dpi printer still gets 300 dpi images, scaled up when
    // drawn.
    const double dpi = qMin(drucker.resolution(), hoechste_aufloesung);
    bool erste = true;
    for (const QByteArray& daten : pdfs) {
        const auto doc = laden(daten);
        for (int i = 0; doc && i < doc->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> seite = doc->page(i);
            if (!seite)
                continue;
            // A new page comes only before pages after the first, so there is no blank leading
            // page, and skipped pages do not count.
            if (!erste)
                drucker.newPage();
            erste = false;
            const QImage bild = seite->renderToImage(dpi, dpi);
            maler.drawImage(ziel, bild);
        }
    }
}

} // namespace

Druckauftrag pdf_druck(const QString& name, const QStringList& pdfs)
{
    Druckauftrag a;
    a.name = name;
    // Zero margins let the page images fill the paper.
    a.raender = QMarginsF(0, 0, 0, 0);
    // The files are read now: the job outlives the temporary folder they were
    // made in (a preview closed later, a job kept by the caller).
    QList<QByteArray> inhalte;
    for (const QString& pfad : pdfs) {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            inhalte.append(f.readAll());
    }
    if (!inhalte.isEmpty()) {
        // If the first readable file does not load or has no pages, format and orientation stay at
        // the job's defaults.
        if (const auto doc = laden(inhalte.first()); doc && doc->numPages() > 0) {
            const QSizeF groesse = doc->page(0)->pageSizeF();  // points
            a.lage = groesse.width() > groesse.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
            // The size is stored shorter side first, with the orientation kept separate. A
            // landscape A4 page of 842 × 595 pt becomes 595 × 842 with Landscape. FuzzyMatch lets
            // a near-standard size match a named format.
            a.format = QPageSize(QSizeF(qMin(groesse.width(), groesse.height()), qMax(groesse.width(), groesse.height())),
                                 QPageSize::Point, QString(), QPageSize::FuzzyMatch);
        }
    }
    // The lambda holds its own copy of the file contents, so the files may be removed afterwards.
    a.malen = [inhalte](QPrinter& drucker, QPainter& maler) { seiten_malen(inhalte, drucker, maler); };
    return a;
}
