#include "exchange/textdatei.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr const char* cp1252 = "windows-1252";

bool ist_utf8(const QByteArray& daten)
{
    QStringDecoder pruefer(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ergebnis = pruefer(daten);
    Q_UNUSED(ergebnis);
    return !pruefer.hasError();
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
