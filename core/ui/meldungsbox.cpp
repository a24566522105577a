/*
 * Shows the program's messages and questions as modal QMessageBox dialogs parented to the active
 * window. Each dialog gets a fixed objectName so that scripted tests can find it, and German
 * captions are set on its buttons once they exist. The plain OK/Abbrechen questions share one
 * helper that varies only the default button and the detail text.
 */
#include "core/ui/meldungsbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The texts stay German even where Qt's translations are not installed.
void deutsche_knoepfe(QMessageBox& box)
{
    const QList<QPair<QMessageBox::StandardButton, QString>> texte = {
        {QMessageBox::Ok, QStringLiteral("OK")},
        {QMessageBox::Cancel, QStringLiteral("Abbrechen")},
        {QMessageBox::Save, QStringLiteral("&Speichern")},
        {QMessageBox::Discard, QStringLiteral("&Verwerfen")},
    };
    // Only buttons the box actually has are renamed; for the rest box.button returns null.
    for (const auto& [knopf, text] : texte)
        if (QAbstractButton* b = box.button(knopf))
            b->setText(text);
}

bool ok_oder_abbrechen(const QString& text, const QString& einzelheiten, const QString& titel, bool abbrechen_vorgabe)
{
    QMessageBox box(QMessageBox::Question, titel, text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("dlgFrage"));
    box.setInformativeText(einzelheiten);
    // When deleting, Enter answers Abbrechen, so a hasty key press removes nothing.
    box.setDefaultButton(abbrechen_vorgabe ? QMessageBox::Cancel : QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    deutsche_knoepfe(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

void Meldungsbox::zeige(const Meldung& meldung, const QString& titel)
{
    // Any kind other than H, M or W, including an empty one, shows the error icon.
    QMessageBox::Icon symbol = QMessageBox::Critical;
    if (meldung.art == QLatin1String("H"))
        symbol = QMessageBox::Information;
    else if (meldung.art == QLatin1String("M"))
        symbol = QMessageBox::NoIcon;
    else if (meldung.art == QLatin1String("W"))
        symbol = QMessageBox::Warning;
    QMessageBox box(symbol, titel, meldung.text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("dlgMeldung"));
    deutsche_knoepfe(box);
    box.exec();
}

bool Meldungsbox::frage(const QString& text, const QString& titel)
{
    return ok_oder_abbrechen(text, QString(), titel, false);
}

bool Meldungsbox::frage_loeschen(const QString& text, const QString& einzelheiten, const QString& titel)
{
    return ok_oder_abbrechen(text, einzelheiten, titel, true);
}

Speicherfrage Meldungsbox::frage_speichern(const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titel, speicherfrage_text(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("dlgSpeichern"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    deutsche_knoepfe(box);
    // Escape answers Cancel, which falls to the default case like any other result and means stay.
    switch (box.exec()) {
    case QMessageBox::Save:
        return Speicherfrage::Speichern;
    case QMessageBox::Discard:
        return Speicherfrage::Verwerfen;
    default:
        return Speicherfrage::Bleiben;
    }
}
