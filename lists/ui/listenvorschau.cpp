/*
 * Renders list jobs page by page through Blattmaler onto a QPrinter set to high resolution, A4
 * portrait and full page, and preset to the program's print target. The preview dialog repaints
 * its stored job whenever the preview widget asks, and it can print the job or save it as PDF.
 * Listendrucker keeps one printer for a series of jobs. On a real printer it prints each job on
 * its own. For a PDF target it keeps one painter open across all jobs until beenden. Failures in a
 * run are reported once, at the end.
 */
#include "lists/ui/listenvorschau.h"

#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/druckziel.h"
#include "core/ui/modal.h"
#include "lists/druck/listendruck.h"
#include "lists/ui/bausteine.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::unique_ptr<QPrinter> neuer_drucker(const Kontext& k, const QString& titel)
{
    auto d = std::make_unique<QPrinter>(QPrinter::HighResolution);
    druckziel_voreinstellen(*d, gewaehltes_druckziel(k.lw), titel);
    d->setFullPage(true);
    d->setPageSize(QPageSize(QPageSize::A4));
    d->setPageOrientation(QPageLayout::Portrait);
    return d;
}

bool auftrag_malen(QPrinter& drucker, const Listenauftrag& auftrag)
{
    drucker.setDocName(auftrag.titel);
    Blattmaler maler(drucker);
    // A painter that cannot begin leaves nothing to finish, so the job fails at once; otherwise
    // the result of beenden decides.
    if (!maler.beginnen())
        return false;
    for (const Druckblatt& b : auftrag.blaetter)
        maler.malen(b);
    return maler.beenden();
}

} // namespace

TfrmListenvorschau::TfrmListenvorschau(Kontext& k, const Listenauftrag& auftrag, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_auftrag(auftrag)
    , m_drucker(neuer_drucker(k, auftrag.titel))
{
    setObjectName(QStringLiteral("TfrmListenvorschau"));
    setWindowTitle(QStringLiteral("KORVALIS - Vorschau ") + auftrag.titel);
    auto* vorschau = new QPrintPreviewWidget(m_drucker.get(), this);
    vorschau->setObjectName(QStringLiteral("prvListe"));
    // The preview widget calls this on every repaint with its own printer; the painting result is
    // not reported here.
    connect(vorschau, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* drucker) { auftrag_malen(*drucker, m_auftrag); });
    auto* drucken = neuer_knopf(QStringLiteral("btnDrucken"), QStringLiteral("&Drucken"), this);
    auto* pdf = neuer_knopf(QStringLiteral("btnPdf"), QStringLiteral("Als &PDF speichern"), this);
    auto* schliessen = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Schließen"), this);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(drucken);
    leiste->addWidget(pdf);
    leiste->addStretch(1);
    leiste->addWidget(schliessen);
    auto* aussen = new QVBoxLayout(this);
    aussen->addWidget(vorschau, 1);
    aussen->addLayout(leiste);
    resize(800, 950);
    connect(drucken, &QPushButton::clicked, this, &TfrmListenvorschau::drucken);
    connect(pdf, &QPushButton::clicked, this, &TfrmListenvorschau::als_pdf);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmListenvorschau::~TfrmListenvorschau() = default;

void TfrmListenvorschau::drucken()
{
    QPrintDialog dialog(m_drucker.get(), this);
    dialog.setObjectName(QStringLiteral("dlgDrucken"));
    // Cancelling the dialog prints nothing and reports nothing; only a failed painting shows the
    // printer error.
    if (zeige_modal(dialog) == QDialog::Accepted && !auftrag_malen(*m_drucker, m_auftrag))
        druckfehler_melden(*m_drucker);
}

void TfrmListenvorschau::als_pdf()
{
    const QString datei = datei_speichern(this, QStringLiteral("Als PDF speichern"),
                                          m_auftrag.titel + QStringLiteral(".pdf"), QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty file name skips the export.
    if (!datei.isEmpty() && !auftraege_pdf({m_auftrag}, datei))
        pdf_fehler_melden(datei);
}

void listen_vorschau(Kontext& k, const Listenauftrag& auftrag, QWidget* eltern)
{
    TfrmListenvorschau fenster(k, auftrag, eltern);
    zeige_modal(fenster);
}

struct Listendrucker::Lauf {
    explicit Lauf(QPrinter& drucker) : maler(drucker) {}
    Blattmaler maler;
};

Listendrucker::Listendrucker(Kontext& k, QWidget* eltern)
    : m_k(k)
    , m_eltern(eltern)
    , m_drucker(neuer_drucker(k, QStringLiteral("Wettkampflisten")))
{
}

Listendrucker::~Listendrucker()
{
    beenden();
}

bool Listendrucker::waehlen()
{
    QPrintDialog dialog(m_drucker.get(), m_eltern);
    dialog.setObjectName(QStringLiteral("dlgDrucken"));
    return zeige_modal(dialog) == QDialog::Accepted;
}

bool Listendrucker::drucken(const Listenauftrag& auftrag)
{
    if (m_drucker->outputFormat() != QPrinter::PdfFormat) {
        // The job is painted before m_ok is tested, so later jobs still print after a failure, but
        // m_ok stays false once any job has failed.
        m_ok = auftrag_malen(*m_drucker, auftrag) && m_ok;
        return m_ok;
    }
    // a PDF file takes every job, one after the other
    if (!m_lauf) {
        m_drucker->setDocName(auftrag.titel);
        m_lauf = std::make_unique<Lauf>(*m_drucker);
        if (!m_lauf->maler.beginnen()) {
            m_lauf.reset();
            m_ok = false;
            return false;
        }
    }
    for (const Druckblatt& b : auftrag.blaetter)
        m_lauf->maler.malen(b);
    // In a PDF run, success is known only when beenden closes the painter, so this returns true.
    return true;
}

bool Listendrucker::beenden()
{
    if (m_lauf) {
        // Closing the painter can fail; that result joins m_ok.
        m_ok = m_lauf->maler.beenden() && m_ok;
        m_lauf.reset();
    }
    // m_gemeldet limits the error to one message, even when beenden runs again from the
    // destructor.
    if (!m_ok && !m_gemeldet) {
        m_gemeldet = true;
        druckfehler_melden(*m_drucker);
    }
    return m_ok;
}

bool druck_stichkaempfe(Kontext& k, const QString& akid, const QString& gewk, QWidget* eltern)
{
    int nummer = 0;
    // nummer receives the message to show when no job can be built.
    const auto auftrag = stichkampfdruck(k.dm, k.lw.wknr(), akid, gewk, k.lw.blau_oben, nummer);
    if (!auftrag) {
        meldung(nummer);
        return false;
    }
    listen_vorschau(k, *auftrag, eltern);
    return true;
}

bool druck_zusatzkaempfe(Kontext& k, const QString& akid, const QString& gewk, QWidget* eltern)
{
    int nummer = 0;
    const auto auftrag = zusatzkampfdruck(k.dm, k.lw.wknr(), akid, gewk, k.lw.blau_oben, nummer);
    if (!auftrag) {
        meldung(nummer);
        return false;
    }
    listen_vorschau(k, *auftrag, eltern);
    return true;
}
