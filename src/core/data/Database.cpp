#include "Database.h"

#include "Clock.h"
#include "CurrentSubscriber.h"
#include "DatabaseAddress.h"
#include "DateText.h"
#include "DbError.h"
#include "OwnerOnly.h"
#include "Schema.h"
#include "Sql.h"
#include "TurkishCollation.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace zozir {

static QAtomicInt connectionCounter;

// The database holds the dealer's customers and the users' password hashes: only its owner
// may read it. A new file is made owner-only before SQLite opens it (SQLite gives its -wal and
// -shm files the database file's mode; an empty file is a new database to it); an existing one
// and its companions lose what others could do.
static void keepToOwner(const QString &path)
{
    OwnerOnly::createFile(path);
    for (const QString &f : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        OwnerOnly::tighten(f);
}

Database::Database(QObject *parent) : QObject(parent)
{
    m_connection = QStringLiteral("zurudu_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    m_arayanlar = new SnapshotModel(this);
    m_kisiler = new SnapshotModel(this);
    m_abone = new CurrentSubscriber(*this, this);
}

Database::~Database()
{
    close();
}

bool Database::open(const QString &location, QString *error, const QString &password)
{
    const DatabaseAddress address = DatabaseAddress::parse(location);
    if (!address.isValid()) {
        if (error)
            *error = QStringLiteral("Veritabanı açılamadı: %1").arg(address.error);
        return false;
    }
    return address.isServer() ? openServer(address, password, error) : openFile(location, error);
}

bool Database::openFile(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Veritabanı açılamadı: %1\n%2").arg(path, why);
        close();
        return false;
    };
    const QFileInfo info(path);
    if (!OwnerOnly::makeFolder(info.absolutePath()))
        return fail(QStringLiteral("Klasör oluşturulamadı."));
    keepToOwner(path);
    // Failures are said after each block: close() removes the connection, which must not
    // happen while a copy of it is still held here.
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
        if (!db.open())
            why = db.lastError().text();
        // Lists ordered by a text use it (ORDER BY ... COLLATE TURKCE) on every connection.
        else if (!TurkishCollation::install(db))
            why = QStringLiteral("Türkçe sıralama kurulamadı.");
    }
    if (!why.isEmpty())
        return fail(why);
    m_path = path;
    m_address = DatabaseAddress::parse(path);
    try {
        const QSqlDatabase d = db();
        // A file that is not a database fails here, not at the first call of the day.
        const QString mode = Sql::scalar(d, QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            why = QStringLiteral("WAL günlüğü açılamadı (%1).").arg(mode);
        } else {
            Sql::exec(d, QStringLiteral("PRAGMA synchronous=FULL"));
            // A report ordering a year of lines sorts more than fits in the cache: a helper
            // thread takes a third off that sort. Small sorts never start one.
            Sql::exec(d, QStringLiteral("PRAGMA threads=%1")
                             .arg(qBound(0, QThread::idealThreadCount() - 1, 3)));
            Schema::migrate(d);
        }
    } catch (const DbError &e) {
        why = e.message();
    }
    if (!why.isEmpty())
        return fail(why);
    pointLastCallerAt(-1);
    refreshTodaysCalls();
    return true;
}

bool Database::openServer(const DatabaseAddress &address, const QString &password, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Veritabanı açılamadı: %1\n%2").arg(address.text(), why);
        close();
        return false;
    };
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), m_connection);
        configureServerConnection(db, address, password);
        if (!db.open())
            why = db.lastError().text();
    }
    if (!why.isEmpty())
        return fail(why);
    m_path = address.text();
    m_address = address;
    try {
        const QSqlDatabase d = db();
        prepareServerSession(d);
        // Two seats opening a new database at once must not both create it.
        Sql::scalar(d, QStringLiteral("SELECT GET_LOCK('zozir_sema', 30)"));
        try {
            Schema::migrate(d);
        } catch (...) {
            Sql::scalar(d, QStringLiteral("SELECT RELEASE_LOCK('zozir_sema')"));
            throw;
        }
        Sql::scalar(d, QStringLiteral("SELECT RELEASE_LOCK('zozir_sema')"));
    } catch (const DbError &e) {
        why = e.message();
    }
    if (!why.isEmpty())
        return fail(why);
    pointLastCallerAt(-1);
    refreshTodaysCalls();
    return true;
}

void Database::configureServerConnection(QSqlDatabase &db, const DatabaseAddress &address,
                                         const QString &password)
{
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setPassword(password);
    db.setDatabaseName(address.name);
    // Found rows, not changed rows: an update that writes the values a row already has still
    // counts it, as on the file. A dead server fails a statement within the timeouts instead of
    // freezing the desk.
    db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=5;"
                                        "MYSQL_OPT_READ_TIMEOUT=30;MYSQL_OPT_WRITE_TIMEOUT=30"));
}

void Database::prepareServerSession(const QSqlDatabase &db)
{
    // Texts compare exactly as on the file (utf8mb4_bin); lists sort in Turkish where they ask
    // for it. `||` joins texts as in SQLite, and a backslash in a literal is a backslash (LIKE's
    // `ESCAPE '\'`). A seat sees what others committed at each statement, and waits a few
    // seconds at most for a row another seat holds.
    Sql::exec(db, QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_bin"));
    Sql::exec(db, QStringLiteral("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,PIPES_AS_CONCAT,"
                                 "NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'"));
    Sql::exec(db, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    Sql::exec(db, QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(LockWaitSeconds));
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    m_arayanlar->clear();
    m_kisiler->clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Database::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

static void checkColumn(const QString &table, const QString &column)
{
    // Column names are never outside values, but a mistyped one must fail loudly, not build
    // a statement from an unchecked name.
    const Schema::Table *t = Schema::table(table);
    if (t)
        for (const Schema::Column &c : t->columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return;
    throw DbError(QStringLiteral("Bilinmeyen alan: %1.%2").arg(table, column));
}

QVariant Database::setting(const QString &column) const
{
    checkColumn(QStringLiteral("admin"), column);
    return Sql::scalar(db(),
                       QStringLiteral("SELECT `%1` FROM admin ORDER BY id LIMIT 1").arg(column));
}

void Database::setSetting(const QString &column, const QVariant &value)
{
    checkColumn(QStringLiteral("admin"), column);
    Sql::exec(db(), QStringLiteral("UPDATE admin SET `%1` = ?").arg(column), {value});
}

QSqlRecord Database::adminRow() const
{
    return Sql::row(db(), QStringLiteral("SELECT * FROM admin ORDER BY id LIMIT 1"));
}

QSqlRecord Database::modemRow() const
{
    return Sql::row(db(), QStringLiteral("SELECT * FROM modem ORDER BY sira_no LIMIT 1"));
}

static const char *const CallColumns =
    "SELECT Kimlik, adi, tel, zaman, saat, abone_no, kayit, kacinci FROM arayanlar ";

void Database::refreshTodaysCalls()
{
    // zaman holds the date text alone, so today's rows are an indexed equality.
    m_callsDay = Clock::today();
    QSqlQuery q = Sql::exec(db(),
                            QString::fromLatin1(CallColumns) +
                                QStringLiteral("WHERE zaman = ? ORDER BY saat DESC, Kimlik DESC"),
                            {DateText::shortDate(m_callsDay)});
    m_arayanlar->load(q);
    m_lastCallId =
        Sql::scalar(db(), QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong();
    QList<QVariantList> waiting;
    for (const QVariantList &r : std::as_const(m_waitingCalls))
        if (r.value(3).toString() == DateText::shortDate(m_callsDay))
            waiting << r;
    const int saat = m_arayanlar->column(QStringLiteral("saat"));
    m_arayanlar->insertSorted(waiting, [saat](const QVariantList &n, const QVariantList &r) {
        return n[saat].toString() >= r[saat].toString();
    });
    emit callsChanged();
}

void Database::setWaitingCalls(const QList<QVariantList> &rows)
{
    m_waitingCalls = rows;
    refreshTodaysCalls();
}

void Database::followNewCalls()
{
    if (m_callsDay != Clock::today()) {
        refreshTodaysCalls();
        return;
    }
    const qint64 last =
        Sql::scalar(db(), QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong();
    if (last < m_lastCallId) { // rows went away: only a full reload shows that
        refreshTodaysCalls();
        return;
    }
    QSqlQuery q = Sql::exec(db(),
                            QString::fromLatin1(CallColumns) +
                                QStringLiteral("WHERE Kimlik > ? AND zaman = ? ORDER BY Kimlik"),
                            {m_lastCallId, DateText::shortDate(m_callsDay)});
    const int saat = m_arayanlar->column(QStringLiteral("saat"));
    const int kimlik = m_arayanlar->column(QStringLiteral("Kimlik"));
    m_arayanlar->insertSorted(q, [saat, kimlik](const QVariantList &n, const QVariantList &r) {
        const QString a = n[saat].toString(), b = r[saat].toString();
        return a > b || (a == b && n[kimlik].toLongLong() > r[kimlik].toLongLong());
    });
    m_lastCallId = last;
    emit callsChanged();
}

void Database::pointLastCallerAt(int aboneNo)
{
    QSqlQuery q =
        Sql::exec(db(), QStringLiteral("SELECT * FROM abone WHERE abone_no = ?"), {aboneNo});
    m_kisiler->load(q);
}

} // namespace zozir
