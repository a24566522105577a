/*
 * Turns the JSON of a participant, a club and the mats' call-up into HTML fragments for the web
 * view. The public functions read fields by key, and the helpers in the anonymous namespace each
 * render one part: a fight number, an opponent, a mat or a card. Every database text passes
 * through html_text before it reaches the markup. Helpers that take finished HTML, such as the
 * text of link, expect the caller to have escaped it already. davor_text and stand_text turn
 * counts and state keys into German phrases.
 */
#include "scoreboard/web/judokaseiten.h"

#include "core/hilfen.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/web/html.h"

#include <QJsonArray>

namespace {

// A missing or non-string key gives an empty string, so a field absent from the JSON renders as
// nothing.
QString s(const QJsonObject& o, const char* schluessel)
{
    return html_text(o.value(QString::fromLatin1(schluessel)).toString());
}

// The href is wurzel plus the object's path, escaped together; `text` is inserted as it is and
// must already be HTML.
QString link(const QString& wurzel, const QJsonObject& o, const char* pfad, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(html_text(wurzel + o.value(QString::fromLatin1(pfad)).toString()), text);
}

QString farbe(quint32 rgb)
{
    // The colour is six hex digits, zero-padded: 0x0000ff gives "#0000ff".
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// "Kampf 17 · Halbfinale", with the class where a page mixes classes.
QString kampf_nr(const QJsonObject& k, bool mit_klasse)
{
    // With the class included, an example is "U18 m -60 · Kampf 17 · Halbfinale"; a missing "nr"
    // prints as "Kampf 0".
    QString t = mit_klasse ? s(k, "altersklasse") + QLatin1Char(' ') + s(k, "gewichtsklasse") + QStringLiteral(" · ")
                           : QString();
    t += QStringLiteral("Kampf ") + QString::number(k.value(QStringLiteral("nr")).toInt());
    const QString bez = k.value(QStringLiteral("bezeichnung")).toString();
    if (!bez.isEmpty())
        t += QStringLiteral(" · ") + html_text(bez);
    return t;
}

QString gegner_html(const QJsonObject& k)
{
    // An empty opponent name means no opponent is known yet, so a placeholder line replaces the
    // opponent.
    if (k.value(QStringLiteral("gegner")).toString().isEmpty())
        return QStringLiteral("<div class=\"gegner\">Gegner steht noch nicht fest</div>");
    return QStringLiteral("<div class=\"gegner\">gegen <b>%1</b> <span class=\"klein\">%2</span></div>")
        .arg(s(k, "gegner"), s(k, "gegner_verein"));
}

QString matte_text(const QJsonObject& k)
{
    const QString matte = k.value(QStringLiteral("matte")).toString();
    return matte.isEmpty() ? QStringLiteral("Matte noch offen") : QStringLiteral("Matte ") + html_text(matte);
}

QString davor(const QJsonObject& k)
{
    // davor_text returns plain text, so it is escaped like database text.
    return html_text(davor_text(k.value(QStringLiteral("kaempfe_davor")).toInt(),
                                k.value(QStringLiteral("auf_der_matte")).toBool()));
}

QString naechster_html(const QJsonObject& k)
{
    // Draws the first upcoming fight in large text: its mat, start time, the fights before it, its
    // number and the opponent.
    return QStringLiteral("<div class=\"karte naechster\"><h2>Nächster Kampf</h2><div class=\"gross\">%1</div>"
                          "<div class=\"zeile\"><b>%2</b><span>%3</span></div><div class=\"klein\">%4</div>%5</div>")
        .arg(matte_text(k), s(k, "beginn"), davor(k), kampf_nr(k, false), gegner_html(k));
}

QString weitere_html(const QJsonArray& anstehend)
{
    // The first entry is already shown by naechster_html, so with fewer than two entries no card
    // is drawn.
    if (anstehend.size() < 2)
        return QString();
    QString h = QStringLiteral("<div class=\"karte\"><h2>Weitere Kämpfe</h2>");
    for (qsizetype i = 1; i < anstehend.size(); ++i) {
        const QJsonObject k = anstehend.at(i).toObject();
        h += QStringLiteral("<div class=\"zeile\"><span>%1</span><span>%2</span><b>%3</b><span>%4</span></div>%5")
                 .arg(kampf_nr(k, false), matte_text(k), s(k, "beginn"), davor(k), gegner_html(k));
    }
    return h + QStringLiteral("</div>");
}

QString bisherige_html(const QJsonArray& kaempfe)
{
    QString h = QStringLiteral("<div class=\"karte\"><h2>Bisherige Kämpfe</h2>");
    // An empty history still gets its card, with a note in place of the table.
    if (kaempfe.isEmpty())
        return h + QStringLiteral("<div class=\"klein\">Noch kein Kampf.</div></div>");
    h += QStringLiteral("<table><tr><th>Nr.</th><th>Gegner</th><th>Ergebnis</th><th>Wertung</th><th>Zeit</th></tr>");
    for (const QJsonValue& v : kaempfe) {
        const QJsonObject k = v.toObject();
        const bool gewonnen = k.value(QStringLiteral("gewonnen")).toBool();
        // The same word serves as the cell's CSS class and as its text, so the style can colour
        // won and lost fights.
        h += QStringLiteral("<tr><td>%1</td><td>%2<br><small>%3</small></td><td class=\"%4\">%5</td><td>%6</td>"
                            "<td>%7</td></tr>")
                 .arg(QString::number(k.value(QStringLiteral("nr")).toInt()), s(k, "gegner"), s(k, "gegner_verein"),
                      gewonnen ? QStringLiteral("gewonnen") : QStringLiteral("verloren"),
                      gewonnen ? QStringLiteral("gewonnen") : QStringLiteral("verloren"), s(k, "wertung"),
                      s(k, "zeit"));
    }
    return h + QStringLiteral("</table></div>");
}

QString stand_html(const QJsonObject& d)
{
    return QStringLiteral("<div class=\"karte\"><h2>Stand</h2><div class=\"stand\">%1</div></div>")
        .arg(html_text(stand_text(d.value(QStringLiteral("stand")).toString(), d.value(QStringLiteral("platz")).toString())));
}

QString kaempfer_html(const QString& name, const QString& verein, quint32 hintergrund)
{
    return QStringLiteral("<div class=\"kaempfer\" style=\"background:%1\"><div class=\"name\">%2</div>"
                          "<div class=\"verein\">%3</div></div>")
        .arg(farbe(hintergrund), html_text(name), html_text(verein));
}

QString aufrufkampf_html(const QJsonObject& k, const Vorschaufarben& f)
{
    // The blue fighter is drawn first and white second, each in the colour Vorschaufarben gives
    // that side.
    return QStringLiteral("<div class=\"nr\">%1</div><div class=\"paar\">%2%3</div>")
        .arg(kampf_nr(k, true),
             kaempfer_html(k.value(QStringLiteral("name_b")).toString(), k.value(QStringLiteral("verein_b")).toString(),
                           f.seite_b),
             kaempfer_html(k.value(QStringLiteral("name_w")).toString(), k.value(QStringLiteral("verein_w")).toString(),
                           f.seite_w));
}

// The fight on the mat and, below or beside it, those in preparation.
QString felder_html(const QJsonObject& m, const Vorschaufarben& f)
{
    const QJsonArray kaempfe = m.value(QStringLiteral("kaempfe")).toArray();
    // Without fights both fields are still emitted, the second one empty, so the layout keeps its
    // two boxes.
    if (kaempfe.isEmpty())
        return QStringLiteral("<div class=\"feld jetzt\"><div class=\"leer\">–</div></div><div class=\"feld\"></div>");
    // Index 0 is the fight on the mat; every further entry goes into the preparation field.
    QString h = QStringLiteral("<div class=\"feld jetzt\"><h3>Auf der Matte</h3>") + aufrufkampf_html(kaempfe.at(0).toObject(), f)
                + QStringLiteral("</div><div class=\"feld vorbereitung\"><h3>In Vorbereitung</h3>");
    for (qsizetype i = 1; i < kaempfe.size(); ++i)
        h += aufrufkampf_html(kaempfe.at(i).toObject(), f);
    return h + QStringLiteral("</div>");
}

QString mattenkopf(const QJsonObject& m)
{
    const QString bez = m.value(QStringLiteral("bezeichnung")).toString();
    // Shows the mat key, followed by " – " and the label when the mat has one.
    return s(m, "matte") + (bez.isEmpty() ? QString() : QStringLiteral(" – ") + html_text(bez));
}

} // namespace

QString davor_text(int vor, bool auf_der_matte)
{
    // The checks run in order: a fight already on the mat says so whatever vor holds, and a
    // negative vor means the fight has not been called.
    if (auf_der_matte)
        return QStringLiteral("Jetzt auf der Matte");
    if (vor < 0)
        return QStringLiteral("Noch nicht aufgerufen");
    if (vor == 0)
        return QStringLiteral("Als Nächstes");
    if (vor == 1)
        return QStringLiteral("1 Kampf davor");
    // vor 3 gives "3 Kämpfe davor"; a vor of 1 has its own singular text above.
    return QStringLiteral("%1 Kämpfe davor").arg(vor);
}

QString stand_text(const QString& stand, const QString& platz)
{
    // Any key not listed, "gestrichen" included, falls through to the last sentence.
    if (stand == QLatin1String("kaempft"))
        return QStringLiteral("Nächster Kampf");
    if (stand == QLatin1String("wartet"))
        return QStringLiteral("Wartet auf den nächsten Kampf");
    // The number shown comes from platz_nummer applied to the place text.
    if (stand == QLatin1String("platziert"))
        return QStringLiteral("Platz ") + QString::number(platz_nummer(platz));
    if (stand == QLatin1String("ausgeschieden"))
        return QStringLiteral("Ausgeschieden");
    if (stand == QLatin1String("ohne_liste"))
        return QStringLiteral("Noch keine Liste");
    return QStringLiteral("Nicht mehr im Wettkampf");
}

QString judoka_html(const QJsonObject& d, const QString& wurzel)
{
    const QString verband = d.value(QStringLiteral("verband")).toString();
    // The first row holds the club link and, if present, the association; the second row links to
    // the weight class page.
    QString h = QStringLiteral("<div class=\"karte\"><div class=\"zeile\">%1%2</div><div class=\"zeile\">%3</div></div>")
                    .arg(link(wurzel, d, "verein_pfad", s(d, "verein")),
                         verband.isEmpty() ? QString() : QStringLiteral("<span>") + html_text(verband) + QStringLiteral("</span>"),
                         link(wurzel, d, "klasse_pfad", s(d, "altersklasse") + QLatin1Char(' ') + s(d, "gewichtsklasse")));
    const QJsonArray anstehend = d.value(QStringLiteral("anstehend")).toArray();
    // The next-fight cards appear only while the state is "kaempft" and a fight is pending;
    // otherwise the state card takes their place.
    if (!anstehend.isEmpty() && d.value(QStringLiteral("stand")).toString() == QLatin1String("kaempft"))
        h += naechster_html(anstehend.first().toObject()) + weitere_html(anstehend);
    else
        h += stand_html(d);
    // The fight history follows in both cases.
    return h + bisherige_html(d.value(QStringLiteral("kaempfe")).toArray());
}

QString verein_html(const QJsonObject& d, const QString& wurzel)
{
    const QJsonArray teilnehmer = d.value(QStringLiteral("teilnehmer")).toArray();
    QString h;
    // For an empty list the note is added, and the loop below then adds nothing.
    if (teilnehmer.isEmpty())
        h += QStringLiteral("<p>Keine Teilnehmer.</p>");
    for (const QJsonValue& v : teilnehmer) {
        const QJsonObject t = v.toObject();
        const QJsonArray anstehend = t.value(QStringLiteral("anstehend")).toArray();
        QString naechster;
        // This follows the same rule as judoka_html: only a fighting member with a pending fight
        // shows mat, time and fights before; everyone else shows a state sentence.
        if (t.value(QStringLiteral("stand")).toString() == QLatin1String("kaempft") && !anstehend.isEmpty()) {
            const QJsonObject k = anstehend.first().toObject();
            naechster = QStringLiteral("%1 · <b>%2</b> · %3").arg(matte_text(k), s(k, "beginn"), davor(k));
        } else {
            naechster = html_text(stand_text(t.value(QStringLiteral("stand")).toString(), t.value(QStringLiteral("platz")).toString()));
        }
        // Each member is one link to that member's own page, relative to wurzel.
        h += QStringLiteral("<a class=\"mitglied\" href=\"%1\"><span class=\"name\">%2</span> <span class=\"klein\">%3 %4</span>"
                            "<div>%5</div></a>")
                 .arg(html_text(wurzel + t.value(QStringLiteral("pfad")).toString()), s(t, "name"), s(t, "altersklasse"),
                      s(t, "gewichtsklasse"), naechster);
    }
    return h;
}

QString aufruf_html(const QJsonObject& d, const QString& wurzel, const Vorschaufarben& farben)
{
    const QJsonArray matten = d.value(QStringLiteral("matten")).toArray();
    if (matten.isEmpty())
        return QStringLiteral("<div class=\"leer\">Keine Matte zugeordnet.</div>");
    QString h;
    for (const QJsonValue& v : matten) {
        const QJsonObject m = v.toObject();
        // Each mat heading links to that mat's own board through its "pfad".
        h += QStringLiteral("<section class=\"aufruf\"><div class=\"mattenname\">%1</div>%2</section>")
                 .arg(link(wurzel, m, "pfad", s(m, "matte")), felder_html(m, farben));
    }
    return h;
}

QString aufruf_matte_html(const QJsonObject& d, const Vorschaufarben& farben)
{
    // If the array is empty, at(0) yields an undefined value whose object is empty, so felder_html
    // draws the empty placeholder.
    const QJsonObject m = d.value(QStringLiteral("matten")).toArray().at(0).toObject();
    return QStringLiteral("<div class=\"einzeln\"><div class=\"mattenkopf\">%1</div>%2</div>")
        .arg(mattenkopf(m), felder_html(m, farben));
}
