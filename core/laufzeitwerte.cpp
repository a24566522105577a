/*
 * akt_wknr read two ways: a string compare against "0" after trimming trailing blanks, and an
 * integer parse giving 0 when unreadable.
 */
#include "core/laufzeitwerte.h"

#include "core/hilfen.h"

bool Laufzeitwerte::wettkampf_gewaehlt() const
{
    return rtrim(akt_wknr) > QStringLiteral("0");
}

int Laufzeitwerte::wknr() const
{
    bool ok = false;
    const int nr = akt_wknr.trimmed().toInt(&ok);
    return ok ? nr : 0;
}
