/*
 * Reads a report stream's twin on a worker thread over its own cloned connection, handing lines to
 * the painting thread in batches. The constructor starts the thread: it opens the clone, makes the
 * twin, and read() fills `m_ready`. next() takes whole batches from that queue under `m_mutex`.
 * `m_changed` wakes either side whenever the queue changes or the reading ends or is stopped. The
 * destructor sets `m_stop`, interrupts a running SQLite statement and joins the thread.
 */
#include "ReportReadAhead.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/SqliteHandle.h"
#include "data/TurkishCollation.h"

#include <QAtomicInt>
#include <QSqlQuery>
#include <sqlite3.h>

namespace zozir {

namespace {

// Lines are handed over in batches, and no more than this many batches wait.
constexpr size_t BatchLines = 256;
// With 256 lines a batch, at most 16 × 256 = 4096 lines wait in the queue, besides the batch being
// filled and the one being handed out.
constexpr size_t WaitingBatches = 16;

QString connectionName()
{
    // Connection names are process-wide in Qt, so a shared counter keeps each read-ahead's name
    // unique; fetchAndAdd returns the old value, so the first name ends in 1.
    static QAtomicInt serial;
    return QStringLiteral("zozir-report-ahead-%1").arg(serial.fetchAndAddRelaxed(1) + 1);
}

// Only a database that a second connection can reach by name is accepted: an in-memory SQLite name
// would open a new, empty database, and URI-opened connections are refused too.
bool isFile(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return db.isOpen(); // a server is reached again by its connection's settings
    const QString name = db.databaseName();
    return !name.isEmpty() && name != QLatin1String(":memory:") &&
           !name.startsWith(QLatin1String("file::memory:")) &&
           !db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_URI"));
}

} // namespace

bool ReportReadAhead::available(const ReportStream &stream)
{
    return stream.isTable() && !stream.sortedInMemory() && isFile(stream.database());
}

ReportReadAhead::ReportReadAhead(const ReportStream &stream)
    : m_source(stream.database().connectionName()), m_connection(connectionName())
{
    // The twin is made on the thread: its selection runs there, and its connection may be
    // used by no other thread.
    const ReportStream *from = &stream;
    m_thread = std::thread([this, from]() mutable {
        std::unique_ptr<ReportStream> made;
        {
            // The clone copies the source connection's settings by name, so that connection must
            // still exist when the thread gets here.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_source, m_connection);
            try {
                if (!db.open())
                    throw DbError(QStringLiteral("Rapor için veritabanı açılamadı."));
                if (db.driverName() == QLatin1String("QSQLITE")) {
                    TurkishCollation::install(db);
                    QSqlQuery(QStringLiteral("PRAGMA query_only=1"), db);
                    // The handle is published under the lock so the destructor can interrupt a
                    // long statement on it.
                    std::lock_guard lock(m_mutex);
                    m_handle = sqliteHandle(db);
                } else {
                    // The server's session reads texts and `||` as the program's own does.
                    Database::prepareServerSession(db);
                }
                {
                    std::lock_guard lock(m_mutex);
                    // A stop requested while the connection was opening ends here; the empty
                    // DbError is not recorded because m_stop is set.
                    if (m_stop)
                        throw DbError(QString());
                }
                // The caller's stream is used only until twin returns, so it must stay alive at
                // least that long after the constructor returns.
                made = from->twin(db);
                from = nullptr; // the caller's stream may go on being read from now
                read(&made);
            } catch (const DbError &e) {
                std::lock_guard lock(m_mutex);
                if (!m_stop)
                    m_error = e.message();
            }
            // The twin is released before the handle is cleared and the connection closed.
            made.reset();
            {
                std::lock_guard lock(m_mutex);
                // Clearing the handle under the lock keeps the destructor from interrupting a
                // connection that is about to close.
                m_handle = nullptr;
                m_done = true;
            }
            m_changed.notify_all();
            db.close();
        }
        // Removed only after `db` has left its scope, since no QSqlDatabase may still refer to the
        // connection when it is removed.
        QSqlDatabase::removeDatabase(m_connection);
    });
}

// A batch is queued when it is full or the stream ends: 600 lines give 256, 256 and 88. An empty
// last batch is not queued, but the loop still passes the wait and notify.
bool ReportReadAhead::read(std::unique_ptr<ReportStream> *made)
{
    ReportStream &stream = **made;
    Batch batch;
    batch.reserve(BatchLines);
    ReportDocument::Line line;
    bool more = true;
    while (more) {
        more = stream.next(line);
        if (more)
            batch.push_back(std::move(line));
        if (batch.size() < BatchLines && more)
            continue;
        std::unique_lock lock(m_mutex);
        // Waiting also ends on m_stop, so a full queue cannot block the destructor's join.
        m_changed.wait(lock, [&] { return m_stop || m_ready.size() < WaitingBatches; });
        if (m_stop)
            return false;
        if (!batch.empty())
            m_ready.push_back(std::move(batch));
        batch = Batch();
        batch.reserve(BatchLines);
        lock.unlock();
        m_changed.notify_all();
    }
    return true;
}

ReportReadAhead::~ReportReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // A sort of a million rows would otherwise run to its end first.
        if (m_handle)
            sqlite3_interrupt(static_cast<sqlite3 *>(m_handle));
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool ReportReadAhead::next(ReportDocument::Line &line)
{
    // The lock is taken only when the current batch is used up; other lines are handed out without
    // locking.
    if (m_taken >= m_out.size()) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_ready.empty() || m_done; });
        // An empty queue after m_done means the end, whether the reading finished or failed;
        // error() tells which.
        if (m_ready.empty())
            return false;
        m_out = std::move(m_ready.front());
        m_ready.pop_front();
        m_taken = 0;
        lock.unlock();
        // Taking a batch frees a slot, which wakes read() if it was waiting on a full queue.
        m_changed.notify_all();
    }
    line = std::move(m_out[m_taken++]);
    return true;
}

QString ReportReadAhead::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

} // namespace zozir
