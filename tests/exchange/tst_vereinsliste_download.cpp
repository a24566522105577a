// The association's club list over HTTP from a server on 127.0.0.1 that the
// test runs itself: a complete list, a list without end line, a server that
// does not answer, one that is not there; the page's text and the name cleaning.
#include "austausch_hilfe.h"
#include "core/einstellungen.h"
#include "exchange/html_text.h"
#include "exchange/vereinsliste_download.h"
#include "testserver.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Tests the club list download against a Testserver on the local machine whose answer is an HTML
// page built by seite. Vereinsdownload fetches that page, and the rows of table vereinsliste are
// compared before and after. Most database tests start from alte_zeilen, which adds one row tagged
// ZQ and one tagged XY. This shows that a full list replaces only ZQ rows, while a failed or empty
// answer leaves the table as it was. laden waits for the fertig signal and returns its first
// argument, the message number each row expects. The parsing steps html_zeilen, antwort_zeilen and
// vereine_uebernehmen are also called directly, and vereinsliste_adresse is checked against an ini
// file.
QByteArray seite(const QString& liste)
{
    // Title and script text must not reach the result, and the script's '1;2' has the same form as
    // a club line.
    QStringEncoder latin("windows-1252");
    return latin(QStringLiteral("<html><head><title>Liste</title><script>var x = '1;2';</script></head><body>\n")
                 + liste + QStringLiteral("</body></html>"));
}

// Three club lines sit between a title and an ENDE line and use CR LF, leading spaces, a p element
// and an entity; the ';x' after the first name is not part of the name.
const QString vollstaendig = QStringLiteral(
    "<h3>Vereine des QVB</h3>\n4711;TSV Musterdorf (4711) Abt. Judo;x<br>\n"
    "815;Budo-Club &Ouml;dingen (815) e.V.<br>\r\n  <p>999;JSG Nord´s Beste</p>ENDE<br>\n");

// Row 1 is tagged ZQ and row 2 XY; after a full list only the XY row is expected to remain.
void alte_zeilen(TestDatenbank& t)
{
    t.ausfuehren(Sql("insert into vereinsliste (VLVEID, VLNAME, VLVERN, VLNAME_UPC, VLVERB) "
                     "values (1, 'Alt', 'Alt (1)', 'ALT', 'ZQ'), (2, 'Andere', 'Andere', 'ANDERE', 'XY')"));
}

QStringList liste(TestDatenbank& t)
{
    // Each row becomes one pipe-joined string in id order, so a whole table compares in one
    // QCOMPARE.
    return zeilen_von(t.dm, Sql("select VLVEID, VLVERN, VLNAME, VLVERB, VLNAME_UPC from vereinsliste order by VLVEID"));
}

// Runs the download to its end; the message number.
int laden(TestDatenbank& t, const QUrl& adresse, Mitschrift& m, int intervall = 100, int pruefungen = 100)
{
    Vereinsdownload d(t.dm);
    QSignalSpy fertig(&d, &Vereinsdownload::fertig);
    d.starten(adresse, m.lauf(), intervall, pruefungen);
    // If fertig does not arrive within 60 seconds the result is -1, which no row expects, so the
    // comparison fails instead of hanging.
    if (!fertig.wait(60000))
        return -1;
    return fertig.first().first().toInt();
}

} // namespace

class TstVereinslisteDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // The complete list replaces the downloaded rows only; the other
    // association's rows stay. Names are cleaned as the example says.
    void vollstaendige_liste()
    {
        KV_TESTDB(t);
        alte_zeilen(t);
        Testserver server;
        server.antwort = seite(vollstaendig);
        const QUrl adresse = server.basis().resolved(QUrl(QStringLiteral("intern/pass_client_vereine.php")));
        Mitschrift m;
        // A successful full list gives 103.
        QCOMPARE(laden(t, adresse, m), 103);
        // The server's base URL ends in a verband folder, so the relative path resolves beneath
        // it.
        QVERIFY(server.anfrage().startsWith("GET /verband/intern/pass_client_vereine.php HTTP/1.1\r\n"));
        // As a traced example, '815;Budo-Club &Ouml;dingen (815) e.V.' keeps the decoded text with
        // '(815)' in VLVERN, drops '(815)' for VLNAME, upper-cases that for VLNAME_UPC and is
        // tagged ZQ; old row 1 is gone.
        QCOMPARE(liste(t), QStringList({"2|Andere|Andere|XY|ANDERE",
                                        "815|Budo-Club Ödingen (815) e.V.|Budo-Club Ödingen e.V.|ZQ|BUDO-CLUB ÖDINGEN E.V.",
                                        "999|JSG Nord´s Beste|JSG Nord´s Beste|ZQ|JSG NORD´S BESTE",
                                        "4711|TSV Musterdorf (4711) Abt. Judo|TSV Musterdorf|ZQ|TSV MUSTERDORF"}));
        QVERIFY(m.enthaelt(QStringLiteral("3 Datensätze übernommen")));
    }

    void unvollstaendige_antworten_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<bool>("stumm");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("protokoll");
        // Without the ENDE line the list counts as cut off, giving 31017, and nothing is replaced.
        QTest::newRow("ohne ENDE") << QByteArray("200 OK") << "Titel<br>4711;TSV (4711)<br>815;JC<br>" << false << 31017
                                   << "Endezeile fehlt";
        // A 500 status fails the same way even though the body is complete.
        QTest::newRow("Serverfehler") << QByteArray("500 Internal Server Error") << vollstaendig << false << 31017
                                      << "Fehler beim Download";
        // With stumm set, the expected number is 31016, the only row with it, and the protocol
        // reports no answer.
        QTest::newRow("keine Antwort") << QByteArray("200 OK") << vollstaendig << true << 31016
                                       << "Keine Antwort vom Server";
        // A list that is complete but holds no club is refused with 303, so such an answer cannot
        // empty the table.
        const QString keine = QStringLiteral("Keine Vereine in der Antwort - die bisherige Vereinsliste bleibt unverändert");
        QTest::newRow("nur Titel und ENDE") << QByteArray("200 OK") << "<h3>Vereine des QVB</h3>\nENDE<br>" << false
                                            << 303 << keine;
        QTest::newRow("nur ENDE") << QByteArray("200 OK") << "ENDE" << false << 303 << keine;
        // Neither 'x;' nor ';JC Nord' is taken as a club, so this counts as no clubs at all.
        QTest::newRow("keine Zeile ein Verein") << QByteArray("200 OK") << "Titel<br>x;<br>;JC Nord<br>ENDE" << false
                                                << 303 << keine;
    }
    // Without a complete list the old rows stay.
    void unvollstaendige_antworten()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, inhalt);
        QFETCH(bool, stumm);
        QFETCH(int, meldung);
        QFETCH(QString, protokoll);
        KV_TESTDB(t);
        alte_zeilen(t);
        const QStringList vorher = liste(t);
        Testserver server;
        server.antwort = seite(inhalt);
        server.status = status;
        server.stumm = stumm;
        Mitschrift m;
        QCOMPARE(laden(t, server.basis(), m, 20, 5), meldung);
        // On failure the whole protocol is printed.
        QVERIFY2(m.enthaelt(protokoll), qPrintable(m.zeilen.join(QLatin1Char('\n'))));
        // The table must match the snapshot taken before the download.
        QCOMPARE(liste(t), vorher);
    }

    void server_nicht_da()
    {
        KV_TESTDB(t);
        alte_zeilen(t);
        const QStringList vorher = liste(t);
        quint16 port = 0;
        {
            QTcpServer frei;
            QVERIFY(frei.listen(QHostAddress::LocalHost));
            port = frei.serverPort();
        }
        Mitschrift m;
        // A refused connection gives 31017, the same number as a server error or a missing end
        // line.
        QCOMPARE(laden(t, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), m), 31017);
        QCOMPARE(liste(t), vorher);
    }

    // A line that is no club is named in the protocol; the others are taken (1001).
    void fehlerhafte_zeilen()
    {
        KV_TESTDB(t);
        Mitschrift m;
        // The lines are passed directly: the first is the title, the last starts with ENDE, and
        // those in between are records.
        const Vereinsuebernahme e = vereine_uebernehmen(
            t.dm, {"Titel", "47a1;Kein Verein (47a1)", "12;JC Süd (12)", "ohne Trenner", "ENDE der Liste"}, m.lauf());
        // 1001 means some records failed while others were taken; here a non-numeric id and a line
        // without a separator fail.
        QCOMPARE(e.meldung, 1001);
        QCOMPARE(e.uebernommen, 1);
        QVERIFY(m.enthaelt(QStringLiteral("Fehler bei Verein Kein Verein (47a1)")));
        QVERIFY(m.enthaelt(QStringLiteral("Fehler bei Verein ohne Trenner")));
        QVERIFY(m.enthaelt(QStringLiteral("Fehlerhafte Datensätze 2")));
        // There is no alte_zeilen here, so the table holds only the one club that was taken.
        QCOMPARE(liste(t), QStringList({"12|JC Süd (12)|JC Süd|ZQ|JC SÜD"}));
    }

    // Damaged copies of a sample page: a list without end line or without a
    // single club changes nothing; otherwise every line between title and
    // end is taken or named.
    void beschaedigte_antworten()
    {
        KV_TESTDB(t);
        alte_zeilen(t);
        // The fixed seed makes the 300 damaged copies the same on every run.
        QRandomGenerator zufall(1312);
        for (int i = 0; i < 300; ++i) {
            const QByteArray daten = beschaedigt(testdaten(QStringLiteral("vereinsliste.html")), zufall);
            // Each copy is parsed as an HTML answer and handed to vereine_uebernehmen without a
            // server.
            const QStringList zeilen = antwort_zeilen(daten, QStringLiteral("text/html"));
            const QStringList vorher = liste(t);
            Mitschrift m;
            const Vereinsuebernahme e = vereine_uebernehmen(t.dm, zeilen, m.lauf());
            // Both 31017 and 303 must leave the table unchanged and write at least one protocol
            // line.
            if (e.meldung == 31017 || e.meldung == 303) {
                QCOMPARE(liste(t), vorher);
                QVERIFY(!m.zeilen.isEmpty());
                continue;
            }
            QVERIFY2(e.meldung == 103 || e.meldung == 1001, qPrintable(m.zeilen.join(QLatin1Char('\n'))));
            QVERIFY(e.uebernommen > 0);
            // Every line except the first and last is either taken or counted as faulty, and qMax
            // keeps the expected sum at zero for fewer than two lines.
            QCOMPARE(e.uebernommen + e.fehlerhaft, qMax(0, int(zeilen.size()) - 2));
            // The rows taken replace all ZQ rows, while the single XY row survives every round.
            QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereinsliste where VLVERB = 'ZQ'")), e.uebernommen);
            QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereinsliste where VLVERB = 'XY'")), 1);
        }
    }

    void html_text_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("zeilen");
        QTest::newRow("br und Absatz") << "<body>a<br>b<p>c</p>d</body>" << QStringList{"a", "b", "c", "d"};
        // A source line break is only white space, and each run of white space shrinks to one
        // space.
        QTest::newRow("Zeilenumbruch im Quelltext ist Leerraum") << "<body>a\nb  \t c<br/></body>" << QStringList{"a b c"};
        QTest::newRow("Entitäten") << "<body>B&amp;C &Auml;rger &#252; &lt;x&gt;</body>" << QStringList{"B&C Ärger ü <x>"};
        QTest::newRow("Skript, Stil, Kopf") << "<head><title>T</title><style>p{}</style></head><body>x<script>y</script></body>"
                                            << QStringList{"x"};
        // Inside pre the source line breaks split lines, leading spaces are dropped and the final
        // break adds no empty line.
        QTest::newRow("pre behält Zeilen") << "<pre>a\n  b\n</pre>" << QStringList{"a", "b"};
        // The cells of a row are joined with a space, and each tr gives one line.
        QTest::newRow("Tabelle") << "<table><tr><td>1</td><td>x</td></tr><tr><td>2</td></tr></table>"
                                 << QStringList{"1 x", "2"};
        // Unclosed p and li elements still end a line.
        QTest::newRow("offene Tags") << "<body><p>a<p>b<br>c<li>d" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("leer") << "" << QStringList{};
    }
    void html_text()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, zeilen);
        QCOMPARE(html_zeilen(html), zeilen);
    }

    void klartext_und_zeichensatz()
    {
        // text/plain is split into lines, not parsed as HTML; the first answer has no charset and
        // the second declares utf-8, yet both must yield the same name.
        QCOMPARE(antwort_zeilen("Titel\r\n1;M\xfcller\r\nENDE\r\n", QStringLiteral("text/plain")),
                 QStringList({"Titel", "1;Müller", "ENDE"}));
        QCOMPARE(antwort_zeilen("T\n1;M\xc3\xbcller\nENDE", QStringLiteral("text/plain; charset=utf-8")),
                 QStringList({"T", "1;Müller", "ENDE"}));
    }

    void adresse_aus_einstellungen_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("adresse");
        // The fixed path intern/pass_client_vereine.php is appended, with a slash added when the
        // base lacks one.
        QTest::newRow("mit Schrägstrich") << "http://verband.example/web/" << "http://verband.example/web/intern/pass_client_vereine.php";
        QTest::newRow("ohne Schrägstrich") << "https://verband.example" << "https://verband.example/intern/pass_client_vereine.php";
        QTest::newRow("leer") << "" << "";
        // A file URL gives an empty address, just as an empty value does.
        QTest::newRow("keine Webadresse") << "file:///etc/" << "";
    }
    void adresse_aus_einstellungen()
    {
        QFETCH(QString, wert);
        QFETCH(QString, adresse);
        QTemporaryDir ordner;
        QFile ini(ordner.filePath(QStringLiteral("korvalis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[download]\nadresse=" + wert.toUtf8() + "\n");
        ini.close();
        // The settings point at the temporary ini and are reset with an empty name at the end, so
        // the setting does not outlive the folder.
        setze_ini_datei(ini.fileName());
        QCOMPARE(vereinsliste_adresse().toString(), adresse);
        setze_ini_datei(QString());
    }
};

QTEST_GUILESS_MAIN(TstVereinslisteDownload)
#include "tst_vereinsliste_download.moc"
