/*
 * Runs every statement through exec(), which rewrites the Turkish collation for MariaDB, prepares,
 * binds positionally and throws a DbError built by failure(). The read helpers build on exec and
 * turn byte values into UTF-8 text with value(). Transaction counts open transactions per
 * connection name in a thread-local table. A nested one becomes a numbered savepoint, and the
 * outermost issues BEGIN IMMEDIATE on SQLite or START TRANSACTION on MariaDB. Transactions must
 * end on their opening thread in the reverse order of opening, since close() only decrements that
 * shared depth.
 */
#include "Sql.h"
#include "TransactionState.h"

#include "DbError.h"
#include "SqliteHandle.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

namespace zozir {

Sql::Dialect Sql::dialectOf(const QSqlDatabase &db)
{
    // SQLite is the program's own database, so a handle not yet tied to a driver counts as it.
    const QString driver = db.driverName();
    return driver == QLatin1String("QMARIADB") || driver == QLatin1String("QMYSQL")
               ? Dialect::MariaDB
               : Dialect::SQLite;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver hands its handle over as a QVariant; checking the type name keeps a MariaDB
    // handle from being cast as a sqlite3 pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString Sql::forDialect(const QString &sql, Dialect dialect)
{
    if (dialect == Dialect::SQLite || !sql.contains(QLatin1String(" COLLATE TURKCE")))
        return sql;
    // `x COLLATE TURKCE` (a column, a qualified name, a call without blanks) in MariaDB's form.
    static const QRegularExpression re(QStringLiteral("([^\\s,(]+) COLLATE TURKCE\\b"));
    QString out = sql;
    // For example, "ORDER BY a.soyadi COLLATE TURKCE" becomes "ORDER BY natural_sort_key(a.soyadi)
    // COLLATE utf8mb4_turkish_ci". An operand containing a blank, comma or parenthesis is not
    // matched whole.
    out.replace(re, QStringLiteral("natural_sort_key(\\1) COLLATE utf8mb4_turkish_ci"));
    return out;
}

namespace {

// A lock wait past the limit (1205) or a deadlock (1213) on the server is the operator's
// business only as "try again": it gets the Turkish text; anything else keeps the driver's.
DbError failure(const QSqlError &e, const QString &sql, Sql::Dialect dialect)
{
    if (dialect == Sql::Dialect::MariaDB) {
        const int code = e.nativeErrorCode().toInt();
        if (code == 1205)
            return DbError(DbError::busyText(), DbError::Kind::Busy);
        if (code == 1213)
            return DbError(DbError::busyText(), DbError::Kind::Deadlock);
    } else {
        // SQLite extended result codes keep the primary code in the low byte, so 517
        // (SQLITE_BUSY_SNAPSHOT) masks to 5 and counts as busy.
        const int code = e.nativeErrorCode().toInt() & 0xff;
        if (code == 5 || code == 6) // SQLITE_BUSY, SQLITE_LOCKED
            return DbError(e.text() + QStringLiteral(" [") + sql + QLatin1Char(']'),
                           DbError::Kind::Busy);
    }
    return DbError(e.text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
}

} // namespace

QSqlQuery Sql::exec(const QSqlDatabase &db, const QString &text, const QVariantList &binds)
{
    const Dialect dialect = dialectOf(db);
    const QString sql = forDialect(text, dialect);
    QSqlQuery q(db);
    // Forward-only lets the driver hand rows over as it steps, without caching them for moving
    // backwards.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(q.lastError(), sql, dialect);
    // Values bind in order, one for each "?" mark of the statement.
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw failure(q.lastError(), sql, dialect);
    return q;
}

QVariant Sql::value(const QSqlQuery &q, int c)
{
    QVariant v = q.value(c);
    // A null byte value becomes a null QString, so callers see a text column the same way on
    // either driver.
    if (v.typeId() == QMetaType::QByteArray)
        return v.isNull() ? QVariant(QMetaType::fromType<QString>())
                          : QVariant(QString::fromUtf8(v.toByteArray()));
    return v;
}

QVariant Sql::scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    QVariant v;
    if (q.next())
        v = value(q, 0);
    // Only the first row is read, so the statement is finished explicitly rather than left holding
    // the rest.
    q.finish();
    return v;
}

QSqlRecord Sql::row(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    QSqlRecord r;
    if (q.next()) {
        r = q.record();
        // Only the byte fields are replaced; the record keeps the driver's types for every other
        // column.
        for (int i = 0; i < r.count(); ++i)
            if (r.value(i).typeId() == QMetaType::QByteArray)
                r.setValue(i, value(q, i));
    }
    q.finish();
    return r;
}

QStringList Sql::texts(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QStringList out;
    QSqlQuery q = exec(db, sql, binds);
    while (q.next())
        out << value(q, 0).toString();
    return out;
}

int Sql::execCount(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    return q.numRowsAffected();
}

QString Sql::forUpdate(const QSqlDatabase &db)
{
    return dialectOf(db) == Dialect::MariaDB ? QStringLiteral(" FOR UPDATE") : QString();
}

QSqlRecord Sql::lockedRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return row(db, sql + forUpdate(db), binds);
}

void Sql::takeWriteTurn(const QSqlDatabase &db)
{
    if (dialectOf(db) == Dialect::MariaDB)
        exec(db, QStringLiteral("SELECT id FROM admin ORDER BY id LIMIT 1 FOR UPDATE"));
}

static void run(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw failure(q.lastError(), statement, Sql::dialectOf(db));
}

namespace {
// Open transactions per connection. Connections belong to one thread each.
thread_local QHash<QString, int> openDepth;
} // namespace

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    const int depth = openDepth.value(m_db.connectionName());
    // The first nested transaction is named zozir_1; one opened inside that is named zozir_2.
    if (depth > 0)
        m_savepoint = QStringLiteral("zozir_%1").arg(depth);
    run(m_db, !m_savepoint.isEmpty() ? QStringLiteral("SAVEPOINT ") + m_savepoint
              : Sql::dialectOf(m_db) == Sql::Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                             : QStringLiteral("START TRANSACTION"));
    // The depth is counted only after the statement succeeded, so a BEGIN that throws leaves no
    // open count behind.
    openDepth[m_db.connectionName()] = depth + 1;
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open) {
        QSqlQuery q(m_db);
        if (m_savepoint.isEmpty()) {
            // Results are ignored here because a destructor must not throw.
            q.exec(QStringLiteral("ROLLBACK"));
        } else {
            // Rolling back to a savepoint leaves it defined, so it is released afterwards to drop
            // it.
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
            q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
        }
        close();
    }
}

void Transaction::commit()
{
    run(m_db, m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                                    : QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    // m_open is cleared only after the commit succeeded; if COMMIT throws, the destructor still
    // rolls back and closes.
    m_open = false;
    close();
}

bool Transaction::isOpen(const QSqlDatabase &db)
{
    return openDepth.value(db.connectionName()) > 0;
}

bool transactionOpen(const QSqlDatabase &db)
{
    return Transaction::isOpen(db);
}

void Transaction::close()
{
    const QString name = m_db.connectionName();
    // At zero the entry is removed, so isOpen and the next constructor on this connection start
    // from no depth.
    if (--openDepth[name] <= 0)
        openDepth.remove(name);
}

void Sql::insertDefaults(const QSqlDatabase &db, const QString &table)
{
    exec(db, dialectOf(db) == Dialect::SQLite
                 ? QStringLiteral("INSERT INTO `%1` DEFAULT VALUES").arg(table)
                 : QStringLiteral("INSERT INTO `%1` () VALUES ()").arg(table));
}

QString Sql::likePrefix(const QString &text)
{
    QString escaped = text;
    // '!' is doubled first so the escapes added for % and _ are not doubled again: "50%_a!"
    // becomes "50!%!_a!!%".
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return escaped + QLatin1Char('%');
}

} // namespace zozir
