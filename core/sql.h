#pragma once
// Statements travel as text with '?' placeholders plus their bound values.
// The builder lists (feld_namen, feld_typen, feld_werte) and the type letters
// decide how a typed text becomes a value; text values keep the acute-accent
// rule (quotes typed by the user are stored as acute accents).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

struct Sql {
    QString text;
    QVariantList werte;
    bool gueltig = true;  // false when a value could not be formatted for its type

    Sql() = default;
    Sql(const QString& t) : text(t) {}
    Sql(const char* t) : text(QString::fromUtf8(t)) {}
    Sql(const QString& t, const QVariantList& w) : text(t), werte(w) {}
    Sql(const char* t, const QVariantList& w) : text(QString::fromUtf8(t)), werte(w) {}

    Sql& operator+=(const Sql& anderes);
    Sql& operator+=(const QString& t) { text += t; return *this; }
    Sql& operator+=(const char* t) { text += QString::fromUtf8(t); return *this; }
    // Appends text with one placeholder and its value: sql.plus(" and STLOS = ?", los)
    Sql& plus(const QString& t, const QVariant& wert);
    Sql& plus(const char* t, const QVariant& wert) { return plus(QString::fromUtf8(t), wert); }
};
Sql operator+(Sql a, const Sql& b);

// Text values: " becomes two acute accents, ' becomes one.
QString sql_text(const QString& wert);
// A search text inside a LIKE pattern matches only itself: "\\", "%" and "_"
// are escaped for the clause " like ? escape '\\'" (the same on both engines).
QString like_text(const QString& text);
// One value formatted by its type letter: D date text -> yyyymmdd, I integer,
// N/Z number with decimal comma or point, anything else text. nullopt when a
// numeric value is empty or not a number (the statement must then not run).
std::optional<QVariant> sql_wert(const QString& wert, QChar typ);

class SqlFelder {
public:
    static constexpr int groesse = 128;
    SqlFelder();

    QStringList feld_namen;
    QString feld_typen;
    QStringList feld_werte;

    void setze(int i, const QString& name, QChar typ, const QString& wert);
    // Appends after the last entry set with `anfuegen`; returns its index.
    int anfuegen(const QString& name, QChar typ, const QString& wert);
    int anzahl() const { return m_anzahl; }

    // "A = ?, B = ?" for entries 0..n-1
    Sql sql_set_liste(int n) const;
    // "A = ? and B = ?" for entries erste-1 .. n-1 (erste counted from 1)
    Sql sql_where_liste(int erste, int n) const;
    // " (A, B) values (?, ?) "
    Sql sql_insert_liste(int n) const;
    // the plain values 0..n-1 joined with ";"
    QString werte_liste(int n) const;

private:
    Sql liste(int von, int bis, const QString& trenner, bool mit_namen) const;
    int m_anzahl = 0;
};

// A where fragment over WLLPOS from "1-4;7"; empty when the text has no digits.
Sql los_filter(const QString& text);
