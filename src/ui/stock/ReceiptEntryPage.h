#pragma once

#include "stock/StockReceipts.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zozir {

class Database;
class Session;

// "Fatura Giriş": goods received from a supplier. A document is entered ("Yeni"), its lines
// gathered in the pending list through the line panel, and booked at once ("Kaydet"); a saved
// line is deleted ("Sil") or taken back for correction ("Düzelt"), which "İptal" undoes.
class ReceiptEntryPage : public QWidget
{
    Q_OBJECT
public:
    ReceiptEntryPage(Database &dm, Session &session, QWidget *parent = nullptr);

    // Every activation of the stock window: the barcode setting, the products, the lists.
    void activated();
    // "Düzelt" of a saved line (also from "Fatura Ara" through the window): the line goes back
    // into the pending list with its header, its stock reversed. Refused while a document is
    // open, whose remembered line would otherwise be lost.
    void correct(int dolumId);

    void startNew();       // "Yeni"
    void startLine();      // "Yeni Ürün"
    bool addLine();        // "Ekle": true when the line was stored
    void dropLine();       // the panel's "İptal"
    void removeLine();     // "Listeden Sil"
    void save();           // "Kaydet"
    void cancel();         // "İptal"
    void correctCurrent(); // "Düzelt" on the saved lines
    void removeCurrent();  // "Sil" on the saved lines
    // Clicking the firm box: the firm picker, its firm and number into the header.
    void pickFirm();
    // "Barkod No" + Enter: the product with exactly that barcode into the line.
    void lookUpBarcode();

    bool entering() const { return m_entering; }
    bool correcting() const { return m_old.has_value(); }

signals:
    void stockChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Draft { Empty, Ready, Refused };
    Draft draft(StockReceipts::PendingLine *line, QString *why) const;
    StockReceipts::Header header() const;
    void productLeft(); // "Ürün Adı" left: price and VAT of the product
    void setEntering(bool on);
    void clearHeader();
    void clearPanel();
    void reloadProducts();
    void reloadPending();
    void reloadSaved();
    void showCentralStock();
    void showDbError(const QString &message);

    Database &m_dm;
    Session &m_session;
    StockReceipts m_receipts;
    bool m_entering = false;
    int m_aboneNo = -1;                       // the supplier's number, hidden
    std::optional<StockReceipts::Line> m_old; // the line under correction

    QLineEdit *m_productSearch;
    QTableWidget *m_products;
    QLabel *m_centralStock;

    QGroupBox *m_header;
    QLineEdit *m_firm;
    QLineEdit *m_irsNo;
    QLineEdit *m_irsDate;
    QDateEdit *m_irsPicker;
    QLineEdit *m_fatNo;
    QLineEdit *m_fatDate;
    QDateEdit *m_fatPicker;

    QTableWidget *m_pending;
    QGroupBox *m_panel;
    QComboBox *m_lineProduct;
    QLabel *m_barcodeLabel;
    QLineEdit *m_lineBarcode;
    QLineEdit *m_lineQty;
    QLineEdit *m_lineEmpty;
    QLineEdit *m_linePrice;
    QLineEdit *m_lineKdv;
    QPushButton *m_add;
    QPushButton *m_dropLine;
    QPushButton *m_removeLine;

    QPushButton *m_new;
    QPushButton *m_newLine;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_correct;
    QPushButton *m_delete;
    QTableWidget *m_saved;
};

} // namespace zozir
