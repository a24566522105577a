/*
 * Builds a row of ten tool buttons, one per Knopf value, each taking its objectName, symbol and
 * tooltip from a table indexed by the enum. Each click is passed on as gedrueckt with that
 * button's value, and aktiv only toggles whether a button is enabled.
 */
#include "core/ui/navigatorleiste.h"

#include <QHBoxLayout>
#include <QToolButton>

Navigatorleiste::Navigatorleiste(QWidget* eltern)
    : QWidget(eltern)
{
    struct Art {
        const char* name;
        const char* zeichen;
        const char* hinweis;
    };
    // The rows must stay in the order of the Knopf enum, because the loop indexes this array by
    // the enum value.
    static const Art arten[] = {
        {"navErster", "|<", "Erster Datensatz"},
        {"navZurueck", "<", "Vorheriger Datensatz"},
        {"navWeiter", ">", "Nächster Datensatz"},
        {"navLetzter", ">|", "Letzter Datensatz"},
        {"navEinfuegen", "+", "Datensatz einfügen"},
        {"navLoeschen", "-", "Datensatz löschen"},
        {"navBearbeiten", "^", "Datensatz bearbeiten"},
        {"navSpeichern", "\u2713", "Änderungen speichern"},
        {"navAbbrechen", "x", "Änderungen verwerfen"},
        {"navAktualisieren", "\u21bb", "Daten aktualisieren"},
    };
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(1);
    for (int i = Erster; i <= Aktualisieren; ++i) {
        auto* k = new QToolButton(this);
        k->setObjectName(QString::fromLatin1(arten[i].name));
        k->setText(QString::fromUtf8(arten[i].zeichen));
        k->setToolTip(QString::fromUtf8(arten[i].hinweis));
        k->setMinimumWidth(28);
        // i is captured by value, so each button emits its own Knopf.
        connect(k, &QToolButton::clicked, this, [this, i] { emit gedrueckt(Knopf(i)); });
        zeile->addWidget(k);
        m_knoepfe[i] = k;
    }
    zeile->addStretch();
}

void Navigatorleiste::aktiv(Knopf k, bool an)
{
    m_knoepfe[k]->setEnabled(an);
}
