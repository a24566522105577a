/*
 * Reads the head of an HTTP/1.x request from the bytes a connection has received so far, and
 * writes the text of answers and the opening of an event stream. anfragekopf_lesen finds where the
 * head ends and has anfragezeile_lesen check the request line and reduce its target to a path. It
 * then passes each header line to kopfzeile_lesen, which updates the keep-alive and body flags of
 * the same Anfragekopf. http_antwort builds the status line through statuszeile and adds length,
 * cache and content-policy headers to every answer.
 */
#include "scoreboard/web/http_nachricht.h"

#include <QList>

namespace {

// A name must have at least one character, and each must be an ASCII letter, digit, '-' or '_'; a
// space or '.' rejects it.
bool ist_token(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// "http://host:8080/a?b" -> "/a?b"; a target that is neither form stays empty.
QByteArray pfad_und_abfrage(const QByteArray& ziel)
{
    if (ziel.startsWith('/'))
        return ziel;
    if (!ziel.toLower().startsWith("http://"))
        return QByteArray();
    const qsizetype pfad = ziel.indexOf('/', 7);
    if (pfad >= 0)
        return ziel.mid(pfad);
    const qsizetype abfrage = ziel.indexOf('?', 7);
    return abfrage >= 0 ? '/' + ziel.mid(abfrage) : QByteArrayLiteral("/");
}

// The request line: METHOD SP target SP HTTP/1.x
bool anfragezeile_lesen(const QByteArray& zeile, Anfragekopf& kopf, bool& http11)
{
    // The line is split on single spaces, so a doubled or trailing space makes more than three
    // parts and the line is refused.
    const QList<QByteArray> teile = zeile.split(' ');
    if (teile.size() != 3 || !ist_token(teile.at(0)))
        return false;
    if (teile.at(2) != "HTTP/1.1" && teile.at(2) != "HTTP/1.0")
        return false;
    // The target may hold no space, control byte, DEL or byte above 0x7f.
    for (char c : teile.at(1))
        if (uchar(c) <= ' ' || uchar(c) >= 0x7f)
            return false;
    kopf.methode = teile.at(0);
    kopf.ziel = pfad_und_abfrage(teile.at(1));
    if (kopf.ziel.isEmpty())
        return false;
    http11 = teile.at(2) == "HTTP/1.1";
    return true;
}

bool kopfzeile_lesen(const QByteArray& zeile, Anfragekopf& kopf, bool http11)
{
    // The name is everything before the first colon; a colon at index 0, or no colon at all (-1),
    // refuses the line.
    const qsizetype doppelpunkt = zeile.indexOf(':');
    if (doppelpunkt <= 0 || !ist_token(zeile.left(doppelpunkt)))
        return false;
    const QByteArray name = zeile.left(doppelpunkt).toLower();
    const QByteArray wert = zeile.mid(doppelpunkt + 1).trimmed().toLower();
    if (name == "connection") {
        // close always wins; keep-alive changes something only under HTTP/1.0, because for 1.1 the
        // caller has already set offen_halten.
        if (wert.contains("close"))
            kopf.offen_halten = false;
        else if (!http11 && wert.contains("keep-alive"))
            kopf.offen_halten = true;
    } else if (name == "content-length") {
        bool ok = false;
        const qlonglong n = wert.toLongLong(&ok);
        // A non-number or a negative length is malformed. Each of several Content-Length lines is
        // checked, and mit_inhalt stays true once any of them is above zero.
        if (!ok || n < 0)
            return false;
        kopf.mit_inhalt = kopf.mit_inhalt || n > 0;
    } else if (name == "transfer-encoding") {
        kopf.mit_inhalt = true;
    }
    return true;
}

QByteArray statuszeile(int status)
{
    // Any status not listed below, 503 among them, gets this reason text.
    const char* text = "Service Unavailable";
    switch (status) {
    case 200: text = "OK"; break;
    case 400: text = "Bad Request"; break;
    case 404: text = "Not Found"; break;
    case 431: text = "Request Header Fields Too Large"; break;
    default: break;
    }
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + text + "\r\n";
}

} // namespace

Kopflage anfragekopf_lesen(const QByteArray& puffer, int grenze, Anfragekopf& kopf, qsizetype& laenge)
{
    // blank lines before a request are allowed (RFC 9112, 2.2)
    qsizetype anfang = 0;
    // Leading blank lines are skipped but still counted in laenge, which is measured from the
    // start of puffer.
    while (anfang < puffer.size() && (puffer.at(anfang) == '\r' || puffer.at(anfang) == '\n'))
        ++anfang;
    qsizetype ende = puffer.indexOf("\r\n\r\n", anfang);
    qsizetype schluss = 4;
    const qsizetype nur_lf = puffer.indexOf("\n\n", anfang);
    // Whichever terminator comes first wins. Example: "GET / HTTP/1.1\r\n\r\n" gives ende 14,
    // schluss 4 and laenge 18.
    if (nur_lf >= 0 && (ende < 0 || nur_lf < ende)) {
        ende = nur_lf;
        schluss = 2;
    }
    // Without a terminator the head counts as too large only once the buffer exceeds grenze; until
    // then more bytes are awaited.
    if (ende < 0)
        return puffer.size() > grenze ? Kopflage::ZuGross : Kopflage::Unvollstaendig;
    if (ende + schluss > grenze)
        return Kopflage::ZuGross;

    // The head is reset so that no flag from an earlier request on this connection survives.
    kopf = Anfragekopf{};
    const QList<QByteArray> zeilen = puffer.mid(anfang, ende - anfang).split('\n');
    bool http11 = false;
    if (!anfragezeile_lesen(zeilen.at(0).trimmed(), kopf, http11))
        return Kopflage::Fehlerhaft;
    kopf.offen_halten = http11;
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        // Lines ended by CRLF keep their '\r' after the split on '\n'; it is removed so the values
        // compare cleanly.
        const QByteArray zeile = zeilen.at(i).endsWith('\r') ? zeilen.at(i).chopped(1) : zeilen.at(i);
        if (!kopfzeile_lesen(zeile, kopf, http11))
            return Kopflage::Fehlerhaft;
    }
    laenge = ende + schluss;
    return Kopflage::Fertig;
}

QByteArray http_antwort(const Webantwort& antwort, bool schliessen)
{
    QByteArray text = statuszeile(antwort.status);
    // Content-Length is always taken from the body, so on a kept connection the client knows where
    // this answer ends.
    text += "Content-Type: " + antwort.typ + "\r\nContent-Length: " + QByteArray::number(antwort.inhalt.size())
            + "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
              "Content-Security-Policy: default-src 'self'; style-src 'unsafe-inline'; "
              "script-src 'unsafe-inline'; img-src 'self' data:\r\n";
    if (antwort.status == 503)
        text += "Retry-After: 5\r\n";
    if (schliessen)
        text += "Connection: close\r\n";
    return text + "\r\n" + antwort.inhalt;
}

QByteArray http_strom_anfang(const QByteArray& erste_nachricht)
{
    // There is no Content-Length: the stream has no end, and later messages are written to the
    // open connection.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
           "Connection: keep-alive\r\n\r\n"
           + erste_nachricht;
}
