#pragma once
// Helpers for the tests of the evaluations: the text of a print through its
// PDF, and a printer stand-in that keeps every print job sent to it.

#include "core/ui/bericht.h"
#include "tests/masterdata/pdftext.h"
#include "tests/support/testdatenbank.h"

#include <QList>
#include <QTemporaryDir>

// The pages of a print as text, blanks collapsed.
inline QStringList druckseiten(const Druckauftrag& auftrag)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("druck.pdf"));
    if (!auftrag_pdf(auftrag, datei))
        return {};
    QStringList seiten = pdf_seiten(datei);
    for (QString& s : seiten)
        s = s.simplified();
    return seiten;
}

inline QString drucktext(const Druckauftrag& auftrag)
{
    return druckseiten(auftrag).join(QLatin1Char(' '));
}

// While it lives, prints that would go to a printer are kept here.
class Druckfang {
public:
    Druckfang()
    {
        setze_druckhaken([this](const Druckauftrag& a, const Druckziel& ziel) {
            auftraege.append(a);
            drucker_namen.append(ziel.drucker);
            return true;
        });
    }
    ~Druckfang() { setze_druckhaken({}); }
    Druckfang(const Druckfang&) = delete;
    Druckfang& operator=(const Druckfang&) = delete;

    QList<Druckauftrag> auftraege;
    QStringList drucker_namen;

    QStringList seiten(int i) const { return druckseiten(auftraege.at(i)); }
    QString text(int i) const { return drucktext(auftraege.at(i)); }
};

inline void platz_setzen(TestDatenbank& t, int stnr, const QString& platz)
{
    t.ausfuehren(Sql("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ?", {platz, t.lw.wknr(), stnr}));
}

// A participant with a place, in one call.
inline int platzierter(TestDatenbank& t, const QString& name, const QString& akid, const QString& gewk, int los,
                       const QString& platz)
{
    const int stnr = t.starter(name, QStringLiteral("V"), akid, gewk, los);
    platz_setzen(t, stnr, platz);
    return stnr;
}
