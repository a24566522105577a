/*
 * Connects the weigh-in window to the participant desk of the main window. waage_anbinden creates
 * one TfrmWaage, hooks a Waagenfeld filter onto the desk's edtGEWN field when that field exists,
 * and binds two menu actions by name. wiegen_schleife and gewicht_von_waage both write into the
 * desk's Satzsteuerung, which does the saving and cancelling.
 */
#include "weighin/ui/waage_anbindung.h"

#include "core/ui/modal.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "weighin/ui/tfrmeinteilung.h"
#include "weighin/ui/tfrmwaage.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// The double click on the desk's weight field.
class Waagenfeld : public QObject {
public:
    // Parented to the field, so the filter is deleted along with the field; the desk and window it
    // refers to must live at least as long.
    Waagenfeld(QLineEdit* feld, Teilnehmerpult& pult, TfrmWaage& waage)
        : QObject(feld)
        , m_pult(pult)
        , m_waage(waage)
    {
        feld->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        // Every other event passes on untouched; the double click itself is consumed, so the line
        // edit never receives it.
        if (ereignis->type() != QEvent::MouseButtonDblClick)
            return false;
        gewicht_von_waage(m_pult, m_waage);
        return true;
    }

private:
    Teilnehmerpult& m_pult;
    TfrmWaage& m_waage;
};

} // namespace

void wiegen_schleife(Kontext& k, Teilnehmerpult& pult, TfrmWaage& waage)
{
    Satzsteuerung& s = pult.steuerung();
    // Both conditions must hold: a changed but empty record is replaced by the new one.
    if (s.geaendert() && !s.leer())
        return;
    for (;;) {
        s.neuer_satz();
        // Cleared before each showing; only if it is true again once the modal window has closed
        // is a participant taken over.
        k.lw.wiegen_aktiv = false;
        zeige_modal(waage);
        if (!k.lw.wiegen_aktiv) {
            s.abbrechen();
            return;
        }
        const Neuzugang& n = waage.neuzugang();
        s.setze(QStringLiteral("STAKID"), n.akid);
        s.setze(QStringLiteral("STNAME"), n.name);
        s.setze(QStringLiteral("STVNAM"), n.vorname);
        s.setze(QStringLiteral("STGEWK"), n.gewk);
        s.setze(QStringLiteral("STGEWN"), n.gewicht);
        s.setze(QStringLiteral("STLOS"), n.los);
        s.setze(QStringLiteral("STJG"), n.jahrgang);
        s.speichern();
        // A return of 0 is taken as a failed save, which ends the loop with the flag cleared.
        if (pult.gespeichert() == 0) {
            k.lw.wiegen_aktiv = false;
            return;
        }
    }
}

void gewicht_von_waage(Teilnehmerpult& pult, TfrmWaage& waage)
{
    // An empty text means nothing was read, and the desk stays as it was.
    const QString gewicht = waage.auslesen_waage();
    if (gewicht.isEmpty())
        return;
    Satzsteuerung& s = pult.steuerung();
    s.setze(QStringLiteral("STGEWN"), gewicht);
    // The class comes from the new weight and the desk's age class; when none fits, the old weight
    // class stays beside the new weight.
    const QString gewk = waage.get_gewKlasse(gewicht, s.text(QStringLiteral("STAKID")));
    if (!gewk.isEmpty())
        s.setze(QStringLiteral("STGEWK"), gewk);
    s.aendern();
}

void waage_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    // Created once with the main window as parent, so the same instance serves every weigh-in and
    // double click.
    auto* waage = new TfrmWaage(k, &hauptfenster);
    Teilnehmerpult* pult = &hauptfenster.pult();
    if (auto* feld = pult->findChild<QLineEdit*>(QStringLiteral("edtGEWN")))
        new Waagenfeld(feld, *pult, *waage);
    hauptfenster.verbinde(QStringLiteral("mnuWiegen"), [&k, pult, waage] { wiegen_schleife(k, *pult, *waage); });
    hauptfenster.verbinde(QStringLiteral("mnuEinteilungGewichtsklassen"), [&k, pult, &hauptfenster] {
        // Unlike the weigh-in window, the division window is built anew on the stack for each
        // call.
        TfrmEinteilung fenster(k, &hauptfenster);
        zeige_modal(fenster);
        pult->daten_lesen();
    });
}
