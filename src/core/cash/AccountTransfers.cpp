/*
 * Reads account names, currencies and balances from `hesaplar`, `hesap_toplam` and `gelir_gider`,
 * checks transfer requests and writes each accepted one as two `gelir_gider` rows. balance(),
 * balanceText() and balances() all go through sums(), which takes the stored per-account totals
 * and subtracts the net of the rows dated from tomorrow on. transfer() runs refusal() first and
 * writes nothing when it refuses; otherwise it takes the write turn inside a transaction before
 * freeNumber() picks the number both rows share, so the free-number check and both inserts happen
 * under one turn.
 */
#include "AccountTransfers.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"

namespace zozir {

namespace {
// Rows dated before the day after `today`: a date-time text of today counts too.
QString upTo(const QDate &today)
{
    // The bound is the ISO text of the next day, and sums() subtracts only rows with `tarih >=`
    // it, so a plain date of today and a date-time of today both sort below it and stay in the
    // balance.
    return DateText::isoDate(today.addDays(1));
}
} // namespace

QStringList AccountTransfers::accounts() const
{
    // Null and empty names are left out, and the order comes from TurkishCollation for this
    // database; refusal() checks both request accounts against this list.
    return Sql::texts(m_db, QStringLiteral("SELECT hesap_adi FROM hesaplar WHERE hesap_adi IS "
                                           "NOT NULL AND hesap_adi <> '' ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("hesap_adi"), m_db));
}

QString AccountTransfers::currencyOf(const QString &account) const
{
    // A name with no row gives an invalid scalar, whose text is empty; refusal() compares these
    // trimmed texts to decide whether two accounts share a currency.
    return Sql::scalar(m_db, QStringLiteral("SELECT cins FROM hesaplar WHERE hesap_adi = ?"),
                       {account})
        .toString()
        .trimmed();
}

Money AccountTransfers::balance(const QString &account, const QDate &today) const
{
    // An account with no `hesap_toplam` row and no later rows is missing from the hash, and
    // value() then answers a default Money.
    return sums(today, account).value(account);
}

QString AccountTransfers::balanceText(const QString &account, const QDate &today) const
{
    return balance(account, today).toPlain() + QLatin1Char(' ') + currencyOf(account);
}

QHash<QString, Money> AccountTransfers::sums(const QDate &today, const QString &account) const
{
    // The running totals of `hesap_toplam` (dated rows) less the rows dated after today, read
    // per account from the covering search index: no more rows than lie ahead of today.
    const bool one = !account.isNull();
    QHash<QString, Money> out;
    QSqlQuery t = Sql::exec(m_db,
                            QStringLiteral("SELECT hesap_adi, gelir - gider FROM hesap_toplam") +
                                (one ? QStringLiteral(" WHERE hesap_adi = ?") : QString()),
                            one ? QVariantList{account} : QVariantList{});
    // First pass: the stored net (gelir - gider) per account, only `account`'s row when one is
    // given; a null account selects every row.
    while (t.next())
        out.insert(t.value(0).toString(), Money::fromRaw(t.value(1).toLongLong()));
    // finish() releases the first result before the second statement runs on the same connection.
    t.finish();
    // Second pass: per-account sums of the rows dated from tomorrow on, limited to `hesaplar`
    // names when no account is given. Example: stored net 1000, a later row with gelir 200 and one
    // with gider 50 give 1000 - (200 - 50) = 850.
    QSqlQuery later = Sql::exec(
        m_db,
        QStringLiteral("SELECT hesap_adi, COALESCE(SUM(gelir), 0), COALESCE(SUM(gider), 0) FROM "
                       "gelir_gider WHERE hesap_adi ") +
            (one ? QStringLiteral("= ?") : QStringLiteral("IN (SELECT hesap_adi FROM hesaplar)")) +
            QStringLiteral(" AND tarih >= ? GROUP BY hesap_adi"),
        one ? QVariantList{account, upTo(today)} : QVariantList{upTo(today)});
    while (later.next()) {
        const QString name = later.value(0).toString();
        // operator[] inserts a default Money for a name that the first pass did not return, so
        // such an account ends at minus its later net.
        out[name] -= Money::fromVariant(later.value(1)) - Money::fromVariant(later.value(2));
    }
    return out;
}

AccountTransfers::Balances AccountTransfers::balances(const QDate &today) const
{
    const QHash<QString, Money> sum = sums(today);
    Balances out;
    QSqlQuery a = Sql::exec(m_db, QStringLiteral("SELECT hesap_adi, cins FROM hesaplar WHERE "
                                                 "hesap_adi IS NOT NULL AND hesap_adi <> '' "
                                                 "ORDER BY ") +
                                      TurkishCollation::orderBy(QStringLiteral("hesap_adi"), m_db));
    // Every named account gets a row, even with no sum; the currency is trimmed before the TL, EUR
    // and USD comparisons, and any other unit is listed but added to no total.
    while (a.next()) {
        AccountBalance b;
        b.account = a.value(0).toString();
        b.currency = a.value(1).toString().trimmed();
        b.balance = sum.value(b.account);
        if (b.currency == QLatin1String("TL"))
            out.tl += b.balance;
        else if (b.currency == QLatin1String("EUR"))
            out.eur += b.balance;
        else if (b.currency == QLatin1String("USD"))
            out.usd += b.balance;
        out.accounts << b;
    }
    return out;
}

QString AccountTransfers::balanceCell(const AccountBalance &b)
{
    return b.balance.toPlain() + QLatin1Char(' ') + b.currency;
}

QString AccountTransfers::refusal(const Request &request, Money *amount) const
{
    const QStringList known = accounts();
    // The checks run in this order and stop at the first failure: source known, target known,
    // equal currencies, a parseable amount, an amount above zero, a valid day. `amount` is written
    // only when all of them pass.
    if (request.from.isEmpty() || !known.contains(request.from))
        return QStringLiteral("Lütfen aktarılacak ilk hesabı seçiniz.");
    if (request.to.isEmpty() || !known.contains(request.to))
        return QStringLiteral("Lütfen aktarılacak hesabı seçiniz.");
    if (currencyOf(request.from) != currencyOf(request.to))
        return QStringLiteral("Farklı para birimindeki hesaplar arasında aktarma yapılamaz.");
    bool ok = false;
    const Money m = Money::parse(request.amount, &ok);
    if (!ok)
        return QStringLiteral("Lütfen geçerli bir tutar giriniz.");
    if (m <= Money())
        return QStringLiteral("Aktarılacak tutar sıfırdan büyük olmalıdır.");
    if (!request.day.isValid())
        return QStringLiteral("Lütfen geçerli bir tarih giriniz.");
    if (amount)
        *amount = m;
    return {};
}

QString AccountTransfers::numberOf(const QDateTime &moment)
{
    // Each field is zero-padded, so the text always has fourteen digits and sorts by the order of
    // its fields.
    return moment.toString(QStringLiteral("ddMMyyyyHHmmss"));
}

QString AccountTransfers::freeNumber(const QDateTime &moment) const
{
    // Two transfers in one second would share the time's number; the later one takes the
    // next number that no transfer carries, still fourteen digits.
    qint64 n = numberOf(moment).toLongLong();
    // One lookup per candidate: the number goes up by one until no `gelir_gider` row carries it,
    // so after a step the result is a free number and not always a readable time.
    while (Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM gelir_gider WHERE virmanno = ? LIMIT 1"),
                       {QString::number(n)})
               .isValid())
        ++n;
    // Padding to fourteen digits brings back a leading zero that toLongLong() dropped, as for a
    // day from 01 to 09.
    return QStringLiteral("%1").arg(n, 14, 10, QLatin1Char('0'));
}

QString AccountTransfers::transfer(const Request &request, QString *why) const
{
    Money amount;
    // refusal() also hands back the parsed amount, so the text is parsed once.
    const QString refused = refusal(request, &amount);
    if (!refused.isEmpty()) {
        if (why)
            *why = refused;
        return {};
    }
    Transaction tx(m_db);
    // Taken inside the transaction, one seat at a time until it ends: another seat's transfer
    // of the same second waits and then finds this number taken.
    Sql::takeWriteTurn(m_db);
    const QString number = freeNumber(Clock::now());
    // Both rows take the target's unit; refusal() has already made the two units equal.
    const QString cins = currencyOf(request.to);
    const QString day = DateText::isoDate(request.day);
    // `tarih` is the day the user chose, `islem_tarihi` the day it was entered.
    const QString today = DateText::isoDate(Clock::today());
    const QString insert = QStringLiteral(
        "INSERT INTO gelir_gider (tarih, hesap_adi, gider, gelir, cins, kategori, aciklama, "
        "islem_tarihi, virmanno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Source leg: the amount as `gider`, `gelir` null, and a description naming the target.
    Sql::exec(m_db, insert,
              {day, request.from, amount.toVariant(), QVariant(), cins, Category,
               request.to + QStringLiteral(" hesabına aktarma"), today, number});
    // Target leg: the amount as `gelir`, `gider` null, and a description naming the source.
    Sql::exec(m_db, insert,
              {day, request.to, QVariant(), amount.toVariant(), cins, Category,
               request.from + QStringLiteral(" hesabından gelen"), today, number});
    // The number is answered only after the commit, when both legs are written.
    tx.commit();
    return number;
}

QString AccountTransfers::balanceReportQuery()
{
    // The inner join leaves out rows whose account is not in `hesaplar`; rows come sorted by unit,
    // then by account.
    return QStringLiteral(
        "SELECT gelir_gider.gelir, gelir_gider.gider, hesaplar.hesap_adi, hesaplar.cins FROM "
        "gelir_gider gelir_gider INNER JOIN hesaplar hesaplar ON gelir_gider.hesap_adi = "
        "hesaplar.hesap_adi ORDER BY hesaplar.cins, hesaplar.hesap_adi");
}

} // namespace zozir
