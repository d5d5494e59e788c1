#include "StockWindow.h"

#include "DepotsPage.h"
#include "ProductsPage.h"
#include "ReceiptEntryPage.h"
#include "ReceiptSearchPage.h"
#include "TransferLogPage.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zozir {

StockWindow::StockWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent)
    : QWidget(parent), m_windows(windows), m_tabs(new QTabWidget(this)),
      m_entry(new ReceiptEntryPage(dm, session)), m_search(new ReceiptSearchPage(dm, session)),
      m_products(new ProductsPage(dm, session)), m_depots(new DepotsPage(dm, session)),
      m_log(new TransferLogPage(dm, session)),
      m_priceIncrease(new QPushButton(QStringLiteral("Zam Yansıt"), this)),
      m_reports(new QPushButton(QStringLiteral("Rapor Yazdır"), this)),
      m_invoicing(new QPushButton(QStringLiteral("Faturalandır"), this))
{
    setWindowTitle(QStringLiteral("Stok & Ürün"));
    setObjectName(QStringLiteral("StockWindow"));
    m_tabs->addTab(m_entry, QStringLiteral("Fatura Giriş"));
    m_tabs->addTab(m_search, QStringLiteral("Fatura Ara"));
    m_tabs->addTab(m_products, QStringLiteral("Ürünler"));
    m_tabs->addTab(m_depots, QStringLiteral("Depolar"));
    m_tabs->addTab(m_log, QStringLiteral("Aktarımlar"));

    m_priceIncrease->setObjectName(QStringLiteral("zamYansit"));
    m_reports->setObjectName(QStringLiteral("raporYazdir"));
    m_invoicing->setObjectName(QStringLiteral("faturalandir"));
    Openers::tag(m_priceIncrease, WindowId::PriceIncrease);
    Openers::tag(m_reports, WindowId::StockReport);
    Openers::tag(m_invoicing, WindowId::ReceiptInvoicing);
    // The price increase changes balances only; the stock reports read. Both modal.
    connect(m_priceIncrease, &QPushButton::clicked, this,
            [this] { m_windows.exec(WindowId::PriceIncrease); });
    connect(m_reports, &QPushButton::clicked, this,
            [this] { m_windows.exec(WindowId::StockReport); });
    connect(m_invoicing, &QPushButton::clicked, this, [this] {
        m_windows.exec(WindowId::ReceiptInvoicing);
        m_search->refresh(); // the lines may carry an invoice number now
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_priceIncrease);
    buttons->addWidget(m_reports);
    buttons->addWidget(m_invoicing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // A stock change on one page is seen by the others when they are shown; the program
    // hears of it to follow the pick lists and to look for products running low.
    connect(m_entry, &ReceiptEntryPage::stockChanged, this, &StockWindow::stockChanged);
    connect(m_search, &ReceiptSearchPage::stockChanged, this, &StockWindow::stockChanged);
    connect(m_depots, &DepotsPage::stockChanged, this, &StockWindow::stockChanged);
    connect(m_products, &ProductsPage::productsChanged, this, &StockWindow::productsChanged);
    connect(m_products, &ProductsPage::productRenamed, this, &StockWindow::productRenamed);
    connect(m_search, &ReceiptSearchPage::correctRequested, this, [this](int dolumId) {
        showPage(ReceiptEntry);
        m_entry->correct(dolumId);
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, &StockWindow::pageShown);
    resize(1000, 640);
}

void StockWindow::showPage(Page page)
{
    m_tabs->setCurrentIndex(int(page));
}

void StockWindow::activated()
{
    pageShown(m_tabs->currentIndex());
}

void StockWindow::pageShown(int index)
{
    switch (Page(index)) {
    case ReceiptEntry:
        m_entry->activated();
        break;
    case ReceiptSearch:
        m_search->activated();
        break;
    case Products:
        m_products->activated();
        break;
    case Depots:
        m_depots->activated();
        break;
    case TransferLog:
        m_log->activated();
        break;
    }
}

bool StockWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // Each showing, and inside the frame each return to this window among the others (a
        // window shown while it was already the frame's active one is not activated again);
        // standing alone (tests), each window activation.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
            sub && !m_subWindowFollowed) {
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &StockWindow::activated);
            m_subWindowFollowed = true;
        }
        activated();
    } else if (event->type() == QEvent::WindowActivate &&
               !qobject_cast<QMdiSubWindow *>(parentWidget())) {
        activated();
    }
    return QWidget::event(event);
}

} // namespace zozir
