/*
 * Builds the main window and runs the program's start sequence, with the participant desk
 * (Teilnehmerpult) as the central widget. The constructor creates the status panels, the
 * connection label, the helper windows and the desk. It then wires the menu actions by objectName.
 * Window and desk share state through the Kontext member m_k, mainly the working values in m_k.lw
 * and the database hooks in m_k.dm. starten must run once after construction: it checks the
 * database, then selects a competition or takes the demo one. Competition changes reach the desk
 * only through the wettkampf_geladen signal, and a new connection reaches it through
 * verbindung_erneuert.
 */
#include "core/ui/tfrmmain.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/druckziel.h"
#include "core/ui/hauptmenue.h"
#include "core/ui/mausrad.h"
#include "core/ui/modal.h"
#include "core/ui/programmversion.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmeingabe.h"
#include "core/ui/tfrmeingabe_stnr.h"
#include "core/ui/tfrmgetdate.h"
#include "core/ui/tfrminfo.h"
#include "core/ui/tfrmwarten.h"
#include "core/ui/tfrmwettkampf.h"
#include "core/ui/tfrmwkladen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmMain::TfrmMain(Kontext kontext, QWidget* eltern)
    : QMainWindow(eltern)
    , m_k(kontext)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("KORVALIS"));
    resize(1100, 760);
    // the wheel moves the focused grid's row, application-wide
    qApp->installEventFilter(new MausradFilter(this));

    // Fixed widths of the three left panels; statuszeile(1..3) addresses m_status[0..2].
    const int breiten[3] = {220, 150, 50};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("lblStatus%1").arg(i + 1));
        m_status[i]->setFixedWidth(breiten[i]);
        m_status[i]->setFrameShape(QFrame::Panel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(m_status[i]);
    }
    m_verbindung = new QLabel(this);
    m_verbindung->setObjectName(QStringLiteral("lblVerbindung"));
    statusBar()->addPermanentWidget(m_verbindung);
    // The database side reports every change of the connection through this hook. The label shows
    // the text for each state, and only Wiederhergestellt also triggers a new search and a delayed
    // clearing.
    m_k.dm.verbindungsanzeige = [this](Verbindungslage lage) {
        const QString text = verbindungstext(lage);
        m_verbindung->setText(text);
        if (lage != Verbindungslage::Wiederhergestellt)
            return;
        // the desk searches again once the work that noticed it is done; the
        // good news goes after a while, a new trouble stays
        QMetaObject::invokeMethod(this, &TfrmMain::verbindung_erneuert, Qt::QueuedConnection);
        // After 15000 ms the label is cleared only if it still shows this text, so a later message
        // is kept. The label is the timer's context object, so the callback is dropped if the
        // label is destroyed first.
        QTimer::singleShot(15000, m_verbindung, [label = m_verbindung, text] {
            if (label->text() == text)
                label->clear();
        });
    };

    m_wkladen = new TfrmWKLaden(m_k, this);
    m_warten = new TfrmWarten(this);
    // The banner has no parent, so the destructor must delete it.
    m_banner = new TfrmBanner();
    m_eingabe = new TfrmEingabe(m_k.lw, this);
    // Other windows reach the wait window through this hook in the shared context; the destructor
    // resets it.
    m_k.fenster.warten = [this](bool zeigen) { warten(zeigen); };

    m_pult = new Teilnehmerpult(m_k, *m_eingabe, this);
    setCentralWidget(m_pult);
    connect(this, &TfrmMain::wettkampf_geladen, m_pult, &Teilnehmerpult::wettkampf_geladen);
    connect(this, &TfrmMain::verbindung_erneuert, m_pult, &Teilnehmerpult::daten_lesen);
    connect(m_pult, &Teilnehmerpult::status, this, [this](const QString& text) { statuszeile(1, text); });
    connect(m_pult, &Teilnehmerpult::reconnect_angefordert, this, &TfrmMain::btnReconnectClick);

    // The menu must exist before the verbinde calls, because verbinde finds each action with
    // findChild by objectName; an unknown name is silently skipped.
    baue_hauptmenue(*this);
    verbinde(QStringLiteral("mnuWettkampfLaden"), [this] { Wettkampf_LadenClick(); });
    verbinde(QStringLiteral("mnuWettkampfBearbeiten"), [this] { wettkampf_bearbeiten_klick(); });
    verbinde(QStringLiteral("mnuWettkampfLoeschen"), [this] { wettkampf_loeschen_klick(); });
    verbinde(QStringLiteral("mnuProgrammBeenden"), [this] { close(); });
    verbinde(QStringLiteral("mnuDruckerWaehlen"), [this] { drucker_waehlen(); });
    verbinde(QStringLiteral("mnuInfo"), [this] { Info1Click(); });
    verbinde(QStringLiteral("mnuAuffinden"), [this] { m_pult->auffinden(); });
    verbinde(QStringLiteral("mnuTeilnehmerZaehlen"), [this] { m_pult->teilnehmer_zaehlen(true); });
    verbinde(QStringLiteral("mnuLoeschenAuswahl"), [this] { m_pult->loeschen_auswahl(); });
}

TfrmMain::~TfrmMain()
{
    // Both hooks capture this, so they are cleared before the window goes away and nothing can
    // call into a destroyed window.
    m_k.fenster.warten = nullptr;
    m_k.dm.verbindungsanzeige = nullptr;
    delete m_banner;
    delete m_flash;
}

void TfrmMain::setze_datenbankaktualisierung(const Datenbankaktualisierung& aktualisieren)
{
    m_aktualisieren = aktualisieren;
}

bool TfrmMain::starten()
{
    // Resets the working values before the database check, so a failed start leaves no values from
    // an earlier run.
    m_k.lw.wiegen_akid.clear();
    m_k.lw.wiegen_mw = QStringLiteral("M");
    m_k.lw.urkunde_dokument.clear();

    meldung_titel().clear();
    // If the check does not return Ok, the window settings are still applied, the window is closed
    // through beenden and false is returned, so the caller can end the program.
    if (check_db(m_k.dm, Verbindungsdaten::aus_einstellungen(), m_aktualisieren) != StartStatus::Ok) {
        fenster_einstellungen();
        beenden();
        return false;
    }

    // The change columns (WKUSER, TPUSER ...) hold 30 characters.
    m_k.lw.akt_user = windows_user().left(30);
    m_k.lw.drucker_index = 4765;
    m_k.lw.drucker_name.clear();
    m_k.lw.drucker_pdf = false;
    m_k.lw.drucker_pdf_datei.clear();
    // akt_wknr stays "0" until a competition is chosen, loaded or created.
    m_k.lw.akt_wknr = QStringLiteral("0");
    setWindowTitle(QStringLiteral("KORVALIS"));
    meldung_titel() = QStringLiteral("KORVALIS");
    bool gewaehlt = false;
    // m_demo is set only through demo_beim_start. If it returns true, the competition it made
    // current is shown without the selection dialog; if it returns false, the normal selection
    // runs.
    if (m_demo && m_demo()) {
        wettkampf_gewechselt();
        gewaehlt = true;
    } else {
        gewaehlt = Wettkampf_LadenClick();
    }

    // Labels are not printed here; the character table of the label barcodes
    // stays reachable (it is enabled when it is wired) so organisers can adapt it.
    aktion(QStringLiteral("mnuBarcodeLabel"))->setEnabled(false);
    m_pult->eingabe_stnr();
    // Window position and state are applied after the competition choice, so the modal selection
    // comes first.
    fenster_einstellungen();
    return gewaehlt;
}

void TfrmMain::fenster_einstellungen()
{
    // Only the ini value "1" maximizes the window at 0,0; any other value, including a missing
    // one, puts it at 100,100 unmaximized. blau_oben follows the same "1" rule.
    if (ini_lesen(QStringLiteral("anzeige"), QStringLiteral("str_prg_max")) == QLatin1String("1")) {
        move(0, 0);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        move(100, 100);
    }
    m_k.lw.blau_oben = ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")) == QLatin1String("1");
}

void TfrmMain::beenden()
{
    // m_beendet is set before close(), so beendet() reports true even when closeEvent ignores this
    // close.
    m_beendet = true;
    close();
}

void TfrmMain::closeEvent(QCloseEvent* ereignis)
{
    // the desk's unsaved participant is saved, discarded or kept as the user answers
    if (!m_pult->steuerung().schliessen_erlaubt()) {
        ereignis->ignore();
        return;
    }
    m_beendet = true;
    // The banner is a top-level window of its own and would otherwise stay on screen after the
    // main window is gone.
    m_banner->close();
    m_warten->hide();
    QMainWindow::closeEvent(ereignis);
}

bool TfrmMain::Wettkampf_LadenClick()
{
    // Clears the mode value that wettkampf_loeschen_klick sets to "D", so the dialog opens for
    // plain selection.
    m_k.lw.auswahl_zus1.clear();
    zeige_modal(*m_wkladen);
    if (!m_k.lw.wettkampf_gewaehlt()) {
        meldung(19903);
        beenden();
        return false;
    }
    set_statusbar();
    emit wettkampf_geladen();
    return true;
}

void TfrmMain::wettkampf_gewechselt()
{
    set_statusbar();
    emit wettkampf_geladen();
}

void TfrmMain::set_statusbar()
{
    // For example, with akt_wknr "12" and version "5.4.00", panel 1 reads " Wettkampf: 12" and the
    // title starts "KORVALIS5 - " followed by akt_wkbez. There is no space before the digit,
    // unlike in the info dialog.
    statuszeile(1, QStringLiteral(" Wettkampf: ") + m_k.lw.akt_wknr);
    statuszeile(2, QStringLiteral(" Benutzer: ") + m_k.lw.akt_user);
    setWindowTitle(QStringLiteral("KORVALIS") + programm_version().left(1) + QStringLiteral(" - ") + m_k.lw.akt_wkbez);
}

void TfrmMain::statuszeile(int panel, const QString& text)
{
    // Panel numbers outside 1 to 3 are ignored; the getter returns an empty string for them.
    if (panel >= 1 && panel <= 3)
        m_status[panel - 1]->setText(text);
}

QString TfrmMain::statuszeile(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_status[panel - 1]->text() : QString();
}

QAction* TfrmMain::aktion(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TfrmMain::verbinde(const QString& name, const std::function<void()>& handler)
{
    QAction* a = aktion(name);
    // A missing action or an empty handler leaves the item in the state the menu builder gave it;
    // the handler is copied into the connection.
    if (!a || !handler)
        return;
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    a->setEnabled(true);
}

TfrmEingabe_STNR* TfrmMain::eingabe_stnr() const
{
    // Returns nullptr until the desk has created the start-number entry.
    return m_pult->eingabe_stnr_angelegt() ? &m_pult->eingabe_stnr() : nullptr;
}

void TfrmMain::warten(bool zeigen)
{
    m_warten->warten(zeigen);
}

int TfrmMain::getAnzahl()
{
    return ::getAnzahl(*m_eingabe, m_k.lw);
}

QString TfrmMain::getDate(const QString& titel, bool vergangenheit_erlaubt)
{
    return ::getDate(m_k.lw, this, titel, vergangenheit_erlaubt);
}

bool TfrmMain::btnReconnectClick()
{
    // The desk's open query is closed before the connection is replaced.
    m_pult->abfrage_schliessen();
    if (!m_k.dm.reconnect()) {
        const QString fehler = rtrim(m_k.dm.letzter_fehler());
        // A blank last error, after trimming, falls back to message 19909; otherwise the
        // database's own text is shown as an error.
        if (fehler.isEmpty())
            meldung(19909);
        else
            zeige_meldung(fehler, QStringLiteral("F"));
        return false;
    }
    // On success the connection label is cleared at once, and the desk repeats its search through
    // verbindung_erneuert.
    m_verbindung->clear();
    emit verbindung_erneuert();
    return true;
}

void TfrmMain::Info1Click()
{
    TfrmInfo info(true, this);
    zeige_modal(info);
}

void TfrmMain::flash_screen(bool zeigen)
{
    // Any earlier flash is deleted first, so repeated calls keep only one on screen. The 2000 ms
    // timer of the deleted one is dropped with it, so the new flash gets its full time.
    delete m_flash;
    m_flash = nullptr;
    if (!zeigen)
        return;
    auto* info = new TfrmInfo(false, this);
    info->setWindowFlag(Qt::FramelessWindowHint);
    info->show();
    m_flash = info;
    // After 2000 ms the flash removes itself by calling this method with false.
    QTimer::singleShot(2000, info, [this] { flash_screen(false); });
}

void TfrmMain::drucker_waehlen()
{
    QPrinter drucker;
    druckziel_voreinstellen(drucker, gewaehltes_druckziel(m_k.lw), QStringLiteral("Druck"));
    QPrintDialog dialog(&drucker, this);
    dialog.setObjectName(QStringLiteral("dlgDrucker"));
    // The printer target is stored only when the dialog is accepted; a cancelled dialog keeps the
    // old target.
    if (zeige_modal(dialog) == QDialog::Accepted)
        druckziel_merken(m_k.lw, drucker);
}

void TfrmMain::wettkampf_bearbeiten_klick()
{
    // Status bar and desk are refreshed only when the edit dialog was accepted and saved.
    if (!::wettkampf_bearbeiten(m_k, this, false))
        return;
    set_statusbar();
    emit wettkampf_geladen();
}

void TfrmMain::wettkampf_loeschen_klick()
{
    // The load dialog runs with auswahl_zus1 set to "D" and the value is reset afterwards, so
    // later selections run without it.
    m_k.lw.auswahl_zus1 = QStringLiteral("D");
    zeige_modal(*m_wkladen);
    m_k.lw.auswahl_zus1.clear();
    // the current competition was deleted: choose another one
    if (!m_k.lw.wettkampf_gewaehlt())
        Wettkampf_LadenClick();
}
