#include "exchange/textdatei.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr const char* cp1252 = "windows-1252";

QString windows1252_text(const QByteArray& daten)
{
    QStringDecoder dekoder(cp1252);
    return dekoder(daten);
}

// Length of the valid UTF-8 multi-byte sequence that starts at `p` and ends
// before `bis`; 0 when there is none.
int utf8_folge(const QByteArray& b, qsizetype p, qsizetype bis)
{
    const uchar c = uchar(b[p]);
    int n = 0;
    uchar zweites_min = 0x80, zweites_max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        zweites_min = c == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        zweites_max = c == 0xED ? 0x9F : 0xBF;   // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        zweites_min = c == 0xF0 ? 0x90 : 0x80;
        zweites_max = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (p + n > bis)
        return 0;
    for (int i = 1; i < n; ++i) {
        const uchar f = uchar(b[p + i]);
        if (f < (i == 1 ? zweites_min : 0x80) || f > (i == 1 ? zweites_max : 0xBF))
            return 0;
    }
    return n;
}

// A sequence that marks UTF-8 text: three or four bytes, or two for the
// letters of Latin-1, Latin Extended, Greek and Cyrillic (lead C2 to D4).
// Windows-1252 text hardly ever holds them ("Ã¼" is a UTF-8 "ü" read in the
// wrong code page); a "ß" or "Ü" before a quote mark or a no-break space
// (lead D5 to DF) does occur and marks nothing.
bool utf8_zeichen(const QByteArray& b, qsizetype p, int laenge)
{
    return laenge > 2 || (laenge == 2 && uchar(b[p]) <= 0xD4);
}

// Bytes that Windows-1252 leaves undefined.
bool cp1252_undefiniert(uchar c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

enum class Zeilenart { Neutral, Utf8, Windows1252 };

struct Zeilenbefund {
    Zeilenart art = Zeilenart::Neutral;
    bool gemischt = false;      // UTF-8 marks and bytes that are no UTF-8 in one line
    int undefiniert = -1;       // a byte Windows-1252 does not define, outside UTF-8 marks
};

Zeilenbefund zeile_pruefen(const QByteArray& b, qsizetype von, qsizetype bis)
{
    Zeilenbefund z;
    bool zeichen = false, ungueltig = false;
    for (qsizetype p = von; p < bis;) {
        const uchar c = uchar(b[p]);
        if (c < 0x80) {
            ++p;
            continue;
        }
        const int n = utf8_folge(b, p, bis);
        if (n > 0 && utf8_zeichen(b, p, n)) {
            zeichen = true;
            p += n;
            continue;
        }
        // read as Windows-1252: every byte of it must be defined there
        for (int i = 0; i < qMax(n, 1); ++i)
            if (cp1252_undefiniert(uchar(b[p + i])) && z.undefiniert < 0)
                z.undefiniert = uchar(b[p + i]);
        ungueltig = ungueltig || n == 0;
        p += qMax(n, 1);
    }
    z.gemischt = zeichen && ungueltig;
    z.art = zeichen ? Zeilenart::Utf8 : ungueltig ? Zeilenart::Windows1252 : Zeilenart::Neutral;
    return z;
}

QString artname(Zeilenart art)
{
    return art == Zeilenart::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

// Bytes that are no valid UTF-8: Windows-1252, unless some line shows UTF-8
// or a byte Windows-1252 does not define. The first line that tells the
// file's kind sets it; the message names the first line of the other kind.
QString windows1252_pruefen(const QByteArray& b)
{
    Zeilenart erste = Zeilenart::Neutral;
    int erste_zeile = 0;
    qsizetype von = 0;
    for (int nummer = 1; von <= b.size(); ++nummer) {
        qsizetype bis = b.indexOf('\n', von);
        if (bis < 0)
            bis = b.size();
        const Zeilenbefund z = zeile_pruefen(b, von, bis);
        const QString zeile = QStringLiteral("Zeile ") + QString::number(nummer);
        if (z.undefiniert >= 0)
            return zeile + QStringLiteral(": das Byte 0x") + QString::number(z.undefiniert, 16).toUpper()
                   + QStringLiteral(" ist weder UTF-8 noch Windows-1252");
        if (z.gemischt)
            return zeile + QStringLiteral(" mischt UTF-8 und Windows-1252");
        if (z.art != Zeilenart::Neutral) {
            if (erste == Zeilenart::Neutral) {
                erste = z.art;
                erste_zeile = nummer;
            } else if (z.art != erste) {
                return zeile + QStringLiteral(" ist ") + artname(z.art) + QStringLiteral(", Zeile ")
                       + QString::number(erste_zeile) + QStringLiteral(" aber ") + artname(erste)
                       + QStringLiteral(" - die Datei mischt zwei Zeichensätze");
            }
        }
        von = bis + 1;
    }
    return QString();
}

// Position of the first half of a surrogate pair that has no other half
// (the UTF-16 decoder lets them through); -1 when there is none.
qsizetype halbes_paar(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

// Line number (from 1) of the first character the decoder could not read.
int zeile_von_ersatzzeichen(const QString& text)
{
    qsizetype p = text.indexOf(QChar(QChar::ReplacementCharacter));
    const qsizetype halb = halbes_paar(text);
    if (p < 0 || (halb >= 0 && halb < p))
        p = halb;
    return int(text.left(qMax<qsizetype>(p, 0)).count(QLatin1Char('\n'))) + 1;
}

struct Dekodiert {
    QString text;
    QString zeichensatz;
    QString fehler;
};

Dekodiert automatisch_dekodieren(const QByteArray& daten)
{
    Dekodiert d;
    if (const auto bom = QStringConverter::encodingForData(daten)) {
        // a byte-order mark names the encoding; the decoder drops the mark
        QStringDecoder dekoder(*bom, QStringConverter::Flag::Stateless);
        d.text = dekoder(daten);
        d.zeichensatz = QString::fromLatin1(QStringConverter::nameForEncoding(*bom));
        if (d.zeichensatz.endsWith(QLatin1String("LE")) || d.zeichensatz.endsWith(QLatin1String("BE")))
            d.zeichensatz.chop(2);
        // a cut character at the end is dropped by the decoder without an error
        const int einheit = d.zeichensatz.startsWith(QLatin1String("UTF-32")) ? 4
                          : d.zeichensatz.startsWith(QLatin1String("UTF-16")) ? 2 : 1;
        if (daten.size() % einheit != 0)
            d.text += QChar(QChar::ReplacementCharacter);
        if (dekoder.hasError() || daten.size() % einheit != 0 || halbes_paar(d.text) >= 0)
            d.fehler = QStringLiteral("Zeile ") + QString::number(zeile_von_ersatzzeichen(d.text))
                       + QStringLiteral(" ist kein gültiges ") + d.zeichensatz
                       + QStringLiteral(", obwohl die Datei als ") + d.zeichensatz + QStringLiteral(" gekennzeichnet ist");
        return d;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    d.text = utf8(daten);
    d.zeichensatz = QStringLiteral("UTF-8");
    if (!utf8.hasError())
        return d;
    d.zeichensatz = QStringLiteral("Windows-1252");
    d.text = windows1252_text(daten);
    d.fehler = windows1252_pruefen(daten);
    return d;
}

QStringList in_zeilen(const QString& text)
{
    QStringList zeilen = text.split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (QString& z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    return zeilen;
}

} // namespace

Textlesung text_lesen(const QByteArray& daten)
{
    Dekodiert d = automatisch_dekodieren(daten);
    // a byte-order mark inside the text (files joined together) is no
    // character of any field; SQLite would even drop it from a value's start
    d.text.remove(QChar(0xFEFF));
    Textlesung t;
    t.zeichensatz = d.zeichensatz;
    t.fehler = d.fehler;
    t.zeilen = in_zeilen(d.text);
    t.offenes_ende = !d.text.isEmpty() && !d.text.endsWith(QLatin1Char('\n'));
    return t;
}

QString text_dekodieren(const QByteArray& daten, const QString& zeichensatz, Kodierung* erkannt)
{
    if (!zeichensatz.isEmpty() && !QStringConverter::encodingForData(daten)) {
        // pages that say Latin-1 mean Windows-1252, as browsers read them
        QString name = zeichensatz.trimmed().toLower();
        if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") || name == QLatin1String("us-ascii"))
            name = QString::fromLatin1(cp1252);
        QStringDecoder benannt(name.toLatin1().constData());
        if (benannt.isValid()) {
            if (erkannt)
                *erkannt = name.contains(QLatin1String("utf")) ? Kodierung::Utf8 : Kodierung::Windows1252;
            return benannt(daten);
        }
    }
    Dekodiert d = automatisch_dekodieren(daten);
    if (erkannt)
        *erkannt = d.zeichensatz == QLatin1String("Windows-1252") ? Kodierung::Windows1252 : Kodierung::Utf8;
    if (!d.fehler.isEmpty() && d.zeichensatz == QLatin1String("UTF-8"))
        d.text = windows1252_text(daten.mid(3));   // invalid after a UTF-8 mark: each byte as it stands
    return d.text;
}

QStringList text_zeilen(const QByteArray& daten, Kodierung* erkannt)
{
    return in_zeilen(text_dekodieren(daten, QString(), erkannt));
}

std::optional<Textlesung> textdatei_lesen(const QString& pfad, QString* fehler)
{
    auto scheitern = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        return std::nullopt;
    };
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return scheitern(datei.errorString());
    if (datei.size() > text_hoechstgroesse)
        return scheitern(QStringLiteral("Die Datei ist größer als ") + QString::number(text_hoechstgroesse / (1024 * 1024))
                         + QStringLiteral(" MB"));
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return scheitern(datei.errorString());
    Textlesung t = text_lesen(daten);
    if (!t.fehler.isEmpty())
        return scheitern(t.fehler);
    return t;
}

std::optional<QStringList> lies_textdatei(const QString& pfad, QString* fehler, Kodierung* erkannt)
{
    auto t = textdatei_lesen(pfad, fehler);
    if (!t)
        return std::nullopt;
    if (erkannt)
        *erkannt = t->zeichensatz == QLatin1String("Windows-1252") ? Kodierung::Windows1252 : Kodierung::Utf8;
    return t->zeilen;
}
