#pragma once
// The result grid of the SQL console with its editing: the rows of a query
// held in memory, one row at a time changed, inserted or deleted. Rows can be
// changed only when every column of the result is a column of the one table
// the query reads; each write runs in its own transaction and must hit
// exactly one row, found by the table's primary key (or, without one, by all
// the values the row was read with), else nothing is changed.

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class Tdm;

// The table a console query reads when its rows may be changed: a plain
// "select <columns or *> from <table> [alias] [where ...] [order by ...]";
// empty for joins, several tables, expressions, grouping and the like.
QString konsole_tabelle(const QString& sql);

class Konsolenmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Zustand { Lesen, Bearbeiten, Einfuegen };

    explicit Konsolenmodell(Tdm& dm, QObject* eltern = nullptr);

    // Runs the query and holds its rows; false and the database's error text
    // on failure (the grid is then empty).
    bool oeffnen(const QString& sql, QString& fehler);
    // Runs the last query again.
    bool aktualisieren(QString& fehler);
    void schliessen();

    bool aenderbar() const { return !m_tabelle.isEmpty(); }
    QString tabelle() const { return m_tabelle; }
    Zustand zustand() const { return m_zustand; }
    // Row being edited or inserted; -1 while reading.
    int arbeitszeile() const { return m_arbeitszeile; }
    // True when the row in work differs from what was read.
    bool geaendert() const;

    // Starts editing a row (typing into a cell does so as well).
    bool bearbeiten(int zeile);
    // A new empty row after `nach` (-1: at the end); its index.
    int einfuegen(int nach);
    // Drops the changes of the row in work (an inserted row disappears).
    void verwerfen();
    // Writes the row in work; false and a text saying why when it failed.
    bool speichern(QString& fehler);
    bool loeschen(int zeile, QString& fehler);

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;

signals:
    void zustand_geaendert();

private:
    void leeren();
    void tabelle_bestimmen();
    void zustand_setzen(Zustand zustand, int zeile);
    // "col = ? and ..." that finds the row as it was read.
    bool bedingung(const QSqlRecord& satz, QString& text, QVariantList& werte) const;
    // Runs one statement in a transaction; it must change exactly one row.
    bool eine_zeile(const QString& text, const QVariantList& werte, QString& fehler);

    Tdm& m_dm;
    QString m_sql;
    QSqlRecord m_kopf;
    QList<QSqlRecord> m_zeilen;
    QString m_tabelle;
    QStringList m_schluessel;  // primary key columns as named in the result
    Zustand m_zustand = Zustand::Lesen;
    int m_arbeitszeile = -1;
    QSqlRecord m_vorher;  // the row in work as it was read
};
