#include "core/ui/meldungsbox.h"

#include <QApplication>
#include <QMessageBox>

void Meldungsbox::zeige(const Meldung& meldung, const QString& titel)
{
    QMessageBox::Icon symbol = QMessageBox::Critical;
    if (meldung.art == QLatin1String("H"))
        symbol = QMessageBox::Information;
    else if (meldung.art == QLatin1String("M"))
        symbol = QMessageBox::NoIcon;
    else if (meldung.art == QLatin1String("W"))
        symbol = QMessageBox::Warning;
    QMessageBox box(symbol, titel, meldung.text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool Meldungsbox::frage(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titel, text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
}
