#pragma once
// The version text of the program, as the title and the info window show it.

#include <QString>

inline QString programm_version()
{
    return QStringLiteral("5.4.00");
}
