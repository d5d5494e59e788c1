/*
 * Collects dispatch note numbers in a list and writes one invoice number and date onto them
 * through Invoices::invoiceReceipts. Notes come from the upper-cased "İrsaliye No" box, added by
 * "Ekle" or by Enter, which the event filter catches. "Sil" removes them, and notes reads them
 * back in list order. invoice clears the list after a successful call and puts back only the
 * numbers the call returned as missing. Every close emits the trimmed invoice number for a receipt
 * search, whatever happened.
 */
#include "ReceiptInvoicingDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/TurkishText.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

namespace {

QLineEdit *upperBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10); // `dolum.irsaliye_no`, `dolum.fatura_no`
    // textEdited fires only on user edits, not on the setText below, so the upper-casing does not
    // loop.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        const QString up = TurkishText::upper(text);
        if (up != text) {
            // setText moves the cursor to the end; restoring it keeps typing in the middle of the
            // box in place.
            const int cursor = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(cursor);
        }
    });
    return e;
}

QPushButton *button(QWidget *parent, const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter in a box presses none of these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ReceiptInvoicingDialog::ReceiptInvoicingDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_invoices(dm.db())
{
    setObjectName(QStringLiteral("ReceiptInvoicingDialog"));
    setWindowTitle(QStringLiteral("Faturalandır"));
    setModal(true);

    m_irsaliyeNo = upperBox(this, "irsaliyeNo");
    // The filter turns Enter in this box into addNote.
    m_irsaliyeNo->installEventFilter(this);
    auto *add = button(this, "Ekle", "add");
    auto *remove = button(this, "Sil", "remove");
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_faturaNo = upperBox(this, "faturaNo");
    m_faturaTarihi = new QDateEdit(Clock::today(), this);
    m_faturaTarihi->setObjectName(QStringLiteral("faturaTarihi"));
    m_faturaTarihi->setCalendarPopup(true);
    m_faturaTarihi->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto *run = button(this, "Faturalandır", "invoice");
    connect(add, &QPushButton::clicked, this, &ReceiptInvoicingDialog::addNote);
    connect(remove, &QPushButton::clicked, this, &ReceiptInvoicingDialog::removeNote);
    connect(run, &QPushButton::clicked, this, &ReceiptInvoicingDialog::invoice);

    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("İrsaliye No"), this));
    entry->addWidget(m_irsaliyeNo, 1);
    entry->addWidget(add);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addWidget(remove, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fatura No"), m_faturaNo);
    form->addRow(QStringLiteral("Fatura Tarihi"), m_faturaTarihi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(new QLabel(QStringLiteral("Faturalanacak İrsaliyeler"), this));
    layout->addLayout(listRow, 1);
    layout->addLayout(form);
    layout->addWidget(run);
    resize(340, 380);
}

QStringList ReceiptInvoicingDialog::notes() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void ReceiptInvoicingDialog::addNote()
{
    const QString no = m_irsaliyeNo->text().trimmed();
    // Blank or whitespace-only input adds nothing, and duplicates are not checked; the box is
    // cleared either way.
    if (!no.isEmpty())
        m_list->addItem(no);
    m_irsaliyeNo->clear();
    m_irsaliyeNo->setFocus();
}

void ReceiptInvoicingDialog::removeNote()
{
    // Deleting the item takes it out of the list; with no current item this deletes a null
    // pointer, which does nothing.
    delete m_list->currentItem();
}

void ReceiptInvoicingDialog::invoice()
{
    const QStringList all = notes();
    // An empty list does nothing and shows no message.
    if (all.isEmpty())
        return;
    const QString faturaNo = m_faturaNo->text().trimmed();
    if (faturaNo.isEmpty()) {
        // An empty number would take the invoice off the receipts, not put one on them.
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Lütfen fatura numarasını giriniz."));
        m_faturaNo->setFocus();
        return;
    }
    QStringList missing;
    try {
        missing = m_invoices.invoiceReceipts(all, faturaNo, m_faturaTarihi->date());
    } catch (const DbError &e) {
        // On a database error the list stays as it was.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Cleared before the missing ones are put back. For example, notes A1, A2 and A3 with A2
    // returned as missing leave only A2 listed.
    m_list->clear();
    if (missing.isEmpty())
        return;
    Messages::instance().warning(
        QStringLiteral("Uyarı"),
        QStringLiteral("Kalan İrsaliyeler Bulunamadı.\nİrsaliye Numaralarını Değiştirin"));
    m_list->addItems(missing);
}

void ReceiptInvoicingDialog::done(int result)
{
    // Emitted on accept and reject alike, even with an empty number.
    emit invoiceSearchRequested(m_faturaNo->text().trimmed());
    QDialog::done(result);
}

bool ReceiptInvoicingDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_irsaliyeNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addNote();
            // Returning true consumes the key, so the dialog itself never sees this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
