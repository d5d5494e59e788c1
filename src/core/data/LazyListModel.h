#pragma once

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QVariantList>

namespace zozir {

// A list whose rows are fetched as a view scrolls, so a register of hundreds of thousands of
// rows opens at once. The statements come from the services (SubscriberRegister, DailySales);
// the list models of the windows derive from this and only shape the cells.
class LazyListModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    explicit LazyListModel(QObject *parent = nullptr) : QSqlQueryModel(parent) {}
    LazyListModel(QSqlDatabase db, QObject *parent) : QSqlQueryModel(parent), m_db(std::move(db)) {}

    const QSqlDatabase &database() const { return m_db; }

protected:
    // Runs a statement with its values bound and lists its rows; a failure rises as DbError
    // with the driver's text.
    void run(const QString &sql, const QVariantList &binds) { run(m_db, sql, binds); }
    void run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
