#pragma once

#include "data/Sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace zozir {

// The subscriber register: numbering, the save rules, the active and deleted lists and the
// searches, moving to the deleted list and back, and deleting for good.
class SubscriberRegister
{
public:
    explicit SubscriberRegister(QSqlDatabase db) : m_db(std::move(db)) {}

    // The sixteen list columns, in order, with their captions.
    static const QStringList &listColumns();
    static const QStringList &listCaptions();

    // A list query and the query that counts its rows ("Abone Sayısı").
    struct Query
    {
        QString sql;
        QString countSql; // empty: the number box, whose count is not shown
        QVariantList binds;
    };
    struct Filter
    {
        QString firma, adi, soyadi, telefon, grup;
        bool empty() const;
    };
    enum class View { Active, Deleted };

    static Query activeList(const QString &orderBy = QStringLiteral("abone_no"));
    static Query deletedList();
    // "A. No": the active subscriber with exactly that number; empty or "-": the active list.
    static Query byNumber(const QString &text);
    // Prefix matches over active and deleted rows, every filled box one condition (AND). Text
    // boxes match the start of the field with Turkish folding ("istanbul" finds "İSTANBUL").
    static Query combined(const Filter &f, Sql::Dialect dialect = Sql::Dialect::SQLite);

    // The call-and-sale window's search over the active subscribers: every filled box one
    // condition (AND); prefixes, except the route and special code (equal numbers) and the
    // balance range; no box filled: every active subscriber by number.
    struct Advanced
    {
        QString adi, soyadi, grup, yol, ozelKod, telefon, firma, mahalle, cadde, sokak, apartman,
            site, no1, daire, urun, blok, bakiyeFrom, bakiyeTo;
        bool empty() const; // the upper balance bound alone counts as empty
    };
    static Query advanced(const Advanced &f, Sql::Dialect dialect = Sql::Dialect::SQLite);
    // The same query ordered by a list column instead (a column title click).
    static Query reordered(const Query &q, const QString &column, bool descending);

    // The subscriber's whole row (`abone`), or an empty record when there is none: the one
    // way every window and service reads a subscriber.
    QSqlRecord row(int aboneNo) const;
    // Every subscriber number of a list, in its order (a list handed to a report).
    QList<qint64> numbers(const Query &list) const;
    // The row count of a list by its count query ("Abone Sayısı"); -1 when it has none.
    int count(const Query &list) const;

    // Automatic numbering: the highest number of the whole table plus one while the active
    // list has rows, else 1. Empty when the setting says numbers are typed.
    QVariant nextNumber() const;
    // A new row's starting values: active, today's date, the dealer's province and district.
    QSqlRecord newRow(const QDateTime &now) const;

    // BadBalance: the balance typed is no amount or beyond the amounts a dealer meets.
    enum class SaveResult { Saved, MobileLength, GroupMissing, DuplicateNumber, BadBalance };
    // Checks and stores a draft (the tests in their order). `original` is the number of the
    // row being edited, or -1 for a new one; `before` is that row as it was read when editing
    // began. An edit writes only the columns the draft changed, so what another window or seat
    // posted meanwhile stays: the deposit summary is never written here, and a changed balance
    // is stored as the difference typed, added to the balance as it is now.
    SaveResult save(const QSqlRecord &draft, int original, const QSqlRecord &before = {}) const;

    // Many new rows through the same checks as save(), inside the caller's open transaction:
    // one statement prepared once, no savepoint per row (a refused row is one statement rolled
    // back by the database). For lists imported whole.
    class Batch
    {
    public:
        explicit Batch(const QSqlDatabase &db);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        SaveResult add(const QSqlRecord &draft);

    private:
        QSqlDatabase m_db;
        QStringList m_columns;
        std::unique_ptr<QSqlQuery> m_insert;
    };

    void moveToDeleted(int aboneNo, const QDate &today) const;
    void restore(int aboneNo) const;
    // The sales stay, detached: number 0, the day of deletion and the former number.
    void deleteCompletely(int aboneNo, const QDate &today) const;

    // Column layout of the lists (`abone_grid`).
    struct GridColumn
    {
        QString column;
        bool shown;
        int width;
        // The dealer saved this width: it differs from the program's default, which the lists
        // replace by the width of what the column shows.
        bool chosen;
    };
    std::vector<GridColumn> gridLayout() const; // writes the default widths when missing
    void saveGridWidths(const std::vector<int> &widths) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
