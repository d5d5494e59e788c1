#pragma once

#include "invoices/Invoices.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QListWidget;

namespace zozir {

class Database;

// "Faturalandır": a supplier's invoice number and date written onto the stock receipts of the
// listed dispatch notes. Notes without receipts stay listed after the message.
class ReceiptInvoicingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReceiptInvoicingDialog(Database &dm, QWidget *parent = nullptr);

    void addNote();    // "Ekle" (and Enter in "İrsaliye No")
    void removeNote(); // "Sil"
    void invoice();    // "Faturalandır"
    QStringList notes() const;

signals:
    // On closing: the products window searches its receipts for this invoice number.
    void invoiceSearchRequested(const QString &faturaNo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void done(int result) override;

private:
    Invoices m_invoices;
    QLineEdit *m_irsaliyeNo;
    QListWidget *m_list;
    QLineEdit *m_faturaNo;
    QDateEdit *m_faturaTarihi;
};

} // namespace zozir
