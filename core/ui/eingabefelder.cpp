/*
 * Builds a named edit field or a push button as a child of `eltern`.
 */
#include "core/ui/eingabefelder.h"

#include <QLineEdit>
#include <QPushButton>

QLineEdit* eingabefeld(QWidget* eltern, const char* name, int laenge, int breite, bool gelb)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(QString::fromLatin1(name));
    // Zero or a negative value leaves Qt's default length and width.
    if (laenge > 0)
        f->setMaxLength(laenge);
    if (breite > 0)
        f->setFixedWidth(breite);
    if (gelb)
        f->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    return f;
}

QPushButton* druckknopf(QWidget* eltern, const char* name, const QString& text)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    // The button does not become the default when focused, so Enter stays with the fields.
    k->setAutoDefault(false);
    return k;
}
