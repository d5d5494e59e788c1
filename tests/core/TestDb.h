#pragma once

#include "FakeMessages.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace zozir::test {

// The backend the database tests run on. ctest runs them twice: on a database file, and with
// ZOZIR_TEST_BACKEND=HOST:PORT on a new database of the suite's MariaDB server (user `zozir`,
// the password in ZOZIR_TEST_BACKEND_PASSWORD), dropped after the test.
class TestBackend
{
public:
    static QString server() { return qEnvironmentVariable("ZOZIR_TEST_BACKEND"); }
    static bool onServer() { return !server().isEmpty(); }
    static QString password()
    {
        const QString p = qEnvironmentVariable("ZOZIR_TEST_BACKEND_PASSWORD");
        return p.isEmpty() ? QStringLiteral("test-sifre") : p;
    }

    // A fresh empty database: a file in `dir`, or a new database on the server.
    QString create(const QTemporaryDir &dir, const QString &file = QStringLiteral("zurudu.db"))
    {
        if (!onServer())
            return dir.filePath(file);
        static int serial = 0;
        const QString name = QStringLiteral("zt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        admin([&](const QSqlDatabase &db) {
            Sql::exec(db, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
            Sql::exec(db, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                         "utf8mb4_bin").arg(name));
        });
        m_made << name;
        return QStringLiteral("mariadb://zozir@%1/%2").arg(server(), name);
    }
    ~TestBackend()
    {
        if (m_made.isEmpty())
            return;
        admin([&](const QSqlDatabase &db) {
            for (const QString &name : std::as_const(m_made))
                Sql::exec(db, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        });
    }
    static void admin(const std::function<void(const QSqlDatabase &)> &work)
    {
        const QString name = QStringLiteral("zozir-test-admin");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
            const QStringList hp = server().split(QLatin1Char(':'));
            db.setHostName(hp.value(0));
            db.setPort(hp.value(1).toInt());
            db.setUserName(QStringLiteral("zozir"));
            db.setPassword(password());
            if (!db.open())
                ADD_FAILURE() << "MariaDB: " << db.lastError().text().toStdString();
            else
                work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QStringList m_made;
};

// A test's refusing trigger, written as SQLite has it ("CREATE [TEMP] TRIGGER n BEFORE|AFTER
// INSERT|UPDATE [OF a, b]|DELETE ON t [WHEN c] BEGIN SELECT RAISE(ABORT, 'why'); END"), in
// MariaDB's form: the condition as IF, UPDATE OF as "a column changed", RAISE as SIGNAL.
// Other statements come back unchanged.
inline QString serverStatement(const QString &sqlite)
{
    static const QRegularExpression trigger(
        QStringLiteral("^\\s*CREATE\\s+(?:TEMP\\s+)?TRIGGER\\s+(\\S+)\\s+(BEFORE|AFTER)\\s+"
                       "(INSERT|UPDATE|DELETE)(?:\\s+OF\\s+(.+?))?\\s+ON\\s+(\\S+)"
                       "(?:\\s+WHEN\\s+(.+?))?\\s+BEGIN\\s+SELECT\\s+RAISE\\s*\\(\\s*ABORT\\s*,\\s*"
                       "('[^']*')\\s*\\)\\s*;\\s*END\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = trigger.match(sqlite);
    if (!m.hasMatch()) {
        QString out = sqlite;
        return out.replace(QStringLiteral("temp."), QString());
    }
    QStringList conditions;
    if (!m.captured(4).isEmpty()) {
        QStringList changed;
        for (QString c : m.captured(4).split(QLatin1Char(','))) {
            c = c.trimmed();
            changed << QStringLiteral("NOT (OLD.%1 <=> NEW.%1)").arg(c);
        }
        conditions << QLatin1Char('(') + changed.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!m.captured(6).isEmpty())
        conditions << QLatin1Char('(') + m.captured(6) + QLatin1Char(')');
    const QString signal =
        QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = %1;").arg(m.captured(7));
    const QString body = conditions.isEmpty()
                             ? signal
                             : QStringLiteral("IF %1 THEN %2 END IF;")
                                   .arg(conditions.join(QStringLiteral(" AND ")), signal);
    return QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW BEGIN %5 END")
        .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(5), body);
}

// A new database in a temporary data folder, with the clock standing at a fixed moment.
class DbTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TestBackend backend; // before dm: its databases are dropped after dm closed
    Database dm;
    FakeMessages messages;
    QDateTime now{QDate(2026, 12, 15), QTime(10, 30)};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppPaths::setDataDir(dir.path());
        Clock::setFixed(now);
        Messages::install(&messages);
        QString error;
        ASSERT_TRUE(dm.open(backend.create(dir), &error, TestBackend::password()))
            << error.toStdString();
    }
    void TearDown() override
    {
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }
    bool onServer() const { return TestBackend::onServer(); }

    QSqlDatabase db() const { return dm.db(); }
    // Test statements run as written; a refusing trigger is put in the server's form there.
    void exec(const QString &sql, const QVariantList &binds = {})
    {
        Sql::exec(db(), onServer() ? serverStatement(sql) : sql, binds);
    }
    QVariant scalar(const QString &sql, const QVariantList &binds = {})
    {
        return Sql::scalar(db(), sql, binds);
    }
    QList<QSqlRecord> rows(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q = Sql::exec(db(), sql, binds);
        QList<QSqlRecord> out;
        while (q.next())
            out << q.record();
        return out;
    }
    // A subscriber with the given columns set (the rest empty, active, group "Ev").
    void addSubscriber(int no, const QList<std::pair<QString, QVariant>> &columns = {})
    {
        QStringList names = {QStringLiteral("abone_no"), QStringLiteral("grup"),
                             QStringLiteral("aktif")};
        QVariantList values = {no, QStringLiteral("Ev"), QStringLiteral("1")};
        QStringList marks = {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
        for (const auto &[name, value] : columns) {
            const int at = int(names.indexOf(name));
            if (at >= 0) {
                values[at] = value;
                continue;
            }
            names << name;
            values << value;
            marks << QStringLiteral("?");
        }
        exec(QStringLiteral("INSERT INTO abone (%1) VALUES (%2)")
                 .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             values);
    }
};

// Runs the event loop until the condition holds or five seconds pass.
inline bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace zozir::test

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
