#pragma once
// A navigator bar over a grid: first, previous, next, last, insert, delete,
// edit, post, cancel, refresh. It only emits; the window decides what each
// button does and which are enabled.

#include <QWidget>

class QToolButton;

class Navigatorleiste : public QWidget {
    Q_OBJECT
public:
    enum Knopf { Erster, Zurueck, Weiter, Letzter, Einfuegen, Loeschen, Bearbeiten, Speichern, Abbrechen, Aktualisieren };

    explicit Navigatorleiste(QWidget* eltern = nullptr);

    QToolButton* knopf(Knopf k) const { return m_knoepfe[k]; }
    void aktiv(Knopf k, bool an);

signals:
    void gedrueckt(Navigatorleiste::Knopf knopf);

private:
    QToolButton* m_knoepfe[Aktualisieren + 1];
};
