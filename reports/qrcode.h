#pragma once
// A QR code as a square of modules, encoded by libqrencode (error
// correction level M, byte mode, UTF-8): the weigh card carries the address
// of the participant's page as one.

#include <QList>
#include <QString>

#include <optional>

struct QrCode {
    int breite = 0;        // modules per side, without the quiet zone
    QList<bool> dunkel;    // row by row, breite x breite
    bool modul(int x, int y) const { return dunkel.at(y * breite + x); }
};

// nullopt for an empty text or one too long for any QR code.
std::optional<QrCode> qr_code(const QString& text);
