/*
 * Turns a wheel event over the focused item view, or over any widget inside it, into a synthetic
 * Up or Down key press sent to that view, then swallows the wheel event. All other events pass on
 * unchanged.
 */
#include "core/ui/mausrad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

bool MausradFilter::eventFilter(QObject* ziel, QEvent* ereignis)
{
    if (ereignis->type() != QEvent::Wheel)
        return QObject::eventFilter(ziel, ereignis);
    auto* raster = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    auto* empfaenger = qobject_cast<QWidget*>(ziel);
    if (!raster || !empfaenger || (empfaenger != raster && !raster->isAncestorOf(empfaenger)))
        return QObject::eventFilter(ziel, ereignis);
    const auto* rad = static_cast<QWheelEvent*>(ereignis);
    const int taste = rad->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
    QApplication::sendEvent(raster, &druck);
    return true;
}
