#pragma once
// Questions beyond yes/no of the message sink: before something is deleted
// or reset (what goes is named beneath the question, "Abbrechen" is the
// default), and when a window with unsaved changes is closed (save, discard
// or stay). The program's message boxes answer them; without a sink the
// deletion question goes to the plain question of the message sink and the
// changes are discarded, as before.

#include <QList>
#include <QString>
#include <QStringList>

// Answer to the question asked when a window with unsaved changes is closed.
enum class Speicherfrage { Speichern, Verwerfen, Bleiben };

class Rueckfragen {
public:
    virtual ~Rueckfragen() = default;
    virtual bool frage_loeschen(const QString& text, const QString& einzelheiten, const QString& titel) = 0;
    virtual Speicherfrage frage_speichern(const QString& titel) = 0;
};

// Installs the sink; nullptr restores the default.
void setze_rueckfragen(Rueckfragen* sink);

bool frage_loeschen(const QString& text, const QString& einzelheiten = QString());
Speicherfrage frage_speichern();
// Text of that question.
QString speicherfrage_text();

// Records the questions; the deletion question is answered through the
// message sink (its recorded questions and queued answers), the question on
// closing from its own queue, then with `speicher_standard`.
class RueckfragenRekorder : public Rueckfragen {
public:
    RueckfragenRekorder();
    ~RueckfragenRekorder() override;  // restores the default
    bool frage_loeschen(const QString& text, const QString& einzelheiten, const QString& titel) override;
    Speicherfrage frage_speichern(const QString& titel) override;

    QStringList einzelheiten;    // of the questions before deleting, in order
    int speicherfragen = 0;      // questions about unsaved changes
    QList<Speicherfrage> speicherantworten;
    Speicherfrage speicher_standard = Speicherfrage::Verwerfen;
};
