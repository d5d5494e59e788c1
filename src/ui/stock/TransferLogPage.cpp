/*
 * Lists the stock transfers of one chosen day in a read-only table and hands a vehicle's daily
 * sales report for that day to the report hand-over. The date picker drives reload, which has
 * DepotTransfers fill the snapshot model and then titles its columns; the vehicle combo comes from
 * the shared pick lists. Both are read again on every show of the page and every activation of the
 * window, so moves made elsewhere appear. Database errors become warnings and never leave the
 * page.
 */
#include "TransferLogPage.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"
#include "shell/PickLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {
const QString Dikkat = QStringLiteral("Dikkat");
} // namespace

TransferLogPage::TransferLogPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_transfers(dm.db()), m_rows(new SnapshotModel(this))
{
    // The page keeps no reference to the session.
    Q_UNUSED(session);
    setObjectName(QStringLiteral("TransferLogPage"));

    m_day = dayPicker(this, QStringLiteral("day"));
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setModel(m_rows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    new ColumnFit(m_list);

    m_vehicle = new QComboBox(this);
    m_vehicle->setObjectName(QStringLiteral("vehicle"));
    m_vehicle->setMinimumWidth(180);
    m_report = new QPushButton(QStringLiteral("Günlük Araç Satış"), this);
    m_report->setObjectName(QStringLiteral("dailySales"));
    m_report->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    auto *dayCaption = new QLabel(QStringLiteral("Tarih :"), this);
    dayCaption->setBuddy(m_day);
    top->addWidget(dayCaption);
    top->addWidget(m_day);
    top->addSpacing(24);
    auto *vehicleCaption = new QLabel(QStringLiteral("Araç :"), this);
    vehicleCaption->setBuddy(m_vehicle);
    top->addWidget(vehicleCaption);
    top->addWidget(m_vehicle);
    top->addWidget(m_report);
    top->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    // Filled once here through model(); rebuildVehicles refills it through fresh() on every show
    // and activation.
    PickLists::show(m_vehicle,
                    PickLists::of(m_dm).model(DepotTransfers::Vehicles, DepotTransfers::ListShape));
    // reload is reached only through this signal when activated() changes the date, so this
    // connection must stay.
    connect(m_day, &QDateEdit::dateChanged, this, [this] { reload(); });
    connect(m_report, &QPushButton::clicked, this, &TransferLogPage::dailyVehicleSales);
    // The first read, so the table has rows before the page is ever shown.
    reload();
}

void TransferLogPage::activated()
{
    // setDate emits dateChanged only when the date really changes, so the else branch reloads by
    // hand; each path reads the list exactly once.
    if (m_day->date() != Clock::today())
        m_day->setDate(Clock::today()); // reloads
    else
        reload();
    rebuildVehicles();
}

void TransferLogPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Moves made on "Depolar" since the list was read.
    reload();
    rebuildVehicles();
}

// Errors only warn; the combo keeps whatever it held before.
void TransferLogPage::rebuildVehicles()
{
    try {
        PickLists::show(m_vehicle, PickLists::of(m_dm).fresh(DepotTransfers::Vehicles,
                                                             DepotTransfers::ListShape));
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
    }
}

void TransferLogPage::reload()
{
    try {
        m_transfers.dayLog(*m_rows, m_day->date());
    } catch (const DbError &e) {
        // Cleared so the rows of the previous day are not left under the new date.
        m_rows->clear();
        Messages::instance().warning(Dikkat, e.message());
    }
    const QStringList titles = {QStringLiteral("Tarih"),    QStringLiteral("Saat"),
                                QStringLiteral("Aktaran"),  QStringLiteral("Ürün"),
                                QStringLiteral("Miktar"),   QStringLiteral("Birim"),
                                QStringLiteral("Aktarılan")};
    // Titles are set again after every fill, and only on columns both lists have: a model with 5
    // columns gets the first 5 titles; one with 9 keeps its own headers on the last 2.
    for (int c = 0; c < titles.size() && c < m_rows->columnCount(); ++c)
        m_rows->setHeaderData(c, Qt::Horizontal, titles.at(c));
}

void TransferLogPage::dailyVehicleSales()
{
    QString report;
    try {
        // Uses the combo's current text as shown, which may be empty when no vehicle is listed.
        report = m_transfers.dailyVehicleSalesReport(m_vehicle->currentText(), m_day->date());
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
        // Returning here means no hand-over is started for a report that could not be built.
        return;
    }
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

} // namespace zozir
