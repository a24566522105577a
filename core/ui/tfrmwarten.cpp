/*
 * Provides two wait displays. TfrmWarten is an application-modal window with a busy bar that
 * warten shows or hides. TfrmBanner is a borderless yellow label that stays on top, sits at the
 * primary screen's top left corner and closes on a click.
 */
#include "core/ui/tfrmwarten.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmWarten::TfrmWarten(QWidget* eltern)
    : QWidget(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("TfrmWarten"));
    setWindowTitle(QStringLiteral("KORVALIS"));
    // While shown, the window blocks input to all other windows of the application.
    setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(QStringLiteral("Bitte warten ...."), this);
    text->setObjectName(QStringLiteral("lblWarten"));
    text->setAlignment(Qt::AlignCenter);
    // a progress bar without range runs as a busy animation
    auto* animation = new QProgressBar(this);
    animation->setObjectName(QStringLiteral("aniSuche"));
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(animation);
    setFixedSize(280, 110);
}

void TfrmWarten::warten(bool zeigen)
{
    if (!zeigen) {
        hide();
        return;
    }
    show();
    raise();
    repaint();
    // Lets the window paint before the long action holds up the event loop; key and mouse input
    // stays queued meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfrmBanner::TfrmBanner(QWidget* eltern)
    : QLabel(QStringLiteral("Bitte warten ..."), eltern,
             Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfrmBanner"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::yellow);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    QFont f = font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    setFont(f);
    setFixedSize(320, 60);
}

void TfrmBanner::zeigen()
{
    // Without a primary screen the banner keeps its current position.
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        move(schirm->geometry().topLeft());
    show();
    raise();
}

void TfrmBanner::mousePressEvent(QMouseEvent* ereignis)
{
    QLabel::mousePressEvent(ereignis);
    close();
}
