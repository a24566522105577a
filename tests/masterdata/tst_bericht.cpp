// The report layer: layout from data, pages with repeated heads and footer,
// PDF output directly and from the preview window.

#include "core/ui/bericht.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/masterdata/pdftext.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Builds a three-column report with the given number of rows, where row i is number i, "Verein i"
// and 2*i. The sum is zeilen*(zeilen+1), the total of 2i, so 3 rows give 2+4+6 = 12.
Bericht beispiel(int zeilen)
{
    Bericht b;
    b.name = QStringLiteral("Beispielliste");
    b.titel = {QStringLiteral("Frühjahrsturnier"), QStringLiteral("Am 15.03.2026 in Bonn")};
    b.titel_rechts = QStringLiteral("Übersicht");
    b.spalten = {{QStringLiteral("Nr."), 15, Qt::AlignRight},
                 {QStringLiteral("Name"), 70, Qt::AlignLeft},
                 {QStringLiteral("Anzahl"), 25, Qt::AlignRight}};
    for (int i = 1; i <= zeilen; ++i)
        b.zeilen.append({QString::number(i), QStringLiteral("Verein %1").arg(i), QString::number(i * 2)});
    b.summen = {{QString(), QStringLiteral("Gesamtsumme"), QString::number(zeilen * (zeilen + 1))}};
    return b;
}

// Collapses the blanks of pdftotext's layout so that lines compare as words.
QString woerter(const QString& text)
{
    // simplified() also trims the text and turns line breaks into single blanks, so a whole page
    // becomes one line of words.
    return text.simplified();
}

} // namespace

class TstBericht : public QObject {
    Q_OBJECT
private slots:
    void eine_seite_mit_titel_koepfen_zeilen_summe_und_fuss()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("b.pdf"));
        QVERIFY(bericht_pdf(beispiel(3), datei));
        const QStringList seiten = pdf_seiten(datei);
        QCOMPARE(seiten.size(), 1);
        const QString text = woerter(seiten.first());
        // The expected order is: first title line, right-hand title, second title line, column
        // heads, rows, sum row, then the footer text.
        QVERIFY2(text.startsWith(QStringLiteral("Frühjahrsturnier Übersicht Am 15.03.2026 in Bonn Nr. Name Anzahl "
                                                "1 Verein 1 2 2 Verein 2 4 3 Verein 3 6 Gesamtsumme 12 KORVALIS 5.4.00")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Seite 1")), qPrintable(text));
    }

    void viele_zeilen_brechen_um_und_wiederholen_die_koepfe()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("b.pdf"));
        // 150 rows cannot fit on two pages, so the report must break across at least three.
        QVERIFY(bericht_pdf(beispiel(150), datei));
        const QStringList seiten = pdf_seiten(datei);
        QVERIFY(seiten.size() >= 3);
        int zeilen = 0;
        for (int i = 0; i < seiten.size(); ++i) {
            const QString text = woerter(seiten.at(i));
            // Every page must repeat the column heads and the footer, and the footer must end with
            // that page's own number.
            QVERIFY(text.contains(QStringLiteral("Nr. Name Anzahl")));
            QVERIFY(text.contains(QStringLiteral("KORVALIS 5.4.00")));
            QVERIFY2(text.endsWith(QStringLiteral("Seite ") + QString::number(i + 1)), qPrintable(text));
            // Counting "Verein n" over all pages shows that no row is lost or printed twice at a
            // page break.
            zeilen += int(text.count(QRegularExpression(QStringLiteral("Verein \\d+"))));
        }
        QCOMPARE(zeilen, 150);
        // 150*151 = 22650. The sum row comes after the last row, so it must not appear on the
        // first page.
        QVERIFY(woerter(seiten.last()).contains(QStringLiteral("Gesamtsumme 22650")));
        QVERIFY(!woerter(seiten.first()).contains(QStringLiteral("Gesamtsumme")));
    }

    void lange_texte_werden_in_ihrer_spalte_gekuerzt()
    {
        // With no rows the sum row shows 0; the single row is set by hand.
        Bericht b = beispiel(0);
        b.zeilen = {{QStringLiteral("1"), QStringLiteral("Ein sehr langer Vereinsname der nicht in die Spalte passt "
                                                         "und abgeschnitten wird"), QStringLiteral("77")}};
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("b.pdf"));
        QVERIFY(bericht_pdf(b, datei));
        const QString text = woerter(pdf_seiten(datei).value(0));
        QVERIFY2(text.contains(QStringLiteral("1 Ein sehr langer")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("abgeschnitten wird")));
        // The surrounding blanks make 77 a separate word, which shows that the cell after the
        // shortened name is still printed.
        QVERIFY(text.contains(QStringLiteral(" 77 ")));
    }

    void vorschau_speichert_als_pdf()
    {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("vorschau.pdf"));
        QString vorgeschlagen;
        // The file-dialog hook records the suggested name and returns the temporary path, so no
        // real dialog opens.
        setze_dateiantwort([&](const QString&, const QString& vorschlag) {
            vorgeschlagen = vorschlag;
            return datei;
        });
        ModalSkript skript;
        // The script checks the preview's title, saves it as a PDF and then closes it.
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Vorschau Beispielliste"));
            kontrolle<QPushButton>(d, QStringLiteral("btnPdf"))->click();
            kontrolle<QPushButton>(d, QStringLiteral("btnClose"))->click();
        });
        bericht_zeigen(beispiel(2));
        // Clearing the hook keeps later code from receiving the canned answer.
        setze_dateiantwort({});
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmVorschau")});
        QCOMPARE(skript.unerwartet, 0);
        // The suggestion is the report name plus ".pdf", given as an absolute path.
        QCOMPARE(QFileInfo(vorgeschlagen).fileName(), QStringLiteral("Beispielliste.pdf"));
        QVERIFY(QFileInfo(vorgeschlagen).isAbsolute());
        QVERIFY(woerter(pdf_seiten(datei).value(0)).contains(QStringLiteral("2 Verein 2 4")));
    }
};

QTEST_MAIN(TstBericht)
#include "tst_bericht.moc"
