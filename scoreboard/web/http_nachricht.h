#pragma once
// The HTTP/1.1 messages of the hall's web server: the head of a request read
// from what a client has sent so far, and the text of an answer. The server
// only answers GETs without a body, so a request is its head alone; a head
// longer than the bound is refused instead of being buffered.

#include <QByteArray>

struct Webantwort {
    int status = 200;
    QByteArray typ;
    QByteArray inhalt;
    // An event stream: the connection stays open, `inhalt` is its first message.
    bool strom = false;
};

struct Anfragekopf {
    QByteArray methode;
    QByteArray ziel;            // "/klasse?ak=U18%20m&gk=-60"
    bool offen_halten = false;  // keep-alive (the default of HTTP/1.1)
    bool mit_inhalt = false;    // a body follows (Content-Length > 0, Transfer-Encoding)
};

enum class Kopflage {
    Unvollstaendig,  // the blank line has not come yet
    Fertig,
    Fehlerhaft,      // 400
    ZuGross,         // 431: longer than the bound without an end
};

// Reads the head at the start of `puffer`; on Fertig `laenge` is its length
// with the blank line.
Kopflage anfragekopf_lesen(const QByteArray& puffer, int grenze, Anfragekopf& kopf, qsizetype& laenge);

// Status line, headers and body; `schliessen` adds "Connection: close".
QByteArray http_antwort(const Webantwort& antwort, bool schliessen);
// The head that opens an event stream, followed by its first message.
QByteArray http_strom_anfang(const QByteArray& erste_nachricht);
