// Sample pictures of the hall boards and the mat set-up, rendered offscreen
// from a small tournament: hallenanzeige_vorschau.png (the fight overview),
// hallenanzeige_belegung.png (the occupancy board), hallenanzeige_setup.png.

#include "core/meldungen.h"
#include "hallen_testdaten.h"
#include "scoreboard/ui/tfrmanzeigevorschau.h"
#include "scoreboard/ui/tfrmsetupvorschau.h"
#include "scoreboard/ui/tfrmvorschaumattenbelegung.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

// The pictures are written to the directory named by KV_BEISPIELE, or to the working directory
// when that variable is unset.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Sets German as the default locale, so that every widget formatting numbers or dates through
    // QLocale renders them the same way on any host.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDir ziel(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral(".")));
    TestDatenbank t(Dialekt::SQLite);
    // Without a working SQLite test database there is nothing to render, so the program exits with
    // code 1.
    if (!t.ok())
        return 1;
    hallenturnier(t);
    t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Infotexte', '020', "
                     "'Siegerehrung U18 um 14 Uhr', 0)"));
    Fensteraufrufe fenster;
    Kontext k{t.dm, t.lw, fenster};
    bool ok = true;
    auto speichern = [&](QWidget& w, const char* name) {
        const QString datei = ziel.filePath(QString::fromLatin1(name));
        // The save runs before the && test, so every picture is still attempted after an earlier
        // failure, while ok stays false once any save has failed.
        ok = w.grab().save(datei) && ok;
        std::printf("   %s\n", qPrintable(datei));
    };
    {
        // Each widget lives in its own block and is destroyed before the next one is built.
        TfrmAnzeigeVorschau w(k);
        w.resize(1280, 720);
        speichern(w, "hallenanzeige_vorschau.png");
    }
    {
        TfrmVorschauMattenbelegung w(k);
        w.resize(1280, 720);
        speichern(w, "hallenanzeige_belegung.png");
    }
    {
        // This widget is not resized and is captured at its own default size.
        TfrmSetupVorschau w(k);
        speichern(w, "hallenanzeige_setup.png");
    }
    return ok ? 0 : 1;
}
