/*
 * Checks and normalises the values of the age-class window, either for one field or for all with
 * "*". Pruefer reads and writes the shared Spaltenwerte map by short field names, writing
 * corrected values back into it. It records the error number, the field and the lookup
 * descriptions in the Regelpruefung. altersklasse_pruefen stops at the first error and collects
 * notices for the values it corrected.
 */
#include "masterdata/altersklassen_regeln.h"

#include "core/hilfen.h"
#include "core/tdm.h"

namespace {

// Example: "GEWT" becomes "AKGEWT".
QString spalte(const char* feld)
{
    return QStringLiteral("AK") + QLatin1String(feld);
}

class Pruefer {
public:
    Pruefer(Tdm& dm, Spaltenwerte& werte, Regelpruefung& ergebnis)
        : m_dm(dm), m_werte(werte), m_ergebnis(ergebnis) {}

    // Returns false so a check can end with "return fehler(...)".
    bool fehler(const char* feld, int nummer)
    {
        m_ergebnis.fehler = nummer;
        m_ergebnis.feld = QLatin1String(feld);
        return false;
    }

    // A missing column is inserted with an empty value by operator[].
    QString& wert(const char* feld) { return m_werte[spalte(feld)]; }

    // The key must name one row of the lookup table; the field takes its full key.
    bool nachschlagen(const char* feld, const QString& tabelle, int nummer)
    {
        // tab_bez and tab_key are read from the Tdm after this lookup, so they belong to this
        // call.
        const bool gefunden = m_dm.get_tabsatz(tabelle, wert(feld));
        m_ergebnis.bezeichnungen.insert(QLatin1String(feld), gefunden ? m_dm.tab_bez : QString());
        if (!gefunden)
            return fehler(feld, nummer);
        wert(feld) = m_dm.tab_key;
        return true;
    }

    // An empty field becomes 0; the value must be an integer within von..bis
    // (no range when bis < von).
    bool zahl(const char* feld, int von, int bis, int nummer_bereich)
    {
        if (rtrim(wert(feld)).isEmpty())
            wert(feld) = QStringLiteral("0");
        if (!ist_ganzzahl(wert(feld)))
            return fehler(feld, 21004);
        const qint64 zahl = wert(feld).trimmed().toLongLong();
        // Example: MSHD "1" with range 2..9 gives 31063. With bis = -1 any integer passes, and its
        // error number is never used.
        if (bis >= von && (zahl < von || zahl > bis))
            return fehler(feld, nummer_bereich);
        return true;
    }

private:
    Tdm& m_dm;
    Spaltenwerte& m_werte;
    Regelpruefung& m_ergebnis;
};

} // namespace

Regelpruefung altersklasse_pruefen(Tdm& dm, int wknr, Spaltenwerte& werte, const QString& feld, bool neu)
{
    Regelpruefung ergebnis;
    Pruefer p(dm, werte, ergebnis);
    const bool alle = feld == QLatin1String("*");
    auto pruefen = [&](const char* name) { return alle || feld == QLatin1String(name); };
    auto fehler = [&](const char* name, int nummer) {
        p.fehler(name, nummer);
        return ergebnis;
    };

    if (pruefen("AKID")) {
        // Trailing blanks would make a second key that looks the same.
        p.wert("AKID") = rtrim(p.wert("AKID"));
        // Duplicates are rejected only for a new class. An existing class keeps its own key.
        if (neu && altersklasse_vorhanden(dm, wknr, p.wert("AKID")))
            return fehler("AKID", 18001);
        if (p.wert("AKID").isEmpty())
            return fehler("AKID", 21001);
    }
    // Gender is checked only in the full check. A lowercase "m" or "w" passes after upper-casing.
    if (alle) {
        p.wert("MW") = gross(p.wert("MW"));
        if (p.wert("MW") != QLatin1String("M") && p.wert("MW") != QLatin1String("W"))
            return fehler("MW", 21005);
    }
    if (pruefen("GEWT") && !p.nachschlagen("GEWT", QStringLiteral("Gewichtsklassen"), 31001))
        return ergebnis;
    if (pruefen("JGMI") && !ist_ganzzahl(p.wert("JGMI")))
        return fehler("JGMI", 21004);
    if (pruefen("JGMA")) {
        if (!ist_ganzzahl(p.wert("JGMA")))
            return fehler("JGMA", 21004);
        // The two years are swapped instead of rejected, with notice 301. Example: JGMI 2010 and
        // JGMA 2005 become 2005 and 2010.
        if (p.wert("JGMA").toInt() < p.wert("JGMI").toInt()) {
            std::swap(p.wert("JGMA"), p.wert("JGMI"));
            ergebnis.hinweise.append(301);
        }
    }
    if ((pruefen("KATI") && !p.zahl("KATI", 0, -1, 0)) || (pruefen("GSTI") && !p.zahl("GSTI", 0, -1, 0))
        || (pruefen("MSHD") && !p.zahl("MSHD", 2, 9, 31063)))
        return ergebnis;
    if (pruefen("RSTR") && !p.nachschlagen("RSTR", QStringLiteral("Strafen"), 31064))
        return ergebnis;
    if (pruefen("HGTM") && !p.zahl("HGTM", 10, 60, 31065))
        return ergebnis;
    if (pruefen("HTG2")) {
        if (!p.zahl("HTG2", 0, -1, 0))
            return ergebnis;
        const int ippon = p.wert("HGTM").toInt();
        const int waza = p.wert("HTG2").toInt();
        // Example: HGTM 20 and HTG2 25, or HTG2 0, set HTG2 to 20 and add notice 3015.
        if (ippon > 0 && (waza == 0 || waza > ippon)) {
            p.wert("HTG2") = p.wert("HGTM").trimmed();
            ergebnis.hinweise.append(3015);
        }
        // Its result is not tested here, but a range error is still recorded in ergebnis, which is
        // returned next.
        p.zahl("HTG2", 10, 60, 31065);
    }
    return ergebnis;
}
