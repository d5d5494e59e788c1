/*
 * Tests for DatabaseCopy::copy between a database file and the backend the tests run on. A demo
 * database with a year of business is built once per suite, and every test copies it to a fresh
 * 'kaynak.db'. Targets are new server databases or file paths. On the server run, many tests also
 * copy the result back to a file, so both directions are checked. The checks compare table
 * contents row by row, continued key numbering, widened text columns, search and stored account
 * totals. Refused and failing copies must leave nothing behind and must not reveal the password.
 */
#include "data/DatabaseCopy.h"
#include "TestDb.h"
#include "data/Schema.h"
#include "demo/DemoData.h"

#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <tuple>

using namespace zozir;
using namespace zozir::test;

namespace {

// The copy between a file and the backend the tests run on: on the plain run file -> file,
// on the server run file -> server and back server -> file.
class DatabaseCopyTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    TestBackend backend;
    FakeMessages messages;

    // A year of a small dealer's business, made once; each test copies the file.
    static QTemporaryDir *made;
    static QString madeFile;

    // Runs once for the whole suite: the demo data are slow to create, so tests only copy the
    // file.
    static void SetUpTestSuite()
    {
        made = new QTemporaryDir;
        madeFile = made->filePath(QStringLiteral("kaynak.db"));
        // The clock is fixed while the demo data are made so that their dates do not depend on the
        // day the tests run, and reset afterwards.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        Database dm;
        QString error;
        // An ASSERT here only leaves this function; the tests then fail at the file copy in SetUp.
        ASSERT_TRUE(dm.open(madeFile, &error)) << error.toStdString();
        DemoData::Options o;
        o.subscribers = 120;
        o.ordersToday = 10;
        o.year = true;
        o.withUser = true;
        DemoData::create(dm.db(), o);
        Clock::reset();
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own data folder, fixed clock and fake message sink; TearDown undoes
        // them in reverse.
        AppPaths::setDataDir(dir.path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        Messages::install(&messages);
        source = dir.filePath(QStringLiteral("kaynak.db"));
        // A fresh copy per test, so changes made through onSource never reach other tests.
        ASSERT_TRUE(QFile::copy(madeFile, source));
    }
    void TearDown() override
    {
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }

    bool onServer() const { return TestBackend::onServer(); }
    // Where the copy goes: a new server database, or a file not there yet.
    QString newTarget(const QString &file = QStringLiteral("hedef.db"))
    {
        // On the server a new database is created; on a file run only a path is chosen, and the
        // copy creates the file.
        return onServer() ? backend.create(dir, file) : dir.filePath(file);
    }
    static DatabaseCopy::Endpoint at(const QString &location)
    {
        // Only a server address gets the test password; file endpoints get an empty one.
        return {location,
                DatabaseAddress::parse(location).isServer() ? TestBackend::password() : QString()};
    }
    DatabaseCopy::Result copy(const QString &from, const QString &to)
    {
        return DatabaseCopy::copy(at(from), at(to));
    }
    // Statements on the source file before a copy.
    void onSource(const std::function<void(const QSqlDatabase &)> &work)
    {
        Database dm;
        ASSERT_TRUE(dm.open(source));
        work(dm.db());
    }
    static std::unique_ptr<Database> open(const QString &location)
    {
        auto dm = std::make_unique<Database>();
        QString error;
        EXPECT_TRUE(dm->open(location, &error, TestBackend::password())) << error.toStdString();
        return dm;
    }
    // The places a copy of the source is checked at: the target, and on the server run the
    // file copied back from it.
    QStringList copiedPlaces()
    {
        // Each call makes a new target; on the server run it also writes 'geri.db', so it is meant
        // to be called once per test.
        const QString target = newTarget();
        const DatabaseCopy::Result there = copy(source, target);
        EXPECT_TRUE(there.ok) << there.error.toStdString();
        QStringList out = {target};
        if (onServer()) {
            const QString back = dir.filePath(QStringLiteral("geri.db"));
            const DatabaseCopy::Result again = copy(target, back);
            EXPECT_TRUE(again.ok) << again.error.toStdString();
            out << back;
        }
        return out;
    }

    QString source;
};

QTemporaryDir *DatabaseCopyTest::made = nullptr;
QString DatabaseCopyTest::madeFile;

qint64 count(const QSqlDatabase &db, const QString &table)
{
    return Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)).toLongLong();
}

// Every row of a table as one text, in key (or row number) order.
QStringList content(const QSqlDatabase &db, const Schema::Table &t)
{
    QStringList names;
    QString key = QStringLiteral("rowid");
    for (const Schema::Column &c : t.columns) {
        names << QStringLiteral("`%1`").arg(c.name);
        // A column whose type starts with K or P becomes the sort key, the last such column
        // winning; without one the rows sort by rowid.
        if (c.type.startsWith(QLatin1Char('K')) || c.type.startsWith(QLatin1Char('P')))
            key = QStringLiteral("`%1`").arg(c.name);
    }
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT %1 FROM `%2` ORDER BY %3")
                                    .arg(names.join(QLatin1Char(',')), t.name, key));
    QStringList out;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = q.value(i);
            // Numbers as numbers: the server gives 5 where the file holds 5.0.
            bool number = false;
            // Every value that reads as a number is written back with up to 15 significant digits,
            // so 5 and 5.0 give the same text on both backends.
            const double d = v.toString().toDouble(&number);
            values << (v.isNull() ? QStringLiteral("NULL")
                       : number   ? QString::number(d, 'g', 15)
                                  : v.toString());
        }
        // One row becomes one text with '|' between values and NULL written out, so two tables
        // compare as two lists.
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QList<qint64> subscribersFound(const QSqlDatabase &db,
                               const QList<std::pair<QString, QString>> &boxes)
{
    // The search is built the same way for each dialect, so the copy's folded search columns are
    // tested through the same search code.
    const Schema::TextSearch s = Schema::textSearch(boxes, false, Sql::dialectOf(db));
    QSqlQuery q =
        Sql::exec(db,
                  QStringLiteral("SELECT abone.abone_no FROM abone %1 WHERE %2 ORDER BY %3")
                      .arg(s.join, s.condition, s.order),
                  s.binds);
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

} // namespace

TEST_F(DatabaseCopyTest, EveryTableArrivesWholeWithItsKeys)
{
    // Filled before the copy and in its own scope, so the source connection is closed before the
    // copy runs.
    std::map<QString, QStringList> before;
    {
        auto src = open(source);
        for (const Schema::Table &t : Schema::tables())
            before[t.name] = content(src->db(), t);
    }
    const QString target = newTarget();
    QList<std::tuple<QString, qint64, qint64>> progress;
    // The callback records every progress report as table, rows done and table total.
    const DatabaseCopy::Result r = DatabaseCopy::copy(
        at(source), at(target), [&](const QString &table, qint64 done, qint64 total) {
            progress << std::tuple{table, done, total};
        });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // One count entry per schema table; each must report equal numbers on both sides.
    ASSERT_EQ(r.tables.size(), qsizetype(Schema::tables().size()));
    for (const DatabaseCopy::TableCount &t : r.tables)
        EXPECT_EQ(t.source, t.target) << t.table.toStdString();
    // The report counts what is there, and the bar reached every table's total.
    std::map<QString, qint64> reached;
    // The map keeps the last report per table, which must equal that table's source count; no
    // report may exceed its total.
    for (const auto &[table, done, total] : progress) {
        EXPECT_LE(done, total);
        reached[table] = done;
    }
    for (const DatabaseCopy::TableCount &t : r.tables)
        EXPECT_EQ(reached[t.table], t.source) << t.table.toStdString();
    EXPECT_TRUE(r.summary().contains(QStringLiteral("arayanlar")));

    QStringList places = {target};
    // The server database is copied back to a file so that the way back is compared too.
    if (onServer()) {
        const QString back = dir.filePath(QStringLiteral("geri.db"));
        const DatabaseCopy::Result again = copy(target, back);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        places << back;
    }
    for (const QString &place : places) {
        SCOPED_TRACE(place.toStdString());
        auto dm = open(place);
        for (const Schema::Table &t : Schema::tables()) {
            SCOPED_TRACE(t.name.toStdString());
            EXPECT_EQ(content(dm->db(), t), before[t.name]);
        }
        // The schema version must reach every place, so the copy opens as a database of the
        // current version.
        EXPECT_EQ(Schema::version(dm->db()), Schema::currentVersion());
    }
    // The tables the year fills were not empty: the comparison compared something.
    EXPECT_GT(before[QStringLiteral("satislar")].size(), 100);
    EXPECT_GT(before[QStringLiteral("gelir_gider")].size(), 100);
}

TEST_F(DatabaseCopyTest, NewRowsContinueAfterTheHighestNumberEverGiven)
{
    qint64 lastCall = 0, lastLine = 0;
    // The highest numbers are read first and those rows deleted, so the source's data no longer
    // show the numbers that were used.
    onSource([&](const QSqlDatabase &db) {
        lastCall =
            Sql::scalar(db, QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong();
        lastLine =
            Sql::scalar(db, QStringLiteral("SELECT MAX(satis_no) FROM satislar")).toLongLong();
        // The newest call and line were deleted: their numbers stay used.
        Sql::exec(db, QStringLiteral("DELETE FROM arayanlar WHERE Kimlik = ?"), {lastCall});
        Sql::exec(db, QStringLiteral("DELETE FROM satislar WHERE satis_no = ?"), {lastLine});
    });
    // A zero would mean the demo data held no calls and the check would prove nothing.
    ASSERT_GT(lastCall, 0);
    for (const QString &place : copiedPlaces()) {
        SCOPED_TRACE(place.toStdString());
        auto dm = open(place);
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO arayanlar (adi, tel) VALUES ('Yeni', '1')"));
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO satislar (abone_no, urun) VALUES (1, 'Tüp')"));
        // The new rows must get the deleted maximum plus one. A copy that recomputed numbering
        // from the data left would reuse the deleted number instead.
        EXPECT_EQ(
            Sql::scalar(dm->db(), QStringLiteral("SELECT MAX(Kimlik) FROM arayanlar")).toLongLong(),
            lastCall + 1);
        // The sales table is checked the same way, by the number after the deleted maximum.
        EXPECT_EQ(Sql::scalar(dm->db(), QStringLiteral("SELECT MAX(satis_no) FROM satislar"))
                      .toLongLong(),
                  lastLine + 1);
        // The key kept: a new call is row of its own, the old ones kept their numbers.
        EXPECT_EQ(
            Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM arayanlar WHERE Kimlik = 1"))
                .toInt(),
            1);
    }
}

TEST_F(DatabaseCopyTest, BalancesAndTheSearchWorkOnTheCopy)
{
    // A name the folding must find in any case, and a long text beyond the column's size.
    const QString longName = QStringLiteral("Şükriye Çağlayan Gülistan Özdemiroğlu Işıkçı");
    // Longer than 30 characters, the width the server copy reports for abone.adi before widening.
    ASSERT_GT(longName.size(), 30);
    onSource([&](const QSqlDatabase &db) {
        Sql::exec(db, QStringLiteral("UPDATE abone SET adi = ? WHERE abone_no = 7"), {longName});
        Sql::exec(db, QStringLiteral("UPDATE abone SET soyadi = ? WHERE abone_no = 8"),
                  {QStringLiteral("İğneci")});
    });
    const QString target = newTarget();
    const DatabaseCopy::Result r = copy(source, target);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    if (onServer()) {
        // The long name's column grew to hold it (other columns may grow too: the data decide).
        const auto adi = std::find_if(r.widened.begin(), r.widened.end(), [](const auto &w) {
            return w.table == QLatin1String("abone") && w.column == QLatin1String("adi");
        });
        ASSERT_NE(adi, r.widened.end()) << r.summary().toStdString();
        EXPECT_EQ(adi->from, 30);
        // The new width equals the name's QString length; every letter in it is one UTF-16 unit,
        // so that is its letter count.
        EXPECT_EQ(adi->to, longName.size());
        EXPECT_TRUE(r.summary().contains(QStringLiteral("abone.adi")));
    } else {
        // A file target has no column widths to grow, so nothing is reported.
        EXPECT_TRUE(r.widened.isEmpty());
    }
    QStringList places = {target};
    if (onServer()) {
        places << dir.filePath(QStringLiteral("geri.db"));
        const DatabaseCopy::Result again = copy(target, places.last());
        ASSERT_TRUE(again.ok) << again.error.toStdString();
    }
    for (const QString &place : places) {
        SCOPED_TRACE(place.toStdString());
        auto dm = open(place);
        const QSqlDatabase db = dm->db();
        EXPECT_EQ(
            Sql::scalar(db, QStringLiteral("SELECT adi FROM abone WHERE abone_no = 7")).toString(),
            longName);
        // Lower-case input with Turkish letters must find the row stored with capitals, including
        // 'İ' for the lower-case 'i' search.
        EXPECT_EQ(subscribersFound(db, {{QStringLiteral("adi"), QStringLiteral("şükriye çağ")}}),
                  QList<qint64>{7});
        EXPECT_EQ(subscribersFound(db, {{QStringLiteral("soyadi"), QStringLiteral("iğne")}}),
                  QList<qint64>{8});
        // The account totals equal the sums of the cash book's rows.
        const QString sums = QStringLiteral(
            "SELECT COALESCE(hesap_adi, ''), SUM(CAST(ROUND(CASE WHEN tarih IS NULL THEN 0 ELSE "
            "COALESCE(gelir, 0) END * 10000) AS SIGNED)), SUM(CAST(ROUND(CASE WHEN tarih IS NULL "
            "THEN 0 ELSE COALESCE(gider, 0) END * 10000) AS SIGNED)) FROM gelir_gider GROUP BY "
            "COALESCE(hesap_adi, '') ORDER BY 1");
        QStringList expected, kept;
        // Amounts are scaled by 10000 and rounded to whole numbers so that sums are exact at four
        // decimals. Rows without tarih count as 0. SQLite casts to INTEGER where the server casts
        // to SIGNED.
        QSqlQuery q = Sql::exec(
            db, Sql::dialectOf(db) == Sql::Dialect::SQLite
                    ? QString(sums).replace(QStringLiteral("SIGNED"), QStringLiteral("INTEGER"))
                    : sums);
        // Only accounts with a nonzero sum are compared, matching the filter on hesap_toplam.
        while (q.next())
            if (q.value(1).toLongLong() != 0 || q.value(2).toLongLong() != 0)
                expected << QStringLiteral("%1 %2 %3")
                                .arg(q.value(0).toString())
                                .arg(q.value(1).toLongLong())
                                .arg(q.value(2).toLongLong());
        QSqlQuery k =
            Sql::exec(db, QStringLiteral("SELECT hesap_adi, gelir, gider FROM hesap_toplam "
                                         "WHERE gelir <> 0 OR gider <> 0 ORDER BY 1"));
        while (k.next())
            kept << QStringLiteral("%1 %2 %3")
                        .arg(k.value(0).toString())
                        .arg(k.value(1).toLongLong())
                        .arg(k.value(2).toLongLong());
        // Guards against two empty lists comparing equal.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(DatabaseCopyTest, ATargetHoldingDataIsRefusedAndLeftAsItWas)
{
    // A database a seat already opened: the one-row tables hold their rows.
    const QString target = newTarget();
    {
        // Opening makes the schema and its one-row tables; the extra gruplar row makes the target
        // plainly non-empty.
        auto dm = open(target);
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('Bizim')"));
    }
    // The copy must be refused with a message that starts with the shown prefix.
    const DatabaseCopy::Result r = copy(source, target);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Hedef veritabanı boş değil: ")))
        << r.error.toStdString();
    auto dm = open(target);
    EXPECT_EQ(count(dm->db(), QStringLiteral("abone")), 0);
    // Two rows: the one the open made and 'Bizim'; nothing was added or removed by the refused
    // copy.
    EXPECT_EQ(count(dm->db(), QStringLiteral("gruplar")), 2);
    // No side file with the '.tasiniyor' ending may be left next to the target.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("hedef.db.tasiniyor"))));
}

TEST_F(DatabaseCopyTest, AnEmptyFileIsAFineTarget)
{
    // A file with nothing in it (made beforehand) is taken over; one of zero bytes too.
    const QString target = dir.filePath(QStringLiteral("bos.db"));
    {
        // Opening for writing and closing at once leaves a file of zero bytes.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const DatabaseCopy::Result r = copy(source, target);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto dm = open(target);
    // The demo data hold 120 subscribers, so more than 100 proves the rows arrived.
    EXPECT_GT(count(dm->db(), QStringLiteral("abone")), 100);
}

TEST_F(DatabaseCopyTest, BadInputSaysWhyAndWritesNothing)
{
    QFile garbage(dir.filePath(QStringLiteral("bozuk.db")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but is not a database.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const QString out = dir.filePath(QStringLiteral("cikti.db"));
    struct Case
    {
        const char *name;
        QString from;
        QString to;
        QString password; // the server's, where one is involved
        const char *says;
        bool serverOnly;
    };
    const QString server = TestBackend::server();
    // Created only on the server run, for the wrong-password case; on a file run it is empty and
    // unused.
    const QString live = onServer() ? backend.create(dir) : QString();
    // Each case must fail with a message containing the 'says' text; 'dead server' cases use port
    // 1, where nothing listens.
    const Case cases[] = {
        {"missing source", dir.filePath(QStringLiteral("yok.db")), out, {}, "bulunamadı", false},
        {"not a database", garbage.fileName(), out, {}, "Kaynak", false},
        {"same database", source, source, {}, "aynı", false},
        {"address without name",
         source,
         QStringLiteral("mariadb://zozir@127.0.0.1:1"),
         {},
         "Geçersiz sunucu adresi",
         false},
        // Nothing listens on port 1.
        {"dead server", source, QStringLiteral("mariadb://zozir@127.0.0.1:1/zozir"),
         QStringLiteral("x"), "açılamadı", false},
        {"dead server as source", QStringLiteral("mariadb://zozir@127.0.0.1:1/zozir"), out,
         QStringLiteral("x"), "açılamadı", false},
        {"wrong password", source, live, QStringLiteral("yanlis-sifre"), "açılamadı", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The wrong-password case needs a real server database, so a file run skips it.
        if (c.serverOnly && !onServer())
            continue;
        const bool serverSource = DatabaseAddress::parse(c.from).isServer();
        // The password goes to whichever end is the server: the source if its address is a server,
        // otherwise the target.
        const DatabaseCopy::Result r =
            DatabaseCopy::copy({c.from, serverSource ? c.password : QString()},
                               {c.to, serverSource ? QString() : c.password});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        // Every refusal must happen before anything is written: no output file and no '.tasiniyor'
        // side file.
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".tasiniyor")));
        // The password is never part of what is said.
        if (!c.password.isEmpty())
            EXPECT_FALSE(r.error.contains(c.password));
    }
    if (onServer()) {
        // After the wrong-password attempt, the live database must still have no tables.
        TestBackend::admin([&](const QSqlDatabase &db) {
            EXPECT_EQ(Sql::scalar(db,
                                  QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                 "WHERE table_schema = ?"),
                                  {DatabaseAddress::parse(live).name})
                          .toInt(),
                      0);
        });
    }
}

TEST_F(DatabaseCopyTest, AFailureHalfWayLeavesNoFileAndNamesTheTable)
{
    // A value the target refuses stops the copy at its table.
    QString target;
    // Each backend is made to refuse one value in a different way, so the copy stops part way
    // through a table.
    if (onServer()) {
        // A number column holding a text: the server's strict mode refuses it.
        onSource([](const QSqlDatabase &db) {
            // The earliest sale's miktar gets a text that the server's strict mode refuses in a
            // number column.
            Sql::exec(db, QStringLiteral("UPDATE satislar SET miktar = 'bir' WHERE satis_no = "
                                         "(SELECT MIN(satis_no) FROM satislar)"));
        });
        target = newTarget();
    } else {
        // A file whose unique product names are broken by hand cannot hold them.
        onSource([](const QSqlDatabase &db) {
            // Without the unique index the source can hold a second product of the same name,
            // which the target's index rejects.
            Sql::exec(db, QStringLiteral("DROP INDEX ux_urunler_adi"));
            Sql::exec(db, QStringLiteral("INSERT INTO urunler (urun_adi) SELECT urun_adi FROM "
                                         "urunler LIMIT 1"));
        });
        target = dir.filePath(QStringLiteral("hedef.db"));
    }
    // The file target does not exist yet; the server target is a new database from newTarget.
    const DatabaseCopy::Result r = copy(source, target);
    ASSERT_FALSE(r.ok);
    const QString table = onServer() ? QStringLiteral("satislar") : QStringLiteral("urunler");
    // The message names the table where the copy stopped, in double quotes.
    EXPECT_TRUE(r.error.contains(QStringLiteral("\"%1\" tablosunda durdu").arg(table)))
        << r.error.toStdString();
    if (onServer()) {
        // On the server the message must contain 'yeniden'; only the file run checks that nothing
        // was left behind.
        EXPECT_TRUE(r.error.contains(QStringLiteral("yeniden"))) << r.error.toStdString();
    } else {
        // A file copy that fails leaves neither the target nor its '.tasiniyor' side file.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".tasiniyor")));
    }
}
