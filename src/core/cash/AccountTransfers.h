#pragma once

#include "data/Money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zozir {

// "Hesabtan Hesaba Aktar" and "Hesap Bakiyeleri" without their widgets.
//
// An account's balance is the sum of `gelir` minus the sum of `gider` of its `gelir_gider`
// rows dated up to today (later entries are left out). It is read from the running totals of
// `hesap_toplam`, which triggers keep with every written row, less the few rows dated later. A
// transfer ("Virman") is two rows sharing one `virmanno`: the amount as `gider` of the source and
// as `gelir` of the target, written in one transaction.
class AccountTransfers
{
public:
    static inline const QString Category = QStringLiteral("Virman");
    static inline const QString WarningCaption = QStringLiteral("Uyarı");
    static inline const QString BalanceReportTitle = QStringLiteral("Hesap Bakiyeleri");
    static inline const QString BalanceReportFile = QStringLiteral("hesap_bakiye_cizgi.rpt");
    static inline const QString BalanceReportName = QStringLiteral("hesap_bakiye_cizgi");

    explicit AccountTransfers(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every account name (`hesaplar`), in Turkish name order.
    QStringList accounts() const;
    // The account's currency unit (`hesaplar`.`cins`); empty for an unknown account.
    QString currencyOf(const QString &account) const;

    // The balance up to `today` included.
    Money balance(const QString &account, const QDate &today) const;
    // "1250,5 TL": the plain number, a blank and the account's unit.
    QString balanceText(const QString &account, const QDate &today) const;

    struct AccountBalance
    {
        QString account;
        QString currency;
        Money balance;
    };
    struct Balances
    {
        QList<AccountBalance> accounts; // in name order
        Money tl, eur, usd;             // other units are not totalled
    };
    // Every account's balance up to `today`: the running totals less the later rows.
    Balances balances(const QDate &today) const;
    // "Bakiye" of a row: "1250,5 TL".
    static QString balanceCell(const AccountBalance &b);

    struct Request
    {
        QString from;   // "İlk Hesap :"
        QString to;     // "Aktarılacak Hesap :"
        QString amount; // "Tutar :" as typed
        QDate day;      // "Tarih :"
    };
    // "Aktar": both legs in one transaction. Answers the transfer number, or an empty text
    // when the request is refused (the Turkish reason in `why`, nothing written). Failed
    // statements rise as DbError with nothing written.
    QString transfer(const Request &request, QString *why = nullptr) const;
    // The reason a request is refused; empty when it may be written.
    QString refusal(const Request &request, Money *amount = nullptr) const;

    // The transfer number of `moment`: day, month, year, hours, minutes, seconds as fourteen
    // digits. When a transfer already carries it, the next free number above it.
    QString freeNumber(const QDateTime &moment) const;
    static QString numberOf(const QDateTime &moment);

    // "Rapor Yazdır": the selection of the balance report (gelir, gider, hesap_adi, cins).
    static QString balanceReportQuery();

private:
    // Balances by account name: every account's, or only `account`'s when it is given.
    QHash<QString, Money> sums(const QDate &today, const QString &account = QString()) const;

    QSqlDatabase m_db;
};

} // namespace zozir
