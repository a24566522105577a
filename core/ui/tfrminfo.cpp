/*
 * Shows a dialog with the program name in large bold type and the version number under it. The
 * name label takes only the first character of programm_version() and the version label takes four
 * characters from the third on, so both depend on that string's fixed layout. With mit_knoepfen
 * false the dialog has no OK button and nothing closes it, so its owner must close it, as
 * flash_screen does.
 */
#include "core/ui/tfrminfo.h"

#include "core/ui/programmversion.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInfo::TfrmInfo(bool mit_knoepfen, QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("TfrmInfo"));
    setWindowTitle(QStringLiteral("KORVALIS - Programminfo"));
    const QString version = programm_version();
    auto* name = new QLabel(QStringLiteral("KORVALIS ") + version.left(1), this);
    name->setObjectName(QStringLiteral("lblProgramm"));
    QFont gross = name->font();
    // Doubles the label's current point size, so the name scales with the platform's default font
    // instead of using a fixed size.
    gross.setPointSize(gross.pointSize() * 2);
    gross.setBold(true);
    name->setFont(gross);
    // characters 3 to 6 of "5.4.00": "4.00"
    auto* nummer = new QLabel(QStringLiteral("Version ") + version.mid(2, 4), this);
    nummer->setObjectName(QStringLiteral("lblVersion"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(nummer, 0, Qt::AlignHCenter);
    if (mit_knoepfen) {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        // As the default button, OK is pressed by Enter, and accept() closes the dialog.
        ok->setDefault(true);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->addStretch();
        knoepfe->addWidget(ok);
        knoepfe->addStretch();
        layout->addLayout(knoepfe);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    setMinimumWidth(320);
}
