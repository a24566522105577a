#pragma once
// Reads the QR codes back from a printed PDF: pdftoppm renders the pages, the
// ZXing decoder (Debian's zxing-cpp) finds and decodes every code on them.

#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The texts of all QR codes on all pages, page by page, each page's codes
// from top to bottom; empty on a rendering failure.
inline QList<QStringList> qr_codes_im_pdf(const QString& pdf, int dpi = 200)
{
    QTemporaryDir ordner;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
             ordner.filePath(QStringLiteral("seite"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QStringList> seiten;
    const QStringList bilder = QDir(ordner.path()).entryList({QStringLiteral("seite*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : bilder) {
        const QImage bild = QImage(ordner.filePath(name)).convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hinweise;
        hinweise.setFormats(ZXing::BarcodeFormat::QRCode);
        const ZXing::ImageView ansicht(bild.constBits(), bild.width(), bild.height(), ZXing::ImageFormat::Lum,
                                       int(bild.bytesPerLine()));
        ZXing::Results gefunden = ZXing::ReadBarcodes(ansicht, hinweise);
        std::sort(gefunden.begin(), gefunden.end(), [](const ZXing::Result& a, const ZXing::Result& b) {
            return a.position().topLeft().y < b.position().topLeft().y
                   || (a.position().topLeft().y == b.position().topLeft().y
                       && a.position().topLeft().x < b.position().topLeft().x);
        });
        QStringList texte;
        for (const ZXing::Result& r : gefunden)
            if (r.isValid())
                texte.append(QString::fromStdString(r.text()));
        seiten.append(texte);
    }
    return seiten;
}
