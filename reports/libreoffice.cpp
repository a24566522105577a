/*
 * Runs LibreOffice once, headless, to turn a list of documents into PDFs, and watches the run.
 * nach_pdf checks the program and makes a fresh profile folder. It removes old PDFs of the same
 * names, starts the office in its own process group and polls every 200 ms. On each poll,
 * Laufwaechter counts the expected PDFs on disk and decides whether the run stalled, took too long
 * or was cancelled. A scope guard ends the group on every way out before the profile folder goes.
 * Success needs every expected PDF to exist once the office has ended.
 */
#include "reports/libreoffice.h"

#include "reports/prozessgruppe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Expected output names are each document's name up to its last dot plus ".pdf", so
// "urkunde.1.docx" gives "urkunde.1.pdf" in ordner.
QStringList pdf_namen(const QStringList& dokumente, const QString& ordner)
{
    QStringList pdfs;
    for (const QString& d : dokumente)
        pdfs.append(QDir(ordner).filePath(QFileInfo(d).completeBaseName() + QStringLiteral(".pdf")));
    return pdfs;
}

// Progress is measured by how many expected PDFs exist at this moment, not by anything the office
// prints.
int vorhanden(const QStringList& pdfs)
{
    int n = 0;
    for (const QString& p : pdfs)
        n += QFileInfo::exists(p) ? 1 : 0;
    return n;
}

// The timer is held by a shared pointer, so the returned clock keeps counting from its creation
// after this function has returned.
std::function<qint64()> standarduhr()
{
    auto start = std::make_shared<QElapsedTimer>();
    start->start();
    return [start] { return start->elapsed(); };
}

// UserInstallation points the office at the given profile folder as a file URL; the documents come
// last and are all converted in this one run.
QStringList argumente(const QString& profil, const QString& ordner, const QStringList& dokumente)
{
    QStringList a{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(),
                  QStringLiteral("--headless"),
                  QStringLiteral("--norestore"),
                  QStringLiteral("--nologo"),
                  QStringLiteral("--nolockcheck"),
                  QStringLiteral("--convert-to"),
                  QStringLiteral("pdf"),
                  QStringLiteral("--outdir"),
                  ordner};
    return a + dokumente;
}

// Why a running conversion has to stop, or empty while it may go on.
class Laufwaechter {
public:
    // m_grenze is the total time allowed; with the defaults and 4 documents it is 60000 + 4 * 5000
    // = 80000 ms. m_uhr must be set before m_beginn reads it, which the member order below
    // ensures.
    Laufwaechter(const Pdfoptionen& o, qsizetype dokumente)
        : m_o(o)
        , m_uhr(o.uhr ? o.uhr : standarduhr())
        , m_beginn(m_uhr())
        , m_letzter_fortschritt(m_beginn)
        , m_grenze(o.grenzen.start_ms + o.grenzen.je_dokument_ms * dokumente)
        , m_dokumente(dokumente)
    {
    }

    // Asked between two looks at the process, with the PDFs written so far.
    QString pruefen(int fertig, bool& abgebrochen)
    {
        const qint64 jetzt = m_uhr();
        // Only a rise in the count resets the stall timer; a count that stays the same leaves it
        // running.
        if (fertig > m_fertig) {
            m_fertig = fertig;
            m_letzter_fortschritt = jetzt;
        }
        // The callback is asked on every check, even without progress, so a cancel takes effect
        // within one poll.
        if (m_o.fortschritt && !m_o.fortschritt(fertig)) {
            abgebrochen = true;
            return QStringLiteral("Abgebrochen.");
        }
        const bool zu_lang = jetzt - m_beginn > m_grenze;
        // before the first PDF the start of the office is allowed for
        const qint64 still = m_fertig == 0 ? qMax(m_o.grenzen.stillstand_ms, m_o.grenzen.start_ms)
                                           : m_o.grenzen.stillstand_ms;
        // Empty means go on. When a limit is passed, the message names the total limit if that was
        // passed, and otherwise the stall.
        if (!zu_lang && jetzt - m_letzter_fortschritt <= still)
            return QString();
        return QStringLiteral("LibreOffice hat die Umwandlung nicht rechtzeitig beendet: %1 von %2 Dokumenten "
                              "nach %3 s umgewandelt, %4.")
            .arg(fertig)
            .arg(m_dokumente)
            .arg((jetzt - m_beginn) / 1000)
            .arg(zu_lang ? QStringLiteral("länger als %1 s für alle").arg(m_grenze / 1000)
                         : QStringLiteral("seit %1 s kein weiteres").arg((jetzt - m_letzter_fortschritt) / 1000));
    }

private:
    // m_o is a reference, so the options must outlive the guard, as they do in nach_pdf.
    const Pdfoptionen& m_o;
    std::function<qint64()> m_uhr;
    qint64 m_beginn;
    qint64 m_letzter_fortschritt;
    qint64 m_grenze;
    qsizetype m_dokumente;
    int m_fertig = 0;
};

} // namespace

QString soffice_programm()
{
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString pfad = QStandardPaths::findExecutable(name);
        if (!pfad.isEmpty())
            return pfad;
    }
    return QString();
}

QString soffice_fehlt_text()
{
    return QStringLiteral("LibreOffice (soffice) wurde nicht gefunden. Für Urkunden bitte das Paket "
                          "libreoffice-writer-nogui installieren (tools/deps.sh).");
}

Pdfergebnis nach_pdf(const QString& programm, const QStringList& dokumente, const QString& ordner,
                     const Pdfoptionen& optionen)
{
    Pdfergebnis e;
    // A missing or non-executable program gives the install hint as the error.
    if (programm.isEmpty() || !QFileInfo(programm).isExecutable()) {
        e.fehler = soffice_fehlt_text();
        return e;
    }
    // An empty list is a success without starting the office.
    if (dokumente.isEmpty()) {
        e.ok = true;
        return e;
    }
    QTemporaryDir profil;
    if (!profil.isValid()) {
        e.fehler = QStringLiteral("Kein temporärer Ordner für LibreOffice: ") + profil.errorString();
        return e;
    }
    e.profil = profil.path();
    const QStringList pdfs = pdf_namen(dokumente, ordner);
    // Old PDFs of the same names are removed first; otherwise they would count as progress and as
    // results.
    for (const QString& p : pdfs)
        QFile::remove(p);
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    // This must come before start: the modifier runs in the child and makes it the leader of a new
    // group.
    eigene_prozessgruppe(prozess);
    prozess.start(programm, argumente(profil.path(), ordner, dokumente));
    if (!prozess.waitForStarted(30000)) {
        e.fehler = QStringLiteral("LibreOffice startet nicht: ") + prozess.errorString();
        return e;
    }
    // The recorded group number is the process id, because a group leader's id is the group's
    // number.
    e.prozessgruppe = prozess.processId();
    // Whatever ends the run, the office and everything it started end with
    // it before the profile folder is removed.
    const auto gruppe_beenden = qScopeGuard([&] {
        prozessgruppe_beenden(e.prozessgruppe);
        prozess.waitForFinished(5000);
    });
    Laufwaechter waechter(optionen, dokumente.size());
    // waitForFinished also returns false when the process is not running, so the state test tells
    // a timeout from a finished process.
    while (!prozess.waitForFinished(200)) {
        if (prozess.state() == QProcess::NotRunning)
            break;
        const QString grund = waechter.pruefen(vorhanden(pdfs), e.abgebrochen);
        if (!grund.isEmpty()) {
            e.fehler = grund;
            return e;
        }
    }
    // Stdout and stderr are merged, and their text is appended to the error when a PDF is missing.
    const QString ausgabe = QString::fromLocal8Bit(prozess.readAll()).trimmed();
    // The first missing PDF ends the check, so e.pdfs keeps only those that came before it.
    for (int i = 0; i < pdfs.size(); ++i) {
        if (QFileInfo::exists(pdfs.at(i))) {
            e.pdfs.append(pdfs.at(i));
        } else {
            e.fehler = QStringLiteral("LibreOffice hat %1 nicht umgewandelt").arg(QFileInfo(dokumente.at(i)).fileName());
            if (!ausgabe.isEmpty())
                e.fehler += QStringLiteral(": ") + ausgabe;
            return e;
        }
    }
    // After success the callback hears the full count once more.
    if (optionen.fortschritt)
        optionen.fortschritt(int(pdfs.size()));
    e.ok = true;
    return e;
}
