#pragma once
// The program's message sink: modal boxes with the single button OK, and
// confirmation boxes with OK and Cancel.

#include "core/meldungen.h"

class Meldungsbox : public Meldungsausgabe {
public:
    void zeige(const Meldung& meldung, const QString& titel) override;
    bool frage(const QString& text, const QString& titel) override;
};
