/*
 * Copies every schema table from one database to another, where either side may be a file or a
 * MariaDB server. copy() checks both addresses and uses targetRefusal, through a short-lived Probe
 * connection, to refuse a target that holds rows. It then opens both sides through Database, which
 * gives the target the current schema, and drives a Copier: emptyTarget, then widenForSource, then
 * copyTable for each table in order. A file target is written under a temporary name and renamed
 * only when every row count matches. Failures travel as DbError exceptions up to copy(), which
 * turns them into Turkish messages.
 */
#include "DatabaseCopy.h"

#include "Database.h"
#include "DatabaseAddress.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <optional>

namespace zozir {

namespace {

// QSqlDatabase connection names are process-wide, so each Probe takes a fresh number from this
// atomic counter and never reuses another live connection.
QAtomicInt connectionSerial;

// A connection of its own for the checks made before a database is opened for the copy.
class Probe
{
public:
    // Nothing is thrown from here: open and session failures are kept in m_error, and callers must
    // check error() before using db().
    Probe(const DatabaseAddress &address, const QString &password)
        : m_name(QStringLiteral("zozir_tasi_%1").arg(connectionSerial.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            address.isServer() ? QStringLiteral("QMARIADB") : QStringLiteral("QSQLITE"), m_name);
        if (address.isServer()) {
            Database::configureServerConnection(db, address, password);
        } else {
            db.setDatabaseName(address.file);
            // The probe only reads an existing file. targetRefusal never probes a missing file, so
            // this connection never creates one.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        }
        if (!db.open())
            m_error = db.lastError().text();
        else if (address.isServer())
            try {
                Database::prepareServerSession(db);
            } catch (const DbError &e) {
                m_error = e.message();
            }
    }
    ~Probe()
    {
        {
            // The handle lives in its own scope so that no QSqlDatabase copy is still alive when
            // removeDatabase runs, which Qt requires to drop the connection.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    QString error() const { return m_error; }

private:
    QString m_name;
    QString m_error;
};

QString quoted(const QString &identifier)
{
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    QString q = identifier;
    return QLatin1Char('"') + q.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Empty: the target may be written. Else why not, in Turkish. A missing file is the normal
// target; an existing one may hold tables but no rows in them.
QString targetRefusal(const DatabaseAddress &target, const QString &password)
{
    // A file that does not exist yet is accepted without opening anything.
    if (!target.isServer() && !QFileInfo::exists(target.file))
        return {};
    const Probe probe(target, password);
    if (!probe.error().isEmpty())
        return QStringLiteral("Hedef veritabanı açılamadı: %1\n%2")
            .arg(target.text(), probe.error());
    const QString notEmpty = QStringLiteral("Hedef veritabanı boş değil: %1\nAktarım yalnız boş "
                                            "bir veritabanına yapılır; hiçbir şey yazılmadı.")
                                 .arg(target.text());
    try {
        if (target.isServer()) {
            // Any table at all: the schema is made by the copy itself.
            const int tables =
                Sql::scalar(probe.db(), QStringLiteral("SELECT COUNT(*) FROM information_schema."
                                                       "tables WHERE table_schema = DATABASE()"))
                    .toInt();
            return tables > 0 ? notEmpty : QString();
        }
        // The search table's own storage always holds rows, whatever the register holds.
        const QStringList names = Sql::texts(
            probe.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name NOT LIKE "
                                       "'abone!_ara%' ESCAPE '!'"));
        // The first table holding even one row refuses the target; a target with only empty tables
        // passes.
        for (const QString &name : names)
            if (Sql::scalar(probe.db(),
                            QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(quoted(name)))
                    .toBool())
                return notEmpty;
    } catch (const DbError &e) {
        // For example, a file that is not a database at all makes these queries throw, and the
        // target is refused with this message.
        return QStringLiteral("Hedef bir veritabanı olarak okunamadı: %1\n%2")
            .arg(target.text(), e.message());
    }
    return {};
}

// Returns the first column whose type begins with 'K' or 'P'. An empty result makes copyTable page
// and copy by rowid instead.
QString keyColumn(const Schema::Table &t)
{
    for (const Schema::Column &c : t.columns)
        if (c.type.startsWith(QLatin1Char('K')) || c.type.startsWith(QLatin1Char('P')))
            return c.name;
    return {};
}

bool numeric(const Schema::Column &c)
{
    return QStringLiteral("KPIRB").contains(c.type.at(0));
}

// The declared size of a text column on the server (0: not a sized text).
int declaredSize(const Schema::Column &c)
{
    // Examples: a type of "T40" gives 40, "T" or "T0" gives 255, any 'D' type gives 19, and other
    // types give 0.
    if (c.type.startsWith(QLatin1Char('D')))
        return 19;
    if (!c.type.startsWith(QLatin1Char('T')))
        return 0;
    const int n = c.type.mid(1).toInt();
    return n > 0 ? n : 255;
}

// MariaDB's TEXT holds 65 535 bytes; SQLite's has no limit.
constexpr int ServerMemoBytes = 65535;

// Holds the two connections taken from already-open Database objects. copy() calls emptyTarget,
// then widenForSource, then copyTable for each table. m_progress is a reference, so the Progress
// given to the constructor must outlive the Copier.
class Copier
{
public:
    Copier(Database &source, Database &target, const DatabaseCopy::Progress &progress)
        : m_src(source.db()), m_dst(target.db()), m_progress(progress),
          m_srcDialect(Sql::dialectOf(m_src)), m_dstDialect(Sql::dialectOf(m_dst))
    {
    }

    // The target's schema came with the one-row tables a new database starts with.
    void emptyTarget()
    {
        // All tables are cleared in one transaction, so the deletions either all take effect or
        // none do.
        Transaction tx(m_dst);
        for (const Schema::Table &t : Schema::tables())
            Sql::exec(m_dst, QStringLiteral("DELETE FROM `%1`").arg(t.name));
        Sql::exec(m_dst, QStringLiteral("DELETE FROM `hesap_toplam`"));
        tx.commit();
    }

    // A server enforces its text sizes: a longer text of the source widens its column first,
    // so nothing is cut or refused half-way.
    QList<DatabaseCopy::Widened> widenForSource()
    {
        QList<DatabaseCopy::Widened> out;
        if (m_dstDialect != Sql::Dialect::MariaDB)
            return out;
        const bool lite = m_srcDialect == Sql::Dialect::SQLite;
        for (const Schema::Table &t : Schema::tables()) {
            QStringList measures;
            std::vector<const Schema::Column *> measured;
            for (const Schema::Column &c : t.columns) {
                // Memo columns are measured in bytes, since ServerMemoBytes is a byte limit: on
                // SQLite through a BLOB cast, and on MariaDB with LENGTH, which counts bytes.
                // Sized text columns are measured in characters.
                const bool memo = c.type.startsWith(QLatin1Char('M'));
                if (declaredSize(c) == 0 && !memo)
                    continue;
                measures << (memo ? (lite ? QStringLiteral("MAX(LENGTH(CAST(`%1` AS BLOB)))")
                                          : QStringLiteral("MAX(LENGTH(`%1`))"))
                                  : (lite ? QStringLiteral("MAX(LENGTH(`%1`))")
                                          : QStringLiteral("MAX(CHAR_LENGTH(`%1`))")))
                                .arg(c.name);
                measured.push_back(&c);
            }
            if (measured.empty())
                continue;
            // One query per table measures all its chosen columns at once; the i-th value of the
            // record belongs to measured[i].
            const QSqlRecord longest =
                Sql::row(m_src, QStringLiteral("SELECT %1 FROM `%2`")
                                    .arg(measures.join(QStringLiteral(", ")), t.name));
            for (size_t i = 0; i < measured.size(); ++i) {
                const Schema::Column &c = *measured[i];
                const int length = longest.value(int(i)).toInt();
                const bool memo = c.type.startsWith(QLatin1Char('M'));
                // Worked example: a "T40" column whose longest value is 57 becomes VARCHAR(57) and
                // is reported as widened from 40 to 57. A memo column holding more than 65535
                // bytes becomes MEDIUMTEXT.
                const int size = memo ? ServerMemoBytes : declaredSize(c);
                if (length <= size)
                    continue;
                widen(t, c,
                      memo ? QStringLiteral("MEDIUMTEXT")
                           : QStringLiteral("VARCHAR(%1)").arg(length));
                out.push_back({t.name, c.name, size, length});
            }
        }
        return out;
    }

    DatabaseCopy::TableCount copyTable(const Schema::Table &t)
    {
        const QString key = keyColumn(t);
        // A table without a key of its own is read and written by its hidden row number, so
        // its rows keep their order and their numbers.
        const QString order =
            key.isEmpty() ? QStringLiteral("rowid") : QStringLiteral("`%1`").arg(key);
        QStringList names;
        std::vector<bool> numbers;
        // For a keyless table rowid is read first, so keyAt 0 points at it and paging resumes
        // after the last row number.
        if (key.isEmpty()) {
            names << QStringLiteral("rowid");
            numbers.push_back(true);
        }
        for (const Schema::Column &c : t.columns) {
            names << QStringLiteral("`%1`").arg(c.name);
            numbers.push_back(numeric(c));
        }
        const int keyAt = key.isEmpty() ? 0 : int(names.indexOf(QStringLiteral("`%1`").arg(key)));
        const int width = int(names.size());
        // Worked example: with 20 columns, 30000 / 20 = 1500 rows per batch unless BatchRows is
        // smaller. A table wider than 30000 columns still gets 1 row per batch.
        const int perBatch = qMax(1, qMin(DatabaseCopy::BatchRows, 30000 / width));
        const qint64 total =
            Sql::scalar(m_src, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(t.name))
                .toLongLong();
        report(t.name, 0, total);

        const QString select =
            QStringLiteral("SELECT %1 FROM `%2`").arg(names.join(QStringLiteral(", ")), t.name);
        // Paging by key: the first batch starts from the lowest key, and each later batch asks for
        // keys above the last one read. This relies on the order column being unique.
        const QString limit = QStringLiteral(" ORDER BY %1 LIMIT %2").arg(order).arg(perBatch);
        QSqlQuery first = prepare(m_src, select + limit);
        QSqlQuery next =
            prepare(m_src, select + QStringLiteral(" WHERE %1 > ?").arg(order) + limit);
        std::optional<QSqlQuery> fullInsert;
        const bool server = m_dstDialect == Sql::Dialect::MariaDB;

        // On a file one transaction per table (one write of its pages); on a server one per
        // batch, so a long table does not hold a huge transaction open.
        std::unique_ptr<Transaction> tableTx;
        if (!server)
            tableTx = std::make_unique<Transaction>(m_dst);
        qint64 done = 0;
        QVariant last;
        std::vector<QVariant> rows;
        rows.reserve(size_t(perBatch) * size_t(width));
        for (;;) {
            // next is used only once a batch has set last; its placeholder receives that key.
            QSqlQuery &read = last.isValid() ? next : first;
            if (last.isValid())
                read.bindValue(0, last);
            run(read);
            rows.clear();
            while (read.next())
                for (int i = 0; i < width; ++i) {
                    QVariant v = read.value(i);
                    // An empty text where the server wants a number is no number at all.
                    if (server && numbers[size_t(i)] && v.typeId() == QMetaType::QString &&
                        v.toString().trimmed().isEmpty())
                        v = QVariant(QMetaType(QMetaType::LongLong));
                    rows.push_back(v);
                }
            // The source result is released before the batch is written.
            read.finish();
            const int count = int(rows.size()) / width;
            if (count == 0)
                break;
            // rows is flat, with width values per row, so the key of the batch's last row sits at
            // index (count - 1) * width + keyAt.
            last = rows[size_t(count - 1) * size_t(width) + size_t(keyAt)];
            std::unique_ptr<Transaction> batchTx;
            if (server)
                batchTx = std::make_unique<Transaction>(m_dst);
            std::optional<QSqlQuery> partial;
            // The full-size insert is prepared once and reused for every full batch. A short final
            // batch gets a statement sized to its own row count.
            if (count == perBatch && !fullInsert)
                fullInsert = prepareInsert(t.name, names, count);
            else if (count < perBatch)
                partial = prepareInsert(t.name, names, count);
            QSqlQuery &insert = count == perBatch ? *fullInsert : *partial;
            for (int i = 0; i < count * width; ++i)
                insert.bindValue(i, rows[size_t(i)]);
            run(insert);
            if (batchTx)
                batchTx->commit();
            done += count;
            report(t.name, done, total);
            // A short batch means the source is exhausted. After a full batch the loop reads again
            // and stops at the count check if nothing is left.
            if (count < perBatch)
                break;
        }
        if (tableTx)
            tableTx->commit();
        // carrySequence runs for each column whose type starts with 'K', and always with the
        // column keyColumn chose.
        for (const Schema::Column &c : t.columns)
            if (c.type.startsWith(QLatin1Char('K')))
                carrySequence(t.name, key);
        // The target is counted afresh, not taken from the rows written, so copy() can catch any
        // rows lost on the way.
        return {t.name, total, count(m_dst, t.name)};
    }

    qint64 count(const QSqlDatabase &db, const QString &table) const
    {
        return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)).toLongLong();
    }

    QSqlDatabase source() const { return m_src; }

private:
    void report(const QString &table, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(table, done, total);
    }

    static QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(q.lastError().text());
        return q;
    }

    static void run(QSqlQuery &q)
    {
        if (!q.exec())
            throw DbError(q.lastError().text());
    }

    QSqlQuery prepareInsert(const QString &table, const QStringList &names, int rows) const
    {
        const QString one = QLatin1Char('(') +
                            QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        // Worked example: three columns and two rows give VALUES (?,?,?),(?,?,?). All rows of a
        // batch go in one statement.
        return prepare(m_dst, QStringLiteral("INSERT INTO `%1` (%2) VALUES %3")
                                  .arg(table, names.join(QStringLiteral(", ")),
                                       QStringList(rows, one).join(QLatin1Char(','))));
    }

    void widen(const Schema::Table &t, const Schema::Column &c, const QString &type)
    {
        // MODIFY replaces the column's whole definition, so a declared default is written again
        // when the new type is VARCHAR.
        QString sql = QStringLiteral("ALTER TABLE `%1` MODIFY `%2` %3").arg(t.name, c.name, type);
        if (!c.defaultValue.isEmpty() && type.startsWith(QLatin1String("VARCHAR")))
            sql += QStringLiteral(" DEFAULT ") + c.defaultValue;
        Sql::exec(m_dst, sql);
        // The register's folded search copy of the column must hold the longer text too.
        static const QRegularExpression searchColumn(QStringLiteral(
            "^ALTER TABLE `([^`]+)` ADD COLUMN IF NOT EXISTS `ara_([^`]+)` \\S+ (AS .*)$"));
        // Any search statement that adds ara_<column> to this table is matched, and that column is
        // redeclared with the new type and its own AS expression.
        for (const QString &s : Schema::searchStatements(Sql::Dialect::MariaDB)) {
            const QRegularExpressionMatch m = searchColumn.match(s);
            if (m.hasMatch() && m.captured(1) == t.name && m.captured(2) == c.name)
                Sql::exec(m_dst, QStringLiteral("ALTER TABLE `%1` MODIFY `ara_%2` %3 %4")
                                     .arg(t.name, c.name, type, m.captured(3)));
        }
    }

    // New rows continue after the highest number the source ever gave, not after its highest
    // row left: a deleted line's number stays taken, as records of it may still name it.
    void carrySequence(const QString &table, const QString &key)
    {
        qint64 used = 0;
        // SQLite's sequence stores the last number used, while MariaDB's AUTO_INCREMENT is the
        // next one to give, hence the subtraction below. Example: AUTO_INCREMENT 101 gives 100,
        // and a MAX of 98 leaves 100. The target then gets seq 100 on a file, or AUTO_INCREMENT
        // 101 on a server.
        if (m_srcDialect == Sql::Dialect::SQLite)
            used =
                Sql::scalar(m_src, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                            {table})
                    .toLongLong();
        else
            used = Sql::scalar(m_src,
                               QStringLiteral("SELECT AUTO_INCREMENT FROM "
                                              "information_schema.tables WHERE table_schema "
                                              "= DATABASE() AND table_name = ?"),
                               {table})
                       .toLongLong() -
                   1;
        used = qMax(used,
                    Sql::scalar(m_src, QStringLiteral("SELECT MAX(`%1`) FROM `%2`").arg(key, table))
                        .toLongLong());
        // An empty table with no counter leaves the target's counter untouched.
        if (used <= 0)
            return;
        if (m_dstDialect == Sql::Dialect::SQLite) {
            // The update only ever raises an existing counter, and the insert adds one only when
            // the table has no row in sqlite_sequence yet.
            Sql::exec(
                m_dst,
                QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                {used, table, used});
            Sql::exec(m_dst,
                      QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
                                     "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE "
                                     "name = ?)"),
                      {table, used, table});
        } else {
            // ALTER takes no bound values; the number is the source's own counter, an integer.
            Sql::exec(
                m_dst,
                QStringLiteral("ALTER TABLE `%1` AUTO_INCREMENT = %2").arg(table).arg(used + 1));
        }
    }

    QSqlDatabase m_src;
    QSqlDatabase m_dst;
    const DatabaseCopy::Progress &m_progress;
    Sql::Dialect m_srcDialect;
    Sql::Dialect m_dstDialect;
};

void removeFile(const QString &path)
{
    // Removes the database file and the companion files SQLite may leave beside it; files that do
    // not exist are ignored.
    for (const QString &f : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
                             path + QStringLiteral("-journal")})
        QFile::remove(f);
}

} // namespace

QString DatabaseCopy::Result::summary() const
{
    QStringList lines;
    // A negative width left-aligns the table name in 24 characters, and the counts are
    // right-aligned in 12. A table whose two counts differ gets a marker at the end of its line.
    lines << QStringLiteral("%1 %2 %3")
                 .arg(QStringLiteral("Tablo"), -24)
                 .arg(QStringLiteral("Kaynak"), 12)
                 .arg(QStringLiteral("Hedef"), 12);
    qint64 source = 0;
    for (const TableCount &t : tables) {
        lines << QStringLiteral("%1 %2 %3%4")
                     .arg(t.table, -24)
                     .arg(t.source, 12)
                     .arg(t.target, 12)
                     .arg(t.source == t.target ? QString() : QStringLiteral("  FARKLI"));
        // The total line sums source rows only.
        source += t.source;
    }
    lines << QStringLiteral("Toplam %1 satır, %2 tablo.").arg(source).arg(tables.size());
    for (const Widened &w : widened)
        lines << QStringLiteral("Genişletilen alan: %1.%2 (%3 → %4 karakter)")
                     .arg(w.table, w.column)
                     .arg(w.from)
                     .arg(w.to);
    return lines.join(QLatin1Char('\n'));
}

DatabaseCopy::Result DatabaseCopy::copy(const Endpoint &source, const Endpoint &target,
                                        const Progress &progress)
{
    Result result;
    auto fail = [&result](const QString &why) {
        result.ok = false;
        result.error = why;
        return result;
    };
    const DatabaseAddress from = DatabaseAddress::parse(source.location);
    const DatabaseAddress to = DatabaseAddress::parse(target.location);
    if (!from.isValid())
        return fail(QStringLiteral("Kaynak: %1").arg(from.error));
    if (!to.isValid())
        return fail(QStringLiteral("Hedef: %1").arg(to.error));
    const auto sameFile = [](const QString &a, const QString &b) {
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    // Servers count as the same database when their user, host, port and name all match; files
    // count as the same when their absolute paths match. A file and a server are never the same.
    if (from.isServer() == to.isServer() &&
        (from.isServer() ? from.text() == to.text() : sameFile(from.file, to.file)))
        return fail(QStringLiteral("Kaynak ve hedef aynı veritabanı: %1").arg(to.text()));
    // Opening a missing file would make a new empty one.
    if (!from.isServer() && !QFileInfo(from.file).isFile())
        return fail(QStringLiteral("Kaynak veritabanı dosyası bulunamadı: %1").arg(from.file));
    if (!from.isServer() && !QFileInfo(from.file).isReadable())
        return fail(QStringLiteral("Kaynak veritabanı dosyası okunamıyor: %1").arg(from.file));

    // The target is checked before either database is opened, so a refused target is left as it
    // was.
    const QString refusal = targetRefusal(to, target.password);
    if (!refusal.isEmpty())
        return fail(refusal);

    // Both sides are opened through Database, so the target gets the full current schema that the
    // Copier then empties and fills.
    Database src;
    QString error;
    if (!src.open(source.location, &error, source.password))
        return fail(QStringLiteral("Kaynak: %1").arg(error));

    // A file is written under a name of its own and takes its name only when it is whole.
    const QString written =
        to.isServer() ? target.location : to.file + QStringLiteral(".tasiniyor");
    // Leftovers under the temporary name from an earlier interrupted copy are removed first, so
    // the copy starts from a new file.
    if (!to.isServer())
        removeFile(written);
    Database dst;
    if (!dst.open(written, &error, target.password)) {
        if (!to.isServer())
            removeFile(written);
        return fail(QStringLiteral("Hedef: %1").arg(error));
    }

    // table names the table being copied, for the error message. It is cleared after the loop, so
    // a count mismatch reports no table.
    QString table;
    try {
        Copier copier(src, dst, progress);
        copier.emptyTarget();
        result.widened = copier.widenForSource();
        for (const Schema::Table &t : Schema::tables()) {
            table = t.name;
            result.tables << copier.copyTable(t);
        }
        table.clear();
        // Compares the counts after every table is written, and turns the first mismatch into a
        // failure like any other copy error.
        for (const TableCount &t : std::as_const(result.tables))
            if (t.source != t.target)
                throw DbError(QStringLiteral("%1 tablosunda kaynakta %2, hedefte %3 satır var.")
                                  .arg(t.table)
                                  .arg(t.source)
                                  .arg(t.target));
    } catch (const DbError &e) {
        // The target is closed before its file is removed.
        dst.close();
        const QString where =
            table.isEmpty() ? QString() : QStringLiteral(" (\"%1\" tablosunda durdu)").arg(table);
        if (!to.isServer()) {
            removeFile(written);
            return fail(QStringLiteral("Aktarım tamamlanamadı%1: %2\nHedef dosya yazılmadı.")
                            .arg(where, e.message()));
        }
        return fail(QStringLiteral("Aktarım tamamlanamadı%1: %2\nHedef veritabanı yarım kaldı: "
                                   "tablolarını silip boşaltın ve aktarımı yeniden başlatın.")
                        .arg(where, e.message()));
    }
    // Both connections are closed before the temporary file is renamed.
    dst.close();
    src.close();
    if (!to.isServer()) {
        // QFile::rename does not overwrite, so an existing target file must go first; the earlier
        // check found it held no rows.
        if (QFileInfo::exists(to.file))
            removeFile(to.file); // it held no rows: checked before
        if (!QFile::rename(written, to.file)) {
            removeFile(written);
            return fail(QStringLiteral("Hedef dosya yazılamadı: %1").arg(to.file));
        }
    }
    result.ok = true;
    return result;
}

} // namespace zozir
