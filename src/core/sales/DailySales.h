#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zozir {

// The day's order lines as the call-and-sale window lists them: the selections (a day with its
// filters, the three search boxes, every line by date), their totals, and the commands that
// change a line without posting it (announcing, the waybill number, grid edits, the print
// hand-over, the invoice selection).
class DailySales
{
public:
    explicit DailySales(QSqlDatabase db) : m_db(std::move(db)) {}

    // "Sipariş Durumu" choices, in their list order.
    static const QStringList &stateChoices(); // "Tümü", "Bekleyenler", ...
    static inline const QString All = QStringLiteral("Tümü");

    struct Filter
    {
        QDate day;
        QString state = All; // one of stateChoices()
        QString paymentPlace = All;
        QString paymentType = All;
        QString product = All;
    };

    // One selection of lines: its condition, values and order. `totals` is false for the
    // receipt-number search, which shows no totals.
    struct Selection
    {
        QString where; // "WHERE ...", may be empty
        QVariantList binds;
        QString order; // "ORDER BY ..."
        bool totals = true;
        QString sql() const;
    };

    // The listed columns in order, and their captions.
    struct Column
    {
        QString name;
        QString caption;
        bool editable;
    };
    static const QList<Column> &columns();
    static int columnIndex(const QString &name);

    static Selection day(const Filter &f);
    // "Müşteri Bilgileri": the day's lines whose description contains the text.
    static Selection customer(const QDate &day, const QString &text);
    // "Dispenser": lines of any day whose `alan1` begins with the text.
    static Selection dispenser(const QString &text);
    // "Fiş No": lines of any day with exactly that receipt number; no totals.
    static Selection receipt(const QString &text);
    // "Siparişe Göre": every line of every day, newest day first.
    static Selection everything();
    // A column title click: the chosen day's lines (with their filters) ordered by a listed
    // column; unknown columns and `no` keep the selection as it is.
    static Selection reordered(const Filter &f, const QString &column, bool descending);

    struct Totals
    {
        int lines = 0;
        double quantity = 0; // "Ürün Adedi"
        qint64 empties = 0;  // "Boş Adedi"
        Money total;         // "G.Toplam": sum of kdv_tutar
        Money received;      // "Alınan"
        Money remaining;     // "Kalan"
    };
    // The totals of exactly the listed lines.
    Totals totals(const Selection &s) const;
    // The status texts of panels 1-6.
    static QStringList panelTexts(const Totals &t);
    // Panel 0: every product of the day with its quantity, "name:sum , " each.
    QString productPieces(const QDate &day) const;

    // "Araca Bildirildi": lines not delivered become announced. Answers how many changed.
    int announce(const QList<qint64> &satisNos) const;
    // "İrsaliye No".
    QString waybill(qint64 satisNo) const;
    void setWaybill(qint64 satisNo, const QString &number) const;

    // OutOfRange: a quantity or amount beyond what a dealer meets (Limits); nothing written.
    enum class Edit { Stored, Delivered, Gone, BadValue, OutOfRange };
    // A grid edit of one column: refused on a delivered line; product, quantity, discount and
    // received amount reprice the line (the first three also refill the received amount when
    // the setting says so), all in one transaction.
    Edit edit(qint64 satisNo, const QString &column, const QVariant &value) const;

    // "Aynı Müşteri": the line is priced again, as a quantity stored anew would be.
    Edit repriceQuantity(qint64 satisNo) const;

    // "Fatura kes": each line still there gets " F.No : <number>" after its description (at
    // most 100 characters), all in one transaction. Answers those lines as they were read
    // before, in the order given.
    QList<QSqlRecord> noteInvoice(const QList<qint64> &satisNos, const QString &number) const;

    // "Yazdır": the report program's keys, one per line (the line's number).
    void handOverForPrint(const QList<qint64> &satisNos) const;

    // "Fatura (F10)": the waiting lines of the line's subscriber on that day, joined with the
    // subscriber, restricted to the line's table (`masa`) when it has one.
    QList<QSqlRecord> invoiceSelection(qint64 satisNo, const QDate &day) const;

    QSqlRecord line(qint64 satisNo) const;
    // The subscriber of a line when he is active; -1 otherwise.
    int activeSubscriberOf(qint64 satisNo) const;

    // "Fatura kes": the unit price entered on the invoice. A subscriber billed without VAT in
    // his prices (`kdv` true) gets the VAT-exclusive price, rounded to four decimals.
    static Money invoiceUnitPrice(Money birimFiyati, double kdvOrani, bool kdvExclusive);

    // Message texts of the SMS commands.
    // "SMS Gönder": the delivery person's message for a line.
    static QString vehicleMessage(const QSqlRecord &line, const QSqlRecord &abone);
    // The subscriber message of the panel's second "SMS Gönder".
    static QString subscriberMessage(const QSqlRecord &line, const QSqlRecord &abone);
    // "Veresiye Sms'i Gönder": through the gateway, or with a leading blank through the
    // processing interface.
    static QString creditMessage(const QString &adi, const QString &soyadi, Money kalan,
                                 bool processing);
    // The mobile number of a payment place; empty when it has none.
    QString placeMobile(const QString &place) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
