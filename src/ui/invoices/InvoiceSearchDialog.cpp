/*
 * Lists stored invoices matching the number, firm and date boxes, with column sums, and changes
 * the selected one. Every search builds Invoices::Criteria from the boxes plus m_aboneNo. present
 * refills the grid and m_found in the same row order, so a grid row index also indexes
 * m_found.rows, and column 0 carries the invoice's sira no. m_aboneNo, set by listForSubscriber,
 * narrows only the first search; searchAll, fired by any box change, clears it, and so does done.
 * Copy, delete and cancel check the Invoice right again, run through Invoices and then list again.
 */
#include "InvoiceSearchDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "invoices/InvoiceMath.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zozir {

namespace {

// The sira no rides on each row's first cell under this role; currentSiraNo and the double click
// read it back.
constexpr int SiraNoRole = Qt::UserRole;

QPushButton *button(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter in a search box presses none of these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

InvoiceSearchDialog::InvoiceSearchDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_invoices(dm.db())
{
    setObjectName(QStringLiteral("InvoiceSearchDialog"));
    setWindowTitle(QStringLiteral("Fatura Arama"));
    setModal(true);

    m_faturaNo = new QLineEdit(this);
    m_faturaNo->setObjectName(QStringLiteral("faturaNo"));
    m_faturaNo->setMaxLength(10);
    m_firma = new QLineEdit(this);
    m_firma->setObjectName(QStringLiteral("firma"));
    m_firma->setMaxLength(250);
    m_range = new QCheckBox(QStringLiteral("İki Tarih Arası"), this);
    m_range->setObjectName(QStringLiteral("range"));
    m_from = new QDateEdit(Clock::today(), this);
    m_from->setObjectName(QStringLiteral("from"));
    m_to = new QDateEdit(Clock::today(), this);
    m_to->setObjectName(QStringLiteral("to"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The dates count only while "İki Tarih Arası" is checked; the toggle below enables them.
        d->setEnabled(false);
        // Each date change searches again through searchAll, which drops any subscriber list.
        connect(d, &QDateEdit::dateChanged, this, &InvoiceSearchDialog::searchAll);
    }
    connect(m_faturaNo, &QLineEdit::textChanged, this, &InvoiceSearchDialog::searchAll);
    connect(m_firma, &QLineEdit::textChanged, this, &InvoiceSearchDialog::searchAll);
    connect(m_range, &QCheckBox::toggled, this, [this](bool on) {
        {
            // Resetting both dates with signals blocked keeps dateChanged from running two extra
            // searches; the single searchAll after the enable covers them.
            const QSignalBlocker a(m_from), b(m_to);
            m_from->setDate(Clock::today());
            m_to->setDate(Clock::today());
        }
        m_from->setEnabled(on);
        m_to->setEnabled(on);
        searchAll();
    });

    auto *clearButton = button(this, "Temizle", "clear");
    m_copy = button(this, "Faturayı Kopyala", "copy");
    m_remove = button(this, "Fatura Sil", "remove");
    m_cancel = button(this, "İptal", "cancel");
    connect(clearButton, &QPushButton::clicked, this, &InvoiceSearchDialog::clear);
    connect(m_copy, &QPushButton::clicked, this, &InvoiceSearchDialog::copyCurrent);
    connect(m_remove, &QPushButton::clicked, this, &InvoiceSearchDialog::removeCurrent);
    connect(m_cancel, &QPushButton::clicked, this, &InvoiceSearchDialog::toggleCancel);
    connect(&m_session, &Session::rightsChanged, this, &InvoiceSearchDialog::updateRights);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Fatura No"), this));
    boxes->addWidget(m_faturaNo);
    boxes->addWidget(new QLabel(QStringLiteral("Firma Adı"), this));
    boxes->addWidget(m_firma, 1);
    boxes->addWidget(m_range);
    boxes->addWidget(m_from);
    boxes->addWidget(m_to);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {clearButton, m_copy, m_remove, m_cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);

    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Fatura No"),
                                       QStringLiteral("Firma Adı"), QStringLiteral("Tutar"),
                                       QStringLiteral("İskonto"), QStringLiteral("Kdv"),
                                       QStringLiteral("Toplam")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Reopened, an invoice is stored again on closing: a change like the others.
        const QTableWidgetItem *item = m_grid->item(row, 0);
        // A row without a first-cell item, or a user without the right, sends nothing.
        if (item && m_session.can(Right::Invoice))
            emit reopenRequested(item->data(SiraNoRole).toLongLong());
    });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("Toplam : "), status));
    // Same order as the sums array in present: tutar, iskonto, kdv, toplam.
    const char *names[] = {"sumTutar", "sumIskonto", "sumKdv", "sumToplam"};
    for (int i = 0; i < 4; ++i) {
        m_sums[i] = new QLabel(status);
        m_sums[i]->setObjectName(QLatin1String(names[i]));
        m_sums[i]->setMinimumWidth(110);
        status->addWidget(m_sums[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    resize(820, 520);
    // Sets the buttons for the session's rights now; rightsChanged and each showing set them
    // again.
    updateRights();
}

void InvoiceSearchDialog::updateRights()
{
    // Copying, cancelling and deleting change invoices: the right that issues them.
    const bool may = m_session.can(Right::Invoice);
    for (QPushButton *b : {m_copy, m_remove, m_cancel})
        b->setEnabled(may);
}

void InvoiceSearchDialog::listAll()
{
    m_aboneNo.reset();
    search();
}

void InvoiceSearchDialog::listForSubscriber(int aboneNo)
{
    m_aboneNo = aboneNo;
    search();
}

void InvoiceSearchDialog::showAll()
{
    listAll();
    // exec shows the dialog, and showEvent runs the search.
    exec();
}

void InvoiceSearchDialog::showForSubscriber(int aboneNo)
{
    // m_aboneNo is set before exec, so showEvent's search lists just that subscriber.
    listForSubscriber(aboneNo);
    exec();
}

void InvoiceSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The blockers matter here: an unblocked dateChanged would call searchAll and drop the
    // subscriber that showForSubscriber set before exec.
    const QSignalBlocker a(m_from), b(m_to);
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
    updateRights();
    // Shown plainly (the main window's "Fatura Ara") it lists every invoice.
    search();
    m_faturaNo->setFocus();
}

void InvoiceSearchDialog::done(int result)
{
    // One subscriber's list lasts one showing.
    m_aboneNo.reset();
    QDialog::done(result);
}

void InvoiceSearchDialog::searchAll()
{
    // The subscriber's list is the first one only; any change searches every invoice.
    m_aboneNo.reset();
    search();
}

void InvoiceSearchDialog::search()
{
    Invoices::Criteria c;
    // Only the number is trimmed; the firm text is passed as typed.
    c.faturaNo = m_faturaNo->text().trimmed();
    c.firma = m_firma->text();
    c.range = m_range->isChecked();
    c.from = m_from->date();
    c.to = m_to->date();
    c.aboneNo = m_aboneNo;
    try {
        present(m_invoices.search(c));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void InvoiceSearchDialog::present(const Invoices::Found &f)
{
    // Read before the rows are replaced, so the same invoice stays selected. For example, invoice
    // 42 selected at row 3 that lands at row 0 after a cancel is selected again at row 0.
    const qint64 was = currentSiraNo();
    m_found = f;
    m_grid->setRowCount(int(f.rows.size()));
    const QColor maroon(128, 0, 0);
    // Falls back to the first row, or to no selection when nothing was found.
    int keep = f.rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < f.rows.size(); ++r) {
        const Invoices::Row &row = f.rows[r];
        const QString cells[] = {
            row.tarih.isValid() ? row.tarih.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
            row.faturaNo,
            row.firmaAdi,
            row.tutar,
            row.iskonto,
            row.kdv,
            row.toplam};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The four money columns (Tutar to Toplam) are right-aligned.
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Cancelled invoices are shown white on maroon.
            if (row.iptal) {
                item->setForeground(Qt::white);
                item->setBackground(maroon);
            }
            m_grid->setItem(r, c, item);
        }
        m_grid->item(r, 0)->setData(SiraNoRole, row.siraNo);
        if (row.siraNo == was)
            keep = r;
    }
    if (keep >= 0)
        m_grid->selectRow(keep);
    const Money sums[] = {f.tutar, f.iskonto, f.kdv, f.toplam};
    for (int i = 0; i < 4; ++i)
        m_sums[i]->setText(InvoiceMath::currencyText(sums[i]) + QStringLiteral(" TL"));
}

qint64 InvoiceSearchDialog::currentSiraNo() const
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : m_grid->item(row, 0);
    // -1 means no current row; each action treats it as nothing selected.
    return item ? item->data(SiraNoRole).toLongLong() : -1;
}

void InvoiceSearchDialog::clear()
{
    {
        // Blocked so clearing two boxes does not run two searches; the one searchAll below
        // follows.
        const QSignalBlocker a(m_faturaNo), b(m_firma);
        m_faturaNo->clear();
        m_firma->clear();
    }
    searchAll();
}

void InvoiceSearchDialog::copyCurrent()
{
    const qint64 siraNo = currentSiraNo();
    // The right is checked again because this method is public and can run without the button.
    if (siraNo < 0 || !m_session.can(Right::Invoice))
        return;
    bool ok = false;
    const QString number = Messages::instance().input(
        QStringLiteral("Açıklama"), QStringLiteral("Yeni Fatura Noyu Giriniz."), &ok);
    // A cancelled input box copies nothing.
    if (!ok)
        return;
    QString why;
    try {
        // A negative result means Invoices refused the copy and filled why; the copy is dated
        // today.
        if (m_invoices.copy(siraNo, number, Clock::today(), &why) < 0) {
            Messages::instance().warning(QStringLiteral("Uyarı"), why);
            return;
        }
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Empties both boxes and lists again through searchAll.
    clear();
}

void InvoiceSearchDialog::removeCurrent()
{
    const qint64 siraNo = currentSiraNo();
    if (siraNo < 0 || !m_session.can(Right::Invoice))
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Fatura Silinecektir. Emin misiniz ?")))
        return;
    try {
        m_invoices.remove(siraNo);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // The list is refreshed even after a failed delete.
    search();
}

void InvoiceSearchDialog::toggleCancel()
{
    const int row = m_grid->currentRow();
    // The grid row indexes m_found.rows directly, since present filled both in the same order; the
    // bound check covers no selection and an out-of-step grid.
    if (row < 0 || row >= m_found.rows.size() || !m_session.can(Right::Invoice))
        return;
    const Invoices::Row &r = m_found.rows[row];
    const bool cancelled = r.iptal;
    const QString text = cancelled ? QStringLiteral("Fatura iptal geri alınacaktır. Emin misiniz ?")
                                   : QStringLiteral("Fatura iptal edilecektir. Emin misiniz ?");
    if (!Messages::instance().question(QStringLiteral("Uyarı"), text))
        return;
    try {
        // Flips the stored flag: a cancelled invoice is restored, any other is cancelled.
        m_invoices.setCancelled(r.siraNo, !cancelled);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    search();
}

} // namespace zozir
