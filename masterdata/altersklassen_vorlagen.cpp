/*
 * Builds the value sets of new age classes and creates them. The sets come either from a fixed
 * table of age groups, placed relative to the competition year, or from the stored classes of
 * another competition. Each set goes through altersklasse_pruefen with all fields ("*") and as a
 * new class, then through altersklasse_speichern. All of this runs inside one transaction of dm,
 * so a database failure leaves nothing created, while a class that fails a rule is only left out.
 */
#include "masterdata/altersklassen_vorlagen.h"

#include "core/tdm.h"
#include "masterdata/altersklassen_regeln.h"

namespace {

// One age group: birth years as the competition year minus `jahre_bis`
// (oldest) .. minus `jahre_von` (youngest); 0 = open towards the older ones.
struct Altersgruppe {
    const char* akid;
    const char* mw;
    const char* tabelle;
    // Both counts are subtracted from the competition year, so `jahre_bis` is always the larger
    // one and yields the older birth year.
    int jahre_bis, jahre_von;
    int kampfzeit, golden_score;
};

// Grouping by year of birth; fight times of the youth and senior rules. The
// open golden score of the older groups is 0 ("no limit").
constexpr Altersgruppe gruppen[] = {
    {"U11m", "M", "M-U11", 10, 8, 120, 0},   {"U11w", "W", "W-U11", 10, 8, 120, 0},
    {"U13m", "M", "M-U13", 12, 10, 150, 0},  {"U13w", "W", "W-U13", 12, 10, 150, 0},
    {"U15m", "M", "M-U15", 14, 12, 180, 180}, {"U15w", "W", "W-U15", 14, 12, 180, 180},
    {"U18m", "M", "M-U18", 17, 15, 240, 0},  {"U18w", "W", "W-U18", 17, 15, 240, 0},
    {"U21m", "M", "M-U21", 20, 17, 240, 0},  {"U21w", "W", "W-U21", 20, 17, 240, 0},
    {"Männer", "M", "M-SEN", 0, 17, 240, 0}, {"Frauen", "W", "W-SEN", 0, 17, 240, 0},
};

} // namespace

QList<Spaltenwerte> standard_altersklassen(int jahr)
{
    QList<Spaltenwerte> klassen;
    for (const Altersgruppe& g : gruppen) {
        Spaltenwerte w;
        // Converted from UTF-8 because one identifier, "Männer", has a non-ASCII letter; the other
        // texts are ASCII and are read as Latin-1.
        w.insert(QStringLiteral("AKAKID"), QString::fromUtf8(g.akid));
        w.insert(QStringLiteral("AKMW"), QString::fromLatin1(g.mw));
        w.insert(QStringLiteral("AKGEWT"), QString::fromLatin1(g.tabelle));
        // AKJGMI holds the oldest birth year and AKJGMA the youngest. For 2024, U11 gives 2014 and
        // 2016, while Männer gives "0" and 2007, the open lower end.
        w.insert(QStringLiteral("AKJGMI"), QString::number(g.jahre_bis > 0 ? jahr - g.jahre_bis : 0));
        w.insert(QStringLiteral("AKJGMA"), QString::number(jahr - g.jahre_von));
        w.insert(QStringLiteral("AKKATI"), QString::number(g.kampfzeit));
        w.insert(QStringLiteral("AKGSTI"), QString::number(g.golden_score));
        // Current rules: three shido make hansoku-make and never decide otherwise
        // ("0" of the table Strafen); yuko counts; two waza-ari make ippon;
        // hold-down 20 s for ippon, 10 s for waza-ari.
        w.insert(QStringLiteral("AKMSHD"), QStringLiteral("3"));
        w.insert(QStringLiteral("AKRSTR"), QStringLiteral("0"));
        w.insert(QStringLiteral("AKHGTM"), QStringLiteral("20"));
        w.insert(QStringLiteral("AKHTG2"), QStringLiteral("10"));
        w.insert(QStringLiteral("AKWAZA"), QStringLiteral("0"));
        w.insert(QStringLiteral("AKYUKO"), QStringLiteral("0"));
        w.insert(QStringLiteral("AK2WAZ"), QStringLiteral("1"));
        w.insert(QStringLiteral("AKTEXT"), QString());
        klassen.append(w);
    }
    return klassen;
}

std::optional<QList<Spaltenwerte>> altersklassen_von(Tdm& dm, int wknr)
{
    // Yields nullopt only when the query fails. A competition without classes gives an empty list,
    // which altersklassen_anbieten takes as the signal to offer templates.
    auto q = dm.abfrage(altersklassen_abfrage(wknr));
    if (!q)
        return std::nullopt;
    static const char* const spalten[] = {"AKAKID", "AKMW", "AKGEWT", "AKJGMI", "AKJGMA", "AKKATI",
                                          "AKGSTI", "AKMSHD", "AKRSTR", "AKHGTM", "AKHTG2", "AKWAZA",
                                          "AKYUKO", "AK2WAZ", "AKTEXT"};
    QList<Spaltenwerte> klassen;
    while (q->next()) {
        Spaltenwerte w;
        for (const char* s : spalten) {
            const QVariant wert = q->value(QString::fromLatin1(s));
            // A NULL column becomes an empty string and other values are trimmed, so the copied
            // values reach the rule check as if typed.
            w.insert(QString::fromLatin1(s), wert.isNull() ? QString() : wert.toString().trimmed());
        }
        klassen.append(w);
    }
    return klassen;
}

Klassenanlage altersklassen_anlegen(Tdm& dm, int wknr, const QList<Spaltenwerte>& klassen)
{
    Klassenanlage ergebnis;
    ergebnis.ok = dm.transaktion([&] {
        ergebnis.angelegt.clear();
        ergebnis.abgelehnt.clear();
        // Taken by value because altersklasse_pruefen tidies the values in place; the tidied copy
        // is what gets saved, and the caller's list stays unchanged.
        for (Spaltenwerte werte : klassen) {
            // The check treats each class as new, so an identifier that already exists in the
            // target competition is rejected and reported, never overwritten.
            const Regelpruefung r = altersklasse_pruefen(dm, wknr, werte, QStringLiteral("*"), true);
            if (!r.ok()) {
                ergebnis.abgelehnt.append({werte.value(QStringLiteral("AKAKID")), r.fehler});
                continue;
            }
            // The weight table's description, as found by the check, is handed on so that the
            // weight classes are generated from it.
            const QString tabelle = r.bezeichnungen.value(QStringLiteral("GEWT"));
            // A failed save ends the whole transaction as failed, unlike a rule failure, which
            // only skips that class.
            if (!altersklasse_speichern(dm, wknr, werte, true, tabelle).ok)
                return false;
            ergebnis.angelegt.append(werte.value(QStringLiteral("AKAKID")));
        }
        return true;
    });
    // Cleared so that callers list no class as created when the transaction failed.
    if (!ergebnis.ok)
        ergebnis.angelegt.clear();
    return ergebnis;
}
