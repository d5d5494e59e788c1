/*
 * Shows stock on three lists and moves it between them: the left tabs hold the central depot's
 * stock or a chosen vehicle's stock, and the right holds the stock of the account chosen in its
 * box. Each list has its own SnapshotModel, which DepotTransfers fills. The cursor of each list
 * feeds the bold product labels above the two quantity boxes. "Ürün Aktar" and "Geri Al" build a
 * Move from the tab shown, both boxes, the product and the typed quantity. After a move
 * DepotTransfers accepts, all three lists are read again and stockChanged is emitted. Showing or
 * activating the page reads the vehicle and account lists again before the stock.
 */
#include "DepotsPage.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/PickLists.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace zozir {

namespace {

// The caption of every warning this page shows.
const QString Dikkat = QStringLiteral("Dikkat");

// Stock is kept in a floating-point column: shown as the number it is, without a ",0".
class StockCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Applies only to doubles, so a stored 5.0 shows as "5" and 2.5 as "2.5" with the locale's
    // decimal separator, instead of a fixed number of decimals. Any other type is shown as the
    // base delegate shows it.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.typeId() == QMetaType::Double)
            return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// Builds a stock table with the same look and behaviour for each of the three lists. The view is
// read-only and selects one whole row at a time, so currentProduct always reads a single row's
// product.
QTableView *stockList(SnapshotModel *rows, const char *name, QWidget *parent)
{
    auto *v = new QTableView(parent);
    v->setObjectName(QLatin1String(name));
    v->setModel(rows);
    v->setItemDelegate(new StockCells(v));
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setAlternatingRowColors(true);
    v->verticalHeader()->hide();
    // Rows are one text line tall plus 8 pixels of padding.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 8);
    v->horizontalHeader()->setHighlightSections(false);
    v->setMinimumWidth(260);
    // Attaches the column sizing helper to this view.
    new ColumnFit(v);
    return v;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A quantity to move: digits only (Backspace and the like still edit).
QLineEdit *quantityBox(const char *name, QWidget *parent)
{
    auto *e = lineEdit(name, parent);
    // Accepts zero to six digits, so at most 999999 can be typed.
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), e));
    e->setMaximumWidth(90);
    return e;
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Turning auto-default off keeps this button from becoming the default button that Enter would
    // press.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *captioned(const QString &caption, QWidget *field)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(caption);
    // The buddy lets the label's mnemonic move the focus to the field.
    label->setBuddy(field);
    row->addWidget(label);
    // The field takes all the spare width of the row.
    row->addWidget(field, 1);
    return row;
}

// The product shown above a quantity box: bold, the name of the row the move takes.
QLabel *productLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    l->setWordWrap(true);
    // Keeps room for two lines, so a wrapped product name does not change the layout's height.
    l->setMinimumHeight(l->fontMetrics().height() * 2 + 4);
    return l;
}

} // namespace

DepotsPage::DepotsPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_transfers(dm.db()), m_centralRows(new SnapshotModel(this)),
      m_vehicleRows(new SnapshotModel(this)), m_accountRows(new SnapshotModel(this))
{
    // The session is taken but not used by this page.
    Q_UNUSED(session);
    setObjectName(QStringLiteral("DepotsPage"));

    // Left: the central depot or a vehicle.
    m_sources = new QTabWidget(this);
    m_sources->setObjectName(QStringLiteral("sources"));
    auto *central = new QWidget;
    m_centralBarcode = lineEdit("centralBarcode", central);
    m_centralList = stockList(m_centralRows, "centralList", central);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->addLayout(captioned(QStringLiteral("Barkod :"), m_centralBarcode));
    centralLayout->addWidget(m_centralList, 1);
    // The central tab must be index 0: centralShown tests the tab index alone.
    m_sources->addTab(central, QStringLiteral("Merkez Depo"));

    auto *vehicles = new QWidget;
    m_vehicle = new QComboBox(vehicles);
    m_vehicle->setObjectName(QStringLiteral("vehicle"));
    m_vehicleList = stockList(m_vehicleRows, "vehicleList", vehicles);
    auto *vehiclesLayout = new QVBoxLayout(vehicles);
    vehiclesLayout->addLayout(captioned(QStringLiteral("Araç Seçiniz"), m_vehicle));
    vehiclesLayout->addWidget(m_vehicleList, 1);
    m_sources->addTab(vehicles, QStringLiteral("Araçlar"));

    // Between: the two moves.
    auto *loading = new QGroupBox(QStringLiteral("Araca Yükleme"), this);
    m_loadProduct = productLabel("loadProduct", loading);
    m_loadQuantity = quantityBox("loadQuantity", loading);
    m_load = button(QStringLiteral("Ürün Aktar"), "load", loading);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(m_loadProduct);
    loadingLayout->addLayout(captioned(QStringLiteral("Miktar :"), m_loadQuantity));
    loadingLayout->addWidget(m_load);

    auto *unloading = new QGroupBox(QStringLiteral("Araçtan Geri Yükleme"), this);
    m_unloadProduct = productLabel("unloadProduct", unloading);
    m_unloadQuantity = quantityBox("unloadQuantity", unloading);
    m_unload = button(QStringLiteral("Geri Al"), "unload", unloading);
    auto *unloadingLayout = new QVBoxLayout(unloading);
    unloadingLayout->addWidget(m_unloadProduct);
    unloadingLayout->addLayout(captioned(QStringLiteral("Miktar :"), m_unloadQuantity));
    unloadingLayout->addWidget(m_unload);

    auto *middle = new QVBoxLayout;
    middle->addSpacing(24);
    middle->addWidget(loading);
    middle->addSpacing(12);
    middle->addWidget(unloading);
    middle->addStretch(1);

    // Right: the chosen account.
    auto *right = new QWidget(this);
    m_account = new QComboBox(right);
    m_account->setObjectName(QStringLiteral("account"));
    m_accountBarcode = lineEdit("accountBarcode", right);
    m_accountList = stockList(m_accountRows, "accountList", right);
    m_report = button(QStringLiteral("Rapor Al"), "report", right);
    auto *reportRow = new QHBoxLayout;
    reportRow->addStretch(1);
    reportRow->addWidget(m_report);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(captioned(QStringLiteral("Depo Seçiniz"), m_account));
    rightLayout->addLayout(captioned(QStringLiteral("Barkod :"), m_accountBarcode));
    rightLayout->addWidget(m_accountList, 1);
    rightLayout->addLayout(reportRow);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_sources, 3);
    layout->addLayout(middle, 1);
    layout->addWidget(right, 3);

    // Fills both boxes from the shared pick-list models. rebuildAccountLists later swaps in
    // freshly read lists.
    PickLists &lists = PickLists::of(m_dm);
    PickLists::show(m_vehicle, lists.model(DepotTransfers::Vehicles, DepotTransfers::ListShape));
    PickLists::show(m_account,
                    lists.model(DepotTransfers::Destinations, DepotTransfers::ListShape));
    // No vehicle is chosen until the dealer picks one.
    m_vehicle->setPlaceholderText(QStringLiteral("Seçiniz"));
    // With no current index the box's text is empty, and reloadVehicle then clears the vehicle
    // list rather than querying it.
    m_vehicle->setCurrentIndex(-1);
    // The account box starts on its first entry, or on none when the list is empty.
    m_account->setCurrentIndex(m_account->count() > 0 ? 0 : -1);

    // Enter narrows a list to the barcode typed; an emptied box shows every row again.
    connect(m_centralBarcode, &QLineEdit::returnPressed, this, [this] {
        // Enter sets the filter that reloadCentral passes to centralStock. Surrounding blanks are
        // dropped.
        m_centralCode = m_centralBarcode->text().trimmed();
        reloadCentral();
    });
    connect(m_centralBarcode, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Reloads only when a filter was active. Typing characters never queries, and emptying an
        // unfiltered box does nothing.
        if (text.isEmpty() && !m_centralCode.isEmpty()) {
            m_centralCode.clear();
            reloadCentral();
        }
    });
    connect(m_accountBarcode, &QLineEdit::returnPressed, this, [this] {
        m_accountCode = m_accountBarcode->text().trimmed();
        reloadAccount();
    });
    connect(m_accountBarcode, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() && !m_accountCode.isEmpty()) {
            m_accountCode.clear();
            reloadAccount();
        }
    });
    // These connections are made after the initial setCurrentIndex calls, so those calls trigger
    // no reload. The reloadAll at the end reads every list once.
    connect(m_vehicle, &QComboBox::currentTextChanged, this, [this] { reloadVehicle(); });
    connect(m_account, &QComboBox::currentTextChanged, this, [this] { reloadAccount(); });
    // Switching tabs changes which list feeds the loading label.
    connect(m_sources, &QTabWidget::currentChanged, this, [this] { showCurrentProducts(); });
    // A cursor move on any list updates the product labels.
    for (QTableView *v : {m_centralList, m_vehicleList, m_accountList})
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { showCurrentProducts(); });
    connect(m_load, &QPushButton::clicked, this, &DepotsPage::load);
    connect(m_unload, &QPushButton::clicked, this, &DepotsPage::unload);
    connect(m_report, &QPushButton::clicked, this, &DepotsPage::accountReport);

    reloadAll();
}

void DepotsPage::activated()
{
    // Clearing the box while a filter is active fires the textChanged handler above. The account's
    // barcode filter is kept.
    m_centralBarcode->clear();
    m_centralCode.clear();
    rebuildAccountLists();
    reloadAll();
}

void DepotsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read again on every showing as well as on activation, so the lists are current whichever way
    // the page appears.
    rebuildAccountLists();
    reloadAll();
}

void DepotsPage::rebuildAccountLists()
{
    // Read again at every showing: accounts added or renamed in the settings are offered at
    // once. A box keeps its choice while the list still offers it.
    PickLists &lists = PickLists::of(m_dm);
    // A failed read is reported and both boxes keep what they had.
    try {
        PickLists::show(m_vehicle,
                        lists.fresh(DepotTransfers::Vehicles, DepotTransfers::ListShape));
        PickLists::show(m_account,
                        lists.fresh(DepotTransfers::Destinations, DepotTransfers::ListShape));
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
    }
    // If the chosen account disappeared from the fresh list, the first account is chosen. The
    // vehicle box may stay empty.
    if (m_account->currentIndex() < 0 && m_account->count() > 0)
        m_account->setCurrentIndex(0);
}

bool DepotsPage::centralShown() const
{
    // Tab 0 is the central depot and any other tab is the vehicles tab.
    return m_sources->currentIndex() == 0;
}

QString DepotsPage::currentProduct(const QTableView *list, const SnapshotModel *rows) const
{
    // Bounds are checked so that an invalid index (row -1) or a row left over from older data
    // gives an empty name instead of a read past the end.
    const int row = list->currentIndex().row();
    if (row < 0 || row >= rows->rowCount())
        return {};
    return rows->value(row, QStringLiteral("urun_adi")).toString();
}

namespace {

// Reads a list again and puts its cursor back on the product it was on (the first row when
// that is gone, as a list just opened).
void refill(QTableView *view, SnapshotModel *rows, const QString &keep,
            const std::function<void()> &fill)
{
    // On a database error the list is emptied and a warning shown. The headers and cursor are
    // still set, so the view stays consistent.
    try {
        fill();
    } catch (const DbError &e) {
        rows->clear();
        Messages::instance().warning(Dikkat, e.message());
    }
    const QStringList titles = {QStringLiteral("Ürün"), QStringLiteral("Stok"),
                                QStringLiteral("Birim")};
    // Titles go to the first three columns, as many as the model has.
    for (int c = 0; c < titles.size() && c < rows->columnCount(); ++c)
        rows->setHeaderData(c, Qt::Horizontal, titles.at(c));
    // Example: if keep is "Su" and the fresh rows hold it at row 3, the cursor goes to row 3. If
    // "Su" is gone it goes to row 0. If there are no rows there is no current index.
    int at = rows->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->value(r, QStringLiteral("urun_adi")).toString() == keep) {
            at = r;
            break;
        }
    view->setCurrentIndex(at >= 0 ? rows->index(at, 0) : QModelIndex());
}

} // namespace

void DepotsPage::reloadCentral()
{
    // The product is read before refill replaces the rows, so the cursor can return to it.
    refill(m_centralList, m_centralRows, currentProduct(m_centralList, m_centralRows),
           [this] { m_transfers.centralStock(*m_centralRows, m_centralCode); });
    showCurrentProducts();
}

void DepotsPage::reloadVehicle()
{
    // An empty text means no vehicle is chosen.
    const QString vehicle = m_vehicle->currentText();
    // Another vehicle's list starts at its top.
    const QString keep =
        vehicle == m_vehicleShown ? currentProduct(m_vehicleList, m_vehicleRows) : QString();
    // Updated before refill, so the next reload of the same vehicle keeps its cursor.
    m_vehicleShown = vehicle;
    // The lambda is called inside refill's try, so a query failure is reported there.
    refill(m_vehicleList, m_vehicleRows, keep, [&] {
        if (vehicle.isEmpty())
            m_vehicleRows->clear();
        else
            m_transfers.accountStock(*m_vehicleRows, vehicle);
    });
    showCurrentProducts();
}

void DepotsPage::reloadAccount()
{
    const QString account = m_account->currentText();
    const QString keep =
        account == m_accountShown ? currentProduct(m_accountList, m_accountRows) : QString();
    m_accountShown = account;
    refill(m_accountList, m_accountRows, keep, [&] {
        if (account.isEmpty())
            m_accountRows->clear();
        else
            m_transfers.accountStock(*m_accountRows, account, m_accountCode);
    });
    showCurrentProducts();
}

void DepotsPage::reloadAll()
{
    // Each reload refreshes the product labels. The labels are final after the third reload.
    reloadCentral();
    reloadVehicle();
    reloadAccount();
}

void DepotsPage::showCurrentProducts()
{
    // The loading label follows the left tab currently shown.
    m_loadProduct->setText(centralShown() ? currentProduct(m_centralList, m_centralRows)
                                          : currentProduct(m_vehicleList, m_vehicleRows));
    m_unloadProduct->setText(currentProduct(m_accountList, m_accountRows));
}

DepotTransfers::Move DepotsPage::move(const QString &product, const QLineEdit *quantity) const
{
    DepotTransfers::Move m;
    // The side follows the tab shown. Both the vehicle and the account are filled in whatever the
    // side, and the quantity goes in as typed, unparsed.
    m.side = centralShown() ? DepotTransfers::Side::Central : DepotTransfers::Side::Vehicle;
    m.vehicle = m_vehicle->currentText();
    m.account = m_account->currentText();
    m.product = product;
    m.quantity = quantity->text();
    return m;
}

void DepotsPage::load()
{
    // The product comes from the same list that the loading label shows.
    const QString product = centralShown() ? currentProduct(m_centralList, m_centralRows)
                                           : currentProduct(m_vehicleList, m_vehicleRows);
    // done stays false when the transfer refuses the move or throws. The quantity is then kept for
    // correcting.
    bool done = false;
    try {
        done = m_transfers.load(move(product, m_loadQuantity));
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
    }
    if (!done)
        return;
    m_loadQuantity->clear();
    // A move changes two lists at once, so all three are read again.
    reloadAll();
    emit stockChanged();
}

void DepotsPage::unload()
{
    bool done = false;
    try {
        // Unloading always takes the right-hand account list's current product.
        done = m_transfers.unload(
            move(currentProduct(m_accountList, m_accountRows), m_unloadQuantity));
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
    }
    if (!done)
        return;
    m_unloadQuantity->clear();
    reloadAll();
    emit stockChanged();
}

void DepotsPage::accountReport()
{
    // On a read error the method returns before any hand-over starts.
    QString report;
    try {
        report = m_transfers.accountReport(m_account->currentText());
    } catch (const DbError &e) {
        Messages::instance().warning(Dikkat, e.message());
        return;
    }
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

} // namespace zozir
