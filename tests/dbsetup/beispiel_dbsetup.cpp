// Sample pictures of the setup window after a setup of the embedded database
// and of the upgrade window after a database of version 5000 was brought up
// to date.
#include "core/ui/modal.h"
#include "core/ui/tfrmdb_convert.h"
#include "dbsetup/ui/tfrmdbsetup.h"
#include "tests/core/altversion.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool speichern(QWidget& fenster, const QString& name)
{
    fenster.show();
    QApplication::processEvents();
    const QString datei = QDir(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral("."))).filePath(name);
    const bool ok = fenster.grab().save(datei);
    std::printf("%s %s\n", ok ? "geschrieben" : "FEHLER", qPrintable(datei));
    return ok;
}

} // namespace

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
        ok = speichern(setup, QStringLiteral("dbsetup_fenster.png")) && ok;
    }
    {
        TestDatenbank t(Dialekt::SQLite);
        auf_version(t, 5000);
        ModalSkript skript;
        skript.dann([&ok](QDialog& d) { ok = speichern(d, QStringLiteral("db_convert.png")) && ok; });
        ok = datenbank_konvertieren(t.dm, 5000, Tdm::db_version) == Tdm::db_version && ok;
    }
    return ok ? 0 : 1;
}
