#include "weighin/waage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <memory>

namespace {

// How often the wait looks at the clock; the limit itself comes from the clock.
constexpr int pruefabstand_ms = 20;

Waageuhr standarduhr()
{
    auto start = std::make_shared<QElapsedTimer>();
    start->start();
    return [start] { return start->elapsed(); };
}

void einstellen(QSerialPort& port)
{
    // Opening already sets 8 data bits and no handshake (QSerialPort cannot
    // keep the device's own); one stop bit is what the scales need, the
    // serial interfaces here have no 1.5. Whether the settings took is not
    // examined: a scale that does not understand shows up as 31034.
    port.setBaudRate(QSerialPort::Baud9600);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
}

} // namespace

Waagenergebnis waage_auslesen(const Waageeinstellungen& e, const Waageuhr& vorgabe_uhr, const Waagenabbruch& abbruch)
{
    Waagenergebnis ergebnis;
    if (e.ini_fehler)
        ergebnis.meldungen.append(19904);

    QSerialPort port;
    port.setPortName(e.serial);
    if (e.serial.isEmpty() || !port.open(QIODevice::ReadWrite)) {
        ergebnis.meldungen.append(31033);
        return ergebnis;
    }
    einstellen(port);

    const Waageuhr uhr = vorgabe_uhr ? vorgabe_uhr : standarduhr();
    const qint64 beginn = uhr();
    const int ticks = qMin(e.timer, warte_ticks_hoechstens);
    auto abgelaufen = [&] { return (uhr() - beginn) / 100 > ticks; };

    Empfangspuffer puffer;
    QEventLoop warten;
    QObject::connect(&port, &QSerialPort::readyRead, &warten, [&] {
        for (const char c : port.readAll()) {
            puffer.zeichen(c);
            if (puffer.vollstaendig()) {
                warten.quit();
                return;
            }
        }
    });
    // A port that goes away (an unplugged adapter) ends the wait at once.
    QObject::connect(&port, &QSerialPort::errorOccurred, &warten, [&](QSerialPort::SerialPortError fehler) {
        if (fehler != QSerialPort::NoError && fehler != QSerialPort::TimeoutError)
            warten.quit();
    });
    QTimer uhrzeiger;
    uhrzeiger.setInterval(pruefabstand_ms);
    QObject::connect(&uhrzeiger, &QTimer::timeout, &warten, [&] {
        if (abbruch && abbruch())
            ergebnis.abgebrochen = true;
        if (ergebnis.abgebrochen || abgelaufen())
            warten.quit();
    });

    puffer.leeren();
    port.write("<A>", 3);
    uhrzeiger.start();
    if (!abgelaufen())
        warten.exec(abbruch ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    uhrzeiger.stop();
    QObject::disconnect(&port, nullptr, &warten, nullptr);
    // what was not sent yet is dropped: closing waits for it otherwise
    port.clear();
    port.close();

    if (ergebnis.abgebrochen)
        return ergebnis;
    if (!puffer.vollstaendig()) {
        ergebnis.meldungen.append(31034);
        return ergebnis;
    }
    gewicht_pruefen(waagenwert_lesen(puffer.text()), e, ergebnis);
    return ergebnis;
}
