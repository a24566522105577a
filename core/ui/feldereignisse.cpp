/*
 * Attaches behaviour to fields through small event filters; each filter is a child of its field
 * holding one lambda, so it goes away with the field. The leave check consults a process-wide flag
 * so a check's own message box does not trigger another check. A per-field dynamic property set by
 * pruefung_aussetzen skips exactly one leave.
 */
#include "core/ui/feldereignisse.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// One filter per field and behaviour; it lives as a child of the field.
class Feldfilter : public QObject {
public:
    using Pruefung = std::function<bool(QEvent*)>;
    Feldfilter(QWidget* feld, const Pruefung& behandeln)
        : QObject(feld)
        , m_behandeln(behandeln)
    {
        feld->installEventFilter(this);
    }

protected:
    // Returning true swallows the event before the field sees it.
    bool eventFilter(QObject*, QEvent* ereignis) override { return m_behandeln(ereignis); }

private:
    Pruefung m_behandeln;
};

// A failing check shows a message box, which takes the focus away again;
// that second leave must not check once more.
bool& pruefung_laeuft()
{
    static bool laeuft = false;
    return laeuft;
}

constexpr const char* ausgesetzt = "kv_pruefung_ausgesetzt";

} // namespace

void bei_auswahl(QWidget* feld, const std::function<void()>& auswahl)
{
    new Feldfilter(feld, [auswahl](QEvent* e) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            auswahl();
            // Double click and F4 are consumed, so the field itself does not act on them.
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            auswahl();
            return true;
        }
        return false;
    });
}

void bei_verlassen(QWidget* feld, const std::function<bool()>& pruefung, const QList<QWidget*>& ausnahmen)
{
    QList<QPointer<QWidget>> ziele;
    for (QWidget* w : ausnahmen)
        ziele.append(w);
    // QPointer, like those for the exceptions, becomes null once its widget is deleted, so the
    // filter can test for a deleted field.
    QPointer<QWidget> zeiger(feld);
    new Feldfilter(feld, [pruefung, ziele, zeiger](QEvent* e) {
        if (!zeiger || e->type() != QEvent::FocusOut || pruefung_laeuft())
            return false;
        // The exemption covers one leave only and is cleared on use.
        if (zeiger->property(ausgesetzt).toBool()) {
            zeiger->setProperty(ausgesetzt, false);
            return false;
        }
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            return false;
        // At focus-out Qt has already moved the focus, so this is the widget being entered.
        QWidget* neu = QApplication::focusWidget();
        for (const auto& ziel : ziele)
            if (ziel && ziel == neu)
                return false;
        pruefung_laeuft() = true;
        const bool ok = pruefung();
        pruefung_laeuft() = false;
        // The check may have deleted the field, so the pointer is tested again before refocusing.
        if (!ok && zeiger)
            zeiger->setFocus(Qt::OtherFocusReason);
        // The focus-out itself is not blocked; a failed check only pulls the focus back.
        return false;
    });
}

void pruefung_aussetzen(QWidget* feld)
{
    feld->setProperty(ausgesetzt, true);
    // typing or deleting in the field lifts the exemption
    auto* zeile = qobject_cast<QLineEdit*>(feld);
    // The textEdited connection is made once per field, marked by a second property.
    if (zeile && !zeile->property("kv_aussetzen_verbunden").toBool()) {
        zeile->setProperty("kv_aussetzen_verbunden", true);
        QObject::connect(zeile, &QLineEdit::textEdited, zeile, [zeile] { zeile->setProperty(ausgesetzt, false); });
    }
}

void nur_lesen(QLineEdit* feld, bool an)
{
    feld->setReadOnly(an);
    // ClickFocus keeps a read-only field out of the Tab order while it can still be clicked and
    // selected.
    feld->setFocusPolicy(an ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette farben = feld->palette();
    const QPalette standard = QApplication::palette(feld);
    farben.setColor(QPalette::Base, an ? standard.color(QPalette::Window) : standard.color(QPalette::Base));
    feld->setPalette(farben);
}

void bei_eingabetaste(QWidget* feld, const std::function<void()>& aktion)
{
    new Feldfilter(feld, [aktion](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
            return false;
        aktion();
        // Enter is consumed so it does not also reach a default button.
        return true;
    });
}
