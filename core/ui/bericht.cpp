/*
 * Turns a table report into a Druckauftrag whose painter function lays it out, and carries any
 * Druckauftrag to a preview dialog, a PDF file or a printer opened without a dialog.
 * seite_einrichten applies a job's page set-up to a QPrinter, and auftrag_malen opens a painter,
 * runs the job's function and closes it. The preview, its print button and the PDF path use both.
 * auftraege_drucken opens its own painter so several jobs can share one PDF. When the
 * function-local hook is set, auftraege_drucken hands the jobs to it instead of opening a printer.
 */
#include "core/ui/bericht.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString programm = QStringLiteral("KORVALIS");
const QString version = QStringLiteral("5.4.00");

Druckhaken& druckhaken()
{
    static Druckhaken haken;
    return haken;
}

void seite_einrichten(const Druckauftrag& auftrag, QPrinter& drucker)
{
    drucker.setPageSize(auftrag.format);
    drucker.setPageOrientation(auftrag.lage);
    drucker.setPageMargins(auftrag.raender, QPageLayout::Millimeter);
    drucker.setDocName(auftrag.name);
    drucker.setCreator(programm);
}

bool auftrag_malen(const Druckauftrag& auftrag, QPrinter& drucker)
{
    QPainter maler;
    if (!maler.begin(&drucker))
        return false;
    // A job without a painter function still gives a begun and ended, empty document; false comes
    // only from begin() or end().
    if (auftrag.malen)
        auftrag.malen(drucker, maler);
    return maler.end();
}

// Lays the report out page by page, in device pixels.
class Seitenmaler {
public:
    // m_mm converts millimetres to device pixels. At 1200 dpi it is 1200 / 25.4 ≈ 47.2 px, so a 30
    // mm column is about 1417 px wide.
    Seitenmaler(const Bericht& bericht, QPrinter& drucker, QPainter& maler)
        : m_b(bericht)
        , m_drucker(drucker)
        , m_maler(maler)
        , m_mm(drucker.resolution() / 25.4)
        , m_seite(drucker.pageLayout().paintRectPixels(drucker.resolution()))
    {
        // The painter's origin on a QPrinter is the top-left of the paintable area, so only the
        // rect's size is kept and coordinates start at 0,0.
        m_seite.moveTo(0, 0);
        m_text = QFont(QStringLiteral("Arial"), 9);
        m_fett = m_text;
        m_fett.setBold(true);
        m_gross = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
        m_mittel = QFont(QStringLiteral("Arial"), 10);
        m_fuss = QFont(QStringLiteral("Arial"), 7);
    }

    void malen()
    {
        seite_beginnen();
        for (const QStringList& zeile : m_b.zeilen)
            zeile_malen(zeile, m_text);
        if (!m_b.summen.isEmpty()) {
            // Room for all sum lines plus 1 mm is reserved at once, so the rule and the sums move
            // to the next page together instead of being split when they fit on one page.
            platz(zeilenhoehe(m_fett) * m_b.summen.size() + m_mm);
            m_y += 0.5 * m_mm;
            linie();
            for (const QStringList& zeile : m_b.summen)
                zeile_malen(zeile, m_fett);
        }
        fuss_malen();
    }

private:
    double zeilenhoehe(const QFont& schrift) const
    {
        // Measured against the printer, so heights are in its device pixels; the factor 1.25 adds
        // spacing, e.g. a font 40 px high gives 50 px lines.
        return QFontMetricsF(schrift, &m_drucker).height() * 1.25;
    }

    // Top of the footer band: one footer line plus 1 mm above the bottom of the paint rect; body
    // lines must end above it.
    double fuss_oben() const { return m_seite.bottom() - zeilenhoehe(m_fuss) - m_mm; }

    void platz(double hoehe)
    {
        if (m_y + hoehe <= fuss_oben())
            return;
        // Finishes the full page with its footer before newPage, then repeats titles and column
        // heads on the new page.
        fuss_malen();
        m_drucker.newPage();
        seite_beginnen();
    }

    void text(const QRectF& feld, const QString& inhalt, const QFont& schrift, Qt::Alignment ausrichtung)
    {
        m_maler.setFont(schrift);
        // Too-long text is cut on the right with an ellipsis to the field width, so a cell never
        // runs into the next column.
        const QString gekuerzt = QFontMetricsF(schrift, &m_drucker).elidedText(inhalt, Qt::ElideRight, feld.width());
        m_maler.drawText(feld, int(ausrichtung | Qt::AlignVCenter), gekuerzt);
    }

    void linie()
    {
        m_maler.drawLine(QPointF(m_seite.left(), m_y), QPointF(m_seite.right(), m_y));
    }

    void seite_beginnen()
    {
        // Counted before anything is drawn, so the first page is 1 and each footer shows its own
        // page's number.
        ++m_nummer;
        m_y = m_seite.top();
        for (int i = 0; i < m_b.titel.size(); ++i) {
            const QFont& schrift = i == 0 ? m_gross : m_mittel;
            const double h = zeilenhoehe(schrift);
            const QRectF feld(m_seite.left(), m_y, m_seite.width(), h);
            text(feld, m_b.titel.at(i), schrift, Qt::AlignLeft);
            if (i == 0 && !m_b.titel_rechts.isEmpty())
                text(feld, m_b.titel_rechts, schrift, Qt::AlignRight);
            m_y += h;
        }
        m_y += 3 * m_mm;
        QStringList koepfe;
        for (const Berichtsspalte& s : m_b.spalten)
            koepfe.append(s.titel);
        zeile_malen(koepfe, m_fett);
        linie();
        m_y += 0.5 * m_mm;
    }

    void zeile_malen(const QStringList& zeile, const QFont& schrift)
    {
        const double h = zeilenhoehe(schrift);
        platz(h);
        double x = m_seite.left();
        // Iterates over the columns, not the cells: extra cells in a row are dropped, and missing
        // ones leave their column blank.
        for (int i = 0; i < m_b.spalten.size(); ++i) {
            const Berichtsspalte& s = m_b.spalten.at(i);
            const double breite = s.breite * m_mm;
            if (i < zeile.size())
                text(QRectF(x + m_mm, m_y, breite - 2 * m_mm, h), zeile.at(i), schrift, s.ausrichtung);
            x += breite;
        }
        m_y += h;
    }

    void fuss_malen()
    {
        const double oben = fuss_oben();
        m_maler.drawLine(QPointF(m_seite.left(), oben), QPointF(m_seite.right(), oben));
        // The footer text starts 0.5 mm below the rule. One rect serves three alignments: program
        // and version left, today's date centred, page number right.
        const QRectF feld(m_seite.left(), oben + 0.5 * m_mm, m_seite.width(), zeilenhoehe(m_fuss));
        text(feld, programm + QLatin1Char(' ') + version, m_fuss, Qt::AlignLeft);
        text(feld, zahl_datum(heute()), m_fuss, Qt::AlignHCenter);
        text(feld, QStringLiteral("Seite ") + QString::number(m_nummer), m_fuss, Qt::AlignRight);
    }

    const Bericht& m_b;
    QPrinter& m_drucker;
    QPainter& m_maler;
    const double m_mm;
    QRectF m_seite;
    QFont m_text, m_fett, m_gross, m_mittel, m_fuss;
    double m_y = 0;
    int m_nummer = 0;
};

class TfrmVorschau : public QDialog {
public:
    // The preview paints on its own high-resolution printer preset to the chosen target, so the
    // print dialog later opens on that same printer with target and page set-up in place.
    TfrmVorschau(const Druckauftrag& auftrag, QWidget* eltern, const Druckziel& ziel)
        : QDialog(eltern)
        , m_auftrag(auftrag)
        , m_drucker(QPrinter::HighResolution)
    {
        druckziel_voreinstellen(m_drucker, ziel, auftrag.name);
        setObjectName(QStringLiteral("TfrmVorschau"));
        setWindowTitle(QStringLiteral("KORVALIS - Vorschau ") + auftrag.name);
        seite_einrichten(auftrag, m_drucker);
        auto* vorschau = new QPrintPreviewWidget(&m_drucker, this);
        vorschau->setObjectName(QStringLiteral("prvBericht"));
        connect(vorschau, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* drucker) { auftrag_malen(m_auftrag, *drucker); });
        auto* drucken = knopf(QStringLiteral("btnDrucken"), QStringLiteral("&Drucken"));
        auto* pdf = knopf(QStringLiteral("btnPdf"), QStringLiteral("Als &PDF speichern"));
        auto* schliessen = knopf(QStringLiteral("btnClose"), QStringLiteral("&Schließen"));
        auto* leiste = new QHBoxLayout;
        leiste->addWidget(drucken);
        leiste->addWidget(pdf);
        leiste->addStretch(1);
        leiste->addWidget(schliessen);
        auto* aussen = new QVBoxLayout(this);
        aussen->addWidget(vorschau, 1);
        aussen->addLayout(leiste);
        resize(800, 900);
        connect(drucken, &QPushButton::clicked, this, &TfrmVorschau::drucken);
        connect(pdf, &QPushButton::clicked, this, &TfrmVorschau::als_pdf);
        connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    }

private:
    QPushButton* knopf(const QString& name, const QString& text)
    {
        auto* k = new QPushButton(text, this);
        k->setObjectName(name);
        k->setAutoDefault(false);
        return k;
    }

    void drucken()
    {
        // The dialog works on m_drucker itself, so the preset target and page set-up are its
        // starting values and its choices stay for the next print.
        QPrintDialog dialog(&m_drucker, this);
        dialog.setObjectName(QStringLiteral("dlgDrucken"));
        if (zeige_modal(dialog) == QDialog::Accepted && !auftrag_malen(m_auftrag, m_drucker))
            druckfehler_melden(m_drucker);
    }

    void als_pdf()
    {
        QString vorschlag = m_auftrag.name;
        vorschlag.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString datei = datei_speichern(this, QStringLiteral("Als PDF speichern"),
                                              vorschlag + QStringLiteral(".pdf"),
                                              QStringLiteral("PDF-Dateien (*.pdf)"));
        // Empty means the save dialog was cancelled. The PDF is written with a fresh printer
        // through auftrag_pdf, not with the preview printer.
        if (!datei.isEmpty() && !auftrag_pdf(m_auftrag, datei))
            pdf_fehler_melden(datei);
    }

    Druckauftrag m_auftrag;
    QPrinter m_drucker;
};

} // namespace

Druckauftrag druckauftrag(const Bericht& bericht)
{
    Druckauftrag a;
    a.name = bericht.name;
    a.lage = bericht.quer ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The report is captured by copy, so the job outlives the Bericht it came from. Each call
    // starts a fresh Seitenmaler at page 0 and position 0.
    a.malen = [bericht](QPrinter& drucker, QPainter& maler) { Seitenmaler(bericht, drucker, maler).malen(); };
    return a;
}

bool bericht_malen(const Bericht& bericht, QPrinter& drucker)
{
    return auftrag_malen(druckauftrag(bericht), drucker);
}

bool bericht_pdf(const Bericht& bericht, const QString& datei)
{
    return auftrag_pdf(druckauftrag(bericht), datei);
}

void bericht_zeigen(const Bericht& bericht, QWidget* eltern, const Druckziel& ziel)
{
    auftrag_zeigen(druckauftrag(bericht), eltern, ziel);
}

bool auftrag_pdf(const Druckauftrag& auftrag, const QString& datei)
{
    // A fresh PDF printer for each file. The file name is set before painting, so begin() opens
    // that file, and false means it could not be opened.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    seite_einrichten(auftrag, drucker);
    return auftrag_malen(auftrag, drucker);
}

void auftrag_zeigen(const Druckauftrag& auftrag, QWidget* eltern, const Druckziel& ziel)
{
    TfrmVorschau vorschau(auftrag, eltern, ziel);
    zeige_modal(vorschau);
}

bool auftrag_drucken(const Druckauftrag& auftrag, const Druckziel& ziel, QWidget* eltern)
{
    return auftraege_drucken({auftrag}, ziel, eltern);
}

bool auftraege_drucken(const QList<Druckauftrag>& auftraege, const Druckziel& ziel, QWidget* eltern)
{
    if (auftraege.isEmpty())
        return true;
    if (druckhaken()) {
        // With a hook set, no printer is opened: the jobs go to the hook in order, and the first
        // false stops the rest.
        for (const Druckauftrag& a : auftraege)
            if (!druckhaken()(a, ziel))
                return false;
        return true;
    }
    QPrinter drucker(QPrinter::HighResolution);
    // The target is opened once, named after the first job; for a PDF target that means one file
    // dialog for all jobs.
    if (!druckziel_oeffnen(drucker, ziel, auftraege.first().name, eltern))
        return false;
    // On a printer every print is a job of its own; a PDF file takes them all.
    const bool ein_auftrag = drucker.outputFormat() == QPrinter::PdfFormat;
    QPainter maler;
    for (qsizetype i = 0; i < auftraege.size(); ++i) {
        const Druckauftrag& a = auftraege.at(i);
        bool ok = false;
        // Example with three jobs into a PDF: job 0 sets up the page and begins the painter, jobs
        // 1 and 2 switch the layout and call newPage, and end() follows once after the loop.
        if (ein_auftrag && i > 0) {
            // the next page takes the set-up of the next print
            drucker.setPageLayout(QPageLayout(a.format, a.lage, a.raender, QPageLayout::Millimeter));
            ok = drucker.newPage();
        } else {
            // On a printer each job gets its own set-up and its own begin/end pair, so each
            // becomes a separate print job.
            seite_einrichten(a, drucker);
            ok = maler.begin(&drucker);
        }
        if (!ok) {
            druckfehler_melden(drucker);
            return false;
        }
        if (a.malen)
            a.malen(drucker, maler);
        if (!ein_auftrag && !maler.end()) {
            druckfehler_melden(drucker);
            return false;
        }
    }
    if (ein_auftrag && !maler.end()) {
        druckfehler_melden(drucker);
        return false;
    }
    return true;
}

void setze_druckhaken(const Druckhaken& haken)
{
    druckhaken() = haken;
}
