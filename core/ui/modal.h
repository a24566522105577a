#pragma once
// Every modal window of the program is shown through zeige_modal(). In the
// program that is QDialog::exec(); a test installs a script of handlers that
// receive each dialog in turn (shown, offscreen), drive it through its
// objectNames and close it, so that flows with nested dialogs run without an
// event loop or timers.

#include <QDialog>
#include <QList>

#include <functional>

using ModalHandler = std::function<void(QDialog&)>;

int zeige_modal(QDialog& dialog);

class ModalSkript {
public:
    ModalSkript();   // installs itself
    ~ModalSkript();  // restores exec()
    // Handlers are taken in order; a dialog without a handler left is rejected
    // and counted in `unerwartet`.
    void dann(const ModalHandler& handler) { m_handler.append(handler); }
    int unerwartet = 0;
    QStringList gezeigt;  // objectNames of the dialogs shown, in order
    bool leer() const { return m_handler.isEmpty(); }

private:
    friend int zeige_modal(QDialog&);
    QList<ModalHandler> m_handler;
};
