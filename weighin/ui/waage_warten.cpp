/*
 * Wraps waage_auslesen for use from a window. A progress dialog without a range serves as busy
 * indicator and cancel button, an application-wide event filter blocks input to everything but
 * that dialog, and the wait cursor shows during the read. Filter and cursor are scoped to the read
 * itself, so both are gone before the focus is moved back.
 */
#include "weighin/ui/waage_warten.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>

namespace {

// How long a reading may take before its wait shows itself.
constexpr int anzeige_nach_ms = 300;

// Paint, timer and port events are not listed, so windows still repaint and the port still
// delivers while the filter is installed.
bool ist_eingabe(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// While it lives, user input reaches only `frei` and its children.
class Eingabesperre : public QObject {
public:
    explicit Eingabesperre(QWidget* frei)
        : m_frei(frei)
    {
        // On the application object the filter sees every event of every object before its target
        // does.
        qApp->installEventFilter(this);
    }
    ~Eingabesperre() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override
    {
        // Non-input events and input to non-widgets pass; input to any widget outside `frei` is
        // swallowed, such as keys typed into the weight field before the dialog appears.
        if (!ist_eingabe(ereignis->type()) || !ziel->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(ziel);
        return !(w == m_frei || m_frei->isAncestorOf(w));
    }

private:
    QWidget* m_frei;
};

} // namespace

Waagenergebnis waage_mit_warteanzeige(const Waageeinstellungen& e, const Waageuhr& uhr, QWidget* eltern)
{
    // Minimum and maximum of 0 make the bar a busy indicator without a percentage.
    QProgressDialog warten(QStringLiteral("Gewicht wird von der Waage gelesen ..."), QStringLiteral("&Abbrechen"), 0, 0,
                           eltern);
    warten.setObjectName(QStringLiteral("dlgWaageWarten"));
    warten.setWindowTitle(QStringLiteral("KORVALIS - Waage"));
    warten.setWindowModality(Qt::ApplicationModal);
    warten.setMinimumDuration(anzeige_nach_ms);
    warten.setValue(0);   // starts the delay before it shows
    // Guarded: a widget deleted during the read becomes null here, and the focus is then left
    // alone.
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    Waagenergebnis ergebnis;
    {
        const Eingabesperre sperre(&warten);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ergebnis = waage_auslesen(e, uhr, [&warten] { return warten.wasCanceled(); });
        QApplication::restoreOverrideCursor();
    }
    // Read before reset, which hides the dialog; a reading finished before the dialog appeared
    // leaves the focus untouched.
    const bool gezeigt = warten.isVisible() || warten.wasCanceled();
    warten.reset();
    if (gezeigt && fokus) {
        fokus->activateWindow();
        fokus->setFocus();
    }
    return ergebnis;
}
