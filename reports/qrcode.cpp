/*
 * Encodes a text as UTF-8 bytes into a QR code with libqrencode, then copies its modules row by
 * row into a flat list of booleans.
 */
#include "reports/qrcode.h"

#include <qrencode.h>

#include <memory>

std::optional<QrCode> qr_code(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    // The unique_ptr frees the code with QRcode_free on every return; version 0 lets the library
    // choose the smallest size that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrCode q;
    q.breite = code->width;
    q.dunkel.reserve(q.breite * q.breite);
    // bit 0 of each byte: the module is dark
    for (int i = 0; i < q.breite * q.breite; ++i)
        q.dunkel.append((code->data[i] & 1) != 0);
    return q;
}
