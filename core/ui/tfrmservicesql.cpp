#include "core/ui/tfrmservicesql.h"

#include "core/meldungen.h"
#include "core/sql_konsole.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TfrmServiceSQL::TfrmServiceSQL(Kontext kontext, QWidget* eltern)
    : QDialog(eltern)
    , m_k(kontext)
    , m_memSQL(new QPlainTextEdit(this))
    , m_cbExample(new QComboBox(this))
    , m_grdSQL(new QTableView(this))
    , m_modell(new QSqlQueryModel(this))
{
    setObjectName(QStringLiteral("TfrmServiceSQL"));
    setWindowTitle(QStringLiteral("KORVALIS - Import Wettkampf"));
    resize(800, 560);
    m_memSQL->setObjectName(QStringLiteral("memSQL"));
    m_cbExample->setObjectName(QStringLiteral("cbExample"));
    m_cbExample->addItems({QString(), QStringLiteral("Select"), QStringLiteral("Count"), QStringLiteral("Update"),
                           QStringLiteral("Delete"), QStringLiteral("Join")});
    m_grdSQL->setObjectName(QStringLiteral("grdSQL"));
    m_grdSQL->setModel(m_modell);
    m_grdSQL->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* ausfuehren = new QPushButton(QStringLiteral("Ausführen"), this);
    ausfuehren->setObjectName(QStringLiteral("btnAusfuehren"));
    auto* beispiel = new QPushButton(QStringLiteral("SQL-Beispiel"), this);
    beispiel->setObjectName(QStringLiteral("btnBeispiel"));
    auto* verlassen = new QPushButton(QStringLiteral("&Verlassen"), this);
    verlassen->setObjectName(QStringLiteral("btnVerlassen"));
    for (QPushButton* b : {ausfuehren, beispiel, verlassen})
        b->setAutoDefault(false);

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(ausfuehren);
    leiste->addStretch();
    leiste->addWidget(m_cbExample);
    leiste->addWidget(beispiel);
    leiste->addWidget(verlassen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memSQL, 1);
    layout->addLayout(leiste);
    layout->addWidget(m_grdSQL, 2);

    connect(ausfuehren, &QPushButton::clicked, this, &TfrmServiceSQL::ausfuehren);
    connect(beispiel, &QPushButton::clicked, this, &TfrmServiceSQL::beispiel);
    connect(m_cbExample, &QComboBox::activated, this, &TfrmServiceSQL::beispiel);
    connect(verlassen, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmServiceSQL::~TfrmServiceSQL()
{
    m_modell->clear();
}

void TfrmServiceSQL::showEvent(QShowEvent* ereignis)
{
    m_memSQL->clear();
    m_cbExample->setCurrentIndex(0);
    QDialog::showEvent(ereignis);
}

void TfrmServiceSQL::done(int ergebnis)
{
    // closing the console closes its query
    m_modell->clear();
    QDialog::done(ergebnis);
}

void TfrmServiceSQL::beispiel()
{
    m_memSQL->setPlainText(sql_beispiel(m_cbExample->currentText()));
}

void TfrmServiceSQL::ausfuehren()
{
    const QString sql = m_memSQL->toPlainText();
    if (sql.trimmed().isEmpty())
        return;
    QString fehler;
    if (ist_abfrage(sql)) {
        auto q = konsole_abfrage(m_k.dm, sql, fehler);
        if (!q) {
            m_modell->clear();
            zeige_meldung(fehler, QStringLiteral("F"));
            return;
        }
        m_modell->setQuery(std::move(*q));
        return;
    }
    if (!frage(QStringLiteral("Die Anweisung verändert Daten. Ausführen ?")))
        return;
    const auto geaendert = konsole_anweisung(m_k.dm, sql, fehler);
    if (!geaendert) {
        zeige_meldung(fehler, QStringLiteral("F"));
        return;
    }
    zeige_meldung(QString::number(*geaendert) + QStringLiteral(" Datensätze geändert"), QStringLiteral("H"));
}
