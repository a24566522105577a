/*
 * Turns the text forms of the fight tests into objects and back. regeln_aus builds Regeln from
 * "name=value" parts, and spielen feeds script steps one by one to Kampf::anwenden, merging their
 * effects. zustand prints the fight's state as one line to compare. An unknown rule or an invalid
 * step ends the run through qFatal.
 */
#include "kampfskript.h"

#include <QStringList>
#include <QTest>

Regeln regeln_aus(const QString& text)
{
    Regeln r;
    r.kampfzeit = 240;
    for (const QString& teil : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = teil.section(QLatin1Char('='), 0, 0).trimmed();
        const QString wert = teil.section(QLatin1Char('='), 1).trimmed();
        // toInt gives 0 for a value that is no number, so "zeit=x" sets the fight time to 0.
        const int zahl = wert.toInt();
        // Parts apply in order: a regelwerk preset takes effect where it stands, so parts after it
        // override what it sets.
        if (name == QLatin1String("regelwerk"))
            regelwerk_anwenden(r, *regelwerk_aus_text(wert));
        else if (name == QLatin1String("waza2ippon")) r.waza2ippon = true;
        else if (name == QLatin1String("ohne_waza")) r.ohne_waza = true;
        else if (name == QLatin1String("ohne_yuko")) r.ohne_yuko = true;
        else if (name == QLatin1String("zeit")) r.kampfzeit = zahl;
        else if (name == QLatin1String("gs")) r.gs_zeit = zahl;
        else if (name == QLatin1String("max_shido")) r.max_shido = zahl;
        else if (name == QLatin1String("strafen")) r.strafen = zahl;
        else if (name == QLatin1String("hg_ippon")) r.hg_ippon = zahl;
        else if (name == QLatin1String("hg_waza")) r.hg_waza = zahl;
        else if (name == QLatin1String("punkte")) {
            // punkte=ippon,waza,yuko,max,s1,s2,s3,s4,sN
            const QStringList p = wert.split(QLatin1Char(','));
            // Missing fields read as 0: "punkte=10,7,5" gives p_ippon 10, p_waza 7, p_yuko 5,
            // max_punkte 0 and all five p_shido 0.
            r.punkte = true;
            r.p_ippon = p.value(0).toInt();
            r.p_waza = p.value(1).toInt();
            r.p_yuko = p.value(2).toInt();
            r.max_punkte = p.value(3).toInt();
            for (int i = 0; i < 5; ++i)
                r.p_shido[i] = p.value(4 + i).toInt();
        } else
            qFatal("unbekannte Regel %s", qPrintable(name));
    }
    return r;
}

void spielen(Kampf& kampf, const QString& skript, Auswirkungen* alle)
{
    const auto anwenden = [&](const Ereignis& e) {
        const Auswirkungen a = kampf.anwenden(e);
        if (alle) {
            // Flags are ORed over all events, the last command other than Keiner wins, and
            // protocol entries accumulate in order.
            alle->gong |= a.gong;
            alle->kampfende |= a.kampfende;
            alle->sekunde |= a.sekunde;
            if (a.befehl != Befehl::Keiner)
                alle->befehl = a.befehl;
            alle->protokoll += a.protokoll;
        }
    };
    for (const QString& roh : skript.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString schritt = roh.trimmed();
        if (schritt.startsWith(QLatin1String("T "))) {
            const QStringList grenzen = schritt.mid(2).split(QStringLiteral(".."));
            const qint64 von = grenzen.value(0).toLongLong();
            const qint64 bis = grenzen.value(1).toLongLong();
            // Ticks start 100 ms after a, not at a: "T 0..300" sends ticks at 100, 200 and 300,
            // and a b below a+100 sends none.
            for (qint64 ms = von + 100; ms <= bis; ms += 100)
                anwenden(Ereignis::takt(ms));
            continue;
        }
        const auto e = ereignis_aus_zeile(schritt);
        if (!e)
            qFatal("Skriptschritt ungültig: %s", qPrintable(schritt));
        anwenden(*e);
    }
}

QString zustand(const Kampf& kampf)
{
    const Kampfstand& s = kampf.stand();
    const auto seite = [&](const Wertungen& k) {
        QString t = QStringLiteral("%1/%2/%3/%4/%5").arg(k.ippon).arg(k.waza).arg(k.yuko).arg(k.shido_text()).arg(k.kreuz);
        // Point rules add "/p<points>" to each side; other rules leave the five fields alone.
        if (kampf.regeln().punkte)
            t += QStringLiteral("/p%1").arg(k.punkte);
        return t;
    };
    // halter and sieger print as the character of their enum value, and hg=%6%7 joins the holder
    // and the hold-down text with no gap.
    return QStringLiteral("B:%1 W:%2 uhr=%3 lauf=%4 gs=%5 hg=%6%7 offen=%8 sieger=%9")
        .arg(seite(s.b), seite(s.w), s.uhr_text())
        .arg(int(s.laeuft))
        .arg(int(s.golden))
        .arg(QLatin1Char(char(s.halter)))
        .arg(s.hg_text())
        .arg(int(s.offen))
        .arg(QLatin1Char(char(s.sieger)));
}
