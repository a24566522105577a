// Sample pictures of the setup window after a setup of the embedded database
// and of the upgrade window after a database of version 5000 was brought up
// to date.
#include "core/ui/modal.h"
#include "core/ui/tfrmdb_convert.h"
#include "dbsetup/ui/tfrmdbsetup.h"
#include "tests/core/altversion.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/beispielbild.h"
#include "tests/support/testdatenbank.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool ok = true;
    {
        QTemporaryDir ordner;
        Verbindungsdaten d;
        d.datei = ordner.filePath(QStringLiteral("korvalis5.db"));
        TestEinstellungen ini(d);
        MeldungsRekorder meldungen;
        TfrmDBSetup setup;
        setup.show();
        klick(setup, "btnSetup");
        ok = beispiel_bild(setup, QStringLiteral("dbsetup_fenster.png")) && ok;
    }
    {
        TestDatenbank t(Dialekt::SQLite);
        auf_version(t, 5000);
        ModalSkript skript;
        skript.dann([&ok](QDialog& d) { ok = beispiel_bild(d, QStringLiteral("db_convert.png")) && ok; });
        ok = datenbank_konvertieren(t.dm, 5000, Tdm::db_version) == Tdm::db_version && ok;
    }
    return ok ? 0 : 1;
}
