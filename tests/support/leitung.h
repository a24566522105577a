#pragma once
// A network line between a workstation and its database server, for tests:
// a TCP forwarder on loopback that fails the way a hall network does. It
// can go silent (a switch reboots, a cable is pulled, a laptop sleeps:
// nothing more passes in either direction and nothing is closed), drop its
// connections (both ends closed at once) or refuse new ones. It forwards on
// a thread of its own, so that it keeps passing data at full speed while
// the test waits, and keeps silent while the test's own workstation blocks.

#include <QAtomicInt>
#include <QByteArray>
#include <QThread>

class Weiche;

class Leitung {
public:
    // Forwards 127.0.0.1:port() to 127.0.0.1:zielport.
    explicit Leitung(quint16 zielport);
    ~Leitung();
    Leitung(const Leitung&) = delete;
    Leitung& operator=(const Leitung&) = delete;

    bool ok() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    // Every open connection goes silent now.
    void verstummen();
    // The connection that next sends `muster` goes silent at that moment:
    // with `vorher` the message containing it never arrives (the cable was
    // pulled just before), otherwise it arrives and only the answer is lost.
    void verstummen_bei(const QByteArray& muster, bool vorher);
    // Closes every open connection at both ends; new ones pass again.
    // Without `auch_server` only the workstation's end is closed: the
    // workstation noticed the silence, the server has not yet.
    void trennen(bool auch_server = true);
    // While true, a new connection is refused (nothing listens on the port).
    void abweisen(bool ja);

    // Connections that went silent since the start.
    int verstummte() const { return m_verstummte.loadRelaxed(); }

private:
    QThread m_faden;
    Weiche* m_weiche = nullptr;
    quint16 m_port = 0;
    QAtomicInt m_verstummte;
};

// The bytes of the simple-protocol query `text` as a PostgreSQL client
// sends it ('Q', length, text, NUL): a trigger that matches only that
// statement ("COMMIT"), never a value inside another one.
QByteArray pg_anfrage(const QByteArray& text);
