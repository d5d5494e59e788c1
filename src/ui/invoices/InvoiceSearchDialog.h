#pragma once

#include "invoices/Invoices.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zozir {

class Database;
class Session;

// "Fatura Arama": stored invoices by number, firm and date with the sums of those not
// cancelled; copy, cancel and delete (each one transaction, for a user with the right to issue
// invoices); a double click hands the invoice to the issue window.
class InvoiceSearchDialog : public QDialog
{
    Q_OBJECT
public:
    InvoiceSearchDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    // The main window's "Fatura Ara": every invoice, modally.
    void showAll();
    // The register's "Faturalar": that subscriber's invoices first, modally.
    void showForSubscriber(int aboneNo);
    // The lists without showing (tests, screenshots).
    void listAll();
    void listForSubscriber(int aboneNo);

    // Runs the search with the boxes (and the subscriber of the first list); any change of a
    // box runs searchAll, which drops that subscriber.
    void search();
    void searchAll();
    void clear();         // "Temizle"
    void copyCurrent();   // "Faturayı Kopyala"
    void removeCurrent(); // "Fatura Sil"
    void toggleCancel();  // "İptal"

    const Invoices::Found &found() const { return m_found; }

signals:
    void reopenRequested(qint64 siraNo);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 currentSiraNo() const;
    void present(const Invoices::Found &f);
    void updateRights();

    Session &m_session;
    Invoices m_invoices;
    Invoices::Found m_found;
    std::optional<int> m_aboneNo; // the first list of one subscriber

    QLineEdit *m_faturaNo, *m_firma;
    QCheckBox *m_range;
    QDateEdit *m_from, *m_to;
    QPushButton *m_copy, *m_remove, *m_cancel;
    QTableWidget *m_grid;
    QLabel *m_sums[4];
};

} // namespace zozir
