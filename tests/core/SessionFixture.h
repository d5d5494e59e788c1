#pragma once

#include "TestDb.h"

namespace zozir::test {

// Users go straight into the table, their passwords stored as given (clear or hashed).
class SessionTest : public DbTest
{
protected:
    void addUser(const QString &name, const QString &storedPassword, const QStringList &rights = {})
    {
        QStringList cols = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
        QVariantList vals = {name, storedPassword};
        for (const QString &r : rights) {
            cols << r;
            vals << QStringLiteral("1");
        }
        QStringList marks(cols.size(), QStringLiteral("?"));
        exec(QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                 .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
};

} // namespace zozir::test
