/*
 * Answers page requests of the hall's web view. Webinhalt::antwort turns a path into a Seitenziel,
 * and daten fetches that page's JSON from the webdaten functions. The JSON is either sent as it is
 * for /api/ or rendered by one of the *_html helpers inside a page frame. Search, participant and
 * club data also need a Kampfplaetze snapshot, which lage keeps for 30 seconds and vergessen
 * drops. listen_svg draws a class's printed sheets as inline SVG. seitenschluessel gives the key
 * under which a rendered page may be kept.
 */
#include "scoreboard/web/webseiten.h"

#include "core/laufzeitwerte.h"
#include "core/tdm.h"
#include "lists/druck/listendruck.h"
#include "scoreboard/anzeige_einstellungen.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/mattenbelegung.h"
#include "lists/kampfzeiten.h"
#include "scoreboard/kampfplatz.h"
#include "scoreboard/web/html.h"
#include "scoreboard/web/judokaseiten.h"
#include "scoreboard/web/webdaten.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSvgGenerator>
#include <QUrlQuery>

namespace {

// A non-string JSON value gives an empty string, so a missing field prints as nothing.
QString s(const QJsonValue& v)
{
    return html_text(v.toString());
}

// 0xRRGGBB as a CSS colour, zero-padded to six digits: 0xff gives "#0000ff".
QString farbe(quint32 rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// `seite` is "b" for the blue side; any other value reads the white side's name_w, verein_w and
// colour.
QString seite_html(const QJsonObject& k, const char* seite, const Vorschaufarben& f)
{
    const bool b = qstrcmp(seite, "b") == 0;
    const QString name = k.value(b ? QStringLiteral("name_b") : QStringLiteral("name_w")).toString();
    const QString verein = k.value(b ? QStringLiteral("verein_b") : QStringLiteral("verein_w")).toString();
    return QStringLiteral("<div class=\"seite seite-%1\" style=\"background:%2\"><div class=\"name\">%3</div>"
                          "<div class=\"verein\">%4</div></div>")
        .arg(QString::fromLatin1(seite), farbe(b ? f.seite_b : f.seite_w), html_text(name), html_text(verein));
}

QString block_html(const QString& titel, const QJsonValue& kampf, const Vorschaufarben& f)
{
    QString h = QStringLiteral("<div class=\"block\"><h3>") + html_text(titel) + QStringLiteral("</h3>");
    // Any value that is not an object, such as a missing fight, shows a dash in place of names.
    if (!kampf.isObject())
        return h + QStringLiteral("<div class=\"leer\">–</div></div>");
    const QJsonObject k = kampf.toObject();
    h += seite_html(k, "b", f) + seite_html(k, "w", f);
    if (k.contains(QStringLiteral("ergebnis"))) {
        // The result takes the winner's colour: white when sieger is "w", blue otherwise.
        const bool w = k.value(QStringLiteral("sieger")).toString() == QLatin1String("w");
        h += QStringLiteral("<div class=\"ergebnis\" style=\"background:%1\">%2</div>")
                 .arg(farbe(w ? f.seite_w : f.seite_b), s(k.value(QStringLiteral("ergebnis"))));
    }
    return h + QStringLiteral("</div>");
}

QString uebersicht_html(const QJsonObject& d, const Vorschaufarben& f)
{
    const QJsonArray matten = d.value(QStringLiteral("matten")).toArray();
    // No mats in the data means the preview has none set up.
    if (matten.isEmpty())
        return QStringLiteral("<p>Vorschau nicht korrekt konfiguriert</p>");
    QString h = QStringLiteral("<div class=\"raster\">");
    for (const QJsonValue& v : matten) {
        const QJsonObject m = v.toObject();
        h += QStringLiteral("<section class=\"matte\" data-matte=\"%1\"><h2>%2</h2>").arg(s(m.value(QStringLiteral("matte"))),
                                                                                         s(m.value(QStringLiteral("kopf"))));
        // Only active mats get the four blocks; QJsonArray::at past the end yields an undefined
        // value, so with fewer than three upcoming fights the last blocks show dashes.
        if (m.value(QStringLiteral("aktiv")).toBool()) {
            const QJsonArray kommende = m.value(QStringLiteral("kommende")).toArray();
            h += block_html(QStringLiteral("Ergebnis letzter Kampf"), m.value(QStringLiteral("letzter")), f);
            h += block_html(QStringLiteral("Aktueller Kampf"), kommende.at(0), f);
            h += block_html(QStringLiteral("anschl. kämpfen"), kommende.at(1), f);
            h += block_html(QStringLiteral("Bereit halten"), kommende.at(2), f);
        }
        h += QStringLiteral("</section>");
    }
    return h + QStringLiteral("</div>");
}

QString belegung_html(const QJsonObject& d, const QString& wurzel)
{
    QString h = QStringLiteral("<div class=\"raster\">");
    for (const QJsonValue& v : d.value(QStringLiteral("matten")).toArray()) {
        const QJsonObject m = v.toObject();
        h += QStringLiteral("<section class=\"matte belegung\"><h2>%1 – %2</h2>")
                 .arg(s(m.value(QStringLiteral("matte"))), s(m.value(QStringLiteral("bezeichnung"))));
        const QJsonArray klassen = m.value(QStringLiteral("klassen")).toArray();
        if (klassen.isEmpty())
            h += QStringLiteral("<div class=\"leer\">–</div>");
        for (const QJsonValue& kv : klassen) {
            const QJsonObject k = kv.toObject();
            const QString f = k.value(QStringLiteral("farbe")).toString();
            // Any colour name other than "gruen" or "gelb" is shown grey.
            const quint32 rgb = klassenfarbe_rgb(f == QLatin1String("gruen")  ? Klassenfarbe::Gruen
                                                 : f == QLatin1String("gelb") ? Klassenfarbe::Gelb
                                                                              : Klassenfarbe::Grau);
            // Filled only to format the open and total counts through zahlen().
            Belegungsklasse b;
            b.offen = k.value(QStringLiteral("offen")).toInt();
            b.gesamt = k.value(QStringLiteral("gesamt")).toInt();
            const QString ak = k.value(QStringLiteral("altersklasse")).toString();
            const QString gk = k.value(QStringLiteral("gewichtsklasse")).toString();
            // The link is the asked page's root plus the class path, so it resolves from any
            // folder depth.
            h += QStringLiteral("<a class=\"klasse\" href=\"%1\" style=\"color:%2\"><span>%3 %4</span><span>%5</span></a>")
                     .arg(html_text(wurzel + klasse_pfad(ak, gk)), farbe(rgb), html_text(ak), html_text(gk),
                          html_text(b.zahlen()));
        }
        h += QStringLiteral("</section>");
    }
    return h + QStringLiteral("</div>");
}

QString klassen_html(const QJsonObject& d, const QString& wurzel)
{
    QString h = QStringLiteral("<table><tr><th>Altersklasse</th><th>Gew.-Kl.</th><th>Matte</th><th>offen</th>"
                               "<th>entschieden</th></tr>");
    for (const QJsonValue& v : d.value(QStringLiteral("klassen")).toArray()) {
        const QJsonObject k = v.toObject();
        const QString ak = k.value(QStringLiteral("altersklasse")).toString();
        const QString gk = k.value(QStringLiteral("gewichtsklasse")).toString();
        // one pass of arg(): a name holding "%6" stays as it is
        h += QStringLiteral("<tr><td>%1</td><td><a href=\"%2\">%3</a></td><td>%4</td><td>%5</td><td>%6</td></tr>")
                 .arg(html_text(ak), html_text(wurzel + klasse_pfad(ak, gk)), html_text(gk),
                      s(k.value(QStringLiteral("matte"))), QString::number(k.value(QStringLiteral("offen")).toInt()),
                      QString::number(k.value(QStringLiteral("entschieden")).toInt()));
    }
    return h + QStringLiteral("</table>");
}

QString klasse_html(const QJsonObject& d, const QList<QByteArray>& blaetter)
{
    // The list's text first, then the places table only when the class has places.
    QString h = QStringLiteral("<p>") + s(d.value(QStringLiteral("liste"))) + QStringLiteral("</p>");
    const QJsonArray plaetze = d.value(QStringLiteral("plaetze")).toArray();
    if (!plaetze.isEmpty()) {
        h += QStringLiteral("<table class=\"plaetze\"><tr><th>Platz</th><th>Name</th><th>Verein</th></tr>");
        for (const QJsonValue& v : plaetze) {
            const QJsonObject p = v.toObject();
            h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                     .arg(s(p.value(QStringLiteral("platz"))), s(p.value(QStringLiteral("name"))),
                          s(p.value(QStringLiteral("verein"))));
        }
        h += QStringLiteral("</table>");
    }
    // The sheets are markup made by listen_svg and are inserted without escaping.
    for (const QByteArray& svg : blaetter)
        h += QStringLiteral("<div class=\"blatt\">") + QString::fromUtf8(svg) + QStringLiteral("</div>");
    h += QStringLiteral("<table class=\"kaempfe\"><tr><th>Nr.</th><th>Blau</th><th>Weiß</th><th>Wertung</th>"
                        "<th>Zeit</th><th>Stand</th></tr>");
    for (const QJsonValue& v : d.value(QStringLiteral("kaempfe")).toArray()) {
        const QJsonObject k = v.toObject();
        // byes and empty places of a bracket are no fights to show
        if (k.value(QStringLiteral("name_b")).toString().isEmpty() || k.value(QStringLiteral("name_w")).toString().isEmpty())
            continue;
        const QString sieger = k.value(QStringLiteral("sieger")).toString();
        auto name = [&](const char* seite) {
            const QString n = s(k.value(QStringLiteral("name_") + QLatin1String(seite)));
            const QString v = s(k.value(QStringLiteral("verein_") + QLatin1String(seite)));
            const QString t = n + (v.isEmpty() ? QString() : QStringLiteral("<br><small>") + v + QStringLiteral("</small>"));
            // The winner's name and club are bold; sieger holds the side letter "b" or "w".
            return sieger == QLatin1String(seite) ? QStringLiteral("<b>") + t + QStringLiteral("</b>") : t;
        };
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                 .arg(QString::number(k.value(QStringLiteral("nr")).toInt()), name("b"), name("w"),
                      s(k.value(QStringLiteral("wertung"))), s(k.value(QStringLiteral("zeit"))),
                      s(k.value(QStringLiteral("status"))));
    }
    return h + QStringLiteral("</table>");
}

QString suche_html(const QJsonObject& d, const QString& wurzel)
{
    const QJsonArray treffer = d.value(QStringLiteral("treffer")).toArray();
    // The form sends to the older "suche" path, which seitenziel maps to a search with its q
    // field.
    QString h = QStringLiteral("<form action=\"%1suche\" method=\"get\"><input name=\"q\" type=\"search\" value=\"%2\" "
                               "placeholder=\"Name, Verein oder Start-Nr.\"> <button>Suchen</button></form>")
                    .arg(html_text(wurzel), s(d.value(QStringLiteral("suche"))));
    // The not-found note shows only for a non-empty search, so an empty search shows just the
    // form.
    if (!d.value(QStringLiteral("suche")).toString().isEmpty() && treffer.isEmpty())
        h += QStringLiteral("<p>Niemand gefunden.</p>");
    for (const QJsonValue& v : treffer) {
        const QJsonObject t = v.toObject();
        h += QStringLiteral("<div class=\"treffer\"><b><a href=\"%1\">%2</a></b> – %3 <br>%4 %5")
                 .arg(html_text(wurzel + t.value(QStringLiteral("pfad")).toString()), s(t.value(QStringLiteral("name"))),
                      s(t.value(QStringLiteral("verein"))), s(t.value(QStringLiteral("altersklasse"))),
                      s(t.value(QStringLiteral("gewichtsklasse"))));
        const QJsonArray kaempfe = t.value(QStringLiteral("kaempfe")).toArray();
        if (kaempfe.isEmpty())
            h += QStringLiteral("<br>Kein anstehender Kampf.");
        for (const QJsonValue& kv : kaempfe) {
            const QJsonObject k = kv.toObject();
            const int vor = k.value(QStringLiteral("kaempfe_davor")).toInt();
            // kaempfe_davor counts the fights before this one on its mat: below 0 not yet called,
            // 0 the current fight, 1 next, 3 gives "nach 3 Kämpfen".
            const QString wann = vor < 0  ? QStringLiteral("noch nicht aufgerufen")
                                 : vor == 0 ? QStringLiteral("jetzt (aktueller Kampf)")
                                 : vor == 1 ? QStringLiteral("als nächstes")
                                            : QStringLiteral("nach %1 Kämpfen").arg(vor);
            const QString matte = k.value(QStringLiteral("matte")).toString();
            const QString beginn = k.value(QStringLiteral("beginn")).toString();
            h += QStringLiteral("<br>Kampf %1 gegen %2: %3%4%5")
                     .arg(QString::number(k.value(QStringLiteral("nr")).toInt()), s(k.value(QStringLiteral("gegner"))),
                          matte.isEmpty() ? QString() : QStringLiteral("Matte ") + html_text(matte) + QStringLiteral(", "),
                          wann, beginn.startsWith(QLatin1String("ca.")) ? QStringLiteral(", ") + html_text(beginn) : QString());
        }
        h += QStringLiteral("</div>");
    }
    return h;
}

Webantwort json_antwort(const QJsonObject& o)
{
    // Status 200 with compact JSON.
    return {200, QByteArrayLiteral("application/json"), QJsonDocument(o).toJson(QJsonDocument::Compact)};
}

Webantwort html_antwort(const QString& titel, const QString& inhalt, const Seitenrahmen& rahmen)
{
    return {200, QByteArrayLiteral("text/html; charset=utf-8"), html_seite(titel, inhalt, rahmen).toUtf8()};
}

} // namespace

QList<QByteArray> listen_svg(Tdm& dm, int wknr, const QString& akid, const QString& gewk, bool blau_oben)
{
    int meldung = 0;
    // All three parts of the list are asked for; `meldung` is an out value not read here, and no
    // print job means no sheets.
    const auto auftrag = listendruck(dm, wknr, akid, gewk, Druckteile{true, true, true}, blau_oben, meldung);
    QList<QByteArray> svg;
    if (!auftrag)
        return svg;
    for (const Druckblatt& blatt : auftrag->blaetter) {
        QBuffer puffer;
        QSvgGenerator gen;
        gen.setOutputDevice(&puffer);
        // Each sheet becomes a 2100×2970 SVG whose view box matches its size.
        gen.setSize(QSize(2100, 2970));
        gen.setViewBox(QRect(0, 0, 2100, 2970));
        gen.setTitle(auftrag->titel);
        {
            // The painter lives in its own scope: QSvgGenerator completes its output when painting
            // ends, so the buffer is read only after the painter is gone.
            QPainter maler(&gen);
            maler.fillRect(QRect(0, 0, 2100, 2970), Qt::white);
            // At a tenth of the scale, a point (21000, 29700) of the sheet lands on the SVG's
            // lower right corner.
            maler.scale(0.1, 0.1);
            blatt_malen(maler, blatt);
        }
        QByteArray text = puffer.data();
        // inline in the page: without the XML declaration and the DOCTYPE
        const qsizetype anfang = text.indexOf("<svg");
        // Without "<svg" in the output the whole text is kept.
        svg.append(anfang >= 0 ? text.mid(anfang) : text);
    }
    return svg;
}

QString seitenschluessel(const QString& pfad, const QUrlQuery& abfrage)
{
    const auto ziel = seitenziel(pfad, abfrage);
    // Unknown paths and searches get an empty key. Participant and club keys carry a 30-second
    // bucket of the clock: second 59 is bucket 1, second 60 bucket 2, so such a key can last less
    // than 30 seconds.
    if (!ziel || ziel->art == Seitenart::Suche)
        return QString();
    // when a fight begins moves with the clock: such pages are kept for half a minute
    if (ziel->art == Seitenart::Judoka || ziel->art == Seitenart::Verein)
        return ziel->schluessel() + QStringLiteral("@") + QString::number(QDateTime::currentSecsSinceEpoch() / 30);
    return ziel->schluessel();
}

Webinhalt::Webinhalt(Tdm& dm, const Laufzeitwerte& lw)
    : m_dm(dm)
    , m_lw(lw)
{
}

Webinhalt::~Webinhalt() = default;

// The next search, participant or club page then builds a fresh snapshot.
void Webinhalt::vergessen()
{
    m_lage.reset();
}

Kampfplaetze* Webinhalt::lage()
{
    // A snapshot younger than 30 seconds is reused.
    if (m_lage && m_lage_alter.isValid() && m_lage_alter.elapsed() < 30000)
        return m_lage.get();
    const auto jetzt = kampfzeit_jetzt(m_dm);
    // Without the current fight time no snapshot is made; the old one stays but is not returned,
    // and the request gets 503.
    if (!jetzt)
        return nullptr;
    m_lage = std::make_unique<Kampfplaetze>(m_dm, m_lw.wknr(), *jetzt);
    m_lage_alter.start();
    return m_lage.get();
}

std::optional<Webantwort> Webinhalt::antwort(const QString& pfad, const QUrlQuery& abfrage)
{
    // An unknown path is not found; answers asked for this way are never static.
    const auto ziel = seitenziel(pfad, abfrage);
    if (!ziel)
        return std::nullopt;
    return antwort(*ziel, false);
}

std::optional<Webantwort> Webinhalt::antwort(const Seitenziel& ziel, bool statisch)
{
    const std::optional<QJsonObject> d = daten(ziel);
    // nullopt from the data means a database error and gives 503; an empty object means no such
    // page.
    if (!d)
        return Webantwort{503, QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("Datenbank nicht erreichbar")};
    if (d->isEmpty())
        return std::nullopt;
    if (ziel.json)
        return json_antwort(*d);
    const int wknr = m_lw.wknr();
    const bool blau_oben = anzeige_einstellungen().blau_oben;
    const QString& w = ziel.wurzel;
    // The frame gets the root for its links and whether the page is static; tafel is set only for
    // the call-up boards below.
    Seitenrahmen rahmen{w, statisch, false};
    switch (ziel.art) {
    case Seitenart::Uebersicht:
        return html_antwort(QStringLiteral("Wettkampfübersicht"), uebersicht_html(*d, vorschau_farben(blau_oben)), rahmen);
    case Seitenart::Belegung:
        return html_antwort(QStringLiteral("Mattenbelegung"), belegung_html(*d, w), rahmen);
    case Seitenart::Klassen:
        return html_antwort(QStringLiteral("Listen"), klassen_html(*d, w), rahmen);
    case Seitenart::Klasse: {
        // Sheets are drawn only when the data marks the class as a bracket.
        const QList<QByteArray> blaetter = d->value(QStringLiteral("klammer")).toBool()
                                               ? listen_svg(m_dm, wknr, ziel.ak, ziel.gk, blau_oben)
                                               : QList<QByteArray>{};
        return html_antwort(ziel.ak + QLatin1Char(' ') + ziel.gk, klasse_html(*d, blaetter), rahmen);
    }
    case Seitenart::Suche:
        return html_antwort(QStringLiteral("Suche"), suche_html(*d, w), rahmen);
    case Seitenart::Judoka:
        return html_antwort(d->value(QStringLiteral("name")).toString(), judoka_html(*d, w), rahmen);
    case Seitenart::Verein: {
        const QString verband = d->value(QStringLiteral("verband")).toString();
        // The club's title adds "/" and its association when one is given.
        return html_antwort(d->value(QStringLiteral("name")).toString()
                                + (verband.isEmpty() ? QString() : QStringLiteral("/") + verband),
                            verein_html(*d, w), rahmen);
    }
    case Seitenart::Aufruf:
        rahmen.tafel = true;
        return html_antwort(QStringLiteral("Aufruf"), aufruf_html(*d, w, vorschau_farben(blau_oben)), rahmen);
    case Seitenart::AufrufMatte:
        rahmen.tafel = true;
        return html_antwort(QStringLiteral("Aufruf ") + ziel.matte, aufruf_matte_html(*d, vorschau_farben(blau_oben)),
                            rahmen);
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

std::optional<QJsonObject> Webinhalt::daten(const Seitenziel& ziel)
{
    const int wknr = m_lw.wknr();
    // Pages that need no snapshot return their data straight away.
    switch (ziel.art) {
    case Seitenart::Uebersicht: return uebersicht_daten(m_dm, wknr);
    case Seitenart::Belegung: return belegung_daten(m_dm, wknr);
    case Seitenart::Klassen: return klassen_daten(m_dm, wknr);
    case Seitenart::Klasse: return klasse_daten(m_dm, wknr, ziel.ak, ziel.gk);
    case Seitenart::Aufruf: return aufruf_daten(m_dm, wknr);
    case Seitenart::AufrufMatte: return aufruf_daten(m_dm, wknr, ziel.matte);
    case Seitenart::Suche:
    case Seitenart::Judoka:
    case Seitenart::Verein: break;
    }
    // Search, participant and club pages need the mats' current state; without it they fail like a
    // database error.
    Kampfplaetze* l = lage();
    if (!l)
        return std::nullopt;
    if (ziel.art == Seitenart::Suche)
        return suche_daten(m_dm, wknr, ziel.suche, *l);
    if (ziel.art == Seitenart::Judoka)
        return judoka_daten(m_dm, wknr, ziel.stnr, *l);
    return verein_daten(m_dm, wknr, ziel.los, *l);
}
