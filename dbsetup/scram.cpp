// SCRAM-SHA-256 verifiers as PostgreSQL builds them (RFC 5802, RFC 7677).

#include "dbsetup/scram.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace dbsetup {

namespace {

using Bereich = std::pair<char32_t, char32_t>;

// True when c falls inside any of the ranges; both ends of a range count, so {0x00A0, 0x00A0}
// matches exactly one code point.
bool in(char32_t c, std::initializer_list<Bereich> bereiche)
{
    return std::any_of(bereiche.begin(), bereiche.end(),
                       [c](const Bereich& b) { return c >= b.first && c <= b.second; });
}

// RFC 3454 table C.1.2
bool ist_nicht_ascii_leerzeichen(char32_t c)
{
    // Any of these becomes a plain blank in saslprep; verboten also rejects them, so they must be
    // mapped before the prohibition check runs.
    return in(c, {{0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F},
                  {0x3000, 0x3000}});
}

// RFC 3454 table B.1
bool wird_zu_nichts(char32_t c)
{
    // Code points dropped entirely by the mapping step, for example a soft hyphen or a zero-width
    // joiner.
    return in(c, {{0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x1806, 0x1806}, {0x180B, 0x180D}, {0x200B, 0x200D},
                  {0x2060, 0x2060}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}});
}

// RFC 3454 tables C.1.2 to C.9
bool verboten(char32_t c)
{
    // The checks run on the mapped text, so a non-ASCII space only reaches this test if it was not
    // mapped first.
    if (ist_nicht_ascii_leerzeichen(c)) return true;
    return in(c, {// C.2.1, C.2.2 control characters
                  {0x0000, 0x001F}, {0x007F, 0x009F}, {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x180E, 0x180E},
                  {0x200C, 0x200D}, {0x2028, 0x2029}, {0x2060, 0x2063}, {0x206A, 0x206F}, {0xFEFF, 0xFEFF},
                  {0xFFF9, 0xFFFC}, {0x1D173, 0x1D17A},
                  // C.3 private use
                  {0xE000, 0xF8FF}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD},
                  // C.4 non-characters
                  {0xFDD0, 0xFDEF}, {0xFFFE, 0xFFFF}, {0x1FFFE, 0x1FFFF}, {0x2FFFE, 0x2FFFF}, {0x3FFFE, 0x3FFFF},
                  {0x4FFFE, 0x4FFFF}, {0x5FFFE, 0x5FFFF}, {0x6FFFE, 0x6FFFF}, {0x7FFFE, 0x7FFFF}, {0x8FFFE, 0x8FFFF},
                  {0x9FFFE, 0x9FFFF}, {0xAFFFE, 0xAFFFF}, {0xBFFFE, 0xBFFFF}, {0xCFFFE, 0xCFFFF}, {0xDFFFE, 0xDFFFF},
                  {0xEFFFE, 0xEFFFF}, {0xFFFFE, 0xFFFFF}, {0x10FFFE, 0x10FFFF},
                  // C.5 surrogates, C.6, C.7, C.8, C.9
                  {0xD800, 0xDFFF}, {0xFFF9, 0xFFFD}, {0x2FF0, 0x2FFB}, {0x0340, 0x0341}, {0x200E, 0x200F},
                  {0x202A, 0x202E}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}});
}

// Table A.1: code points not assigned in Unicode 3.2.
bool nicht_zugewiesen(char32_t c)
{
    // Unicode_Unassigned or any version after 3.2 counts as unassigned, which keeps the profile's
    // Unicode 3.2 view even though Qt knows later characters.
    const QChar::UnicodeVersion v = QChar::unicodeVersion(c);
    return v == QChar::Unicode_Unassigned || v > QChar::Unicode_3_2;
}

bool rechts_nach_links(char32_t c)
{
    const QChar::Direction d = QChar::direction(c);
    // Only the R and AL bidi classes count as right-to-left (RandALCat); other strong or weak
    // classes do not.
    return d == QChar::DirR || d == QChar::DirAL;
}

QByteArray hmac(const QByteArray& schluessel, const QByteArray& text)
{
    // The key comes first in this helper but second in Qt's call: hmac(key, message) returns
    // HMAC-SHA-256 of the message under the key.
    return QMessageAuthenticationCode::hash(text, schluessel, QCryptographicHash::Sha256);
}

}  // namespace

QString saslprep(const QString& passwort)
{
    // Pure ASCII text is returned as it is, without any mapping or prohibition check.
    const bool ascii = std::all_of(passwort.begin(), passwort.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) return passwort;

    QList<char32_t> abgebildet;
    for (char32_t c : passwort.toUcs4()) {
        // Mapping step: non-ASCII spaces become U+0020 and characters in table B.1 are dropped;
        // every other code point is kept in order.
        if (ist_nicht_ascii_leerzeichen(c)) abgebildet.append(U' ');
        else if (!wird_zu_nichts(c)) abgebildet.append(c);
    }
    // the client library checks the mapped text, before normalisation
    if (abgebildet.isEmpty()) return passwort;
    for (char32_t c : abgebildet) {
        // A single prohibited or unassigned code point makes the whole result fall back to the
        // original, unmapped password.
        if (verboten(c) || nicht_zugewiesen(c)) return passwort;
    }
    // Bidi rule: when any right-to-left character is present, the text must have no left-to-right
    // character, and must start and end with right-to-left ones; otherwise the original is
    // returned.
    if (std::any_of(abgebildet.begin(), abgebildet.end(), rechts_nach_links)) {
        const bool links = std::any_of(abgebildet.begin(), abgebildet.end(),
                                       [](char32_t c) { return QChar::direction(c) == QChar::DirL; });
        if (links || !rechts_nach_links(abgebildet.first()) || !rechts_nach_links(abgebildet.last())) return passwort;
    }
    // NFKC is applied only after all checks have passed, so it never affects whether the fallback
    // is taken.
    return QString::fromUcs4(abgebildet.constData(), abgebildet.size()).normalized(QString::NormalizationForm_KC);
}

std::optional<QString> scram_verifier(const QString& passwort, const QByteArray& salz, int iterationen)
{
    // The prepared text is what gets hashed, but the emptiness and 1024-byte checks below look at
    // the original password's UTF-8 form.
    const QByteArray text = saslprep(passwort).toUtf8();
    if (passwort.isEmpty() || passwort.toUtf8().size() > 1024 || iterationen < 1) return std::nullopt;
    // SaltedPassword: PBKDF2 with HMAC-SHA-256 over the prepared UTF-8 bytes, 32 bytes long, the
    // SHA-256 output size.
    const QByteArray gesalzen =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text, salz, iterationen, 32);
    const QByteArray client_key = hmac(gesalzen, QByteArrayLiteral("Client Key"));
    // The verifier stores only SHA-256 of ClientKey, never ClientKey itself.
    const QByteArray stored_key = QCryptographicHash::hash(client_key, QCryptographicHash::Sha256);
    const QByteArray server_key = hmac(gesalzen, QByteArrayLiteral("Server Key"));
    // The int arg fills %1, then the three-argument arg fills %2, %3 and %4 in order, giving for
    // example "SCRAM-SHA-256$4096:<salt>$<StoredKey>:<ServerKey>".
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterationen)
        .arg(QString::fromLatin1(salz.toBase64()), QString::fromLatin1(stored_key.toBase64()),
             QString::fromLatin1(server_key.toBase64()));
}

std::optional<QString> scram_verifier(const QString& passwort)
{
    // Four 32-bit words give the 16 bytes of salt; fillRange fills the whole array from the system
    // generator.
    quint32 zufall[4];
    QRandomGenerator::system()->fillRange(zufall);
    // The iteration count is the header's default of 4096.
    return scram_verifier(passwort, QByteArray(reinterpret_cast<const char*>(zufall), sizeof zufall));
}

}  // namespace dbsetup
