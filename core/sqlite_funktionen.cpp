/*
 * Gives a SQLite connection upper() and lower() functions that also map non-ASCII letters, and a
 * collation named deutsch that orders texts by a German QCollator. Each is registered on the raw
 * sqlite3 handle that sqlite_griff takes out of the Qt driver. A registration holds for that one
 * connection only, so it has to be repeated after every open.
 */
#include "core/sqlite_funktionen.h"

#include <QCollator>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace {

template <bool gross>
void zeichenweise(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL argument or a wrong argument count gives NULL, as the built-in functions do.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* roh = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    QString text = QString::fromUtf8(roh, sqlite3_value_bytes(argv[0]));
    // Each UTF-16 unit is mapped on its own, so "ß" stays one letter instead of becoming "SS".
    for (QChar& c : text)
        c = gross ? c.toUpper() : c.toLower();
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when the function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

int deutsch_vergleichen(void* kontext, int laenge1, const void* text1, int laenge2, const void* text2)
{
    const auto* sortierer = static_cast<const QCollator*>(kontext);
    return sortierer->compare(QString::fromUtf8(static_cast<const char*>(text1), laenge1),
                              QString::fromUtf8(static_cast<const char*>(text2), laenge2));
}

void sortierer_freigeben(void* kontext)
{
    delete static_cast<QCollator*>(kontext);
}

} // namespace

sqlite3* sqlite_griff(const QSqlDatabase& db)
{
    const QVariant griff = db.driver()->handle();
    // Only a handle whose type name is sqlite3* is unpacked; the PostgreSQL driver's handle has
    // another type name.
    if (!griff.isValid() || qstrcmp(griff.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(griff.data());
}

bool sqlite_funktionen_registrieren(QSqlDatabase& db)
{
    sqlite3* handle = sqlite_griff(db);
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, &zeichenweise<true>, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, &zeichenweise<false>, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // The connection owns the collator and frees it when it closes.
    auto* sortierer = new QCollator(QLocale(QLocale::German, QLocale::Germany));
    return sqlite3_create_collation_v2(handle, "deutsch", SQLITE_UTF8, sortierer, &deutsch_vergleichen,
                                       &sortierer_freigeben) == SQLITE_OK;
}
