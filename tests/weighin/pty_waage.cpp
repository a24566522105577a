/*
 * Plays a scale at the master end of a pseudo-terminal: the constructor opens the pair and watches
 * the master with a socket notifier. Each time data arrive, lesen collects them and, for every
 * "<A>" found, answers as m_verhalten says: at once, after a delay, not at all, or by closing both
 * ends.
 */
#include "tests/weighin/pty_waage.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyWaage::PtyWaage()
{
    const int haupt = posix_openpt(O_RDWR | O_NOCTTY);
    if (haupt < 0)
        return;
    // The slave device can be opened only after grantpt and unlockpt.
    if (grantpt(haupt) != 0 || unlockpt(haupt) != 0 || !ptsname(haupt)) {
        ::close(haupt);
        return;
    }
    m_geraet = QString::fromLocal8Bit(ptsname(haupt));
    m_neben = ::open(ptsname(haupt), O_RDWR | O_NOCTTY);
    if (m_neben >= 0) {
        termios t{};
        tcgetattr(m_neben, &t);
        // Raw mode: no echo and no line editing, so the bytes pass unchanged in both directions.
        cfmakeraw(&t);
        tcsetattr(m_neben, TCSANOW, &t);
    }
    // Set only after everything else worked, so ok() stays false after any earlier failure.
    m_haupt = haupt;
    m_melder = new QSocketNotifier(m_haupt, QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, &PtyWaage::lesen);
}

PtyWaage::~PtyWaage()
{
    schliessen();
}

void PtyWaage::schliessen()
{
    // Disabled before the descriptor is closed, so that the notifier does not fire on a closed
    // descriptor.
    if (m_melder)
        m_melder->setEnabled(false);
    if (m_haupt >= 0)
        ::close(m_haupt);
    if (m_neben >= 0)
        ::close(m_neben);
    m_haupt = m_neben = -1;
}

void PtyWaage::lesen()
{
    char puffer[256];
    const ssize_t n = ::read(m_haupt, puffer, sizeof puffer);
    if (n <= 0)
        return;
    m_empfangen.append(puffer, n);
    m_offen.append(puffer, n);
    qsizetype stelle;
    // m_offen keeps a request that arrives split over two reads, e.g. "<A" and then ">"; the text
    // up to and including each match is dropped.
    while ((stelle = m_offen.indexOf("<A>")) >= 0) {
        m_offen.remove(0, stelle + 3);
        ++m_anfragen;
        // The first request closes the device; any further requests in the same read are not
        // looked at.
        if (m_verhalten == Verhalten::Verschwinden) {
            schliessen();
            return;
        }
        if (m_verhalten == Verhalten::Antworten)
            senden();
        else if (m_verhalten == Verhalten::Spaeter)
            QTimer::singleShot(m_verzoegerung, this, &PtyWaage::senden);
    }
}

void PtyWaage::senden()
{
    if (m_haupt >= 0 && ::write(m_haupt, m_antwort.constData(), size_t(m_antwort.size())) < 0)
        qWarning("Antwort der Waage nicht geschrieben");
}
