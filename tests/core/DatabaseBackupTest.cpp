#include "shell/DatabaseBackup.h"
#include "SessionFixture.h"

using namespace zozir;
using namespace zozir::test;

TEST_F(SessionTest, BackupIsAConsistentCopy)
{
    addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("ALİ")}});
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    QString error;
    const QString first = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("/dükkan_2026-12-15.db")));
    const QString second = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    EXPECT_NE(second, first); // the same day twice keeps both
    Database copy;
    ASSERT_TRUE(copy.open(first));
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                  .toString(),
              QStringLiteral("ALİ"));
    // A name cannot lead outside the folder.
    const QString sneaky =
        DatabaseBackup::write(dm, folder, QStringLiteral("../dışarı"), now, &error);
    EXPECT_TRUE(sneaky.startsWith(folder + QLatin1Char('/'))) << sneaky.toStdString();
    EXPECT_TRUE(DatabaseBackup::write(dm, QStringLiteral("/proc/yok/olmaz"), QStringLiteral("x"),
                                      now, &error)
                    .isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Yedek alınamadı")));
}
