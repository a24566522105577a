#pragma once
// What the occupancy board of the hall shows: the mats of the lookup table
// "Matten" page by page, for each the weight classes placed on it (status 4
// or 6) with their open and total fights, and a rotating headline from the
// lookup table "Infotexte". The board window and the web pages use it.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Tdm;

enum class Klassenfarbe { Grau, Gruen, Gelb };

struct Belegungsklasse {
    QString akid, gewk;
    int offen = 0;
    int gesamt = 0;
    // "5 / 12"; empty when the class has no fights
    QString zahlen() const;
    // grey while no fight is decided, green with more than three open, else yellow
    Klassenfarbe farbe() const;
};
quint32 klassenfarbe_rgb(Klassenfarbe f);

struct Belegungsmatte {
    QString schluessel, bezeichnung;
    QList<Belegungsklasse> klassen;  // at most three, most decided fights first
};

// 3 panels when the table "Matten" has 1, 2, 3, 5, 6 or 9 mats, else 4.
int panels_pro_seite(int matten);

// The weight classes of one mat; nullopt on a database error.
std::optional<QList<Belegungsklasse>> klassen_der_matte(Tdm& dm, int wknr, const QString& matte);
// All mats of the table with their classes (the web view shows them at once).
std::optional<QList<Belegungsmatte>> alle_matten(Tdm& dm, int wknr);

struct Belegungsseite {
    int panels = 3;
    bool neu_ausgelegt = false;   // the panel count changed: lay the panels out again
    QList<Belegungsmatte> matten; // up to `panels`
};

// The board's state between refreshes: the last mat and the last headline shown.
class Mattenbelegung {
public:
    // `verbinden` renews the connection at every refresh (default: Tdm::reconnect).
    Mattenbelegung(Tdm& dm, int wknr, std::function<bool()> verbinden = {});

    // The mats after the last one shown, starting again from the first after
    // the last page; nullopt on a database error (nothing changes then).
    std::optional<Belegungsseite> naechste_seite();
    // The next info text after the last one shown; without any, the
    // competition's name. nullopt on a database error.
    std::optional<QString> naechste_ueberschrift();

    struct Takt {
        bool online = false;
        QString ueberschrift;                 // online: the next headline
        std::optional<Belegungsseite> seite;  // from the second successful refresh on
    };
    // The refresh every 7 seconds: renews the connection; offline, the
    // headline key becomes "Offline" and nothing else changes.
    Takt takt();

    const QString& letzte_matte() const { return m_matte; }
    const QString& letzter_infotext() const { return m_info; }

private:
    Tdm& m_dm;
    int m_wknr;
    std::function<bool()> m_verbinden;
    QString m_matte;
    QString m_info;
    int m_panels = 0;
    int m_erfolge = 0;
};
