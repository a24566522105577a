#pragma once
// The data module: owns the one database connection and offers the data
// services every window uses. Services never throw; they report failure by
// their result and keep the database's error text in letzter_fehler().

#include "core/datenbankfehler.h"
#include "core/laufzeitwerte.h"
#include "core/sql.h"
#include "core/sqlite_warten.h"
#include "core/textpruefung.h"
#include "core/verbindungsfristen.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>
#include <map>
#include <set>

enum class Dialekt { SQLite, PostgreSQL };

struct Verbindungsdaten {
    Dialekt typ = Dialekt::SQLite;
    QString server;     // PostgreSQL host
    int port = 5432;
    QString datei;      // SQLite file or PostgreSQL database name
    QString user;
    QString passwort;
    // PostgreSQL: the session's name for the other workstations (a lock
    // held is named by it); empty for the computer's name.
    QString arbeitsplatz;
    Verbindungsfristen fristen;

    // Section `database` of the settings file.
    static Verbindungsdaten aus_einstellungen();
};

struct TabSatz {
    QString key, bez, zus1, zus2, zus3;
    int num1 = 0, num2 = 0;
    double wert = 0, zahl = 0;
};

// What became of the connection, for the status bar.
enum class Verbindungslage { Unterbrochen, Wiederhergestellt, Getrennt };
QString verbindungstext(Verbindungslage lage);

// Version row check at start.
enum class VersionsStatus { Ok, NichtLesbar, Aelter, Neuer };
struct Version {
    VersionsStatus status = VersionsStatus::NichtLesbar;
    int nummer = 0;
    QString text;
};

class Tdm {
public:
    static constexpr int db_version = 5440;

    explicit Tdm(const Laufzeitwerte& werte);
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    bool verbinden(const Verbindungsdaten& daten);
    void trennen();
    // The reconnect of the main window's button: drops the connection and makes it again.
    bool reconnect();
    bool verbunden() const;
    Dialekt dialekt() const { return m_daten.typ; }
    const Verbindungsdaten& verbindungsdaten() const { return m_daten; }
    QSqlDatabase db() const;
    QString letzter_fehler() const { return m_fehler; }
    // Why the last statement was refused before it ran (a text too long for
    // its column or with a control character); empty when it was not.
    QString eingabefehler() const { return m_eingabefehler; }
    // Width of a text column from the database's catalogue; 0 when unknown
    // (an empty table finds the column by its name alone).
    int spaltenbreite(const QString& tabelle, const QString& spalte);
    // Width for the field edt<feldcode> of a window on `tabelle`; 0 when unknown.
    int feldbreite(const QString& tabelle, const QString& feldcode);
    Version pruefe_version();

    // --- services ---
    int anzahl_Saetze(const Sql& sql);
    bool Execute_SQL(const Sql& sql, int* geaendert = nullptr);
    // Opens a query; nullopt (and letzter_fehler) on failure.
    std::optional<QSqlQuery> abfrage(const Sql& sql);
    // First row's first column, or nullopt when there is no row or the query fails.
    std::optional<QVariant> wert(const Sql& sql);
    int get_lfdn(const QString& tabelle, const QString& spalte, int inkrement, const QString& bereich);
    bool get_tabsatz(const QString& tabelle, const QString& schluessel);
    std::optional<TabSatz> lies_tabsatz(const QString& tabelle, const QString& schluessel);
    QString get_matchcode(const QString& tabelle);
    QString get_WKName(const QString& nummer);
    QString get_WKSatz(const QString& nummer);
    double summe(const Sql& sql);

    // Inserts a row whose key is the largest key plus one; when another
    // workstation took that key at the same moment, the next one is tried.
    // Returns the key used, or 0 on failure.
    int einfuegen_mit_lfdn(const QString& tabelle, const QString& spalte, const QString& bereich,
                           const std::function<Sql(int schluessel)>& insert);

    // Runs `arbeit` in one transaction; commits when it returns true. Nested
    // calls join the outer transaction. The outermost transaction is run
    // again, a few times, when it failed on a deadlock, a serialisation
    // failure or a busy database, and once more when the connection was lost
    // before the commit and could be made again: `arbeit` must be safe to run
    // again. Messages shown inside are held back until the outermost
    // transaction has ended; after a commit all of them appear, after a
    // rollback only the first one of a failure (see fehler_melden).
    bool transaktion(const std::function<bool()>& arbeit);
    // The same, serialised per weight class across workstations. Locks are
    // taken in one order everywhere: the competition (shared with the other
    // classes), then the weight class, then rows.
    bool transaktion_klasse(int wknr, const QString& akid, const QString& gewk,
                            const std::function<bool()>& arbeit);
    // The same for work on many participants or classes of a competition at
    // once (the draw, deleting a selection or the competition): it waits for
    // every class transaction of the competition and holds new ones off.
    bool transaktion_wettkampf(int wknr, const std::function<bool()>& arbeit);
    bool in_transaktion() const { return m_tiefe > 0; }

    // Shows message `nummer` for a failed operation unless its failure has
    // been reported already: a lost connection, a read-only database, or a
    // message of an inner step shown at the rollback. One message per
    // failure; a text refused before any SQL ran (eingabefehler) is named.
    void fehler_melden(int nummer);

    // Told when the connection was lost, made again, or cannot be made (the
    // main window shows it in its status bar).
    std::function<void(Verbindungslage lage)> verbindungsanzeige;
    // Least time between two attempts to reconnect after one failed (ms).
    void setze_wiederverbindungspause(int ms) { m_pause_ms = ms; }
    // Test hook: runs inside a class transaction as soon as its lock is held.
    std::function<void(const QString& akid, const QString& gewk)> nach_klassensperre;
    // Statements sent since the connection was made (for benchmarks).
    qint64 anweisungen() const { return m_anweisungen; }

    // Weight classes with their display columns (calcANZA, calcSTTX, calcSTBA,
    // calcBLKN, calcOFFN) and PKEY; `bedingung` follows "where" (may be empty),
    // `ordnung` follows "order by".
    Sql gewklassen_sql(const Sql& bedingung, const QString& ordnung = QString()) const;

    // Lookup values of the last successful get_tabsatz.
    QString tab_key, tab_bez, tab_zus1, tab_zus2, tab_zus3;
    int tab_num1 = 0, tab_num2 = 0;
    double tab_wert = 0, tab_zahl = 0;

    // Lookup selection dialog, set by the program (a window of the lookup tables).
    std::function<QString(const QString& tabelle)> matchcode_dialog;

    const Laufzeitwerte& werte() const { return m_werte; }

private:
    bool oeffnen();
    // Opens the connection object of this module (made by oeffnen) and sets it up.
    bool einrichten();
    bool ausfuehren(QSqlQuery& q, const Sql& sql);
    bool steuern(const char* anweisung);
    static bool ist_schluesselkonflikt(const QSqlError& fehler);

    // transactions (tdm_transaktion.cpp)
    bool versuch(const std::function<bool()>& arbeit);
    bool commit(bool ok);
    bool wettkampf_sperren(int wknr, bool exklusiv);
    bool klasse_sperren(int wknr, const QString& akid, const QString& gewk);
    void vor_neuem_versuch(int versuch);
    // What became of the transaction whose COMMIT got no answer, asked on
    // the new connection.
    enum class Commitausgang { Angekommen, Verworfen, Unbekannt };
    Commitausgang commit_ausgang();
    // A lock waited for in vain (lock_timeout): the class or, without a
    // class, the competition; said with who holds it.
    struct Sperrziel {
        int wknr = 0;
        QString akid, gewk;
        qint64 klasse = 0;  // the class's lock key, 0 for the competition
    };
    void sperre_vermerken(const Sperrziel& ziel);
    void belegt_melden();
    QStringList sperre_halter(qint64 raum_oder_schluessel, qint64 objekt, int art, bool nur_exklusiv);

    // keeping the connection (tdm_verbindung.cpp)
    bool verbindung_verloren();
    bool wiederverbinden();
    bool nach_ausfall_erneuert();
    void anzeigen(Verbindungslage lage);

    const Laufzeitwerte& m_werte;
    Verbindungsdaten m_daten;
    QString m_name;
    QString m_fehler;
    QString m_eingabefehler;
    Textpruefung m_textpruefung;
    int m_tiefe = 0;
    qint64 m_anweisungen = 0;
    bool m_abgebrochen = false;
    // the current attempt of the outermost transaction
    Fehlerart m_stoerung = Fehlerart::Keiner;
    bool m_pg_abgebrochen = false;   // PostgreSQL rolls back whatever follows a failed statement
    bool m_commit_gesendet = false;
    QString m_fehlercode;            // the database's code of the last failure
    qint64 m_sitzung = 0;            // PostgreSQL: server process of the session
    qint64 m_xid = 0;                // the attempt's transaction (0: it wrote nothing)
    qint64 m_xid_sitzung = 0;        // ... and the server process that ran it
    std::optional<Sperrziel> m_belegt;
    Schreibtakt m_schreibtakt;       // SQLite: turns at the write lock
    QElapsedTimer m_uhr;
    std::set<qint64> m_klassensperren;
    std::map<int, bool> m_wettkampfsperren;  // competition -> held exclusively
    bool m_fehler_gemeldet = false;
    // reconnecting
    int m_pause_ms = 3000;
    QElapsedTimer m_fehlversuch;
    bool m_ausfall_gemeldet = false;
};
