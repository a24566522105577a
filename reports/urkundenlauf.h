#pragma once
// A certificate print run: for each participant in turn a filled copy of the
// certificate document, then all copies converted to PDF in one LibreOffice
// run. The run stops at the first participant that fails and says why; the
// certificates made before that one are kept.

#include "core/tdm.h"
#include "reports/urkunde.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Urkundenstopp {
    int meldung = 0;     // 31019 document missing, 31009 participant not found,
                         // 21009 document or LibreOffice failed, 19902 database
    QString teilnehmer;  // empty when the run failed before the first participant
    QString grund;
};

struct Urkundenlauf {
    QStringList pdfs;    // one per certificate made, in order
    std::optional<Urkundenstopp> stopp;
    bool abgebrochen = false;  // cancelled through `fortschritt`: no PDFs
};

struct Urkundenauftrag {
    QString dokument;
    QList<Urkundenteilnehmer> teilnehmer;
    QString ordner;      // where the copies and PDFs are written
    QString programm;    // LibreOffice; empty = not installed
    std::function<bool(int fertig, int gesamt)> fortschritt;  // false cancels
};

Urkundenlauf urkunden_erstellen(Tdm& dm, int wknr, const Urkundenauftrag& auftrag);
