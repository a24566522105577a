/*
 * Gives how wide a text column may be and turns a value that is too long into a protocol text.
 */
#include "exchange/feldbreiten.h"

#include <QHash>

int feldbreite(const QString& spalte)
{
    static const QHash<QString, int> breiten{
        {QStringLiteral("WKBEZ"), 60},  {QStringLiteral("WKORT"), 60},  {QStringLiteral("WKLTG"), 60},
        {QStringLiteral("WKTEXT"), 60}, {QStringLiteral("AKAKID"), 20}, {QStringLiteral("AKTEXT"), 20},
        {QStringLiteral("AKGEWT"), 20}, {QStringLiteral("AKMW"), 20},   {QStringLiteral("GKAKID"), 20},
        {QStringLiteral("GKGEWK"), 10}, {QStringLiteral("GKTEXT"), 80}, {QStringLiteral("VENAME"), 30},
        {QStringLiteral("VENAME_UPC"), 30}, {QStringLiteral("VEVERB"), 20}, {QStringLiteral("VEORT"), 30},
        {QStringLiteral("VETEXT"), 60}, {QStringLiteral("STNAME"), 30}, {QStringLiteral("STVNAM"), 30},
        {QStringLiteral("STAKID"), 20}, {QStringLiteral("STGEWK"), 10}, {QStringLiteral("STPLTZ"), 10},
        {QStringLiteral("STTEXT"), 20}, {QStringLiteral("VLNAME"), 100}, {QStringLiteral("VLVERN"), 100},
        {QStringLiteral("VLNAME_UPC"), 100}, {QStringLiteral("VLVERB"), 20},
    };
    // The lookup is upper-cased, so "veName" finds VENAME; an unknown column gives 0.
    return breiten.value(spalte.toUpper(), 0);
}

QString breite_pruefen(const QString& spalte, const QString& wert)
{
    const int breite = feldbreite(spalte);
    // Width 0 means no check. Otherwise VEVERB (20) with 25 characters gives "VEVERB länger als 20
    // Zeichen", with the column name written as passed.
    if (breite <= 0 || wert.size() <= breite)
        return QString();
    return spalte + QStringLiteral(" länger als ") + QString::number(breite) + QStringLiteral(" Zeichen");
}
