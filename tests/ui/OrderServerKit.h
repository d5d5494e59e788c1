#pragma once

// The suite's MariaDB server as the order server of the window tests: the settings pointed at
// it, a customer number of the test's own, and a look at the rows the windows wrote there.

#include "data/Database.h"
#include "data/Obscure.h"
#include "data/Settings.h"
#include "data/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace zozir::test {

struct OrderServerKit
{
    QString customer = QStringLiteral("W") + QUuid::createUuid().toString(QUuid::Id128).left(12);

    static QStringList hostPort()
    {
        return qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    }
    // Points the settings at the server (or at a port where nothing listens) and gives the
    // database the test's customer number.
    void use(Database &dm, bool reachable = true)
    {
        Settings::UpdateServer::host.setValue(hostPort().value(0));
        Settings::UpdateServer::port.setValue(reachable ? hostPort().value(1).toInt() : 1);
        Settings::UpdateServer::database.setValue(QStringLiteral("guncelleme"));
        Settings::UpdateServer::user.setValue(QStringLiteral("zozir"));
        Settings::UpdateServer::password.setValue(QStringLiteral("test-sifre"));
        Sql::exec(dm.db(), QStringLiteral("UPDATE admin SET alan5 = ?"),
                  {Obscure::dealerHide(customer)});
    }
    // The first row of a statement bound to the customer number, as texts.
    QStringList row(const QString &sql)
    {
        QStringList out;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("bakis"));
            db.setHostName(hostPort().value(0));
            db.setPort(hostPort().value(1).toInt());
            db.setDatabaseName(QStringLiteral("guncelleme"));
            db.setUserName(QStringLiteral("zozir"));
            db.setPassword(QStringLiteral("test-sifre"));
            if (!db.open())
                qFatal("%s", qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            q.prepare(sql);
            q.addBindValue(customer);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
            if (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    out << q.value(c).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bakis"));
        return out;
    }
};

} // namespace zozir::test
