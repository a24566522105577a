/*
 * Builds the fighter texts "name, first name" and "club/association" from the named row columns;
 * both give an empty text when both columns are empty. Only the first column is right-trimmed, the
 * second is used as read.
 */
#include "scoreboard/kaempfertext.h"

#include "core/hilfen.h"

#include <QSqlRecord>
#include <QVariant>

QString name_text(const QSqlRecord& r, const char* name, const char* vorname)
{
    const QString n = r.value(QString::fromLatin1(name)).toString();
    const QString v = r.value(QString::fromLatin1(vorname)).toString();
    if (n.isEmpty() && v.isEmpty())
        return QString();
    return rtrim(n) + QStringLiteral(", ") + v;
}

QString verein_text(const QSqlRecord& r, const char* verein, const char* verband)
{
    const QString v = r.value(QString::fromLatin1(verein)).toString();
    const QString b = r.value(QString::fromLatin1(verband)).toString();
    if (v.isEmpty() && b.isEmpty())
        return QString();
    return rtrim(v) + QLatin1Char('/') + b;
}
