// Connects the data module to a SQLite file and prints "ok" or why not; the
// read-only tests run it as a user without root's way past file permissions.

#include "core/laufzeitwerte.h"
#include "core/tdm.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Laufzeitwerte lw;
    Tdm dm(lw);
    Verbindungsdaten d;
    d.typ = Dialekt::SQLite;
    d.datei = QString::fromLocal8Bit(argv[1]);
    const bool ok = dm.verbinden(d);
    std::printf("%s\n", ok ? "ok" : qPrintable(dm.letzter_fehler()));
    return 0;
}
