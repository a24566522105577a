/*
 * Lays out the table sheets: the participant table with its fight table, or for pools two pool
 * tables, the pool fights, a bracket of the final rounds and a place box. Blattfolge holds the
 * growing list of sheets and the running vertical position y. Every drawing step first asks
 * platz() for room, and when that opens a new sheet, y restarts below the new sheet's header.
 * tabelle() builds on this and repeats the head row on every continuation sheet. Names, places and
 * pool results are read from Listendaten and pooltabelle::ergebnisse as the list stands.
 */
#include "lists/druck/tabellenblatt.h"

#include "lists/druck/blattkopf.h"
#include "lists/druck/klammer.h"
#include "lists/druck/listendaten.h"
#include "lists/pooltabelle.h"

#include <optional>

using namespace druckrahmen;

namespace {

// Sheets of one part: a new sheet with its header when a row does not fit.
class Blattfolge {
public:
    // The constructor always opens a first sheet, so blaetter is never empty and blatt() can be
    // used right away.
    Blattfolge(const Listendaten& d, const QString& teil)
        : m_d(d)
        , m_teil(teil)
    {
        neues_blatt();
    }

    // The sheet now being filled; this relies on the first sheet that the constructor creates.
    Druckblatt& blatt() { return blaetter.last(); }
    // Top of the next free row in layout units; neues_blatt() resets it to the position that
    // blatt_rahmen returns below the header.
    double y = 0;

    // Makes room for `hoehe`; true when a new sheet was begun.
    bool platz(double hoehe)
    {
        // A block that ends exactly at inhalt_unten still fits on the current sheet.
        if (y + hoehe <= inhalt_unten)
            return false;
        neues_blatt();
        return true;
    }

    QList<Druckblatt> blaetter;

private:
    void neues_blatt()
    {
        Druckblatt b;
        b.teil = m_teil;
        blaetter.append(b);
        // The frame and header are drawn from m_d.kopf, and writing continues below them.
        y = blatt_rahmen(blaetter.last(), m_d.kopf);
    }

    // Held by reference, so the Listendaten must outlive the Blattfolge.
    const Listendaten& m_d;
    QString m_teil;
};

void ueberschrift(Blattfolge& f, const QString& text)
{
    // Asks for the heading plus two table rows, so a heading is not left alone at the foot of a
    // sheet without the head row and first row of its table.
    f.platz(zeile * 0.7 + 2 * tabellenzeile);
    f.blatt().text(QRectF(links, f.y, breite, zeile * 0.6), text, druckschrift(Schrift::Mittel), Qt::AlignLeft);
    f.y += zeile * 0.7;
}

// Rows with a head row that is repeated on a new sheet.
void tabelle(Blattfolge& f, const QList<Tabellenspalte>& spalten, const QStringList& koepfe,
             const QList<QStringList>& zeilen, const QList<bool>& namen)
{
    // The head row and the first data row are kept together on one sheet.
    f.platz(2 * tabellenzeile);
    tabellenzeile_malen(f.blatt(), f.y, spalten, koepfe, true);
    f.y += tabellenzeile;
    for (const QStringList& z : zeilen) {
        // When a data row opens a new sheet, the head row is drawn again above it.
        if (f.platz(tabellenzeile)) {
            tabellenzeile_malen(f.blatt(), f.y, spalten, koepfe, true);
            f.y += tabellenzeile;
        }
        tabellenzeile_malen(f.blatt(), f.y, spalten, z, false, namen);
        f.y += tabellenzeile;
    }
    // Half a line of space separates this table from whatever follows.
    f.y += zeile * 0.5;
}

QString punkte(const Ergebnisse& e)
{
    // A participant with no points either way gets a blank cell rather than "0:0"; plus 10 and
    // minus 0 gives "10:0".
    if (e.plus == 0 && e.minus == 0)
        return QString();
    return QString::number(e.plus) + QLatin1Char(':') + QString::number(e.minus);
}

QString siege(const Ergebnisse& e)
{
    // Zero wins also print as a blank cell.
    return e.siege == 0 ? QString() : QString::number(e.siege);
}

QString name_der_seite(const Listendaten& d, const std::optional<int>& stnr)
{
    // A side with no start number prints an empty name.
    return stnr ? d.name_verein_stnr(*stnr).name : QString();
}

// Fight table: "Nr.", the two fighters, "Erg.", "Zeit".
void kampftabelle(Blattfolge& f, const Listendaten& d, const QList<const Listenzeile*>& kaempfe)
{
    // Five columns as offset, width and optional alignment; they span 0 to 11, the same span as
    // the participant table.
    const QList<Tabellenspalte> spalten{{0, 0.8, Qt::AlignRight}, {0.8, 4}, {4.8, 4},
                                        {8.8, 1.2, Qt::AlignHCenter}, {10, 1, Qt::AlignHCenter}};
    const QString blau = QStringLiteral("Name (blau)");
    const QString weiss = QStringLiteral("Name (weiss)");
    const QStringList koepfe{QStringLiteral("Nr."), d.blau_oben ? blau : weiss, d.blau_oben ? weiss : blau,
                             QStringLiteral("Erg."), QStringLiteral("Zeit")};
    QList<QStringList> zeilen;
    for (const Listenzeile* k : kaempfe) {
        QString nr = QString::number(k->lpos);
        // a fight of two club mates is called first: its call order is one
        // hundred below the others' (position + 200)
        if (k->sort < k->lpos + 200)
            nr += QLatin1Char('*');
        // Open fights show blank slots for entering the score and time by hand.
        QString erg = QStringLiteral("__ : __");
        QString zeit = k->zeit.isEmpty() ? QStringLiteral("_ : __") : k->zeit;
        // For a decided fight, the winner's start number is matched against the two sides: a blue
        // win of wrtg "10" gives "10 : 0", a white win gives "0 : 10".
        if (k->entschieden()) {
            if (k->stnr > 0 && k->blau && k->stnr == *k->blau)
                erg = k->wrtg + QStringLiteral(" : 0");
            else if (k->stnr > 0 && k->weis && k->stnr == *k->weis)
                erg = QStringLiteral("0 : ") + k->wrtg;
            else
                erg.clear();  // closed without a winner (best of three)
        }
        // Deleted fights show "***" in place of the time.
        if (k->del > 0)
            zeit = QStringLiteral("***");
        zeilen.append({nr, name_der_seite(d, k->blau), name_der_seite(d, k->weis), erg, zeit});
    }
    // The two fighter columns are flagged as name columns for tabellenzeile_malen.
    tabelle(f, spalten, koepfe, zeilen, {false, true, true});
}

} // namespace

// One row per participant slot, 1001 up to 1000 + teilnehmer, followed by the fight table and, for
// best of three, a note below it.
QList<Druckblatt> tabellenblatt(const Listendaten& d)
{
    Blattfolge f(d, QString());
    const QList<Tabellenspalte> spalten{{0, 4}, {4, 4}, {8, 1, Qt::AlignHCenter}, {9, 1, Qt::AlignHCenter},
                                        {10, 1, Qt::AlignHCenter}};
    QList<QStringList> zeilen;
    for (int i = 1; i <= d.kopf.teilnehmer; ++i) {
        const int stnr = d.belegung(1000 + i);
        const NameVerein nv = d.name_verein_stnr(stnr);
        // The bound 9999 takes in every fight; a slot without a positive start number gets empty
        // results.
        const Ergebnisse e = stnr > 0 ? pooltabelle::ergebnisse(d.liste, stnr, 9999) : Ergebnisse{};
        const auto s = d.liste.starter.find(stnr);
        // The place comes from the participant's stored pltz, or stays blank when the start number
        // is not among the starters.
        zeilen.append({nv.name, nv.verein, siege(e), punkte(e), s != d.liste.starter.end() ? s->second.pltz : QString()});
    }
    tabelle(f,
            spalten,
            {QStringLiteral("Name, Vorname"), QStringLiteral("Verein/Verband"), QStringLiteral("Siege"),
             QStringLiteral("U-Bew."), QStringLiteral("Platz")},
            zeilen, {true, true});
    // A single participant has no fights, so no fight table is drawn.
    if (d.kopf.teilnehmer > 1)
        kampftabelle(f, d, d.kaempfe());
    if (d.ltyp() == QLatin1String("BESTOF3")) {
        f.platz(tabellenzeile);
        f.blatt().text(QRectF(links, f.y, breite, tabellenzeile),
                       QStringLiteral("Kampf 3 entfällt, wenn ein Judoka bereits 2 Kämpfe gewonnen hat"),
                       druckschrift(Schrift::Klein));
    }
    return f.blaetter;
}

QList<Druckblatt> poolblatt(const Listendaten& d)
{
    Blattfolge f(d, QString());
    // tabk is the last list position of the pool fights; template fights above it belong to the
    // final rounds.
    const int tabk = d.vorlage.tabk;
    const QList<Tabellenspalte> spalten{{0, 4}, {4, 4}, {8, 1, Qt::AlignHCenter}, {9, 1, Qt::AlignHCenter},
                                        {10, 1, Qt::AlignHCenter}};
    const QStringList koepfe{QStringLiteral("Name, Vorname"), QStringLiteral("Verein/Verband"), QStringLiteral("Siege"),
                             QStringLiteral("U-Bew."), QStringLiteral("Platz")};
    for (int pool = 1; pool <= 2; ++pool) {
        QList<QStringList> zeilen;
        // Pool A takes the odd slots and pool B the even ones; with maxt 10, A is 1001, 1003 …
        // 1009 and B is 1002 … 1010.
        for (int slot = 1000 + pool; slot <= 1000 + d.vorlage.maxt; slot += 2) {
            const int stnr = d.belegung(slot);
            if (stnr <= 0)
                continue;
            const NameVerein nv = d.name_verein_stnr(stnr);
            const Ergebnisse e = pooltabelle::ergebnisse(d.liste, stnr, tabk);
            // the pool place: the one pool place row of the participant
            QString platz;
            // Pool places are stored as list rows 5001–5999, with the place in the last two
            // digits: 5003 gives "3.". Only exactly one such row shows a place; none or several
            // leave the cell blank.
            int treffer = 0;
            for (const auto& [lpos, z] : d.liste.zeilen)
                if (lpos > 5000 && lpos < 6000 && z.stnr == stnr) {
                    platz = QString::number(lpos % 100) + QLatin1Char('.');
                    ++treffer;
                }
            zeilen.append({nv.name, nv.verein, siege(e), punkte(e), treffer == 1 ? platz : QString()});
        }
        ueberschrift(f, pool == 1 ? QStringLiteral("Pool A") : QStringLiteral("Pool B"));
        tabelle(f, spalten, koepfe, zeilen, {true, true});
    }
    QList<const Listenzeile*> poolkaempfe;
    // Only pool fights with both sides filled by positive start numbers are listed.
    for (const Listenzeile* k : d.kaempfe())
        if (k->lpos <= tabk && k->blau.value_or(-1) > 0 && k->weis.value_or(-1) > 0)
            poolkaempfe.append(k);
    kampftabelle(f, d, poolkaempfe);

    QList<int> endrunde;
    for (const auto& [lpos, k] : d.vorlage.kaempfe)
        if (lpos > tabk)
            endrunde.append(lpos);
    // Without final rounds in the template, the sheets end after the pool fights.
    if (endrunde.isEmpty())
        return f.blaetter;
    // Room for six lines of bracket plus a four-row place box and its gap is asked for, so the
    // bracket does not start cramped at the foot of a sheet.
    const double kasten = platzkasten_hoehe(4) + zeile * 0.5;
    f.platz(6 * zeile + kasten);
    Klammeroptionen o;
    // The bracket may use the space down to where the place box must begin; the call returns where
    // the bracket ends.
    const double ende = klammer_auslegen(f.blatt(), d, endrunde, f.y, inhalt_unten - kasten, o);
    // The box goes half a line below the bracket, but is pulled up when needed so that it still
    // ends by inhalt_unten.
    platzkasten(f.blatt(), d, 4, std::min(ende + zeile * 0.5, inhalt_unten - platzkasten_hoehe(4)));
    return f.blaetter;
}

double platzkasten_hoehe(int zeilen)
{
    // One head row plus one row per place: 4 places take 5 row heights.
    return (zeilen + 1) * tabellenzeile;
}

double platzkasten(Druckblatt& blatt, const Listendaten& d, int zeilen, double oben)
{
    // The loop below caps the box at these eight labels, whatever `zeilen` asks for.
    static const char* const reihen[] = {"1.", "2.", "3.", "3.", "5.", "5.", "7.", "7."};
    QList<QStringList> inhalt;
    QList<bool> belegt;
    for (int i = 0; i < zeilen && i < 8; ++i) {
        inhalt.append({QString::fromLatin1(reihen[i]), QString(), QString()});
        belegt.append(false);
    }
    // the first participant with a place beginning with d takes the first row
    // of place d, the next one the next row
    for (const Platzierung& p : d.plaetze()) {
        for (int i = 0; i < inhalt.size(); ++i) {
            if (belegt[i] || inhalt[i][0].at(0) != p.platz.at(0))
                continue;
            const NameVerein nv = d.name_verein_stnr(p.stnr);
            inhalt[i][1] = nv.name;
            inhalt[i][2] = nv.verein;
            belegt[i] = true;
            break;
        }
    }
    // The box uses the right part of the width, from offset 4.6 to 11.
    const QList<Tabellenspalte> spalten{{4.6, 0.8, Qt::AlignHCenter}, {5.4, 3}, {8.4, 2.6}};
    double y = oben;
    // The head row sits at `oben`, and each place row sits one row height lower than the one
    // before.
    tabellenzeile_malen(blatt, y, spalten, {QStringLiteral("Platz"), QStringLiteral("Name, Vorname"),
                                            QStringLiteral("Verein/Verband")}, true);
    for (const QStringList& z : inhalt) {
        y += tabellenzeile;
        tabellenzeile_malen(blatt, y, spalten, z, false, {false, true, true});
    }
    // The height is based on the rows actually built, at most 8 plus the head.
    return platzkasten_hoehe(int(inhalt.size()));
}
