#include "DataRoutines.h"

#include "Clock.h"
#include "DateText.h"
#include "Flags.h"
#include "Sql.h"

#include <QSqlQuery>

namespace zozir {

QString DataRoutines::EmptyProductOf(const QString &product) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT bos_urun FROM urunler WHERE urun_adi = ?"),
                       {product})
        .toString();
}

Money DataRoutines::applyDiscount(Money price, const QString &discount)
{
    const QString text = discount.trimmed();
    if (text.isEmpty())
        return price;
    if (text.startsWith(QLatin1Char('%'))) {
        // Only the three characters after the sign count: "%1000" reads as 100 %.
        bool ok = false;
        const Money percent = Money::parse(text.mid(1, 3).trimmed(), &ok);
        if (!ok)
            return price; // an unreadable discount gives no discount, never a wrong price
        return price.mulDiv(Money::lira(100).raw() - percent.raw(), Money::lira(100).raw());
    }
    bool ok = false;
    const Money amount = Money::parse(text, &ok);
    return ok ? price - amount : price;
}

Money DataRoutines::SubscriberUnitPrice(const QString &product, int aboneNo,
                                        const QString &group) const
{
    const Money price = Money::fromVariant(Sql::scalar(
        m_db, QStringLiteral("SELECT fiyati FROM urunler WHERE urun_adi = ?"), {product}));
    QSqlQuery own = Sql::exec(
        m_db,
        QStringLiteral(
            "SELECT net_fiyat, fiyat FROM urun_iskonto WHERE abone_no = ? AND urun_adi = ?"),
        {aboneNo, product});
    if (own.next()) {
        const Money net = Money::fromVariant(own.value(0));
        const QString discount = own.value(1).toString();
        own.finish();
        return net.isZero() ? applyDiscount(price, discount) : net;
    }
    own.finish();
    const QString discount =
        Sql::scalar(m_db,
                    QStringLiteral("SELECT fiyat FROM iskonto WHERE urun_adi = ? AND grup_adi = ?"),
                    {product, group})
            .toString();
    return applyDiscount(price, discount);
}

void DataRoutines::AddToSubscriberBalance(Money amount, int aboneNo) const
{
    // One statement; the rounding only removes floating-point noise from the four decimals.
    Sql::exec(m_db,
              QStringLiteral("UPDATE abone SET sonbakiye = ROUND(COALESCE(sonbakiye, 0) + ?, 4) "
                             "WHERE abone_no = ?"),
              {amount.toVariant(), aboneNo});
}

void DataRoutines::PostDailySalesIncome(Money amount, const QString &account,
                                        const QDate &day) const
{
    const auto range = DateText::isoDay(day);
    const QString today = DateText::isoDate(Clock::today());
    const QString find = QStringLiteral("SELECT sira_no FROM gelir_gider "
                                        "WHERE tarih >= ? AND tarih < ? AND hesap_adi = ? "
                                        "AND aciklama = ? ORDER BY sira_no LIMIT 1");
    const QVariantList binds = {range.from, range.to, account, DailySalesText};
    QSqlRecord row = Sql::lockedRow(m_db, find, binds);
    if (row.isEmpty()) {
        // The day's first sale at this place: two seats must not both find no row and both
        // add one, so the second waits for the first and then finds its row.
        Sql::takeWriteTurn(m_db);
        row = Sql::lockedRow(m_db, find, binds);
    }
    if (!row.isEmpty()) {
        // Added to what is stored, never to a total read earlier: another seat's sale of the
        // same day counts too.
        Sql::exec(m_db,
                  QStringLiteral("UPDATE gelir_gider SET gelir = ROUND(COALESCE(gelir, 0) + ?, 4), "
                                 "cins = 'TL', islem_tarihi = ? WHERE sira_no = ?"),
                  {amount.toVariant(), today, row.value(0)});
        return;
    }
    Sql::exec(
        m_db,
        QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, kategori, aciklama, gelir, "
                       "cins, islem_tarihi) VALUES (?, ?, 'Satış', ?, ?, 'TL', ?)"),
        {DateText::isoDate(day), account, DailySalesText, amount.toVariant(), today});
}

void DataRoutines::TakeFromDailySalesIncome(Money amount, const QString &account,
                                            const QDate &day) const
{
    const auto range = DateText::isoDay(day);
    const QSqlRecord row = Sql::lockedRow(
        m_db,
        QStringLiteral("SELECT sira_no FROM gelir_gider WHERE tarih >= ? AND tarih < ? "
                       "AND hesap_adi = ? AND aciklama = ? ORDER BY sira_no LIMIT 1"),
        {range.from, range.to, account, DailySalesText});
    if (row.isEmpty())
        return; // a missing row is not created
    Sql::exec(m_db,
              QStringLiteral("UPDATE gelir_gider SET gelir = ROUND(COALESCE(gelir, 0) - ?, 4) "
                             "WHERE sira_no = ?"),
              {amount.toVariant(), row.value(0)});
}

void DataRoutines::DecreaseStock(const QString &product, double quantity,
                                 const QString &account) const
{
    const bool mainDepot = Flags::boolean(Sql::scalar(
        m_db, QStringLiteral("SELECT ana_depo FROM hesaplar WHERE hesap_adi = ? LIMIT 1"),
        {account}));
    if (mainDepot) {
        Sql::exec(m_db,
                  QStringLiteral("UPDATE urunler SET stok_durumu = COALESCE(stok_durumu, 0) - ? "
                                 "WHERE urun_adi = ?"),
                  {quantity, product});
        return;
    }
    const int changed = Sql::execCount(
        m_db,
        QStringLiteral("UPDATE depo_urunler SET stok_durumu = COALESCE(stok_durumu, 0) - ? "
                       "WHERE urun_adi = ? AND hesap_adi = ?"),
        {quantity, product, account});
    if (changed == 0) {
        // A vehicle that never received this product still sold it: its depot row starts
        // below zero instead of the sale vanishing from the stock. Another seat may be adding
        // that row right now: after waiting for it, the row is found and changed instead.
        Sql::takeWriteTurn(m_db);
        if (Sql::dialectOf(m_db) == Sql::Dialect::MariaDB &&
            Sql::execCount(m_db,
                           QStringLiteral("UPDATE depo_urunler SET stok_durumu = "
                                          "COALESCE(stok_durumu, 0) - ? WHERE urun_adi = ? AND "
                                          "hesap_adi = ?"),
                           {quantity, product, account}) > 0)
            return;
        QSqlQuery u =
            Sql::exec(m_db, QStringLiteral("SELECT barkod, birim FROM urunler WHERE urun_adi = ?"),
                      {product});
        const bool known = u.next();
        const QVariant barkod = known ? u.value(0) : QVariant();
        const QVariant birim = known ? u.value(1) : QVariant();
        u.finish();
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, birim, "
                                 "stok_durumu) VALUES (?, ?, ?, ?, ?)"),
                  {account, product, barkod, birim, -quantity});
    }
}

qint64 DataRoutines::RecordDeposit(int aboneNo, const QString &material, qint64 count,
                                   const QString &status, const QVariant &saleId,
                                   const QDate &day) const
{
    // The new row's own id, never "the highest id": another seat may have added one since.
    const qint64 id =
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO emanet (Tarih, abone_no, malzeme, adet, durum, "
                                 "satis_id) VALUES (?, ?, ?, ?, ?, ?)"),
                  {DateText::isoDate(day), aboneNo, material, count, status, saleId})
            .lastInsertId()
            .toLongLong();
    RefreshDepositSummary(aboneNo);
    return id;
}

void DataRoutines::RefreshDepositSummary(int aboneNo) const
{
    // The subscriber's row first: a seat adding a movement for him at the same time waits
    // here, and the sum below then counts its rows too (a summary written from rows read
    // before the other seat committed would lose them).
    Sql::lockedRow(m_db, QStringLiteral("SELECT abone_no FROM abone WHERE abone_no = ?"),
                   {aboneNo});
    // Containers given ("0") count up, returns count down; materials in the order they first
    // appeared, at most fifty of them.
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("SELECT malzeme, SUM(CASE WHEN durum = '0' THEN COALESCE(adet, 0) "
                                 "ELSE -COALESCE(adet, 0) END) FROM emanet WHERE abone_no = ? "
                                 "GROUP BY malzeme ORDER BY MIN(id) LIMIT 50"),
                  {aboneNo});
    QString summary;
    while (q.next()) {
        const qlonglong count = q.value(1).toLongLong();
        if (count != 0)
            summary += q.value(0).toString() + QStringLiteral(" : ") + QString::number(count) +
                       QStringLiteral(" / ");
    }
    q.finish();
    Sql::exec(m_db, QStringLiteral("UPDATE abone SET emanet = ? WHERE abone_no = ?"),
              {summary, aboneNo});
}

QString DataRoutines::SubscriberMapAddress(int aboneNo) const
{
    QSqlQuery q = Sql::exec(
        m_db,
        QStringLiteral("SELECT mahalle, cadde, sokak, il, ilce FROM abone WHERE abone_no = ?"),
        {aboneNo});
    if (!q.next())
        return {};
    const QString mahalle = q.value(0).toString();
    const QString cadde = q.value(1).toString();
    const QString sokak = q.value(2).toString();
    const QString il = q.value(3).toString();
    const QString ilce = q.value(4).toString();
    q.finish();
    QString s;
    if (!mahalle.isEmpty())
        s += mahalle + QStringLiteral(" MAH ");
    if (!cadde.isEmpty())
        s += cadde + QStringLiteral(" CAD ");
    if (!sokak.isEmpty())
        s += sokak + QStringLiteral(" SOK ");
    if (il.isEmpty() || ilce.isEmpty()) {
        QSqlQuery a = Sql::exec(
            m_db, QStringLiteral("SELECT bayi_il, bayi_ilce FROM admin ORDER BY id LIMIT 1"));
        const bool has = a.next();
        const QString bayiIl = has ? a.value(0).toString() : QString();
        const QString bayiIlce = has ? a.value(1).toString() : QString();
        a.finish();
        s += il.isEmpty() ? bayiIlce + QLatin1Char(' ') : il + QLatin1Char(' ');
        s += ilce.isEmpty() ? bayiIl + QLatin1Char(' ') : ilce;
    } else {
        s += il + QLatin1Char(' ') + ilce;
    }
    return s;
}

QString DataRoutines::SubscriberAddressLine(const QSqlRecord &r)
{
    return addressLine(r, AddressStyle::Long);
}

QString DataRoutines::addressLine(const QSqlRecord &r, AddressStyle style)
{
    // The pieces after mahalle, cadde, sokak, site, apartman, blok and before no1, kat, daire.
    static const QStringList pieces[] = {
        {" Mh. ", " Cd. ", " Sk. ", " Sitesi. ", " Apt. ", " Blok ", " No:", " Kat:", " D:"},
        {" Mh. ", " Cd. ", " Sk. ", " St. ", " Apt. ", " Bl ", " No:", " K:", " D:"},
        {" Mh. ", " Cd. ", " Sk. ", " St. ", " Apt. ", " Bl ", " No: ", " K: ", " D: "},
    };
    static const char *const columns[] = {"mahalle", "cadde", "sokak", "site_adi", "apartman",
                                          "blok",    "no1",   "kat",   "abonelik"};
    const QStringList &p = pieces[int(style)];
    QString line;
    for (int i = 0; i < 9; ++i) {
        const QString v = r.value(QLatin1String(columns[i])).toString();
        if (v.isEmpty())
            continue;
        line += i < 6 ? v + p[i] : p[i] + v;
    }
    return line;
}

QSqlRecord DataRoutines::subscriberRow(const QSqlDatabase &db, int aboneNo)
{
    return Sql::row(db, QStringLiteral("SELECT * FROM abone WHERE abone_no = ?"), {aboneNo});
}

} // namespace zozir
