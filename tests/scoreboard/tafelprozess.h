#pragma once
// A scoreboard as a process of its own (tafel_kind.cpp) on a test database,
// driven line by line through its standard input.

#include "tests/support/testdatenbank.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>

struct Kindoptionen {
    QString matte;
    QString antwort = QStringLiteral("ja");  // to the question whether to continue
    QString datenordner;                     // $XDG_DATA_HOME of the board: where its journal lives
    int vorrat = 0;                          // fights held in advance
    int wache_ms = 2000;                     // the watch over an unreachable database
};

class Tafelprozess {
public:
    Tafelprozess(const TestDatenbank& t, const Kindoptionen& o);
    ~Tafelprozess();

    // The next line that is no message or question (those are kept in
    // `meldungen`), waiting generously on a busy machine.
    QByteArray zeile();
    QByteArray senden(const QByteArray& befehl);
    QJsonObject zustand();
    // Ended by itself with `code`.
    bool beendet(int code);
    void signal(int nummer);

    QProcess p;
    QStringList meldungen;
};
