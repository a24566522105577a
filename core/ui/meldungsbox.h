#pragma once
// The program's message sink: modal boxes with the single button "OK",
// questions with "OK" and "Abbrechen" (before deleting, "Abbrechen" is the
// default and what goes is listed beneath), and the question to save, discard
// or stay when a window with unsaved changes is closed.

#include "core/meldungen.h"
#include "core/rueckfragen.h"

class Meldungsbox : public Meldungsausgabe, public Rueckfragen {
public:
    void zeige(const Meldung& meldung, const QString& titel) override;
    bool frage(const QString& text, const QString& titel) override;
    bool frage_loeschen(const QString& text, const QString& einzelheiten, const QString& titel) override;
    Speicherfrage frage_speichern(const QString& titel) override;
};
