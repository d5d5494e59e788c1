/*
 * Moves stock between the central depot and the accounts' stock rows, and fills the lists the
 * depot pages show. load and unload check the Move with refused and parseQuantity, then call
 * transfer with source and destination swapped between them; an empty optional stands for the
 * central depot. transfer works in one transaction: it takes the barcode and unit from the
 * catalogue, or else from the source row, lowers the source, raises the destination through
 * changeAccount, and appends a row to depo_aktarim. The stock lists load read-only queries sorted
 * by product name in Turkish collation; the day log is sorted by date and time.
 */
#include "DepotTransfers.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "reports/SubscriberReports.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

namespace zozir {

namespace {

const QString Uyari = QStringLiteral("Uyarı");

// Shows the refusal; answers true, "refused".
bool refuse(const QString &text)
{
    Messages::instance().warning(Uyari, text);
    return true;
}

// The rows whose date text begins with the day's: every text from the day's own up to, but
// not including, the same text with its last character one higher. A range on the date index,
// where a LIKE pattern would read the whole log.
std::pair<QString, QString> dayPrefixRange(const QDate &day)
{
    // For a date text ending in 'x', the upper bound is the same text ending in the next
    // character, 'y'. Every stored text that begins with the day's text, whatever follows it, lies
    // at or above the lower bound and below the upper one.
    const QString from = DateText::shortDate(day);
    QString to = from;
    to.back() = QChar(to.back().unicode() + 1);
    return {from, to};
}

} // namespace

QStringList DepotTransfers::destinations() const
{
    // Both choice lists come from Lookups on this connection with the same shape, sorted by name.
    return Lookups(m_db).list(Destinations, ListShape);
}

QStringList DepotTransfers::vehicles() const
{
    return Lookups(m_db).list(Vehicles, ListShape);
}

// The WHERE clause and its bind are both added only when a trimmed barcode remains, so
// placeholders and values always agree.
void DepotTransfers::centralStock(SnapshotModel &into, const QString &barcode) const
{
    const QString code = barcode.trimmed();
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT urun_adi, stok_durumu, birim FROM urunler") +
                                (code.isEmpty() ? QString() : QStringLiteral(" WHERE barkod = ?")) +
                                QStringLiteral(" ORDER BY ") +
                                TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db),
                            code.isEmpty() ? QVariantList{} : QVariantList{code});
    into.load(q);
}

void DepotTransfers::accountStock(SnapshotModel &into, const QString &account,
                                  const QString &barcode) const
{
    const QString code = barcode.trimmed();
    // The account is always the first bind. The barcode follows only when the AND clause is added.
    QVariantList binds{account};
    if (!code.isEmpty())
        binds << code;
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral(
                      "SELECT urun_adi, stok_durumu, birim FROM depo_urunler WHERE hesap_adi = ?") +
                      (code.isEmpty() ? QString() : QStringLiteral(" AND barkod = ?")) +
                      QStringLiteral(" ORDER BY ") +
                      TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db),
                  binds);
    into.load(q);
}

void DepotTransfers::dayLog(SnapshotModel &into, const QDate &day) const
{
    // Uses the half-open range from dayPrefixRange, so the date index can serve the query.
    const auto [from, to] = dayPrefixRange(day);
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT tarih, saat, gelen_depo, urun_adi, miktar, "
                                           "birim, giden_depo FROM depo_aktarim "
                                           "WHERE tarih >= ? AND tarih < ? ORDER BY tarih, saat"),
                            {from, to});
    into.load(q);
}

std::optional<qint64> DepotTransfers::parseQuantity(const QString &text, QString *why)
{
    const QString t = text.trimmed();
    // Records the message when the caller asked for one, and answers nothing.
    auto no = [why](const QString &message) -> std::optional<qint64> {
        if (why)
            *why = message;
        return std::nullopt;
    };
    if (t.isEmpty())
        return no(QStringLiteral("Lütfen aktarılacak miktarı giriniz."));
    // The boxes take digits only; a minus or nought reaching here is refused too, since a move
    // the other way is the other button.
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    bool ok = false;
    // The whole-text pattern runs first, so text such as "12abc" or "1.5" is refused rather than
    // partly read. toLongLong still fails on overflow and leaves ok false. For example, "-3" and
    // "0" both parse but fail n < 1, and the range message is then shown.
    const qint64 n = whole.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    if (!ok || n < 1 || n > qint64(Limits::MaxQuantity))
        return no(QStringLiteral("Aktarılacak miktar 1 ile %1 arasında bir tam sayı olmalıdır.")
                      .arg(QLocale(QLocale::Turkish).toString(qint64(Limits::MaxQuantity))));
    return n;
}

// The checks run in order and stop at the first refusal, so only one warning is shown. The vehicle
// side first needs a product, a chosen vehicle, and a vehicle other than the account. Both sides
// then need a product and an account.
bool DepotTransfers::refused(const Move &move, bool unloading) const
{
    if (move.side == Side::Vehicle) {
        if (move.product.isEmpty())
            return refuse(unloading ? QStringLiteral("Araç boş, ürün geri aktarılamaz.")
                                    : QStringLiteral("Araç boş, ürün aktarılamaz."));
        if (move.vehicle.isEmpty())
            return refuse(QStringLiteral("Lütfen araç seçiniz!"));
        // If the vehicle were the account, the same depo_urunler row would be lowered and raised
        // again, and a move that changes nothing would be logged.
        if (move.vehicle == move.account)
            return refuse(QStringLiteral("Araç ve depo yeri aynı lütfen kontrol ediniz"));
    }
    // Nothing to move, or nowhere to move it: a row without a product or an account would
    // be written otherwise.
    if (move.product.isEmpty())
        return refuse(unloading ? QStringLiteral("Araç boş, ürün geri aktarılamaz.")
                                : QStringLiteral("Lütfen aktarılacak ürünü seçiniz!"));
    if (move.account.isEmpty())
        return refuse(QStringLiteral("Lütfen depo seçiniz!"));
    return false;
}

bool DepotTransfers::load(const Move &move) const
{
    if (refused(move, false))
        return false;
    QString why;
    // The quantity is checked only after the Move's choices, so an empty form reports the missing
    // choice first.
    const auto n = parseQuantity(move.quantity, &why);
    if (!n) {
        refuse(why);
        return false;
    }
    // Loading goes from the left side into the account: the source is the vehicle, or nothing for
    // the central depot, and the destination is the account.
    transfer(move.side == Side::Central ? std::optional<QString>() : move.vehicle, move.account,
             move.product, *n);
    return true;
}

bool DepotTransfers::unload(const Move &move) const
{
    if (refused(move, true))
        return false;
    QString why;
    const auto n = parseQuantity(move.quantity, &why);
    if (!n) {
        refuse(why);
        return false;
    }
    // Unloading reverses load: the account is the source and the left side is the destination.
    transfer(move.account, move.side == Side::Central ? std::optional<QString>() : move.vehicle,
             move.product, *n);
    return true;
}

void DepotTransfers::transfer(const std::optional<QString> &from, const std::optional<QString> &to,
                              const QString &product, qint64 quantity) const
{
    Transaction tx(m_db);
    // The product's barcode and unit as the catalogue records them. A product no longer in
    // the catalogue keeps what the account rows hold; its unit comes from the row it leaves.
    QVariant barkod, birim;
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("SELECT barkod, birim FROM urunler WHERE urun_adi = ?"), {product});
    // known is true when the catalogue has the product. It also tells changeAccount whether to
    // overwrite the barcode and unit of the account rows.
    const bool known = q.next();
    if (known) {
        barkod = q.value(0);
        birim = q.value(1);
    }
    q.finish();
    // Used only when the catalogue lacks the product and the source is an account. From the
    // central depot nothing is looked up, so barkod and birim stay null.
    if (!known && from) {
        QSqlQuery r = Sql::exec(m_db,
                                QStringLiteral("SELECT barkod, birim FROM depo_urunler "
                                               "WHERE hesap_adi = ? AND urun_adi = ?"),
                                {*from, product});
        if (r.next()) {
            barkod = r.value(0);
            birim = r.value(1);
        }
        r.finish();
    }

    // Applies a signed delta to one side. COALESCE reads a NULL stock as 0, so a stock of 10 with
    // delta −3 becomes 7, and a NULL stock with delta −3 becomes −3.
    auto change = [&](const std::optional<QString> &depot, qint64 delta) {
        if (!depot) {
            // The central depot holds catalogue products only.
            Sql::exec(m_db,
                      QStringLiteral("UPDATE urunler SET stok_durumu = COALESCE(stok_durumu, 0) "
                                     "+ ? WHERE urun_adi = ?"),
                      {delta, product});
            return;
        }
        changeAccount(*depot, product, delta, known, barkod, birim);
    };
    // The source is changed first, then the destination, and both before the single commit at the
    // end.
    change(from, -quantity);
    change(to, quantity);

    const QDateTime now = Clock::now();
    // The quantity is logged as text. A side given as nothing is logged as CentralDepot, so
    // gelen_depo is the source and giden_depo is the destination.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO depo_aktarim (tarih, saat, urun_adi, miktar, birim, "
                             "gelen_depo, giden_depo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {DateText::shortDate(now.date()), DateText::timeText(now.time()), product,
               QString::number(quantity), birim, from.value_or(CentralDepot),
               to.value_or(CentralDepot)});
    tx.commit();
}

void DepotTransfers::changeAccount(const QString &account, const QString &product, qint64 delta,
                                   bool known, const QVariant &barkod, const QVariant &birim) const
{
    // Adds delta to the stored value instead of writing a total computed here. Products known to
    // the catalogue also refresh the row's barcode and unit; unknown products keep the row's own.
    const int changed =
        known ? Sql::execCount(m_db,
                               QStringLiteral("UPDATE depo_urunler SET stok_durumu = "
                                              "COALESCE(stok_durumu, 0) + ?, barkod = ?, "
                                              "birim = ? WHERE hesap_adi = ? AND urun_adi = ?"),
                               {delta, barkod, birim, account, product})
              : Sql::execCount(m_db,
                               QStringLiteral("UPDATE depo_urunler SET stok_durumu = "
                                              "COALESCE(stok_durumu, 0) + ? "
                                              "WHERE hesap_adi = ? AND urun_adi = ?"),
                               {delta, account, product});
    // No row matched, so the account had none for this product. One is made holding delta itself;
    // for example, 5 when an account first receives five.
    if (changed == 0)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, barkod, birim, "
                                 "stok_durumu) VALUES (?, ?, ?, ?, ?)"),
                  {account, product, barkod, birim, delta});
}

QString DepotTransfers::accountReport(const QString &account) const
{
    // Writes the account as the report parameter and answers the name of the report the caller
    // should start.
    ReportParameters::write(m_db, {{QStringLiteral("hesap_adi"), account}});
    return QStringLiteral("depo_urunler");
}

QString DepotTransfers::dailyVehicleSalesReport(const QString &vehicle, const QDate &day) const
{
    // The vehicle and the day's date text become the report parameters.
    ReportParameters::write(m_db, {{QStringLiteral("hesap_adi"), vehicle},
                                   {QStringLiteral("basla_tarih"), DateText::shortDate(day)}});
    return QStringLiteral("gunluk_arac_satis");
}

} // namespace zozir
