#include "data/Schema.h"
#include "TestDb.h"
#include "callerid/CallerIntake.h"
#include "shell/Rights.h"
#include "subscribers/SubscriberRegister.h"

#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <sys/stat.h>

using namespace zozir;
using namespace zozir::test;

// Fixture for schema checks; the helpers below depend on dm staying the fixture's open Database,
// so tests that close it must open it again before calling them.
class SchemaTest : public DbTest
{
protected:
    // Closes the database and opens it again, wherever it is.
    void reopen()
    {
        // The path has to be read before close, because it is what the same file is opened again
        // from; the backend password is passed so the same reopen also works on a server.
        const QString at = dm.path();
        dm.close();
        QString error;
        ASSERT_TRUE(dm.open(at, &error, TestBackend::password())) << error.toStdString();
    }
    // The server's plan of a statement: table, access type and index used, one line a table.
    QString serverPlan(const QString &sql, const QVariantList &binds = {})
    {
        // Builds one "table type key" line for each row the server's EXPLAIN returns. Putting type
        // between two spaces lets callers look for " ALL ", the full-scan access type, without
        // matching it inside a table or index name.
        QString out;
        for (const QSqlRecord &r : rows(QStringLiteral("EXPLAIN ") + sql, binds))
            out += QStringLiteral("%1 %2 %3\n")
                       .arg(r.value(QStringLiteral("table")).toString(),
                            r.value(QStringLiteral("type")).toString(),
                            r.value(QStringLiteral("key")).toString());
        // An empty result means EXPLAIN returned no rows, and a caller looking for " ALL " in it
        // would pass.
        return out;
    }
};

// The six tables named here each hold one settings row that a new database is seeded with, and
// opening again must not seed them a second time.
TEST_F(SchemaTest, NewDatabaseHasExactlyOneRowInTheOneRowTables)
{
    for (const char *t : {"admin", "modem", "abone_grid", "rapor", "fatura_dizayn", "sms_ayari"}) {
        // Tags any failing count with its table name, since the loop would otherwise report every
        // failure the same way.
        SCOPED_TRACE(t);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(t))).toInt(), 1);
    }
    // Opening it again adds nothing.
    reopen();
    // Only admin is counted again after reopening, as the one case standing for the rest; the
    // version check shows that the reopen left the stored schema version at the current one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 1);
    EXPECT_EQ(Schema::version(db()), Schema::currentVersion());
}

// Each grid column has a pair: a "_boy" width column and a flag column holding the text "True".
// The two lists are matched by position, so abone_no has width 37 and sonbakiye has width 80.
TEST_F(SchemaTest, GridRowHoldsTheDefaultWidths)
{
    // first() assumes the seeded row exists, which the one-row test above checks.
    const QSqlRecord r = rows(QStringLiteral("SELECT * FROM abone_grid")).first();
    const std::vector<int> widths = {37, 95, 95, 100, 70, 67, 86, 62,
                                     54, 42, 63, 33,  34, 35, 60, 80};
    const QStringList names = {"abone_no", "adi",      "soyadi", "firma_adi", "telefon",  "mahalle",
                               "cadde",    "site_adi", "blok",   "sokak",     "apartman", "no1",
                               "abonelik", "kat",      "grup",   "sonbakiye"};
    // names and widths must stay the same length, because widths is indexed by the position in
    // names.
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(r.value(names[i] + QStringLiteral("_boy")).toInt(), widths[size_t(i)]);
        EXPECT_EQ(r.value(names[i]).toString(), QStringLiteral("True"));
    }
}

// Only abone_no, urun and miktar are given, so the verildi value of "H" can only come from the
// column's default.
TEST_F(SchemaTest, OrderLineWithoutStateIsWaiting)
{
    exec(
        QStringLiteral("INSERT INTO satislar (abone_no, urun, miktar) VALUES (5, '12 Kg Tüp', 1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT verildi FROM satislar")).toString(),
              QStringLiteral("H"));
}

// Each right reads a column of the users table of a new database, and each column there beside
// the user's own fields is a right, so a right column without its enumerator (no box on the user
// page, never granted to the first administrator) is caught here.
TEST_F(SchemaTest, RightsAndTheUserColumnsMatch)
{
    QSet<QString> columns;
    for (const QSqlRecord &r :
         rows(onServer() ? QStringLiteral("SELECT column_name AS name FROM "
                                          "information_schema.columns WHERE table_schema = "
                                          "DATABASE() AND table_name = 'kullanicilar'")
                         : QStringLiteral("PRAGMA table_info(kullanicilar)")))
        columns.insert(r.value(QStringLiteral("name")).toString());
    // Guards against an empty result, for example a misspelled table, which would let every later
    // check pass without testing anything.
    ASSERT_TRUE(columns.contains(QStringLiteral("sifre")));

    // all() is indexed with the numeric value of each Right, so it must have exactly RightCount
    // entries, in enum order.
    ASSERT_EQ(Rights::all().size(), std::size_t(RightCount));
    QSet<QString> mapped;
    for (int i = 0; i < RightCount; ++i) {
        const Right right = Right(i);
        const QString column = Rights::column(right);
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(Rights::all()[std::size_t(i)].right, right); // looked up by its value
        EXPECT_TRUE(columns.contains(column));
        EXPECT_FALSE(Rights::caption(right).isEmpty());
        // A column mapped by two rights would also pass the containment checks, so duplicates have
        // to be caught here.
        EXPECT_FALSE(mapped.contains(column)); // two rights never share a column
        mapped.insert(column);
    }
    const QSet<QString> ownFields = {QStringLiteral("sira_no"), QStringLiteral("kullanici_adi"),
                                     QStringLiteral("sifre"), QStringLiteral("adi_soyadi")};
    // The set difference leaves every column that is not one of the user's own fields, and each of
    // those must belong to some right.
    for (const QString &c : columns - ownFields)
        EXPECT_TRUE(mapped.contains(c)) << c.toStdString();
}

// Names are compared exactly as they are spelled, mixed case included, such as "Kimlik",
// "Int_SatisID" and "Vd_left".
TEST_F(SchemaTest, TablesCarryTheirExactColumnNames)
{
    // A sample of the names other windows and peers rely on, spelled as stored.
    const std::pair<const char *, QStringList> expected[] = {
        {"abone",
         {"abone_no", "telefon", "cep_tel", "telefon2", "telefon10", "sonbakiye", "aktif",
          "alinan_damacana_tarih", "emanet", "esentiyon", "no"}},
        {"arayanlar", {"Kimlik", "adi", "tel", "zaman", "saat", "abone_no", "kayit", "kacinci"}},
        {"kullanicilar",
         {"sira_no", "kullanici_adi", "sifre", "adi_soyadi", "abone_sil", "kasa_ana", "fatura_ara",
          "tahsilat"}},
        {"admin", {"alan5", "internet_otomatik", "sf_yazici", "g_kontrol", "cid_seviye"}},
        {"satislar",
         {"satis_no", "Int_SatisID", "kdv_tutar", "el_iskontosu", "silinen_tarih", "eski_aboneno",
          "verildi"}},
        {"silinenler", {"satis_no", "g_satis_no", "web"}},
        {"emanet", {"id", "Tarih", "satis_id", "durum", "malzeme"}},
        {"fatura_dizayn",
         {"Vd_left", "vd_top", "iskonto_left", "aratoplam_top", "yazici_turu", "satir_arasi",
          "aciklama3"}},
        {"sikayet_abone", {"sira_no", "sikayet1", "sikayet30", "web"}},
        {"gelir_gider", {"sira_no", "virmanno", "islem_tarihi"}},
        {"hesaplar", {"hesap_no", "ana_depo", "odeme_yeri", "ceptel"}},
    };
    for (const auto &[table, columns] : expected) {
        // A record for a table that does not exist has no fields, so each indexOf returns -1 and
        // every column of that table is reported as missing.
        const QSqlRecord r = db().record(QString::fromUtf8(table));
        for (const QString &c : columns)
            EXPECT_GE(r.indexOf(c), 0) << table << "." << c.toStdString();
    }
    // Every table of the file exists.
    for (const Schema::Table &t : Schema::tables())
        EXPECT_TRUE(db().tables().contains(t.name)) << t.name.toStdString();
}

// The values are compared as text, so the check passes whether the column holds a number or a
// string with the same digits.
TEST_F(SchemaTest, InvoiceLayoutStartsAtTheFreshSheetPositions)
{
    const QSqlRecord r = rows(QStringLiteral("SELECT * FROM fatura_dizayn")).first();
    EXPECT_EQ(r.value(QStringLiteral("unvan_left")).toString(), QStringLiteral("40"));
    EXPECT_EQ(r.value(QStringLiteral("unvan_top")).toString(), QStringLiteral("56"));
    EXPECT_EQ(r.value(QStringLiteral("aciklama3_top")).toString(), QStringLiteral("176"));
    EXPECT_EQ(r.value(QStringLiteral("satir_arasi")).toString(), QStringLiteral("25"));
    EXPECT_EQ(r.value(QStringLiteral("punto")).toString(), QStringLiteral("12"));
}

TEST_F(SchemaTest, StoreIsDurable)
{
    // A server and a file are durable in different ways, so each branch checks its own settings
    // and the server branch returns early.
    if (onServer()) {
        // Every table in the server's transactional, crash-safe store.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                        "table_schema = DATABASE() AND table_type = 'BASE TABLE' "
                                        "AND engine <> 'InnoDB'"))
                      .toInt(),
                  0);
        // Without this count, a schema with no tables at all would pass the engine check above.
        EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                        "table_schema = DATABASE()"))
                      .toInt(),
                  0);
        return;
    }
    // WAL journal mode is also why the permission test below expects -wal and -shm files next to
    // the database.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

// The register is large and realistic so that the planner's statistics, rather than the table
// size, decide whether an index is used.
TEST_F(SchemaTest, CallerLookupUsesIndexesOnARealisticRegister)
{
    // Most subscribers fill one or two phones; the statistics of columns full of empty texts
    // once made the planner scan the whole register on every call.
    Transaction tx(db());
    // Odd numbers get telefon 3000000+i, even ones get a null string, and every row gets cep_tel
    // "0532" followed by i padded to seven digits, so row 77 gets 05320000077. The nine extra
    // phone columns are empty texts, matching the shape described above.
    for (int i = 1; i <= 3000; ++i)
        exec(QStringLiteral(
                 "INSERT INTO abone (abone_no, telefon, cep_tel, telefon2, telefon3, telefon4, "
                 "telefon5, telefon6, telefon7, telefon8, telefon9, telefon10, aktif) "
                 "VALUES (?, ?, ?, '', '', '', '', '', '', '', '', '', '1')"),
             {i, i % 2 ? QString::number(3000000 + i) : QString(),
              QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0'))});
    // One transaction for all 3000 inserts commits them together instead of one commit per row.
    tx.commit();
    CallerIntake intake(dm);
    const QString lookup = intake.lookupStatement();
    if (onServer()) {
        rows(QStringLiteral("ANALYZE TABLE abone"));
        // The lookup statement takes eleven binds, one for each of telefon, cep_tel and telefon2
        // to telefon10, and all of them are bound to the same number.
        const QString plan = serverPlan(lookup, QVariantList(11, QStringLiteral("05320000077")));
        // Neither " ALL " (a full scan) nor any table without an ix_abone_ index may appear in the
        // plan.
        EXPECT_FALSE(plan.contains(QStringLiteral(" ALL "))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("ix_abone_"))) << plan.toStdString();
    } else {
        // ANALYZE collects the statistics the planner uses, which is the condition the test is
        // meant to reproduce.
        exec(QStringLiteral("ANALYZE"));
        QString plan;
        for (const QSqlRecord &r : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + lookup,
                                        QVariantList(11, QStringLiteral("05320000077"))))
            plan += r.value(3).toString() + QLatin1Char('\n');
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN abone"))) << plan.toStdString();
        // Eleven index uses, one for each phone column compared by the lookup.
        EXPECT_EQ(plan.count(QStringLiteral("USING INDEX ix_abone_")), 11) << plan.toStdString();
    }
    // Row 77's cep_tel is the number that was looked up. An empty number returns -1, which here
    // means no subscriber was found.
    EXPECT_EQ(intake.findSubscriber(QStringLiteral("05320000077")), 77);
    EXPECT_EQ(intake.findSubscriber(QString()), -1);
}

// Each statement has the shape of a query run on every call or for a day's list; the literal dates
// only need to be well formed.
TEST_F(SchemaTest, HotLookupsUseIndexes)
{
    // What runs on every call and every day's list must never scan its table.
    const QStringList statements = {
        QStringLiteral("SELECT * FROM arayanlar WHERE zaman = '15.12.2026' ORDER BY saat DESC"),
        QStringLiteral(
            "SELECT COUNT(*) FROM arayanlar WHERE abone_no = '5' AND zaman = '15.12.2026'"),
        QStringLiteral(
            "SELECT * FROM satislar WHERE tarih >= '2026-12-15' AND tarih < '2026-12-16'"),
        QStringLiteral("SELECT * FROM emanet WHERE abone_no = 5"),
        QStringLiteral("SELECT * FROM gelir_gider WHERE tarih >= '2026-12-15' AND tarih < "
                       "'2026-12-16' AND hesap_adi = 'Kasa'"),
        QStringLiteral("SELECT * FROM gorevler WHERE durum = '1' AND tarih = '2026-12-15' AND "
                       "saat >= '14:30' AND saat <= '14:31' ORDER BY tarih, saat, sira_no"),
    };
    for (const QString &sql : statements) {
        // Server plans are checked only for a full scan, because which index a server picks is
        // allowed to vary.
        if (onServer()) {
            // On the server: an index for every table, never a walk through all its rows.
            const QString plan = serverPlan(sql);
            EXPECT_FALSE(plan.contains(QStringLiteral(" ALL "))) << sql.toStdString() << "\n"
                                                                 << plan.toStdString();
            continue;
        }
        QString plan;
        for (const QSqlRecord &r : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
            plan += r.value(3).toString() + QLatin1Char('\n');
        // Locally, any SCAN line in the plan, whether of a table or of a covering index, counts as
        // a failure.
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN"))) << sql.toStdString() << "\n"
                                                            << plan.toStdString();
    }
}

namespace {

// Turns the new database of the fixture into one of an older version: no record of imported
// call files, no modem outbox; before version 4 no folded search text, and the indexes that version
// had (the case-insensitive search indexes from version 2 on).
void makeOlder(const QSqlDatabase &db, int version)
{
    // Before version 10: tasks without a key, their days as "dd.MM.yyyy" texts.
    Sql::exec(db, QStringLiteral("DROP TABLE `gorevler`"));
    // gorevler is created again without sira_no and with tarih as VARCHAR(10), the layout that the
    // upgrade test later fills with "dd.MM.yyyy" dates.
    Sql::exec(db, QStringLiteral("CREATE TABLE `gorevler` (`konu` VARCHAR(100), `tarih` "
                                 "VARCHAR(10), `saat` VARCHAR(5), `aciklama` TEXT, `durum` "
                                 "VARCHAR(1))"));
    Sql::exec(db, QStringLiteral("DROP TABLE `aktarilan_dosyalar`"));
    // Dropping these two tables lets the test check that the upgrade creates them empty.
    Sql::exec(db, QStringLiteral("DROP TABLE `bekleyen_sms`"));
    // Before version 8: no running account totals, no transfer number index.
    for (const char *t : {"hesap_toplam_ekle", "hesap_toplam_degistir", "hesap_toplam_sil"})
        Sql::exec(db, QStringLiteral("DROP TRIGGER `%1`").arg(QString::fromLatin1(t)));
    // The triggers are dropped first, because they write to hesap_toplam.
    Sql::exec(db, QStringLiteral("DROP TABLE `hesap_toplam`"));
    Sql::exec(db, QStringLiteral("DROP INDEX `ix_gelir_gider_virman`"));
    // From version 4 on, only the version 8 and 10 changes above are undone, and the stored
    // version is set here.
    if (version >= 4) {
        Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    for (const char *t : {"abone_ara_ekle", "abone_ara_degistir", "abone_ara_sil"})
        Sql::exec(db, QStringLiteral("DROP TRIGGER `%1`").arg(QString::fromLatin1(t)));
    // The folded search table and its triggers exist only from version 4, so earlier versions lose
    // them, together with the two indexes added back below by version.
    Sql::exec(db, QStringLiteral("DROP TABLE `abone_ara`"));
    Sql::exec(db, QStringLiteral("DROP INDEX `ix_abone_aktif`"));
    Sql::exec(db, QStringLiteral("DROP INDEX `ix_arayanlar_tel`"));
    // Version 1 ends up with neither ix_abone_aktif nor ix_arayanlar_tel; version 2 adds
    // ix_abone_aktif and the NOCASE name indexes, and version 3 adds the address indexes and
    // ix_arayanlar_tel.
    if (version >= 2) {
        Sql::exec(db,
                  QStringLiteral("CREATE INDEX `ix_abone_aktif` ON `abone` (`aktif`, `abone_no`)"));
        for (const char *c : {"adi", "adi2", "soyadi", "soyadi2", "firma_adi", "grup"})
            Sql::exec(db, QStringLiteral(
                              "CREATE INDEX `ix_abone_ara_%1` ON `abone` (`%1` COLLATE NOCASE)")
                              .arg(QString::fromLatin1(c)));
    }
    if (version >= 3) {
        for (const char *c : {"mahalle", "cadde", "sokak", "apartman", "site_adi"})
            Sql::exec(db, QStringLiteral(
                              "CREATE INDEX `ix_abone_adres_%1` ON `abone` (`%1` COLLATE NOCASE)")
                              .arg(QString::fromLatin1(c)));
        Sql::exec(db, QStringLiteral("CREATE INDEX `ix_arayanlar_tel` ON `arayanlar` (`tel`)"));
    }
    // user_version is what Schema::version reads back, so it decides which upgrade steps the next
    // open runs.
    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace

TEST_F(SchemaTest, OlderDatabasesAreBroughtUpToDateAndFindTheirSubscribers)
{
    if (onServer())
        GTEST_SKIP() << "older versions exist only as database files; a server database starts "
                        "at the current version";
    for (int version : {1, 3, 4}) {
        SCOPED_TRACE(version);
        // Version 1 uses the fixture's new file; each later version deletes that file and starts
        // from a new one, so one version's upgrade cannot affect the next.
        if (version > 1) { // a fresh file for each
            dm.close();
            QFile::remove(dir.filePath(QStringLiteral("zurudu.db")));
            ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
        }
        // The rows below are written in the older layout, before any upgrade has run.
        makeOlder(db(), version);
        addSubscriber(9, {{QStringLiteral("adi"), QStringLiteral("KALAN")},
                          {QStringLiteral("mahalle"), QStringLiteral("İNÖNÜ")}});
        addSubscriber(10, {{QStringLiteral("adi"), QStringLiteral("ŞÜKRÜ")},
                           {QStringLiteral("mahalle"), QStringLiteral("ISPARTAKULE")},
                           {QStringLiteral("aktif"), QStringLiteral("0")}});
        // The third row has no account, and gider values of NULL and 0 both count as zero in the
        // totals.
        exec(QStringLiteral("INSERT INTO gelir_gider (tarih, hesap_adi, gelir, gider) VALUES "
                            "('2026-12-01', 'Kasa', 100.25, NULL), ('2026-12-02', 'Kasa', NULL, "
                            "40), ('2026-12-02', NULL, 7, 0)"));
        // Dates are given with and without leading zeros, one date cannot be read, and the times,
        // descriptions and state include a NULL, an embedded newline and an empty string.
        exec(QStringLiteral("INSERT INTO gorevler (konu, tarih, saat, aciklama, durum) VALUES "
                            "('Tüp siparişi', '05.01.2027', '9:05', 'iki tüp\nbir su', '1'), "
                            "('Kasa', '20.12.2026', '14:30', NULL, '1'), "
                            "('Okunamayan', 'yarın', '10:00', '', '1'), "
                            "('Kısa', '7.1.2027', NULL, '', '0')"));
        // Closing and opening the file again is what runs the upgrade from the stored version.
        dm.close();
        ASSERT_TRUE(dm.open(dir.filePath(QStringLiteral("zurudu.db"))));
        EXPECT_EQ(Schema::version(db()), Schema::currentVersion());
        auto count = [&](const char *sql) { return scalar(QString::fromUtf8(sql)).toInt(); };
        // The case-insensitive search indexes made way for the folded text.
        EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name GLOB 'ix_abone_ara_*' "
                        "OR name GLOB 'ix_abone_adres_*'"),
                  0);
        // Six objects: both indexes, the abone_ara table and its three triggers. This holds
        // whichever of them the older file already had.
        EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('ix_abone_aktif', "
                        "'ix_arayanlar_tel', 'abone_ara', 'abone_ara_ekle', "
                        "'abone_ara_degistir', 'abone_ara_sil')"),
                  6);
        EXPECT_EQ(scalar(QStringLiteral("SELECT adi FROM abone WHERE abone_no = 9")).toString(),
                  QStringLiteral("KALAN"));
        // The running account totals start from the rows the old file had, and follow new ones.
        auto totals = [&] {
            QStringList out;
            for (const QSqlRecord &r :
                 rows(QStringLiteral("SELECT hesap_adi, gelir, gider FROM hesap_toplam ORDER BY "
                                     "hesap_adi")))
                out << QStringLiteral("%1:%2:%3")
                           .arg(r.value(0).toString(), r.value(1).toString(),
                                r.value(2).toString());
            return out;
        };
        // Amounts are stored as whole ten-thousandths: 100.25 becomes 1002500 and 40 becomes
        // 400000, and the account-less row sorts first with an empty name.
        EXPECT_EQ(totals(), (QStringList{":70000:0", "Kasa:1002500:400000"}));
        exec(QStringLiteral("DELETE FROM gelir_gider WHERE gider = 40"));
        // Deleting the 40 row takes Kasa's gider back to 0, which shows the triggers keep the
        // totals in step with deletions as well as with the initial fill.
        EXPECT_EQ(totals(), (QStringList{":70000:0", "Kasa:1002500:0"}));
        // The record of imported call files, empty.
        EXPECT_EQ(count("SELECT COUNT(*) FROM aktarilan_dosyalar"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM bekleyen_sms"), 0);
        // Tasks keep their order and text, get their numbers, and their days become dates
        // (an unreadable day is kept for the dealer to correct).
        QStringList taskRows;
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT sira_no, konu, tarih, saat, aciklama, durum FROM gorevler ORDER BY "
                 "sira_no")))
            taskRows << QStringList{r.value(0).toString(), r.value(1).toString(),
                                    r.value(2).toString(), r.value(3).toString(),
                                    r.value(4).toString(), r.value(5).toString()}
                            .join(QLatin1Char('|'));
        // Rows get numbers 1 to 4 in insert order. "05.01.2027" becomes 2027-01-05, "7.1.2027"
        // becomes 2027-01-07 and "9:05" becomes 09:05, "yarın" is kept as it was, and NULL reads
        // back as an empty string.
        EXPECT_EQ(taskRows, (QStringList{"1|Tüp siparişi|2027-01-05|09:05|iki tüp\nbir su|1",
                                         "2|Kasa|2026-12-20|14:30||1",
                                         "3|Okunamayan|yarın|10:00||1", "4|Kısa|2027-01-07|||0"}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_gorevler_gun'"), 1);
        exec(QStringLiteral("INSERT INTO gorevler (konu) VALUES ('yeni')"));
        // The next insert gets the number after the four migrated rows, so sira_no keeps counting
        // on from them.
        EXPECT_EQ(count("SELECT MAX(sira_no) FROM gorevler"), 5);
        // Every subscriber of the old file is found, deleted ones by the register only.
        auto listed = [&](const SubscriberRegister::Query &q) {
            QList<int> out;
            for (const QSqlRecord &r : rows(q.sql, q.binds))
                out << r.value(0).toInt();
            // Each query comes with a count statement, which must agree with the number of rows
            // the list returns.
            EXPECT_EQ(scalar(q.countSql, q.binds).toInt(), out.size());
            return out;
        };
        EXPECT_EQ(listed(SubscriberRegister::combined({{}, QStringLiteral("kal"), {}, {}, {}},
                                                      Sql::dialectOf(db()))),
                  QList<int>{9});
        // Lowercase "şük" finds "ŞÜKRÜ", even though that subscriber has aktif 0.
        EXPECT_EQ(listed(SubscriberRegister::combined({{}, QStringLiteral("şük"), {}, {}, {}},
                                                      Sql::dialectOf(db()))),
                  QList<int>{10});
        SubscriberRegister::Advanced desk;
        desk.mahalle = QStringLiteral("i");
        // A mahalle filter of "i" finds İNÖNÜ on row 9; row 10, ISPARTAKULE, is not returned.
        EXPECT_EQ(listed(SubscriberRegister::advanced(desk, Sql::dialectOf(db()))), QList<int>{9});
        // And what is written from now on.
        addSubscriber(11, {{QStringLiteral("mahalle"), QStringLiteral("İSKELE")}});
        // Row 11 was added after the upgrade, so its being found shows the search text also
        // follows new rows.
        EXPECT_EQ(listed(SubscriberRegister::advanced(desk, Sql::dialectOf(db()))),
                  (QList<int>{9, 11}));
    }
}

TEST(SchemaOpen, RefusesWhatItCannotUse)
{
    // Each case below uses its own file inside this temporary folder.
    QTemporaryDir dir;
    // Not a database: a clear message, no crash.
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' have none of a database file's header, so open has to fail and report the
    // error instead of crashing.
    f.write(QByteArray(8192, 'x'));
    f.close();
    Database dm;
    QString error;
    EXPECT_FALSE(dm.open(junk, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Veritabanı açılamadı"))) << error.toStdString();

    // A database made by a newer program is left alone.
    const QString newer = dir.filePath(QStringLiteral("newer.db"));
    {
        // This connection goes out of scope before the second one opens the same file.
        Database first;
        ASSERT_TRUE(first.open(newer));
        // 99 is above the current version, and open must refuse such a file and leave it unchanged
        // rather than try to downgrade it.
        Sql::exec(first.db(), QStringLiteral("PRAGMA user_version = 99"));
    }
    Database second;
    EXPECT_FALSE(second.open(newer, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("daha yeni"))) << error.toStdString();

    // A folder that cannot be a file.
    EXPECT_FALSE(second.open(dir.path(), &error));
}

// Checks that open sets permissions itself, for files and folders it creates and for ones it finds
// already too open.
TEST(SchemaOpen, DatabaseFilesAreTheOwnersAlone)
{
    // Customers and password hashes: no other account on the machine reads them, whatever the
    // umask.
    struct Restore
    {
        // The mask is set to 022, under which files would normally be created 0644 and folders
        // 0755, so 0600 and 0700 can only come from open; the previous mask is restored when the
        // test ends.
        mode_t mask = ::umask(022);
        ~Restore() { ::umask(mask); }
    } restore;
    QTemporaryDir dir;
    auto mode = [](const QString &path) {
        struct stat st = {};
        // A path that cannot be stat'ed gives -1, so a missing -wal or -shm file fails the 0600
        // check instead of being skipped.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // Neither folder level exists yet, so open has to create both, and both are expected at 0700.
    const QString folder = dir.filePath(QStringLiteral("veri/zozir"));
    const QString path = folder + QStringLiteral("/zurudu.db");
    const QStringList files = {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    {
        Database dm;
        ASSERT_TRUE(dm.open(path));
        // A write makes sure the -wal and -shm files exist before their modes are checked.
        Sql::exec(dm.db(), QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('İş')"));
        for (const QString &f : files)
            EXPECT_EQ(mode(f), 0600) << f.toStdString();
        EXPECT_EQ(mode(folder), 0700);
        EXPECT_EQ(mode(dir.filePath(QStringLiteral("veri"))), 0700);

        // Files an earlier version left readable, while another connection still holds them.
        for (const QString &f : files)
            ASSERT_TRUE(QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
        // The first connection is still open here, so open has to fix the permissions of files
        // that are already in use.
        Database again;
        ASSERT_TRUE(again.open(path));
        for (const QString &f : files)
            EXPECT_EQ(mode(f), 0600) << f.toStdString();
    }
    // And a closed one.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    {
        // After the earlier connections have closed, only the main file is made readable again.
        // The row count shows that the data written earlier survived both the permission changes
        // and the reopening.
        Database dm;
        ASSERT_TRUE(dm.open(path));
        EXPECT_EQ(mode(path), 0600);
        EXPECT_EQ(Sql::scalar(dm.db(), QStringLiteral("SELECT COUNT(*) FROM gruplar WHERE "
                                                      "grup_adi = 'İş'"))
                      .toInt(),
                  1);
    }
}
