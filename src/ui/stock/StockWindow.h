#pragma once

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace zozir {

class Database;
class DepotsPage;
class ProductsPage;
class ReceiptEntryPage;
class ReceiptSearchPage;
class Session;
class TransferLogPage;
class WindowRegistry;

// "Stok & Ürün": the product catalogue and the stock. Receiving goods, searching and correcting
// what was received, the products, moving stock between the central depot and the accounts,
// and the day's moves, each on its own page; the window holds the tabs and the commands that
// open the price increase, the stock reports and the invoicing of receipts. It tells the
// program what changed; the other windows follow from there.
class StockWindow : public QWidget
{
    Q_OBJECT
public:
    StockWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent = nullptr);

    enum Page { ReceiptEntry, ReceiptSearch, Products, Depots, TransferLog };
    QTabWidget *tabs() const { return m_tabs; }
    void showPage(Page page);

    ReceiptEntryPage *receiptEntryPage() const { return m_entry; }
    ReceiptSearchPage *receiptSearchPage() const { return m_search; }
    ProductsPage *productsPage() const { return m_products; }
    DepotsPage *depotsPage() const { return m_depots; }
    TransferLogPage *transferLogPage() const { return m_log; }

    // On every return to the window: the current page reloads what others may have changed.
    void activated();

signals:
    void stockChanged();
    void productsChanged();
    void productRenamed(const QString &oldName, const QString &newName);

protected:
    bool event(QEvent *event) override;

private:
    void pageShown(int index);

    WindowRegistry &m_windows;
    QTabWidget *m_tabs;
    ReceiptEntryPage *m_entry;
    ReceiptSearchPage *m_search;
    ProductsPage *m_products;
    DepotsPage *m_depots;
    TransferLogPage *m_log;
    QPushButton *m_priceIncrease;
    QPushButton *m_reports;
    QPushButton *m_invoicing;
    bool m_subWindowFollowed = false;
};

} // namespace zozir
