/*
 * Checks the values bound to a statement against the width or integer range of the column each one
 * is written into, before the statement runs. Spaltenbreiten::lesen fills per-table maps from the
 * database catalogue. platzhalter_spalten parses an INSERT or UPDATE into the column of each
 * placeholder, using the quote- and parenthesis-aware helpers above it. Textpruefung::pruefen
 * caches that mapping per statement text, fetches the widths lazily through breiten, and returns
 * the first message from text_fehler or zahl_fehler. vergessen drops both caches.
 */
#include "core/textpruefung.h"

#include "core/tdm.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

// Calls `zeichen(position, c, tiefe)` for each character of `text` outside
// quotes; tiefe is the depth of parentheses around it. True when the text
// ends outside quotes and parentheses.
template <typename F>
bool ausserhalb_zitaten(const QString& text, F zeichen)
{
    // Only the character that opened a quote closes it, so a double quote inside single quotes is
    // plain text; a doubled quote as in 'it''s' closes and reopens, which leaves the scan inside
    // the literal until its real end.
    int tiefe = 0;
    QChar zitat;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!zitat.isNull()) {
            if (c == zitat)
                zitat = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            zitat = c;
            continue;
        }
        // The depth changes before zeichen is called, so the character after a closing parenthesis
        // is already outside it; unbalanced text can drive tiefe negative, which only the final
        // test reports.
        if (c == QLatin1Char('('))
            ++tiefe;
        else if (c == QLatin1Char(')'))
            --tiefe;
        zeichen(i, c, tiefe);
    }
    return tiefe == 0 && zitat.isNull();
}

// Splits at `trenner` outside quotes and parentheses.
QStringList oberste_ebene(const QString& text, QChar trenner)
{
    QStringList teile;
    qsizetype anfang = 0;
    // Example with ',': "A, (B, C), 'D,E'" gives "A", " (B, C)" and " 'D,E'"; parts are not
    // trimmed, and an empty text gives one empty part.
    ausserhalb_zitaten(text, [&](qsizetype i, QChar c, int tiefe) {
        if (c == trenner && tiefe == 0) {
            teile << text.mid(anfang, i - anfang);
            anfang = i + 1;
        }
    });
    teile << text.mid(anfang);
    return teile;
}

// Number of placeholders outside quotes.
int platzhalter(const QString& text)
{
    int anzahl = 0;
    ausserhalb_zitaten(text, [&](qsizetype, QChar c, int) {
        if (c == QLatin1Char('?'))
            ++anzahl;
    });
    return anzahl;
}

// One entry per placeholder of `ausdruck`: the column when the expression
// is the placeholder alone.
void zuordnen(QStringList& spalten, const QString& spalte, const QString& ausdruck)
{
    // Example: the value "?" for column "name " gives "NAME"; "upper(?)" or "? + ?" give one empty
    // name per placeholder, so the list stays aligned with the bound values.
    if (ausdruck.trimmed() == QLatin1String("?")) {
        spalten << spalte.trimmed().toUpper();
        return;
    }
    for (int i = platzhalter(ausdruck); i > 0; --i)
        spalten << QString();
}

// The position of the first "where" outside quotes and parentheses, or -1.
qsizetype where_position(const QString& text)
{
    static const QRegularExpression wort(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    // Each match is tried in turn; a "where" inside a quoted literal or inside a subquery's
    // parentheses is skipped because the text before it does not end outside quotes at depth 0.
    QRegularExpressionMatchIterator treffer = wort.globalMatch(text);
    while (treffer.hasNext()) {
        const qsizetype pos = treffer.next().capturedStart();
        if (ausserhalb_zitaten(text.left(pos), [](qsizetype, QChar, int) {}))
            return pos;
    }
    return -1;
}

// Counts code points, not UTF-16 units: a surrogate pair counts once because its low half is
// skipped, matching a column width measured in characters.
qsizetype zeichenzahl(const QString& text)
{
    qsizetype anzahl = 0;
    for (QChar c : text) {
        if (!c.isLowSurrogate())
            ++anzahl;
    }
    return anzahl;
}

} // namespace

std::optional<Spaltenbreiten> Spaltenbreiten::lesen(const QSqlDatabase& db, Dialekt dialekt)
{
    QSqlQuery q(db);
    // On SQLite the declared type is selected twice, once to parse a width from and once as the
    // type; PostgreSQL gives the length and the type name as separate columns.
    const bool ok = dialekt == Dialekt::PostgreSQL
        ? q.exec(QStringLiteral("select table_name, column_name, character_maximum_length, data_type "
                                "from information_schema.columns where table_schema = current_schema()"))
        : q.exec(QStringLiteral("select m.name, p.name, p.type, p.type from sqlite_master m, pragma_table_info(m.name) p "
                                "where m.type = 'table'"));
    if (!ok)
        return std::nullopt;
    static const QRegularExpression textart(QStringLiteral("char.*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    Spaltenbreiten b;
    while (q.next()) {
        int breite = 0;
        if (dialekt == Dialekt::PostgreSQL) {
            breite = q.value(2).toInt();
        } else {
            // Example: a declared type "VARCHAR(30)" gives 30; "TEXT" or "INTEGER" do not match,
            // give 0 and get no width entry.
            const QRegularExpressionMatch m = textart.match(q.value(2).toString());
            breite = m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        if (breite > 0)
            b.setze(q.value(0).toString(), q.value(1).toString(), breite);
        // "integer" is 32 bits wide on PostgreSQL: on SQLite too, so that both hold the same
        const QString art = q.value(3).toString().trimmed().toLower();
        // Other integer types such as bigint get no entry, so hoechstzahl reports 0 for them and
        // zahl_fehler sets no limit.
        if (art == QLatin1String("integer") || art == QLatin1String("smallint"))
            b.setze_zahl(q.value(0).toString(), q.value(1).toString(),
                         art == QLatin1String("integer") ? std::numeric_limits<qint32>::max()
                                                         : std::numeric_limits<qint16>::max());
    }
    return b;
}

void Spaltenbreiten::setze(const QString& tabelle, const QString& spalte, int breite)
{
    const QString s = spalte.toUpper();
    m_tabellen[tabelle.toLower()][s] = breite;
    const auto vorhanden = m_spalten.constFind(s);
    // A column keeps a width in m_spalten only while every table agrees: NAME 30 then 30 stays 30,
    // NAME 30 then 40 becomes -1, and a later 30 keeps -1 because -1 never equals a width.
    m_spalten[s] = vorhanden == m_spalten.cend() || *vorhanden == breite ? breite : -1;
}

void Spaltenbreiten::setze_zahl(const QString& tabelle, const QString& spalte, qint64 hoechstens)
{
    m_zahlen[tabelle.toLower()][spalte.toUpper()] = hoechstens;
}

qint64 Spaltenbreiten::hoechstzahl(const QString& tabelle, const QString& spalte) const
{
    return m_zahlen.value(tabelle.toLower()).value(spalte.toUpper());
}

int Spaltenbreiten::breite(const QString& tabelle, const QString& spalte) const
{
    // An ambiguous (-1) or unknown column gives 0, so the caller then checks only for control
    // characters.
    if (tabelle.isEmpty())
        return qMax(0, m_spalten.value(spalte.toUpper()));
    return m_tabellen.value(tabelle.toLower()).value(spalte.toUpper());
}

int Spaltenbreiten::breite_fuer_feld(const QString& tabelle, const QString& feldcode) const
{
    const QHash<QString, int> spalten = m_tabellen.value(tabelle.toLower());
    for (auto it = spalten.cbegin(); it != spalten.cend(); ++it) {
        // Example: feldcode "wrtg" matches the six-letter column WLWRTG, whose name without its
        // first two letters equals the upper-cased code.
        if (it.key().size() == feldcode.size() + 2 && it.key().mid(2) == feldcode.toUpper())
            return it.value();
    }
    return 0;
}

QStringList platzhalter_spalten(const QString& sql, QString& tabelle)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*insert\\s+into\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^)]*)\\)\\s*values\\s*(\\(.*\\))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(
        QStringLiteral("^\\s*update\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+set\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList spalten;
    tabelle.clear();
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        // Column names are split at every comma without the quote handling used for values; when a
        // row's value count differs from the name count the whole mapping is empty.
        const QStringList namen = m.captured(2).split(QLatin1Char(','));
        // one row of values or several: "(?, ?), (?, ?)"
        for (const QString& roh : oberste_ebene(m.captured(3), QLatin1Char(','))) {
            const QString zeile = roh.trimmed();
            // A part that is not a parenthesised row empties the mapping, so pruefen then checks
            // texts for control characters only.
            if (!zeile.startsWith(QLatin1Char('(')) || !zeile.endsWith(QLatin1Char(')')))
                return {};
            const QStringList werte = oberste_ebene(zeile.mid(1, zeile.size() - 2), QLatin1Char(','));
            if (namen.size() != werte.size())
                return {};
            for (qsizetype i = 0; i < namen.size(); ++i)
                zuordnen(spalten, namen.at(i), werte.at(i));
        }
        tabelle = m.captured(1).toLower();
        return spalten;
    }
    if (const QRegularExpressionMatch m = update.match(sql); m.hasMatch()) {
        QString rest = m.captured(2);
        // Placeholders after the where get no entry; pruefen reads them with QStringList::value,
        // which gives an empty name past the end. Example: "set A = ?, B = B + ? where C = ?" maps
        // A and an empty name, and C = ? none.
        const qsizetype where = where_position(rest);
        if (where >= 0)
            rest.truncate(where);
        tabelle = m.captured(1).toLower();
        for (const QString& zuweisung : oberste_ebene(rest, QLatin1Char(','))) {
            // Only the first '=' splits, so the right side may hold further '=' inside an
            // expression; an assignment without '=' empties the mapping.
            const qsizetype gleich = zuweisung.indexOf(QLatin1Char('='));
            if (gleich < 0)
                return {};
            zuordnen(spalten, zuweisung.left(gleich), zuweisung.mid(gleich + 1));
        }
        return spalten;
    }
    return {};
}

QString text_fehler(const QString& spalte, const QString& wert, int breite)
{
    const QString feld = spalte.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(spalte);
    for (QChar c : wert) {
        // Tab and line breaks count too; this test runs before the length, so a text that is both
        // too long and holds a control character reports the control character.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("Eingabe enthält ein unzulässiges Steuerzeichen%1").arg(feld);
    }
    const qsizetype laenge = zeichenzahl(wert);
    // Example: width 5 and "Müller" (6 characters) give "Eingabe zu lang (NAME): 6 Zeichen,
    // erlaubt sind höchstens 5".
    if (breite > 0 && laenge > breite)
        return QStringLiteral("Eingabe zu lang%1: %2 Zeichen, erlaubt sind höchstens %3").arg(feld).arg(laenge).arg(breite);
    return QString();
}

QString zahl_fehler(const QString& spalte, qint64 wert, qint64 hoechstens)
{
    if (hoechstens <= 0)
        return QString();
    const QString feld = spalte.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(spalte);
    if (wert > hoechstens)
        return QStringLiteral("Zahl zu groß%1: %2, erlaubt sind höchstens %3").arg(feld).arg(wert).arg(hoechstens);
    // For hoechstens 32767 the allowed range is -32768 to 32767.
    if (wert < -hoechstens - 1)
        return QStringLiteral("Zahl zu klein%1: %2, erlaubt sind mindestens %3").arg(feld).arg(wert).arg(-hoechstens - 1);
    return QString();
}

namespace {

// Whole numbers bound as values; an unsigned one beyond qint64 counts as the largest.
std::optional<qint64> ganzzahl(const QVariant& wert)
{
    switch (wert.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return wert.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return qint64(std::min<qulonglong>(wert.toULongLong(), qulonglong(std::numeric_limits<qint64>::max())));
    default:
        return std::nullopt;
    }
}

// A value that may not fit its column: every text, and a number beyond
// what the narrowest integer column holds.
bool zu_pruefen(const QVariant& wert)
{
    // Numbers within the smallint range fit every integer column and need no check; doubles, nulls
    // and other types are never checked.
    if (wert.typeId() == QMetaType::QString)
        return true;
    const auto zahl = ganzzahl(wert);
    return zahl && (*zahl > std::numeric_limits<qint16>::max() || *zahl < std::numeric_limits<qint16>::min());
}

} // namespace

QString Textpruefung::pruefen(const QSqlDatabase& db, Dialekt dialekt, const Sql& sql)
{
    // Statements that bind only small numbers or no text leave here, before any parsing or
    // catalogue read.
    if (std::none_of(sql.werte.cbegin(), sql.werte.cend(), zu_pruefen))
        return QString();
    auto zuordnung = m_zuordnungen.constFind(sql.text);
    if (zuordnung == m_zuordnungen.cend()) {
        // The cache is keyed by the whole statement text; past 2000 entries it is emptied at once
        // to bound its size and refills as statements recur.
        if (m_zuordnungen.size() > 2000)
            m_zuordnungen.clear();
        Zuordnung z;
        z.spalten = platzhalter_spalten(sql.text, z.tabelle);
        zuordnung = m_zuordnungen.insert(sql.text, z);
    }
    // The catalogue is read only for a statement with a mapping; without one, texts are checked
    // for control characters only and numbers not at all.
    const Spaltenbreiten* b = zuordnung->spalten.isEmpty() ? nullptr : breiten(db, dialekt);
    for (qsizetype i = 0; i < sql.werte.size(); ++i) {
        const QVariant& wert = sql.werte.at(i);
        const QString spalte = zuordnung->spalten.value(i);
        if (const auto zahl = ganzzahl(wert)) {
            // A column the catalogue does not know gives hoechstzahl 0, which zahl_fehler treats
            // as no limit.
            const QString fehler = b && !spalte.isEmpty()
                ? zahl_fehler(spalte, *zahl, b->hoechstzahl(zuordnung->tabelle, spalte)) : QString();
            if (!fehler.isEmpty())
                return fehler;
            continue;
        }
        if (wert.typeId() != QMetaType::QString)
            continue;
        const int breite = b && !spalte.isEmpty() ? b->breite(zuordnung->tabelle, spalte) : 0;
        const QString fehler = text_fehler(spalte, wert.toString(), breite);
        if (!fehler.isEmpty())
            return fehler;
    }
    return QString();
}

const Spaltenbreiten* Textpruefung::breiten(const QSqlDatabase& db, Dialekt dialekt)
{
    // A failed read leaves m_breiten empty, so the catalogue is queried again on the next call.
    if (!m_breiten)
        m_breiten = Spaltenbreiten::lesen(db, dialekt);
    return m_breiten ? &*m_breiten : nullptr;
}

void Textpruefung::vergessen()
{
    m_breiten.reset();
    m_zuordnungen.clear();
}
