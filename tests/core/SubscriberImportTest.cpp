/*
 * Tests the subscriber import from delimited text. `read` detects the encoding and separator and
 * splits rows, keeping the source line each row starts on. `plan` checks every row against the
 * register and against the other rows of the same file. `write` stores the plan's drafts through
 * the register, all or nothing unless `keepGood` is set. The database tests share a fixture:
 * `options()` maps file columns to `abone` columns and sets a default group, and `addSubscriber()`
 * seeds existing rows the way the form saves them. Rejected rows from `plan` and `write` can be
 * merged into a rejects file beside the source.
 */
#include "subscribers/SubscriberImport.h"
#include "TestDb.h"
#include "subscribers/SubscriberRegister.h"

#include <QFile>
#include <QThread>

using namespace zozir;
using namespace zozir::test;

namespace {

// One input for `read` and what it must report: the detected encoding and separator, the cells of
// each kept row, and the source line each of those rows starts on, index for index with `cells`.
struct ReadCase
{
    const char *name;
    QByteArray bytes;
    QString encoding;
    QChar separator;
    std::vector<QStringList> cells;
    std::vector<int> lines;
};

// Takes the literal's bytes as they stand, with no conversion, so a case's input is exactly what
// its literal holds.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

std::vector<ReadCase> readCases()
{
    return {
        {"utf8_semicolon",
         utf8("Adı;Soyadı;Cep\nAyşe;Yılmaz;0532 111 22 33\n"),
         QStringLiteral("UTF-8"),
         QLatin1Char(';'),
         {{"Adı", "Soyadı", "Cep"}, {"Ayşe", "Yılmaz", "0532 111 22 33"}},
         {1, 2}},
        {"utf8_bom_comma",
         utf8("\xEF\xBB\xBF"
              "Adı,Soyadı\r\nÇiğdem,Öztürk\r\n"),
         QStringLiteral("UTF-8"),
         QLatin1Char(','),
         {{"Adı", "Soyadı"}, {"Çiğdem", "Öztürk"}},
         {1, 2}},
        // Ş ü k r ü / D o ğ a n / İ ı in Windows-1254, tab-separated.
        {"cp1254_tab",
         QByteArray("Ad\tSoyad\r\n\xDE\xFCkr\xFC\tDo\xF0"
                    "an\r\n\xDDlk\xFDn\tG\xFCl\r\n"),
         QStringLiteral("Windows-1254"),
         QLatin1Char('\t'),
         {{"Ad", "Soyad"}, {"Şükrü", "Doğan"}, {"İlkın", "Gül"}},
         {1, 2, 3}},
        // A quoted cell holds the separator, a doubled quote and a line break; the row after
        // it starts on the file's fourth line.
        {"quotes",
         utf8("Ad;Adres\n\"Ali\";\"Gül Sk. \"\"Yeni\"\" Apt; No:3\nKat 2\"\nVeli;x\n"),
         QStringLiteral("UTF-8"),
         QLatin1Char(';'),
         {{"Ad", "Adres"}, {"Ali", "Gül Sk. \"Yeni\" Apt; No:3\nKat 2"}, {"Veli", "x"}},
         {1, 2, 4}},
        // Empty lines and a spreadsheet's row of separators alone are left out; an empty
        // quoted cell is a row.
        {"empty_lines",
         utf8("Ad,Soyad\n\n,\nAli,Kaya\n   \n\"\",Boş\n"),
         QStringLiteral("UTF-8"),
         QLatin1Char(','),
         {{"Ad", "Soyad"}, {"Ali", "Kaya"}, {"", "Boş"}},
         {1, 4, 6}},
        // A comma inside the names does not pass for the separator: `;` splits every line alike.
        {"separator_by_steadiness",
         utf8("Ad;Not\nAli;a, b, c\nVeli;d\n"),
         QStringLiteral("UTF-8"),
         QLatin1Char(';'),
         {{"Ad", "Not"}, {"Ali", "a, b, c"}, {"Veli", "d"}},
         {1, 2, 3}},
    };
}

// Parameterised fixture with no database: `read` works on bytes alone.
class SubscriberImportRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(SubscriberImportRead, ReadsAsSpreadsheetsWrite)
{
    const ReadCase &c = GetParam();
    const SubscriberImport::Table t = SubscriberImport::read(c.bytes);
    EXPECT_EQ(t.encoding, c.encoding);
    EXPECT_EQ(t.separator, c.separator);
    // Asserted rather than expected, so the loop below never indexes `c.cells` or `c.lines` past
    // their ends.
    ASSERT_EQ(t.rows.size(), c.cells.size());
    for (size_t i = 0; i < t.rows.size(); ++i) {
        // Streaming `i` names the failing row in the message.
        EXPECT_EQ(t.rows[i].cells, c.cells[i]) << i;
        EXPECT_EQ(t.rows[i].line, c.lines[i]) << i;
    }
}

// Each instance is named after its case, for example
// Files/SubscriberImportRead.ReadsAsSpreadsheetsWrite/quotes. The names use only letters and
// underscores, as gtest parameter names require.
INSTANTIATE_TEST_SUITE_P(Files, SubscriberImportRead, ::testing::ValuesIn(readCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SubscriberImportDecode, Windows1254DiffersFromLatin1WhereItShould)
{
    // The byte string and the expected text have ten units each, so each byte must yield exactly
    // one character.
    EXPECT_EQ(SubscriberImport::decode1254(QByteArray("\x80\x9F\xD0\xDD\xDE\xF0\xFD\xFE\xE7\xD6")),
              QStringLiteral("€ŸĞİŞğışçÖ"));
}

// Uses the database fixture's `db()`, `scalar()`, `rows()`, `now` and `dir`.
class SubscriberImportTest : public DbTest
{
protected:
    // `mapping` gives, by position, the `abone` column each file column fills. `defaultGroup` "Ev"
    // is what a row with an empty group cell receives, as CEM shows in
    // NewListEntriesAreAddedWhenTheDealerSaysSo.
    SubscriberImport::Options options(const QStringList &mapping)
    {
        SubscriberImport::Options o;
        o.mapping = mapping;
        o.defaultGroup = QStringLiteral("Ev");
        return o;
    }
    // Counts every `abone` row, deleted ones included.
    int stored() { return scalar(QStringLiteral("SELECT COUNT(*) FROM abone")).toInt(); }
    // Seeds one subscriber through the register's own `save`, so the import's duplicate checks
    // meet a row stored the way the form stores it. An ASSERT in this void helper returns from the
    // helper only, not from the calling test.
    void addSubscriber(int no, const QString &column, const QString &phone)
    {
        SubscriberRegister reg(db());
        QSqlRecord r = reg.newRow(now);
        r.setValue(QStringLiteral("abone_no"), no);
        r.setValue(QStringLiteral("adi"), QStringLiteral("ESKİ"));
        r.setValue(QStringLiteral("grup"), QStringLiteral("Ev"));
        r.setValue(column, phone);
        // A second argument of -1 saves a new row rather than editing an existing number.
        ASSERT_EQ(reg.save(r, -1), SubscriberRegister::SaveResult::Saved);
    }
};

TEST_F(SubscriberImportTest, KnownPhonesAreSkippedAndListedNewListsReportedNotCreated)
{
    addSubscriber(7, QStringLiteral("cep_tel"), QStringLiteral("05321112233"));
    addSubscriber(8, QStringLiteral("telefon"), QStringLiteral("4445566")); // local landline
    const auto t = SubscriberImport::read(
        utf8("Ad;Soyad;Cep;Tel;Mahalle;Grup;Bakiye\n"
             "Ayşe;Yılmaz;0532 111 22 33;;;;\n" // 2: a stored mobile, written otherwise
             "Can;Er;+90 533 444 55 66;;Yeni Mah;Bayi;12,50\n" // 3: stored
             "Cem;Ak;0533-444-55-66;;;;\n"                     // 4: the same mobile as line 3
             "Ece;Su;;0212 444 55 66;;;\n"                     // 5: the landline of subscriber 8
             "Nur;Ay;;;yeni mah;ev;\n"                         // 6: known group in other letters
             "Ali;Kaya;;;;;;fazla\n"));                        // 7: one column too many
    const SubscriberImport::Options o =
        options({"adi", "soyadi", "cep_tel", "telefon", "mahalle", "grup", "sonbakiye"});
    const SubscriberImport imp(db());
    const auto plan = imp.plan(t, o);
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    ASSERT_EQ(plan.skipped.size(), 3u);
    EXPECT_EQ(plan.skipped[0].line, 2);
    EXPECT_EQ(plan.skipped[0].reason,
              QStringLiteral("05321112233 telefonu 7 no'lu abonede kayıtlı."));
    EXPECT_EQ(plan.skipped[1].line, 4);
    EXPECT_EQ(plan.skipped[1].reason,
              QStringLiteral("05334445566 telefonu dosyanın 3. satırında da var."));
    EXPECT_EQ(plan.skipped[2].line, 5);
    ASSERT_EQ(plan.bad.size(), 1u);
    EXPECT_EQ(plan.bad[0].line, 7);
    EXPECT_EQ(plan.bad[0].reason, QStringLiteral("Satırda 8 sütun var, başlıkta 7."));
    EXPECT_EQ(plan.newNeighbourhoods, QStringList{QStringLiteral("Yeni Mah")});
    EXPECT_EQ(plan.newGroups, QStringList{QStringLiteral("Bayi")});

    SubscriberImport::Options keep = o;
    keep.keepGood = true;
    const auto out = imp.write(plan, keep, false);
    ASSERT_TRUE(out.stored()) << out.error.toStdString();
    EXPECT_EQ(out.added, 2);
    // Numbered after the register's highest, the name in capitals as the form writes it, the
    // phone cleaned, the balance an amount.
    const auto can = rows(QStringLiteral("SELECT abone_no, cep_tel, mahalle, grup, sonbakiye, "
                                         "aktif FROM abone WHERE adi = 'CAN'"));
    ASSERT_EQ(can.size(), 1);
    // The highest stored number is 8, so the first imported row gets 9.
    EXPECT_EQ(can[0].value(0).toInt(), 9);
    // "+90 533 444 55 66" is stored as 05334445566.
    EXPECT_EQ(can[0].value(1).toString(), QStringLiteral("05334445566"));
    EXPECT_EQ(can[0].value(2).toString(), QStringLiteral("Yeni Mah"));
    EXPECT_EQ(can[0].value(3).toString(), QStringLiteral("Bayi"));
    // The cell "12,50" uses a decimal comma and is stored as 12.5.
    EXPECT_DOUBLE_EQ(can[0].value(4).toDouble(), 12.5);
    EXPECT_EQ(can[0].value(5).toString(), QStringLiteral("1"));
    // A known group written in other letters takes the list's spelling.
    EXPECT_EQ(scalar(QStringLiteral("SELECT grup FROM abone WHERE adi = 'NUR'")).toString(),
              QStringLiteral("Ev"));
    // The new texts are on the subscriber, not in the lists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM mahalle")).toInt(), 0);
    // No group row exists for Bayi, because `write` was called with `false`.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM gruplar WHERE grup_adi = 'Bayi'")).toInt(), 0);
    // The search finds the imported ones as it finds typed ones.
    const auto search =
        SubscriberRegister::combined({{}, QStringLiteral("can"), {}, {}, {}}, Sql::dialectOf(db()));
    QList<int> found;
    for (const QSqlRecord &r : rows(search.sql, search.binds))
        found << r.value(0).toInt();
    // Only number 9 matches "can".
    EXPECT_EQ(found, QList<int>{9});
}

TEST_F(SubscriberImportTest, NewListEntriesAreAddedWhenTheDealerSaysSo)
{
    const auto t =
        SubscriberImport::read(utf8("Ad;Mahalle;Grup\nCan;Yeni Mah;Bayi\nCem;Yeni Mah;\n"));
    const SubscriberImport imp(db());
    const auto o = options({"adi", "mahalle", "grup"});
    // Here `true` asks `write` to create the missing list entries. `keepGood` is unset, but every
    // row is good.
    const auto out = imp.write(imp.plan(t, o), o, true);
    ASSERT_TRUE(out.stored()) << out.error.toStdString();
    EXPECT_EQ(out.added, 2);
    // Two rows name "Yeni Mah", yet the list receives it once.
    EXPECT_EQ(Sql::texts(db(), QStringLiteral("SELECT mahalle_adi FROM mahalle")),
              QStringList{QStringLiteral("Yeni Mah")});
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM gruplar WHERE grup_adi = 'Bayi'")).toInt(), 1);
    // Cem's group cell is empty, so the default group Ev fills it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT grup FROM abone WHERE adi = 'CEM'")).toString(),
              QStringLiteral("Ev"));
}

// One row placed on the file's fourth line, with the reason `write` must give for it.
struct BadRow
{
    const char *name;
    const char *line;
    QString reason;
};

class SubscriberImportBadRow : public SubscriberImportTest,
                               public ::testing::WithParamInterface<BadRow>
{
};

// One bad row and nothing is stored, the rows before it included; its reason is told.
TEST_P(SubscriberImportBadRow, AllOrNone)
{
    // Seeds number 5, so the `number_in_use` row clashes with it, and gives `stored()` a baseline
    // of 1.
    addSubscriber(5, QStringLiteral("telefon"), QStringLiteral("1112233"));
    const QByteArray text =
        QByteArray("No;Ad;Cep;Bakiye;Grup\n6;Ali;05321234567;;Ev\n7;Veli;;;Ev\n") +
        GetParam().line + "\n9;Can;;;Ev\n";
    const auto t = SubscriberImport::read(text);
    SubscriberImport::Options o = options({"abone_no", "adi", "cep_tel", "sonbakiye", "grup"});
    // With no default group, an empty group cell is an error, which is what the `no_group` case
    // needs.
    o.defaultGroup.clear();
    const SubscriberImport imp(db());
    const auto plan = imp.plan(t, o);
    // `plan.error` stays empty: these faults are per row, and the test reads them from `write`'s
    // outcome.
    ASSERT_TRUE(plan.error.isEmpty());
    const auto out = imp.write(plan, o, false);
    EXPECT_FALSE(out.stored());
    EXPECT_FALSE(out.error.isEmpty());
    ASSERT_EQ(out.bad.size(), 1u);
    EXPECT_EQ(out.bad[0].line, 4);
    EXPECT_EQ(out.bad[0].reason, GetParam().reason);
    // Only the seeded subscriber remains. Rows 6 and 7, written before the failure, are not kept.
    EXPECT_EQ(stored(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SubscriberImportBadRow,
    ::testing::Values(
        BadRow{"balance", "8;Cem;;on lira;Ev",
               QStringLiteral("Açılış bakiyesi okunamadı: on lira. Geçerli bir tutar giriniz.")},
        BadRow{"mobile_length", "8;Cem;0532 12;;Ev",
               QStringLiteral("Cep telefonu 11 haneli olmalı: 053212")},
        BadRow{"no_group", "8;Cem;;;", QStringLiteral("Grup boş.")},
        BadRow{"no_name", "8;;;;Ev", QStringLiteral("Adı, soyadı ve firma adı boş.")},
        // Caught by the register while writing: rows 6 and 7 are already in, and go again.
        BadRow{"number_in_use", "5;Cem;;;Ev",
               QStringLiteral("Abone numarası kullanılıyor ya da kaydedilemedi.")}),
    [](const auto &info) { return std::string(info.param.name); });

// Keeping the good rows: a number the table refuses while writing costs that row only; the
// rows before and after it are stored and committed.
TEST_F(SubscriberImportTest, NumberInUseWhileWritingSkipsOnlyThatRow)
{
    addSubscriber(5, QStringLiteral("telefon"), QStringLiteral("1112233"));
    // A plain char literal becomes the `QByteArray` that `read` takes.
    const auto t = SubscriberImport::read("No;Ad;Grup\n6;Ali;Ev\n5;Cem;Ev\n9;Can;Ev\n");
    SubscriberImport::Options o = options({"abone_no", "adi", "grup"});
    o.keepGood = true;
    const SubscriberImport imp(db());
    const auto out = imp.write(imp.plan(t, o), o, false);
    ASSERT_TRUE(out.stored());
    // Rows 6 and 9 are added; row 5 is refused by the table.
    EXPECT_EQ(out.added, 2);
    ASSERT_EQ(out.bad.size(), 1u);
    EXPECT_EQ(out.bad[0].line, 3);
    // `abone_no || adi` joins number and name. Names are stored in capitals, and 5 is the seeded
    // ESKİ.
    EXPECT_EQ(
        Sql::texts(db(), QStringLiteral("SELECT abone_no || adi FROM abone ORDER BY abone_no"))
            .join(u','),
        QStringLiteral("5ESKİ,6ALİ,9CAN"));
}

TEST_F(SubscriberImportTest, GoodRowsInAndTheRestInTheRejectedFile)
{
    addSubscriber(1, QStringLiteral("cep_tel"), QStringLiteral("05321112233"));
    // The file name contains a space, so `readFile` and `rejectedPath` must handle one.
    const QString csv = dir.filePath(QStringLiteral("bayi listesi.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ad;Cep;Bakiye\n"
                "Ali;05321112233;\n"
                "\"Veli; Ltd\";05330000000;abc\n"
                "Can;;5\n");
    }
    SubscriberImport::Table t;
    QString error;
    ASSERT_TRUE(SubscriberImport::readFile(csv, &t, &error));
    SubscriberImport::Options o = options({"adi", "cep_tel", "sonbakiye"});
    o.keepGood = true;
    const SubscriberImport imp(db());
    const auto plan = imp.plan(t, o);
    const auto out = imp.write(plan, o, false);
    ASSERT_TRUE(out.stored());
    // Only Can is added: Ali is skipped as a known phone and Veli's balance "abc" is unreadable.
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sonbakiye FROM abone WHERE adi = 'CAN'")).toDouble(),
              5.0);
    // Merges `write`'s bad rows with `plan`'s skipped rows and sorts them by line, so the rejects
    // file follows the source order: 2, then 3.
    std::vector<SubscriberImport::Rejected> rejected = out.bad;
    rejected.insert(rejected.end(), plan.skipped.begin(), plan.skipped.end());
    std::sort(rejected.begin(), rejected.end(),
              [](const auto &a, const auto &b) { return a.line < b.line; });
    const QString path = SubscriberImport::rejectedPath(csv);
    // ".hatalar" goes before the ".csv" extension, in the source's folder.
    EXPECT_EQ(path, dir.filePath(QStringLiteral("bayi listesi.hatalar.csv")));
    // The source's heading cells become the rejects file's heading, between "Satır" and "Neden".
    ASSERT_TRUE(
        SubscriberImport::writeRejected(path, t.separator, t.rows.front().cells, rejected, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // spreadsheets then read it as UTF-8
    // Each rejected row is written as its source line, then its original cells, then its reason.
    // Lines end in CRLF, and a cell holding the separator is quoted again.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QStringLiteral("Satır;Ad;Cep;Bakiye;Neden\r\n"
                             "2;Ali;05321112233;;05321112233 telefonu 1 no'lu abonede kayıtlı.\r\n"
                             "3;\"Veli; Ltd\";05330000000;abc;Açılış bakiyesi okunamadı: abc. "
                             "Geçerli bir tutar giriniz.\r\n"));
}

TEST_F(SubscriberImportTest, CancelledLeavesNothing)
{
    const auto t = SubscriberImport::read(utf8("Ad\nA\nB\nC\n"));
    const auto o = options({"adi"});
    const SubscriberImport imp(db());
    // A progress callback that always returns false stops the run. The two int arguments are
    // ignored here.
    const auto out = imp.write(imp.plan(t, o), o, false, [](int, int) { return false; });
    EXPECT_TRUE(out.cancelled);
    // Nothing remains stored after a cancelled write.
    EXPECT_EQ(stored(), 0);
}

TEST_F(SubscriberImportTest, MappingThatCannotWork)
{
    const auto t = SubscriberImport::read(utf8("Ad;Soyad\nA;B\n"));
    const SubscriberImport imp(db());
    // `plan` refuses two mappings: one that maps Ad to `cep_tel` and leaves Soyad unmapped, and
    // one that maps both columns to `adi`.
    EXPECT_FALSE(imp.plan(t, options({"cep_tel", ""})).error.isEmpty());
    EXPECT_FALSE(imp.plan(t, options({"adi", "adi"})).error.isEmpty());
    // Headings are matched regardless of case and of the dotless ı, and with a space standing for
    // the underscore. "x" matches nothing and gets an empty entry.
    EXPECT_EQ(SubscriberImport::guessMapping({"Adı", "SOYADI", "Cep Tel", "Grup", "x"}),
              (QStringList{"adi", "soyadi", "cep_tel", "grup", ""}));
    // The last mapping comes back by heading, or by place for a file without the headings.
    const QStringList kept = SubscriberImport::remembered({"Ad", "GSM"}, {"adi", "cep_tel"});
    // gsm and AD are found by heading in any case. "Soyadı" is absent from the kept mapping yet
    // still gets `soyadi`, as `guessMapping` gives. "x" gets nothing.
    EXPECT_EQ(SubscriberImport::recalled({"gsm", "x", "AD", "Soyadı"}, kept),
              (QStringList{"cep_tel", "", "adi", "soyadi"}));
    // No cell matches a kept heading, so the mapping is applied by position.
    EXPECT_EQ(SubscriberImport::recalled({"Ali", "05321112233"}, kept),
              (QStringList{"adi", "cep_tel"}));
}

// A dealer's whole list, written on the run's own thread and connection.
TEST_F(SubscriberImportTest, TwentyThousandRowsOnTheirOwnThread)
{
    QByteArray text = "Ad;Soyad;Cep;Mahalle\n";
    // The mobile is "0532" followed by i padded to seven digits, so i = 19999 gives 05320019999.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Ad%1;Soyad;0532%2;Merkez\n")
                    .arg(i)
                    .arg(i, 7, 10, QLatin1Char('0'))
                    .toUtf8();
    const auto t = SubscriberImport::read(text);
    const auto o = options({"adi", "soyadi", "cep_tel", "mahalle"});
    // The plan is made on the test's connection and then moved into the run.
    auto plan = SubscriberImport(db()).plan(t, o);
    ASSERT_EQ(plan.drafts.size(), 20000u);
    // The run takes the plan by move and writes on its own thread and connection. `true` creates
    // the list entry for the neighbourhood "Merkez".
    SubscriberImportRun run(db(), std::move(plan), o, true);
    // Polls every 20 ms until the run's thread reports that it has finished.
    while (!run.finished())
        QThread::msleep(20);
    ASSERT_TRUE(run.outcome().stored()) << run.outcome().error.toStdString();
    EXPECT_EQ(run.outcome().added, 20000);
    EXPECT_EQ(stored(), 20000);
    // The register starts empty, so numbers run from 1 to 20000 in file order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(abone_no) FROM abone")).toInt(), 20000);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT abone_no FROM abone WHERE cep_tel = '05320019999'")).toInt(),
        20000);
}

} // namespace
