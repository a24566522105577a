/*
 * Reduces HTML to plain text lines. libxml2 parses the page leniently into a tree, Sammler walks
 * it depth first and writes one string with newlines and tabs at layout points, and html_zeilen
 * splits that string into trimmed, non-empty lines.
 */
#include "exchange/html_text.h"

#include <QSet>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// These elements get a line break before and after them; all others run on within the line.
bool ist_block(const QString& name)
{
    static const QSet<QString> bloecke{
        QStringLiteral("p"),       QStringLiteral("div"),     QStringLiteral("tr"),      QStringLiteral("li"),
        QStringLiteral("table"),   QStringLiteral("ul"),      QStringLiteral("ol"),      QStringLiteral("pre"),
        QStringLiteral("h1"),      QStringLiteral("h2"),      QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),      QStringLiteral("blockquote"), QStringLiteral("hr"),
        QStringLiteral("dl"),      QStringLiteral("dt"),      QStringLiteral("dd"),      QStringLiteral("form"),
        QStringLiteral("center"),  QStringLiteral("section"), QStringLiteral("article"), QStringLiteral("header"),
        QStringLiteral("footer"),  QStringLiteral("address"), QStringLiteral("body"),    QStringLiteral("tbody"),
        QStringLiteral("thead"),   QStringLiteral("nav"),     QStringLiteral("main")};
    return bloecke.contains(name);
}

QString text_von(const xmlChar* inhalt)
{
    return inhalt ? QString::fromUtf8(reinterpret_cast<const char*>(inhalt)) : QString();
}

struct Sammler {
    QString text;

    void umbruch() { text += QLatin1Char('\n'); }

    void knoten(xmlNode* k, bool pre)
    {
        // Walks the sibling chain and recurses into children; a null node ends the loop, so a
        // document without a root yields no text.
        for (; k; k = k->next) {
            if (k->type == XML_TEXT_NODE || k->type == XML_CDATA_SECTION_NODE) {
                QString t = text_von(k->content);
                // Outside <pre> every whitespace character, line breaks included, becomes a blank,
                // so a break in the source does not split a line.
                if (!pre)
                    for (QChar& c : t)
                        if (c.isSpace())
                            c = QLatin1Char(' ');
                text += t;
                continue;
            }
            if (k->type != XML_ELEMENT_NODE)
                continue;
            const QString name = text_von(k->name).toLower();
            // These elements are skipped together with their whole subtree.
            if (name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("head")
                || name == QLatin1String("title"))
                continue;
            if (name == QLatin1String("br")) {
                umbruch();
                continue;
            }
            const bool block = ist_block(name);
            if (block)
                umbruch();
            // A cell starts with a tab so that neighbouring cells stay apart; simplified() later
            // turns it into one blank.
            if (name == QLatin1String("td") || name == QLatin1String("th"))
                text += QLatin1Char('\t');
            knoten(k->children, pre || name == QLatin1String("pre"));
            if (block)
                umbruch();
        }
    }
};

} // namespace

QStringList html_zeilen(const QString& html)
{
    const QByteArray daten = html.toUtf8();
    // The deleter frees the document on every return. The flags let a faulty page parse without
    // messages and forbid network access.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> dok(
        htmlReadMemory(daten.constData(), int(daten.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        xmlFreeDoc);
    QStringList zeilen;
    if (!dok)
        return zeilen;
    Sammler s;
    s.knoten(xmlDocGetRootElement(dok.get()), false);
    for (QString zeile : s.text.split(QLatin1Char('\n'))) {
        // simplified() collapses every whitespace run, including those inside <pre>, which
        // therefore keeps only its line breaks. For example, "<p>a<br>b</p>" gives "a" and "b".
        zeile = zeile.simplified();
        if (!zeile.isEmpty())
            zeilen.append(zeile);
    }
    return zeilen;
}
