/*
 * Builds the entry-fee receipt of one club from the competition head, the lookup table
 * "Startgeldbeleg" and the club row with the given lot number. When no club is found, the receipt
 * is left blank with lines to write on. losnummern lists the lot numbers so receipts can be
 * printed club by club.
 */
#include "reports/startgeldbeleg.h"

#include "core/hilfen.h"
#include "reports/kopf.h"

namespace {

const QString tabelle = QStringLiteral("Startgeldbeleg");

QString betrag_text(Tdm& dm, int cent)
{
    // The fee is in cents, so 2500 is passed to reell_text as 25.0 with two decimals. A fee of 0
    // or less prints the blank line instead.
    QString betrag = cent > 0 ? reell_text(cent / 100.0, 2) + QStringLiteral(" EUR") : QStringLiteral(" __________,- EUR");
    // The label stored under BETRAG, right-trimmed, goes before the amount, followed by two
    // blanks.
    if (const auto satz = dm.lies_tabsatz(tabelle, QStringLiteral("BETRAG")))
        betrag = rtrim(satz->bez) + QStringLiteral("  ") + betrag;
    return betrag;
}

} // namespace

std::optional<Startgeldbeleg> lies_startgeldbeleg(Tdm& dm, int wknr, const QString& los)
{
    const auto kopf = lies_listenkopf(dm, wknr);
    if (!kopf)
        return std::nullopt;
    Startgeldbeleg b;
    b.bezeichnung = kopf->bezeichnung;
    // There are always four head lines, an empty one for each missing key, so the layout keeps its
    // lines.
    for (int i = 1; i <= 4; ++i) {
        const auto satz = dm.lies_tabsatz(tabelle, QStringLiteral("KOPF") + QString::number(i));
        b.kopf.append(satz ? satz->bez : QString());
    }
    b.ort_datum = kopf->ort + QStringLiteral(", den ") + kopf->datum;

    bool zahl = false;
    // A lot text that is not a whole number is looked up as lot 0.
    int nummer = los.trimmed().toInt(&zahl);
    if (!zahl)
        nummer = 0;
    auto q = dm.abfrage(Sql("select * from Vereine where  VEWKNR = ? and VELOS = ?", {wknr, nummer}));
    if (!q)
        return std::nullopt;
    int cent = 0;
    // Only the first matching club row is used.
    if (q->next()) {
        b.verein_gefunden = true;
        b.verein = q->value(QStringLiteral("VENAME")).toString();
        b.los = QStringLiteral("LosNr. ") + QString::number(nummer);
        const int anzahl = q->value(QStringLiteral("VEANZA")).toInt();
        if (anzahl > 0)
            b.anzahl = QStringLiteral("Anzahl Teilnehmer: ") + QString::number(anzahl);
        // VESGLD is read as cents, since betrag_text divides it by 100.
        cent = q->value(QStringLiteral("VESGLD")).toInt();
    } else {
        b.verein = QStringLiteral("_____________________________________________");
    }
    b.betrag = betrag_text(dm, cent);

    // TEXT keys are sorted as text, so "TEXT10" comes before "TEXT2".
    auto texte = dm.abfrage(Sql("select TPKEY, TPBEZ from TABPOS where TPFIRM = '000' and TPTAB = ?"
                                " and TPKEY like 'TEXT%' order by TPKEY",
                                {tabelle}));
    if (!texte)
        return std::nullopt;
    while (texte->next())
        b.texte.append(texte->value(1).toString());
    return b;
}

std::optional<QList<int>> losnummern(Tdm& dm, int wknr)
{
    auto q = dm.abfrage(Sql("select VELOS from Vereine where VEWKNR = ? order by VELOS", {wknr}));
    if (!q)
        return std::nullopt;
    QList<int> liste;
    while (q->next())
        liste.append(q->value(0).toInt());
    return liste;
}
