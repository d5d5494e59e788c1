#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zozir {

// "Stoğunuz Azalıyor": the products whose main-depot stock is below their alarm level
// (`urunler`.`son_adet`). A product without an alarm level is never listed.
class StockWarning
{
public:
    explicit StockWarning(QSqlDatabase db) : m_db(std::move(db)) {}

    struct Low
    {
        QString product;
        qint64 stock = 0; // whole units; a product never stocked counts as 0
    };
    // In Turkish order of the product names; empty when nothing runs low.
    QVector<Low> lows() const;

    // The two cells of a row as the warning lists them, each after a blank.
    static QString productCell(const Low &low) { return QLatin1Char(' ') + low.product; }
    static QString stockCell(const Low &low)
    {
        return QLatin1Char(' ') + QString::number(low.stock);
    }

private:
    QSqlDatabase m_db;
};

// When to show the warning. At start-up whatever runs low is shown; after a receipt, a move
// or a delivery only a product that went under its level since the last look, so an
// operator who has seen the list is not stopped again by every later posting.
class LowStockWatch
{
public:
    explicit LowStockWatch(QSqlDatabase db) : m_db(std::move(db)) {}

    // The first look: true when anything runs low.
    bool anyLow();
    // True when a product runs low now that did not at the last look (a product back above
    // its level and down again counts anew).
    bool newlyLow();

private:
    QSqlDatabase m_db;
    QStringList m_known;
};

} // namespace zozir
