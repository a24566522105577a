// Sample pictures of the windows a new organiser meets first, at the size
// they open with, on the demo competition: the desk, the list management
// with long names, the pool table and the withdrawal window.
#include "core/ui/sprache.h"
#include "core/ui/tastenkuerzel.h"
#include "lists/demo_wettkampf.h"
#include "lists/listenfuehrung.h"
#include "lists/ui/tfrmkaempfe.h"
#include "lists/ui/tfrmtabelle.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/beispielbild.h"
#include "tests/support/testdatenbank.h"
#include "weighin/ui/tfrmstreichung.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTableWidget>

namespace {

// Writes the window's picture as name.png; if it cannot be written, the program stops.
void bild(QWidget& fenster, const QString& name)
{
    if (!beispiel_bild(fenster, name + QStringLiteral(".png")))
        qFatal("%s.png nicht geschrieben", qPrintable(name));
}

// Class and fight of the first participant in call order of a class with a list.
struct Klasse {
    QString akid, gewk;
    int stnr = 0;
};

// Finds the first open list entry (WLSTAT 1) with a blue participant, ordered by class, weight
// class and sort. bedingung is pasted into the SQL text as an extra condition. If nothing matches,
// the program stops.
Klasse klasse_mit(TestDatenbank& t, int wknr, const char* bedingung)
{
    auto q = t.dm.abfrage(Sql(QStringLiteral("select WLAKID, WLGEWK, WLBLAU from wk_liste where WLWKNR = ? and WLSTAT = 1 "
                                             "and WLBLAU > 0 %1 order by WLAKID, WLGEWK, WLSORT")
                                  .arg(QLatin1String(bedingung)),
                              {wknr}));
    if (!q || !q->next())
        qFatal("keine Klasse mit offenem Kampf");
    // stnr comes from WLBLAU, the start number on the blue side.
    return {q->value(0).toString(), q->value(1).toString(), q->value(2).toInt()};
}

} // namespace

int main(int argc, char** argv)
{
    // a screen of a common laptop, so that windows open as they would there
    QTemporaryDir ordner;
    QFile schirm(ordner.filePath(QStringLiteral("schirm.json")));
    if (!schirm.open(QIODevice::WriteOnly))
        qFatal("schirm.json");
    // One offscreen screen of 1366 by 768 at 96 dpi; the variable must be set before QApplication
    // is built.
    schirm.write(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
    schirm.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(schirm.fileName()));
    QApplication app(argc, argv);
    deutsch_einrichten(app);
    kuerzel_automatisch(app);
    // The application keeps running after the main window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        qFatal("Datenbank: %s", qPrintable(t.fehler()));
    // A competition number of 0 or less means the demo was not created.
    const Demowettkampf demo = demo_wettkampf_anlegen(t.dm, t.lw, 20260314);
    if (demo.wknr <= 0)
        qFatal("Demo-Turnier nicht angelegt");
    t.lw.akt_wknr = QString::number(demo.wknr);
    t.lw.akt_wkbez = QStringLiteral("Demo-Turnier");

    // the longest names a list has to show
    const Klasse kampf = klasse_mit(t, demo.wknr, "");
    // The participant found above gets the longest names, and his club the longest club name, so
    // the pictures show how the windows fit them.
    t.ausfuehren(Sql("update starter set STNAME = ?, STVNAM = ? where STWKNR = ? and STSTNR = ?",
                     {QStringLiteral("Schwarzenberg-Lüdenscheid"), QStringLiteral("Maximiliane-Charlotte"), demo.wknr,
                      kampf.stnr}));
    t.ausfuehren(Sql("update vereine set VENAME = ? where VEWKNR = ? and VELOS = "
                     "(select STLOS from starter where STWKNR = ? and STSTNR = ?)",
                     {QStringLiteral("Judo-Sportgemeinschaft Blau-Weiß Niederrhein-Süd e. V."), demo.wknr, demo.wknr,
                      kampf.stnr}));

    {
        // The scope destroys the main window before the other windows are built.
        TestHauptfenster h(t.daten(), t.dm, t.lw);
        if (!h.starten())
            qFatal("Hauptfenster nicht gestartet");
        bild(h.haupt, QStringLiteral("pult"));
        h.haupt.hide();
    }
    // All the following windows share this context.
    Fensteraufrufe aufrufe;
    Kontext k{t.dm, t.lw, aufrufe};
    {
        TfrmKaempfe f(k, kampf.akid, kampf.gewk);
        bild(f, QStringLiteral("listenfuehrung"));
    }
    {
        // Without a class, the list management opens empty.
        TfrmKaempfe f(k);
        bild(f, QStringLiteral("listenfuehrung_leer"));
    }
    {
        Klasse tabelle;
        auto q = t.dm.abfrage(Sql("select distinct WLAKID, WLGEWK from wk_liste where WLWKNR = ? order by WLAKID, WLGEWK",
                                  {demo.wknr}));
        // Takes the first class and weight class, in order, for which tabelle_moeglich holds; the
        // loop stops once one is found.
        while (q && q->next() && tabelle.akid.isEmpty())
            if (tabelle_moeglich(t.dm, q->value(0).toString(), q->value(1).toString()))
                tabelle = {q->value(0).toString(), q->value(1).toString()};
        if (tabelle.akid.isEmpty())
            qFatal("keine Klasse mit Tabelle");
        TfrmTabelle f(k);
        f.setze_klasse(tabelle.akid, tabelle.gewk);
        bild(f, QStringLiteral("pooltabelle"));
    }
    {
        // The withdrawal window opens for the participant given the long names.
        TfrmStreichung f(k, kampf.stnr);
        bild(f, QStringLiteral("streichung"));
    }
    return 0;
}
