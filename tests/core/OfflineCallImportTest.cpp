/*
 * Tests the offline import that reads the call logger's file of "number x month/day hour:minute"
 * lines into the arayanlar table, moves the file aside while it works, and leaves the logger's
 * file empty when done. The fixture builds a CallerIntake over the shared database, points file
 * and log into the test directory, and registers subscriber 0 and subscriber 5, whose mobile and
 * landline numbers the sample lines use. Each test writes the file, runs an import with the
 * fixture's now, and checks the report, the rows, the log of skipped lines and any files still
 * lying aside. The crash cases run one import in a child process that exits at a named step, then
 * import again here to show that each call lands exactly once.
 */
#include "callerid/OfflineCallImport.h"
#include "TestDb.h"
#include "callerid/CallerIntake.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zozir;
using namespace zozir::test;

class OfflineCallImportTest : public DbTest
{
protected:
    // Built in SetUp once DbTest::SetUp has opened dm; run passes it by reference to every new
    // OfflineCallImport.
    std::unique_ptr<CallerIntake> intake;
    QString file, log;
    void SetUp() override
    {
        DbTest::SetUp();
        intake = std::make_unique<CallerIntake>(dm);
        file = dir.filePath(QStringLiteral("telefon.dll"));
        log = dir.filePath(QStringLiteral("telefon_hatalar.log"));
        // Subscriber 5 holds both numbers used by the sample lines, so lines with 05321234567 or
        // 3216549 are booked to abone_no 5.
        addSubscriber(0, {{QStringLiteral("adi"), QStringLiteral("Kayıtlı Değil")}});
        addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("MEHMET")},
                          {QStringLiteral("soyadi"), QStringLiteral("KAYA")},
                          {QStringLiteral("cep_tel"), QStringLiteral("05321234567")},
                          {QStringLiteral("telefon"), QStringLiteral("3216549")}});
    }
    // Truncate makes each call replace the whole content; a failed open ends only this helper, not
    // the test.
    void write(const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing file reads as "<yok>", so it never compares equal to the empty content of a
        // file that exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
    }
    // A fresh importer on each call, so it carries no onStep hook, and every run sees the same
    // now.
    OfflineCallImport::Report run() { return OfflineCallImport(dm, *intake).run(file, log, now); }
    // The files moved aside for import and not removed yet.
    QStringList asides() const
    {
        // Sorted by name so the listing is stable between runs.
        return QDir(dir.path())
            .entryList({QStringLiteral("telefon.dll.*")}, QDir::Files, QDir::Name);
    }
    void append(const QString &path, const QByteArray &bytes)
    {
        // Append mode creates the file when it was moved away, which is how the logger writing by
        // name behaves.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(bytes);
    }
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
    // "12/14" is read month first and written day first, with the year taken from now.
    EXPECT_EQ(list[0].value(1).toString(), QStringLiteral("14.12.2026"));
    EXPECT_EQ(list[0].value(2).toString(), QStringLiteral("09:05"));
    EXPECT_EQ(list[0].value(3).toString(), QStringLiteral("5"));
    EXPECT_EQ(list[0].value(4).toString(), QString());
    // kacinci counts the subscriber's calls: 1 here, 2 for the landline call that follows.
    EXPECT_EQ(list[0].value(5).toString(), QStringLiteral("1"));
    // The landline with a country code is cut to its local digits and counted as his second call.
    EXPECT_EQ(list[1].value(0).toString(), QStringLiteral("3216549"));
    EXPECT_EQ(list[1].value(5).toString(), QStringLiteral("2"));
    // The file is emptied but kept: reading gives empty bytes, not "<yok>".
    EXPECT_EQ(read(file), QByteArray());
    // No line was skipped, so no log file is created.
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(OfflineCallImportTest, EmptyOrMissingFileImportsNothing)
{
    write("");
    auto report = run();
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.imported, 0);
    EXPECT_EQ(read(file), QByteArray());
    // A missing file is not an error, and the import does not create it.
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
    // Line numbers count from 1 and include blank lines.
    EXPECT_TRUE(logged.contains(QStringLiteral("satır 2: boş satır")));
    EXPECT_TRUE(logged.contains(
        QStringLiteral("satır 4: tarih-saat okunamadı: \"garbage without a mark\"")));
    EXPECT_TRUE(logged.contains(QStringLiteral("13/40 99:99")));
    EXPECT_EQ(read(file), QByteArray());
}

TEST_F(OfflineCallImportTest, DatabaseFailureKeepsEveryLine)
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
    // The lines wait beside the logger's new file.
    QByteArray kept;
    // Read back together, the aside files must hold the original bytes, so no line is lost or
    // doubled.
    for (const QString &name : asides())
        kept += read(dir.filePath(name));
    EXPECT_EQ(kept, content);
    EXPECT_EQ(read(file), QByteArray());
    // Once the database accepts them, they import whole.
    exec(QStringLiteral("DROP TRIGGER refuse"));
    // The second run picks the lines up from the aside file and then removes it.
    EXPECT_EQ(run().imported, 2);
    EXPECT_EQ(read(file), QByteArray());
    EXPECT_EQ(asides(), QStringList());
}

TEST_F(OfflineCallImportTest, EndedAtAnyStepTheNextStartLogsEachCallOnce)
{
    // Twenty calls and a bad line, imported by a process that ends itself at a step, while the
    // logger goes on: through the handle it held (into the file moved aside) and by name (into
    // a new telefon.dll). The next start logs every call once and the bad line once.
    QByteArray content;
    // Numbers 05320000000 to 05320000019, all distinct, so COUNT(DISTINCT tel) can show that
    // nothing was imported twice.
    for (int i = 0; i < 20; ++i)
        content += QStringLiteral("0532000%1x12/14 09:%2\n")
                       .arg(i, 4, 10, QLatin1Char('0'))
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .toUtf8();
    content += "bozuk satır\n";
    const QByteArray byHandle = "05329990001x12/14 10:00\n";
    const QByteArray byName = "05329990002x12/14 10:01\n";
    const struct
    {
        const char *step;
        bool ended;
    } cases[] = {{"MovedAside", true}, {"Committed", true}, {"Logged", true}, {"-", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from no rows and no log.
        exec(QStringLiteral("DELETE FROM arayanlar"));
        QFile::remove(log);
        write(content);
        QFile held(file);
        ASSERT_TRUE(held.open(QIODevice::WriteOnly | QIODevice::Append));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the server password through its environment and opens the same database
        // through dm.path().
        env.insert(QStringLiteral("ZOZIR_TEST_BACKEND_PASSWORD"), TestBackend::password());
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(ZOZIR_OFFLINE_IMPORT_CHILD),
                    {dm.path(), file, log, now.toString(Qt::ISODate), QLatin1String(c.step)});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitCode(), c.ended ? 9 : 0) << child.readAllStandardError().toStdString();
        // Only when the child ended early does the handle write, into the file that had been moved
        // aside.
        if (c.ended) { // a handle held past the end of the import writes into a removed file
            held.write(byHandle);
            held.flush();
        }
        held.close();
        append(file, byName);

        const auto report = run();
        EXPECT_TRUE(report.ok()) << report.error.toStdString();
        // Twenty good lines plus byName, plus byHandle when it was written: 22 or 21.
        const int expected = 20 + (c.ended ? 2 : 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM arayanlar")).toInt(), expected);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT tel) FROM arayanlar")).toInt(),
                  expected);
        // The bad line is logged once, even when the child had logged it before ending.
        EXPECT_EQ(QString::fromUtf8(read(log)).count(QStringLiteral("bozuk satır")), 1);
        EXPECT_EQ(asides(), QStringList());
        EXPECT_EQ(read(file), QByteArray());
        // Nothing is left in aktarilan_dosyalar once the recovery import has finished.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aktarilan_dosyalar")).toInt(), 0);
    }
}

TEST_F(OfflineCallImportTest, LinesTheLoggerWritesDuringTheImportAreKept)
{
    write("05321234567x12/14 09:05\n3216549x12/14 09:06\n");
    QFile held(file);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly | QIODevice::Append));
    OfflineCallImport import(dm, *intake);
    import.onStep = [&](OfflineCallImport::Step s) {
        if (s != OfflineCallImport::Step::Committed) return;
    held.write("05329990001x12/14 10:00\n"); // the file it opened, now moved aside
    held.flush();
    append(file, "05329990002x12/14 10:01\n"); // a new file under the old name
};
// The first run imports only the two lines it moved aside.
EXPECT_EQ(import.run(file, log, now).imported, 2);
import.onStep = nullptr;
// The second run finds the two lines written during the first: one in the aside file, one in the
// new file.
EXPECT_EQ(import.run(file, log, now).imported, 2);
EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT tel) FROM arayanlar")).toInt(), 4);
// A third run finds nothing left and leaves no aside file behind.
EXPECT_EQ(import.run(file, log, now).imported, 0);
EXPECT_EQ(asides(), QStringList());
}

TEST_F(OfflineCallImportTest, CallsOfLastDecemberReadInJanuary)
{
    write("05321234567x12/31 23:50\n");
    // With now on 1 January 2027, a month later in the year than now's belongs to the year before:
    // 12/31 becomes 31.12.2026.
    const auto report =
        OfflineCallImport(dm, *intake).run(file, log, QDateTime(QDate(2027, 1, 1), QTime(8, 0)));
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT zaman FROM arayanlar")).toString(),
              QStringLiteral("31.12.2026"));
}
