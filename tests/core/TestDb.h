#pragma once

#include "FakeMessages.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace zozir::test {

// A new database in a temporary data folder, with the clock standing at a fixed moment.
class DbTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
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
        ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db")), &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }

    QSqlDatabase db() const { return dm.db(); }
    void exec(const QString &sql, const QVariantList &binds = {}) { Sql::exec(db(), sql, binds); }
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
