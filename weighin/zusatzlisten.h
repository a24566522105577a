#pragma once
// Additional lists outside the normal division: a tie-break list of three
// participants who ended a table with the same wins ("#" classes), or a
// friendly fight of two ("$" classes). The chosen participants are copied
// into an extra weight class of their own, whose list is then generated.

#include <QList>
#include <QString>

class QRandomGenerator;
class Tdm;

enum class Zusatzart { Stichkampf, Freundschaft };

struct Zusatzstarter {
    QString name, vorname;
    int stnr = 0;
    int los = 0;  // random key of the automatic draw
};

struct Zusatzliste {
    Zusatzart art = Zusatzart::Stichkampf;
    QString akid;
    QString gewk;                  // the source weight class
    QString zusatz = QStringLiteral("1");
    bool down = false;             // tie-break: "Down" instead of "Up"
    QList<Zusatzstarter> starter;  // in list order; positions 1 and 2 fight first

    int groesse() const { return art == Zusatzart::Stichkampf ? 3 : 2; }
    bool voll() const { return starter.size() == groesse(); }
    // "-66" with suffix " 1" gives "-66#1" (tie-break) or "-66$1" (friendly fight).
    QString klasse() const;
    QString listentyp() const;
};

// Appends a participant: 0, 2006 when he is in the list already, -1 when it is full.
int zusatz_hinzufuegen(Zusatzliste& liste, const Zusatzstarter& starter);
// Swaps the entry with the one above / below; false at the edge.
bool zusatz_hoch(Zusatzliste& liste, int index);
bool zusatz_runter(Zusatzliste& liste, int index);
void zusatz_entfernen(Zusatzliste& liste, int index);
// The automatic draw: every entry gets a key 0..31999 and the list is sorted
// by it. 31067 when the list is not full, else 309.
int zusatz_losen(Zusatzliste& liste, QRandomGenerator& zufall);

struct Klassenstarter {
    QString name, vorname, verein, verband;
    int stnr = 0;
};
// The participants of a weight class with their clubs, by name; empty on a
// database error.
QList<Klassenstarter> starter_der_klasse(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
// A participant for the chosen list (name, first name, start number); stnr 0
// when he is not found.
Zusatzstarter zusatzstarter_lesen(Tdm& dm, int wknr, int stnr);

class Zusatzlisten {
public:
    Zusatzlisten(Tdm& dm, int wknr);

    // True when the extra weight class exists already (then the user is asked).
    bool vorhanden(const Zusatzliste& liste);
    // Removes an old extra class with its protocol, list and participants,
    // creates the class, copies the participants and generates the list, all
    // in one transaction: a failure leaves an old extra list as it was.
    // Returns 0, 31067 when the list is not full, 19902 on a database error,
    // or -1 when the list generation failed (it showed its own message). A
    // participant that cannot be read is copied as "* FEHLER *" (31068).
    int erstellen(const Zusatzliste& liste);

private:
    bool kopieren(const Zusatzliste& liste, const Zusatzstarter& s, int position, bool& nicht_gefunden);

    Tdm& m_dm;
    int m_wknr;
};
