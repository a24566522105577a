/*
 * Builds a right-aligned OK/Abbrechen pair owned by the dialog and appends it as the last row of
 * the given layout.
 */
#include "core/ui/dialogknoepfe.h"

#include <QHBoxLayout>
#include <QPushButton>

Dialogknoepfe dialogknoepfe(QWidget* dialog, QBoxLayout* layout, const QString& ok_text, const QString& abbrechen_text)
{
    auto* ok = new QPushButton(ok_text, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* abbrechen = new QPushButton(abbrechen_text, dialog);
    abbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    // Only OK takes Enter, as the default button.
    abbrechen->setAutoDefault(false);
    auto* reihe = new QHBoxLayout;
    reihe->addStretch();
    reihe->addWidget(ok);
    reihe->addWidget(abbrechen);
    layout->addLayout(reihe);
    return {ok, abbrechen};
}
