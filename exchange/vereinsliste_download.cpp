/*
 * Fetches a club list over HTTP and replaces the vereinsliste rows marked 'ZQ' with it.
 * Vereinsdownload sends a GET request and starts a timer that counts checks while waiting. If the
 * reply arrives first, antwort_zeilen decodes the body into lines and vereine_uebernehmen stores
 * them inside one transaction. Every outcome ends in beenden, which stops the timer and emits
 * fertig with the message number. Timeout and arrival each clear m_antwort first, so whichever
 * comes second does nothing.
 */
#include "exchange/vereinsliste_download.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/sql.h"
#include "core/textpruefung.h"
#include "exchange/html_text.h"
#include "exchange/kv_format.h"
#include "exchange/textdatei.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {

// More than any club list; a larger answer is not the list.
constexpr qint64 max_antwort = 20 * 1024 * 1024;

} // namespace

QUrl vereinsliste_adresse()
{
    // The base comes from the ini entry download/adresse; an empty value gives an invalid URL.
    QString basis = ini_lesen(QStringLiteral("download"), QStringLiteral("adresse")).trimmed();
    if (basis.isEmpty())
        return QUrl();
    // Without the trailing slash, resolving would replace the last path segment of the base
    // instead of appending to it.
    if (!basis.endsWith(QLatin1Char('/')))
        basis += QLatin1Char('/');
    const QUrl url = QUrl(basis).resolved(QUrl(QStringLiteral("intern/pass_client_vereine.php")));
    const QString schema = url.scheme().toLower();
    // Only http and https are accepted; any other scheme gives an empty URL.
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) ? url : QUrl();
}

QStringList antwort_zeilen(const QByteArray& daten, const QString& inhaltstyp)
{
    // The charset is taken from Content-Type, with or without quotes; without one, text_dekodieren
    // gets an empty name.
    static const QRegularExpression zeichensatz(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto treffer = zeichensatz.match(inhaltstyp);
    const QString text = text_dekodieren(daten, treffer.hasMatch() ? treffer.captured(1) : QString());
    // The body is treated as HTML when the content type says so or when it starts with '<'.
    const bool html = inhaltstyp.contains(QLatin1String("html"), Qt::CaseInsensitive)
                   || text.trimmed().startsWith(QLatin1Char('<'));
    if (html)
        return html_zeilen(text);
    QStringList zeilen;
    for (QString z : text.split(QLatin1Char('\n'))) {
        // Trimming also removes a '\r' left by CRLF line ends, and empty lines are dropped.
        z = z.trimmed();
        if (!z.isEmpty())
            zeilen.append(z);
    }
    return zeilen;
}

Vereinsuebernahme vereine_uebernehmen(Tdm& dm, const QStringList& zeilen, const Lauf& lauf)
{
    Vereinsuebernahme e;
    // The last line must start with ENDE; otherwise the result is 31017 and no database call is
    // made.
    if (zeilen.isEmpty() || !zeilen.last().startsWith(QLatin1String("ENDE"))) {
        e.meldung = 31017;
        lauf.schreibe(QStringLiteral("Keine vollständige Vereinsliste empfangen (Endezeile fehlt)"));
        return e;
    }
    QStringList protokoll;
    bool keine_vereine = false;
    const bool ok = dm.transaktion([&] {
        if (!dm.Execute_SQL(Sql("delete from vereinsliste where VLVERB = 'ZQ'")))
            return false;
        const int breite = dm.spaltenbreite(QStringLiteral("vereinsliste"), QStringLiteral("VLVERN"));
        // The first and last lines are skipped; with 5 lines only indexes 1 to 3 are stored.
        for (int i = 1; i + 1 < zeilen.size(); ++i) {
            const QStringList felder = zeilen[i].split(QLatin1Char(';'));
            const QString vern = felder.value(1).trimmed();
            const QString name = reiner_vereinsname(vern).simplified();
            // A row is stored only with at least two fields, an integer id, a non-empty name that
            // passes text_fehler for the column width, and no control characters. Other rows are
            // counted and logged.
            const bool gueltig = felder.size() >= 2 && kv_ganzzahl(felder[0]) && !vern.isEmpty()
                              && text_fehler(QStringLiteral("VLVERN"), vern, breite).isEmpty()
                              && !kv_steuerzeichen(zeilen[i]);
            if (!gueltig) {
                protokoll.append(QStringLiteral("Fehler bei Verein ") + (vern.isEmpty() ? zeilen[i] : vern));
                ++e.fehlerhaft;
                continue;
            }
            SqlFelder f;
            f.anfuegen(QStringLiteral("VLVEID"), 'I', felder[0].trimmed());
            f.anfuegen(QStringLiteral("VLVERN"), 'T', vern);
            f.anfuegen(QStringLiteral("VLNAME"), 'T', name);
            f.anfuegen(QStringLiteral("VLVERB"), 'T', QStringLiteral("ZQ"));
            f.anfuegen(QStringLiteral("VLNAME_UPC"), 'T', gross(name));
            if (!dm.Execute_SQL(Sql("insert into vereinsliste") + f.sql_insert_liste(f.anzahl())))
                return false;
            ++e.uebernommen;
        }
        // an answer without a single club is no club list: the old one stays
        keine_vereine = e.uebernommen == 0;
        // If no row was stored, the lambda returns false, so ok is false as well.
        return !keine_vereine && transaktion_intakt(dm);
    });
    // Checked before ok because it also makes ok false; it reports 303 and still writes the
    // per-row error lines.
    if (keine_vereine) {
        for (const QString& z : protokoll)
            lauf.schreibe(z);
        lauf.schreibe(QStringLiteral("Keine Vereine in der Antwort - die bisherige Vereinsliste bleibt unverändert"));
        e.meldung = 303;
        return e;
    }
    if (!ok) {
        lauf.schreibe(dm.letzter_fehler() + QStringLiteral(" - die bisherige Vereinsliste bleibt"));
        e.meldung = 19902;
        // The count is set to 0 so the caller sees no rows taken over.
        e.uebernommen = 0;
        return e;
    }
    for (const QString& z : protokoll)
        lauf.schreibe(z);
    if (e.fehlerhaft > 0)
        lauf.schreibe(QStringLiteral("Fehlerhafte Datensätze ") + QString::number(e.fehlerhaft));
    lauf.schreibe(QString::number(e.uebernommen) + QStringLiteral(" Datensätze übernommen"));
    // 1001 when any row was skipped, otherwise 103.
    e.meldung = e.fehlerhaft > 0 ? 1001 : 103;
    return e;
}

Vereinsdownload::Vereinsdownload(Tdm& dm, QObject* eltern)
    : QObject(eltern)
    , m_dm(dm)
    , m_netz(new QNetworkAccessManager(this))
{
    connect(&m_takt, &QTimer::timeout, this, &Vereinsdownload::pruefen);
}

Vereinsdownload::~Vereinsdownload()
{
    // A reply still pending is aborted when the object is destroyed.
    if (m_antwort)
        m_antwort->abort();
}

void Vereinsdownload::starten(const QUrl& adresse, const Lauf& lauf, int intervall_ms, int pruefungen)
{
    m_lauf = lauf;
    m_pruefungen = 0;
    m_max_pruefungen = pruefungen;
    m_text.clear();
    m_ergebnis = Vereinsuebernahme{};
    QNetworkRequest anfrage(adresse);
    // Redirects are followed only when they do not go from https to http.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_antwort = m_netz->get(anfrage);
    connect(m_antwort, &QNetworkReply::finished, this, &Vereinsdownload::angekommen);
    // Aborts once more than max_antwort bytes have arrived; an aborted reply emits finished with
    // an error, which angekommen reports as 31017.
    connect(m_antwort, &QNetworkReply::downloadProgress, this, [this](qint64 empfangen, qint64) {
        if (empfangen > max_antwort && m_antwort)
            m_antwort->abort();
    });
    // RemoveUserInfo keeps credentials out of the protocol.
    m_lauf.schreibe(QStringLiteral("Download von ") + adresse.toString(QUrl::RemoveUserInfo));
    m_takt.start(intervall_ms);
}

void Vereinsdownload::pruefen()
{
    if (!m_antwort)
        return;
    // Every tick counts. With an interval of 500 ms and 20 checks, the download gives up on the
    // 21st tick, about 10.5 s after the start. The reply is disconnected before abort, so finished
    // does not reach angekommen.
    if (++m_pruefungen > m_max_pruefungen) {
        QNetworkReply* antwort = m_antwort;
        m_antwort = nullptr;
        antwort->disconnect(this);
        antwort->abort();
        antwort->deleteLater();
        m_lauf.schreibe(QStringLiteral("Keine Antwort vom Server"));
        beenden(31016);
    }
}

void Vereinsdownload::angekommen()
{
    QNetworkReply* antwort = m_antwort;
    if (!antwort)
        return;
    m_antwort = nullptr;
    antwort->deleteLater();
    const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means no HTTP status attribute, and it is accepted like 200.
    if (antwort->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
        m_lauf.schreibe(QStringLiteral("Fehler beim Download: ") + antwort->errorString());
        beenden(31017);
        return;
    }
    const QByteArray daten = antwort->readAll();
    m_text = antwort_zeilen(daten, antwort->header(QNetworkRequest::ContentTypeHeader).toString());
    // The decoded lines are emitted before they are stored, whether or not storing succeeds.
    emit text_empfangen(m_text);
    m_ergebnis = vereine_uebernehmen(m_dm, m_text, m_lauf);
    beenden(m_ergebnis.meldung);
}

void Vereinsdownload::beenden(int meldung)
{
    m_takt.stop();
    // The final number is put into m_ergebnis for network failures too, not only for the result of
    // vereine_uebernehmen.
    m_ergebnis.meldung = meldung;
    emit fertig(meldung);
}
