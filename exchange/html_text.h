#pragma once
// The visible text of an HTML page as lines, as a browser shows it: line
// breaks at <br> and around block elements, blanks collapsed outside <pre>,
// scripts, styles and the head left out, entities decoded. Blank lines are
// dropped and every line is trimmed.

#include <QString>
#include <QStringList>

QStringList html_zeilen(const QString& html);
