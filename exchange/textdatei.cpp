#include "exchange/textdatei.h"

#include "core/einstellungen.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* cp1252 = "windows-1252";

bool ist_utf8(const QByteArray& daten)
{
    QStringDecoder pruefer(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ergebnis = pruefer(daten);
    Q_UNUSED(ergebnis);
    return !pruefer.hasError();
}

// One code point at a time, for a text the encoder could not take whole.
QByteArray zeichenweise_1252(const QString& text, int& ersetzt)
{
    QByteArray aus;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype laenge = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            laenge = 2;
        QStringEncoder einzeln(cp1252, QStringConverter::Flag::Stateless);
        const QByteArray teil = einzeln(text.mid(i, laenge));
        if (einzeln.hasError() || teil.size() != 1) {
            aus.append('?');
            ++ersetzt;
        } else {
            aus.append(teil);
        }
        i += laenge - 1;
    }
    return aus;
}

} // namespace

QString text_dekodieren(const QByteArray& daten, const QString& zeichensatz, Kodierung* erkannt)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (!zeichensatz.isEmpty() && !daten.startsWith(bom)) {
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
    QString text;
    Kodierung kodierung = Kodierung::Windows1252;
    if (daten.startsWith(bom)) {
        kodierung = Kodierung::Utf8;
        text = QString::fromUtf8(daten.mid(bom.size()));
    } else if (ist_utf8(daten)) {
        kodierung = Kodierung::Utf8;
        text = QString::fromUtf8(daten);
    } else {
        QStringDecoder dekoder(cp1252);
        text = dekoder(daten);
    }
    if (erkannt)
        *erkannt = kodierung;
    return text;
}

QStringList text_zeilen(const QByteArray& daten, Kodierung* erkannt)
{
    QStringList zeilen = text_dekodieren(daten, QString(), erkannt).split(QLatin1Char('\n'));
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (QString& z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    return zeilen;
}

std::optional<QStringList> lies_textdatei(const QString& pfad, QString* fehler, Kodierung* erkannt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return std::nullopt;
    }
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError) {
        if (fehler)
            *fehler = datei.errorString();
        return std::nullopt;
    }
    return text_zeilen(daten, erkannt);
}

Kodierung schreib_kodierung()
{
    const QString wert = ini_lesen(QStringLiteral("Export"), QStringLiteral("kodierung")).trimmed().toLower();
    return wert == QLatin1String("utf-8") || wert == QLatin1String("utf8") ? Kodierung::Utf8
                                                                             : Kodierung::Windows1252;
}

Textschreiber::Textschreiber(Kodierung kodierung)
    : m_kodierung(kodierung)
{
}

void Textschreiber::zeile(const QString& text)
{
    if (m_kodierung == Kodierung::Utf8) {
        m_daten.append(text.toUtf8());
    } else {
        QStringEncoder enkoder(cp1252, QStringConverter::Flag::Stateless);
        const QByteArray ganz = enkoder(text);
        m_daten.append(enkoder.hasError() ? zeichenweise_1252(text, m_ersetzt) : ganz);
    }
    m_daten.append("\r\n");
}

bool Textschreiber::speichern(const QString& pfad, QString* fehler) const
{
    QSaveFile datei(pfad);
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
