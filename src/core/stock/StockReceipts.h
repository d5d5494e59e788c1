#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace zozir {

// Goods received from suppliers ("Fatura Giriş", "Fatura Ara"): the pending lines of the
// document being entered (`urun_miktar`), the receipt lines (`dolum`) and the central stock
// they move. Every posting is one transaction with relative stock updates, so a failure half
// way leaves stock and lines as they were.
class StockReceipts
{
public:
    // A product as the receipt page offers it.
    struct Product
    {
        QString urunAdi;
        QString barkod;
        QString birim;
        qint64 stok = 0;
        std::optional<Money> alisFiyati; // empty when the product has none
        int kdv = 0;
    };

    // A line of the document being entered (`urun_miktar`).
    struct PendingLine
    {
        qint64 id = 0;
        QString urunAdi;
        qint64 miktar = 0;
        qint64 bos = 0;
        std::optional<Money> alisFiyati; // a line without a price is never booked
        int kdv = 0;
    };

    // The document header as typed: dates as "dd.MM.yyyy" texts, empty when not given.
    struct Header
    {
        int aboneNo = -1; // the supplier, a subscriber with a firm name; -1 none
        QString firmaAdi;
        QString irsaliyeNo;
        QString irsaliyeTarihi;
        QString faturaNo;
        QString faturaTarihi;
    };

    // A stored receipt line (`dolum`), every column of it.
    struct Line
    {
        qint64 id = 0;
        QVariant tarih;
        QString urunAdi;
        qint64 sayi = 0;
        qint64 bos = 0;
        QVariant alisFiyati; // as stored (NULL stays NULL when a line is put back)
        int kdv = 0;
        QVariant tutar;
        QString irsaliyeNo;
        QDate irsaliyeTarihi;
        QString faturaNo;
        QDate faturaTarihi;
        QVariant aboneNo;
        QString firmaAdi;
    };

    // What "Kaydet" answered: empty message = booked.
    struct SaveResult
    {
        bool saved = false;
        QString title;   // "Boş Alan" for the three missing-field refusals, else "Uyarı"
        QString message; // the warning shown
        int lines = 0;   // receipt lines written
    };

    // Search criteria of "Fatura Ara"; empty texts and unticked ranges are not used.
    struct Criteria
    {
        QString firmaAdi;   // begins with
        QString urunAdi;    // begins with
        QString irsaliyeNo; // equal
        QString faturaNo;   // equal
        bool byIrsaliyeTarihi = false;
        QDate irsaliyeFrom, irsaliyeTo; // inclusive
        bool byFaturaTarihi = false;
        QDate faturaFrom, faturaTo; // inclusive
    };

    // The columns a result can be sorted by; the statement names only these.
    enum class Column {
        IrsaliyeTarihi,
        IrsaliyeNo,
        FaturaTarihi,
        FaturaNo,
        FirmaAdi,
        UrunAdi,
        Sayi,
        Bos,
        AlisFiyati,
        Kdv,
        Tutar,
        Id,
    };
    struct Sort
    {
        Column column = Column::IrsaliyeTarihi;
        bool descending = true;
    };

    // "Tutar :", "Kdv :", "Toplam :" of the listed lines.
    struct Totals
    {
        Money net;
        Money kdv;
        Money total;
    };

    explicit StockReceipts(QSqlDatabase db) : m_db(std::move(db)) {}

    // Products whose name begins with `prefix` (Turkish case folding), in Turkish order.
    QList<Product> products(const QString &prefix = {}) const;
    std::optional<Product> productByName(const QString &urunAdi) const;
    // The product whose barcode is exactly `barkod`; nothing for an empty box.
    std::optional<Product> productByBarcode(const QString &barkod) const;

    // Pending lines, newest first.
    QList<PendingLine> pending() const;
    // Stores a line when it has a product and a price and its counts are in range; answers
    // whether it was stored. `why` gets the message of a refused count.
    bool addPending(const PendingLine &line, QString *why = nullptr) const;
    void removePending(qint64 id) const;
    void clearPending() const;

    // "Kaydet": the three "Boş Alan" refusals in their order (the draft line of the panel is
    // stored between the second and the third, as "Ekle" would), the dates, then every pending
    // line booked: stock of the product and of its empty product, one `dolum` row each, the
    // pending lines emptied. All in one transaction.
    SaveResult save(const Header &header, const std::optional<PendingLine> &draft = {}) const;
    // The first two refusals and the dates, without the lines: what "Kaydet" says before the
    // panel's line is looked at. Empty message when the header can be booked.
    static SaveResult checkHeader(const Header &header);

    // Deletes a receipt line and reverses its stock; false when there is no such line.
    bool remove(qint64 dolumId) const;
    // "Düzelt": the whole line as it was, its stock reversed, the row deleted and its values
    // put into the (emptied) pending lines, in one transaction. Nothing for a missing line or
    // one without a product.
    std::optional<Line> takeBack(qint64 dolumId) const;
    // "İptal" of a correction: the old line booked again with all its values (as a new row)
    // and the pending lines emptied, in one transaction. Without an old line only the pending
    // lines are emptied.
    void cancel(const std::optional<Line> &old) const;

    // The most recent receipt lines, newest first.
    QList<Line> recent(int limit = 200) const;
    // Newest delivery-note date first unless another order is asked for.
    QList<Line> search(const Criteria &criteria) const;
    QList<Line> search(const Criteria &criteria, const Sort &sort) const;
    static Totals totals(const QList<Line> &lines);
    // "Rapor Al": the listed lines' ids into `rapor_suz`; answers the report to start.
    QString reportSelection(const QList<Line> &lines) const;

    // `tutar` of a line: price × quantity × (VAT + 100) / 100, rounded once.
    static Money lineAmount(Money price, qint64 quantity, int kdv);
    // A header date "dd.MM.yyyy" as the ISO text of the date columns; NULL for an empty box.
    // `ok` false for anything else.
    static QVariant isoOf(const QString &shortDate, bool *ok);
    static QString columnName(Column column);

private:
    // Received quantity and empties handed back, per line.
    struct Movement
    {
        QString urunAdi;
        qint64 quantity = 0;
        qint64 empties = 0;
    };
    // The stock effect of lines: +quantity on the product, +(quantity − empties) on its empty
    // product (sign −1 reverses it); one statement for all of them.
    void book(const QList<Movement> &moves, int sign) const;
    void insertLine(const Line &line) const;

    QSqlDatabase m_db;
};

} // namespace zozir

// Texts, variants and dates move by memory copy, so a long result grows without copying lines.
Q_DECLARE_TYPEINFO(zozir::StockReceipts::Line, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(zozir::StockReceipts::PendingLine, Q_RELOCATABLE_TYPE);
