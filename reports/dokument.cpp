/*
 * Fills the bookmarks of a DOCX or ODT template with texts and writes the result to a new file.
 * The archive is read entry by entry into memory, and its type is decided from the entry names.
 * Only the main, header and footer parts, or the content and style parts, are parsed with pugixml.
 * In each part the bookmark nodes are collected first and the texts are inserted afterwards; a
 * part is serialized again only when something in it was filled. All entries are then written back
 * in their order and with their compression.
 */
#include "reports/dokument.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <pugixml.hpp>

#include <QRegularExpression>

#include <map>
#include <string>
#include <vector>

namespace {

// Both the transitional and the strict WordprocessingML namespace are accepted.
const char* const wml_uris[] = {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                                "http://purl.oclc.org/ooxml/wordprocessingml/main"};
const char* const odf_text_uri = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

struct Teil {
    QString name;
    QuaZipFileInfo64 info;
    QByteArray daten;
};

// Qualified names under the prefix a part declares for a namespace on its
// root element (the producers of both formats declare them there).
class Namen {
public:
    // Only the root element's attributes are looked at, and a default namespace declaration gives
    // an empty prefix. When several attributes declare a wanted namespace, the last one read wins.
    Namen(const pugi::xml_document& doc, const std::vector<std::string>& uris)
    {
        for (const pugi::xml_attribute& a : doc.document_element().attributes()) {
            const std::string n = a.name();
            for (const std::string& uri : uris) {
                if (uri != a.value())
                    continue;
                if (n == "xmlns") {
                    m_gefunden = true;
                    m_praefix.clear();
                } else if (n.rfind("xmlns:", 0) == 0) {
                    m_gefunden = true;
                    m_praefix = n.substr(6) + ":";
                }
            }
        }
    }
    bool gefunden() const { return m_gefunden; }
    std::string operator()(const char* lokal) const { return m_praefix + lokal; }

private:
    std::string m_praefix;
    bool m_gefunden = false;
};

// Walks depth-first over element nodes only, calling fn on an element before its descendants, so
// the visits follow document order.
template <class Fn>
void alle_elemente(pugi::xml_node wurzel, Fn&& fn)
{
    for (pugi::xml_node n = wurzel.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        fn(n);
        alle_elemente(n, fn);
    }
}

std::string utf8(const QString& text)
{
    // toStdString yields UTF-8, the encoding the parts are parsed and saved in.
    return text.toStdString();
}

// ---- WordprocessingML ----

class DocxTeil {
public:
    DocxTeil(pugi::xml_document& doc, const Namen& w) : m_doc(doc), w(w) {}

    int fuellen(const std::map<std::string, std::string>& werte)
    {
        // The first pass maps the ids of the bookmarks whose names have a value to those names. A
        // later bookmarkStart with the same id replaces the earlier name.
        std::map<std::string, std::string> namen_je_id;
        alle_elemente(m_doc, [&](pugi::xml_node n) {
            if (w("bookmarkStart") == n.name() && werte.count(n.attribute(w("name").c_str()).value()))
                namen_je_id[n.attribute(w("id").c_str()).value()] = n.attribute(w("name").c_str()).value();
        });
        // The ends are collected before anything is inserted, so the traversal never runs over
        // nodes it has just added.
        std::vector<std::pair<pugi::xml_node, std::string>> enden;
        alle_elemente(m_doc, [&](pugi::xml_node n) {
            if (w("bookmarkEnd") != n.name())
                return;
            const auto it = namen_je_id.find(n.attribute(w("id").c_str()).value());
            if (it != namen_je_id.end())
                enden.emplace_back(n, it->second);
        });
        for (const auto& [ende, name] : enden) {
            const std::string& text = werte.at(name);
            if (!text.empty())
                lauf_einfuegen(ende, text);
        }
        // The count includes bookmarks whose text is empty and for which nothing was inserted.
        return int(enden.size());
    }

private:
    bool ist(pugi::xml_node n, const char* lokal) const { return n && w(lokal) == n.name(); }

    pugi::xml_node absatz_von(pugi::xml_node n) const
    {
        for (pugi::xml_node p = n.parent(); p; p = p.parent())
            if (ist(p, "p"))
                return p;
        return {};
    }

    // The last (or first) run in n itself or below it.
    pugi::xml_node lauf_in(pugi::xml_node n, bool letzter) const
    {
        if (ist(n, "r"))
            return n;
        pugi::xml_node gefunden;
        alle_elemente(n, [&](pugi::xml_node k) {
            // With letzter set, the last run in document order is kept; otherwise the first one
            // found is kept.
            if (ist(k, "r") && (letzter || !gefunden))
                gefunden = k;
        });
        return gefunden;
    }

    // The formatting of the new text: that of the run before the bookmark in
    // its paragraph, else of the run after it, else of the paragraph mark.
    pugi::xml_node vorbild(pugi::xml_node ende, pugi::xml_node absatz) const
    {
        // From the bookmark end up to the paragraph, each level's siblings are searched nearest
        // first. A run that is found but has no rPr gives no formatting, and the search stops
        // there.
        for (pugi::xml_node n = ende; n && n != absatz; n = n.parent())
            for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
                if (pugi::xml_node r = lauf_in(s, true))
                    return r.child(w("rPr").c_str());
        for (pugi::xml_node n = ende; n && n != absatz; n = n.parent())
            for (pugi::xml_node s = n.next_sibling(); s; s = s.next_sibling())
                if (pugi::xml_node r = lauf_in(s, false))
                    return r.child(w("rPr").c_str());
        // Returns an empty node when the paragraph mark has no rPr, which lauf_bauen treats as
        // unformatted.
        return absatz.child(w("pPr").c_str()).child(w("rPr").c_str());
    }

    void lauf_bauen(pugi::xml_node lauf, pugi::xml_node formatierung, const std::string& text) const
    {
        if (formatierung) {
            // The copied formatting becomes the run's first child, ahead of w:t.
            pugi::xml_node rpr = lauf.append_copy(formatierung);
            // marks of tracked changes belong to the paragraph mark only
            for (const char* lokal : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
                while (pugi::xml_node k = rpr.child(w(lokal).c_str()))
                    rpr.remove_child(k);
        }
        // xml:space preserve keeps the leading, trailing and repeated blanks of the text.
        pugi::xml_node t = lauf.append_child(w("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.append_child(pugi::node_pcdata).set_value(text.c_str());
    }

    void lauf_einfuegen(pugi::xml_node ende, const std::string& text)
    {
        if (pugi::xml_node absatz = absatz_von(ende)) {
            const pugi::xml_node format = vorbild(ende, absatz);  // before the new run is there
            // The new run is placed right after the bookmark end as its sibling. That can be
            // inside a container below the paragraph rather than directly in it.
            lauf_bauen(ende.parent().insert_child_after(w("r").c_str(), ende), format, text);
            return;
        }
        // A bookmark that ends between paragraphs: the text goes to the end of
        // the paragraph before it, or to the start of the one after it.
        pugi::xml_node absatz = vorheriger_absatz(ende);
        pugi::xml_node lauf;
        if (absatz) {
            lauf = absatz.append_child(w("r").c_str());
        } else if ((absatz = naechster_absatz(ende))) {
            pugi::xml_node ppr = absatz.child(w("pPr").c_str());
            // The run must come after pPr, which is the paragraph's first child.
            lauf = ppr ? absatz.insert_child_after(w("r").c_str(), ppr) : absatz.prepend_child(w("r").c_str());
        } else {
            // With no paragraph before or after, nothing is inserted, though fuellen still counts
            // the bookmark.
            return;
        }
        // Here the formatting is always that of the target paragraph's mark.
        lauf_bauen(lauf, absatz.child(w("pPr").c_str()).child(w("rPr").c_str()), text);
    }

    pugi::xml_node absatz_in(pugi::xml_node n, bool letzter) const
    {
        if (ist(n, "p"))
            return n;
        pugi::xml_node gefunden;
        alle_elemente(n, [&](pugi::xml_node k) {
            if (ist(k, "p") && (letzter || !gefunden))
                gefunden = k;
        });
        return gefunden;
    }

    // Climbs from the bookmark end to the root, searching each level's preceding siblings nearest
    // first for the last paragraph within them. naechster_absatz mirrors this going forward and
    // takes the first paragraph.
    pugi::xml_node vorheriger_absatz(pugi::xml_node ende) const
    {
        for (pugi::xml_node n = ende; n; n = n.parent())
            for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
                if (pugi::xml_node p = absatz_in(s, true))
                    return p;
        return {};
    }

    pugi::xml_node naechster_absatz(pugi::xml_node ende) const
    {
        for (pugi::xml_node n = ende; n; n = n.parent())
            for (pugi::xml_node s = n.next_sibling(); s; s = s.next_sibling())
                if (pugi::xml_node p = absatz_in(s, false))
                    return p;
        return {};
    }

    pugi::xml_document& m_doc;
    const Namen& w;
};

// ---- OpenDocument text ----

int odt_fuellen(pugi::xml_document& doc, const Namen& t, const std::map<std::string, std::string>& werte)
{
    std::vector<std::pair<pugi::xml_node, std::string>> marken;
    alle_elemente(doc, [&](pugi::xml_node n) {
        // Point bookmarks and the ends of ranges are filled. text:bookmark-start is not looked at,
        // so a range's text goes after its end.
        if (t("bookmark") != n.name() && t("bookmark-end") != n.name())
            return;
        const std::string name = n.attribute(t("name").c_str()).value();
        if (werte.count(name))
            marken.emplace_back(n, name);
    });
    for (const auto& [marke, name] : marken) {
        // Runs of blanks as text:s, so that they are kept as typed.
        pugi::xml_node nach = marke;
        const std::string& text = werte.at(name);
        std::size_t i = 0;
        // The text is cut into alternating runs of blanks and non-blanks. "A  B" gives the text A,
        // a text:s with c=2, and the text B; a single blank becomes text:s without c. Each piece
        // goes after the previous one, so they keep their order after the mark.
        while (i < text.size()) {
            std::size_t j = i;
            const bool blanks = text[i] == ' ';
            while (j < text.size() && (text[j] == ' ') == blanks)
                ++j;
            if (blanks) {
                nach = marke.parent().insert_child_after(t("s").c_str(), nach);
                if (j - i > 1)
                    nach.append_attribute(t("c").c_str()) = static_cast<unsigned int>(j - i);
            } else {
                nach = marke.parent().insert_child_after(pugi::node_pcdata, nach);
                nach.set_value(text.substr(i, j - i).c_str());
            }
            i = j;
        }
    }
    // Marks whose text is empty are counted too.
    return int(marken.size());
}

// ---- the archive ----

bool teile_lesen(const QString& datei, QList<Teil>& teile)
{
    QuaZip zip(datei);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    // An entry whose info or data cannot be read makes the whole read fail; an archive with no
    // entries fails too.
    for (bool mehr = zip.goToFirstFile(); mehr; mehr = zip.goToNextFile()) {
        Teil teil;
        if (!zip.getCurrentFileInfo(&teil.info))
            return false;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        teil.name = teil.info.name;
        teil.daten = f.readAll();
        f.close();
        if (f.getZipError() != UNZ_OK)
            return false;
        teile.append(teil);
    }
    return zip.getZipError() == UNZ_OK && !teile.isEmpty();
}

bool teile_schreiben(const QString& datei, const QList<Teil>& teile)
{
    QuaZip zip(datei);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Teil& teil : teile) {
        QuaZipFile f(&zip);
        // order and compression as in the original: an ODF package needs its
        // uncompressed "mimetype" first
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(teil.info), nullptr, 0,
                    teil.info.method == 0 ? 0 : Z_DEFLATED))
            return false;
        // A short write or a zip error on closing the entry stops writing and fails.
        const bool ok = f.write(teil.daten) == teil.daten.size();
        f.close();
        if (!ok || f.getZipError() != ZIP_OK)
            return false;
    }
    // The archive's central directory is written on close, so the error is checked after it.
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

Dokumentart art_der_teile(const QList<Teil>& teile)
{
    // Whichever of word/document.xml and content.xml comes first in archive order decides the
    // type.
    for (const Teil& t : teile) {
        if (t.name == QLatin1String("word/document.xml"))
            return Dokumentart::Docx;
        if (t.name == QLatin1String("content.xml"))
            return Dokumentart::Odt;
    }
    return Dokumentart::Unbekannt;
}

bool zu_fuellen(Dokumentart art, const QString& name)
{
    // For DOCX this means the main part and every header and footer, numbered or not, such as
    // word/header2.xml. For ODT it means content.xml and styles.xml, the part that holds headers
    // and footers.
    static const QRegularExpression docx(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    if (art == Dokumentart::Docx)
        return docx.match(name).hasMatch();
    return name == QLatin1String("content.xml") || name == QLatin1String("styles.xml");
}

struct Puffer : pugi::xml_writer {
    QByteArray daten;
    void write(const void* data, size_t size) override { daten.append(static_cast<const char*>(data), qsizetype(size)); }
};

// Fills one XML part; false with `fehler` when it is not well-formed.
bool teil_fuellen(Teil& teil, Dokumentart art, const std::map<std::string, std::string>& werte, int& gefuellt,
                  QString& fehler)
{
    pugi::xml_document doc;
    // Whitespace-only text, the declaration, comments, processing instructions and the doctype are
    // kept in the tree, so that saving writes them again.
    const unsigned optionen = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration
                              | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
    const pugi::xml_parse_result r = doc.load_buffer(teil.daten.constData(), size_t(teil.daten.size()), optionen,
                                                     pugi::encoding_utf8);
    if (!r) {
        fehler = QStringLiteral("XML-Fehler in %1: %2").arg(teil.name, QString::fromUtf8(r.description()));
        return false;
    }
    int n = 0;
    if (art == Dokumentart::Docx) {
        const Namen w(doc, {wml_uris[0], wml_uris[1]});
        if (w.gefunden())
            n = DocxTeil(doc, w).fuellen(werte);
    } else {
        const Namen t(doc, {odf_text_uri});
        if (t.gefunden())
            n = odt_fuellen(doc, t, werte);
    }
    // A part without filled bookmarks, or without the namespace, keeps its original bytes.
    if (n == 0)
        return true;
    gefuellt += n;
    Puffer puffer;
    // format_raw adds no indentation that would alter text. The parsed declaration node is written
    // as part of the tree; format_no_declaration only stops pugixml from adding one of its own.
    doc.save(puffer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    teil.daten = puffer.daten;
    return true;
}

} // namespace

Dokumentart dokumentart(const QString& datei)
{
    QList<Teil> teile;
    // The whole archive is read into memory just to decide its type.
    return teile_lesen(datei, teile) ? art_der_teile(teile) : Dokumentart::Unbekannt;
}

Fuellergebnis dokument_fuellen(const QString& vorlage, const QString& ziel, const Textmarken& werte)
{
    Fuellergebnis e;
    QList<Teil> teile;
    if (!teile_lesen(vorlage, teile)) {
        e.fehler = QStringLiteral("Das Dokument ist kein lesbares DOCX- oder ODT-Dokument: ") + vorlage;
        return e;
    }
    const Dokumentart art = art_der_teile(teile);
    if (art == Dokumentart::Unbekannt) {
        e.fehler = QStringLiteral("Das Dokument ist weder ein DOCX- noch ein ODT-Dokument: ") + vorlage;
        return e;
    }
    std::map<std::string, std::string> texte;
    // Values given under the same name are joined in the order of werte.
    for (const auto& [name, wert] : werte)
        texte[utf8(name)] += utf8(wert);
    // At the first part that fails to parse, the result carries the error and no target is
    // written. gefuellt keeps what was counted up to then.
    for (Teil& teil : teile)
        if (zu_fuellen(art, teil.name) && !teil_fuellen(teil, art, texte, e.gefuellt, e.fehler))
            return e;
    if (!teile_schreiben(ziel, teile)) {
        e.fehler = QStringLiteral("Die Kopie des Dokuments kann nicht geschrieben werden: ") + ziel;
        return e;
    }
    e.ok = true;
    return e;
}
