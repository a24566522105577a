/*
 * Reads the hall overview from the mat assignment and lays it out as a grid of cells.
 * vorschau_matten reads all assignment rows and finishes that query before it reads, for each
 * active mat, the last decided fight and up to three fights in call order. vorschau_raster writes
 * these into the fixed 22-row grid. vorschau_masse and vorschau_farben give pixel sizes and side
 * colours and do not depend on the data.
 */
#include "scoreboard/kampfvorschau.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/kaempfertext.h"

#include <QSqlRecord>

namespace {

Vorschaukampf kampf_aus_zeile(const QSqlRecord& r)
{
    Vorschaukampf k;
    // vorhanden marks the block as filled, so vorschau_raster draws it.
    k.vorhanden = true;
    k.name_b = name_text(r, "STNAME_blau", "STVNAM_blau");
    k.verein_b = verein_text(r, "VENAME_blau", "VEVERB_blau");
    k.name_w = name_text(r, "STNAME_weiss", "STVNAM_weiss");
    k.verein_w = verein_text(r, "VENAME_weiss", "VEVERB_weiss");
    return k;
}

bool kaempfe_lesen(Tdm& dm, int wknr, Vorschaumatte& m, const QString& auswahl)
{
    // Decided fights (status 5) with both fighters known are sorted by highest lpos first, so the
    // first row is the last one decided.
    Sql entschieden("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLBLAU > 0 "
                    "and WLWEIS > 0 and WLDEL <> 1 and WLSTAT = 5",
                    {wknr, m.akid, m.gewk});
    entschieden += los_filter(auswahl);
    entschieden += " order by WLLPOS desc";
    auto letzter = dm.abfrage(entschieden);
    if (!letzter)
        return false;
    if (letzter->next()) {
        const QSqlRecord r = letzter->record();
        m.letzter = kampf_aus_zeile(r);
        // Side B won when WLSTNR equals WLBLAU; any other value counts as a win for side W.
        const bool blau_siegt = r.value(QStringLiteral("WLSTNR")).toInt() == r.value(QStringLiteral("WLBLAU")).toInt();
        m.letzter.weiss_siegt = !blau_siegt;
        m.letzter.ergebnis = vorschau_ergebnis(rtrim(r.value(QStringLiteral("WLWRTG")).toString()), blau_siegt,
                                               rtrim(r.value(QStringLiteral("WLZEIT")).toString()));
    }
    // The query is finished before aufruffolge runs its own.
    letzter->finish();
    // the mat's board's fight, then what it calls next
    const auto offen = aufruffolge(dm, wknr, Aufrufer{m.matte, QString()}, m.akid, m.gewk, auswahl, 3);
    if (!offen)
        return false;
    for (const QSqlRecord& r : *offen)
        m.kommende.append(kampf_aus_zeile(r));
    return true;
}

// The cells of one fight block from `zeile` on; the last fight has a fifth row.
void block_setzen(Vorschauraster& r, int spalte, int zeile, const Vorschaukampf& k, bool mit_ergebnis)
{
    // Rows are side B's name and club, then side W's name and club, then the result, which takes
    // the winner's colour.
    const QString texte[] = {k.name_b, k.verein_b, k.name_w, k.verein_w, k.ergebnis};
    const Zellfarbe farben[] = {Zellfarbe::SeiteB, Zellfarbe::SeiteB, Zellfarbe::SeiteW, Zellfarbe::SeiteW,
                                k.weiss_siegt ? Zellfarbe::SeiteW : Zellfarbe::SeiteB};
    for (int i = 0; i < (mit_ergebnis ? 5 : 4); ++i) {
        Vorschauzelle& z = r.zellen[zeile + i][spalte];
        z.text = texte[i];
        // An empty text leaves the cell uncoloured.
        z.farbe = z.text.isEmpty() ? Zellfarbe::Keine : farben[i];
    }
}

} // namespace

QString vorschau_ergebnis(const QString& code, bool blau_siegt, const QString& zeit)
{
    QString text = code;
    // Code "07" with side B winning and time "2:10" gives "07:0 / 2:10". A code that ist_ganzzahl
    // rejects stays as it is.
    if (ist_ganzzahl(code))
        text = blau_siegt ? code + QStringLiteral(":0") : QStringLiteral("0:") + code;
    return text + QStringLiteral(" / ") + zeit;
}

std::optional<QList<Vorschaumatte>> vorschau_matten(Tdm& dm, int wknr)
{
    auto q = dm.abfrage(Sql("select * from matten_belegung where MBWKNR = ? order by MBMATT", {wknr}));
    if (!q)
        return std::nullopt;
    QList<Vorschaumatte> matten;
    QStringList auswahl;
    while (q->next()) {
        const QSqlRecord r = q->record();
        Vorschaumatte m;
        m.matte = rtrim(r.value(QStringLiteral("MBMATT")).toString());
        m.akid = r.value(QStringLiteral("MBAKID")).toString();
        m.gewk = r.value(QStringLiteral("MBGEWK")).toString();
        m.aktiv = r.value(QStringLiteral("MBAKTV")).toInt() > 0;
        const QString txt2 = rtrim(r.value(QStringLiteral("MBTXT2")).toString());
        m.kopf = m.matte;
        // Class "ohne" shows the second text in the header in place of the class, and just the mat
        // when that text is empty.
        if (rtrim(m.gewk) == QLatin1String("ohne")) {
            if (!txt2.isEmpty())
                m.kopf += QStringLiteral(" / ") + txt2;
        } else {
            m.kopf += QStringLiteral(" / ") + rtrim(m.gewk);
        }
        matten.append(m);
        // The selections are kept by index alongside matten, because Vorschaumatte has no field
        // for them.
        auswahl.append(r.value(QStringLiteral("MBKMPF")).toString());
    }
    q->finish();
    for (int i = 0; i < matten.size(); ++i) {
        // Inactive mats keep only their header, and one read error drops the whole overview.
        if (matten[i].aktiv && !kaempfe_lesen(dm, wknr, matten[i], auswahl.at(i)))
            return std::nullopt;
    }
    return matten;
}

Vorschauraster vorschau_raster(const QList<Vorschaumatte>& matten)
{
    Vorschauraster r;
    r.matten = int(matten.size());
    // Each row has the label column plus two columns per mat.
    r.zellen = QList<QList<Vorschauzelle>>(Vorschauraster::zeilen, QList<Vorschauzelle>(r.spalten()));
    const QList<QPair<int, const char*>> beschriftungen = {
        {3, "Ergebnis"}, {4, "letzter"}, {5, "Kampf"},    {9, "Aktueller"}, {10, "Kampf"},
        {14, "anschl."}, {15, "kämpfen"}, {19, "Bereit"}, {20, "halten"}};
    for (const auto& [zeile, text] : beschriftungen)
        r.zellen[zeile][0].text = QString::fromUtf8(text);
    for (int zeile = 0; zeile < Vorschauraster::zeilen; ++zeile) {
        for (int spalte = 0; spalte < r.spalten(); ++spalte) {
            // With 2 mats, columns 1 and 3 are black separators and 2 and 4 hold the mats.
            if (Vorschauraster::trennzeile(zeile) || (spalte > 0 && spalte % 2 == 1))
                r.zellen[zeile][spalte].farbe = Zellfarbe::Schwarz;
        }
    }
    for (int k = 0; k < matten.size(); ++k) {
        const Vorschaumatte& m = matten.at(k);
        const int spalte = 2 * (k + 1);
        r.zellen[0][spalte].text = m.kopf;
        if (!m.aktiv)
            continue;
        if (m.letzter.vorhanden)
            block_setzen(r, spalte, 2, m.letzter, true);
        // These are the start rows of the current, next and following blocks. kommende may hold no
        // more than three entries, or the index runs past this array; kaempfe_lesen asks
        // aufruffolge for 3.
        const int anfang[] = {8, 13, 18};
        for (int i = 0; i < m.kommende.size(); ++i)
            block_setzen(r, spalte, anfang[i], m.kommende.at(i), false);
    }
    return r;
}

Vorschaumasse vorschau_masse(int breite, int hoehe, int matten)
{
    Vorschaumasse m;
    // Zero mats are sized as one.
    const int n = qMax(1, matten);
    // For 1000 x 800 with 4 mats, voll is 212, giving spalte 205 and erste_spalte 137. r is 44,
    // giving kopfzeile 40, zeile 41 and schrift 12.
    const int voll = breite * 85 / 100 / n;
    m.spalte = voll * 97 / 100;
    m.erste_spalte = breite - voll * n - 15;
    const int r = hoehe * 95 / 100 / 17;
    m.kopfzeile = hoehe - 17 * r - 12;
    m.zeile = r * 94 / 100;
    m.schrift = m.zeile * 30 / 100;
    return m;
}

quint32 Vorschaufarben::farbe(Zellfarbe f) const
{
    switch (f) {
    case Zellfarbe::SeiteB: return seite_b;
    case Zellfarbe::SeiteW: return seite_w;
    case Zellfarbe::Schwarz: return 0x000000;
    case Zellfarbe::Keine: break;
    }
    // Keine, and any value the switch does not handle, falls back to white.
    return 0xFFFFFF;
}

Vorschaufarben vorschau_farben(bool blau_oben)
{
    Vorschaufarben f;
    if (blau_oben)
        std::swap(f.seite_b, f.seite_w);
    return f;
}
