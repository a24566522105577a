/*
 * Builds the main window's menu bar from two constant tables: top-level menus with their items,
 * then submenus slotted in after a named item of a menu that already exists. Every item becomes a
 * disabled QAction owned by the window, carrying its objectName and an optional shortcut. An entry
 * with an empty name becomes a separator. A map from name to action collects the top-level items
 * and each inserted submenu, so a later submenu can be anchored after an earlier one.
 */
#include "core/ui/hauptmenue.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// One menu item; the text is UTF-8 and may hold an & mnemonic, and taste stays the empty
// combination when the item has no shortcut.
struct Eintrag {
    const char* name;     // objectName of the action; empty = separator
    const char* text;
    QKeyCombination taste = QKeyCombination();
};

// A top-level menu: its objectName, its caption on the bar and its items in display order.
struct Menue {
    const char* name;
    const char* text;
    QList<Eintrag> eintraege;
};

// A submenu placed into the menu named by menue, right after the action or submenu whose
// objectName is nach; its own items are not entered in the anchor map, so nothing can be anchored
// to them.
struct Untermenue {
    const char* menue;  // parent menu's objectName
    const char* nach;   // item it follows
    const char* name;
    const char* text;
    QList<Eintrag> eintraege;
};

// Parents the action to the window, so it lives as long as the window and can be found among its
// children by objectName; a shortcut is set only when the entry gives one.
QAction* neue_aktion(QMainWindow& fenster, QMenu* menue, const Eintrag& e)
{
    auto* a = new QAction(QString::fromUtf8(e.text), &fenster);
    a->setObjectName(QString::fromLatin1(e.name));
    if (e.taste != QKeyCombination())
        a->setShortcut(QKeySequence(e.taste));
    a->setEnabled(false);
    menue->addAction(a);
    return a;
}

} // namespace

void baue_hauptmenue(QMainWindow& fenster)
{
    // The order here is the order on the bar and within each menu; the {"", ""} rows are
    // separators.
    const QList<Menue> menues = {
        {"mnuDatei", "Datei", {
            {"mnuWettkampfLaden", "Wettkampf laden", Qt::SHIFT | Qt::Key_F2},
            {"mnuWettkampfBearbeiten", "&Bearbeiten"},
            {"mnuWettkampfLoeschen", "Wettkampf &löschen"},
            {"mnuDemoWettkampf", "Demo-Wettkampf anlegen"},
            {"", ""},
            {"mnuProgrammBeenden", "&Programm beenden"},
        }},
        {"mnuBearbeiten", "Bearbeiten", {
            {"mnuAuffinden", "&Auffinden", QKeyCombination(Qt::Key_F2)},
            {"mnuUebersicht", "&Übersicht", QKeyCombination(Qt::Key_F5)},
            {"mnuWiegen", "Wiegen", QKeyCombination(Qt::Key_F8)},
            {"", ""},
            {"mnuVereine", "&Vereine"},
            {"mnuTeilnehmerZaehlen", "Teilnehmer zählen"},
            {"mnuLosen", "Losen"},
            {"mnuEinteilungGewichtsklassen", "Einteilung Gewichtsklassen"},
            {"mnuAltersklassen", "Altersklassen"},
            {"mnuTabellen", "&Tabellen"},
            {"", ""},
            {"mnuLoeschenAuswahl", "Löschen (Auswahl)"},
        }},
        {"mnuDrucken", "Drucken", {
            {"mnuWettkampflisten", "Wettkampflisten", QKeyCombination(Qt::Key_F6)},
            {"", ""},
            {"mnuStartkarteEinzeln", "Startkarte einzeln", Qt::SHIFT | Qt::Key_F12},
            {"mnuStartkarteAuswahl", "Startkarte nach Auswahl"},
            {"mnuStartkarteAuswahlA4", "Startkarte nach Auswahl A4"},
            {"", ""},
            {"mnuWiegelistenKomplett", "Wiegelisten (komplett)"},
            {"mnuWiegelisteBlanko", "Wiegeliste (blanko)"},
            {"mnuStartgeldbelegeKomplett", "Startgeldbelege (komplett)"},
            {"mnuStartgeldbelegBlanko", "Startgeldbeleg (blanko)"},
            {"mnuMeldelisteVereine", "Meldeliste Vereine"},
            {"", ""},
            {"mnuUrkundeEinzeln", "Urkunde (einzeln)"},
            {"mnuUrkundeAuswahl", "Urkunde (Auswahl)"},
            {"", ""},
            {"mnuDruckerWaehlen", "Drucker wählen"},
            {"", ""},
            {"mnuBarcodeLabel", "Barcode-Label"},
            {"mnuUmsetzungSonderzeichen", "Umsetzung Sonderzeichen"},
        }},
        {"mnuWettkampf", "Wettkampf", {
            {"mnuListenfuehrung", "Listenführung"},
            {"mnuTabelleBerechnen", "Tabelle berechnen"},
            {"mnuStichkaempfe", "Stichkämpfe"},
            {"mnuFreundschaftskaempfe", "Freundschaftskämpfe"},
            {"", ""},
            {"mnuAnzeigetafel", "Anzeigetafel"},
            {"mnuVorschau", "Vorschau"},
            {"mnuVorschauEinrichten", "Vorschau einrichten"},
            {"mnuMattenbelegung", "Mattenbelegung"},
            {"mnuWebserver", "Webserver (Browser)"},
            {"", ""},
            {"mnuStreichung", "Streichung (aktueller Starter)"},
        }},
        {"mnuAuswertung", "Auswertung", {
            {"mnuErgebnisliste", "Ergebnisliste"},
            {"mnuTeamwertung", "Teamwertung"},
            {"mnuMedaillenspiegel", "Medaillenspiegel LV"},
            {"mnuExportLosListe", "Export Los-Liste"},
        }},
        {"mnuExtras", "&Extras", {
            {"mnuExportWettkampf", "Export Wettkampf"},
            {"mnuExportAltersklasse", "Export Altersklasse"},
            {"mnuExportJudokas", "Export Judokas (lt. Auswahl)"},
            {"mnuExportWKListen", "Export WK-Listen"},
            {"", ""},
            {"mnuImportWettkampfNeu", "Import Wettkampf (neu)"},
            {"mnuImportWettkampfMischen", "Import Wettkampf (Mischen)"},
            {"", ""},
            {"mnuDownloadVereine", "Download QVB-Vereine"},
            {"", ""},
            {"mnuImportMeldungenUniv", "Import Meldungen (univ.)"},
            {"mnuImportMeldungenStruktur", "Import Meldungen  (Struktur)"},
            {"mnuImportMeldungenDEM", "Import Meldungen (DEM)"},
        }},
        {"mnuHilfe", "Hilfe", {
            {"mnuInfo", "Info"},
        }},
    };
    // Submenus are handled in list order, so the second can follow the first: Listen Endkämpfe is
    // anchored to Teilnehmerlisten, which is already in the map by then.
    const QList<Untermenue> untermenues = {
        {"mnuDrucken", "mnuWettkampflisten", "mnuTeilnehmerlisten", "Teilnehmerlisten", {
            {"mnuTeilnehmerNameGewicht", "Name und Gewicht"},
            {"mnuTeilnehmerProGewichtsklasse", "Liste pro Gew.-Klasse"},
        }},
        {"mnuDrucken", "mnuTeilnehmerlisten", "mnuListenEndkaempfe", "Listen Endkämpfe", {
            {"mnuListeFinalkaempfe", "Liste Finalkämpfe"},
            {"mnuListeKampfPlatz3", "Liste Kampf um Platz3"},
        }},
    };

    // objectName to action, used to resolve the nach anchors of the submenus.
    QHash<QString, QAction*> anker;
    QMenuBar* leiste = fenster.menuBar();
    for (const Menue& m : menues) {
        QMenu* menue = leiste->addMenu(QString::fromUtf8(m.text));
        menue->setObjectName(QString::fromLatin1(m.name));
        for (const Eintrag& e : m.eintraege) {
            // Only the first character is tested, so any empty name marks a separator.
            if (*e.name == '\0')
                menue->addSeparator();
            else
                anker.insert(QString::fromLatin1(e.name), neue_aktion(fenster, menue, e));
        }
    }
    for (const Untermenue& u : untermenues) {
        // The parent menu is looked up by objectName among the window's children, so the top-level
        // loop has to run first.
        auto* menue = fenster.findChild<QMenu*>(QString::fromLatin1(u.menue));
        auto* unter = new QMenu(QString::fromUtf8(u.text), menue);
        unter->setObjectName(QString::fromLatin1(u.name));
        // place the submenu right after the item (or submenu) named in `nach`
        const QList<QAction*> liste = menue->actions();
        // An unknown anchor gives a null action and indexOf returns -1, which leads to the submenu
        // being appended at the end.
        const qsizetype stelle = liste.indexOf(anker.value(QString::fromLatin1(u.nach)));
        // insertMenu puts the submenu before the given action, so the item after the anchor is
        // needed, and null appends. For example, Wettkampflisten sits at index 0 of Drucken, so
        // Teilnehmerlisten goes before the separator at index 1.
        QAction* davor = stelle >= 0 && stelle + 1 < liste.size() ? liste.at(stelle + 1) : nullptr;
        // The submenu's own action enters the map under the submenu's name so that later submenus
        // can follow it.
        anker.insert(unter->objectName(), menue->insertMenu(davor, unter));
        for (const Eintrag& e : u.eintraege)
            neue_aktion(fenster, unter, e);
    }
}
