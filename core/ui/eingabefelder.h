#pragma once
// Controls built alike in every window: an edit field with its objectName,
// limited to its column's width, optionally of fixed width and with the
// yellow background of the fields that matter most; a push button that
// leaves Enter to the fields.

class QLineEdit;
class QPushButton;
class QString;
class QWidget;

QLineEdit* eingabefeld(QWidget* eltern, const char* name, int laenge, int breite = 0, bool gelb = false);
QPushButton* druckknopf(QWidget* eltern, const char* name, const QString& text);
