#include "weighin/waage_protokoll.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"

Waageeinstellungen waage_einstellungen_lesen()
{
    const QString abschnitt = QStringLiteral("waage");
    Waageeinstellungen e;
    e.serial = ini_lesen(abschnitt, QStringLiteral("serial"));
    e.autom = ini_lesen(abschnitt, QStringLiteral("auto")) == QLatin1String("1");

    const QList<QPair<const char*, int*>> zahlen = {
        {"min", &e.min}, {"max", &e.max}, {"timeout", &e.timeout}, {"timer", &e.timer}};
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

void Empfangspuffer::zeichen(char c)
{
    if (c == 'W') {
        m_text = QStringLiteral("W");
        return;
    }
    if (m_text.isEmpty())
        return;
    const bool erlaubt = c == ' ' || c == ',' || (c >= '0' && c <= '9') || c == 'g' || c == 'k';
    if (erlaubt)
        m_text += QLatin1Char(c);
}

QString gewicht_aus_antwort(const QString& puffer)
{
    QString zahl;
    for (qsizetype i = puffer.size() - 1; i >= 0; --i) {
        const QChar c = puffer.at(i);
        if (c == QLatin1Char(' ') && !zahl.isEmpty())
            break;
        if (c == QLatin1Char(',') || c.isDigit())
            zahl.prepend(c);
    }
    return zahl;
}

void gewicht_pruefen(const QString& zahl, const Waageeinstellungen& e, Waagenergebnis& ergebnis)
{
    ergebnis.gewicht.clear();
    if (zahl.isEmpty() || zahl.count(QLatin1Char(',')) > 1)
        return;
    QString punkt = zahl;
    punkt.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = punkt.toDouble(&ok);
    if (!ok)
        return;
    if (wert > e.max || wert < e.min) {
        ergebnis.meldungen.append(31035);
        return;
    }
    ergebnis.gewicht = reell_text(wert, 1);
}
