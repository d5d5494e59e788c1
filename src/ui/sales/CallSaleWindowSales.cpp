// The "Günlük Satışlar" page of the call-and-sale window.
#include "CallSaleWindow.h"
#include "SalesLineModel.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"
#include "data/SortToggle.h"
#include "reports/ReportHandover.h"
#include "sales/MessageLog.h"
#include "sales/OrderTicket.h"
#include "sales/SalePosting.h"
#include "shell/FormHelpers.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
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
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

void refill(QComboBox *box, QStringListModel *list)
{
    // Kept before the list is replaced, so the operator's choice can be found again in the new
    // entries.
    const QString keep = box->currentText();
    // Blocks the box's signals until the function ends, so replacing the items and resetting the
    // index do not each trigger a reload through currentIndexChanged.
    const QSignalBlocker block(box);
    PickLists::show(box, list, {DailySales::All});
    // If the kept text is gone from the new list, findText gives -1 and the box falls back to
    // index 0. If it is still there, its new position is chosen, even when the list order changed.
    const int at = box->findText(keep);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

} // namespace

// Builds the daily sales page. The date edit, filter boxes and search boxes all lead back to
// refreshSales or showSelection, so every view of the grid is a fresh query. Their object names
// are the keys that filterNow, fillLists and showSalesOf look up.
QWidget *CallSaleWindow::buildSalesPage()
{
    auto *page = new QWidget(this);

    // Filters and search boxes.
    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(6);
    filters->addWidget(new QLabel(QStringLiteral("Tarih"), page), 0, 0);
    m_salesDate = dayPicker(page, QStringLiteral("satisTarih"));
    filters->addWidget(m_salesDate, 1, 0);
    // m_filling is raised by showSalesOf and fillLists while they set several controls in a row,
    // so those changes end in one reload instead of one per control.
    connect(m_salesDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling)
            refreshSales();
    });
    struct Choice
    {
        const char *name;
        const char *caption;
    };
    // The names become object names and the keys of m_filters; filterNow, fillLists and
    // showSalesOf look the boxes up by these exact strings, so a renamed entry breaks those
    // lookups.
    const Choice choices[] = {{"durum", "Sipariş Durumu"},
                              {"odemeYeri", "Ödeme Yeri"},
                              {"odemeSekli", "Ödeme Şekli"},
                              {"urun", "Ürün"}};
    // Column 0 holds the date, so the filters, then the search boxes, then the button take columns
    // 1 upward from this one running counter.
    int col = 1;
    for (const Choice &c : choices) {
        auto *box = new QComboBox(page);
        box->setObjectName(QLatin1String(c.name));
        box->setMinimumContentsLength(12);
        filters->addWidget(new QLabel(QString::fromUtf8(c.caption), page), 0, col);
        filters->addWidget(box, 1, col++);
        m_filters.insert(box->objectName(), box);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                refreshSales();
        });
    }
    // Only the state filter is filled here; product, payment place and payment kind are filled
    // from the pick lists by fillLists.
    m_filters[QStringLiteral("durum")]->addItems(DailySales::stateChoices());
    const Choice searches[] = {
        {"musteri", "Müşteri Bilgileri"}, {"dispenser", "Dispenser"}, {"fisNo", "Fiş No"}};
    for (const Choice &c : searches) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(c.name));
        edit->setClearButtonEnabled(true);
        filters->addWidget(new QLabel(QString::fromUtf8(c.caption), page), 0, col);
        filters->addWidget(edit, 1, col++);
        m_salesSearch.insert(edit->objectName(), edit);
        const QString name = edit->objectName();
        // textEdited fires only when the operator types, not on clear(), so salesSearchTyped
        // emptying the other boxes does not call itself again. The box name is captured by value
        // so each lambda knows which box fired.
        connect(edit, &QLineEdit::textEdited, this, [this, name] { salesSearchTyped(name); });
    }
    m_salesSearch[QStringLiteral("musteri")]->setMinimumWidth(160);
    auto *byOrder = new QPushButton(QStringLiteral("Siparişe Göre"), page);
    byOrder->setObjectName(QStringLiteral("sipariseGore"));
    // Shows DailySales::everything() directly, without reading the date or filter boxes.
    connect(byOrder, &QPushButton::clicked, this,
            [this] { showSelection(DailySales::everything()); });
    filters->addWidget(byOrder, 1, col);
    m_buttons.insert(byOrder->objectName(), byOrder);
    // The empty column after the button takes all spare width, so the filters stay packed to the
    // left.
    filters->setColumnStretch(col + 1, 1);

    // The current line's subscriber.
    m_balance = new QLabel(page);
    m_balance->setObjectName(QStringLiteral("bakiye"));
    m_balance->setProperty("siparisYazisi", true);
    m_address = new QLabel(page);
    m_address->setObjectName(QStringLiteral("adres"));
    m_address->setProperty("siparisYazisi", true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_deposits = new QLabel(page);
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
    m_salesView = new QTableView(page);
    m_salesView->setObjectName(QStringLiteral("satisListesi"));
    // The model is parented to the window and queries through the database handle of m_dm.
    m_sales = new SalesLineModel(m_dm.db(), this);
    m_salesView->setModel(m_sales);
    // fillLists later casts the view's delegate back to SalesLineDelegate to fill its pick lists,
    // so this must stay the view's delegate.
    auto *delegate = new SalesLineDelegate(m_salesView);
    m_salesView->setItemDelegate(delegate);
    m_salesView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_salesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_salesView->setToolTip(QStringLiteral("Ctrl tuşu ile birlikte çoklu seçim yapabilirsiniz."));
    // AnyKeyPressed lets typing on a cell start editing it; the edits come back through lineEdited
    // or editRefused below.
    m_salesView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    m_salesView->verticalHeader()->hide();
    m_salesView->verticalHeader()->setDefaultSectionSize(m_salesView->fontMetrics().height() + 6);
    m_salesView->setWordWrap(false);
    // Mouse events of a table arrive at its viewport and key events at the view itself, so the
    // window filters both to see clicks and keys on the grid.
    m_salesView->viewport()->installEventFilter(this);
    m_salesView->installEventFilter(this);
    // A header click does not sort the loaded rows; sortSales asks for a new ordered selection.
    connect(m_salesView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CallSaleWindow::sortSales);

    connect(m_salesView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CallSaleWindow::salesRowChanged);
    // selectionChanged lists every cell of a row, so only column 0 is counted to see each row
    // once. Deselections are removed first. Example: picking rows 5 then 2 gives the satis numbers
    // of rows 5 and 2 in that order, and chosenLines hands that order to the commands.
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
        // The reload is queued so it runs after the edit that emitted lineEdited has returned,
        // rather than resetting the model from inside that edit; the current line is kept.
        QMetaObject::invokeMethod(
            this, [this] { showSelection(m_sales->selection(), true); }, Qt::QueuedConnection);
    });
    connect(m_sales, &SalesLineModel::editRefused, this, [](const QString &message) {
        Messages::instance().warning(QStringLiteral("Dikkat"), message);
    });
    connect(m_salesView, &QTableView::doubleClicked, this, [this] { m_origin.clear(); });

    // Commands: a panel beside the grid, the same commands in the grid's menu.
    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("salesPanel"));
    auto *commands = new QGridLayout(panel);
    commands->setContentsMargins(0, 0, 0, 0);
    commands->setSpacing(3);
    // Counts buttons to place them two per row: n = 0 goes to (0,0), n = 1 to (0,1), n = 2 to
    // (1,0).
    int n = 0;
    // Each button is registered in m_buttons by its object name, which is how button() and the
    // import lambda find it again.
    auto add = [&](const char *name, const QString &caption, const QString &hint,
                   std::function<void()> action) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(QLatin1String(name));
        // The buttons take no focus, so a click leaves keyboard focus where it was, normally on
        // the grid with its current line.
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
        deliver();
    })->setStyleSheet(QStringLiteral("font-weight: bold;"));
    add("duzenle", QStringLiteral("Düzenle (F8)"), {}, [this] { reverse(); });
    add("sil", QStringLiteral("Sil (F5)"), {}, [this] { removeLines(); });
    add("aracaBildirildi", QStringLiteral("Araca Bildirildi"),
        QStringLiteral("Araca bildirilen siparişlerin rengini değiştirir."),
        [this] { announce(); });
    add("aracaBildir", QStringLiteral("Araca Bildir"), {}, [this] { notifyVehicle(); });
    add("satis", QStringLiteral("Satış (F12)"), QStringLiteral("Aynı müşteriye satış yapar."),
        [this] { sameSubscriber(); });
    add("farkliTarih", QStringLiteral("Farklı Tarih"), {}, [this] { otherDate(); });
    add("emanet", QStringLiteral("Emanet"),
        QStringLiteral("Müşterinin emanetlerini görebilirsiniz."), [this] { deposits(); });
    add("irsaliyeNo", QStringLiteral("İrsaliye No"), QStringLiteral("Siparişe İrsaliye No Ekler"),
        [this] { waybill(); });
    add("aboneBilgisi", QStringLiteral("Abone Bilgisi (F4)"), {}, [this] { addressInfo(); });
    add("fatura", QStringLiteral("Fatura (F10)"), QStringLiteral("Toplam tutarı göster"),
        [this] { invoicePreview(); });
    add("siparisFisi", QStringLiteral("Sipariş Fişi"), QStringLiteral("Sipariş Fişi Yazdır."),
        [this] { textTicket(); });
    add("yazdir", QStringLiteral("Yazdır"), {}, [this] { printLines(); });
    add("satisRaporu", QStringLiteral("Satış Raporu"), {}, [this] { salesReport(); });
    add("smsArac", QStringLiteral("SMS Gönder"),
        QStringLiteral("Adres ve ürün bilgisini araca gönderir."), [this] { smsToVehicle(); });
    add("smsAbone", QStringLiteral("SMS Gönder"), {}, [this] { smsToPlace(); });
    // Hidden at start; when clicked without a vehicle exchange it does nothing, otherwise it shows
    // "İşlemde" before running one import pass.
    QPushButton *check = add("intKontrol", QStringLiteral("İnt. Kontrol"), {}, [this] {
        // The vehicle import pass of the internet exchange.
        if (!m_vehicles)
            return;
        m_buttons[QStringLiteral("intKontrol")]->setText(QStringLiteral("İşlemde"));
        m_vehicles->importOnce();
    });
    check->setVisible(false);
    // With the 17 buttons above, n ends at 17 and rows 0 to 8 are used, so row 9 gets the stretch
    // that pushes the buttons to the top.
    commands->setRowStretch(n / 2 + 1, 1);

    // The menu calls the same methods as the panel buttons, so a command behaves the same from
    // either place.
    m_salesMenu = new QMenu(this);
    m_salesMenu->addAction(QStringLiteral("Verildi [F9]"), this, [this] { deliver(); });
    m_salesMenu->addAction(QStringLiteral("Düzelt [F8]"), this, [this] { reverse(); });
    m_salesMenu->addAction(QStringLiteral("Sil [F5]"), this, [this] { removeLines(); });
    m_salesMenu->addAction(QStringLiteral("Araca Bildir"), this, [this] { notifyVehicle(); });
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Satış Yap [F12]"), this,
                                        [this] { sameSubscriber(); }),
                 WindowId::Order);
    Openers::tag(
        m_salesMenu->addAction(QStringLiteral("Farklı Tarih"), this, [this] { otherDate(); }),
        WindowId::OrderDate);
    Openers::tag(m_salesMenu->addAction(QStringLiteral("Emanet"), this, [this] { deposits(); }),
                 WindowId::Deposit);
    m_salesMenu->addSeparator();
    Openers::tag(
        m_salesMenu->addAction(QStringLiteral("Fatura kes"), this, [this] { invoiceFromLines(); }),
        WindowId::Invoice);
    m_salesMenu->addAction(QStringLiteral("Veresiye Sms'i Gönder"), this, [this] { creditSms(); });
    Openers::tag(
        m_salesMenu->addAction(QStringLiteral("Hariyayı Göster"), this, [this] { lineMap(); }),
        WindowId::Map);
    m_salesMenu->addAction(QStringLiteral("Müşteri Cari Kartı"), this, [this] { statement(); });
    m_salesView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_salesView, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // For a scroll area such as the table, the requested position is in viewport coordinates,
        // so it is mapped from the viewport to place the menu under the mouse.
        m_salesMenu->popup(m_salesView->viewport()->mapToGlobal(p));
    });

    auto *body = new QHBoxLayout;
    body->addWidget(m_salesView, 1);
    body->addWidget(panel);

    // Filters on top, the subscriber line below them, then the grid and panel taking all remaining
    // height.
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addLayout(info);
    layout->addLayout(body, 1);
    return page;
}

// Reloads the pick lists into the filter boxes and the grid's editor lists. A DbError lowers
// m_filling in the catch as well, so later filter changes still reload.
void CallSaleWindow::fillLists()
{
    try {
        using List = PickLists::List;
        using Order = PickLists::Order;
        PickLists &lists = PickLists::of(m_dm);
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
        delegate->lists[QStringLiteral("urun")] = products->stringList();
        // The same product list serves the product column and the deposit column of the editor.
        delegate->lists[QStringLiteral("emanet")] = products->stringList();
        delegate->lists[QStringLiteral("teslim_eden")] = paymentPlaces;
        // Empty payment kinds stay in the filter box but are dropped from the editor's choices;
        // for example ["", "A", "B"] becomes ["A", "B"].
        QStringList nonEmpty;
        for (const QString &t : types->stringList())
            if (!t.isEmpty())
                nonEmpty << t;
        delegate->lists[QStringLiteral("odeme_sekli")] = nonEmpty;
    } catch (const DbError &e) {
        m_filling = false;
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

// Built from the date and the four filter boxes only; the search boxes are not part of it.
DailySales::Filter CallSaleWindow::filterNow() const
{
    DailySales::Filter f;
    f.day = m_salesDate->date();
    f.state = m_filters[QStringLiteral("durum")]->currentText();
    f.paymentPlace = m_filters[QStringLiteral("odemeYeri")]->currentText();
    f.paymentType = m_filters[QStringLiteral("odemeSekli")]->currentText();
    f.product = m_filters[QStringLiteral("urun")]->currentText();
    return f;
}

void CallSaleWindow::refreshSales()
{
    // Uses the filters as they stand; a selection made through a search box is replaced by the
    // filtered day.
    showSelection(DailySales::day(filterNow()));
}

void CallSaleWindow::showSalesOf(QDate day)
{
    // Only the date, the state and payment-place filters and the customer box are reset; with
    // m_filling raised they cause no reloads of their own, and the one refresh follows below.
    m_filling = true;
    m_salesDate->setDate(day);
    m_filters[QStringLiteral("durum")]->setCurrentIndex(0);
    m_filters[QStringLiteral("odemeYeri")]->setCurrentIndex(0);
    m_salesSearch[QStringLiteral("musteri")]->clear();
    m_filling = false;
    refreshSales();
    // After the reload the page is put in front and the window is shown through the registry.
    m_tabs->setCurrentIndex(SalesPage);
    m_windows.show(WindowId::CallSale);
}

QDate CallSaleWindow::day() const
{
    return m_salesDate->date();
}

void CallSaleWindow::showSelection(const DailySales::Selection &s, bool keepCurrent)
{
    // A current line is remembered by its satis number rather than its row, since the rows can
    // move or vanish in the reload.
    const qint64 keep = keepCurrent ? currentLine() : -1;
    const int keepColumn = m_salesView->currentIndex().column();
    // The old rows are replaced, so the picking order no longer refers to what will be shown.
    m_selectionOrder.clear();
    // Room for what the operator reads most: the customer line and the product. Widths the
    // operator set by hand survive the reload.
    static const QList<int> defaults = {52, 46, 70,  260, 130, 52, 48,  74, 64, 80,
                                        80, 80, 130, 64,  80,  72, 160, 80, 76, 100};
    // Widths are read before the model is reloaded and set back after it, so sizes the operator
    // dragged are kept.
    const QList<int> widths = columnWidths(m_salesView, defaults);
    try {
        m_sales->show(s);
    } catch (const DbError &e) {
        // On a failed query the error goes to the first panel and the previous selection stays in
        // m_selection; the totals are not touched.
        m_panels[0]->setText(e.message());
        return;
    }
    setColumnWidths(m_salesView, widths);
    m_selection = s;
    // Example: the kept line was removed, so rowOf gives -1 and the first row becomes current;
    // with no rows at all nothing is current.
    int row = keep >= 0 ? m_sales->rowOf(keep) : -1;
    if (row < 0 && m_sales->rowCount() > 0)
        row = 0;
    // qMax covers an invalid previous index, whose column is -1.
    if (row >= 0)
        m_salesView->setCurrentIndex(m_sales->index(row, qMax(0, keepColumn)));
    else
        salesRowChanged();
    updateTotals();
}

// Panels 1 to 6 hold the selection's totals when it asks for them and are emptied otherwise; panel
// 0 always gets the day's product pieces, or the error text.
void CallSaleWindow::updateTotals()
{
    try {
        if (m_selection.totals) {
            // panelTexts must give at most six texts, since m_panels has seven labels and panel 0
            // is kept for pieces and errors.
            const QStringList texts = DailySales::panelTexts(m_daily.totals(m_selection));
            for (int i = 0; i < texts.size(); ++i)
                m_panels[i + 1]->setText(texts[i]);
        } else {
            for (int i = 1; i < 7; ++i)
                m_panels[i]->clear();
        }
        m_panels[0]->setText(m_daily.productPieces(m_salesDate->date()));
    } catch (const DbError &e) {
        m_panels[0]->setText(e.message());
    }
}

void CallSaleWindow::salesSearchTyped(const QString &box)
{
    // Each search replaces the whole selection, so only the box being typed in keeps its text.
    const QString text = m_salesSearch[box]->text();
    // Typing in one box replaces the selection; the other boxes are emptied.
    for (auto it = m_salesSearch.cbegin(); it != m_salesSearch.cend(); ++it)
        if (it.key() != box)
            it.value()->clear();
    // Emptying a box returns to the filtered day.
    if (text.isEmpty()) {
        refreshSales();
        return;
    }
    // The customer search stays within the chosen date; the dispenser and receipt searches pass no
    // date.
    if (box == QLatin1String("musteri"))
        showSelection(DailySales::customer(m_salesDate->date(), text));
    else if (box == QLatin1String("dispenser"))
        showSelection(DailySales::dispenser(text));
    else
        showSelection(DailySales::receipt(text));
}

void CallSaleWindow::sortSales(int column)
{
    // QList::value gives an empty column for an index past the end, so such a click, like one on a
    // column without a name, is ignored.
    const QString name = DailySales::columns().value(column).name;
    if (name.isEmpty())
        return;
    // Sorting always re-queries the filtered day, even when a search selection was on screen.
    showSelection(DailySales::reordered(filterNow(), name, SortToggle::next()));
}

qint64 CallSaleWindow::currentLine() const
{
    const QModelIndex at = m_salesView->currentIndex();
    // -1 means no current line; the callers test for negative values.
    return at.isValid() ? m_sales->satisNoAt(at.row()) : -1;
}

QList<qint64> CallSaleWindow::chosenLines() const
{
    // Picked lines come first in the order they were picked; otherwise the current line alone, or
    // nothing when there is none.
    if (!m_selectionOrder.isEmpty())
        return m_selectionOrder;
    const qint64 line = currentLine();
    return line >= 0 ? QList<qint64>{line} : QList<qint64>{};
}

int CallSaleWindow::lineSubscriber() const
{
    const QModelIndex at = m_salesView->currentIndex();
    if (!at.isValid())
        return -1;
    const QVariant no = m_sales->record(at.row()).value(QStringLiteral("abone_no"));
    // A line without a subscriber number gives -1, as no current line does.
    return no.isNull() ? -1 : no.toInt();
}

// The current line's subscriber becomes the current subscriber, with his address, balance
// and deposits above the grid.
void CallSaleWindow::salesRowChanged()
{
    const int no = lineSubscriber();
    if (no < 0) {
        m_address->clear();
        m_balance->clear();
        m_deposits->setText(QStringLiteral("Emanet      : Yok"));
        return;
    }
    // The subscriber becomes current only while no subscriber record is being edited, so browsing
    // the grid does not replace a record in the middle of an edit.
    if (!m_dm.currentSubscriber().editing())
        selectSubscriber(no);
    try {
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        // A missing or inactive subscriber is shown the same way as a line without one.
        if (a.isEmpty() || !Flags::yes(a.value(QStringLiteral("aktif")))) {
            m_address->clear();
            m_balance->clear();
            m_deposits->setText(QStringLiteral("Emanet      : Yok"));
            return;
        }
        m_address->setText(a.value(QStringLiteral("firma_adi")).toString() +
                           QStringLiteral(" Adres :") + DataRoutines::SubscriberAddressLine(a) +
                           QStringLiteral(" Tel: ") +
                           a.value(QStringLiteral("telefon")).toString());
        m_balance->setText(QStringLiteral("Bakiye : ") +
                           Money::fromVariant(a.value(QStringLiteral("sonbakiye"))).toDisplay() +
                           QStringLiteral(" TL "));
        const QString deposits = a.value(QStringLiteral("emanet")).toString();
        m_deposits->setText(QStringLiteral("Emanet      :") +
                            (deposits.isEmpty() ? QStringLiteral("Yok") : deposits));
    } catch (const DbError &) {
        // Browsing never shows an error.
    }
}

// Rereads the current line's subscriber, including the balance, after a change.
void CallSaleWindow::refreshBalance()
{
    salesRowChanged();
}

void CallSaleWindow::runOnLines(const QList<qint64> &lines, const std::function<void(qint64)> &step)
{
    for (qint64 line : lines) {
        try {
            step(line);
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
            break;
        }
    }
    showSelection(m_sales->selection(), true);
    refreshBalance();
    runSearch();
}

void CallSaleWindow::deliver()
{
    if (!can(Right::Deliver))
        return;
    const QList<qint64> lines = chosenLines();
    if (lines.isEmpty())
        return;
    // Every line is checked before any is posted, so one line of a deleted subscriber stops the
    // whole batch with nothing posted.
    for (qint64 line : lines)
        if (m_daily.activeSubscriberOf(line) < 0) {
            Messages::instance().warning(
                QStringLiteral("Boş Alan"),
                QStringLiteral("Silinmiş abonenin siparişi onaylayamazsınız."));
            return;
        }
    const SalePosting posting(m_dm.db());
    runOnLines(lines, [&](qint64 line) {
        // A line without a payment place is warned about but does not stop the lines after it.
        if (posting.post(line) == SalePosting::Result::NoPaymentPlace)
            Messages::instance().warning(QStringLiteral("Boş Alan"),
                                         QStringLiteral("Ödeme Yerini Giriniz."));
    });
}

void CallSaleWindow::reverse()
{
    if (!can(Right::EditSale))
        return;
    const QList<qint64> lines = chosenLines();
    if (lines.isEmpty())
        return;
    const SalePosting posting(m_dm.db());
    runOnLines(lines, [&](qint64 line) { posting.reverse(line); });
}

void CallSaleWindow::removeLines()
{
    // Refused only when the right is explicitly "0".
    if (m_session.rightText(Right::DeleteSale) == QLatin1String("0")) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    // The empty-grid check comes before the choice of lines so the operator is told why nothing
    // happens.
    if (m_sales->rowCount() == 0) {
        Messages::instance().information(
            QStringLiteral("Uyarı"),
            QStringLiteral("Günlük satıştan silinecek kayıt bulunmamaktadır!"));
        return;
    }
    const QList<qint64> lines = chosenLines();
    if (lines.isEmpty())
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Günlük satıştan silinecektir.\nSilmek  istediğinize  emin misiniz ?")))
        return;
    const SalePosting posting(m_dm.db());
    // remoteRemoval is passed on to each removal.
    runOnLines(lines, [&](qint64 line) { posting.remove(line, remoteRemoval); });
}

void CallSaleWindow::announce()
{
    const QList<qint64> lines = chosenLines();
    if (lines.isEmpty())
        return;
    // The {0} is a single pass, so all chosen lines are announced in one call while keeping
    // runOnLines' error message and reload.
    runOnLines({0}, [&](qint64) { m_daily.announce(lines); });
}

void CallSaleWindow::notifyVehicle()
{
    const qint64 line = currentLine();
    // A delivered line, or no current line, is not announced again.
    if (line < 0 || OrderStates::fromStored(m_sales->stateAt(m_salesView->currentIndex().row())) ==
                        OrderState::Delivered)
        return;
    // With the automatic internet setting on and the exchange taking the line, the local
    // announcement is skipped; otherwise the line is announced here.
    if (Flags::on(m_dm.setting(QStringLiteral("internet_otomatik")))) {
        // The vehicle notification window of the internet exchange takes it from here.
        if (m_vehicles && m_vehicles->announce(line))
            return;
    }
    runOnLines({0}, [&](qint64) { m_daily.announce({line}); });
}

void CallSaleWindow::sameSubscriber()
{
    if (!can(Right::TakeOrder))
        return;
    const int no = lineSubscriber();
    // Read before the dialog because refreshSales below reloads without keeping the current line.
    const qint64 line = currentLine();
    if (no < 0)
        return;
    selectSubscriber(no);
    openOrderDialog(no);
    refreshSales();
    // The line is priced again, as a re-stored quantity would.
    if (line >= 0) {
        try {
            // A repricing error is ignored; the reload then keeps this line current.
            m_daily.repriceQuantity(line);
        } catch (const DbError &) {
        }
        showSelection(m_sales->selection(), true);
    }
}

void CallSaleWindow::otherDate()
{
    const qint64 line = currentLine();
    if (line < 0 || lineSubscriber() < 0)
        return;
    emit redateRequested(line);
}

void CallSaleWindow::deposits()
{
    if (!can(Right::Deposits))
        return;
    const int no = lineSubscriber();
    if (no < 0)
        return;
    selectSubscriber(no);
    // After the deposit window, the labels are reread so the deposit text shows any change.
    m_windows.execFor(WindowId::Deposit, no);
    salesRowChanged();
}

void CallSaleWindow::waybill()
{
    const qint64 line = currentLine();
    if (line < 0)
        return;
    bool ok = false;
    QString now;
    try {
        // The stored number is the default answer; if it cannot be read the box starts empty.
        now = m_daily.waybill(line);
    } catch (const DbError &) {
    }
    const QString answer = Messages::instance().input(
        QStringLiteral("Açıklama"), QStringLiteral("İrsaliye Noyu Giriniz."), &ok, now);
    if (!ok)
        return;
    // An empty answer is stored as given; only Cancel leaves the line as it is.
    runOnLines({0}, [&](qint64) { m_daily.setWaybill(line, answer); });
}

void CallSaleWindow::addressInfo()
{
    const int no = lineSubscriber();
    if (no < 0)
        return;
    try {
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        Messages::instance().information(QStringLiteral("Müşteri Adres Bilgileri"),
                                         DataRoutines::SubscriberAddressLine(a));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void CallSaleWindow::invoicePreview()
{
    const qint64 line = currentLine();
    QList<QSqlRecord> lines;
    try {
        // Without a current line the selection stays empty, which ends in "Kayıt yok".
        if (line >= 0)
            lines = m_daily.invoiceSelection(line, m_salesDate->date());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (lines.isEmpty()) {
        Messages::instance().information(QStringLiteral("Bilgi"), QStringLiteral("Kayıt yok"));
        return;
    }
    // The preview window shows what the lines come to.
    if (m_preview)
        m_preview->showSaleLines(line, m_salesDate->date());
    refreshSales();
}

void CallSaleWindow::invoiceFromLines()
{
    const QList<qint64> lines = chosenLines();
    const int no = lineSubscriber();
    if (lines.isEmpty() || no < 0)
        return;
    bool ok = false;
    // The number is asked before m_invoice is checked, so without an invoice window the answer is
    // dropped.
    const QString number = Messages::instance().input(QStringLiteral("Açıklama"),
                                                      QStringLiteral("Fatura Noyu Giriniz."), &ok);
    if (!ok)
        return;
    InvoiceIssuer *invoice = m_invoice;
    if (!invoice)
        return;
    invoice->setInvoiceNumber(number);
    invoice->prefillFromSubscriber(no);
    try {
        // The subscriber's kdv flag decides whether line prices are turned into tax-exclusive or
        // tax-inclusive unit prices.
        const bool exclusive =
            Flags::boolean(SubscriberRegister(m_dm.db()).row(no).value(QStringLiteral("kdv")));
        // noteInvoice stores the number on the lines and returns their records, which fill the
        // invoice in the order given.
        const QList<QSqlRecord> records = m_daily.noteInvoice(lines, number);
        for (const QSqlRecord &r : records) {
            const double rate = r.value(QStringLiteral("kdv_orani")).toDouble();
            const Money price = DailySales::invoiceUnitPrice(
                Money::fromVariant(r.value(QStringLiteral("birim_fiyati"))), rate, exclusive);
            invoice->addLine(r.value(QStringLiteral("urun")).toString(),
                             r.value(QStringLiteral("miktar")).toDouble(),
                             r.value(QStringLiteral("birim")).toString(), rate, price.toDouble());
        }
    } catch (const DbError &e) {
        // On an error the issuer already holds the number and the subscriber's details but is not
        // opened.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    invoice->open();
    refreshSales();
}

void CallSaleWindow::printLines()
{
    // Without picked lines every row of the grid is printed, not only the rows loaded so far.
    QList<qint64> lines = m_selectionOrder;
    if (lines.isEmpty()) {
        for (int row = 0;; ++row) {
            // The model may load rows in batches; when row reaches the loaded count, more are
            // fetched until that row exists or nothing is left.
            while (row >= m_sales->rowCount() && m_sales->canFetchMore())
                m_sales->fetchMore();
            if (row >= m_sales->rowCount())
                break;
            lines << m_sales->satisNoAt(row);
        }
    }
    try {
        m_daily.handOverForPrint(lines);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // The lines are handed over before the report starts, so the report reads the lines just
    // stored.
    ReportHandover::start(QStringLiteral("satislar_yaz"));
}

void CallSaleWindow::salesReport()
{
    if (can(Right::SalesReport))
        m_windows.exec(WindowId::SalesReport);
}

namespace {

// A message through a messaging path, logged when it went out.
void sendLogged(Database &dm, const std::function<bool(const QString &, const QString &)> &path,
                const QString &number, const QString &text)
{
    // An empty path means no messaging service is set up; nothing is sent or logged.
    if (!path) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("SMS servisi ayarlanmamış."));
        return;
    }
    if (!path(number, text)) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Mesaj gönderilemedi."));
        return;
    }
    try {
        // Logged with today's date only after the path reports success.
        MessageLog(dm.db()).logSent(number, text, Clock::today());
    } catch (const DbError &) {
        // The message went out; a log failure does not take that back.
    }
    Messages::instance().information(QStringLiteral("Bilgi"),
                                     QStringLiteral("Mesajınız Gönderildi"));
}

} // namespace

// The current line, its subscriber and the mobile number of its payment place, for the
// messages to the one who delivers it; false (told when the place has no number) otherwise.
bool CallSaleWindow::placeMessage(const QString &noNumber, QSqlRecord *line, QSqlRecord *abone,
                                  QString *mobile)
{
    // The out parameters are only all set when it returns true; line and mobile may be filled even
    // on false.
    if (!can(Right::SendSms))
        return false;
    const qint64 current = currentLine();
    const int no = lineSubscriber();
    if (current < 0 || no < 0)
        return false;
    try {
        *line = m_daily.line(current);
        *mobile = m_daily.placeMobile(line->value(QStringLiteral("teslim_eden")).toString());
        if (mobile->isEmpty()) {
            Messages::instance().warning(QStringLiteral("Uyarı"), noNumber);
            return false;
        }
        *abone = SubscriberRegister(m_dm.db()).row(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    return true;
}

void CallSaleWindow::smsToVehicle()
{
    QSqlRecord line, abone;
    QString mobile;
    // This one opens the composer with the number and text filled in instead of sending; without a
    // composer nothing happens.
    if (placeMessage(QStringLiteral("Teslim edecek kişiye Telefon numarası tanımlanmamış."), &line,
                     &abone, &mobile))
        if (m_sms)
            m_sms->openWith(mobile, DailySales::vehicleMessage(line, abone));
}

void CallSaleWindow::smsToPlace()
{
    QSqlRecord line, abone;
    QString mobile;
    // This one sends at once through smsProcessing and logs it.
    if (placeMessage(QStringLiteral("Telefon numarası Yok."), &line, &abone, &mobile))
        sendLogged(m_dm, smsProcessing, mobile, DailySales::subscriberMessage(line, abone));
}

void CallSaleWindow::creditSms()
{
    if (!can(Right::SendSms)) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Sms gönderme yetkiniz yok."));
        return;
    }
    const qint64 line = currentLine();
    const int no = lineSubscriber();
    if (line < 0 || no < 0)
        return;
    try {
        const QSqlRecord l = m_daily.line(line);
        // Only lines paid on credit get this message; other lines return without a word.
        if (PaymentKinds::fromStored(l.value(QStringLiteral("odeme_sekli"))) != PaymentKind::Credit)
            return;
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        const QString mobile = a.value(QStringLiteral("cep_tel")).toString().trimmed();
        if (mobile.isEmpty()) {
            Messages::instance().warning(QStringLiteral("Uyarı"),
                                         QStringLiteral("Müşteriye cep telefonu tanımlanmamış."));
            return;
        }
        // The message log's SMS type setting picks both the sending path and the form of the text.
        const bool processing = Flags::on(MessageLog(m_dm.db()).smsType());
        const QString text = DailySales::creditMessage(
            a.value(QStringLiteral("adi")).toString(), a.value(QStringLiteral("soyadi")).toString(),
            Money::fromVariant(l.value(QStringLiteral("kalan"))), processing);
        sendLogged(m_dm, processing ? smsProcessing : smsGateway, mobile, text);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void CallSaleWindow::lineMap()
{
    const int no = lineSubscriber();
    if (no >= 0)
        emit mapRequested(no);
}

void CallSaleWindow::textTicket()
{
    const qint64 line = currentLine();
    if (line < 0) {
        Messages::instance().warning(QStringLiteral("Dikkat"), OrderTicket::NothingToPrintText);
        return;
    }
    try {
        OrderTicket::printText(m_dm.db(), line, Clock::now());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void CallSaleWindow::graphicTicket()
{
    const qint64 line = currentLine();
    std::optional<OrderTicket::Data> data;
    try {
        if (line >= 0)
            data = OrderTicket::load(m_dm.db(), line);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (!data) {
        Messages::instance().warning(QStringLiteral("Dikkat"), OrderTicket::NothingToPrintText);
        return;
    }
    // With a ticket file name set, the ticket is written to that PDF and no printer is used.
    if (!graphicTicketFile.isEmpty()) {
        OrderTicket::writePdf(*data, Clock::now(), graphicTicketFile);
        return;
    }
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Yazıcı bulunamadı."));
        return;
    }
    // Prints on the system's default printer, in portrait.
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("Sipariş Fişi"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Yazıcıya yazdırılamadı."));
        return;
    }
    // The page rect is in device pixels; the painter's origin is at the printable area's corner,
    // so painting from (0,0) with that size fills the printable area.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    OrderTicket::paint(painter, QRectF(QPointF(0, 0), page.size()), *data, Clock::now());
    painter.end();
}

} // namespace zozir
