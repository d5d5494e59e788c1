/*
 * Tests Provisioning::import, which reads a line-based file into the single settings row and then
 * deletes the file. The position of a line picks its column: line one goes obscured into
 * bayi_kodu, lines two to six into alan3, alan1, alan2, alan4 and test, and lines seven to nine
 * obscured into the mail columns. An empty line keeps its column's value, except line six, which
 * is always written. import answers NoFile, Unreadable, Failed or Imported, and only Imported
 * removes the file. The file may be UTF-8, with or without BOM, or Windows-1254, with LF or CRLF,
 * and a file left at asidePath by an interrupted start is read before the newer one.
 */
#include "shell/Provisioning.h"
#include "TestDb.h"
#include "data/Obscure.h"

#include <QDir>
#include <QFile>
#include <utility>

using namespace zozir;
using namespace zozir::test;

class ProvisioningTest : public DbTest
{
protected:
    // Every test writes its file to import under this one name in the fixture's temporary folder.
    QString path() { return dir.filePath(QStringLiteral("config.dll")); }
    // Writes content as raw bytes, so a test fixes the exact encoding and line endings the import
    // sees.
    void write(const QByteArray &content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(ProvisioningTest, NineLinesGoToTheSettingsRow)
{
    write("BAYI-42\nzq}db\nk{ser\np@ss'w\nh0st\nevet\nmail@ornek.com.tr\nposta "
          "şifresi\npop.ornek.com.tr\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("BAYI-42"));
    // The stored text differs from the file's line while accountShow gives that line back, so the
    // column holds an obscured form of it.
    EXPECT_NE(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("BAYI-42"));
    EXPECT_EQ(a.value(QStringLiteral("alan3")).toString(),
              QStringLiteral("zq}db")); // stored as it came
    EXPECT_EQ(a.value(QStringLiteral("alan1")).toString(), QStringLiteral("k{ser"));
    EXPECT_EQ(a.value(QStringLiteral("alan2")).toString(), QStringLiteral("p@ss'w"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("h0st"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(), QStringLiteral("evet"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
              QStringLiteral("posta şifresi"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_pop3")).toString()),
              QStringLiteral("pop.ornek.com.tr"));
    // A successful import deletes its file, so the same file is never imported twice.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProvisioningTest, EmptyLinesKeepValuesButTheSwitchIsAlwaysWritten)
{
    exec(QStringLiteral("UPDATE admin SET alan4 = 'eski', test = 'evet', bayi_kodu = 'x'"));
    // Example: only line five has text, so bayi_kodu keeps "x", alan4 becomes "yeni", and the
    // empty sixth line still writes test.
    write("\n\n\n\nyeni\n\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("x"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("yeni"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(),
              QString()); // an empty sixth line clears it
}

TEST_F(ProvisioningTest, MissingOrUnreadableFileImportsNothing)
{
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::NoFile);
    // Something that exists under the name but cannot be read as a file (even by root).
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Unreadable);
    EXPECT_TRUE(QFile::exists(path()));
    // Neither refused case writes to the settings row.
    EXPECT_EQ(dm.setting(QStringLiteral("bayi_kodu")).toString(), QString());
}

TEST_F(ProvisioningTest, RefusedWriteLeavesTheFile)
{
    // A Turkish Windows file: the original bytes stay until an import commits.
    const QByteArray content = "KOD-\xDE\xDD\xDEL\xDD\r\nx\r\ny\r\nz\r\nw\r\nevet\r\n";
    write(content);
    // The trigger aborts every update of admin, so the import reaches its write and fails there.
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Failed);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are unchanged and no copy stays aside after the failure.
    EXPECT_EQ(f.readAll(), content);
    EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // Once the trigger is gone the same untouched file imports, decoded from Windows-1254.
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    EXPECT_EQ(Obscure::accountShow(dm.setting(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("KOD-ŞİŞLİ"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProvisioningTest, TurkishWindowsAndUtf8FilesReadAsWritten)
{
    // Windows-1254 is told from UTF-8 by validity alone; every secret reads back as written
    // after its trip through the settings row.
    const QByteArray cp1254Lines[] = {"KOD-\xDE\xDD\xDEL\xDD", "a\xF0\xFD",
                                      "\xFEifre-\xD0\xDC\xC7\xD6\xFD"};
    const QByteArray utf8Lines[] = {"KOD-ŞİŞLİ", "ağı", "şifre-ĞÜÇÖı"};
    // file() builds nine lines after an optional leading `start`: lines one, two and eight come
    // from the given table, the others are fixed, and each line ends with `end`.
    auto file = [](const QByteArray(&l)[3], const QByteArray &end, const QByteArray &start) {
        return start + l[0] + end + l[1] + end + "u" + end + "p" + end + "h" + end + "evet" + end +
               "posta@örnek.com.tr" + end + l[2] + end + "pop.ornek.com.tr" + end;
    };
    // Each case must read back to the same texts, so the encoding is found from the bytes alone,
    // with no hint from the test.
    const std::pair<const char *, QByteArray> cases[] = {
        {"UTF-8", file(utf8Lines, "\n", "")},
        {"UTF-8, BOM, CRLF", file(utf8Lines, "\r\n", "\xEF\xBB\xBF")},
        {"Windows-1254, CRLF", file(cp1254Lines, "\r\n", "").replace("ö", "\xF6")},
        {"Windows-1254, LF", file(cp1254Lines, "\n", "").replace("ö", "\xF6")},
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        write(bytes);
        EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
        const QSqlRecord a = dm.adminRow();
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
                  QStringLiteral("KOD-ŞİŞLİ"));
        EXPECT_EQ(a.value(QStringLiteral("alan3")).toString(), QStringLiteral("ağı"));
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_kullanici")).toString()),
                  QStringLiteral("posta@örnek.com.tr"));
        EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
                  QStringLiteral("şifre-ĞÜÇÖı"));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
        // Clearing these columns between cases stops a case from passing on values left by the one
        // before.
        exec(QStringLiteral("UPDATE admin SET bayi_kodu = '', alan3 = '', mail_sifre = ''"));
    }
}

TEST_F(ProvisioningTest, FileMovedAsideByAnInterruptedStartComesFirst)
{
    // A start that ended while importing left its file aside; the supplier's newer file since
    // then wins.
    {
        QFile older(Provisioning::asidePath(path()));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("ESKI\n\n\n\n\nhayir\n\neski şifre\n");
    }
    // The newer file's line six overrides the older "hayir"; it has no lines seven to nine, so the
    // older file's mail password stays.
    write("YENI\n\n\n\n\nevet\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("YENI"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
              QStringLiteral("eski şifre"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(), QStringLiteral("evet"));
    EXPECT_FALSE(QFile::exists(path()));
    // Both files are removed once the import has committed.
    EXPECT_FALSE(QFile::exists(Provisioning::asidePath(path())));
}
