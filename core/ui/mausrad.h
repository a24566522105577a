#pragma once
// The wheel rule of the program: a wheel notch over the focused data grid
// moves its current row one line (up when turned away from the user, down
// otherwise), as the cursor keys do. Installed on the application.

#include <QObject>

class MausradFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
};
