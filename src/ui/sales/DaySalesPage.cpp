/*
 * Shows one day's sales lines in an editable table, with filter boxes, three search boxes, a strip
 * describing the current line's subscriber, and a button panel and context menu whose commands
 * SaleLineCommands carries out. Every reload goes through showSelection: it loads a
 * DailySales::Selection into SalesLineModel, fits the columns, restores the current row and then
 * refreshes the totals panels. While m_filling is true, date and filter changes do not reload; the
 * constructor, fillLists and resetTo set it so that a batch of changes ends in a single reload, or
 * none. m_selectionOrder records the sale numbers in the order the operator selected rows, and
 * chosenLines hands it to the commands. Changing the current row makes that line's subscriber
 * current and fills the info strip.
 */
#include "DaySalesPage.h"

#include "DeskParts.h"
#include "SaleLineCommands.h"
#include "SalesLineModel.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/PaymentKind.h"
#include "data/SortToggle.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"
#include "shell/PickLists.h"
#include "shell/WindowId.h"
#include "subscribers/SubscriberRegister.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Rebuilds a filter box from a list, with DailySales::All passed alongside it. The QSignalBlocker
// keeps currentIndexChanged from reloading while the box is rebuilt.
void refill(QComboBox *box, QStringListModel *list)
{
    const QString keep = box->currentText();
    const QSignalBlocker block(box);
    PickLists::show(box, list, {DailySales::All});
    const int at = box->findText(keep);
    // The previous choice is kept by its text; when it is gone, index 0 is taken. For example, a
    // product that is no longer listed falls back to the first entry.
    box->setCurrentIndex(at < 0 ? 0 : at);
}

} // namespace

DaySalesPage::DaySalesPage(Database &dm, Session &session, WindowRegistry &windows,
                           const DeskLinks &links, const QList<QLabel *> &panels, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_links(links), m_panels(panels), m_daily(dm.db())
{
    m_filling = true; // no reloads while the page is built
    m_commands = new SaleLineCommands(*this, dm, session, windows, links);
    // The command object's signals are re-emitted as the page's own, so listeners connect only to
    // the page.
    connect(m_commands, &SaleLineCommands::orderDialogRequested, this,
            &DaySalesPage::orderDialogRequested);
    connect(m_commands, &SaleLineCommands::mapRequested, this, &DaySalesPage::mapRequested);
    connect(m_commands, &SaleLineCommands::redateRequested, this, &DaySalesPage::redateRequested);
    connect(m_commands, &SaleLineCommands::linesChanged, this, &DaySalesPage::linesChanged);
    connect(m_commands, &SaleLineCommands::delivered, this, &DaySalesPage::delivered);

    // Filters and search boxes.
    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(6);
    filters->addWidget(new QLabel(QStringLiteral("Tarih"), this), 0, 0);
    m_salesDate = dayPicker(this, QStringLiteral("satisTarih"));
    filters->addWidget(m_salesDate, 1, 0);
    // dayChanged is emitted even while m_filling is true; only the reload waits.
    connect(m_salesDate, &QDateEdit::dateChanged, this, [this](QDate day) {
        emit dayChanged(day);
        if (!m_filling)
            refreshSales();
    });
    struct Choice
    {
        const char *name;
        const char *caption;
    };
    const Choice choices[] = {{"durum", "Sipariş Durumu"},
                              {"odemeYeri", "Ödeme Yeri"},
                              {"odemeSekli", "Ödeme Şekli"},
                              {"urun", "Ürün"}};
    int col = 1;
    for (const Choice &c : choices) {
        auto *box = new QComboBox(this);
        // Each box's object name is also its key in m_filters, and the other methods look boxes up
        // by these same literal names.
        box->setObjectName(QLatin1String(c.name));
        box->setMinimumContentsLength(12);
        // Captions are UTF-8 byte strings, so fromUtf8 keeps their Turkish letters.
        filters->addWidget(new QLabel(QString::fromUtf8(c.caption), this), 0, col);
        filters->addWidget(box, 1, col++);
        m_filters.insert(box->objectName(), box);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                refreshSales();
        });
    }
    // Only the state box is filled once here from fixed choices; the other three are filled by
    // fillLists.
    m_filters[QStringLiteral("durum")]->addItems(DailySales::stateChoices());
    const Choice searches[] = {
        {"musteri", "Müşteri Bilgileri"}, {"dispenser", "Dispenser"}, {"fisNo", "Fiş No"}};
    for (const Choice &c : searches) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(c.name));
        edit->setClearButtonEnabled(true);
        filters->addWidget(new QLabel(QString::fromUtf8(c.caption), this), 0, col);
        filters->addWidget(edit, 1, col++);
        m_salesSearch.insert(edit->objectName(), edit);
        const QString name = edit->objectName();
        // textEdited fires only on typing, not on clear(). Emptying the other boxes in
        // salesSearchTyped therefore does not trigger them in turn.
        connect(edit, &QLineEdit::textEdited, this, [this, name] { salesSearchTyped(name); });
    }
    m_salesSearch[QStringLiteral("musteri")]->setMinimumWidth(160);
    auto *byOrder = new QPushButton(QStringLiteral("Siparişe Göre"), this);
    byOrder->setObjectName(QStringLiteral("sipariseGore"));
    connect(byOrder, &QPushButton::clicked, this,
            [this] { showSelection(DailySales::everything()); });
    filters->addWidget(byOrder, 1, col);
    m_buttons.insert(byOrder->objectName(), byOrder);
    // Stretching the column after the button pushes the filters to the left.
    filters->setColumnStretch(col + 1, 1);

    // The current line's subscriber.
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("bakiye"));
    m_balance->setProperty("siparisYazisi", true);
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("adres"));
    m_address->setProperty("siparisYazisi", true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_deposits = new QLabel(this);
    m_deposits->setObjectName(QStringLiteral("emanet"));
    QFont strong = m_balance->font();
    strong.setBold(true);
    m_balance->setFont(strong);
    m_balance->setStyleSheet(QStringLiteral("color: #800000;"));
    m_address->setStyleSheet(QStringLiteral("color: #00007f;"));
    auto *info = new QHBoxLayout;
    info->addWidget(m_balance);
    info->addSpacing(12);
    info->addWidget(m_address, 1);
    info->addSpacing(12);
    info->addWidget(m_deposits);

    // The grid.
    m_salesView = new QTableView(this);
    m_salesView->setObjectName(QStringLiteral("satisListesi"));
    m_sales = new SalesLineModel(m_dm.db(), this);
    m_salesView->setModel(m_sales);
    auto *delegate = new SalesLineDelegate(m_salesView);
    m_salesView->setItemDelegate(delegate);
    m_salesView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_salesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_salesView->setToolTip(QStringLiteral("Ctrl tuşu ile birlikte çoklu seçim yapabilirsiniz."));
    m_salesView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    m_salesView->verticalHeader()->hide();
    // Each row is one text line tall plus 6 pixels.
    m_salesView->verticalHeader()->setDefaultSectionSize(m_salesView->fontMetrics().height() + 6);
    m_salesView->setWordWrap(false);
    m_fit = new ColumnFit(m_salesView);
    // A header click reloads the rows in a new order from the database instead of sorting inside
    // the model.
    connect(m_salesView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &DaySalesPage::sortSales);

    connect(m_salesView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DaySalesPage::salesRowChanged);
    // With whole-row selection each row brings one index per column, so only column 0 is counted
    // and each line is recorded once. Selecting rows 5 and then 2 gives their sale numbers in that
    // order.
    connect(m_salesView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // Lines are posted in the order the operator picked them.
                for (const QModelIndex &i : deselected.indexes())
                    if (i.column() == 0)
                        m_selectionOrder.removeAll(m_sales->satisNoAt(i.row()));
                for (const QModelIndex &i : selected.indexes())
                    if (i.column() == 0 && !m_selectionOrder.contains(m_sales->satisNoAt(i.row())))
                        m_selectionOrder << m_sales->satisNoAt(i.row());
            });
    connect(m_sales, &SalesLineModel::lineEdited, this, [this](qint64) {
        // The queued call runs the reload after the edit has finished, so the model is not reset
        // while its own edit is still running. keepCurrent keeps the edited line as the current
        // one.
        QMetaObject::invokeMethod(
            this, [this] { showSelection(m_sales->selection(), true); }, Qt::QueuedConnection);
    });
    connect(m_sales, &SalesLineModel::editRefused, this, [](const QString &message) {
        Messages::instance().warning(QStringLiteral("Dikkat"), message);
    });

    // Commands: a panel beside the grid, the same commands in the grid's menu.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("salesPanel"));
    auto *commands = new QGridLayout(panel);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(3);
    int n = 0;
    // Buttons are laid out in two columns: the n-th button goes to row n/2, column n%2, so n = 3
    // lands in row 1, column 1.
    auto add = [&](const char *name, const QString &caption, const QString &hint,
                   std::function<void()> action) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(name));
        // NoFocus keeps keyboard focus in the grid when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, action);
        commands->addWidget(b, n / 2, n % 2);
        ++n;
        m_buttons.insert(b->objectName(), b);
        return b;
    };
    add("verildi", QStringLiteral("Verildi (F9)"), {}, [this] {
        m_commands->deliver();
    })->setStyleSheet(QStringLiteral("font-weight: bold;"));
    add("duzenle", QStringLiteral("Düzenle (F8)"), {}, [this] { m_commands->reverse(); });
    add("sil", QStringLiteral("Sil (F5)"), {}, [this] { m_commands->removeLines(); });
    add("aracaBildirildi", QStringLiteral("Araca Bildirildi"),
        QStringLiteral("Araca bildirilen siparişlerin rengini değiştirir."),
        [this] { m_commands->announce(); });
    add("aracaBildir", QStringLiteral("Araca Bildir"), {}, [this] { m_commands->notifyVehicle(); });
    add("satis", QStringLiteral("Satış (F12)"), QStringLiteral("Aynı müşteriye satış yapar."),
        [this] { m_commands->sameSubscriber(); });
    add("farkliTarih", QStringLiteral("Farklı Tarih"), {}, [this] { m_commands->otherDate(); });
    add("emanet", QStringLiteral("Emanet"),
        QStringLiteral("Müşterinin emanetlerini görebilirsiniz."),
        [this] { m_commands->deposits(); });
    add("irsaliyeNo", QStringLiteral("İrsaliye No"), QStringLiteral("Siparişe İrsaliye No Ekler"),
        [this] { m_commands->waybill(); });
    add("aboneBilgisi", QStringLiteral("Abone Bilgisi (F4)"), {},
        [this] { m_commands->addressInfo(); });
    add("fatura", QStringLiteral("Fatura (F10)"), QStringLiteral("Toplam tutarı göster"),
        [this] { m_commands->invoicePreview(); });
    add("siparisFisi", QStringLiteral("Sipariş Fişi"), QStringLiteral("Sipariş Fişi Yazdır."),
        [this] { m_commands->textTicket(); });
    add("yazdir", QStringLiteral("Yazdır"), {}, [this] { m_commands->printLines(); });
    add("satisRaporu", QStringLiteral("Satış Raporu"), {}, [this] { m_commands->salesReport(); });
    add("smsArac", QStringLiteral("SMS Gönder"),
        QStringLiteral("Adres ve ürün bilgisini araca gönderir."),
        [this] { m_commands->smsToVehicle(); });
    add("smsAbone", QStringLiteral("SMS Gönder"), {}, [this] { m_commands->smsToPlace(); });
    // The caption reads İşlemde until vehicleImportEnded sets it back. With no vehicles link, the
    // click does nothing.
    QPushButton *check = add("intKontrol", QStringLiteral("İnt. Kontrol"), {}, [this] {
        // The vehicle import pass of the internet exchange.
        if (!m_links.vehicles)
            return;
        m_buttons[QStringLiteral("intKontrol")]->setText(QStringLiteral("İşlemde"));
        m_links.vehicles->importOnce();
    });
    check->setVisible(false);
    // For 17 buttons the rows run from 0 to 8, and row 9 takes the stretch, which keeps the
    // buttons at the top.
    commands->setRowStretch(n / 2 + 1, 1);

    m_salesMenu = new QMenu(this);
    m_salesMenu->addAction(QStringLiteral("Verildi [F9]"), this, [this] { m_commands->deliver(); });
    m_salesMenu->addAction(QStringLiteral("Düzelt [F8]"), this, [this] { m_commands->reverse(); });
    m_salesMenu->addAction(QStringLiteral("Sil [F5]"), this, [this] { m_commands->removeLines(); });
    m_salesMenu->addAction(QStringLiteral("Araca Bildir"), this,
                           [this] { m_commands->notifyVehicle(); });
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Satış Yap [F12]"), this,
                                        [this] { m_commands->sameSubscriber(); }),
                 WindowId::Order);
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Farklı Tarih"), this,
                                        [this] { m_commands->otherDate(); }),
                 WindowId::OrderDate);
    Openers::tag(
        m_salesMenu->addAction(QStringLiteral("Emanet"), this, [this] { m_commands->deposits(); }),
        WindowId::Deposit);
    m_salesMenu->addSeparator();
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Fatura kes"), this,
                                        [this] { m_commands->invoiceFromLines(); }),
                 WindowId::Invoice);
    m_salesMenu->addAction(QStringLiteral("Veresiye Sms'i Gönder"), this,
                           [this] { m_commands->creditSms(); });
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Hariyayı Göster"), this,
                                        [this] { m_commands->lineMap(); }),
                 WindowId::Map);
    m_salesMenu->addAction(QStringLiteral("Müşteri Cari Kartı"), this,
                           [this] { emit statementRequested(); });
    m_salesView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_salesView, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The requested position is in viewport coordinates, so it is mapped from the viewport.
        m_salesMenu->popup(m_salesView->viewport()->mapToGlobal(p));
    });

    auto *body = new QHBoxLayout;
    body->addWidget(m_salesView, 1);
    body->addWidget(panel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(info);
    layout->addLayout(body, 1);
    // Today's lines; the desk reads them once it is built.
    m_salesDate->setDate(Clock::today());
    // Setting the date above changed no rows because m_filling was still true.
    m_filling = false;
}

void DaySalesPage::fillLists()
{
    try {
        using List = PickLists::List;
        using Order = PickLists::Order;
        PickLists &lists = PickLists::of(m_dm);
        // Set here so that the refills do not reload; refill also blocks signals.
        m_filling = true;
        QStringListModel *products = lists.fresh(List::Products, {Order::ByEntry, true});
        QStringListModel *places = lists.fresh(List::Places);
        const QStringList paymentPlaces = lists.fresh(List::PaymentPlaces)->stringList();
        QStringListModel *types = lists.fresh(List::PaymentKinds, {Order::AsStored});
        refill(m_filters[QStringLiteral("urun")], products);
        refill(m_filters[QStringLiteral("odemeYeri")], places);
        refill(m_filters[QStringLiteral("odemeSekli")], types);
        m_filling = false;
        auto *delegate = static_cast<SalesLineDelegate *>(m_salesView->itemDelegate());
        // The grid's editors pick from the same product list for both the product and the deposit
        // columns.
        delegate->lists[QStringLiteral("urun")] = products->stringList();
        delegate->lists[QStringLiteral("emanet")] = products->stringList();
        // The delivering column gets the payment places, not the places used by the filter.
        delegate->lists[QStringLiteral("teslim_eden")] = paymentPlaces;
        QStringList nonEmpty;
        for (const QString &t : types->stringList())
            if (!t.isEmpty())
                nonEmpty << t;
        // Empty payment kinds are left out of the editor's choices but kept in the filter box.
        delegate->lists[QStringLiteral("odeme_sekli")] = nonEmpty;
    } catch (const DbError &e) {
        // Cleared again on error, so that later filter changes still reload.
        m_filling = false;
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

DailySales::Filter DaySalesPage::filterNow() const
{
    // Reads only the date and the four filter boxes; the search boxes are not part of the filter.
    DailySales::Filter f;
    f.day = m_salesDate->date();
    f.state = m_filters[QStringLiteral("durum")]->currentText();
    f.paymentPlace = m_filters[QStringLiteral("odemeYeri")]->currentText();
    f.paymentType = m_filters[QStringLiteral("odemeSekli")]->currentText();
    f.product = m_filters[QStringLiteral("urun")]->currentText();
    return f;
}

void DaySalesPage::refreshSales()
{
    showSelection(DailySales::day(filterNow()));
}

void DaySalesPage::vehicleImportEnded()
{
    m_buttons[QStringLiteral("intKontrol")]->setText(QStringLiteral("İnt. Kontrol"));
    refreshSales();
}

void DaySalesPage::resetTo(QDate day)
{
    // The guard turns these several changes into the single refreshSales at the end. The product
    // and payment-kind filters and the other two search boxes stay as they are.
    m_filling = true;
    m_salesDate->setDate(day);
    m_filters[QStringLiteral("durum")]->setCurrentIndex(0);
    m_filters[QStringLiteral("odemeYeri")]->setCurrentIndex(0);
    m_salesSearch[QStringLiteral("musteri")]->clear();
    m_filling = false;
    refreshSales();
}

QDate DaySalesPage::day() const
{
    return m_salesDate->date();
}

void DaySalesPage::showSelection(const DailySales::Selection &s, bool keepCurrent)
{
    // The column is kept even when the line is not, so the cursor stays in the column the operator
    // was using.
    const qint64 keep = keepCurrent ? currentLine() : -1;
    const int keepColumn = m_salesView->currentIndex().column();
    // Emptied because the reload replaces every row, and the recorded order would point at old
    // selections.
    m_selectionOrder.clear();
    try {
        m_sales->show(s);
    } catch (const DbError &e) {
        // Errors go to the first status panel rather than a message box, and the previous
        // selection stays in m_selection.
        m_panels[0]->setText(e.message());
        return;
    }
    // Columns as wide as what they show; widths the operator set by hand survive the reload.
    m_fit->fit();
    m_selection = s;
    int row = keep >= 0 ? m_sales->rowOf(keep) : -1;
    if (row < 0 && m_sales->rowCount() > 0)
        row = 0;
    // qMax turns the -1 column of an invalid index into column 0.
    if (row >= 0)
        m_salesView->setCurrentIndex(m_sales->index(row, qMax(0, keepColumn)));
    else
        salesRowChanged();
    updateTotals();
}

void DaySalesPage::updateTotals()
{
    try {
        if (m_selection.totals) {
            // Texts fill panels from 1 onward, so three texts go to panels 1 to 3. Panel 0 is kept
            // for the piece counts below.
            const QStringList texts = DailySales::panelTexts(m_daily.totals(m_selection));
            for (int i = 0; i < texts.size(); ++i)
                m_panels[i + 1]->setText(texts[i]);
        } else {
            for (int i = 1; i < 7; ++i)
                m_panels[i]->clear();
        }
        // The piece counts always come from the date box, whatever selection is shown.
        m_panels[0]->setText(m_daily.productPieces(m_salesDate->date()));
    } catch (const DbError &e) {
        m_panels[0]->setText(e.message());
    }
}

void DaySalesPage::salesSearchTyped(const QString &box)
{
    const QString text = m_salesSearch[box]->text();
    // Typing in one box replaces the selection; the other boxes are emptied.
    for (auto it = m_salesSearch.cbegin(); it != m_salesSearch.cend(); ++it)
        if (it.key() != box)
            it.value()->clear();
    // An emptied search box brings back the filtered day list.
    if (text.isEmpty()) {
        refreshSales();
        return;
    }
    if (box == QLatin1String("musteri"))
        showSelection(DailySales::customer(m_salesDate->date(), text));
    else if (box == QLatin1String("dispenser"))
        showSelection(DailySales::dispenser(text));
    else
        showSelection(DailySales::receipt(text));
}

void DaySalesPage::sortSales(int column)
{
    // value() gives an empty column for an index out of range, and an empty name means the column
    // can't be sorted.
    const QString name = DailySales::columns().value(column).name;
    if (name.isEmpty())
        return;
    // This sorts the filtered day list from filterNow, not the result of a search.
    showSelection(DailySales::reordered(filterNow(), name, SortToggle::next()));
}

qint64 DaySalesPage::currentLine() const
{
    const QModelIndex at = m_salesView->currentIndex();
    // -1 means no current line.
    return at.isValid() ? m_sales->satisNoAt(at.row()) : -1;
}

QList<qint64> DaySalesPage::chosenLines() const
{
    // Lines the operator selected come first, in the order they were picked. Without a selection
    // only the current line is used, and with neither the list is empty.
    if (!m_selectionOrder.isEmpty())
        return m_selectionOrder;
    const qint64 line = currentLine();
    return line >= 0 ? QList<qint64>{line} : QList<qint64>{};
}

int DaySalesPage::lineSubscriber() const
{
    const QModelIndex at = m_salesView->currentIndex();
    if (!at.isValid())
        return -1;
    const QVariant no = m_sales->record(at.row()).value(QStringLiteral("abone_no"));
    // A line with a null subscriber number counts as having no subscriber.
    return no.isNull() ? -1 : no.toInt();
}

// The current line's subscriber becomes the current subscriber, with his address, balance
// and deposits above the grid.
void DaySalesPage::salesRowChanged()
{
    const int no = lineSubscriber();
    if (no < 0) {
        m_address->clear();
        m_balance->clear();
        m_deposits->setText(QStringLiteral("Emanet      : Yok"));
        return;
    }
    // The current subscriber is not replaced while it is being edited. The strip below is still
    // updated.
    if (!m_dm.currentSubscriber().editing())
        makeCurrent(m_dm, no);
    try {
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        // A missing or inactive subscriber clears the strip just as a line without a subscriber
        // does.
        if (a.isEmpty() || !Flags::yes(a.value(QStringLiteral("aktif")))) {
            m_address->clear();
            m_balance->clear();
            m_deposits->setText(QStringLiteral("Emanet      : Yok"));
            return;
        }
        m_address->setText(a.value(QStringLiteral("firma_adi")).toString() +
                           QStringLiteral(" Adres : ") + DataRoutines::SubscriberAddressLine(a) +
                           QStringLiteral(" Tel: ") +
                           a.value(QStringLiteral("telefon")).toString());
        m_balance->setText(QStringLiteral("Bakiye : ") +
                           Money::fromVariant(a.value(QStringLiteral("sonbakiye"))).toDisplay() +
                           QStringLiteral(" TL "));
        const QString deposits = a.value(QStringLiteral("emanet")).toString();
        m_deposits->setText(QStringLiteral("Emanet      : ") +
                            (deposits.isEmpty() ? QStringLiteral("Yok") : deposits));
    } catch (const DbError &) {
        // Browsing never shows an error.
    }
}

} // namespace zozir
