#pragma once
// Input fields hold no more than their column takes: the width comes from
// the database's catalogue, the same source the data module checks texts
// against before writing.

#include <QList>
#include <QString>

class QLineEdit;
class Tdm;

// Limits each editable field named "edt" + field code to the width of the
// column of `tabelle` with that code (edtWRTG -> WLWRTG of wk_liste); fields
// without such a text column and read-only fields keep their limit.
void feldbreiten_setzen(Tdm& dm, const QString& tabelle, const QList<QLineEdit*>& felder);
