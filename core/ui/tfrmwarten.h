#pragma once
// The wait window ("Bitte warten ...." with a running animation) shown during
// long actions, and the wait banner: a borderless yellow window at the top
// left corner that closes when its text is clicked.

#include <QLabel>
#include <QWidget>

class TfrmWarten : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWarten(QWidget* eltern = nullptr);
    // Shows the window and lets it paint, or hides it.
    void warten(bool zeigen);
};

class TfrmBanner : public QLabel {
    Q_OBJECT
public:
    explicit TfrmBanner(QWidget* eltern = nullptr);
    void zeigen();

protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
};
