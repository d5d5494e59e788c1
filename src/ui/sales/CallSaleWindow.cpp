#include "CallSaleWindow.h"

#include "SalesLineModel.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/ReportSelection.h"
#include "data/SortToggle.h"
#include "reports/ReportHandover.h"
#include "sales/MessageLog.h"
#include "sales/SalePosting.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberListModel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zozir {

CallSaleWindow::CallSaleWindow(Database &dm, Session &session, WindowRegistry &windows,
                               CallerIdHost &host, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows), m_host(host),
      m_daily(dm.db()), m_calls(dm)
{
    setObjectName(QStringLiteral("CallSaleWindow"));
    setWindowTitle(QStringLiteral("Arama ve Satış"));
    m_filling = true; // no list reloads while the pages are built

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildSearchPage(), QStringLiteral("Abone Arama"));
    m_tabs->addTab(buildCallsPage(), QStringLiteral("Arayanlar"));
    m_tabs->addTab(buildSalesPage(), QStringLiteral("Günlük Satışlar"));
    m_tabs->addTab(buildMessagesPage(), QStringLiteral("Mesajlar"));
    // The buttons that open a window, by the window they open.
    const std::pair<const char *, WindowId> opens[] = {{"searchOrder", WindowId::Order},
                                                       {"searchCollection", WindowId::Collection},
                                                       {"emanetVer", WindowId::Deposit},
                                                       {"borcHatirlat", WindowId::DebtReminder},
                                                       {"sorgula", WindowId::CallHistory},
                                                       {"yeniAbone", WindowId::SubscriberRecord},
                                                       {"satis", WindowId::Order},
                                                       {"farkliTarih", WindowId::OrderDate},
                                                       {"emanet", WindowId::Deposit},
                                                       {"fatura", WindowId::InvoicePreview},
                                                       {"satisRaporu", WindowId::SalesReport},
                                                       {"smsArac", WindowId::Sms},
                                                       {"intKontrol", WindowId::VehicleExchange}};
    for (const auto &[name, window] : opens)
        Openers::tag(m_buttons.value(QLatin1String(name)), window);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 7; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        if (i == 0)
            m_status->addWidget(m_panels[i], 1);
        else
            m_status->addPermanentWidget(m_panels[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_status);
    // The client area of the desk; the MDI frame adds its border.
    resize(1104, 675);

    // Creation: the grid layout, the messages page when the service is on, the one-time patch
    // of old lines, both days on today and the pick lists.
    applySubscriberGrid();
    m_tabs->setTabVisible(MessagesPage, !m_dm.setting(QStringLiteral("test")).toString().isEmpty());
    try {
        SalePosting(m_dm.db()).runDataPatch();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    m_callDate->setDate(Clock::today());
    m_salesDate->setDate(Clock::today());
    m_filling = false;
    fillLists();
    runSearch();

    connect(m_tabs, &QTabWidget::currentChanged, this, &CallSaleWindow::pageChanged);
    // The call list follows every new call of the day at once.
    connect(&m_dm, &Database::callsChanged, this, [this] {
        if (m_callDate->date() == Clock::today())
            refreshCalls();
    });
    refreshCalls();
    pageChanged(m_tabs->currentIndex());
}

QList<int> columnWidths(const QTableView *view, const QList<int> &defaults)
{
    const int n = view->model() ? view->model()->columnCount() : 0;
    if (n == 0)
        return defaults;
    QList<int> out;
    for (int c = 0; c < n; ++c)
        out << view->columnWidth(c);
    return out;
}

void setColumnWidths(QTableView *view, const QList<int> &widths)
{
    for (int c = 0; c < widths.size() && c < view->model()->columnCount(); ++c)
        if (widths[c] > 0)
            view->setColumnWidth(c, widths[c]);
}

bool CallSaleWindow::can(Right right) const
{
    return m_session.can(right);
}

void CallSaleWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_balance->setVisible(can(Right::SeeBalances));
    if (QPushButton *b = m_buttons.value(QStringLiteral("intKontrol")))
        b->setVisible(Flags::on(m_dm.setting(QStringLiteral("internet_otomatik"))));
    const bool sales = can(Right::TakeOrder);
    for (const char *name : {"salesPanel", "searchOrder", "searchCollection"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(sales);
    m_salesView->setEnabled(sales);
    refreshSales();
    if (m_sales->rowCount() > 0)
        m_salesView->setCurrentIndex(m_sales->index(0, 0));
}

// The wheel moves the current row one row per notch in the three lists, as the operator
// expects from the keyboard's arrows.
bool CallSaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        for (QTableView *view : {m_subscribers, m_callView, m_salesView}) {
            if (watched != view->viewport())
                continue;
            auto *wheel = static_cast<QWheelEvent *>(event);
            const int step = wheel->angleDelta().y() < 0 ? 1 : -1;
            const QModelIndex at = view->currentIndex();
            const int row = qBound(0, (at.isValid() ? at.row() : 0) + step,
                                   qMax(0, view->model()->rowCount() - 1));
            if (view->model()->rowCount() > 0)
                view->setCurrentIndex(view->model()->index(row, qMax(0, at.column())));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete would delete the row under the cursor in a data grid: here it does nothing.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true;
        if (watched == m_salesView) {
            switch (key->key()) {
            case Qt::Key_F3:
                graphicTicket();
                return true;
            case Qt::Key_F4:
                addressInfo();
                return true;
            case Qt::Key_F5:
                removeLines();
                return true;
            case Qt::Key_F8:
                reverse();
                return true;
            case Qt::Key_F9:
                deliver();
                return true;
            case Qt::Key_F10:
                invoicePreview();
                return true;
            case Qt::Key_F12:
                sameSubscriber();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CallSaleWindow::pageChanged(int index)
{
    m_status->setVisible(index == SalesPage);
    if (index == MessagesPage) {
        try {
            auto *model = qobject_cast<SnapshotModel *>(m_messages->model());
            MessageLog(m_dm.db()).loadMessages(*model);
        } catch (const DbError &) {
        }
        return;
    }
    refreshCalls();
}

// ---- search page ---------------------------------------------------------------------------

QWidget *CallSaleWindow::buildSearchPage()
{
    auto *page = new QWidget(this);
    auto *box = new QGroupBox(QStringLiteral("Gelişmiş Arama"), page);
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    struct Box
    {
        const char *name;
        const char *caption;
    };
    const Box boxes[] = {
        {"adi", "Adı"},         {"soyadi", "Soyadı"},     {"grup", "Grup"},
        {"yol", "Güzergah"},    {"ozelKod", "Özel Kod"},  {"telefon", "Telefon"},
        {"firma", "Firma Adı"}, {"mahalle", "Mahalle"},   {"cadde", "Cadde"},
        {"sokak", "Sokak"},     {"apartman", "Apartman"}, {"site", "Site"},
        {"no1", "No"},          {"daire", "Darie"},       {"urun", "Ürün Adı"},
        {"blok", "Blok"},
    };
    const auto digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    int i = 0;
    for (const Box &b : boxes) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(b.name));
        edit->setClearButtonEnabled(true);
        auto *label = new QLabel(QString::fromUtf8(b.caption), box);
        label->setBuddy(edit);
        const int row = i % 4, col = (i / 4) * 2;
        grid->addWidget(label, row, col, Qt::AlignRight);
        grid->addWidget(edit, row, col + 1);
        m_search.insert(QLatin1String(b.name), edit);
        connect(edit, &QLineEdit::textChanged, this, &CallSaleWindow::runSearch);
        ++i;
    }
    for (const char *n : {"telefon", "yol", "ozelKod"})
        m_search[QLatin1String(n)]->setValidator(digits);

    // Balance range and the number box.
    auto *from = new QLineEdit(box);
    from->setObjectName(QStringLiteral("bakiyeFrom"));
    auto *to = new QLineEdit(box);
    to->setObjectName(QStringLiteral("bakiyeTo"));
    for (QLineEdit *e : {from, to}) {
        e->setValidator(digits);
        e->setMaximumWidth(70);
        m_search.insert(e->objectName(), e);
        connect(e, &QLineEdit::textChanged, this, &CallSaleWindow::runSearch);
    }
    auto *range = new QHBoxLayout;
    range->setSpacing(6);
    range->addWidget(from);
    range->addWidget(new QLabel(QStringLiteral("ile"), box));
    range->addWidget(to);
    range->addWidget(new QLabel(QStringLiteral("arası"), box));
    range->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Son Bakiye"), box), 4, 0, Qt::AlignRight);
    grid->addLayout(range, 4, 1, 1, 3);
    m_number = new QLineEdit(box);
    m_number->setObjectName(QStringLiteral("aboneNo"));
    m_number->setValidator(digits);
    m_number->setMaximumWidth(90);
    grid->addWidget(new QLabel(QStringLiteral("Abone No"), box), 4, 4, Qt::AlignRight);
    grid->addWidget(m_number, 4, 5);
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_clearing)
            return;
        try {
            const auto q = SubscriberRegister::byNumber(text);
            int count = m_subscriberModel->show(m_dm.db(), q);
            if (count < 0)
                count = m_subscriberModel->rowCount();
            m_found->setText(QStringLiteral("Bulunan  Abone Sayısı : ") + QString::number(count));
            subscriberRowChanged();
        } catch (const DbError &e) {
            m_found->setText(e.message());
        }
    });
    auto *clear = new QPushButton(QStringLiteral("&Temizle"), box);
    clear->setObjectName(QStringLiteral("temizle"));
    connect(clear, &QPushButton::clicked, this, &CallSaleWindow::clearSearch);
    grid->addWidget(clear, 4, 7);
    m_buttons.insert(clear->objectName(), clear);

    // Commands.
    auto *commands = new QHBoxLayout;
    auto add = [&](const char *name, const QString &caption, const QString &hint,
                   std::function<void()> action) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(QLatin1String(name));
        if (!hint.isEmpty())
            b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, action);
        commands->addWidget(b);
        m_buttons.insert(b->objectName(), b);
        return b;
    };
    add("searchOrder", QStringLiteral("Sipariş Al"), QStringLiteral("Müşteriye Satış Yap"),
        [this] { order(); });
    add("searchCollection", QStringLiteral("Tahsilat"), {}, [this] { collection(); });
    add("emanetVer", QStringLiteral("Emanet Ver"), {}, [this] { giveDeposit(); });
    add("borcHatirlat", QStringLiteral("Borç Hatırlat"), {}, [this] { debtReminder(); });
    add("listeYazdir", QStringLiteral("&Liste Yazdır"), {},
        [this] { printList(QStringLiteral("aboneler_suz")); });
    add("etiketYazdir", QStringLiteral("Etiket Ya&zdır"), {},
        [this] { printList(QStringLiteral("etiket")); });
    add("guzergah", QStringLiteral("Güzergah"), {},
        [this] { printList(QStringLiteral("guzergah")); });
    commands->addStretch();
    m_found = new QLabel(page);
    m_found->setObjectName(QStringLiteral("bulunan"));
    QFont bold = m_found->font();
    bold.setBold(true);
    m_found->setFont(bold);
    commands->addWidget(m_found);

    m_subscribers = new QTableView(page);
    m_subscribers->setObjectName(QStringLiteral("aboneListesi"));
    m_subscriberModel = new SubscriberListModel(this);
    m_subscribers->setModel(m_subscriberModel);
    m_subscribers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_subscribers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subscribers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_subscribers->verticalHeader()->hide();
    m_subscribers->verticalHeader()->setDefaultSectionSize(m_subscribers->fontMetrics().height() +
                                                           6);
    m_subscribers->setWordWrap(false);
    m_subscribers->setAlternatingRowColors(true);
    m_subscribers->viewport()->installEventFilter(this);
    m_subscribers->installEventFilter(this);
    m_subscribers->horizontalHeader()->setSectionsClickable(true);
    connect(m_subscribers->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CallSaleWindow::sortSubscribers);
    connect(m_subscribers, &QTableView::clicked, this,
            [this] { m_origin = QStringLiteral("arama"); });
    // The subscriber under the cursor is the one the side windows act on.
    connect(m_subscribers->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int no = currentSearchSubscriber();
        if (no >= 0 && !m_dm.currentSubscriber().editing())
            selectSubscriber(no);
    });
    connect(m_subscribers, &QTableView::doubleClicked, this, [this] { statement(); });

    m_subscriberMenu = new QMenu(this);
    m_subscriberMenu->addAction(QStringLiteral("Satış Yap"), this, [this] { order(); });
    m_subscriberMenu->addAction(QStringLiteral("Borç Ödeme"), this, [this] { collection(); });
    Openers::tag(m_subscriberMenu->addAction(QStringLiteral("Haritayı Göster"), this,
                                             [this] {
                                                 const int no = currentSearchSubscriber();
                                                 if (no >= 0)
                                                     emit mapRequested(no);
                                             }),
                 WindowId::Map);
    m_subscriberMenu->addSeparator();
    m_subscriberMenu->addAction(QStringLiteral("Sütün Boylarını Kaydet"), this,
                                &CallSaleWindow::saveSubscriberGrid);
    m_subscribers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_subscribers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_subscriberMenu->popup(m_subscribers->mapToGlobal(p)); });

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addLayout(commands);
    layout->addWidget(m_subscribers, 1);
    return page;
}

void CallSaleWindow::runSearch()
{
    if (m_clearing || !m_subscriberModel)
        return;
    SubscriberRegister::Advanced f;
    auto text = [this](const char *n) {
        return m_search.value(QLatin1String(n))->text().trimmed();
    };
    f.adi = text("adi");
    f.soyadi = text("soyadi");
    f.grup = text("grup");
    f.yol = text("yol");
    f.ozelKod = text("ozelKod");
    f.telefon = text("telefon");
    f.firma = text("firma");
    f.mahalle = text("mahalle");
    f.cadde = text("cadde");
    f.sokak = text("sokak");
    f.apartman = text("apartman");
    f.site = text("site");
    f.no1 = text("no1");
    f.daire = text("daire");
    f.urun = text("urun");
    f.blok = text("blok");
    f.bakiyeFrom = text("bakiyeFrom");
    f.bakiyeTo = text("bakiyeTo");
    try {
        const int count = m_subscriberModel->show(m_dm.db(), SubscriberRegister::advanced(f));
        m_found->setText(QStringLiteral("Bulunan  Abone Sayısı : ") + QString::number(count));
        subscriberRowChanged();
    } catch (const DbError &e) {
        m_found->setText(e.message());
    }
}

void CallSaleWindow::clearSearch()
{
    m_clearing = true;
    for (QLineEdit *e : std::as_const(m_search))
        e->clear();
    m_number->clear();
    m_clearing = false;
    runSearch();
}

void CallSaleWindow::setSearchNumber(const QString &text)
{
    m_number->setText(text);
}

void CallSaleWindow::sortSubscribers(int column)
{
    const QString name = SubscriberRegister::listColumns().value(column);
    if (name.isEmpty())
        return;
    try {
        m_subscriberModel->show(
            m_dm.db(),
            SubscriberRegister::reordered(m_subscriberModel->current(), name, SortToggle::next()));
        subscriberRowChanged();
    } catch (const DbError &) {
    }
}

void CallSaleWindow::subscriberRowChanged()
{
    if (m_subscriberModel->rowCount() > 0 && !m_subscribers->currentIndex().isValid())
        m_subscribers->setCurrentIndex(m_subscriberModel->index(0, 0));
}

int CallSaleWindow::currentSearchSubscriber() const
{
    const QModelIndex at = m_subscribers->currentIndex();
    if (!at.isValid())
        return -1;
    return m_subscriberModel->aboneNoAt(at.row());
}

void CallSaleWindow::selectSubscriber(int aboneNo)
{
    try {
        m_dm.currentSubscriber().select(aboneNo);
    } catch (const DbError &) {
        // The previous subscriber stays current.
    }
}

void CallSaleWindow::applySubscriberGrid()
{
    try {
        const auto layout = SubscriberRegister(m_dm.db()).gridLayout();
        for (int i = 0; i < int(layout.size()); ++i) {
            m_subscribers->setColumnHidden(i, !layout[i].shown);
            if (layout[i].width > 0)
                m_subscribers->setColumnWidth(i, layout[i].width);
        }
    } catch (const DbError &) {
    }
}

void CallSaleWindow::saveSubscriberGrid()
{
    std::vector<int> widths;
    for (int i = 0; i < SubscriberRegister::listColumns().size(); ++i)
        widths.push_back(m_subscribers->isColumnHidden(i) ? 0 : m_subscribers->columnWidth(i));
    try {
        // A hidden column keeps its stored width.
        const auto stored = SubscriberRegister(m_dm.db()).gridLayout();
        for (int i = 0; i < int(widths.size()) && i < int(stored.size()); ++i)
            if (widths[i] == 0)
                widths[i] = stored[i].width;
        SubscriberRegister(m_dm.db()).saveGridWidths(widths);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    emit subscriberGridSaved();
}

void CallSaleWindow::order()
{
    if (!can(Right::TakeOrder))
        return;
    const int no = currentSearchSubscriber();
    if (no < 0)
        return;
    m_salesView->setEnabled(true);
    selectSubscriber(no);
    openOrderDialog(no);
    m_origin.clear();
}

void CallSaleWindow::startOrderFromRecord(int aboneNo)
{
    if (!can(Right::TakeOrder) || aboneNo < 0)
        return;
    m_origin = QStringLiteral("abone_kayit");
    selectSubscriber(aboneNo);
    openOrderDialog(aboneNo);
    m_origin.clear();
}

void CallSaleWindow::openOrderDialog(int aboneNo)
{
    if (m_dm.currentSubscriber().editing())
        setToolTip(QStringLiteral("Kayıt bölümünde müşteri ekleme veya düzenleme yarım kaldı.."));
    emit orderDialogRequested(aboneNo);
}

void CallSaleWindow::collection()
{
    const int no = currentSearchSubscriber();
    if (!can(Right::Collection) || no < 0)
        return;
    selectSubscriber(no);
    m_windows.execFor(WindowId::Collection, no);
    reloadSubscribers(no);
    refreshSales();
}

void CallSaleWindow::giveDeposit()
{
    const int no = currentSearchSubscriber();
    if (!can(Right::Deposits) || no < 0)
        return;
    selectSubscriber(no);
    m_windows.execFor(WindowId::Deposit, no);
    reloadSubscribers(no);
    refreshSales();
}

void CallSaleWindow::debtReminder()
{
    const int no = currentSearchSubscriber();
    if (no < 0)
        return;
    selectSubscriber(no);
    m_windows.execFor(WindowId::DebtReminder, no);
    refreshSales();
}

void CallSaleWindow::reloadSubscribers(int keep)
{
    // The list shows what the command changed (a balance), and the subscriber it acted on stays
    // the current one: the next command must not go to whoever heads the list.
    const int row = m_subscribers->currentIndex().row();
    try {
        const int count = m_subscriberModel->show(m_dm.db(), m_subscriberModel->current());
        if (count >= 0)
            m_found->setText(QStringLiteral("Bulunan  Abone Sayısı : ") + QString::number(count));
        const int at = m_subscriberModel->rowOf(keep, row);
        if (at >= 0)
            m_subscribers->setCurrentIndex(m_subscriberModel->index(at, 0));
        else
            subscriberRowChanged();
    } catch (const DbError &e) {
        m_found->setText(e.message());
    }
}

void CallSaleWindow::printList(const QString &report)
{
    if (!can(Right::PrintLabels))
        return;
    try {
        // Every subscriber of the current list, in one hand-over.
        ReportSelection::fill(m_dm.db(),
                              SubscriberRegister(m_dm.db()).numbers(m_subscriberModel->current()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(report);
}

void CallSaleWindow::statement()
{
    // The account statement of the current subscriber, as the record window prints it.
    if (!can(Right::CustomerAccount))
        return;
    const int no =
        m_tabs->currentIndex() == SalesPage ? lineSubscriber() : currentSearchSubscriber();
    if (no < 0)
        return;
    try {
        ReportHandover(m_dm.db()).setSubscriber(no, QStringLiteral("01.01.2005"),
                                                DateText::shortDate(Clock::today()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(QStringLiteral("abone_no"));
}

// ---- messages page -------------------------------------------------------------------------

QWidget *CallSaleWindow::buildMessagesPage()
{
    auto *page = new QWidget(this);
    m_messages = new QTableView(page);
    m_messages->setObjectName(QStringLiteral("mesajlar"));
    m_messages->setModel(new SnapshotModel(this));
    m_messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_messages->verticalHeader()->hide();
    m_messages->horizontalHeader()->setStretchLastSection(true);
    m_messages->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_messages);
    return page;
}

} // namespace zozir
