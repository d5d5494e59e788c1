#pragma once

#include "InvoiceDocument.h"
#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace zozir {

// Stored invoices: `faturalar` and `faturalar_detay`. Lines belong to a header by its number,
// so a header and its lines are always written together in one transaction, and no number is
// given to two invoices.
class Invoices
{
public:
    explicit Invoices(QSqlDatabase db) : m_db(std::move(db)) {}

    static inline const QString EmptyNumberMessage =
        QStringLiteral("Lütfen kesilen fatura numarasını belirtiniz.");
    // "… %1 …": the number.
    static QString takenMessage(const QString &number);

    // "Kesilen Son Fatura": the number of the newest stored invoice (highest `sira_no`).
    QString lastNumber() const;

    // A new invoice for a subscriber: firm, "İlçe / İl", tax office and number, the address
    // line; dated `now`, time with seconds. Number and dispatch boxes are left empty.
    InvoiceHeader forSubscriber(int aboneNo, const QDateTime &now) const;

    struct Stored
    {
        InvoiceHeader header;
        QList<InvoiceLine> lines;
    };
    std::optional<Stored> load(qint64 siraNo) const;
    QList<InvoiceLine> lines(const QString &faturaNo) const;

    // Inserts (siraNo < 0) or updates the header and replaces its lines, in one transaction;
    // the totals are stored as the currency text of the window's status bar. Answers the
    // `sira_no`, or -1 with the Turkish reason (empty number, number of another invoice).
    qint64 store(const InvoiceHeader &header, const QList<InvoiceLine> &lines,
                 QString *why = nullptr);
    // Whether an invoice other than `exceptSiraNo` has this number.
    bool numberTaken(const QString &number, qint64 exceptSiraNo = -1) const;

    // "Fatura Arama". Each condition only when given; `aboneNo` for one subscriber's list.
    struct Criteria
    {
        QString faturaNo; // equal
        QString firma;    // start of the firm name, Turkish case folded
        bool range = false;
        QDate from, to; // inclusive
        std::optional<int> aboneNo;
    };
    struct Row
    {
        qint64 siraNo = -1;
        QDate tarih;
        QString faturaNo, firmaAdi;
        QString tutar, iskonto, kdv, toplam; // as stored
        bool iptal = false;
    };
    struct Found
    {
        QList<Row> rows;                   // newest first
        Money tutar, iskonto, kdv, toplam; // of the rows not cancelled
    };
    Found search(const Criteria &c) const;

    // "Faturayı Kopyala": the lines and the header under a new number, dated `today`, with
    // today's dispatch date. Answers the new `sira_no`, or -1 with the reason.
    qint64 copy(qint64 siraNo, const QString &newNumber, const QDate &today,
                QString *why = nullptr);
    void setCancelled(qint64 siraNo, bool iptal);
    // The lines and the header; lines another header shares (older data) are kept.
    void remove(qint64 siraNo);

    // "Faturalandır": the stock receipts of each dispatch note get the invoice number and date.
    // Answers the notes without receipts, in their order.
    QStringList invoiceReceipts(const QStringList &irsaliyeNos, const QString &faturaNo,
                                const QDate &faturaTarihi);

    // The product drop-down: all products by name.
    struct Product
    {
        QString urunAdi;
        QVariant fiyati, kdvOrani; // NULL when empty
        QString birim;
    };
    QList<Product> products() const;

private:
    void writeLines(const QString &faturaNo, const QList<InvoiceLine> &lines) const;
    void dropLines(const QString &faturaNo, qint64 exceptSiraNo) const;

    QSqlDatabase m_db;
};

} // namespace zozir
