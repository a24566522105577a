// Sample pictures of the exchange windows: the universal entries import
// after reading and checking the sample file, the competition import with
// its protocol, the results export and the championship import.
#include "core/einstellungen.h"
#include "core/ui/dateiauswahl.h"
#include "exchange/ui/tfrmexport_listen.h"
#include "exchange/ui/tfrmimport_meldungen_dem.h"
#include "exchange/ui/tfrmimport_meldungen_uni.h"
#include "exchange/ui/tfrmimportwettkampf.h"
#include "tests/support/beispielbild.h"
#include "tests/support/testdatenbank.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Writes the window's picture as name.png through beispiel_bild, stops the whole run if that
// fails, then hides the window.
void bild(QWidget& fenster, const QString& name)
{
    if (!beispiel_bild(fenster, name + QStringLiteral(".png")))
        qFatal("%s.png nicht geschrieben", qPrintable(name));
    fenster.hide();
}

// Path of a sample file in the KV_AUSTAUSCH_DATEN directory; the file name is read as Latin-1.
QString daten(const char* name)
{
    return QStringLiteral(KV_AUSTAUSCH_DATEN "/") + QString::fromLatin1(name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // German locale, so numbers and dates in the pictures come out in German form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        qFatal("Datenbank: %s", qPrintable(t.fehler()));
    // The competition and classes fit the sample entries: U15 for born 2011 to 2012 and male with
    // -48 and +48, Frauen with -57; the same set the universal-import window tests build.
    t.wettkampf(1, QStringLiteral("Bezirksmeisterschaft"));
    t.altersklasse(QStringLiteral("U15"), 2011, 2012, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-48"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("+48"), 2);
    t.altersklasse(QStringLiteral("Frauen"), 1990, 2006, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-57"), 1);

    QTemporaryDir ordner;
    QFile ini(ordner.filePath(QStringLiteral("korvalis.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        qFatal("ini");
    // The same import mapping as the universal-import window test, written to a temporary ini and
    // made the active settings file.
    ini.write("[Import]\ntitel=1\nspalten=9\n1=8\n2=7\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n10=9\n");
    ini.close();
    setze_ini_datei(ini.fileName());

    Fensteraufrufe aufrufe;
    Kontext k{t.dm, t.lw, aufrufe};
    {
        TfrmImport_Meldungen_uni f(k);
        f.findChild<QLineEdit*>(QStringLiteral("edtfn"))->setText(daten("meldungen_1252.csv"));
        f.findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
        // Reading and then checking fills both the grid and the protocol, so the picture shows the
        // checked entries.
        f.findChild<QPushButton*>(QStringLiteral("btnPruefen"))->click();
        bild(f, QStringLiteral("import_meldungen_uni"));
    }
    {
        setze_dateiantwort([](const QString&, const QString&) { return daten("wettkampf_3.kv4"); });
        // Key 0 makes the import create a new competition from the chosen file, as the
        // competition-import window test expects.
        t.lw.auswahl_key = QStringLiteral("0");
        TfrmImportWettkampf f(k);
        bild(f, QStringLiteral("import_wettkampf"));
        setze_dateiantwort({});
    }
    {
        TfrmExport_listen f(k);
        bild(f, QStringLiteral("export_wettkampflisten"));
    }
    {
        TfrmImport_Meldungen_DEM f(k);
        f.findChild<QLineEdit*>(QStringLiteral("edtfn"))->setText(daten("dem.csv"));
        bild(f, QStringLiteral("import_meldungen_dem"));
    }
    // The settings file is cleared before ordner goes out of scope and deletes it.
    setze_ini_datei(QString());
    return 0;
}
