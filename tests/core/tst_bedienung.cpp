// The program's German face: Qt's own texts in German, message boxes with
// German buttons (Abbrechen the default before deleting), the question on
// closing with unsaved changes, and where file dialogs start.

#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/meldungsbox.h"
#include "core/ui/sprache.h"
#include "core/ui/tastenkuerzel.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs `handeln` on the message box that `zeigen` opens, from inside its event loop.
template <typename F>
auto mit_box(const std::function<void(QMessageBox&)>& handeln, F zeigen)
{
    // The zero-delay timer fires at the next turn of an event loop, which is the loop the modal
    // box runs while zeigen() blocks; handeln must close the box, or zeigen never returns.
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failing QVERIFY returns from this lambda and records the failure, so handeln is not
        // called and gesehen stays false.
        QVERIFY(box);
        gesehen = true;
        handeln(*box);
    });
    const auto ergebnis = zeigen();
    // QVERIFY returns from the function it sits in, and mit_box returns a value, so the check is
    // wrapped in a lambda that returns nothing.
    [&] { QVERIFY2(gesehen, "keine Box gezeigt"); }();
    return ergebnis;
}

// Sorting makes the comparison independent of the order in which the style lays out the buttons.
QStringList knopftexte(QMessageBox& box)
{
    QStringList texte;
    for (QAbstractButton* b : box.buttons())
        texte << b->text();
    texte.sort();
    return texte;
}

} // namespace

class TstBedienung : public QObject {
    Q_OBJECT
private slots:
    // A failed check in initTestCase skips every test of the class, since all of them expect
    // German texts.
    void initTestCase() { QVERIFY2(deutsch_einrichten(*qApp), "Qt-Übersetzungen (qt6-translations-l10n) fehlen"); }

    void qt_texte_deutsch()
    {
        QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Close | QDialogButtonBox::Save);
        QCOMPARE(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(knoepfe.button(QDialogButtonBox::Close)->text(), QStringLiteral("Schließen"));
        // QLocale() is the default locale, so this checks that it was set to German with a decimal
        // comma as well.
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
    }

    void kuerzel_data()
    {
        // The columns are the label, the letters already taken, the expected label with its
        // marker, and all taken letters afterwards, sorted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("belegt");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<QString>("danach");
        QTest::newRow("erster Buchstabe") << "Beenden" << "" << "&Beenden" << "b";
        // A is taken, so the next word start, d, wins over the inner letters of Alle.
        QTest::newRow("Wortanfang vor Wortmitte") << "Alle drucken" << "a" << "Alle &drucken" << "ad";
        // D is taken and there is no other word start, so the next free letter, r, is chosen.
        QTest::newRow("dann jeder Buchstabe") << "Drucken" << "d" << "D&rucken" << "dr";
        QTest::newRow("Umlaut") << "Übersicht" << "" << "&Übersicht" << "ü";
        // An existing marker is kept as it is, and its letter l joins the taken set.
        QTest::newRow("vorhandenes bleibt") << "Wettkampf &löschen" << "w" << "Wettkampf &löschen" << "lw";
        // && is an escaped ampersand, not a marker, so the O of the next word gets it.
        QTest::newRow("&& ist kein Kürzel") << "Zeit && Ort" << "z" << "Zeit && &Ort" << "oz";
        QTest::newRow("ohne Buchstaben") << "10" << "" << "10" << "";
        QTest::newRow("alles belegt") << "ab" << "ab" << "ab" << "ab";
    }

    void kuerzel()
    {
        QFETCH(QString, text);
        QFETCH(QString, belegt);
        QFETCH(QString, ergebnis);
        QFETCH(QString, danach);
        // mit_kuerzel changes the set it is given; its contents afterwards are compared as one
        // sorted string.
        QSet<QChar> menge;
        for (QChar z : belegt)
            menge.insert(z);
        QCOMPARE(mit_kuerzel(text, menge), ergebnis);
        QStringList buchstaben;
        for (QChar z : std::as_const(menge))
            buchstaben << QString(z);
        buchstaben.sort();
        QCOMPARE(buchstaben.join(QString()), danach);
    }

    // Alt+letter presses a button of the window instead of typing into the field.
    void kuerzel_eines_fensters()
    {
        QDialog fenster;
        auto* feld = new QLineEdit(&fenster);
        auto* beenden = new QPushButton(QStringLiteral("Beenden"), &fenster);
        auto* bearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), &fenster);
        auto* speichern = new QPushButton(QStringLiteral("&Speichern"), &fenster);
        auto* zahl = new QPushButton(QStringLiteral("10"), &fenster);
        auto* reihe = new QHBoxLayout(&fenster);
        for (QWidget* w : std::initializer_list<QWidget*>{feld, beenden, bearbeiten, speichern, zahl})
            reihe->addWidget(w);
        // The returned object is owned here and deleted at the end of the test; the shortcuts it
        // sets are checked once the window is shown.
        std::unique_ptr<QObject> waechter(kuerzel_automatisch(*qApp));
        fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        QCOMPARE(beenden->text(), QStringLiteral("&Beenden"));
        // The B of Bearbeiten is already taken by Beenden and Bearbeiten has no other word start,
        // so the next free letter, e, is marked.
        QCOMPARE(bearbeiten->text(), QStringLiteral("B&earbeiten"));
        QCOMPARE(speichern->text(), QStringLiteral("&Speichern"));
        QCOMPARE(zahl->text(), QStringLiteral("10"));

        int geklickt = 0;
        connect(bearbeiten, &QPushButton::clicked, this, [&] { ++geklickt; });
        feld->setFocus();
        // Alt+E goes to the focused field; the button must be clicked and the field stay empty.
        // QTRY_COMPARE waits for the click.
        QTest::keyClick(feld, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(geklickt, 1);
        QCOMPARE(feld->text(), QString());
    }

    void frage_hat_deutsche_knoepfe()
    {
        Meldungsbox boxen;
        const bool ja = mit_box([](QMessageBox& box) {
            QCOMPARE(knopftexte(box), (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK")}));
            // For a plain question OK is the default, unlike the question before deleting below.
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::Ok));
            box.button(QMessageBox::Ok)->click();
        }, [&] { return boxen.frage(QStringLiteral("Weiter ?"), QStringLiteral("KORVALIS")); });
        QVERIFY(ja);
    }

    // Enter on a question before deleting keeps the data; what goes is named beneath.
    void loeschfrage_vorgabe_abbrechen()
    {
        Meldungsbox boxen;
        const bool ja = mit_box([](QMessageBox& box) {
            QCOMPARE(box.text(), QStringLiteral("Den ausgewählten Datensatz löschen ?"));
            QCOMPARE(box.informativeText(), QStringLiteral("Müller, Ida (Start-Nr. 12)"));
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::Cancel));
            QCOMPARE(box.defaultButton()->text(), QStringLiteral("Abbrechen"));
            // Return presses the default button, Abbrechen, so the answer must be false.
            QTest::keyClick(&box, Qt::Key_Return);
        }, [&] {
            return boxen.frage_loeschen(QStringLiteral("Den ausgewählten Datensatz löschen ?"),
                                        QStringLiteral("Müller, Ida (Start-Nr. 12)"), QStringLiteral("KORVALIS"));
        });
        QVERIFY(!ja);
    }

    void speicherfrage_data()
    {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("antwort");
        QTest::newRow("speichern") << int(QMessageBox::Save) << int(Speicherfrage::Speichern);
        QTest::newRow("verwerfen") << int(QMessageBox::Discard) << int(Speicherfrage::Verwerfen);
        QTest::newRow("bleiben") << int(QMessageBox::Cancel) << int(Speicherfrage::Bleiben);
        // A knopf of -1 means pressing Escape instead of a button; it must give Bleiben as well.
        QTest::newRow("Esc bleibt") << -1 << int(Speicherfrage::Bleiben);
    }

    void speicherfrage()
    {
        QFETCH(int, knopf);
        QFETCH(int, antwort);
        Meldungsbox boxen;
        const Speicherfrage a = mit_box([knopf](QMessageBox& box) {
            QCOMPARE(knopftexte(box), (QStringList{QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"),
                                                   QStringLiteral("Abbrechen")}));
            if (knopf < 0)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.button(QMessageBox::StandardButton(knopf))->click();
        }, [&] { return boxen.frage_speichern(QStringLiteral("KORVALIS")); });
        QCOMPARE(int(a), antwort);
    }

    void dateidialog_startet_in_dokumenten_dann_im_letzten_ordner()
    {
        // a home of the test's own, so that nothing of the user's is touched
        QTemporaryDir heim;
        // With XDG_DOCUMENTS_DIR unset, Qt places the documents folder under HOME, which the next
        // check makes sure of.
        qputenv("HOME", QFile::encodeName(heim.path()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(dokumente.startsWith(heim.path()));
        QVERIFY(QDir().mkpath(dokumente));
        // The remembered folder is cleared, so the first dialog starts in the documents folder.
        letzten_ordner_vergessen();
        QStringList starts;
        QString antwort;
        // The hook stands in for the file dialog: it records each start path and returns antwort,
        // where an empty string counts as cancelled.
        setze_dateiantwort([&](const QString&, const QString& start) {
            starts << start;
            return antwort;
        });
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("meldungen.txt"));

        antwort = datei;
        QCOMPARE(datei_oeffnen(nullptr, QStringLiteral("Import"), QString(), QString()), datei);
        antwort.clear();  // cancelled: the folder stays
        QVERIFY(datei_speichern(nullptr, QStringLiteral("Export"), QStringLiteral("liste.pdf"), QString()).isEmpty());
        // A start path that is given is passed on as it is.
        datei_oeffnen(nullptr, QStringLiteral("Import"), QStringLiteral("/anderswo/x.txt"), QString());
        setze_dateiantwort({});

        // Expected: the documents folder first; then, for the save, the opened file's folder
        // joined with the suggested name, since the cancel kept that folder; then the path given.
        QCOMPARE(starts, (QStringList{QDir(dokumente).absolutePath(), QDir(ordner.path()).filePath(QStringLiteral("liste.pdf")),
                                      QStringLiteral("/anderswo/x.txt")}));
    }
};

QTEST_MAIN(TstBedienung)
#include "tst_bedienung.moc"
