#pragma once
// Where and when a pending fight will be fought, for the hall pages: the mat,
// how many fights stand before it there and the estimated begin
// (mattentakt.h). A fight on a running board is on that mat now (one it
// holds in advance keeps its place in the call order). A called
// fight's place is its place in the mat's call order (aufruffolge.h, the one
// answer the boards give too); a fight whose opponent is not known yet comes
// after the called fights that stand before it in call order and after the
// open fights before it that will be called first. A fight of a class that
// no active mat assignment holds is not called yet: it names the class's mat.
// One object serves one reading of the hall (a page, or every page until the
// next change): it reads each mat's call order and rhythm, and each class's
// list, once.

#include "scoreboard/mattentakt.h"

#include <QHash>
#include <memory>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class Tdm;
class Wettkampfliste;
struct Listenvorlage;
class Vorlagen;

struct Kampfplatz {
    QString matte;                 // empty: no mat known
    int vor = -1;                  // fights before it on the mat; -1: not called yet
    bool auf_der_matte = false;    // a running board holds it
    std::optional<qint64> beginn;  // estimate; nullopt: none
};

class Kampfplaetze {
public:
    // `jetzt`: seconds since 1970 on the clock of the fight times.
    Kampfplaetze(Tdm& dm, int wknr, qint64 jetzt);
    ~Kampfplaetze();

    // The place of pending fight `lpos` (WLSTAT 0 or 1, call order `sort`);
    // nullopt on a database error.
    std::optional<Kampfplatz> platz(const QString& akid, const QString& gewk, int lpos, int stat, int sort);

    // The mat's pending fights in call order (cached).
    std::optional<QList<QSqlRecord>> folge(const QString& matte, const QString& akid, const QString& gewk,
                                           const QString& auswahl);
    std::optional<Mattentakt> takt(const QString& matte);
    qint64 jetzt() const { return m_jetzt; }

    // The class's list with its template (cached); the list is empty and the
    // template null while the class has none; nullopt on a database error.
    struct Klassenliste {
        std::shared_ptr<Wettkampfliste> liste;
        const Listenvorlage* vorlage = nullptr;
    };
    std::optional<Klassenliste> liste(const QString& akid, const QString& gewk);

private:
    struct Zuordnung {
        QString matte, auswahl;
    };
    std::optional<QList<Zuordnung>> zuordnungen(const QString& akid, const QString& gewk);
    std::optional<QString> gehalten_von(const QString& akid, const QString& gewk, int lpos);
    std::optional<bool> in_auswahl(const QString& akid, const QString& gewk, int lpos, const QString& auswahl);
    std::optional<int> offene_davor(const QString& akid, const QString& gewk, int lpos, int sort,
                                    const QString& auswahl);
    std::optional<Kampfplatz> mit_beginn(Kampfplatz p);

    Tdm& m_dm;
    int m_wknr;
    qint64 m_jetzt;
    QHash<QString, QList<QSqlRecord>> m_folgen;
    QHash<QString, Mattentakt> m_takte;
    QHash<QString, QList<Zuordnung>> m_zuordnungen;
    QHash<QString, Klassenliste> m_listen;
    std::unique_ptr<Vorlagen> m_vorlagen;
};
