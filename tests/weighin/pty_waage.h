#pragma once
// A scale on a pseudo-terminal for the tests: the program opens the terminal
// device as it opens a real port, and this side answers each request "<A>"
// as the test says (a reply, silence, or the device going away).

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class PtyWaage : public QObject {
    Q_OBJECT
public:
    enum class Verhalten { Antworten, Spaeter, Schweigen, Verschwinden };

    PtyWaage();
    ~PtyWaage() override;

    bool ok() const { return m_haupt >= 0; }
    // The device the program opens (/dev/pts/N).
    QString geraet() const { return m_geraet; }

    // What the scale does on the next requests.
    void antworte(const QByteArray& antwort) { m_antwort = antwort; m_verhalten = Verhalten::Antworten; }
    // The reply only after `ms` milliseconds of real time.
    void antworte_spaeter(const QByteArray& antwort, int ms)
    {
        m_antwort = antwort;
        m_verzoegerung = ms;
        m_verhalten = Verhalten::Spaeter;
    }
    void schweige() { m_verhalten = Verhalten::Schweigen; }
    void verschwinde() { m_verhalten = Verhalten::Verschwinden; }

    // Everything the program sent, and the number of requests seen.
    QByteArray empfangen() const { return m_empfangen; }
    int anfragen() const { return m_anfragen; }

private:
    void lesen();
    void schliessen();
    void senden();

    int m_haupt = -1;
    int m_neben = -1;   // kept open, so the device outlives each reading
    QString m_geraet;
    QSocketNotifier* m_melder = nullptr;
    Verhalten m_verhalten = Verhalten::Schweigen;
    QByteArray m_antwort;
    QByteArray m_empfangen;
    QByteArray m_offen;
    int m_anfragen = 0;
    int m_verzoegerung = 0;
};
