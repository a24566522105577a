/*
 * Checks and fills the class fields of the draw and list windows. The check functions reject a
 * blank entry, run the class search and pass its result to pruefen, which takes the found code or,
 * for several matches, asks the window's picker. The choose functions open the picker directly. On
 * success both paths write the chosen code into the field, so the field then holds the stored code
 * rather than the typed text.
 */
#include "lists/ui/klassenfelder.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "lists/klassensuche.h"

#include <QLineEdit>

namespace {

bool pruefen(QLineEdit* feld, const Klassensuche& suche, const std::function<QString(const QString&)>& picker,
             bool melden, int meldung_nr)
{
    QString code = suche.code;
    // The picker's choice replaces the search code only when the search found several classes and
    // messages are wanted; its filter is "%" plus the trimmed entry.
    if (suche.treffer == Klassentreffer::Mehrere && melden && picker)
        code = picker(QLatin1Char('%') + rtrim(feld->text()));
    // An empty code fails, whether it comes from the search or from the picker, and shows the
    // given message only when melden is set.
    if (code.isEmpty()) {
        if (melden)
            meldung(meldung_nr);
        return false;
    }
    feld->setText(code);
    return true;
}

} // namespace

bool altersklasse_pruefen(Kontext& k, QLineEdit* feld, bool melden)
{
    if (rtrim(feld->text()).isEmpty()) {
        if (melden)
            meldung(31002);
        return false;
    }
    return pruefen(feld, altersklasse_suchen(k.dm, k.lw.wknr(), feld->text()), k.fenster.matchcode_altersklassen,
                   melden, 31002);
}

bool gewichtsklasse_pruefen(Kontext& k, const QString& akid, QLineEdit* feld, bool melden)
{
    if (rtrim(feld->text()).isEmpty()) {
        if (melden)
            meldung(31003);
        return false;
    }
    std::function<QString(const QString&)> picker;
    if (k.fenster.matchcode_gewichtsklassen)
        picker = [&](const QString& filter) { return k.fenster.matchcode_gewichtsklassen(akid, filter); };
    return pruefen(feld, gewichtsklasse_suchen(k.dm, k.lw.wknr(), akid, feld->text()), picker, melden, 31003);
}

namespace {

bool waehlen(QLineEdit* feld, const std::function<QString(const QString&)>& picker)
{
    if (!picker)
        return false;
    const QString code = picker(rtrim(feld->text()));
    if (code.isEmpty())
        return false;
    feld->setText(code);
    return true;
}

} // namespace

bool altersklasse_waehlen(Kontext& k, QLineEdit* feld)
{
    return waehlen(feld, k.fenster.matchcode_altersklassen);
}

bool gewichtsklasse_waehlen(Kontext& k, const QString& akid, QLineEdit* feld)
{
    if (!k.fenster.matchcode_gewichtsklassen)
        return false;
    return waehlen(feld, [&](const QString& filter) { return k.fenster.matchcode_gewichtsklassen(rtrim(akid), filter); });
}
