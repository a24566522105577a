#pragma once
// Where the programs find the files they ship: the SQL scripts, the sample
// certificate documents and the gong sound. Nothing of the build tree is
// compiled in: the data folder is looked for beside the program file and in
// the `share/korvalis` folder of the program's prefix (the build copies the
// files to <build>/share/korvalis, `cmake --install` to <prefix>/share/korvalis),
// then in the system's data folders ($XDG_DATA_DIRS).

#include <QString>
#include <QStringList>

// The folders searched, best first (existing ones only).
QStringList datenordner();
// The same for a program file in `programmordner`.
QStringList datenordner(const QString& programmordner);

// The first existing file `relativ` (such as "sql/daten.sql") in the data
// folders; empty when none holds it.
QString datendatei(const QString& relativ);
