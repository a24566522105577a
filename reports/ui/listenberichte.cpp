/*
 * Turns evaluation data into Bericht tables. Each builder sets the report name, the title lines,
 * the columns with width and alignment, and rows of strings in column order. Some rows have fewer
 * cells than there are columns, such as the participant rows and the second line of each final
 * fight.
 */
#include "reports/ui/listenberichte.h"

namespace {

Berichtsspalte rechts(const QString& titel, double breite)
{
    return {titel, breite, Qt::AlignRight};
}

Berichtsspalte links(const QString& titel, double breite)
{
    return {titel, breite, Qt::AlignLeft};
}

} // namespace

Bericht teamwertung_bericht(const Listenkopf& kopf, const QString& akid, int vereine, const QList<Teamzeile>& zeilen)
{
    Bericht b;
    b.name = QStringLiteral("Teamwertung");
    // "*" stands for all age classes and adds no class to the title.
    b.titel = {kopf.bezeichnung,
               akid == QLatin1String("*") ? QStringLiteral("Teamwertung") : QStringLiteral("Teamwertung ") + akid,
               kopf.datum_ort(), QString::number(vereine) + QStringLiteral(" Vereine")};
    b.spalten = {rechts(QStringLiteral("Platz"), 16), links(QStringLiteral("Verein"), 80),
                 links(QStringLiteral("Verband"), 55), rechts(QStringLiteral("Punkte"), 22)};
    QList<int> punkte;
    for (const Teamzeile& z : zeilen)
        punkte.append(z.punkte);
    // Places are matched to rows by index, so teamplaetze must return one text for each row, in
    // the same order.
    const QStringList plaetze = teamplaetze(punkte);
    for (int i = 0; i < zeilen.size(); ++i)
        b.zeilen.append({plaetze.at(i), zeilen.at(i).verein, zeilen.at(i).verband, QString::number(zeilen.at(i).punkte)});
    return b;
}

Bericht medaillen_bericht(const Listenkopf& kopf, const Medaillenspiegel& spiegel)
{
    Bericht b;
    b.name = QStringLiteral("Medaillenspiegel");
    // The empty string keeps a blank title line between the heading and the date and place.
    b.titel = {kopf.bezeichnung, QStringLiteral("Medaillenspiegel"), QString(), kopf.datum_ort(),
               QString::number(spiegel.teilnehmer) + QStringLiteral(" Teilnehmer")};
    // The count columns take the places 1, 2, 3, 5 and 7 from p1 to p7, and a participant count
    // closes each row.
    b.spalten = {links(QStringLiteral("Verband"), 85), rechts(QStringLiteral("1."), 15), rechts(QStringLiteral("2."), 15),
                 rechts(QStringLiteral("3."), 15), rechts(QStringLiteral("5."), 15), rechts(QStringLiteral("7."), 15),
                 rechts(QStringLiteral("Teiln."), 20)};
    for (const Medaillenzeile& z : spiegel.zeilen)
        b.zeilen.append({z.verband, QString::number(z.p1), QString::number(z.p2), QString::number(z.p3),
                         QString::number(z.p5), QString::number(z.p7), QString::number(z.teilnehmer)});
    return b;
}

Bericht teilnehmerliste_bericht(const Listenkopf& kopf, const QList<Teilnehmerzeile>& zeilen,
                                const QString& auswahlzeile)
{
    Bericht b;
    b.name = QStringLiteral("Teilnehmerliste");
    b.titel = {kopf.bezeichnung, QStringLiteral("Teilnehmerliste"), kopf.datum_ort(),
               QString::number(zeilen.size()) + QStringLiteral(" Teilnehmer")};
    // The selection line is only added when search fields were filled, so an unfiltered list has
    // four title lines.
    if (!auswahlzeile.isEmpty())
        b.titel.append(auswahlzeile);
    b.spalten = {links(QStringLiteral("Name, Vorname"), 55), links(QStringLiteral("Verein/Verband"), 60),
                 links(QStringLiteral("Gew.-Kl."), 20), links(QStringLiteral("OK"), 12),
                 links(QStringLiteral("Bemerkung"), 36)};
    // Only three cells are filled, so the OK and Bemerkung columns stay empty for ticks and notes
    // by hand.
    for (const Teilnehmerzeile& z : zeilen)
        b.zeilen.append({z.name, z.verein, z.gewichtsklasse});
    return b;
}

Bericht endkaempfe_bericht(const Listenkopf& kopf, const QList<Endkampf>& kaempfe)
{
    Bericht b;
    b.name = QStringLiteral("Finalkämpfe");
    b.titel = {kopf.bezeichnung, QStringLiteral("Finalkämpfe"), kopf.datum_ort()};
    b.spalten = {links(QStringLiteral("Gew.-Kl."), 15), links(QStringLiteral("Kampf"), 28),
                 rechts(QStringLiteral("Pos."), 10), links(QStringLiteral("Blau"), 46), links(QString(), 4),
                 links(QStringLiteral("Weiß"), 46), links(QStringLiteral("Zeit"), 13), rechts(QStringLiteral("Wertung"), 20)};
    for (const Endkampf& k : kaempfe) {
        b.zeilen.append({k.gewichtsklasse, k.beschreibung, QString::number(k.lpos), k.blau, QStringLiteral("-"),
                         k.weiss, k.zeit, k.wertung});
        // Each fight takes two rows. The second row puts the clubs under the fighters' names in
        // the Blau and Weiß columns and leaves the rest empty.
        b.zeilen.append({QString(), QString(), QString(), k.blau_verein, QString(), k.weiss_verein});
    }
    return b;
}
