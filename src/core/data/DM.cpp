/*
 * Owns one named SQLite connection and two query models over it: today's calls from arayanlar, and
 * one subscriber's abone row. open() creates the folder, opens the file, insists on WAL journaling
 * and runs the schema migration before filling both models; any failure writes the message and
 * closes again. Settings read the first admin row and write every admin row, by a column name
 * checked against the schema.
 */
#include "DM.h"

#include "Clock.h"
#include "DateText.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace zozir {

static QAtomicInt connectionCounter;

DM::DM(QObject *parent) : QObject(parent)
{
    // Each instance gets its own connection name, e.g. zurudu_0 then zurudu_1, so two instances
    // never share one Qt connection.
    m_connection = QStringLiteral("zurudu_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    m_arayanlar = new QSqlQueryModel(this);
    m_kisiler = new QSqlQueryModel(this);
}

DM::~DM() { close(); }

bool DM::open(const QString &path, QString *error)
{
    // fail also closes, so a half-opened connection does not stay registered; the text is written
    // only when a pointer was given.
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Veritabanı açılamadı: %1\n%2").arg(path, why);
        close();
        return false;
    };
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Klasör oluşturulamadı."));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // A statement waits up to 5000 ms on a lock another connection holds before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            return fail(db.lastError().text());
    }
    m_path = path;
    try {
        const QSqlDatabase d = db();
        // A file that is not a database fails here, not at the first call of the day.
        const QString mode = Sql::scalar(d, QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("WAL günlüğü açılamadı (%1).").arg(mode));
        // FULL syncs at each commit, so a committed row survives a power loss.
        Sql::exec(d, QStringLiteral("PRAGMA synchronous=FULL"));
        Schema::migrate(d);
    } catch (const DbError &e) {
        return fail(e.message());
    }
    // Fills the abone model with no subscriber chosen (-1) before today's calls are loaded.
    pointKisilerAt(-1);
    refreshTodaysCalls();
    return true;
}

void DM::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    // The models let go of their queries before the connection closes and is removed.
    m_arayanlar->clear();
    m_kisiler->clear();
    {
        // false: the handle is fetched without being reopened.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool DM::isOpen() const
{
    // contains is checked first, so an unknown name is reported as closed.
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase DM::db() const { return QSqlDatabase::database(m_connection, false); }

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

QVariant DM::setting(const QString &column) const
{
    checkColumn(QStringLiteral("admin"), column);
    return Sql::scalar(db(), QStringLiteral("SELECT `%1` FROM admin ORDER BY id LIMIT 1").arg(column));
}

void DM::setSetting(const QString &column, const QVariant &value)
{
    checkColumn(QStringLiteral("admin"), column);
    // There is no WHERE: every admin row gets the value, while setting() reads only the lowest id.
    Sql::exec(db(), QStringLiteral("UPDATE admin SET `%1` = ?").arg(column), {value});
}

// Reads at most one row, then finishes the query so no statement stays open; the record is empty
// when nothing matches.
static QSqlRecord firstRow(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = Sql::exec(db, sql);
    QSqlRecord r;
    if (q.next())
        r = q.record();
    q.finish();
    return r;
}

QSqlRecord DM::adminRow() const
{
    return firstRow(db(), QStringLiteral("SELECT * FROM admin ORDER BY id LIMIT 1"));
}

QSqlRecord DM::modemRow() const
{
    return firstRow(db(), QStringLiteral("SELECT * FROM modem ORDER BY sira_no LIMIT 1"));
}

void DM::refreshTodaysCalls()
{
    QSqlQuery q(db());
    // zaman holds the date text alone, so today's rows are an indexed equality.
    q.prepare(QStringLiteral("SELECT Kimlik, adi, tel, zaman, saat, abone_no, kayit, kacinci "
                             "FROM arayanlar WHERE zaman = ? ORDER BY saat DESC, Kimlik DESC"));
    // Today comes from Clock, so a fixed test clock selects that day's rows.
    q.addBindValue(DateText::shortDate(Clock::today()));
    if (!q.exec())
        throw DbError(q.lastError().text());
    m_arayanlar->setQuery(std::move(q));
    // Fetch it all: an unfinished SELECT would hold the database open for readers.
    while (m_arayanlar->canFetchMore())
        m_arayanlar->fetchMore();
    emit callsChanged();
}

void DM::pointKisilerAt(int aboneNo)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT * FROM abone WHERE abone_no = ?"));
    q.addBindValue(aboneNo);
    if (!q.exec())
        throw DbError(q.lastError().text());
    m_kisiler->setQuery(std::move(q));
    while (m_kisiler->canFetchMore())
        m_kisiler->fetchMore();
}

} // namespace zozir
