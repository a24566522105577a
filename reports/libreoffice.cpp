#include "reports/libreoffice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QStringList pdf_namen(const QStringList& dokumente, const QString& ordner)
{
    QStringList pdfs;
    for (const QString& d : dokumente)
        pdfs.append(QDir(ordner).filePath(QFileInfo(d).completeBaseName() + QStringLiteral(".pdf")));
    return pdfs;
}

int vorhanden(const QStringList& pdfs)
{
    int n = 0;
    for (const QString& p : pdfs)
        n += QFileInfo::exists(p) ? 1 : 0;
    return n;
}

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
                     const std::function<bool(int)>& fortschritt, int zeitlimit_ms)
{
    Pdfergebnis e;
    if (programm.isEmpty() || !QFileInfo(programm).isExecutable()) {
        e.fehler = soffice_fehlt_text();
        return e;
    }
    if (dokumente.isEmpty()) {
        e.ok = true;
        return e;
    }
    QTemporaryDir profil;
    if (!profil.isValid()) {
        e.fehler = QStringLiteral("Kein temporärer Ordner für LibreOffice: ") + profil.errorString();
        return e;
    }
    const QStringList pdfs = pdf_namen(dokumente, ordner);
    for (const QString& p : pdfs)
        QFile::remove(p);
    QStringList argumente{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil.path()).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"),
                          QStringLiteral("--nolockcheck"),
                          QStringLiteral("--convert-to"),
                          QStringLiteral("pdf"),
                          QStringLiteral("--outdir"),
                          ordner};
    argumente += dokumente;
    QProcess prozess;
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start(programm, argumente);
    if (!prozess.waitForStarted(30000)) {
        e.fehler = QStringLiteral("LibreOffice startet nicht: ") + prozess.errorString();
        return e;
    }
    // Generous: the first start of a profile takes seconds on a busy machine.
    const qint64 grenze = zeitlimit_ms >= 0 ? zeitlimit_ms : 120000 + 30000 * qint64(dokumente.size());
    QElapsedTimer uhr;
    uhr.start();
    while (!prozess.waitForFinished(200)) {
        if (prozess.state() == QProcess::NotRunning)
            break;
        const bool weiter = !fortschritt || fortschritt(vorhanden(pdfs));
        if (!weiter || uhr.elapsed() > grenze) {
            prozess.kill();
            prozess.waitForFinished(10000);
            e.abgebrochen = !weiter;
            e.fehler = weiter ? QStringLiteral("LibreOffice hat die Umwandlung nicht rechtzeitig beendet.")
                              : QStringLiteral("Abgebrochen.");
            return e;
        }
    }
    const QString ausgabe = QString::fromLocal8Bit(prozess.readAll()).trimmed();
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
    if (fortschritt)
        fortschritt(int(pdfs.size()));
    e.ok = true;
    return e;
}
