#pragma once
// A child program together with everything it starts. LibreOffice's
// "soffice" is a script that starts a launcher, which starts the office
// itself: ending only the direct child leaves the office running, writing
// files after the caller has given up on them. Started as the leader of a
// process group of its own, the whole tree is ended through the group.

#include <QtGlobal>

class QProcess;

// Makes `prozess`, when it starts, the leader of a new process group whose
// number is its process id.
void eigene_prozessgruppe(QProcess& prozess);

// True while a process of group `gruppe` runs (one that has ended but was
// not yet collected by its parent does not count).
bool prozessgruppe_lebt(qint64 gruppe);

// Ends every process of group `gruppe`: asks them to end, and kills what is
// left after `frist_ms`. True when none is left running.
bool prozessgruppe_beenden(qint64 gruppe, int frist_ms = 2000);
