#pragma once

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zozir {

// "Kasa": the cash book's entries (`gelir_gider`). The selections the window lists (a day, an
// entry day, the search bar), their rows page by page and their totals per currency, saving
// and deleting an entry, the refresh of today's daily sales total rows and the copy the
// "Önizleme" report prints.
class CashBook
{
public:
    explicit CashBook(QSqlDatabase db) : m_db(std::move(db)) {}

    static inline const QString SpecialChoice = QStringLiteral("Özel Seçim");
    static inline const QString TransferCategory = QStringLiteral("Virman");
    static inline const QString ReportName = QStringLiteral("gelir_gider_rapor");

    // The listed columns in order: name in `gelir_gider` and caption.
    struct Column
    {
        QString name;
        QString caption;
    };
    static const QList<Column> &columns();

    // One listing: its condition and order. Sorting keeps the condition.
    struct Selection
    {
        QString where; // "WHERE ...", may be empty
        QVariantList binds;
        QString orderColumn = QStringLiteral("sira_no");
        bool descending = true;
    };

    // The search bar. A name box holding SpecialChoice uses its choice list instead.
    struct Criteria
    {
        QString account;
        QStringList accountChoices;
        QString mainCategory;
        QStringList mainChoices;
        QString subCategory;
        QStringList subChoices;
        QString firm;
        QString description;
        bool byDate = false;
        QDate from;
        QDate to;
        bool hideTransfers = false;
    };

    static Selection day(const QDate &day);      // `tarih` on that day
    static Selection entryDay(const QDate &day); // `islem_tarihi` on that day ("İşlem Tarihi")
    // "Ara". The account prefix is read as the accounts it stands for, so the account index
    // serves it; prefixes compare without regard to case.
    Selection search(const Criteria &c) const;
    // A column title click: the same condition ordered by a listed column; a name outside the
    // list keeps the selection's order.
    static Selection sorted(Selection s, const QString &column, bool descending);

    struct Entry
    {
        qint64 siraNo = 0;
        QDate tarih;
        QDate islemTarihi;
        QString hesapAdi;
        QString anaKategori;
        QString kategori;
        Money gelir;
        Money gider;
        QString cins;
        QString odemeSekli;
        QString aciklama;
        int aboneNo = 0; // 0: no firm
        QString firmaAdi;
        QString virmanno;
        bool isDailySales() const;
    };
    // Rows of a selection in its order, from `offset`, at most `limit`.
    QList<Entry> rows(const Selection &s, int offset, int limit) const;
    Entry entry(qint64 siraNo) const; // siraNo 0 when gone

    // Sums of one currency (`cins`; an entry without one counts as TL).
    struct CurrencyTotals
    {
        QString currency;
        Money gelir;
        Money gider;
        Money kalan() const { return gelir - gider; }
    };
    struct Totals
    {
        int rows = 0;
        QList<CurrencyTotals> currencies; // TL first and always, then EUR and USD when listed
    };
    Totals totals(const Selection &s) const;

    // An entry as the entry area holds it. siraNo 0 saves a new entry.
    struct Draft
    {
        qint64 siraNo = 0;
        QDate tarih;
        QString hesapAdi;
        QString anaKategori;
        QString kategori;
        QString odemeSekli;
        QString aciklama;
        bool income = false; // "Gelir"; else "Gider"
        QString amount;      // as typed
        int aboneNo = 0;
        QString firmaAdi;
    };
    enum class Check {
        Saved,
        NoPaymentType,
        NoAccount,
        NoCategory,
        NoAmount,
        BadAmount,
        Protected,
        Gone
    };
    // The warning of a refused save (title "Uyarı"); empty for Saved.
    static QString message(Check check);
    // Checked in the order the operator meets them; the first failure writes nothing.
    Check save(const Draft &d, qint64 *siraNo = nullptr) const;

    enum class Removal { Removed, Protected, Gone };
    // One entry, or both legs of a transfer together.
    Removal remove(qint64 siraNo) const;

    // Today's daily sales total rows take the day's delivered sales money of their account.
    // A database error is logged and answered as a short warning, once until a refresh
    // succeeds again; otherwise the answer is empty.
    QString refreshDailyRows(const QDate &today);
    static inline const QString RefreshFailed =
        QStringLiteral("Günlük satış toplamları güncellenemedi.");

    // "Önizleme": the listed rows, in list order, become the report's rows. Answers how many.
    int writeReport(const Selection &s) const;

    // The entry area's lists.
    QStringList accounts() const;                     // by name
    QString currencyOf(const QString &account) const; // "TL" when unknown or empty
    QStringList mainCategories() const;               // by name
    // Sub-categories of a main category by name; every one for an unknown main category.
    QStringList subCategories(const QString &mainCategory = {}) const;
    QStringList paymentTypes() const;

private:
    // Every account name the book holds, one index step each.
    QStringList bookedAccounts() const;

    QSqlDatabase m_db;
    bool m_refreshReported = false;
};

} // namespace zozir
