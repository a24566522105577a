/*
 * Lays out bracket trees on a sheet. Klammerbau builds nodes by recursing from each root through
 * the template's blue and white references. A fight listed for the sheet becomes an inner node.
 * Any other position becomes a leaf that takes one entry row: a slot, a fight printed elsewhere,
 * or a fight already visited. From the deepest column it derives column edges, row spacing and a
 * font factor, then paints every node. wurzeln, baum and eintraege answer the same tree questions
 * without drawing, for packing trees onto sheets.
 */
#include "lists/druck/klammer.h"

#include "lists/druck/blattkopf.h"
#include "lists/druck/listendaten.h"
#include "lists/fortschreibung.h"

#include <QFontMetricsF>

#include <algorithm>
#include <set>
#include <vector>

using namespace druckrahmen;

namespace {

bool ist_kampf(int pos)
{
    // Positions 1 to 999 are fights; slots use higher numbers.
    return pos > 0 && pos < 1000;
}

// Entry lines may be at most this close before names and clubs would touch.
constexpr double mindestabstand = 700;
// Caps the entry-row spacing at 1.15 row units (about 960), so a small bracket is not stretched
// over the whole sheet.
constexpr double groesster_abstand = zeile * 1.15;

struct Knoten {
    int pos = 0;
    bool kampf = false;
    // A fight sits one column right of its deeper child fight; a leaf sits in the column just left
    // of the fight that takes it.
    int spalte = 0;
    double zeile = 0;  // in entry rows from the top
    int blau = -1, weis = -1;  // indices of the children
};

class Klammerbau {
public:
    Klammerbau(Druckblatt& blatt, const Listendaten& daten, const QList<int>& kaempfe, const Klammeroptionen& o)
        : m_blatt(blatt)
        , m_d(daten)
        , m_auf_blatt(kaempfe.cbegin(), kaempfe.cend())
        , m_o(o)
    {
    }

    double auslegen(const QList<int>& kaempfe, double oben, double unten)
    {
        QList<int> w = wurzeln(m_d.vorlage, kaempfe);
        // Sorting descending and then sorting the remainder ascending moves only the highest root
        // to the front: roots 3, 7, 9 become 9, 3, 7.
        if (m_o.finale_zuerst && !w.isEmpty()) {
            std::sort(w.begin(), w.end(), std::greater<int>());
            std::sort(w.begin() + 1, w.end());
        }
        double zeilen = 0;
        std::vector<int> baeume;
        for (int i = 0; i < w.size(); ++i) {
            // zeilen is the running row counter: bauen advances it by 1 per leaf, and half a row
            // separates consecutive trees.
            if (i > 0)
                zeilen += 0.5;  // a little room between two trees
            baeume.push_back(bauen(w.at(i), zeilen));
        }
        if (baeume.empty())
            return oben;
        int spalten = 0;
        bool plaetze = false;
        for (const Knoten& k : m_knoten) {
            spalten = std::max(spalten, k.spalte);
            if (k.kampf && platzcode(k.pos))
                plaetze = true;
        }
        // Entry column wider than the round columns; room for "1." at the right.
        const double reserve = plaetze ? 0.35 : 0;
        // The entry column is 1.5 units wide, each round column 1 unit, plus 0.35 for place
        // labels. With deepest column 3 and places, the unit is breite / 4.85.
        const double einheit = breite / (1.5 + spalten + reserve);
        // Edges for columns 0 to spalten + 1, so m_x[spalte + 1] exists even for the deepest
        // fight.
        for (int c = 0; c <= spalten + 1; ++c)
            m_x.push_back(links + (c == 0 ? 0 : (1.5 + (c - 1)) * einheit));
        m_rechts = m_x.back() + reserve * einheit;

        // Spacing is the free height per row, capped. For 20000 free over 16 rows, 1250 is capped
        // to about 960 and m_f = 1. For 40 rows, the spacing is 500 and m_f = 500 / 700 ≈ 0.71,
        // which shrinks fonts and boxes.
        const double abstand = std::min(groesster_abstand, (unten - oben) / std::max(1.0, zeilen));
        m_f = std::min(1.0, abstand / mindestabstand);
        m_oben = oben;
        m_abstand = abstand;
        for (const Knoten& k : m_knoten)
            malen(k);
        return oben + zeilen * abstand;
    }

private:
    int platzcode(int pos) const
    {
        const Kampfdef* k = m_d.vorlage.kampf(pos);
        // The place is the lower three digits of sieg when its thousands part equals 9; otherwise,
        // or for an unknown position, it is 0.
        return k && k->sieg / 1000 == 9 ? k->sieg % 1000 : 0;
    }

    int bauen(int pos, double& zeilen)
    {
        Knoten k;
        k.pos = pos;
        const Kampfdef* def = m_d.vorlage.kampf(pos);
        // Each listed fight is expanded only once; a second reference to it becomes a leaf, which
        // also keeps the recursion finite.
        if (ist_kampf(pos) && def && m_auf_blatt.count(pos) && !m_besucht.count(pos)) {
            m_besucht.insert(pos);
            k.kampf = true;
            // Blue is built before white, so blue's entries take the upper rows.
            const int b = bauen(def->blau, zeilen);
            const int w = bauen(def->weis, zeilen);
            k.blau = b;
            k.weis = w;
            auto tiefe = [this](int i) { return m_knoten[i].kampf ? m_knoten[i].spalte : 0; };
            k.spalte = 1 + std::max(tiefe(b), tiefe(w));
            k.zeile = (m_knoten[b].zeile + m_knoten[w].zeile) / 2;
            // Leaf children move next to their fight. A fight taking a leaf and a column-2 fight
            // sits in column 3, and the leaf moves to column 2.
            for (int i : {b, w})
                if (!m_knoten[i].kampf)
                    m_knoten[i].spalte = k.spalte - 1;
        } else {
            k.zeile = zeilen;
            zeilen += 1;
        }
        // Children are pushed before their parent, so child indices always point to earlier
        // entries, and painting in vector order draws children first.
        m_knoten.push_back(k);
        return int(m_knoten.size()) - 1;
    }

    double y(const Knoten& k) const { return m_oben + (k.zeile + 0.5) * m_abstand; }

    // Starting slots show their number minus 1000. Pool places 5001–5999 show a pool letter and a
    // place, for example 5203 becomes pool 2, shown as "B3". Anything else shows its last three
    // digits.
    QString marke(int pos) const
    {
        if (pos > 1000 && pos < 2000)
            return QString::number(pos - 1000);
        if (pos > 5000 && pos < 6000) {
            const int pool = (pos - 5000) / 100;
            return QString(QChar(u'A' + pool - 1)) + QString::number(pos % 100);
        }
        return QString::number(pos % 1000);
    }

    void malen(const Knoten& k)
    {
        if (k.kampf)
            kampf_malen(k);
        else
            eintrag_malen(k);
    }

    void eintrag_malen(const Knoten& k)
    {
        const double x0 = m_x[k.spalte];
        const double x1 = m_x[k.spalte + 1];
        const double yk = y(k);
        // Mark width follows m_f but never drops below 80 % of its full size, so labels stay
        // legible on crowded sheets.
        const double mw = 760 * std::max(m_f, 0.8);
        const QFont klein = druckschrift(Schrift::Klein, m_f);
        const QFont verein = druckschrift(Schrift::Klein, m_f * 0.85);
        // Loser slots 2001–2999 get a white circle. Its diameter fits the label plus 140, is at
        // least 500 × m_f, and is at most the mark width minus 60.
        if (k.pos > 2000 && k.pos < 3000) {
            const QFont markenschrift = druckschrift(Schrift::Klein, m_f * 0.75);
            const QString text = verlierer_marke(k.pos, m_o.ko_marken);
            const double d = std::min(mw - 60, std::max(500 * m_f, QFontMetricsF(markenschrift).horizontalAdvance(text) + 140));
            const QRectF kreis(x0 + (mw - d) / 2, yk - d / 2, d, d);
            m_blatt.kreis(kreis);
            m_blatt.text(kreis.adjusted(50, 0, -50, 0), text, markenschrift, Qt::AlignHCenter);
        } else {
            m_blatt.text(QRectF(x0, yk - 300 * m_f, mw - 100, 600 * m_f), marke(k.pos), klein, Qt::AlignRight);
        }
        m_blatt.linie(x0 + mw, yk, x1, yk);
        // Name goes above the entry line and club below in a smaller font; both are flagged as
        // names for the overlap checks.
        const NameVerein nv = m_d.name_verein(k.pos);
        const double hn = QFontMetricsF(klein).height();
        const double hv = QFontMetricsF(verein).height();
        m_blatt.text(QRectF(x0 + mw + 60, yk - 30 * m_f - hn, x1 - x0 - mw - 160, hn), nv.name, klein, Qt::AlignLeft, true);
        m_blatt.text(QRectF(x0 + mw + 60, yk + 30 * m_f, x1 - x0 - mw - 160, hv), nv.verein, verein, Qt::AlignLeft, true);
    }

    void kampf_malen(const Knoten& k)
    {
        const double x0 = m_x[k.spalte];
        const double x1 = m_x[k.spalte + 1];
        const double yk = y(k);
        const Knoten& b = m_knoten[k.blau];
        const Knoten& w = m_knoten[k.weis];
        // a shallower fight reaches over to this one's column
        for (const Knoten* kind : {&b, &w})
            if (kind->kampf && kind->spalte + 1 < k.spalte)
                m_blatt.linie(m_x[kind->spalte + 1], y(*kind), x0, y(*kind));
        const double bw = 560 * m_f, bh = 360 * m_f;
        // The vertical connector joins the two children's rows at the column's left edge; the
        // outgoing line starts after the number box.
        m_blatt.linie(x0, y(b), x0, y(w));
        m_blatt.linie(x0 + bw, yk, x1, yk);

        const QFont klein = druckschrift(Schrift::Klein, m_f);
        const QFont nummer = druckschrift(Schrift::Klein, m_f * 0.85);
        const QRectF nr(x0, yk - bh / 2, bw, bh);
        // The white fill hides the connector line behind the fight number.
        m_blatt.kasten(nr, true);
        m_blatt.text(nr, QString::number(k.pos), nummer, Qt::AlignHCenter);

        const NameWertung nw = m_d.name_wrtg(k.pos);
        const double hn = QFontMetricsF(klein).height();
        const double innen = x0 + bw + 60;
        m_blatt.text(QRectF(innen, yk - 30 * m_f - hn, x1 - innen - 100, hn), nw.name, klein, Qt::AlignLeft, true);
        const double kh = 330 * m_f;
        const double frei = x1 - innen - 100;
        // Score and time boxes shrink to 40 % and 50 % of the free width when the column is
        // narrow.
        const double ww = std::min(650.0 * m_f, frei * 0.4), zw = std::min(800.0 * m_f, frei * 0.5);
        const QRectF wertung(innen, yk + 50 * m_f, ww, kh);
        const QRectF zeit(innen + ww + 60, yk + 50 * m_f, zw, kh);
        m_blatt.kasten(wertung);
        m_blatt.kasten(zeit);
        m_blatt.text(wertung.adjusted(30, 0, -30, 0), nw.wertung, nummer, Qt::AlignHCenter);
        m_blatt.text(zeit.adjusted(30, 0, -30, 0), nw.zeit, nummer, Qt::AlignHCenter);

        // Only fights with a place code get a label: the first two characters of the place text,
        // in the reserved column right of the line.
        if (const int p = platzcode(k.pos))
            m_blatt.text(QRectF(x1 + 80, yk - hn, m_rechts - x1 - 80, 2 * hn), Fortschreibung::platz_text(p).left(2),
                         druckschrift(Schrift::Mittel, m_f), Qt::AlignLeft);
    }

    Druckblatt& m_blatt;
    const Listendaten& m_d;
    std::set<int> m_auf_blatt;
    std::set<int> m_besucht;
    Klammeroptionen m_o;
    std::vector<Knoten> m_knoten;
    std::vector<double> m_x;
    double m_rechts = 0;
    double m_oben = 0;
    double m_abstand = 0;
    double m_f = 1;
};

} // namespace

QList<int> wurzeln(const Listenvorlage& vorlage, const QList<int>& kaempfe)
{
    // A position taken by another fight of the set is not a root. Iterating the std::set yields
    // ascending roots with duplicates merged.
    const std::set<int> menge(kaempfe.cbegin(), kaempfe.cend());
    std::set<int> genommen;
    for (int pos : kaempfe)
        if (const Kampfdef* k = vorlage.kampf(pos))
            for (int ref : {k->blau, k->weis})
                if (menge.count(ref))
                    genommen.insert(ref);
    QList<int> w;
    for (int pos : menge)
        if (!genommen.count(pos))
            w.append(pos);
    return w;
}

namespace {
void sammeln(const Listenvorlage& vorlage, const std::set<int>& menge, int pos, QList<int>& kaempfe, int& eintraege)
{
    const Kampfdef* k = vorlage.kampf(pos);
    // Every stop counts as one entry line: a position outside the set, one without a template
    // fight, or a fight already collected.
    if (!menge.count(pos) || !k || kaempfe.contains(pos)) {
        ++eintraege;
        return;
    }
    kaempfe.append(pos);
    sammeln(vorlage, menge, k->blau, kaempfe, eintraege);
    sammeln(vorlage, menge, k->weis, kaempfe, eintraege);
}
} // namespace

QList<int> baum(const Listenvorlage& vorlage, const QList<int>& kaempfe, int wurzel)
{
    QList<int> ergebnis;
    int e = 0;
    sammeln(vorlage, std::set<int>(kaempfe.cbegin(), kaempfe.cend()), wurzel, ergebnis, e);
    // For root 3 taking fights 1 and 2, each taking two starting slots, baum gives [1, 2, 3] and
    // eintraege gives 4.
    std::sort(ergebnis.begin(), ergebnis.end());
    return ergebnis;
}

int eintraege(const Listenvorlage& vorlage, const QList<int>& kaempfe, int wurzel)
{
    QList<int> ergebnis;
    int e = 0;
    sammeln(vorlage, std::set<int>(kaempfe.cbegin(), kaempfe.cend()), wurzel, ergebnis, e);
    return e;
}

QString verlierer_marke(int slot, bool ko_marken)
{
    if (!ko_marken)
        return QString::number(slot % 1000);
    // Slot 2103 has hundreds digit 1 and units digit 3, giving "A(3)". Hundreds digit 5 gives
    // "A/B" for units digit 2, otherwise "C/D".
    const int hunderter = slot / 100 % 10;
    const int einer = slot % 10;
    if (hunderter >= 1 && hunderter <= 4)
        return QString(QChar(u'A' + hunderter - 1)) + QLatin1Char('(') + QString::number(einer) + QLatin1Char(')');
    if (hunderter == 5)
        return einer == 2 ? QStringLiteral("A/B") : QStringLiteral("C/D");
    return QString::number(slot % 1000);
}

double klammer_auslegen(Druckblatt& blatt, const Listendaten& daten, const QList<int>& kaempfe, double oben,
                        double unten, const Klammeroptionen& optionen)
{
    // Each call uses a fresh Klammerbau, so node lists and visited sets never carry over between
    // sheets.
    return Klammerbau(blatt, daten, kaempfe, optionen).auslegen(kaempfe, oben, unten);
}
