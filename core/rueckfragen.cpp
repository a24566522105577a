/*
 * Passes deletion and unsaved-changes questions to the one sink kept in a function-local static
 * pointer. Without a sink, deletion asks the message sink's yes/no question without the details,
 * and unsaved changes are discarded.
 */
#include "core/rueckfragen.h"

#include "core/meldungen.h"

namespace {

Rueckfragen*& sink()
{
    static Rueckfragen* aktuell = nullptr;
    return aktuell;
}

} // namespace

void setze_rueckfragen(Rueckfragen* s)
{
    sink() = s;
}

bool frage_loeschen(const QString& text, const QString& einzelheiten)
{
    if (sink())
        return sink()->frage_loeschen(text, einzelheiten, meldung_titel());
    return frage(text);
}

Speicherfrage frage_speichern()
{
    return sink() ? sink()->frage_speichern(meldung_titel()) : Speicherfrage::Verwerfen;
}

QString speicherfrage_text()
{
    return QStringLiteral("Die Änderungen wurden noch nicht gespeichert. Jetzt speichern?");
}

RueckfragenRekorder::RueckfragenRekorder()
{
    setze_rueckfragen(this);
}

RueckfragenRekorder::~RueckfragenRekorder()
{
    // Resets only while this recorder is still installed, so a sink installed after it stays in
    // place.
    if (sink() == this)
        setze_rueckfragen(nullptr);
}

bool RueckfragenRekorder::frage_loeschen(const QString& text, const QString& e, const QString&)
{
    einzelheiten.append(e);
    // Answered by the message sink, so that sink's queued answers apply here.
    return frage(text);
}

Speicherfrage RueckfragenRekorder::frage_speichern(const QString&)
{
    ++speicherfragen;
    return speicherantworten.isEmpty() ? speicher_standard : speicherantworten.takeFirst();
}
