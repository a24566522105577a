/*
 * Caps the maximum length of each editable field named edt plus a field code at the width the data
 * module reports for that code in the table; widths of zero or less are ignored.
 */
#include "core/ui/feldbreiten.h"

#include "core/tdm.h"

#include <QLineEdit>

void feldbreiten_setzen(Tdm& dm, const QString& tabelle, const QList<QLineEdit*>& felder)
{
    for (QLineEdit* feld : felder) {
        const QString name = feld->objectName();
        if (feld->isReadOnly() || !name.startsWith(QLatin1String("edt")))
            continue;
        const int breite = dm.feldbreite(tabelle, name.mid(3));
        if (breite > 0)
            feld->setMaxLength(breite);
    }
}
