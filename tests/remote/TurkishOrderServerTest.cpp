/*
 * Checks on a live MariaDB that the ORDER BY text TurkishCollation builds for that dialect lists
 * names in the same order that TurkishCollation::lessThan gives in memory. A scratch table is
 * created and filled with upper- and lower-case names that start with dotted and dotless I, Ç, Ğ,
 * Ö, Ş and Ü. The names are read back through the generated clause, and the table is then dropped.
 */
#include "data/Sql.h"
#include "data/TurkishCollation.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zozir;

// The order clause made for MariaDB sorts there as the program's collation sorts on SQLite,
// so lists read from a server later come in the same order.
TEST(TurkishOrderServer, MariaDbSortsTextsInTheProgramsOrder)
{
    const QStringList hostPort = qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    // An unset variable splits into a single part, so this stops the test before any connection is
    // tried.
    ASSERT_EQ(hostPort.size(), 2);
    const QString name = QStringLiteral("turkce_sira");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), name);
        db.setHostName(hostPort[0]);
        db.setPort(hostPort[1].toInt());
        db.setDatabaseName(QStringLiteral("guncelleme"));
        db.setUserName(QStringLiteral("zozir"));
        db.setPassword(QStringLiteral("test-sifre"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        // Confirms the connection is seen as MariaDB, so orderBy builds the server's clause and
        // not the SQLite one.
        ASSERT_EQ(Sql::dialectOf(db), Sql::Dialect::MariaDB);
        Sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS turkce_sira"));
        // utf8mb4 keeps every Turkish letter as written.
        Sql::exec(db, QStringLiteral("CREATE TABLE turkce_sira (adi VARCHAR(30)) CHARACTER SET "
                                     "utf8mb4"));
        const QStringList names = {
            QStringLiteral("ZEYNEP"), QStringLiteral("ÇAĞLA"),     QStringLiteral("ÖMER"),
            QStringLiteral("İBRAHİM"), QStringLiteral("ŞERİFE"),   QStringLiteral("AHMET"),
            QStringLiteral("ISPARTALI"), QStringLiteral("UĞUR"),   QStringLiteral("CEMAL"),
            QStringLiteral("ÜMİT"),    QStringLiteral("ĞÜRAL"),    QStringLiteral("GÜL"),
            QStringLiteral("ışık"),    QStringLiteral("irmak"),    QStringLiteral("osman")};
        for (const QString &n : names)
            Sql::exec(db, QStringLiteral("INSERT INTO turkce_sira (adi) VALUES (?)"), {n});
        const QStringList listed = Sql::texts(
            db, QStringLiteral("SELECT adi FROM turkce_sira ORDER BY ") +
                    TurkishCollation::orderBy(QStringLiteral("adi"), db));
        // The expected order is computed with the in-memory comparison, so the test checks
        // agreement rather than a written-out list; the two ends are pinned below.
        QStringList expected = names;
        std::sort(expected.begin(), expected.end(), TurkishCollation::lessThan);
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(listed.first(), QStringLiteral("AHMET"));
        EXPECT_EQ(listed.last(), QStringLiteral("ZEYNEP"));
        Sql::exec(db, QStringLiteral("DROP TABLE turkce_sira"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
