/*
 * Fills one copy of the certificate document per participant in a temporary folder, then converts
 * all copies to PDF in one call. Before any query it checks that the document and the office
 * program are present. Filling stops at the first participant that fails, but the copies made so
 * far are still converted. A cancel during conversion clears any stop; a conversion failure
 * replaces a filling stop.
 */
#include "reports/urkundenlauf.h"

#include "reports/dokument.h"
#include "reports/libreoffice.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Gives "<name> (Start-Nr. 12)", or "Start-Nr. 12" alone when the name is blank.
QString bezeichnung(const Urkundenteilnehmer& t)
{
    const QString nummer = QStringLiteral("Start-Nr. ") + QString::number(t.stnr);
    return t.name.trimmed().isEmpty() ? nummer : t.name.trimmed() + QStringLiteral(" (") + nummer + QLatin1Char(')');
}

} // namespace

Urkundenlauf urkunden_erstellen(Tdm& dm, int wknr, const Urkundenauftrag& a)
{
    Urkundenlauf lauf;
    if (!QFileInfo(a.dokument).isFile()) {
        lauf.stopp = Urkundenstopp{31019, QString(), QStringLiteral("Das Dokument gibt es nicht: ") + a.dokument};
        return lauf;
    }
    if (a.programm.isEmpty()) {
        lauf.stopp = Urkundenstopp{21009, QString(), soffice_fehlt_text()};
        return lauf;
    }
    // The copy keeps the document's suffix, for example ".odt", so it is the same file type.
    const QString endung = QFileInfo(a.dokument).suffix().isEmpty() ? QString()
                                                                      : QLatin1Char('.') + QFileInfo(a.dokument).suffix();
    QStringList kopien;
    QList<Urkundenteilnehmer> gefuellt;
    // The loop ends at the first stop; later participants get no copy.
    for (int i = 0; i < a.teilnehmer.size() && !lauf.stopp; ++i) {
        Urkundenteilnehmer t = a.teilnehmer.at(i);
        const auto daten = lies_urkundendaten(dm, wknr, t.stnr);
        if (!daten) {
            lauf.stopp = Urkundenstopp{19902, bezeichnung(t), dm.letzter_fehler()};
        } else if (daten->size() != 1) {
            lauf.stopp = Urkundenstopp{31009, bezeichnung(t),
                                       QStringLiteral("Teilnehmer mit Altersklasse und Verein nicht genau einmal gefunden")};
        } else {
            if (t.name.isEmpty())
                t.name = daten->first().vorname + QLatin1Char(' ') + daten->first().name;
            // Names follow the position in the input list, four digits with zeros in front: the
            // first participant gets urkunde_0001 plus the suffix.
            const QString kopie = QDir(a.ordner).filePath(QStringLiteral("urkunde_%1%2").arg(i + 1, 4, 10, QLatin1Char('0')).arg(endung));
            const Fuellergebnis f = dokument_fuellen(a.dokument, kopie, urkunde_textmarken(daten->first()));
            if (f.ok) {
                kopien.append(kopie);
                gefuellt.append(t);
            } else {
                lauf.stopp = Urkundenstopp{21009, bezeichnung(t), f.fehler};
            }
        }
    }
    Pdfoptionen optionen;
    // Conversion progress is measured against the number of filled copies, not against the
    // participants asked for.
    if (a.fortschritt)
        optionen.fortschritt = [&](int fertig) { return a.fortschritt(fertig, int(kopien.size())); };
    const Pdfergebnis pdf = nach_pdf(a.programm, kopien, a.ordner, optionen);
    if (pdf.abgebrochen) {
        lauf.abgebrochen = true;
        // A cancel clears any filling stop, so the caller shows no message.
        lauf.stopp.reset();
        return lauf;
    }
    lauf.pdfs = pdf.pdfs;
    if (!pdf.ok) {
        // PDFs come in the same order as the copies. The count made so far is therefore the index
        // of the participant whose conversion failed: with 3 PDFs made, the failure belongs to
        // gefuellt[3].
        const qsizetype stelle = pdf.pdfs.size();
        // a conversion failure comes before any later stop of the filling
        lauf.stopp = Urkundenstopp{21009, stelle < gefuellt.size() ? bezeichnung(gefuellt.at(stelle)) : QString(),
                                   pdf.fehler};
    }
    return lauf;
}
