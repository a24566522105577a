// Sample sheets of the evaluations and printed documents, written into
// $KV_BEISPIELE from made-up data: weigh cards, weigh list, receipt, team
// ranking, medal table, participant list, final fights; the shipped sample
// certificates filled and converted (when LibreOffice is installed); and the
// two windows.

#include "core/kontext.h"
#include "reports/dokument.h"
#include "reports/libreoffice.h"
#include "reports/ui/listenberichte.h"
#include "reports/ui/startgeldbeleg_druck.h"
#include "reports/ui/startkarte_druck.h"
#include "reports/ui/tfrmdokumente.h"
#include "reports/ui/tfrmteamwertung.h"
#include "reports/ui/wiegeliste_druck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// Builds the output path in the folder named by KV_BEISPIELE, or in the current directory when the
// variable is unset. For example, KV_BEISPIELE=/tmp/b with "wiegeliste.pdf" gives
// /tmp/b/wiegeliste.pdf, so all samples end up side by side.
QString ziel(const QString& name)
{
    return QDir(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral("."))).filePath(name);
}

// Writes one print job as a PDF under the sample folder. A failure only warns and returns false,
// so main still produces the remaining samples and reports the failure through its exit code.
bool pdf(const Druckauftrag& a, const char* name)
{
    const bool ok = auftrag_pdf(a, ziel(QString::fromLatin1(name)));
    if (!ok)
        qWarning("%s nicht geschrieben", name);
    return ok;
}

// The sample certificates (docx and odt) filled for one participant.
bool urkunden()
{
    // An empty program path means no converter is available. The function returns true so that a
    // machine without LibreOffice still passes the run and simply has no certificate samples.
    const QString programm = soffice_programm();
    if (programm.isEmpty()) {
        qWarning("LibreOffice fehlt: keine Beispiel-Urkunden");
        return true;
    }
    Urkundendaten d{QStringLiteral("Becker"), QStringLiteral("Lena"), QStringLiteral("JC Kano Aachen"),
                    QStringLiteral("NWJV"), QStringLiteral("-48"), QStringLiteral("Jugend U15 weiblich"),
                    QStringLiteral("U15w"), QStringLiteral("3.2")};
    // The temporary folder holds the filled copies and the PDFs converted from them. It is removed
    // when the function returns, so the results must be copied out before that.
    QTemporaryDir ordner;
    QStringList kopien;
    for (const char* art : {"docx", "odt"}) {
        // Both placeholders take the same argument, so "docx" gives the copy "urkunde_docx.docx"
        // and "odt" gives "urkunde_odt.odt". The two names never collide.
        const QString kopie = ordner.filePath(QStringLiteral("urkunde_%1.%1").arg(QString::fromLatin1(art)));
        // Fills the shipped template of the same type with the participant's bookmarks. The first
        // failure stops at once, before anything is converted.
        const Fuellergebnis f = dokument_fuellen(QStringLiteral(KV_DOCS_DIR "/Urkunde_Muster.") + QString::fromLatin1(art),
                                                 kopie, urkunde_textmarken(d));
        if (!f.ok) {
            qWarning("%s", qPrintable(f.fehler));
            return false;
        }
        kopien.append(kopie);
    }
    // Converts both filled copies in one call, with the PDFs written into the temporary folder.
    const Pdfergebnis pdf = nach_pdf(programm, kopien, ordner.path());
    bool ok = pdf.ok;
    // Each PDF keeps its file name in the sample folder. QFile::copy does not overwrite, so an
    // existing file of that name counts as a failure, just like a failed conversion.
    for (const QString& datei : pdf.pdfs)
        ok &= QFile::copy(datei, ziel(QFileInfo(datei).fileName()));
    if (!ok)
        qWarning("Urkunden: %s", qPrintable(pdf.fehler));
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // A QApplication is needed because the two windows at the end are shown and grabbed as
    // widgets.
    QApplication app(argc, argv);
    // German formatting of numbers and dates becomes the default for every sheet produced below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // This one heading (title, date, place) is shared by every list report below.
    const Listenkopf kopf{QStringLiteral("Bezirkseinzelmeisterschaft U15/U18"), QStringLiteral("15.03.2026"),
                          QStringLiteral("Aachen")};

    Startkarte karte{QStringLiteral("U15m"), QStringLiteral("Becker, Lena"), QStringLiteral("2011"),
                     QStringLiteral("JC Kano Aachen"), QStringLiteral("NWJV"), QStringLiteral("7"),
                     QStringLiteral("123.9"), QStringLiteral("http://halle:8080/judoka/123.9.html")};
    // ok is combined with &=, so each later sample is still attempted after a failure and any
    // single failure turns the exit code to 1.
    bool ok = pdf(startkarte_druck(karte), "wiegekarte.pdf");
    // Five copies of the same card, laid out on A4 sheets.
    ok &= pdf(startkarten_a4_druck(QList<Startkarte>(5, karte)), "wiegekarten_a4.pdf");

    Wiegeliste liste{QStringLiteral("U15m"), QStringLiteral("JC Kano Aachen/NWJV"), QStringLiteral("Los-Nr.: 7"), {}};
    for (const char* n : {"Becker", "Schulz", "Yilmaz"})
        liste.zeilen.append({QString::fromLatin1(n), QStringLiteral("Lena")});
    // Pads the three named rows with empty rows up to wiegeliste_mindestzeilen, so the sheet shows
    // blank lines to fill in by hand.
    while (liste.zeilen.size() < wiegeliste_mindestzeilen)
        liste.zeilen.append(Wiegeliste::Zeile{});
    ok &= pdf(wiegeliste_druck(kopf, liste), "wiegeliste.pdf");

    Startgeldbeleg beleg{kopf.bezeichnung,
                         {QStringLiteral("Quittung über Startgeld"), QStringLiteral("Ausrichter: JC Kano Aachen"),
                          QString(), QStringLiteral("Bankverbindung: ________________________")},
                         QStringLiteral("Aachen, den 15.03.2026"), true, QStringLiteral("SV Nord"),
                         QStringLiteral("LosNr. 4"), QStringLiteral("Anzahl Teilnehmer: 12"),
                         QStringLiteral("Betrag:  96,00 EUR"),
                         {QStringLiteral("Das Startgeld für die gemeldeten Teilnehmer"),
                          QStringLiteral("des oben genannten Vereins wurde bar erhalten."),
                          QStringLiteral("Unterschrift Ausrichter: ________________")}};
    ok &= pdf(startgeldbelege_druck({beleg}), "startgeldbeleg.pdf");

    // The list reports are turned into print jobs through druckauftrag before being written like
    // the direct prints above.
    ok &= pdf(druckauftrag(teamwertung_bericht(kopf, QStringLiteral("U15m"), 14,
                                               {{1, QStringLiteral("JC Kano Aachen"), QStringLiteral("NWJV"), 23},
                                                {2, QStringLiteral("SV Nord"), QStringLiteral("NWJV"), 23},
                                                {3, QStringLiteral("TSV Süd"), QStringLiteral("BAY"), 12}})),
              "teamwertung.pdf");
    ok &= pdf(druckauftrag(medaillen_bericht(
                  kopf, {{{QStringLiteral("BAY"), QStringLiteral("Bayerischer Judo-Verband"), 2, 1, 0, 0, 0, 14},
                          {QStringLiteral("NWJV"), QStringLiteral("Nordrhein-Westfälischer Judo-Verband"), 2, 0, 3, 1, 2,
                           31}},
                         48})),
              "medaillenspiegel.pdf");
    ok &= pdf(druckauftrag(teilnehmerliste_bericht(kopf,
                                                   {{QStringLiteral("Becker, Lena"), QStringLiteral("JC Kano Aachen/NWJV"),
                                                     QStringLiteral("-48")},
                                                    {QStringLiteral("Schulz, Mia"), QStringLiteral("SV Nord/NWJV"),
                                                     QStringLiteral("-52")}},
                                                   QStringLiteral("Altersklasse U15W"))),
              "teilnehmerliste.pdf");
    ok &= pdf(druckauftrag(endkaempfe_bericht(
                  kopf, {{QStringLiteral("-48"), QStringLiteral("Finale"), 31, QStringLiteral("Becker, Lena"),
                          QStringLiteral("JC Kano Aachen/NWJV"), QStringLiteral("Schulz, Mia"),
                          QStringLiteral("SV Nord/NWJV"), QStringLiteral("2:47"), QStringLiteral("0 : 10")}})),
              "finalkaempfe.pdf");

    // The certificates come after the PDFs. Without LibreOffice this step still counts as passed.
    ok &= urkunden();

    // The windows need a data module, run-time values and openers, bundled into a Kontext the same
    // way Umgebung does it.
    Laufzeitwerte lw;
    Tdm dm(lw);
    Fensteraufrufe fenster;
    Kontext k{dm, lw, fenster};
    TfrmTeamwertung team(k);
    team.show();
    // grab renders the shown window into a picture, which is saved as PNG next to the PDFs.
    ok &= team.grab().save(ziel(QStringLiteral("tfrmteamwertung.png")));
    // Setting a document path before the documents window is created gives it a document to show
    // in the screenshot.
    lw.urkunde_dokument = QStringLiteral("/home/turnier/Urkunde_Muster.docx");
    TfrmDokumente dokumente(k);
    dokumente.show();
    ok &= dokumente.grab().save(ziel(QStringLiteral("tfrmdokumente.png")));
    // Exit code 0 only when every PDF, every certificate and both pictures were written.
    return ok ? 0 : 1;
}
