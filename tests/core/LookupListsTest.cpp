/*
 * Tests LookupLists, which keeps the program's name lists and carries renames, deletions and moves
 * into the tables that store those names. The fixture binds a LookupLists to the test database in
 * SetUp, adds the main categories Gelir and Gider, whose keys every sub-category add uses, and
 * clears the messages those adds report. Helper methods plant a name in a table column, count the
 * rows holding a name and read a list's names back through a SnapshotModel. A parameterised suite
 * runs the rename, rollback, validation and delete checks once for each Kind. The remaining tests
 * cover accounts, group discount rows, the discount text rule and sub-category moves, with
 * refusals checked through messages.shown, whose entries start with Uyarı|.
 */
#include "TestDb.h"

#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/SnapshotModel.h"
#include "shell/LookupLists.h"

using namespace zozir;
using namespace zozir::test;

namespace {

using Kind = LookupLists::Kind;

class LookupListsTest : public DbTest
{
protected:
    // Starts on a default QSqlDatabase because the member needs a value before SetUp, which
    // reassigns it to one on db().
    LookupLists lists{QSqlDatabase()};
    // Keys of the two main categories made in SetUp; -1 until then.
    qint64 gelir = -1;
    qint64 gider = -1;

    void SetUp() override
    {
        // Runs first so that db() is open before the lists are bound to it.
        DbTest::SetUp();
        lists = LookupLists(db());
        gelir = lists.add(Kind::MainCategories, QStringLiteral("Gelir"));
        gider = lists.add(Kind::MainCategories, QStringLiteral("Gider"));
        // Drops whatever the two adds reported, so each test sees only the messages its own calls
        // produce.
        messages.shown.clear();
    }

    qint64 add(Kind kind, const QString &name)
    {
        // Every sub-category is filed under gider; each other kind passes -1 as its main key.
        return lists.add(kind, name, kind == Kind::SubCategories ? gider : -1);
    }
    // A row of `table` whose `column` holds `value`; the settings row is the one row there is.
    void holdName(const char *table, const char *column, const QString &value)
    {
        const QString t = QLatin1String(table), c = QLatin1String(column);
        // admin has a single settings row, so it is updated in place; abone rows go through
        // addSubscriber with the next free abone_no (1 on an empty table); any other table gets a
        // bare insert of the one column.
        if (t == QLatin1String("admin"))
            exec(QStringLiteral("UPDATE admin SET %1 = ?").arg(c), {value});
        else if (t == QLatin1String("abone"))
            addSubscriber(int(scalar(QStringLiteral("SELECT COALESCE(MAX(abone_no), 0) + 1 FROM "
                                                    "abone"))
                                  .toInt()),
                          {{c, value}});
        else
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c), {value});
    }
    int count(const char *table, const char *column, const QString &value)
    {
        // Counts exact matches only, so a name left behind by a rename shows up as a non-zero
        // count for it.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table), QLatin1String(column)),
                      {value})
            .toInt();
    }
    QStringList names(Kind kind, qint64 mainKey = -1)
    {
        // A fresh snapshot each call, filled by list(); for sub-categories mainKey narrows the
        // rows to those under that main category.
        SnapshotModel m;
        lists.list(kind, m, mainKey);
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, QLatin1String(LookupLists::info(kind).column)).toString();
        return out;
    }
};

const std::vector<Kind> AllKinds = {Kind::Neighbourhoods, Kind::PaymentKinds, Kind::Groups,
                                    Kind::Accounts,       Kind::Units,        Kind::MainCategories,
                                    Kind::SubCategories};

std::string kindName(const testing::TestParamInfo<Kind> &info)
{
    // Indexed by int(info.param), so the labels follow the enum's numeric order and each Kind
    // needs one at its value.
    const char *names[] = {"Mahalle", "OdemeSekli",  "Grup",       "Hesap",
                           "Birim",   "AnaKategori", "AltKategori"};
    return names[int(info.param)];
}

// Each TEST_P below runs once per Kind in AllKinds, on the shared fixture's database.
class EveryList : public LookupListsTest, public testing::WithParamInterface<Kind>
{
};

// A rename reaches every row that stored the old name, and only those.
TEST_P(EveryList, RenameCarriesTheNewNameIntoEveryColumnThatStoresIt)
{
    const Kind kind = GetParam();
    const LookupLists::ListInfo &l = LookupLists::info(kind);
    const qint64 key = add(kind, QStringLiteral("Çamlık"));
    ASSERT_GT(key, 0);
    // Plants the old name and one unrelated name in each carried column; admin is left out because
    // holdName overwrites its single row, so both values could never be there at once.
    for (const auto &u : l.uses)
        if (u.carried && QLatin1String(u.table) != QLatin1String("admin")) {
            holdName(u.table, u.column, QStringLiteral("Çamlık"));
            holdName(u.table, u.column, QStringLiteral("Başka"));
        }

    ASSERT_TRUE(lists.rename(kind, key, QStringLiteral("Yeni Çam")));

    EXPECT_EQ(lists.name(kind, key), QStringLiteral("Yeni Çam"));
    for (const auto &u : l.uses) {
        if (!u.carried || QLatin1String(u.table) == QLatin1String("admin"))
            continue;
        SCOPED_TRACE(std::string(u.table) + "." + u.column);
        EXPECT_EQ(count(u.table, u.column, QStringLiteral("Çamlık")), 0);
        // One row each: the planted old-name row now reads Yeni Çam and the Başka row is
        // untouched.
        EXPECT_EQ(count(u.table, u.column, QStringLiteral("Yeni Çam")), 1);
        EXPECT_EQ(count(u.table, u.column, QStringLiteral("Başka")), 1);
    }
    // A rename that goes through shows no message.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
}

// Whichever carried column fails, the list and every other column stay as they were.
TEST_P(EveryList, AFailingRenameLeavesEverythingAsItWas)
{
    const Kind kind = GetParam();
    const LookupLists::ListInfo &l = LookupLists::info(kind);
    const qint64 key = add(kind, QStringLiteral("Eski"));
    // The last carried column found becomes the failing one, so the checks below require the list
    // entry and every other column to keep the old name too.
    const LookupLists::Use *last = nullptr;
    for (const auto &u : l.uses)
        if (u.carried && QLatin1String(u.table) != QLatin1String("admin")) {
            holdName(u.table, u.column, QStringLiteral("Eski"));
            last = &u;
        }
    ASSERT_NE(last, nullptr);
    // The trigger aborts any update of that one column, which reaches the caller as a DbError
    // thrown by rename rather than a false return.
    exec(QStringLiteral("CREATE TRIGGER bozuk BEFORE UPDATE OF %2 ON %1 BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END")
             .arg(QLatin1String(last->table), QLatin1String(last->column)));

    EXPECT_THROW(lists.rename(kind, key, QStringLiteral("Yeni")), DbError);

    EXPECT_EQ(lists.name(kind, key), QStringLiteral("Eski"));
    for (const auto &u : l.uses)
        if (u.carried && QLatin1String(u.table) != QLatin1String("admin")) {
            SCOPED_TRACE(std::string(u.table) + "." + u.column);
            EXPECT_EQ(count(u.table, u.column, QStringLiteral("Eski")), 1);
            EXPECT_EQ(count(u.table, u.column, QStringLiteral("Yeni")), 0);
        }
}

// Empty, too long and already listed names are refused with a message, nothing written.
TEST_P(EveryList, RefusesEmptyTooLongAndDuplicateNames)
{
    const Kind kind = GetParam();
    // The longest name the list accepts: width + 1 characters must be refused and exactly width
    // accepted.
    const int width = LookupLists::width(kind);
    const qint64 key = add(kind, QStringLiteral("Çınar"));
    ASSERT_GT(key, 0);
    // Counted under gider, where add() files sub-categories, so the count after the refusals can
    // be compared with it.
    const int before = int(names(kind, gider).size());
    struct Case
    {
        QString name;
        QString message;
    };
    const QString caption = QString::fromUtf8(LookupLists::info(kind).caption);
    // Blank text counts as empty; the two duplicates differ from Çınar only in letter case and
    // surrounding spaces, and the message quotes the stored spelling, not the typed one.
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("Uyarı|%1 boş olamaz.").arg(caption)},
        {QString(width + 1, QLatin1Char('x')),
         QStringLiteral("Uyarı|%1 en fazla %2 karakter olabilir.").arg(caption).arg(width)},
        {QStringLiteral("ÇINAR"), QStringLiteral("Uyarı|\"Çınar\" listede zaten var.")},
        {QStringLiteral(" çınar "), QStringLiteral("Uyarı|\"Çınar\" listede zaten var.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.shown.clear();
        // -1 marks a refused add, and each refusal shows exactly one message.
        EXPECT_EQ(add(kind, c.name), -1);
        EXPECT_EQ(messages.shown, QStringList{c.message});
    }
    EXPECT_EQ(names(kind, gider).size(), before);

    // "Işık" and "İşık" are two words in Turkish; a name of the full width fits.
    const qint64 isik = add(kind, QStringLiteral("Işık"));
    EXPECT_GT(isik, 0);
    EXPECT_GT(add(kind, QStringLiteral("İşık")), 0);
    EXPECT_GT(add(kind, QString(width, QLatin1Char('y'))), 0);
    // Renaming into another entry's name is refused; changing one's own letter case is not.
    messages.shown.clear();
    EXPECT_FALSE(lists.rename(kind, isik, QStringLiteral("çınar")));
    EXPECT_EQ(lists.name(kind, isik), QStringLiteral("Işık"));
    // Renaming an entry to its own name in another case must go through, so the duplicate check
    // skips the key being renamed.
    EXPECT_TRUE(lists.rename(kind, key, QStringLiteral("ÇINAR")));
    EXPECT_EQ(lists.name(kind, key), QStringLiteral("ÇINAR"));
}

// A name some row still holds is not deleted; once free it is.
TEST_P(EveryList, DeletingANameStillInUseIsRefused)
{
    const Kind kind = GetParam();
    const LookupLists::ListInfo &l = LookupLists::info(kind);
    const qint64 key = add(kind, QStringLiteral("Kullanılan"));
    // Takes the first use that blocks deletion; the assertion requires every kind to have one.
    const LookupLists::Use *blocker = nullptr;
    for (const auto &u : l.uses)
        if (u.blocksDelete && !blocker)
            blocker = &u;
    ASSERT_NE(blocker, nullptr);
    // Planted twice, so the refusal message below reports the count 2.
    holdName(blocker->table, blocker->column, QStringLiteral("Kullanılan"));
    holdName(blocker->table, blocker->column, QStringLiteral("Kullanılan"));

    EXPECT_FALSE(lists.remove(kind, key));
    // The message joins the list's subject, the number of holding rows and the use's counted word
    // after the Uyarı| prefix.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("Uyarı|%1 2 %2 kayıtlı; silinemez.")
                                              .arg(QString::fromUtf8(l.subject),
                                                   QString::fromUtf8(blocker->counted))});
    EXPECT_EQ(lists.name(kind, key), QStringLiteral("Kullanılan"));

    exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 'Kullanılan'")
             .arg(QLatin1String(blocker->table), QLatin1String(blocker->column)));
    if (QLatin1String(blocker->table) == QLatin1String("admin"))
        exec(QStringLiteral("UPDATE admin SET hesap_adi = ''"));
    // With no row left holding the name the delete goes through, and name() then gives an empty
    // string for the key.
    EXPECT_TRUE(lists.remove(kind, key));
    EXPECT_TRUE(lists.name(kind, key).isEmpty());
}

// kindName gives each instance a readable suffix instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Lists, EveryList, testing::ValuesIn(AllKinds), kindName);

TEST_F(LookupListsTest, RenamingNeighbourhoodAChangesEverySubscriberInAAndNoOther)
{
    const qint64 a = add(Kind::Neighbourhoods, QStringLiteral("A"));
    add(Kind::Neighbourhoods, QStringLiteral("C"));
    // Three subscribers in A and one in C: the rename must change exactly those three.
    for (int no = 1; no <= 3; ++no)
        addSubscriber(no, {{QStringLiteral("mahalle"), QStringLiteral("A")}});
    addSubscriber(4, {{QStringLiteral("mahalle"), QStringLiteral("C")}});

    ASSERT_TRUE(lists.rename(Kind::Neighbourhoods, a, QStringLiteral("B")));
    EXPECT_EQ(count("abone", "mahalle", QStringLiteral("B")), 3);
    EXPECT_EQ(count("abone", "mahalle", QStringLiteral("C")), 1);
    // A new entry afterwards is only an entry.
    ASSERT_GT(add(Kind::Neighbourhoods, QStringLiteral("D")), 0);
    EXPECT_EQ(count("abone", "mahalle", QStringLiteral("B")), 3);
    EXPECT_EQ(names(Kind::Neighbourhoods),
              (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
}

TEST_F(LookupListsTest, TheQuickSaleAccountFollowsOnlyItsOwnRename)
{
    const qint64 arac = add(Kind::Accounts, QStringLiteral("Araç 1"));
    const qint64 kasa = add(Kind::Accounts, QStringLiteral("Kasa"));
    // admin.hesap_adi names the quick-sale account; renaming another account must leave it alone,
    // renaming that account must carry the new name into it.
    exec(QStringLiteral("UPDATE admin SET hesap_adi = 'Araç 1'"));

    // account() gives a value tested for presence and read through *; both keys were just added,
    // so it is present here.
    auto account = *lists.account(kasa);
    account.name = QStringLiteral("Dükkan");
    // Saving an existing account returns that account's own key.
    ASSERT_EQ(lists.saveAccount(account), kasa);
    EXPECT_EQ(scalar(QStringLiteral("SELECT hesap_adi FROM admin")).toString(),
              QStringLiteral("Araç 1"));

    account = *lists.account(arac);
    account.name = QStringLiteral("Motor");
    ASSERT_EQ(lists.saveAccount(account), arac);
    EXPECT_EQ(scalar(QStringLiteral("SELECT hesap_adi FROM admin")).toString(),
              QStringLiteral("Motor"));
}

TEST_F(LookupListsTest, AccountsKeepTheirFieldsAndRefuseBadOnes)
{
    LookupLists::Account a;
    EXPECT_TRUE(a.paymentPlace); // a new account is a payment place taking main-depot stock
    EXPECT_TRUE(a.mainDepot);
    a.name = QStringLiteral("Araç 3");
    a.currency = QStringLiteral("EUR");
    a.mobile = QStringLiteral("05321234567");
    a.mainDepot = false;
    a.colour = QStringLiteral("clYellow");
    // Inserts the account and returns its new key, positive on success.
    const qint64 no = lists.saveAccount(a);
    ASSERT_GT(no, 0);
    const auto back = lists.account(no);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, a.name);
    EXPECT_EQ(back->currency, QStringLiteral("EUR"));
    EXPECT_TRUE(back->paymentPlace);
    EXPECT_FALSE(back->mainDepot);
    EXPECT_EQ(back->mobile, a.mobile);
    EXPECT_EQ(back->colour, a.colour);
    // paymentPlace is stored in odeme_yeri as the text True.
    EXPECT_EQ(scalar(QStringLiteral("SELECT odeme_yeri FROM hesaplar WHERE hesap_no = ?"), {no})
                  .toString(),
              QStringLiteral("True"));

    struct Case
    {
        QString mobile;
        QString currency;
        QString message;
    };
    // Each case changes only mobile and currency: digits from another script are refused like
    // punctuation, 16 digits are one over the limit of 15, and the empty mobile leaves the
    // currency as the only fault.
    const Case bad[] = {
        {QStringLiteral("0532-123"), QStringLiteral("TL"),
         QStringLiteral("Uyarı|Cep telefonu yalnız rakamlardan oluşmalıdır.")},
        {QStringLiteral("٠٥٣٢"), QStringLiteral("TL"),
         QStringLiteral("Uyarı|Cep telefonu yalnız rakamlardan oluşmalıdır.")},
        {QStringLiteral("0532123456789012"), QStringLiteral("TL"),
         QStringLiteral("Uyarı|Cep telefonu en fazla 15 rakam olabilir.")},
        {QString(), QStringLiteral("GBP"),
         QStringLiteral("Uyarı|Hesap cinsi TL, EUR ya da USD olmalıdır.")},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.mobile.toStdString() + c.currency.toStdString());
        messages.shown.clear();
        // Each case starts from the saved account, so no earlier case carries over.
        auto edit = *back;
        edit.mobile = c.mobile;
        edit.currency = c.currency;
        EXPECT_EQ(lists.saveAccount(edit), -1);
        EXPECT_EQ(messages.shown, QStringList{c.message});
        EXPECT_EQ(lists.account(no)->mobile, a.mobile);
    }
}

TEST_F(LookupListsTest, NamesTheProgramWritesAreKept)
{
    struct Case
    {
        Kind kind;
        QString name;
    };
    for (const Case &c : {Case{Kind::PaymentKinds, QStringLiteral("Veresiye")},
                          Case{Kind::SubCategories, QStringLiteral("Satış")}}) {
        SCOPED_TRACE(c.name.toStdString());
        // Veresiye is looked up by rowid because it is already in odeme_sekli; Satış is added as a
        // sub-category under gider.
        const qint64 key =
            c.kind == Kind::SubCategories
                ? add(c.kind, c.name)
                : scalar(QStringLiteral("SELECT rowid FROM odeme_sekli WHERE odeme_sekli = ?"),
                         {c.name})
                      .toLongLong();
        ASSERT_GT(key, 0);
        messages.shown.clear();
        // Both rename and remove are refused, one message each, and the name stays as written.
        EXPECT_FALSE(lists.rename(c.kind, key, QStringLiteral("Başka")));
        EXPECT_FALSE(lists.remove(c.kind, key));
        EXPECT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(lists.name(c.kind, key), c.name);
    }
}

TEST_F(LookupListsTest, ADeletedGroupTakesItsDiscountRowsAlong)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp')"));
    const qint64 key = add(Kind::Groups, QStringLiteral("Restoran"));
    SnapshotModel rows;
    // Asking for a group's discounts creates its row for the one product, which the count then
    // confirms.
    lists.discounts(QStringLiteral("Restoran"), rows);
    ASSERT_EQ(count("iskonto", "grup_adi", QStringLiteral("Restoran")), 1);

    // Removing the group deletes its discount rows with it.
    ASSERT_TRUE(lists.remove(Kind::Groups, key));
    EXPECT_EQ(count("iskonto", "grup_adi", QStringLiteral("Restoran")), 0);
}

TEST_F(LookupListsTest, AGroupGetsOneEmptyDiscountRowPerProductOnce)
{
    for (const char *p : {"Su", "Çay", "Ayran", "İçecek"})
        exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES (?)"), {QString::fromUtf8(p)});
    add(Kind::Groups, QStringLiteral("Otel"));
    // A row for another group, which choosing Otel must neither duplicate nor change.
    exec(
        QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi, fiyat) VALUES ('Su', 'Ev', '5')"));

    SnapshotModel rows;
    lists.discounts(QStringLiteral("Otel"), rows);
    QStringList products;
    for (int r = 0; r < rows.rowCount(); ++r) {
        products << rows.value(r, QStringLiteral("urun_adi")).toString();
        EXPECT_TRUE(rows.value(r, QStringLiteral("fiyat")).toString().isEmpty());
    }
    // Ç and İ are placed by Turkish alphabet order; by code point both would sort after Su.
    EXPECT_EQ(products, (QStringList{QStringLiteral("Ayran"), QStringLiteral("Çay"),
                                     QStringLiteral("İçecek"), QStringLiteral("Su")}));

    // Row 0 is Ayran; its %10 must survive the next discounts() call, which adds no row for a
    // product that already has one.
    ASSERT_TRUE(
        lists.setDiscount(rows.value(0, QStringLiteral("id")).toLongLong(), QStringLiteral("%10")));
    lists.discounts(QStringLiteral("Otel"), rows);
    EXPECT_EQ(count("iskonto", "grup_adi", QStringLiteral("Otel")), 4);
    EXPECT_EQ(rows.value(0, QStringLiteral("fiyat")).toString(), QStringLiteral("%10"));
    // A product added later gets its row on the next choosing, the others none.
    exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('Bardak Su')"));
    lists.discounts(QStringLiteral("Otel"), rows);
    // Called twice: the first call adds the Bardak Su row and the second adds nothing, so the
    // count is 5, not 6.
    lists.discounts(QStringLiteral("Otel"), rows);
    EXPECT_EQ(count("iskonto", "grup_adi", QStringLiteral("Otel")), 5);
    EXPECT_EQ(count("iskonto", "fiyat", QStringLiteral("%10")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM iskonto WHERE grup_adi = 'Ev' AND "
                                    "urun_adi = 'Su'")),
              1);
}

// Exactly what the price rule reads as typed is accepted; the rest is refused before it could
// silently give no discount or a wrong one.
TEST(LookupListsDiscount, AcceptsWhatThePriceRuleReads)
{
    struct Case
    {
        const char *text;
        double priceOf100; // what 100 TL becomes; < 0: refused
    };
    // Worked: %5 takes 5 percent off (100 to 95), a plain number takes that many lira off (10
    // gives 90, 2,5 gives 97.5), either decimal mark and a trailing TL are read, and a percent
    // must be a whole number from 0 to 100.
    const Case cases[] = {
        {"", 100},   {"10", 90},  {"2,5", 97.5}, {"2.5", 97.5},  {"%5", 95},   {"%100", 0},
        {"% 5", 95}, {"%0", 100}, {"10 TL", 90}, {"%12,5", -1},  {"%101", -1}, {"%", -1},
        {"%-5", -1}, {"-5", -1},  {"abc", -1},   {"123456", -1}, {"%5%", -1},  {"5x", -1},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // An empty problem string means the text is accepted; only then is the rule applied to 100
        // lira.
        const QString problem = LookupLists::discountProblem(text);
        if (c.priceOf100 < 0) {
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(DataRoutines::applyDiscount(Money::lira(100), text).toDouble(), c.priceOf100);
    }
}

TEST_F(LookupListsTest, ARefusedDiscountIsNotStored)
{
    exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('Su')"));
    SnapshotModel rows;
    // With Su as the only product, the one row and row 0 are Su's.
    lists.discounts(QStringLiteral("Ev"), rows);
    const qint64 id = rows.value(0, QStringLiteral("id")).toLongLong();
    ASSERT_TRUE(lists.setDiscount(id, QStringLiteral("%5")));
    // 150 lies outside 0 to 100, so it is refused with one message and the stored %5 stays.
    EXPECT_FALSE(lists.setDiscount(id, QStringLiteral("%150")));
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Uyarı|Yüzde 0 ile 100 arasında olmalıdır.")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT fiyat FROM iskonto WHERE id = ?"), {id}).toString(),
              QStringLiteral("%5"));
}

TEST_F(LookupListsTest, AMovedSubCategoryTakesItsCashRowsAlong)
{
    const qint64 yakit = add(Kind::SubCategories, QStringLiteral("Yakıt"));
    const qint64 kira = add(Kind::SubCategories, QStringLiteral("Kira"));
    // Three cash rows under Gider: two for Yakıt, one for Kira.
    for (const char *k : {"Yakıt", "Yakıt", "Kira"})
        exec(QStringLiteral("INSERT INTO gelir_gider (ana_kategori, kategori) VALUES ('Gider', ?)"),
             {QString::fromUtf8(k)});

    // The move rewrites ana_kategori on Yakıt's two cash rows, so Gelir counts 2 while Kira's row
    // stays under Gider.
    ASSERT_TRUE(lists.moveSub(yakit, gelir));
    EXPECT_EQ(names(Kind::SubCategories, gelir), QStringList{QStringLiteral("Yakıt")});
    EXPECT_EQ(names(Kind::SubCategories, gider), QStringList{QStringLiteral("Kira")});
    EXPECT_EQ(count("gelir_gider", "ana_kategori", QStringLiteral("Gelir")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ana_kategori FROM gelir_gider WHERE kategori = 'Kira'"))
                  .toString(),
              QStringLiteral("Gider"));
    Q_UNUSED(kira);

    // A failure half way leaves the category where it was.
    exec(QStringLiteral("CREATE TRIGGER bozuk BEFORE UPDATE ON gelir_gider BEGIN SELECT "
                        "RAISE(ABORT, 'disk dolu'); END"));
    // The trigger blocks every update of gelir_gider, so moveSub throws and Yakıt must still be
    // listed under gelir.
    EXPECT_THROW(lists.moveSub(yakit, gider), DbError);
    EXPECT_EQ(names(Kind::SubCategories, gelir), QStringList{QStringLiteral("Yakıt")});
}

TEST_F(LookupListsTest, AMainCategoryWithSubCategoriesIsNotDeleted)
{
    add(Kind::SubCategories, QStringLiteral("Yakıt"));
    // Refused with the number of sub-categories under gider (1); gelir has none, so its removal
    // goes through.
    EXPECT_FALSE(lists.remove(Kind::MainCategories, gider));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral(
                                  "Uyarı|Bu ana kategori 1 alt kategoride kayıtlı; silinemez.")});
    EXPECT_TRUE(lists.remove(Kind::MainCategories, gelir));
}

} // namespace
