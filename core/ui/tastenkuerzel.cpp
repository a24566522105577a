#include "core/ui/tastenkuerzel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWidget>

namespace {

// The letter after a single '&', or a null QChar.
QChar vorhandenes_kuerzel(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;  // "&&" is a literal ampersand
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

bool frei(QChar z, const QSet<QChar>& belegt)
{
    return z.isLetter() && !belegt.contains(z.toLower());
}

// Reserves the mnemonics the elements have already.
template <typename T, typename Lesen>
void reservieren(const QList<T>& elemente, Lesen lesen, QSet<QChar>& belegt)
{
    for (const T& e : elemente) {
        const QChar z = vorhandenes_kuerzel(lesen(e));
        if (!z.isNull())
            belegt.insert(z);
    }
}

// Gives each element without a mnemonic a letter not in `belegt`.
template <typename T, typename Lesen, typename Setzen>
void vergeben(const QList<T>& elemente, Lesen lesen, Setzen setzen, QSet<QChar>& belegt)
{
    for (const T& e : elemente) {
        const QString alt = lesen(e);
        const QString neu = mit_kuerzel(alt, belegt);
        if (neu != alt)
            setzen(e, neu);
    }
}

QString aktionstext(QAction* a)
{
    return a->text();
}

void setze_aktionstext(QAction* a, const QString& text)
{
    a->setText(text);
}

class Kuerzelwaechter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* e) override
    {
        // Alt+letter presses the button at once and leaves the focus where
        // it is: Qt's delayed click would first take the focus to the button
        // and lose what is typed in the meantime.
        if (e->type() == QEvent::Shortcut) {
            auto* knopf = qobject_cast<QAbstractButton*>(ziel);
            if (knopf && !static_cast<QShortcutEvent*>(e)->isAmbiguous() && knopf->isEnabled()) {
                knopf->click();
                return true;
            }
        }
        if (e->type() == QEvent::Show && ziel->isWidgetType()) {
            auto* w = static_cast<QWidget*>(ziel);
            if (w->isWindow() && !qobject_cast<QMenu*>(w) && !w->property("kv_kuerzel").toBool()) {
                w->setProperty("kv_kuerzel", true);
                kuerzel_vergeben(w);
            }
        }
        return QObject::eventFilter(ziel, e);
    }
};

} // namespace

QString mit_kuerzel(const QString& text, QSet<QChar>& belegt)
{
    const QChar vorhanden = vorhandenes_kuerzel(text);
    if (!vorhanden.isNull()) {
        belegt.insert(vorhanden);
        return text;
    }
    auto setzen = [&](qsizetype i) {
        belegt.insert(text[i].toLower());
        QString neu = text;
        neu.insert(i, QLatin1Char('&'));
        return neu;
    };
    // the start of a word first, then any letter
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && frei(text[i], belegt))
            return setzen(i);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (frei(text[i], belegt))
            return setzen(i);
    return text;
}

void kuerzel_vergeben(QMenu* menue)
{
    QList<QAction*> eintraege;
    for (QAction* a : menue->actions())
        if (!a->isSeparator() && !a->text().isEmpty())
            eintraege.append(a);
    QSet<QChar> belegt;
    reservieren(eintraege, aktionstext, belegt);
    vergeben(eintraege, aktionstext, setze_aktionstext, belegt);
    for (QAction* a : std::as_const(eintraege))
        if (a->menu())
            kuerzel_vergeben(a->menu());
}

void kuerzel_vergeben(QWidget* fenster)
{
    // Menu titles, buttons and labels of fields share the letters of a
    // window: two of them on one letter would only take turns at the focus.
    QSet<QChar> belegt;
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (l->window() == fenster && l->buddy()) {
            const QChar z = vorhandenes_kuerzel(l->text());
            if (!z.isNull())
                belegt.insert(z);
        }
    QList<QAction*> menues;
    if (auto* leiste = fenster->findChild<QMenuBar*>())
        for (QAction* a : leiste->actions())
            if (a->menu())
                menues.append(a);
    QList<QAbstractButton*> knoepfe;
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>())
        if (b->window() == fenster && !b->text().isEmpty())
            knoepfe.append(b);
    auto knopftext = [](QAbstractButton* b) { return b->text(); };
    reservieren(menues, aktionstext, belegt);
    reservieren(knoepfe, knopftext, belegt);
    vergeben(menues, aktionstext, setze_aktionstext, belegt);
    vergeben(knoepfe, knopftext, [](QAbstractButton* b, const QString& t) { b->setText(t); }, belegt);
    for (QAction* a : std::as_const(menues))
        kuerzel_vergeben(a->menu());
}

QObject* kuerzel_automatisch(QApplication& app)
{
    auto* waechter = new Kuerzelwaechter(&app);
    app.installEventFilter(waechter);
    return waechter;
}
