#include "callerid/OfflineCallImport.h"
#include "TestDb.h"
#include "callerid/CallerIntake.h"

#include <QFile>

using namespace zozir;
using namespace zozir::test;

class OfflineCallImportTest : public DbTest
{
protected:
    std::unique_ptr<CallerIntake> intake;
    QString file, log;
    void SetUp() override
    {
        DbTest::SetUp();
        intake = std::make_unique<CallerIntake>(dm);
        file = dir.filePath(QStringLiteral("telefon.dll"));
        log = dir.filePath(QStringLiteral("telefon_hatalar.log"));
        addSubscriber(0, {{QStringLiteral("adi"), QStringLiteral("Kayıtlı Değil")}});
        addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                          {QStringLiteral("soyadi"), QStringLiteral("KAYA")},
                          {QStringLiteral("cep_tel"), QStringLiteral("05321234567")},
                          {QStringLiteral("telefon"), QStringLiteral("3216549")}});
    }
    void write(const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
    }
    OfflineCallImport::Report run() { return OfflineCallImport(dm, *intake).run(file, log, now); }
};

TEST_F(OfflineCallImportTest, ImportsTheLoggersLinesAndEmptiesTheFile)
{
    write("05321234567x12/14 09:05\r\n902163216549x12/14 09:40\r\n");
    const auto report = run();
    EXPECT_TRUE(report.ok()) << report.error.toStdString();
    EXPECT_EQ(report.imported, 2);
    const auto list = rows(QStringLiteral(
        "SELECT tel, zaman, saat, abone_no, kayit, kacinci FROM arayanlar ORDER BY Kimlik"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].value(0).toString(), QStringLiteral("05321234567"));
    EXPECT_EQ(list[0].value(1).toString(), QStringLiteral("14.12.2026"));
    EXPECT_EQ(list[0].value(2).toString(), QStringLiteral("09:05"));
    EXPECT_EQ(list[0].value(3).toString(), QStringLiteral("5"));
    EXPECT_EQ(list[0].value(4).toString(), QString());
    EXPECT_EQ(list[0].value(5).toString(), QStringLiteral("1"));
    // The landline with a country code is cut to its local digits and counted as his second call.
    EXPECT_EQ(list[1].value(0).toString(), QStringLiteral("3216549"));
    EXPECT_EQ(list[1].value(5).toString(), QStringLiteral("2"));
    EXPECT_EQ(read(file), QByteArray());
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(OfflineCallImportTest, EmptyOrMissingFileImportsNothing)
{
    write("");
    auto report = run();
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.imported, 0);
    EXPECT_EQ(read(file), QByteArray());
    QFile::remove(file);
    report = run();
    EXPECT_TRUE(report.ok());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
}

TEST_F(OfflineCallImportTest, BadLinesAreSkippedAndLoggedTheRestImported)
{
    write("05321234567x12/14 09:05\n"
          "\n"
          "05321234567x\n"
          "garbage without a mark\n"
          "x12/14 10:00\n" // a withheld call: no number before the mark
          "12/14 10:05\n"  // no mark at all: withheld, the whole line is the moment
          "05321234567x13/40 99:99\n"
          "3216549x12/14 11:00"); // last line without its line end
    const auto report = run();
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.imported, 4);
    EXPECT_EQ(report.skipped.size(), 4);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar WHERE tel = 'Gizli Numara'")).toInt(),
        2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar WHERE abone_no = '5'")).toInt(),
              2);
    const QString logged = QString::fromUtf8(read(log));
    EXPECT_TRUE(logged.contains(QStringLiteral("satır 2: boş satır")));
    EXPECT_TRUE(logged.contains(
        QStringLiteral("satır 4: tarih-saat okunamadı: \"garbage without a mark\"")));
    EXPECT_TRUE(logged.contains(QStringLiteral("13/40 99:99")));
    EXPECT_EQ(read(file), QByteArray());
}

TEST_F(OfflineCallImportTest, DatabaseFailureKeepsEveryLineInTheFile)
{
    const QByteArray content = "05321234567x12/14 09:05\r\n3216549x12/14 09:06\r\n";
    write(content);
    // The second call fails: the first must not stay in the log either.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON arayanlar WHEN NEW.tel = '3216549' "
                        "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    const auto report = run();
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.imported, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), 0);
    EXPECT_EQ(read(file), content);
    // Once the database accepts them, the same file imports whole.
    exec(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(run().imported, 2);
    EXPECT_EQ(read(file), QByteArray());
}

TEST_F(OfflineCallImportTest, CallsOfLastDecemberReadInJanuary)
{
    write("05321234567x12/31 23:50\n");
    const auto report =
        OfflineCallImport(dm, *intake).run(file, log, QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT zaman FROM arayanlar")).toString(),
              QStringLiteral("31.12.2026"));
}
