/*
 * Builds the buttons and button rows shared by the evaluation windows, and hooks the age-class
 * selection to a line edit.
 */
#include "reports/ui/fensterteile.h"

#include "core/ui/feldereignisse.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QPushButton* fensterknopf(QWidget* fenster, const char* name, const char* text)
{
    // Passing the window as parent makes the window own the button.
    auto* k = new QPushButton(QString::fromUtf8(text), fenster);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoDefault(false);
    return k;
}

QHBoxLayout* knopfleiste(const QList<QPushButton*>& links, QPushButton* rechts)
{
    auto* leiste = new QHBoxLayout;
    for (QPushButton* k : links)
        leiste->addWidget(k);
    // The stretch takes all free space, which pushes `rechts` to the right end.
    leiste->addStretch(1);
    leiste->addWidget(rechts);
    return leiste;
}

void altersklassen_auswahl(Kontext& k, QLineEdit* feld)
{
    bei_auswahl(feld, [&k, feld] {
        // With no age-class selection registered in the context the event does nothing. An empty
        // result leaves the field unchanged.
        if (!k.fenster.matchcode_altersklassen)
            return;
        const QString code = k.fenster.matchcode_altersklassen(QString());
        if (!code.isEmpty())
            feld->setText(code);
    });
}
