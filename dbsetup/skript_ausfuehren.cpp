// The scripts of sql/ and the own runner that feeds them to a Qt SQL connection.

#include "dbsetup/datenbank_erstellen.h"

#include "core/datenorte.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace dbsetup {

namespace {

// The pattern is anchored at both ends and statements reach it trimmed and without their
// semicolon, so "commit transaction" matches while "BEGIN EXCLUSIVE" does not.
bool ist_transaktionsklammer(const QString& anweisung)
{
    static const QRegularExpression re(QStringLiteral("^(BEGIN|COMMIT|END)(\\s+TRANSACTION)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(anweisung).hasMatch();
}

QString kurzform(const QString& anweisung)
{
    QString s = anweisung.simplified();
    // 117 characters plus "..." keep the error excerpt at 120 characters at most; inner whitespace
    // and line breaks have already been collapsed by simplified().
    return s.size() > 120 ? s.left(117) + QStringLiteral("...") : s;
}

}  // namespace

QString standard_passwort()
{
    return QStringLiteral("rin46");
}

Skripte skripte(Engine e)
{
    // The schema script is chosen per engine; the data and template scripts are shared.
    const QString schema = e == Engine::SQLite ? QStringLiteral("sqlite/schema.sql") : QStringLiteral("postgres/schema.sql");
    Skripte erg;
    // The order is fixed: schema first, then daten.sql, then vorlagen.sql, and callers run texte
    // in this order.
    for (const QString& name : {schema, QStringLiteral("daten.sql"), QStringLiteral("vorlagen.sql")}) {
        const QString relativ = QStringLiteral("sql/") + name;
        const QString pfad = datendatei(relativ);
        QFile f(pfad);
        // An empty path means datendatei found no candidate; both cases produce the same message
        // listing the searched folders.
        if (pfad.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            const QStringList ordner = datenordner();
            erg.fehler = QStringLiteral("Skript %1 nicht gefunden (gesucht in: %2)")
                             .arg(relativ, ordner.isEmpty() ? QStringLiteral("keinem Datenordner") : ordner.join(QStringLiteral(", ")));
            // On failure texte is cleared, so a caller gets either all three scripts or none of
            // them together with fehler.
            erg.texte.clear();
            return erg;
        }
        erg.texte.append(QString::fromUtf8(f.readAll()));
    }
    return erg;
}

QStringList anweisungen_zerlegen(const QString& skripttext)
{
    QStringList ergebnis;
    QString aktuell;
    const qsizetype n = skripttext.size();
    qsizetype i = 0;
    // Trims the pending text and keeps it only when something is left, so ";;" or a trailing
    // semicolon adds no empty statement.
    auto abschliessen = [&]() {
        const QString s = aktuell.trimmed();
        if (!s.isEmpty()) ergebnis.append(s);
        aktuell.clear();
    };
    while (i < n) {
        const QChar c = skripttext.at(i);
        const QChar naechstes = i + 1 < n ? skripttext.at(i + 1) : QChar();
        // True at the text's first character or right after a newline.
        const bool zeilenanfang = i == 0 || skripttext.at(i - 1) == QLatin1Char('\n');
        // A dot counts as a command only at a line start with nothing but whitespace pending, so
        // ".5" inside a statement is kept.
        if (c == QLatin1Char('.') && zeilenanfang && aktuell.trimmed().isEmpty()) {
            // sqlite3 command such as ".bail on": skip the line
            while (i < n && skripttext.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        // The line comment is skipped up to its newline; the newline itself is kept on the next
        // pass and separates tokens.
        if (c == QLatin1Char('-') && naechstes == QLatin1Char('-')) {
            while (i < n && skripttext.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && naechstes == QLatin1Char('*')) {
            // An unterminated block comment swallows the rest of the text.
            const qsizetype ende = skripttext.indexOf(QStringLiteral("*/"), i + 2);
            i = ende < 0 ? n : ende + 2;
            aktuell.append(QLatin1Char(' '));
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // a doubled quote inside is read as the end and the start of two
            // adjacent quoted parts, which copies it unchanged
            qsizetype ende = skripttext.indexOf(c, i + 1);
            // An unclosed quote copies everything up to the end of the text into the current
            // statement.
            if (ende < 0) ende = n - 1;
            aktuell.append(QStringView(skripttext).mid(i, ende - i + 1));
            i = ende + 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            abschliessen();
            ++i;
            continue;
        }
        aktuell.append(c);
        ++i;
    }
    abschliessen();
    return ergebnis;
}

// A whole script runs as one transaction: either all of its statements take effect or, on the
// first failure, none do.
Ergebnis skript_ausfuehren_sqlite(QSqlDatabase& db, const QString& skripttext)
{
    Ergebnis erg;
    if (!db.isOpen()) {
        erg.fehler = QStringLiteral("Keine offene Datenbankverbindung");
        return erg;
    }
    // The text is split before the transaction starts, so a syntax problem only shows up when its
    // statement runs.
    const QStringList anweisungen = anweisungen_zerlegen(skripttext);
    if (!db.transaction()) {
        erg.fehler = QStringLiteral("Transaktion konnte nicht begonnen werden: ") + db.lastError().text();
        return erg;
    }
    int nummer = 0;
    for (const QString& anweisung : anweisungen) {
        ++nummer;
        // Scripts may bracket themselves with BEGIN and COMMIT; those are skipped since
        // db.transaction() already opened the transaction, yet they still count in nummer.
        if (ist_transaktionsklammer(anweisung)) continue;
        QSqlQuery q(db);
        if (!q.exec(anweisung)) {
            // nummer is the 1-based position among all split statements, brackets included.
            erg.fehler = QStringLiteral("Anweisung %1 fehlgeschlagen: %2 [%3]")
                             .arg(nummer)
                             .arg(q.lastError().text(), kurzform(anweisung));
            // The failed query is finished first so that no active statement remains when the
            // rollback runs.
            q.finish();
            db.rollback();
            return erg;
        }
    }
    if (!db.commit()) {
        erg.fehler = QStringLiteral("Transaktion konnte nicht abgeschlossen werden: ") + db.lastError().text();
        // A failed commit is followed by a rollback so the connection does not stay inside an open
        // transaction.
        db.rollback();
        return erg;
    }
    erg.ok = true;
    return erg;
}

}  // namespace dbsetup
