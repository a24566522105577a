#pragma once
// Texts are checked before any SQL runs, so that both engines accept and
// refuse the same input: a text longer than its column (SQLite would keep
// it, PostgreSQL refuses it) or holding a control character (a NUL breaks a
// PostgreSQL statement) never reaches the database, and neither does a
// number too large for its integer column (SQLite would keep it and read it
// back cut to 32 bits, PostgreSQL refuses it with 22003). The widths come
// from the database's own catalogue, that is from the schema scripts; input
// fields take their maximum length from the same place.

#include "core/sql.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

enum class Dialekt;

// Widths of the text columns in characters.
class Spaltenbreiten {
public:
    // Reads the catalogue of the connected database; nullopt when it cannot.
    static std::optional<Spaltenbreiten> lesen(const QSqlDatabase& db, Dialekt dialekt);
    void setze(const QString& tabelle, const QString& spalte, int breite);
    void setze_zahl(const QString& tabelle, const QString& spalte, qint64 hoechstens);

    // 0 when the column is unknown or not a text. Without a table the column
    // is found by its name when only one table has it.
    int breite(const QString& tabelle, const QString& spalte) const;
    // The column of `tabelle` whose name is a table prefix of two letters
    // followed by `feldcode` (edtWRTG edits WLWRTG of wk_liste); 0 when none.
    int breite_fuer_feld(const QString& tabelle, const QString& feldcode) const;
    // The largest number an integer column holds (the smallest is one less
    // than its negative); 0 when the column is unknown or no integer.
    qint64 hoechstzahl(const QString& tabelle, const QString& spalte) const;

private:
    QHash<QString, QHash<QString, int>> m_tabellen;  // lower-case table -> upper-case column -> width
    QHash<QString, int> m_spalten;                   // column -> width; -1 when several tables have it
    QHash<QString, QHash<QString, qint64>> m_zahlen; // lower-case table -> upper-case column -> largest number
};

// The column each placeholder of an INSERT or UPDATE writes into, in order;
// an empty name where a value does not go straight into a column (a where
// clause, an expression). Empty for other statements. `tabelle` receives the
// table written.
QStringList platzhalter_spalten(const QString& sql, QString& tabelle);

// The message for a text that may not be written; empty when it may. A
// width of 0 checks only for control characters.
QString text_fehler(const QString& spalte, const QString& wert, int breite);
// The same for a number and the largest one its column holds (0: no limit).
QString zahl_fehler(const QString& spalte, qint64 wert, qint64 hoechstens);

// What the data module checks before each statement: it keeps the widths
// of the connection and the placeholder columns of the statements seen.
class Textpruefung {
public:
    // The message when a value of `sql` may not be written; empty when all may.
    QString pruefen(const QSqlDatabase& db, Dialekt dialekt, const Sql& sql);
    // The widths of the connection (read on first use); nullptr when the
    // catalogue cannot be read.
    const Spaltenbreiten* breiten(const QSqlDatabase& db, Dialekt dialekt);
    // A new connection or schema: widths are read again.
    void vergessen();

private:
    std::optional<Spaltenbreiten> m_breiten;
    struct Zuordnung {
        QString tabelle;
        QStringList spalten;
    };
    QHash<QString, Zuordnung> m_zuordnungen;
};
