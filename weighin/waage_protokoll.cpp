/*
 * Holds the scale protocol apart from the port. It covers the settings of the waage section, the
 * receive buffer that cuts one reading out of the character stream, the parser that turns a
 * reading into a typed value, and the check that turns that value into a weight text or a message.
 * waage_auslesen feeds each received character to Empfangspuffer::zeichen, then hands its text to
 * waagenwert_lesen and the result to gewicht_pruefen.
 */
#include "weighin/waage_protokoll.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/zahleingaben.h"

Waageeinstellungen waage_einstellungen_lesen()
{
    const QString abschnitt = QStringLiteral("waage");
    Waageeinstellungen e;
    e.serial = ini_lesen(abschnitt, QStringLiteral("serial"));
    // Only exactly "1" turns automatic mode on; any other text leaves it off.
    e.autom = ini_lesen(abschnitt, QStringLiteral("auto")) == QLatin1String("1");

    const QList<QPair<const char*, int*>> zahlen = {
        {"min", &e.min}, {"max", &e.max}, {"timeout", &e.timeout}, {"timer", &e.timer}};
    // The order matters: a non-numeric max, for example, keeps the default max, timeout and timer,
    // while min has already been taken.
    for (const auto& [schluessel, ziel] : zahlen) {
        bool ok = false;
        const int wert = ini_lesen(abschnitt, QString::fromLatin1(schluessel)).toInt(&ok);
        if (!ok) {
            // this one and the ones after it keep their defaults
            e.ini_fehler = true;
            break;
        }
        *ziel = wert;
    }
    return e;
}

namespace {

// Far longer than any scale's reading ("W" + blanks + value + "kg").
constexpr qsizetype laengste_ablesung = 64;

} // namespace

void Empfangspuffer::zeichen(char c)
{
    // Each 'W' starts the reading afresh and drops what came before, so a broken earlier reading
    // never mixes into the next one.
    if (c == 'W') {
        m_text = QStringLiteral("W");
        return;
    }
    // Characters before the first 'W' are ignored.
    if (m_text.isEmpty())
        return;
    const auto u = static_cast<unsigned char>(c);
    // Control characters such as CR and LF are dropped, so they never stand between the value and
    // "kg".
    if (u < 0x20 || u == 0x7f)
        return;
    m_text += QChar::fromLatin1(c);
    // A text that grows past the limit is thrown away, and the buffer waits for the next 'W'.
    if (m_text.size() > laengste_ablesung)
        m_text.clear();
}

Waagenwert waagenwert_lesen(const QString& puffer)
{
    Waagenwert w;
    QString rumpf = puffer;
    if (rumpf.startsWith(QLatin1Char('W')))
        rumpf.remove(0, 1);
    if (rumpf.endsWith(QLatin1String("kg")))
        rumpf.chop(2);
    // For example, "W   -  12.5kg" loses W and kg and splits into "-" and "12.5"; the last word is
    // the value.
    const QStringList woerter = rumpf.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (woerter.isEmpty())
        return w;
    QString wert = woerter.last();
    if (wert.contains(QLatin1String("OL"), Qt::CaseInsensitive)) {
        w.art = Waagenwert::Art::Ueberlast;
        return w;
    }
    // the sign in front of the value, or standing alone before it
    bool negativ = woerter.size() > 1 && woerter.at(woerter.size() - 2) == QLatin1String("-");
    // A sign on the value overrides a standalone one: "- +12.5" reads as positive.
    if (wert.startsWith(QLatin1Char('-')) || wert.startsWith(QLatin1Char('+'))) {
        negativ = wert.startsWith(QLatin1Char('-'));
        wert.remove(0, 1);
    }
    const auto kg = dezimal_lesen(wert);
    if (!kg)
        return w;
    // A minus on zero still counts as a weight, so "-0.0" reads as 0 kg.
    w.art = negativ && *kg > 0 ? Waagenwert::Art::Negativ : Waagenwert::Art::Gewicht;
    w.kg = *kg;
    return w;
}

void gewicht_pruefen(const Waagenwert& wert, const Waageeinstellungen& e, Waagenergebnis& ergebnis)
{
    // Cleared first, so every early return leaves a message and no weight.
    ergebnis.gewicht.clear();
    switch (wert.art) {
    case Waagenwert::Art::Negativ:
        ergebnis.meldungen.append(31090);
        return;
    case Waagenwert::Art::Ueberlast:
        ergebnis.meldungen.append(31091);
        return;
    case Waagenwert::Art::Unlesbar:
        ergebnis.meldungen.append(31092);
        return;
    case Waagenwert::Art::Gewicht:
        break;
    }
    // Both bounds are inclusive: with a max of 150, a reading of 150.0 passes and 150.1 gives
    // 31035.
    if (wert.kg > e.max || wert.kg < e.min) {
        ergebnis.meldungen.append(31035);
        return;
    }
    ergebnis.gewicht = reell_text(wert.kg, 1);
}
