/*
 * Turns a weight class's list into print jobs and paints them. listendruck, stichkampfdruck and
 * zusatzkampfdruck read the list data and choose the sheets. A tie-break list becomes one bracket
 * sheet, pool and round-robin types become table or pool sheets, and other types are split into
 * main round, repechage and final round. Each part is packed into bracket sheets of at most 32
 * entries. Blattmaler, blatt_malen, auftraege_pdf and blatt_bild then scale the fixed A4 layout
 * onto a PDF, another paged device or an image.
 */
#include "lists/druck/listendruck.h"

#include "core/hilfen.h"
#include "core/tdm.h"
#include "lists/druck/blattkopf.h"
#include "lists/druck/klammer.h"
#include "lists/druck/listendaten.h"
#include "lists/druck/tabellenblatt.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <set>

using namespace druckrahmen;

namespace {

// Entry lines one bracket sheet takes at most.
constexpr int eintraege_je_blatt = 32;

bool ist_startplatz(int pos)
{
    return pos > 1000 && pos < 2000;
}

struct Koteile {
    QList<int> haupt, trost, final;
};

// Splits a KO template by its graph: the final round is the final (highest
// position), the two fights for third place below it and the fights they
// take; the main round is every other fight that takes only starting slots
// and main-round fights; the rest is the repechage.
Koteile ko_teilen(const Listenvorlage& v)
{
    Koteile t;
    std::set<int> final;
    // Takes the three highest positions. Only when all three have a sieg thousands part of 9 do
    // they and the fights they take form the final round. Otherwise the final round stays empty,
    // and everything goes to main round or repechage.
    if (v.kaempfe.size() >= 3) {
        auto it = v.kaempfe.rbegin();
        QList<int> oben;
        for (int i = 0; i < 3; ++i, ++it)
            if (it->second.sieg / 1000 == 9)
                oben.append(it->first);
        if (oben.size() == 3)
            for (int pos : oben) {
                final.insert(pos);
                const Kampfdef* k = v.kampf(pos);
                for (int ref : {k->blau, k->weis})
                    if (v.kampf(ref))
                        final.insert(ref);
            }
    }
    std::set<int> haupt;
    // The template fights run in ascending position. A fight joins the main round only if both its
    // references are starting slots or fights already marked earlier in this loop.
    for (const auto& [pos, k] : v.kaempfe) {
        if (final.count(pos))
            continue;
        auto aus_haupt = [&](int ref) { return ist_startplatz(ref) || haupt.count(ref); };
        if (aus_haupt(k.blau) && aus_haupt(k.weis))
            haupt.insert(pos);
    }
    for (const auto& [pos, k] : v.kaempfe) {
        if (final.count(pos))
            t.final.append(pos);
        else if (haupt.count(pos))
            t.haupt.append(pos);
        else
            t.trost.append(pos);
    }
    return t;
}

// Groups the trees of `kaempfe` in order into sheets of at most 32 entry lines.
QList<QList<int>> packen(const Listenvorlage& v, const QList<int>& kaempfe)
{
    QList<QList<int>> blaetter;
    int belegt = 0;
    for (int w : wurzeln(v, kaempfe)) {
        const int n = eintraege(v, kaempfe, w);
        // A tree opens a new sheet when it would push the count past 32. A single tree larger than
        // 32 still gets one sheet of its own. Trees of 16, 16 and 8 entries give sheets [16 + 16]
        // and [8].
        if (blaetter.isEmpty() || belegt + n > eintraege_je_blatt) {
            blaetter.append(QList<int>());
            belegt = 0;
        }
        blaetter.last() += baum(v, kaempfe, w);
        belegt += n;
    }
    return blaetter;
}

QString buchstabe(int i)
{
    return QString(QChar(u'A' + i));
}

void klammerblatt(QList<Druckblatt>& blaetter, const Listendaten& d, const QString& teil, const QList<int>& kaempfe,
                  const Klammeroptionen& o)
{
    Druckblatt b;
    b.teil = teil;
    const double y = blatt_rahmen(b, d.kopf);
    // the placement box right below the bracket, or at the foot of a full sheet
    const double h = o.platzkasten > 0 ? platzkasten_hoehe(o.platzkasten) + zeile * 0.5 : 0;
    const double ende = klammer_auslegen(b, d, kaempfe, y, inhalt_unten - h, o);
    if (o.platzkasten > 0)
        platzkasten(b, d, o.platzkasten, std::min(ende + zeile * 0.5, inhalt_unten - platzkasten_hoehe(o.platzkasten)));
    blaetter.append(b);
}

QList<Druckblatt> ko_blaetter(const Listendaten& d, const Druckteile& teile)
{
    QList<Druckblatt> blaetter;
    const Koteile t = ko_teilen(d.vorlage);
    Klammeroptionen o;
    // Repechage-group loser labels are used only for list types starting with "KO".
    o.ko_marken = d.ltyp().startsWith(QLatin1String("KO"));
    if (teile.hauptrunde) {
        const QList<QList<int>> haupt = packen(d.vorlage, t.haupt);
        for (int i = 0; i < haupt.size(); ++i)
            klammerblatt(blaetter, d,
                         haupt.size() == 1 ? QStringLiteral("Hauptrunde") : QStringLiteral("Hauptrunde ") + buchstabe(i),
                         haupt.at(i), o);
    }
    if (teile.trostrunde) {
        const QList<QList<int>> trost = packen(d.vorlage, t.trost);
        for (int i = 0; i < trost.size(); ++i) {
            QString teil = QStringLiteral("Trostrunde");
            // Two repechage sheets are named C/D and E/F; three or more are numbered from 1.
            if (trost.size() == 2)
                teil = i == 0 ? QStringLiteral("Trostrunde C/D") : QStringLiteral("Trostrunde E/F");
            else if (trost.size() > 2)
                teil += QLatin1Char(' ') + QString::number(i + 1);
            klammerblatt(blaetter, d, teil, trost.at(i), o);
        }
    }
    if (teile.finalrunde && !t.final.isEmpty()) {
        Klammeroptionen f = o;
        // The final-round sheet always gets the 8-row placement box, with the final's tree on top.
        f.platzkasten = 8;
        f.finale_zuerst = true;
        klammerblatt(blaetter, d, QStringLiteral("Finalrunde"), t.final, f);
    }
    return blaetter;
}

QList<int> alle_kaempfe(const Listenvorlage& v)
{
    QList<int> k;
    for (const auto& [pos, def] : v.kaempfe)
        k.append(pos);
    return k;
}

} // namespace

QString auftragstitel(Druckart art, const QString& akid, const QString& gewk)
{
    const QString anfang = art == Druckart::Wettkampfliste   ? QStringLiteral("Wettkampfliste_")
                           : art == Druckart::Stichkampfliste ? QStringLiteral("Stichkampfliste_")
                                                              : QStringLiteral("Freundschaftskaempfe_");
    return anfang + ohne_blanks(akid) + QLatin1Char('_') + ohne_blanks(gewk);
}

QString stichkampf_titel(const QString& gewk)
{
    // "-66#1" becomes "-66" + " (" + "1" + ")" = "-66 (1)": the part before '#', then up to two
    // trimmed characters after it in parentheses.
    const qsizetype raute = gewk.indexOf(QLatin1Char('#'));
    if (raute < 0)
        return gewk;
    return gewk.left(raute) + QStringLiteral(" (") + rtrim(gewk.mid(raute + 1, 2)) + QLatin1Char(')');
}

QList<Druckblatt> listenblaetter(const Listendaten& d, const Druckteile& teile)
{
    const QString& ltyp = d.ltyp();
    // Tie-break lists print every template fight on one sheet with a 3-row placement box, whatever
    // parts were requested.
    if (ltyp.startsWith(QLatin1String("STICH"))) {
        QList<Druckblatt> b;
        Klammeroptionen o;
        o.platzkasten = 3;
        klammerblatt(b, d, QString(), alle_kaempfe(d.vorlage), o);
        return b;
    }
    // Table and pool sheets count as main or repechage round; requesting only the final round
    // prints none of them.
    const bool tabelle_gedruckt = teile.hauptrunde || teile.trostrunde;
    if (d.vorlage.pool == 2)
        return tabelle_gedruckt ? poolblatt(d) : QList<Druckblatt>();
    if (d.vorlage.pool == 1 || ltyp.startsWith(QLatin1String("JGJ")) || ltyp == QLatin1String("BESTOF3"))
        return tabelle_gedruckt ? tabellenblatt(d) : QList<Druckblatt>();
    return ko_blaetter(d, teile);
}

std::optional<Listenauftrag> listendruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                        const Druckteile& teile, bool blau_oben, int& meldung)
{
    const auto d = listendaten_lesen(dm, wknr, akid, gewk, blau_oben, meldung);
    if (!d)
        return std::nullopt;
    return Listenauftrag{auftragstitel(Druckart::Wettkampfliste, akid, gewk), listenblaetter(*d, teile)};
}

std::optional<Listenauftrag> stichkampfdruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                            bool blau_oben, int& meldung)
{
    // '#' must be at index 2 or later; without one, indexOf gives -1 and fails too.
    if (gewk.indexOf(QLatin1Char('#')) < 2) {
        meldung = 31069;
        return std::nullopt;
    }
    auto d = listendaten_lesen(dm, wknr, akid, gewk, blau_oben, meldung);
    // Only a database error stops here. A missing list still goes on to the participant count, so
    // a wrong count is reported before the missing list.
    if (!d && meldung == 19902)
        return std::nullopt;
    int teilnehmer = 0;
    if (d)
        teilnehmer = d->kopf.teilnehmer;
    else {
        // Without list data, the starters of the weight class are counted directly.
        const auto n = dm.wert(Sql("select count(*) from starter where STWKNR = ? and STAKID = ? and STGEWK = ?",
                                   {wknr, akid, gewk}));
        if (!n) {
            meldung = 19902;
            return std::nullopt;
        }
        teilnehmer = n->toInt();
    }
    // Checks run in this order: count not 3 (31070), then no list (31071), then a non-tie-break
    // type (31072).
    if (teilnehmer != 3) {
        meldung = 31070;
        return std::nullopt;
    }
    if (!d) {
        meldung = 31071;
        return std::nullopt;
    }
    if (!d->ltyp().startsWith(QLatin1String("STICH"))) {
        meldung = 31072;
        return std::nullopt;
    }
    d->kopf.gewk = stichkampf_titel(rtrim(gewk));
    // The job title uses the raw weight class; only the printed header gets the formatted one.
    return Listenauftrag{auftragstitel(Druckart::Stichkampfliste, akid, gewk), listenblaetter(*d, Druckteile{})};
}

std::optional<Listenauftrag> zusatzkampfdruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                             bool blau_oben, int& meldung)
{
    const auto d = listendaten_lesen(dm, wknr, akid, gewk, blau_oben, meldung);
    if (!d)
        return std::nullopt;
    // Friendly fights are always printed as a table, whatever the list type.
    return Listenauftrag{auftragstitel(Druckart::Freundschaftskaempfe, akid, gewk), tabellenblatt(*d)};
}

Blattmaler::Blattmaler(QPagedPaintDevice& geraet)
    : m_geraet(geraet)
    , m_maler(new QPainter)
{
}

Blattmaler::~Blattmaler()
{
    // Ends a painter that is still active, so a job stopped between beginnen and beenden is closed
    // before the painter is deleted.
    if (m_maler->isActive())
        m_maler->end();
    delete m_maler;
}

bool Blattmaler::beginnen()
{
    // Zero margins make the device coordinates cover the whole A4 page, matching the frame
    // constants.
    m_geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_erste = true;
    return m_maler->begin(&m_geraet);
}

void Blattmaler::malen(const Druckblatt& blatt)
{
    // A new page goes before every sheet except the first.
    if (!m_erste)
        m_geraet.newPage();
    m_erste = false;
    // One uniform scale from frame units to device pixels, taking the smaller axis so the page
    // fits. A 600 dpi A4 page, about 4960 px wide, gives about 0.236.
    const double massstab = std::min(m_geraet.width() / seite_breite, m_geraet.height() / seite_hoehe);
    // save and restore keep the scale from adding up across sheets.
    m_maler->save();
    m_maler->scale(massstab, massstab);
    blatt_malen(*m_maler, blatt);
    m_maler->restore();
}

bool Blattmaler::beenden()
{
    return m_maler->end();
}

void blatt_malen(QPainter& maler, const Druckblatt& blatt)
{
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setRenderHint(QPainter::TextAntialiasing);
    maler.setPen(QPen(Qt::black, strich, Qt::SolidLine, Qt::FlatCap));
    maler.setBrush(Qt::NoBrush);
    // Three passes: lines first, then boxes and circles, whose white fill hides lines beneath
    // them, then all texts on top.
    for (const Druckelement& e : blatt.elemente)
        if (e.art == Druckelement::Art::Linie)
            maler.drawLine(e.linie);
    for (const Druckelement& e : blatt.elemente) {
        if (e.art == Druckelement::Art::Kasten) {
            maler.setBrush(e.fuellen ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
            maler.drawRect(e.feld);
        } else if (e.art == Druckelement::Art::Kreis) {
            maler.setBrush(Qt::white);
            maler.drawEllipse(e.feld);
        }
    }
    maler.setBrush(Qt::NoBrush);
    for (const Druckelement& e : blatt.elemente) {
        if (e.art != Druckelement::Art::Text)
            continue;
        maler.setFont(e.schrift);
        // The stored rectangle's top is the top of the ascent, so the baseline lies one ascent
        // lower.
        maler.drawText(QPointF(e.feld.left(), e.feld.top() + QFontMetricsF(e.schrift).ascent()), e.text);
    }
}

bool auftraege_pdf(const QList<Listenauftrag>& auftraege, const QString& datei)
{
    QPdfWriter pdf(datei);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("KORVALIS"));
    // The document title is set only when the PDF holds a single job.
    if (auftraege.size() == 1)
        pdf.setTitle(auftraege.first().titel);
    Blattmaler maler(pdf);
    // If the painter cannot begin on the file, false is returned and nothing is painted.
    if (!maler.beginnen())
        return false;
    for (const Listenauftrag& a : auftraege)
        for (const Druckblatt& b : a.blaetter)
            maler.malen(b);
    return maler.beenden();
}

QImage blatt_bild(const Druckblatt& blatt, int breite)
{
    const double massstab = breite / seite_breite;
    // Height follows the page ratio: a width of 1000 gives scale 1000 / 21000 and int(29700 ×
    // 0.0476) = 1414 rows.
    QImage bild(breite, int(seite_hoehe * massstab), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.scale(massstab, massstab);
    blatt_malen(maler, blatt);
    return bild;
}
