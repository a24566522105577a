/*
 * Holds the rows of one console query in memory as QSqlRecords and serves them to Qt views as a
 * table model. oeffnen runs the query and copies every row, then tabelle_bestimmen decides whether
 * the result maps onto a single table; only then is m_tabelle set and editing allowed. Editing is
 * a small state machine in m_zustand and m_arbeitszeile: from Lesen, bearbeiten or einfuegen start
 * work on one row, and speichern or verwerfen return to Lesen. Writes build insert, update or
 * delete text with placeholders and pass it to eine_zeile, which accepts it only when exactly one
 * row changed.
 */
#include "core/konsolenmodell.h"

#include "core/sql_konsole.h"
#include "core/tdm.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlIndex>

namespace {

// A plain unquoted identifier. A result column whose name does not match (an expression, a quoted
// name) makes the whole result read-only in tabelle_bestimmen. The static local is built once.
const QRegularExpression& name_muster()
{
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return muster;
}

// Index of a column of `satz` by name, ignoring case (PostgreSQL reports
// unquoted names in lower case); -1 when missing.
int spalte(const QSqlRecord& satz, const QString& name)
{
    for (int i = 0; i < satz.count(); ++i)
        if (satz.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Two nulls are equal, and a null never equals a value. Falling back to the text form lets the int
// 5 and the string "5" count as equal, so a cell retyped with the same text is not written by
// speichern.
bool gleich(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

} // namespace

// `einfach` must match the whole statement: capture 1 is the column list, capture 2 the table, and
// an alias is accepted unless it is the word where, order or limit. Example: "select a, t.b from
// kunden k where x = 1;" gives columns "a, t.b" and table "kunden". The column list may hold only
// *, name.* or names, so "count(*)" or "a + 1" fail. Any of join, union, intersect, except, group
// by or having anywhere in the text rejects it, even inside a string literal.
QString konsole_tabelle(const QString& sql)
{
    static const QRegularExpression einfach(
        QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+([A-Za-z_]\w*)(?:\s+(?:as\s+)?(?!where\b|order\b|limit\b)[A-Za-z_]\w*)?)"
                       R"(\s*(?:\b(?:where|order\s+by|limit)\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression spalten(
        QStringLiteral(R"(^\s*(?:\*|\w+\.\*|\w+(?:\.\w+)?)(?:\s*,\s*(?:\*|\w+\.\*|\w+(?:\.\w+)?))*\s*$)"));
    static const QRegularExpression mehrere(QStringLiteral(R"(\b(?:join|union|intersect|except|group\s+by|having)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = einfach.match(sql);
    if (!m.hasMatch() || !spalten.match(m.captured(1)).hasMatch() || mehrere.match(sql).hasMatch())
        return QString();
    return m.captured(2);
}

Konsolenmodell::Konsolenmodell(Tdm& dm, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_dm(dm)
{
}

// Clears result and editing state but keeps m_sql; callers wrap it in
// beginResetModel/endResetModel. m_vorher is left as it is, since it is only read while
// Bearbeiten.
void Konsolenmodell::leeren()
{
    m_kopf.clear();
    m_zeilen.clear();
    m_tabelle.clear();
    m_schluessel.clear();
    m_zustand = Zustand::Lesen;
    m_arbeitszeile = -1;
}

// The whole swap happens inside one model reset, so attached views drop their old indexes. m_sql
// is stored before running, so after a failure aktualisieren reruns the same text on an empty
// grid. Table detection needs m_kopf, hence it runs after the rows are read. zustand_geaendert
// fires either way because editability may have changed.
bool Konsolenmodell::oeffnen(const QString& sql, QString& fehler)
{
    beginResetModel();
    leeren();
    m_sql = sql;
    auto q = konsole_abfrage(m_dm, sql, fehler);
    if (q) {
        m_kopf = q->record();
        while (q->next())
            m_zeilen.append(q->record());
        tabelle_bestimmen();
    }
    endResetModel();
    emit zustand_geaendert();
    return q.has_value();
}

bool Konsolenmodell::aktualisieren(QString& fehler)
{
    return oeffnen(m_sql, fehler);
}

void Konsolenmodell::schliessen()
{
    beginResetModel();
    leeren();
    m_sql.clear();
    endResetModel();
    emit zustand_geaendert();
}

// Editability stays off (m_tabelle empty) when the statement is not a plain single-table select,
// the result has no columns, or any column is not a plain identifier, not a column of the table,
// or appears twice. spalte returns the first case-insensitive match, so for "select id, id from t"
// it returns 0 at i = 1 and detection stops.
void Konsolenmodell::tabelle_bestimmen()
{
    const QString tabelle = konsole_tabelle(m_sql);
    if (tabelle.isEmpty() || m_kopf.isEmpty())
        return;
    // For an unknown table this record is empty, so every lookup below fails.
    const QSqlRecord spalten = m_dm.db().record(tabelle);
    for (int i = 0; i < m_kopf.count(); ++i) {
        const QString name = m_kopf.fieldName(i);
        // every column once, each a column of the table
        if (!name_muster().match(name).hasMatch() || spalte(spalten, name) < 0 || spalte(m_kopf, name) != i)
            return;
    }
    m_tabelle = tabelle;
    // With no primary key the index is empty, the loop does not run and m_schluessel becomes
    // empty, so bedingung matches on all columns.
    const QSqlIndex primaer = m_dm.db().primaryIndex(tabelle);
    QStringList schluessel;
    for (int i = 0; i < primaer.count(); ++i) {
        const int j = spalte(m_kopf, primaer.fieldName(i));
        if (j < 0)
            return;  // key not in the result: rows are found by all their values
        schluessel << m_kopf.fieldName(j);
    }
    m_schluessel = schluessel;
}

// A row being inserted always counts as changed, even when still blank; a row being edited is
// compared cell by cell with its snapshot.
bool Konsolenmodell::geaendert() const
{
    if (m_zustand == Zustand::Einfuegen)
        return true;
    if (m_zustand != Zustand::Bearbeiten)
        return false;
    const QSqlRecord& jetzt = m_zeilen[m_arbeitszeile];
    for (int i = 0; i < jetzt.count(); ++i)
        if (!gleich(jetzt.value(i), m_vorher.value(i)))
            return true;
    return false;
}

void Konsolenmodell::zustand_setzen(Zustand zustand, int zeile)
{
    m_zustand = zustand;
    m_arbeitszeile = zeile;
    emit zustand_geaendert();
}

// The snapshot in m_vorher is taken only on the step out of Lesen; later calls for the row already
// in work return true without retaking it, so earlier edits stay visible to speichern. Any other
// row is refused until the current one is saved or dropped.
bool Konsolenmodell::bearbeiten(int zeile)
{
    if (!aenderbar() || zeile < 0 || zeile >= m_zeilen.size())
        return false;
    if (m_zustand != Zustand::Lesen)
        return zeile == m_arbeitszeile;
    m_vorher = m_zeilen[zeile];
    zustand_setzen(Zustand::Bearbeiten, zeile);
    return true;
}

// Example with 5 rows: nach = 2 inserts at index 3; nach = -1 or 7 appends at index 5. The new row
// copies m_kopf's fields with every value null, which speichern later skips.
int Konsolenmodell::einfuegen(int nach)
{
    if (!aenderbar() || m_zustand != Zustand::Lesen)
        return -1;
    const int zeile = nach < 0 || nach >= m_zeilen.size() ? int(m_zeilen.size()) : nach + 1;
    QSqlRecord leer = m_kopf;
    leer.clearValues();
    beginInsertRows(QModelIndex(), zeile, zeile);
    m_zeilen.insert(zeile, leer);
    endInsertRows();
    zustand_setzen(Zustand::Einfuegen, zeile);
    return zeile;
}

// In Lesen only the state is reset and the signal sent.
void Konsolenmodell::verwerfen()
{
    const int zeile = m_arbeitszeile;
    if (m_zustand == Zustand::Einfuegen) {
        beginRemoveRows(QModelIndex(), zeile, zeile);
        m_zeilen.removeAt(zeile);
        endRemoveRows();
    } else if (m_zustand == Zustand::Bearbeiten) {
        m_zeilen[zeile] = m_vorher;
        emit dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
    }
    zustand_setzen(Zustand::Lesen, -1);
}

// Null values become "is null" because "= ?" never matches a null. Values are appended after
// whatever werte already holds, so callers must build their own placeholders first. Example: key
// column id holding 7 gives "id = ?" and appends 7. Returns false only for a record with no
// columns.
bool Konsolenmodell::bedingung(const QSqlRecord& satz, QString& text, QVariantList& werte) const
{
    QStringList teile;
    const QStringList spalten = [&] {
        if (!m_schluessel.isEmpty())
            return m_schluessel;
        QStringList alle;
        for (int i = 0; i < satz.count(); ++i)
            alle << satz.fieldName(i);
        return alle;
    }();
    for (const QString& name : spalten) {
        const QVariant wert = satz.value(name);
        if (wert.isNull()) {
            teile << name + QStringLiteral(" is null");
        } else {
            teile << name + QStringLiteral(" = ?");
            werte << wert;
        }
    }
    text = teile.join(QStringLiteral(" and "));
    return !teile.isEmpty();
}

// The lambda yields true only when the statement ran and changed exactly one row; anything else
// makes the transaction report failure. The message is then chosen: a failed statement, or one row
// hit but the transaction still failed, gives the database's text; zero rows means the row no
// longer matches; more gives the count, e.g. 3 identical keyless rows give "beträfe 3 Datensätze".
bool Konsolenmodell::eine_zeile(const QString& text, const QVariantList& werte, QString& fehler)
{
    int geaendert = 0;
    bool ausgefuehrt = false;
    const bool ok = m_dm.transaktion([&] {
        ausgefuehrt = m_dm.Execute_SQL(Sql(text, werte), &geaendert);
        return ausgefuehrt && geaendert == 1;
    });
    if (ok)
        return true;
    if (!ausgefuehrt || geaendert == 1)
        fehler = m_dm.letzter_fehler();
    else if (geaendert == 0)
        fehler = QStringLiteral("Datensatz nicht gefunden - nichts geändert");
    else
        fehler = QStringLiteral("Die Änderung beträfe %1 Datensätze - nichts geändert").arg(geaendert);
    return false;
}

// An insert names only non-null cells so empty columns take the table's defaults; an all-empty row
// is refused and stays in Einfuegen. An update sets only the cells that differ from m_vorher and
// finds the row by m_vorher, so a changed key still finds the old row; with no difference it just
// returns to Lesen. The in-memory row is not reread, so defaults or generated values appear only
// after aktualisieren. On failure the state is kept for correcting or verwerfen.
bool Konsolenmodell::speichern(QString& fehler)
{
    if (m_zustand == Zustand::Lesen)
        return true;
    const QSqlRecord& satz = m_zeilen[m_arbeitszeile];
    QStringList namen;
    QVariantList werte;
    QString text;
    if (m_zustand == Zustand::Einfuegen) {
        // columns left empty take the table's defaults
        for (int i = 0; i < satz.count(); ++i) {
            if (satz.isNull(i))
                continue;
            namen << satz.fieldName(i);
            werte << satz.value(i);
        }
        if (namen.isEmpty()) {
            fehler = QStringLiteral("Keine Werte eingegeben");
            return false;
        }
        text = QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(m_tabelle, namen.join(QStringLiteral(", ")),
                        QStringList(namen.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        for (int i = 0; i < satz.count(); ++i) {
            if (gleich(satz.value(i), m_vorher.value(i)))
                continue;
            namen << satz.fieldName(i) + QStringLiteral(" = ?");
            werte << satz.value(i);
        }
        if (namen.isEmpty()) {
            zustand_setzen(Zustand::Lesen, -1);
            return true;
        }
        QString wo;
        // werte already holds the set values; the where values follow them, matching the
        // placeholder order "set ... where ...".
        bedingung(m_vorher, wo, werte);
        text = QStringLiteral("update %1 set %2 where %3").arg(m_tabelle, namen.join(QStringLiteral(", ")), wo);
    }
    if (!eine_zeile(text, werte, fehler))
        return false;
    zustand_setzen(Zustand::Lesen, -1);
    return true;
}

// Only allowed while no row is in work; the row leaves the model only after the database confirms
// exactly one row deleted.
bool Konsolenmodell::loeschen(int zeile, QString& fehler)
{
    if (!aenderbar() || zeile < 0 || zeile >= m_zeilen.size() || m_zustand != Zustand::Lesen)
        return false;
    QString wo;
    QVariantList werte;
    bedingung(m_zeilen[zeile], wo, werte);
    if (!eine_zeile(QStringLiteral("delete from %1 where %2").arg(m_tabelle, wo), werte, fehler))
        return false;
    beginRemoveRows(QModelIndex(), zeile, zeile);
    m_zeilen.removeAt(zeile);
    endRemoveRows();
    return true;
}

int Konsolenmodell::rowCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(m_zeilen.size());
}

int Konsolenmodell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : m_kopf.count();
}

// Display and edit roles return the same stored value, so an editor opens with the raw value.
QVariant Konsolenmodell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size() || (rolle != Qt::DisplayRole && rolle != Qt::EditRole))
        return QVariant();
    return m_zeilen[index.row()].value(index.column());
}

// Rows are numbered from 1 (index 4 shows "5"); the row in work shows "*" instead.
QVariant Konsolenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (rolle != Qt::DisplayRole)
        return QVariant();
    if (richtung == Qt::Horizontal)
        return m_kopf.fieldName(abschnitt);
    return abschnitt == m_arbeitszeile ? QStringLiteral("*") : QString::number(abschnitt + 1);
}

// While reading every cell is editable, so typing into any row starts work on it through setData;
// otherwise only the row in work is.
Qt::ItemFlags Konsolenmodell::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && aenderbar() && (m_zustand == Zustand::Lesen || index.row() == m_arbeitszeile))
        f |= Qt::ItemIsEditable;
    return f;
}

// bearbeiten both checks the row and, from Lesen, takes the snapshot, so the first edit in a row
// starts its work. A blank or whitespace-only string typed into a non-text column becomes a null
// of that column's type, e.g. clearing an integer cell stores a null integer rather than an empty
// string.
bool Konsolenmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (rolle != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !bearbeiten(index.row()))
        return false;
    QSqlRecord& satz = m_zeilen[index.row()];
    QVariant neu = wert;
    // an emptied cell of a column that is not text holds nothing
    const QMetaType typ = satz.field(index.column()).metaType();
    if (typ.id() != QMetaType::QString && wert.typeId() == QMetaType::QString && wert.toString().trimmed().isEmpty())
        neu = QVariant(typ);
    satz.setValue(index.column(), neu);
    emit dataChanged(index, index);
    return true;
}
