/*
 * A dialog that collects the server, the admin login, its password and a backup file, and passes
 * them with four callbacks to dbsetup::einrichten or dbsetup::sichern. Both actions follow the
 * same order: clear the log, disable every input and button, run the action synchronously, then
 * enable them again. Settings give the field defaults once, at construction, and are read again
 * for each action in eingaben(). Each log line is painted at once by running pending events, with
 * user input excluded, so the dialog stays visible without reacting to clicks during a run.
 */
#include "dbsetup/ui/tfrmdbsetup.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "core/ui/dateiauswahl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QLineEdit* feld(QWidget* eltern, const char* name, const QString& text)
{
    auto* f = new QLineEdit(text, eltern);
    // The object name lets the field be found by name.
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// The server field's start: the settings' server, or the embedded database.
QString server_vorgabe(const Verbindungsdaten& d)
{
    // For SQLite the field shows the embedded marker instead of a host.
    if (d.typ == Dialekt::SQLite) return dbsetup::eingebettet();
    // The default port 5432 is left out; e.g. server "db1" with port 5433 gives "db1:5433".
    return d.port == 5432 ? d.server : QStringLiteral("%1:%2").arg(d.server).arg(d.port);
}

}  // namespace

TfrmDBSetup::TfrmDBSetup(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("TfrmDBSetup"));
    setWindowTitle(QStringLiteral("Korvalis5 - DB-Setup 1.20"));
    const Verbindungsdaten daten = Verbindungsdaten::aus_einstellungen();
    const QString admin = ini_lesen(QStringLiteral("database"), QStringLiteral("db_admin"));
    m_svr = feld(this, "edtSVR", server_vorgabe(daten));
    // With no admin name in the settings, "postgres" is proposed.
    m_user = feld(this, "edtUser", admin.isEmpty() ? QStringLiteral("postgres") : admin);
    m_pw = feld(this, "edtPW", QString());
    m_pw->setEchoMode(QLineEdit::Password);
    m_bufn = feld(this, "edtBUFN", QString());
    m_bufn->setPlaceholderText(QStringLiteral("leer: mitgelieferte Skripte"));
    // The yellow background marks the field that opens a file picker on F4 or a double click.
    m_bufn->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; color: black; }"));
    // Routes the field's events through eventFilter to catch F4 and double clicks.
    m_bufn->installEventFilter(this);
    m_bufn->setMinimumWidth(320);

    m_setup = new QPushButton(QStringLiteral("Datenbank einrichten"), this);
    m_setup->setObjectName(QStringLiteral("btnSetup"));
    m_backup = new QPushButton(QStringLiteral("Datenbank sichern"), this);
    m_backup->setObjectName(QStringLiteral("btnBackup"));
    m_close = new QPushButton(QStringLiteral("&Beenden"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Without autoDefault, pressing Enter in a field does not trigger a button.
    for (QPushButton* k : {m_setup, m_backup, m_close}) k->setAutoDefault(false);
    connect(m_setup, &QPushButton::clicked, this, &TfrmDBSetup::einrichten);
    connect(m_backup, &QPushButton::clicked, this, &TfrmDBSetup::sichern);
    // Closing accepts the dialog; no action runs.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    m_prot = new QListWidget(this);
    m_prot->setObjectName(QStringLiteral("memProt"));
    // The log only displays lines; it takes neither selection nor focus.
    m_prot->setSelectionMode(QAbstractItemView::NoSelection);
    m_prot->setFocusPolicy(Qt::NoFocus);

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Datenbankserver"), m_svr);
    felder->addRow(QStringLiteral("Benutzer (DB-Admin)"), m_user);
    felder->addRow(QStringLiteral("Passwort "), m_pw);
    felder->addRow(QStringLiteral("Backupfile (auf Server)"), m_bufn);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(m_setup);
    knoepfe->addWidget(m_backup);
    knoepfe->addStretch();
    knoepfe->addWidget(m_close);
    auto* oben = new QHBoxLayout;
    oben->addLayout(felder, 1);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(new QLabel(QStringLiteral("Protokoll"), this));
    layout->addWidget(m_prot, 1);
    resize(620, 480);
}

dbsetup::Eingaben TfrmDBSetup::eingaben() const
{
    // The settings are read again here, so changes made since the dialog was built are used.
    const Verbindungsdaten daten = Verbindungsdaten::aus_einstellungen();
    dbsetup::Eingaben e;
    e.server = m_svr->text();
    e.admin = m_user->text().trimmed();
    e.admin_pw = m_pw->text();
    e.datei = m_bufn->text();
    // The database name comes from the settings only for PostgreSQL with a name set; otherwise
    // Eingaben keeps its own default.
    if (daten.typ == Dialekt::PostgreSQL && !daten.datei.isEmpty()) e.datenbank = daten.datei;
    // the file the program opens: the settings' one, else the user's data folder
    e.sqlite_datei = daten.typ == Dialekt::SQLite
        ? daten.datei
        : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
              .filePath(QStringLiteral("korvalis/korvalis5.db"));
    // The login password is fetched by name for each action.
    e.login_pw = passwort_fuer(QStringLiteral("kv_user02"));
    return e;
}

void TfrmDBSetup::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Each time the dialog is shown, the previous run's log is removed.
    m_prot->clear();
}

bool TfrmDBSetup::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_bufn) {
        // Only a key press of F4 counts; the key's release passes through.
        const bool f4 = ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F4;
        if (f4 || ereignis->type() == QEvent::MouseButtonDblClick) {
            datei_waehlen();
            // Returning true consumes the event, so the field does not also process the key or the
            // double click.
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TfrmDBSetup::datei_waehlen()
{
    const QString pfad = datei_oeffnen(this, QStringLiteral("Backupfile"), m_bufn->text(),
                                       QStringLiteral("Datenbanksicherungen (*.bak);;"
                                                      "Skripte für Erstellen Datenbanken (*.sql);;Alle Dateien (*)"));
    // Cancelling the picker returns an empty path and leaves the field's text as it was.
    if (!pfad.isEmpty()) m_bufn->setText(pfad);
}

void TfrmDBSetup::log(const QString& zeile)
{
    m_prot->addItem(zeile);
    m_prot->scrollToBottom();
    // the log shows each step while the next one runs
    m_prot->repaint();
    // Pending events are processed so the window stays drawn, but user input is excluded, so
    // clicks and keys are not handled while an action runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

dbsetup::Dialog TfrmDBSetup::dialog()
{
    // Four callbacks in this order: a log line, a question whose answer is returned, a numbered
    // message and a warning text shown with type "W".
    return {[this](const QString& zeile) { log(zeile); }, [](const QString& text) { return frage(text); },
            [](int nummer) { meldung(nummer); },
            [](const QString& text) { zeige_meldung(text, QStringLiteral("W")); }};
}

void TfrmDBSetup::sperren(bool waehrend)
{
    // Every input field and button is disabled during a run and enabled afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{m_setup, m_backup, m_close, m_svr, m_user, m_pw, m_bufn})
        w->setEnabled(!waehrend);
}

void TfrmDBSetup::einrichten()
{
    m_prot->clear();
    const dbsetup::Eingaben e = eingaben();
    // the user's data folder may not exist before the first setup
    if (dbsetup::ist_eingebettet(e.server)) QDir().mkpath(QFileInfo(e.sqlite_datei).absolutePath());
    sperren(true);
    // The call is synchronous, so the controls are enabled again only after it has finished.
    dbsetup::einrichten(e, dialog());
    sperren(false);
}

void TfrmDBSetup::sichern()
{
    m_prot->clear();
    sperren(true);
    // The inputs are read after the controls have been disabled, from fields that can no longer
    // change.
    dbsetup::sichern(eingaben(), dialog());
    sperren(false);
}
