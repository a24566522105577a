#pragma once
// Helpers of the exchange tests: the sample files, rows of a table as texts
// for comparing two databases, the protocol of a run, and damaging a file.

#include "core/einstellungen.h"
#include "exchange/lauf.h"
#include "tests/support/testdatenbank.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

inline QString testdatei(const QString& name)
{
    return QStringLiteral(KV_AUSTAUSCH_DATEN "/") + name;
}

inline QByteArray testdaten_aus(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Datei %s fehlt", qPrintable(pfad));
    return f.readAll();
}

inline QByteArray testdaten(const QString& name)
{
    return testdaten_aus(testdatei(name));
}

// The rows of `sql`, each as its values joined with "|"; reals with their decimals.
inline QStringList zeilen_von(Tdm& dm, const Sql& sql)
{
    QStringList aus;
    auto q = dm.abfrage(sql);
    if (!q)
        qFatal("Abfrage fehlgeschlagen: %s: %s", qPrintable(sql.text), qPrintable(dm.letzter_fehler()));
    while (q->next()) {
        QStringList werte;
        const QSqlRecord r = q->record();
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            werte.append(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        aus.append(werte.join(QLatin1Char('|')));
    }
    return aus;
}

inline int zeilen_zahl(Tdm& dm, const QString& tabelle)
{
    return dm.wert(Sql(QStringLiteral("select count(*) from ") + tabelle)).value_or(-1).toInt();
}

// Row counts of the tables imports write.
inline QList<int> bestand(Tdm& dm)
{
    QList<int> n;
    for (const char* t : {"wettkampf", "klassen", "gew_klassen", "vereine", "starter", "vereinsliste"})
        n.append(zeilen_zahl(dm, QString::fromLatin1(t)));
    return n;
}

// A settings file of the test's own for as long as the object lives.
struct Einstellungen {
    explicit Einstellungen(const QByteArray& inhalt)
    {
        QFile f(ordner.filePath(QStringLiteral("korvalis.ini")));
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("ini nicht geschrieben");
        f.close();
        setze_ini_datei(f.fileName());
    }
    ~Einstellungen() { setze_ini_datei(QString()); }
    QTemporaryDir ordner;
};

// A run that records its protocol.
struct Mitschrift {
    QStringList zeilen;
    Lauf lauf() { return Lauf{[this](const QString& z) { zeilen.append(z); }, {}}; }
    bool enthaelt(const QString& teil) const
    {
        for (const QString& z : zeilen)
            if (z.contains(teil))
                return true;
        return false;
    }
};

// A randomly damaged copy: bytes dropped, changed or inserted (separators,
// quotes, control and high bytes among them), lines cut, doubled or swapped.
inline QByteArray beschaedigt(const QByteArray& daten, QRandomGenerator& zufall)
{
    static constexpr char zeichen[] = ";;'\"\r\n\x00\x80\xe4\xff-9aCoWKSTVE";
    static const QByteArray besondere(zeichen, sizeof zeichen - 1); // with the NUL inside
    QByteArray b = daten;
    const int eingriffe = 1 + int(zufall.bounded(4));
    for (int n = 0; n < eingriffe && !b.isEmpty(); ++n) {
        const qsizetype pos = zufall.bounded(qsizetype(b.size()));
        switch (zufall.bounded(6)) {
        case 0:
            b.remove(pos, 1 + zufall.bounded(8));
            break;
        case 1:
            b[pos] = besondere.at(zufall.bounded(besondere.size()));
            break;
        case 2:
            b.insert(pos, besondere.at(zufall.bounded(besondere.size())));
            break;
        case 3:
            b.truncate(pos);
            break;
        case 4: {
            const qsizetype ende = b.indexOf('\n', pos);
            const qsizetype anfang = b.lastIndexOf('\n', pos) + 1;
            if (ende > anfang)
                b.insert(anfang, b.mid(anfang, ende - anfang + 1));
            break;
        }
        default:
            b[pos] = char(zufall.bounded(256));
        }
    }
    return b;
}
