#pragma once
// The info window: program name and version. Without its button panel it is
// the short flash shown by flash_screen.

#include <QDialog>

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(bool mit_knoepfen = true, QWidget* eltern = nullptr);
};
