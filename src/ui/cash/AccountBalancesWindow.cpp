/*
 * Shows each account's balance up to today in two side-by-side lists that follow each other's
 * current row, with totals in TL, EUR and USD below. AccountTransfers supplies the figures. reload
 * runs on every showing; it clears both lists and refills them in one loop, so row i of one list
 * belongs to row i of the other. printReport first offers the balance query to ReportHandover's
 * viewer, and starts the report program by name if the viewer does not take it.
 */
#include "AccountBalancesWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

namespace {
// A bold label whose point size is scaled from the default, e.g. 9 pt × 1.3 = 11.7 pt for the
// window title.
QLabel *heading(const QString &text, QWidget *parent, qreal scale = 1.0)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}
} // namespace

AccountBalancesWindow::AccountBalancesWindow(Database &dm, Session &, QWidget *parent)
    : QDialog(parent), m_transfers(dm.db()), m_names(new QListWidget(this)),
      m_balances(new QListWidget(this)), m_tl(new QLabel(this)), m_eur(new QLabel(this)),
      m_usd(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Hesap Bakiyeleri"));
    setModal(true);
    m_names->setObjectName(QStringLiteral("hesapAdi"));
    m_balances->setObjectName(QStringLiteral("bakiye"));
    m_tl->setObjectName(QStringLiteral("toplamTL"));
    m_eur->setObjectName(QStringLiteral("toplamEUR"));
    m_usd->setObjectName(QStringLiteral("toplamUSD"));
    // Both lists are 300 pixels high so their rows sit side by side.
    m_names->setFixedSize(240, 300);
    m_balances->setFixedSize(180, 300);
    // Balances drawn right-aligned, a little in from the right edge.
    m_balances->setStyleSheet(QStringLiteral("QListWidget::item { padding-right: 4px; }"));

    auto *lists = new QGridLayout;
    lists->addWidget(heading(QStringLiteral("Hesap Adı"), this), 0, 0);
    lists->addWidget(heading(QStringLiteral("Bakiye"), this), 0, 1, Qt::AlignRight);
    lists->addWidget(m_names, 1, 0);
    lists->addWidget(m_balances, 1, 1);

    auto *totals = new QHBoxLayout;
    totals->addWidget(heading(QStringLiteral("Toplam"), this));
    for (QLabel *t : {m_tl, m_eur, m_usd}) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(110);
        totals->addWidget(t);
    }

    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("kapat"));
    auto *rapor = new QPushButton(QStringLiteral("Rapor Yazdır"), this);
    rapor->setObjectName(QStringLiteral("raporYazdir"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(rapor);
    buttons->addWidget(kapat);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Hesap Bakiyeleri"), this, 1.3), 0, Qt::AlignHCenter);
    layout->addLayout(lists);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A row chosen in either list is chosen in the other too.
    connect(m_names, &QListWidget::currentRowChanged, m_balances,
            [this](int row) { m_balances->setCurrentRow(row); });
    connect(m_balances, &QListWidget::currentRowChanged, m_names,
            [this](int row) { m_names->setCurrentRow(row); });
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(rapor, &QPushButton::clicked, this, &AccountBalancesWindow::printReport);
}

void AccountBalancesWindow::showEvent(QShowEvent *event)
{
    // The base show runs first, then the lists are read, so each opening shows the balances as of
    // today.
    QDialog::showEvent(event);
    reload();
}

void AccountBalancesWindow::reload()
{
    m_names->clear();
    m_balances->clear();
    // On a DbError the lists stay empty and the totals come from the untouched default Balances.
    AccountTransfers::Balances b;
    try {
        b = m_transfers.balances(Clock::today());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    for (const AccountTransfers::AccountBalance &a : b.accounts) {
        m_names->addItem(a.account);
        // AccountTransfers builds each balance cell from the whole account row; it is
        // right-aligned like the heading.
        auto *item = new QListWidgetItem(AccountTransfers::balanceCell(a), m_balances);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_tl->setText(b.tl.toPlain() + QStringLiteral(" TL"));
    m_eur->setText(b.eur.toPlain() + QStringLiteral(" EUR"));
    m_usd->setText(b.usd.toPlain() + QStringLiteral(" USD"));
}

void AccountBalancesWindow::printReport()
{
    // A true result means the viewer took the report; otherwise the named report is started.
    if (ReportHandover::view(AccountTransfers::BalanceReportTitle,
                             AccountTransfers::balanceReportQuery(),
                             AccountTransfers::BalanceReportFile))
        return;
    // Without the viewer the report program prints the same report from its own selection.
    ReportHandover::start(AccountTransfers::BalanceReportName);
}

} // namespace zozir
