/*
 * Binds menu items, found by object name, to the print and evaluation functions, and fills the
 * clubs window's callbacks in the shared context. Every action captures the context by reference
 * and the main window by pointer, so both must stay alive as long as the menus can fire. Each
 * action only calls into the print functions, which read their own data and report their own
 * failures.
 */
#include "reports/ui/berichte_anbindung.h"

#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "reports/kopf.h"
#include "core/medaillenspiegel.h"
#include "reports/ui/formular.h"
#include "reports/ui/listenberichte.h"
#include "reports/ui/teilnehmerdrucke.h"
#include "reports/ui/tfrmdokumente.h"
#include "reports/ui/tfrmteamwertung.h"
#include "reports/ui/urkunden_drucken.h"

#include <QLineEdit>

void medaillenspiegel_zeigen(Kontext& k, QWidget* eltern)
{
    // The medal table is only read when the header read succeeds, so a failure of either read
    // shows message 19902 just once.
    const auto kopf = lies_listenkopf(k.dm, k.lw.wknr());
    const auto spiegel = kopf ? lies_medaillenspiegel(k.dm, k.lw.wknr()) : std::optional<Medaillenspiegel>();
    if (!spiegel) {
        meldung(19902);
        return;
    }
    // The preview opens with the print target chosen in the runtime values.
    auftrag_zeigen(druckauftrag(medaillen_bericht(*kopf, *spiegel)), eltern, gewaehltes_druckziel(k.lw));
}

void reports_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    // Wraps the name conversion, so each line below gives only the object name and the action.
    const auto verbinde = [h](const char* name, const std::function<void()>& aktion) {
        h->verbinde(QString::fromLatin1(name), aktion);
    };
    verbinde("mnuStartkarteEinzeln", [&k, h] { startkarte_einzeln(k, *h); });
    verbinde("mnuStartkarteAuswahl", [&k, h] { startkarten_nach_auswahl(k, *h, false); });
    verbinde("mnuStartkarteAuswahlA4", [&k, h] { startkarten_nach_auswahl(k, *h, true); });
    verbinde("mnuTeilnehmerNameGewicht", [&k, h] { teilnehmerliste_drucken(k, *h); });
    verbinde("mnuTeilnehmerProGewichtsklasse", [&k, h] { teilnehmerlisten_je_gewichtsklasse(k, *h); });
    verbinde("mnuWiegelistenKomplett", [&k, h] { wiegelisten_komplett(k, *h); });
    verbinde("mnuWiegelisteBlanko", [&k, h] { wiegeliste_blanko(k, h); });
    verbinde("mnuStartgeldbelegeKomplett", [&k, h] { startgeldbelege_komplett(k, *h); });
    verbinde("mnuStartgeldbelegBlanko", [&k, h] { startgeldbelege_blanko(k, *h); });
    verbinde("mnuListeFinalkaempfe", [&k, h] { endkaempfe_drucken(k, h, Endkampfart::Finale); });
    verbinde("mnuListeKampfPlatz3", [&k, h] { endkaempfe_drucken(k, h, Endkampfart::Platz3); });
    verbinde("mnuUrkundeEinzeln", [&k, h] { Urkundeeinzeln1Click(k, *h); });
    // The document window is created on the stack at each click and shown modally, so it is
    // destroyed when the dialog closes.
    verbinde("mnuUrkundeAuswahl", [&k, h] {
        TfrmDokumente fenster(k, h);
        zeige_modal(fenster);
    });
    verbinde("mnuTeamwertung", [&k, h] {
        TfrmTeamwertung fenster(k, h);
        zeige_modal(fenster);
    });
    verbinde("mnuMedaillenspiegel", [&k, h] { medaillenspiegel_zeigen(k, h); });

    // The clubs window prints for the age class in the main window's search field.
    k.fenster.quittung_verein = [&k](QWidget* eltern, const QString& los) { quittung_verein(k, eltern, los); };
    // The age-class field is read at click time, not at wiring time, so the current search
    // applies. If no such field exists, an empty age class is passed.
    k.fenster.wiegelisten_verein = [&k, h](const QString& los) {
        const QLineEdit* feld = h->findChild<QLineEdit*>(QStringLiteral("edtAuswAKID"));
        wiegelisten_verein(k, los, feld ? feld->text() : QString());
    };
}
