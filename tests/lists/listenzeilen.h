#pragma once
// Fight rows and protocol rows written straight into the tables, for tests
// that need a list without generating one.

#include "tests/support/testdatenbank.h"

// Fight `lpos` of U18 `gewk`; decided fights (status 5) get score "10" and time "0:00".
inline void kampf_einfuegen(TestDatenbank& t, const QString& gewk, int lpos, int blau, int weis, int sieger,
                            int status, int sort)
{
    t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, "
                     "WLWRTG, WLZEIT, WLSORT) values (?, 'U18', ?, 'JGJ03', ?, ?, ?, ?, ?, ?, ?, ?)",
                     {t.lw.wknr(), gewk, lpos, sieger, blau, weis, status,
                      QString::fromLatin1(status == 5 ? "10" : ""), QString::fromLatin1(status == 5 ? "0:00" : ""), sort}));
}

inline void protokoll_einfuegen(TestDatenbank& t, const QString& gewk, int lpos, int zeit, const QString& text,
                                const QString& code)
{
    t.ausfuehren(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                     "values (?, 'U18', ?, ?, ?, ?, ?, 0)",
                     {t.lw.wknr(), gewk, lpos, zeit, text, code}));
}
