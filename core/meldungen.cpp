/*
 * Turns message numbers into texts and routes them to a single output. meldung, meldung_eingesetzt
 * and zeige_meldung build a Meldung and pass it to Meldungsaufschub::ausgeben, which either stores
 * it in the innermost active collector of the current thread or hands it to meldungsausgabe(): the
 * object given to setze_meldungsausgabe, or else a writer to stderr that declines every question.
 * A collector held around a piece of work gathers its messages; afterwards the caller shows all,
 * only the first warning or error, or none. MeldungsRekorder installs itself as the output and
 * records messages, titles and questions, answering from a scripted list.
 */
#include "core/meldungen.h"

#include <QHash>

#include <cstdio>
#include <utility>

namespace {

// Built on first use. Unknown numbers fall back to "Programmfehler" in meldungstext; texts with %1
// or %2 are filled only by meldung_eingesetzt.
const QHash<int, QString>& katalog()
{
    static const QHash<int, QString> texte = {
        {101, QStringLiteral("Datei wurde erstellt")},
        {102, QStringLiteral("Datei importiert")},
        {103, QStringLiteral("Download erfolgreich")},
        {104, QStringLiteral("Daten erfolgreich importiert")},
        {105, QStringLiteral("Verbindung hergestellt")},
        {301, QStringLiteral("Angaben für Jahrgänge wurden getauscht")},
        {302, QStringLiteral("Teilnehmeranzahl für Vereine wurden ermittelt")},
        {303, QStringLiteral("Keine Daten importiert")},
        {304, QStringLiteral("Listentyp entspricht nicht dem Vorschlag")},
        {305, QStringLiteral("Kämpfe beendet")},
        {306, QStringLiteral("Kein Kampf geladen")},
        {307, QStringLiteral("Keine Aktion ausgewählt")},
        {308, QStringLiteral("Sätze gelöscht")},
        {309, QStringLiteral("Losen wurde erfolgreich durchgeführt")},
        {310, QStringLiteral("Plätze wurden berechnet")},
        {311, QStringLiteral("Status geändert")},
        {2001, QStringLiteral("Achtung! Aktuelle Werte werden gelöscht")},
        {2002, QStringLiteral("Aktion abgebrochen")},
        {2003, QStringLiteral("Aktion fehlerhaft beendet")},
        {2004, QStringLiteral("Keine Datensätze selektiert")},
        {2005, QStringLiteral("Anzahl zu hoch")},
        {2006, QStringLiteral("Eintrag bereits vorhanden")},
        {3001, QStringLiteral("Bereits verwendete Gewichtsklassen könnten gelöscht werden")},
        {3002, QStringLiteral("Altersklasse nicht eindeutig")},
        {3003, QStringLiteral("Keine Altersklasse ausgewählt")},
        {3004, QStringLiteral("Keine Wettkampfliste erstellt")},
        {3005, QStringLiteral("Ergebnis für Kampf nicht gespeichert")},
        {3006, QStringLiteral("Fehler beim Zugriff au f Listendefinition")},
        {3007, QStringLiteral("Datei für Signal bei Kampfende nicht gefunden")},
        {3008, QStringLiteral("Für diese Liste gibt es keine Tabellen zu berechnen")},
        {3009, QStringLiteral("Noch nicht alle relevanten Kämpfe entschieden")},
        {3010, QStringLiteral("Änderungen nicht mehr möglich")},
        {3011, QStringLiteral("Gleiche Anzahl Siege - Plätze bitte prüfen")},
        {3012, QStringLiteral("Kampf nicht gefunden")},
        {3013, QStringLiteral("Kein Judoka ausgewählt")},
        {3014, QStringLiteral("Judoka nicht gefunden")},
        {3015, QStringLiteral("Haltegriffzeit für Wazaari mit (Standard-)Haltegriffzeit ersetzt")},
        {3016, QStringLiteral("Spezifische Parameter für Anzeigetafel nicht geladen")},
        {3017, QStringLiteral("Tabelle nicht gefunden")},
        // a fight decided or cancelled at another workstation meanwhile
        {3018, QStringLiteral("Kampf wurde inzwischen geändert – Liste wird neu gelesen")},
        {9901, QStringLiteral("Kein Datensatz gefunden")},
        {9999, QStringLiteral("Schade - Zugriff verweigert")},
        {18001, QStringLiteral("Eintrag ist bereits vorhanden")},
        {18002, QStringLiteral("Andere Daten verweisen auf diesen Satz")},
        {19902, QStringLiteral("Fehler beim Datenzugriff")},
        {19903, QStringLiteral("Kein Wettkampf ausgewählt")},
        {19904, QStringLiteral("Fehler in INI-Datei")},
        {19905, QStringLiteral("Datei fehlerhaft")},
        {19909, QStringLiteral("Kein Zugriff auf Datenbank")},
        // the connection: lost and not made again, or a database that cannot be written
        {19910, QStringLiteral("Datenbank nicht erreichbar - bitte Netzwerk und Datenbankserver prüfen")},
        {19911, QStringLiteral("Datenbank nicht erreichbar - die Änderung wurde nicht gespeichert")},
        {19912, QStringLiteral("Verbindung beim Speichern unterbrochen - bitte prüfen, ob die Änderung gespeichert wurde")},
        {19913, QStringLiteral("Datenbank ist schreibgeschützt - die Änderung wurde nicht gespeichert")},
        // a lock another workstation held for longer than the retries waited
        {19914, QStringLiteral("Gewichtsklasse %1 wird gerade an einem anderen Arbeitsplatz bearbeitet (%2) - "
                               "die Änderung wurde nicht gespeichert, bitte noch einmal versuchen")},
        {19915, QStringLiteral("Der Wettkampf wird gerade an einem anderen Arbeitsplatz bearbeitet (%1) - "
                               "die Änderung wurde nicht gespeichert, bitte noch einmal versuchen")},
        {19916, QStringLiteral("Datenbank ist belegt - die Änderung wurde nicht gespeichert, bitte noch einmal versuchen")},
        {21001, QStringLiteral("Dieses Feld darf nicht leer sein")},
        {21002, QStringLiteral("Datum ist ungültig")},
        {21003, QStringLiteral("Dieses Feld erfordert eine numerische Angabe")},
        {21004, QStringLiteral("Dieses Feld erfordert eine (ganze) Zahl")},
        {21005, QStringLiteral("Eingabe ungültig")},
        {21006, QStringLiteral("Kein Dokument angegeben")},
        {21007, QStringLiteral("Dokument nicht gefunden")},
        {21008, QStringLiteral("Applikation (MS-Word) nicht geöffnet")},
        {21009, QStringLiteral("Fehler in fremder Applikation")},
        {21010, QStringLiteral("Speichern nicht möglich")},
        {31001, QStringLiteral("Angabe für Gewichtstabelle ungültig")},
        {31002, QStringLiteral("Altersklasse in diesem Wettkampf nicht gültig")},
        {31003, QStringLiteral("Gewichtsklasse in dieser Altersklasse nicht gültig")},
        {31004, QStringLiteral("Jahrgang ist für gewählte Altersklasse nicht zulässig")},
        {31005, QStringLiteral("Für diese Losnummer wurde kein Verein angelegt")},
        {31006, QStringLiteral("Der Wert 0 ist für eine Losnummer nicht erlaubt")},
        {31007, QStringLiteral("Ohne Wettkämpfer kann auch keine Liste erzeugt werden")},
        {31008, QStringLiteral("Startnummer ungültig (Prüfziffer falsch)")},
        {31009, QStringLiteral("Datensatz nicht gefunden")},
        {31010, QStringLiteral("Für den Status sind nur Ziffern erlaubt")},
        {31011, QStringLiteral("Status nicht gültig")},
        {31012, QStringLiteral("Fehler beim Ermitteln der Teilnehmerzahlen")},
        {31023, QStringLiteral("Barcode nicht korrekt !")},
        {31030, QStringLiteral("Verein nicht eingetragen")},
        {31031, QStringLiteral("Jahrgang in dieser Altersklasse nicht erlaubt")},
        {31032, QStringLiteral("keine entsprechenden Altersklasse gefunden")},
        {31033, QStringLiteral("Schnittstelle nicht initialisiert")},
        {31034, QStringLiteral("Keine Daten von Waage empfangen")},
        {31035, QStringLiteral("Wiegedaten außerhalb Toleranz")},
        {31036, QStringLiteral("Gewichtsklasse existiert bereits")},
        {31037, QStringLiteral("Dieses Umsetzen ist nicht möglich")},
        {31038, QStringLiteral("Löschen nicht möglich")},
        {31039, QStringLiteral("Jahrgang nicht plausibel")},
        {31040, QStringLiteral("Liste muss neu erstellt werden")},
        {31041, QStringLiteral("Zu viele Teilnehmer - keine Liste möglich")},
        {31042, QStringLiteral("Listentyp nicht gefunden")},
        {31043, QStringLiteral("Zu viele Teilnehmer für diese Liste")},
        {31044, QStringLiteral("Ungültige Setzposition gefunden")},
        {31045, QStringLiteral("Wettkampfliste ungültig")},
        {31046, QStringLiteral("Sieger muss festleget werden")},
        {31047, QStringLiteral("Kampf ungültig")},
        {31048, QStringLiteral("Keine Wettkampf-Daten ausgewählt")},
        {31049, QStringLiteral("Löschen nicht möglich")},
        {31050, QStringLiteral("Fehler beim Speichern der Ergebnisse")},
        {31051, QStringLiteral("Keine Spalten für Import definiert")},
        {31052, QStringLiteral("Listenplatz mehrfach vergeben")},
        {31053, QStringLiteral("Gewichtsklassen wurden aus Tabelleneintrag erstellt")},
        {31054, QStringLiteral("Judoka ist nicht (mehr) im Wettkampf aktiv")},
        {31055, QStringLiteral("Vorschau nicht korrekt konfiguriert")},
        {31056, QStringLiteral("Funktion für Import nicht gefunden")},
        {31057, QStringLiteral("Importfehler Zeilengrenze")},
        {31058, QStringLiteral("Importfehler Satz-Prefix fix")},
        {31059, QStringLiteral("Importfehler Satz-Prefix var.")},
        {31060, QStringLiteral("Importfehler Satz-Beginn")},
        {31061, QStringLiteral("Importfehler Satz-Ende")},
        {31062, QStringLiteral("Importfehler: keine Teilnehmer")},
        {31063, QStringLiteral("Anzahl Shidos muss zwischen 2 und 9 liegen")},
        {31064, QStringLiteral("Eintrag für Relevanz der Strafen ungültig")},
        {31065, QStringLiteral("Haltegriffzeit nicht im gültigen Bereich")},
        {31066, QStringLiteral("Matte (=Wettkampffläche) ungültig")},
        {31067, QStringLiteral("(Noch) Nicht alle Judokas selektiert")},
        {31068, QStringLiteral("Starter konnte nicht ermittelt werden")},
        {31069, QStringLiteral("keine Liste für Stichkämpfe")},
        {31070, QStringLiteral("Anzahl der Teilnehmer falsch")},
        {31071, QStringLiteral("Liste für Stichkämpfe nicht erstellt")},
        {31072, QStringLiteral("Listentyp nicht für Stichkämpfe vorgesehen")},
        {31073, QStringLiteral("Liste für Stichkämpfe können hier nicht erstellt werden")},
        // what a scale may send instead of a weight
        {31090, QStringLiteral("Waage zeigt ein negatives Gewicht – bitte Waage auf Null stellen")},
        {31091, QStringLiteral("Waage meldet Überlast")},
        {31092, QStringLiteral("Wiegedaten nicht lesbar")},
        // a print that could not be made, with the printer or the file below
        {31093, QStringLiteral("Drucker nicht bereit")},
        {31094, QStringLiteral("PDF-Datei kann nicht geschrieben werden")},
        {99980, QStringLiteral("Datenbank-Version konnte nicht ermittelt werden")},
        {99981, QStringLiteral("Bitte Datenbank aktualisieren")},
        {99982, QStringLiteral("Bitte Programm aktualisieren")},
    };
    return texte;
}

// Unattended default: nothing to click, so questions are declined.
class StandardAusgabe : public Meldungsausgabe {
public:
    // Writes "[art] text" to stderr; the title is ignored.
    void zeige(const Meldung& m, const QString&) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.art), qPrintable(m.text));
    }
    // Always false, so an unattended run takes the cancelling branch of every question.
    bool frage(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "[?] %s -> Abbrechen\n", qPrintable(text));
        return false;
    }
};

// Both setter and reader go through this one pointer. It does not own the output: the caller keeps
// the object alive until it resets the pointer; null selects the stderr default.
Meldungsausgabe*& aktuelle_ausgabe()
{
    static Meldungsausgabe* ausgabe = nullptr;
    return ausgabe;
}

} // namespace

void setze_meldungsausgabe(Meldungsausgabe* ausgabe)
{
    aktuelle_ausgabe() = ausgabe;
}

Meldungsausgabe& meldungsausgabe()
{
    static StandardAusgabe standard;
    return aktuelle_ausgabe() ? *aktuelle_ausgabe() : standard;
}

// A modifiable reference shared by the whole process, not per thread; every message shown and
// question asked afterwards carries whatever title was last assigned.
QString& meldung_titel()
{
    static QString titel;
    return titel;
}

QString meldungstext(int nummer)
{
    return katalog().value(nummer, QStringLiteral("Programmfehler"));
}

// Examples: 305 → "H", 3012 → "W", 19910 and 31093 → "F"; 0 and negative numbers also give "H".
// ersten_fehler_zeigen treats "W" and "F" as errors.
QString meldungsart(int nummer)
{
    if (nummer <= 1000)
        return QStringLiteral("H");
    if (nummer <= 10000)
        return QStringLiteral("W");
    return QStringLiteral("F");
}

namespace {

// The collector of the running transaction of this thread, if any.
thread_local Meldungsaufschub* aufschub = nullptr;

} // namespace

// The title is read when the message is shown, not when it was made, so deferred messages carry
// the title current at alle_zeigen.
void Meldungsaufschub::ausgeben(const Meldung& m)
{
    if (aufschub)
        aufschub->m_meldungen.append(m);
    else
        meldungsausgabe().zeige(m, meldung_titel());
}

void meldung(int nummer)
{
    meldung(nummer, QString());
}

// Example: meldung(3012, "Matte 2") shows "Kampf nicht gefunden (3012)" with "Matte 2" on a second
// line; an unknown number 42 gives "Programmfehler (42)" of kind "H".
void meldung(int nummer, const QString& grund)
{
    QString text = meldungstext(nummer) + QStringLiteral(" (") + QString::number(nummer) + QLatin1Char(')');
    if (!grund.isEmpty())
        text += QLatin1Char('\n') + grund;
    Meldungsaufschub::ausgeben(Meldung{nummer, text, meldungsart(nummer)});
}

// Only a single digit after % counts, from 1 up to the number of values; "%0" or "%3" with two
// values stays literal, and "%10" reads as %1 followed by 0. A value placed into the text is never
// scanned again, unlike chained QString::arg.
void meldung_eingesetzt(int nummer, const QStringList& einsetzen)
{
    // one pass, so that a value holding "%2" stays as it is
    const QString muster = meldungstext(nummer);
    QString text;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const QChar c = muster.at(i);
        const int stelle = i + 1 < muster.size() ? muster.at(i + 1).digitValue() : -1;
        if (c == QLatin1Char('%') && stelle >= 1 && stelle <= einsetzen.size()) {
            text += einsetzen.at(stelle - 1);
            ++i;
        } else {
            text += c;
        }
    }
    Meldungsaufschub::ausgeben(
        Meldung{nummer, text + QStringLiteral(" (") + QString::number(nummer) + QLatin1Char(')'), meldungsart(nummer)});
}

// Number 0, the caller's kind and the text unchanged, without a number suffix.
void zeige_meldung(const QString& text, const QString& art)
{
    Meldungsaufschub::ausgeben(Meldung{0, text, art});
}

// Becomes the innermost collector and remembers the previous one, so nested collectors form a
// stack per thread.
Meldungsaufschub::Meldungsaufschub()
    : m_vorher(aufschub)
{
    aufschub = this;
}

Meldungsaufschub::~Meldungsaufschub()
{
    beenden();
}

// Restores the previous collector only when this one is active and still innermost; in every case
// it stops being active, so a second call, such as the destructor after alle_zeigen, does nothing.
void Meldungsaufschub::beenden()
{
    if (m_aktiv && aufschub == this)
        aufschub = m_vorher;
    m_aktiv = false;
}

// Collecting ends first, so each message goes on to the enclosing collector or to the output, in
// the order collected. The list is emptied before the loop, so a second call shows nothing.
void Meldungsaufschub::alle_zeigen()
{
    beenden();
    const QList<Meldung> liste = std::exchange(m_meldungen, {});
    for (const Meldung& m : liste)
        ausgeben(m);
}

// Example: collected [305 "H", 3012 "W", 19910 "F"] shows only 3012 and returns true; hints and
// everything after the first error are dropped.
bool Meldungsaufschub::ersten_fehler_zeigen()
{
    beenden();
    const QList<Meldung> liste = std::exchange(m_meldungen, {});
    for (const Meldung& m : liste) {
        if (m.art == QLatin1String("W") || m.art == QLatin1String("F")) {
            ausgeben(m);
            return true;
        }
    }
    return false;
}

void Meldungsaufschub::verwerfen()
{
    beenden();
    m_meldungen.clear();
}

// Questions need an answer at once, so they bypass any collector and go straight to the output.
bool frage(const QString& text)
{
    return meldungsausgabe().frage(text, meldung_titel());
}

// Replaces any installed output without remembering it; on destruction it resets to the stderr
// default only if still installed, so an earlier output is not restored.
MeldungsRekorder::MeldungsRekorder()
{
    setze_meldungsausgabe(this);
}

MeldungsRekorder::~MeldungsRekorder()
{
    if (aktuelle_ausgabe() == this)
        setze_meldungsausgabe(nullptr);
}

void MeldungsRekorder::zeige(const Meldung& meldung, const QString& t)
{
    meldungen.append(meldung);
    titel.append(t);
}

// Scripted answers are used in order, then standardantwort once they run out. Titles of messages
// and questions share one list in call order.
bool MeldungsRekorder::frage(const QString& text, const QString& t)
{
    fragen.append(text);
    titel.append(t);
    return antworten.isEmpty() ? standardantwort : antworten.takeFirst();
}

QList<int> MeldungsRekorder::nummern() const
{
    QList<int> liste;
    for (const Meldung& m : meldungen)
        liste.append(m.nummer);
    return liste;
}

// -1 when nothing was recorded.
int MeldungsRekorder::letzte_nummer() const
{
    return meldungen.isEmpty() ? -1 : meldungen.constLast().nummer;
}

// Remaining antworten and standardantwort are kept.
void MeldungsRekorder::leeren()
{
    meldungen.clear();
    titel.clear();
    fragen.clear();
}
