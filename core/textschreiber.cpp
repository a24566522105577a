/*
 * Encodes text files line by line for other software: Textschreiber collects each line in the
 * chosen encoding with CR LF in one byte array, counts the characters Windows-1252 could not hold,
 * and writes the array through QSaveFile. ersetzt_hinweis turns that count into a protocol line.
 */
#include "core/textschreiber.h"

#include "core/einstellungen.h"

#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace {

// Windows-1252 is Latin-1 except 0x80..0x9F, which hold these characters
// (0 = unused).
constexpr char32_t cp1252_80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

Kodierung schreib_kodierung()
{
    // Trimmed and lower-cased, so "UTF-8" and " utf8 " choose UTF-8; any other value, an empty one
    // included, gives Windows-1252.
    const QString wert = ini_lesen(QStringLiteral("Export"), QStringLiteral("kodierung")).trimmed().toLower();
    return wert == QLatin1String("utf-8") || wert == QLatin1String("utf8") ? Kodierung::Utf8
                                                                             : Kodierung::Windows1252;
}

QByteArray windows1252(const QString& text, int* ersetzt)
{
    QByteArray b;
    b.reserve(text.size());
    for (const char32_t u : text.toUcs4()) {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b.append(char(u));
            continue;
        }
        // Code points 0x80..0x9F themselves are in no table slot, so C1 controls become "?"; the
        // zero slots never match because code point 0 was already written above. A hit's index
        // plus 0x80 is its byte.
        const auto* treffer = std::find(std::begin(cp1252_80), std::end(cp1252_80), u);
        if (treffer != std::end(cp1252_80)) {
            b.append(char(0x80 + (treffer - std::begin(cp1252_80))));
            continue;
        }
        b.append('?');
        if (ersetzt)
            ++*ersetzt;
    }
    return b;
}

Textschreiber::Textschreiber(Kodierung kodierung)
    : m_kodierung(kodierung)
{
}

void Textschreiber::zeile(const QString& text)
{
    // m_ersetzt adds up over all lines; UTF-8 replaces nothing, so it stays 0 there.
    m_daten.append(m_kodierung == Kodierung::Utf8 ? text.toUtf8() : windows1252(text, &m_ersetzt));
    m_daten.append("\r\n");
}

bool Textschreiber::speichern(const QString& pfad, QString* fehler) const
{
    QSaveFile datei(pfad);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so on any
    // failure an existing file at pfad stays as it was.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(m_daten) != m_daten.size() || !datei.commit()) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    return true;
}

QString ersetzt_hinweis(int anzahl)
{
    if (anzahl <= 0)
        return QString();
    return QString::number(anzahl)
         + QStringLiteral(" Zeichen ohne Entsprechung in Windows-1252 wurden als \"?\" geschrieben");
}
