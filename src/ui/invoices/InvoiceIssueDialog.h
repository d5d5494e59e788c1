#pragma once

#include "invoices/InvoiceDocument.h"
#include "invoices/Invoices.h"
#include "shell/FutureWindows.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace zozir {

class Database;
class InvoicePreviewer;

// "Fatura Kesme": an invoice's header and lines. The lines stay in the window until the
// header is stored with them in one transaction on closing; closing with an empty number
// discards both, and a number another invoice has keeps the window open with the message.
class InvoiceIssueDialog : public QDialog, public InvoiceIssuer
{
    Q_OBJECT
public:
    explicit InvoiceIssueDialog(Database &dm, QWidget *parent = nullptr);

    // "Fatura Önizleme" goes to it; the button is disabled while none is set.
    void setPreviewer(InvoicePreviewer *previewer);

    // The register's "Fatura Kes": a new invoice for the subscriber, shown modally.
    void startForSubscriber(int aboneNo);
    // "Fatura Arama": a stored invoice, shown modally.
    void openStored(qint64 siraNo);
    // The same without showing (tests, screenshots); false when there is no such invoice.
    void prepareForSubscriber(int aboneNo);
    bool loadStored(qint64 siraNo);

    // InvoiceIssuer: the desk's "Fatura kes".
    void setInvoiceNumber(const QString &number) override;
    void prefillFromSubscriber(int aboneNo) override;
    void addLine(const QString &product, double quantity, const QString &unit, double vatRate,
                 double unitPrice) override;
    void open() override;

    // "Ekle", "Sil", "Fatura Önizleme".
    void add();
    void removeCurrent();
    void preview();
    // Closing: stores the invoice (or discards it with an empty number). False keeps the
    // window open (a refused number, a database error).
    bool finish();

    InvoiceHeader header() const;
    const QList<InvoiceLine> &lines() const { return m_lines; }

signals:
    void stored(qint64 siraNo);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void reject() override;

private:
    void fill(const InvoiceHeader &h);
    void showLines();
    void showTotals();
    void loadProducts();
    void chooseProduct(int index);

    Database &m_dm;
    Invoices m_invoices;
    InvoicePreviewer *m_previewer = nullptr;
    InvoiceHeader m_header; // the prepared row: its number, subscriber and stored flags
    QList<InvoiceLine> m_lines;
    QList<Invoices::Product> m_products;
    bool m_keepNotes = false; // a stored invoice shows its own note flags

    QLineEdit *m_firma, *m_il, *m_vd, *m_vno, *m_irno;
    QPlainTextEdit *m_adres;
    QDateEdit *m_tarih;
    QLineEdit *m_saat, *m_sevk;
    QDateEdit *m_sevkPicker;
    QLineEdit *m_eden, *m_alan, *m_faturaNo;
    QLabel *m_lastNumber;
    QCheckBox *m_notes[3];
    QLabel *m_noteTexts[3];
    QComboBox *m_urun;
    QLineEdit *m_miktar, *m_birim, *m_fiyat, *m_kdv, *m_iskonto;
    QCheckBox *m_kdvli;
    QTableWidget *m_grid;
    QLabel *m_tutar, *m_isk, *m_vat, *m_toplam;
    QWidget *m_previewButton;
};

} // namespace zozir
