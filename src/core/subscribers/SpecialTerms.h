#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zozir {

// A subscriber's own prices per product (`urun_iskonto`): a fixed net unit price ("Fiyat",
// `net_fiyat`) or a discount ("İskonto", `fiyat`: an amount or "%" and a percentage). The
// table has no key column; its rows are addressed by SQLite's rowid.
class SpecialTerms
{
public:
    struct Term
    {
        qint64 rowid = -1;
        QString urunAdi;
        QVariant netFiyat; // NULL: not set
        QString iskonto;
    };

    explicit SpecialTerms(QSqlDatabase db) : m_db(std::move(db)) {}

    // The subscriber's rows in the order they were added.
    QList<Term> of(int aboneNo) const;
    // The product names to choose from, in the product list's order.
    QStringList productNames() const;
    // A new row for the product (an empty name is allowed); returns its rowid.
    qint64 add(int aboneNo, const QString &urunAdi) const;
    void update(const Term &term) const;
    void remove(qint64 rowid) const;

    // A typed price as it is stored: empty → NULL (not set), else the amount. No value when
    // the text is not a readable, non-negative amount.
    static std::optional<QVariant> parsePrice(const QString &text);
    // A stored price as it is typed again ("12,5"); empty when not set.
    static QString priceText(const QVariant &stored);
    // A stored price as the grid shows it ("1.234,50"); empty when not set.
    static QString priceDisplay(const QVariant &stored);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
