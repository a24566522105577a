#!/usr/bin/env python3
"""Writes the sample certificate documents docs/Urkunde_Muster.docx and
docs/Urkunde_Muster.odt: an A4 certificate carrying every bookmark the
program fills (NAME, NACHNAME, VORNAME, VEREIN, VEREIN_VERBAND, GEWKLASSE,
GEWICHT, ALTERSKLASSE, PLATZ, PLATZP).

    python3 tools/urkunden/muster.py            write both documents
    python3 tools/urkunden/muster.py --pruefen  exit 1 when a document differs

The archives are written with a fixed time stamp, so the output is the same
on every run.
"""

import argparse
import io
import pathlib
import sys
import zipfile
from xml.sax.saxutils import escape

HIER = pathlib.Path(__file__).resolve().parent
DOCS = HIER.parent.parent / "docs"
ZEIT = (2026, 1, 1, 0, 0, 0)

# The certificate as paragraphs of (text or bookmark) pieces with a size in
# points and a bold flag; a piece ("@", NAME) is the bookmark NAME.
ABSAETZE = [
    (40, True, ["URKUNDE"]),
    (12, False, [""]),
    (16, False, ["Bei unserem Judo-Turnier erreichte"]),
    (12, False, [""]),
    (28, True, [("@", "NAME")]),
    (16, False, [("@", "VEREIN")]),
    (12, False, [""]),
    (16, False, ["in der Altersklasse ", ("@", "ALTERSKLASSE")]),
    (16, False, ["Gewichtsklasse ", ("@", "GEWKLASSE"), " kg"]),
    (12, False, [""]),
    (26, True, ["den ", ("@", "PLATZP"), " Platz"]),
    (12, False, [""]),
    (12, False, [""]),
    (9, False, ["Platz ", ("@", "PLATZ"), " | ", ("@", "NACHNAME"), ", ", ("@", "VORNAME"), " | ",
                ("@", "VEREIN_VERBAND"), " | Gewicht ", ("@", "GEWICHT")]),
]


# ---- Word (WordprocessingML) ----

def docx_absatz(groesse, fett, teile, marke):
    rpr = f'<w:rPr>{"<w:b/>" if fett else ""}<w:sz w:val="{groesse * 2}"/><w:szCs w:val="{groesse * 2}"/></w:rPr>'
    inhalt = []
    for teil in teile:
        if isinstance(teil, tuple):
            nummer = next(marke)
            inhalt.append(f'<w:bookmarkStart w:id="{nummer}" w:name="{teil[1]}"/><w:bookmarkEnd w:id="{nummer}"/>')
        elif teil:
            inhalt.append(f'<w:r>{rpr}<w:t xml:space="preserve">{escape(teil)}</w:t></w:r>')
    return (f'<w:p><w:pPr><w:jc w:val="center"/>{rpr}</w:pPr>' + "".join(inhalt) + "</w:p>")


def docx():
    marken = iter(range(1, 100))
    koerper = "".join(docx_absatz(g, f, t, marken) for g, f, t in ABSAETZE)
    dokument = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        f'<w:body>{koerper}'
        '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
        '<w:pgMar w:top="2268" w:right="1418" w:bottom="1418" w:left="1418" w:header="709" w:footer="709" w:gutter="0"/>'
        '</w:sectPr></w:body></w:document>')
    stile = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
        '<w:docDefaults><w:rPrDefault><w:rPr>'
        '<w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/>'
        '<w:sz w:val="24"/><w:lang w:val="de-DE"/></w:rPr></w:rPrDefault>'
        '<w:pPrDefault><w:pPr><w:spacing w:after="120"/></w:pPr></w:pPrDefault></w:docDefaults>'
        '<w:style w:type="paragraph" w:default="1" w:styleId="Standard"><w:name w:val="Normal"/></w:style>'
        '</w:styles>')
    typen = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
        '<Override PartName="/word/styles.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
        '</Types>')
    paket = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
        'Target="word/document.xml"/></Relationships>')
    bezuege = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
        'Target="styles.xml"/></Relationships>')
    return [("[Content_Types].xml", typen, True), ("_rels/.rels", paket, True),
            ("word/document.xml", dokument, True), ("word/_rels/document.xml.rels", bezuege, True),
            ("word/styles.xml", stile, True)]


# ---- OpenDocument text ----

ODF_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
          'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
          'office:version="1.3"')


def odt_stilname(groesse, fett):
    return f"P{groesse}{'F' if fett else ''}"


def odt():
    stile = sorted({(g, f) for g, f, _ in ABSAETZE})
    fett = ' fo:font-weight="bold"'
    automatisch = "".join(
        f'<style:style style:name="{odt_stilname(g, f)}" style:family="paragraph" style:parent-style-name="Standard">'
        '<style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.21cm"/>'
        f'<style:text-properties fo:font-size="{g}pt"{fett if f else ""}/></style:style>'
        for g, f in stile)
    absaetze = []
    for g, f, teile in ABSAETZE:
        inhalt = "".join(f'<text:bookmark text:name="{t[1]}"/>' if isinstance(t, tuple) else escape(t)
                         for t in teile)
        absaetze.append(f'<text:p text:style-name="{odt_stilname(g, f)}">{inhalt}</text:p>')
    inhalt = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<office:document-content {ODF_NS}>'
        '<office:font-face-decls><style:font-face style:name="Liberation Sans" '
        'svg:font-family="&apos;Liberation Sans&apos;" style:font-family-generic="swiss"/></office:font-face-decls>'
        f'<office:automatic-styles>{automatisch}</office:automatic-styles>'
        f'<office:body><office:text>{"".join(absaetze)}</office:text></office:body>'
        '</office:document-content>')
    formate = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<office:document-styles {ODF_NS}>'
        '<office:font-face-decls><style:font-face style:name="Liberation Sans" '
        'svg:font-family="&apos;Liberation Sans&apos;" style:font-family-generic="swiss"/></office:font-face-decls>'
        '<office:styles><style:default-style style:family="paragraph">'
        '<style:text-properties style:font-name="Liberation Sans" fo:font-size="12pt" fo:language="de" fo:country="DE"/>'
        '</style:default-style>'
        '<style:style style:name="Standard" style:family="paragraph" style:class="text"/></office:styles>'
        '<office:automatic-styles><style:page-layout style:name="A4">'
        '<style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" '
        'fo:margin-top="4cm" fo:margin-bottom="2.5cm" fo:margin-left="2.5cm" fo:margin-right="2.5cm"/>'
        '</style:page-layout></office:automatic-styles>'
        '<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="A4"/>'
        '</office:master-styles></office:document-styles>')
    manifest = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
        '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
        '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
        '</manifest:manifest>')
    # The package's mimetype comes first and uncompressed.
    return [("mimetype", "application/vnd.oasis.opendocument.text", False),
            ("META-INF/manifest.xml", manifest, True), ("content.xml", inhalt, True), ("styles.xml", formate, True)]


def archiv(teile):
    puffer = io.BytesIO()
    with zipfile.ZipFile(puffer, "w") as z:
        for name, text, packen in teile:
            info = zipfile.ZipInfo(name, date_time=ZEIT)
            info.compress_type = zipfile.ZIP_DEFLATED if packen else zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"))
    return puffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pruefen", action="store_true", help="exit 1 when a document differs")
    args = parser.parse_args()
    veraltet = False
    for name, teile in (("Urkunde_Muster.docx", docx()), ("Urkunde_Muster.odt", odt())):
        ziel = DOCS / name
        daten = archiv(teile)
        if args.pruefen:
            if not ziel.exists() or ziel.read_bytes() != daten:
                print(f"{ziel} ist nicht aktuell: python3 tools/urkunden/muster.py", file=sys.stderr)
                veraltet = True
        else:
            ziel.write_bytes(daten)
    return 1 if veraltet else 0


if __name__ == "__main__":
    sys.exit(main())
