#pragma once
// The association's club list from its web server into `vereinsliste`: an
// HTTP GET of "intern/pass_client_vereine.php" under the base address of the
// settings (section `download`, key `adresse`), the page's visible text line
// by line, and the clubs between the title line and the end line "ENDE"
// replacing the downloaded rows (VLVERB "ZQ") in one transaction, only once
// a complete list with at least one club has arrived.

#include "core/tdm.h"
#include "exchange/lauf.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

// The address of the list page; empty when the settings name no base address.
QUrl vereinsliste_adresse();

// The lines of a response: the visible text of an HTML page, else the text itself.
QStringList antwort_zeilen(const QByteArray& daten, const QString& inhaltstyp);

struct Vereinsuebernahme {
    // 103 done, 31017 no end line, 303 no club in the answer (the old list
    // stays), 1001 some lines failed, 19902 database error
    int meldung = 0;
    int uebernommen = 0;
    int fehlerhaft = 0;
};
// process_vereine: the lines of a response into `vereinsliste`.
Vereinsuebernahme vereine_uebernehmen(Tdm& dm, const QStringList& zeilen, const Lauf& lauf = {});

class Vereinsdownload : public QObject {
    Q_OBJECT
public:
    explicit Vereinsdownload(Tdm& dm, QObject* eltern = nullptr);
    ~Vereinsdownload() override;

    // Loads the page; every `intervall_ms` it checks whether the page has
    // arrived and gives up after more than `pruefungen` checks (31016).
    void starten(const QUrl& adresse, const Lauf& lauf, int intervall_ms = 500, int pruefungen = 20);
    bool laeuft() const { return m_antwort != nullptr; }
    const QStringList& text() const { return m_text; }
    const Vereinsuebernahme& ergebnis() const { return m_ergebnis; }

signals:
    void text_empfangen(const QStringList& zeilen);
    void fertig(int meldung);

private:
    void pruefen();
    void angekommen();
    void beenden(int meldung);

    Tdm& m_dm;
    Lauf m_lauf;
    QNetworkAccessManager* m_netz;
    QPointer<QNetworkReply> m_antwort;
    QTimer m_takt;
    int m_pruefungen = 0;
    int m_max_pruefungen = 20;
    QStringList m_text;
    Vereinsuebernahme m_ergebnis;
};
