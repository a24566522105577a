#pragma once
// The participant prints of the main menu "Drucken" and of the clubs window:
// weigh cards, participant lists, weigh lists, entry-fee receipts and the
// lists of final fights. Single prints open the preview; a batch the user
// confirmed goes to the printer at once, one print job per card, list or
// receipt. Everything prints on the printer chosen for the program.

#include "core/kontext.h"
#include "reports/endkaempfe.h"

class QWidget;
class TfrmMain;

// "Startkarte einzeln": the participant in the main window's edit panel.
void startkarte_einzeln(Kontext& k, TfrmMain& haupt);
// "Startkarte nach Auswahl" (one job per card) and "... A4" (four per sheet).
void startkarten_nach_auswahl(Kontext& k, TfrmMain& haupt, bool a4);
// "Name und Gewicht": the participant list of the current search.
void teilnehmerliste_drucken(Kontext& k, TfrmMain& haupt);
// "Liste pro Gew.-Klasse": one participant list per weight class.
void teilnehmerlisten_je_gewichtsklasse(Kontext& k, TfrmMain& haupt);
// "Wiegelisten (komplett)" and "Wiegeliste (blanko)".
void wiegelisten_komplett(Kontext& k, TfrmMain& haupt);
void wiegeliste_blanko(Kontext& k, QWidget* eltern);
// "Startgeldbelege (komplett)" and "Startgeldbeleg (blanko)".
void startgeldbelege_komplett(Kontext& k, TfrmMain& haupt);
void startgeldbelege_blanko(Kontext& k, TfrmMain& haupt);
// "Liste Finalkämpfe" and "Liste Kampf um Platz3".
void endkaempfe_drucken(Kontext& k, QWidget* eltern, Endkampfart art);

// The clubs window: the receipt of a club (preview), and its weigh lists for
// `akid`, or for every age class when `akid` is empty; the lot number as typed.
void quittung_verein(Kontext& k, QWidget* eltern, const QString& los);
void wiegelisten_verein(Kontext& k, const QString& los, const QString& akid);
