/*
 * Checks the Cheques register of cheques and bonds over a fixture of seven rows, A to G, whose
 * dates are stored as dd.MM.yyyy texts spanning a new year. Search joins every filter given: due
 * and transaction ranges, kind, direction, a state prefix or a chosen list of states. It orders by
 * real dates, numbers or Turkish text order, with ties in order of entry. Entries are validated
 * before anything is written, and edits keep unchanged and unlisted values. reportSelection copies
 * the listed row numbers into rapor_suz, which the cek_senet report then prints.
 */
#include "cash/Cheques.h"
#include "TestDb.h"
#include "data/Limits.h"
#include "reports/ReportBuilder.h"

using namespace zozir;
using namespace zozir::test;

namespace {

using Kind = Cheques::Kind;
using Direction = Cheques::Direction;

// Takes day, month, year, so the cases read like the stored texts.
QDate day(int d, int m, int y)
{
    return QDate(y, m, d);
}

} // namespace

// Seven cheques and bonds over the turn of the year. Their due dates, read as texts, would sort
// 01.08.2025 first and 31.07.2025 last.
class ChequesTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        struct Seed
        {
            const char *evrak, *islem, *vade, *cinsi, *turu, *durum;
            double tutar;
        };
        // Rows go in as A to G, and ties in any order follow this sequence. C's due date
        // 01.08.2025 would sort first as text, but it falls between 31.07 and 25.08 as a date.
        const Seed seeds[] = {
            {"A", "05.06.2025", "10.07.2025", "Çek", "Alınan (Alacak)", "Portföyde", 1000},
            {"B", "20.06.2025", "31.07.2025", "Senet", "Alınan (Alacak)", "Tahsil Edildi", 900},
            {"C", "01.07.2025", "01.08.2025", "Çek", "Alınan (Alacak)", "Portföyde", 10000},
            {"D", "15.06.2025", "15.07.2025", "Çek", "Verilen (Borç)", "Ödendi", 2500},
            {"E", "28.12.2025", "05.01.2026", "Senet", "Verilen (Borç)", "Portföyde", 300},
            {"F", "02.01.2026", "20.12.2025", "Çek", "Alınan (Alacak)", "Karşılıksız", 50},
            {"G", "25.06.2025", "25.08.2025", "Çek", "Alınan (Alacak)", "Bankaya Verildi", 75},
        };
        for (const Seed &s : seeds)
            exec(QStringLiteral("INSERT INTO cek_senet (evrak_no, islem_tarihi, vade_tarihi, "
                                "cinsi, turu, durum, tutar, cirolu) VALUES (?, ?, ?, ?, ?, ?, "
                                "?, 'False')"),
                 {QString::fromUtf8(s.evrak), QString::fromUtf8(s.islem), QString::fromUtf8(s.vade),
                  QString::fromUtf8(s.cinsi), QString::fromUtf8(s.turu), QString::fromUtf8(s.durum),
                  s.tutar});
    }

    Cheques cheques() const { return Cheques(db()); }

    // Joins document numbers with commas, so a whole result and its order compare as one string.
    static QString listed(const QList<Cheques::Row> &rows)
    {
        QStringList out;
        for (const Cheques::Row &r : rows)
            out << r.evrakNo;
        return out.join(QLatin1Char(','));
    }
    QString search(const Cheques::Criteria &c) { return listed(cheques().search(c)); }
    QString search(const Cheques::Criteria &c, const Cheques::Sort &s)
    {
        return listed(cheques().search(c, s));
    }
    // Looks up the number the database assigned to a document, since the seeds do not fix it.
    qint64 noOf(const char *evrak)
    {
        return scalar(QStringLiteral("SELECT sira_no FROM cek_senet WHERE evrak_no = ?"),
                      {QString::fromUtf8(evrak)})
            .toLongLong();
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

// Every filter of the bar alone and together; the transaction date orders the result, newest
// first, across the turn of the year.
TEST_F(ChequesTest, FiltersJoinedAndOrderedByTransactionDate)
{
    // Takes the criteria by value and returns the changed copy, so a due range can be layered onto
    // another criteria set such as june.
    auto vade = [](Cheques::Criteria c, QDate from, QDate to) {
        c.byVadeTarihi = true;
        c.vadeFrom = from;
        c.vadeTo = to;
        return c;
    };
    auto islem = [](Cheques::Criteria c, QDate from, QDate to) {
        c.byIslemTarihi = true;
        c.islemFrom = from;
        c.islemTo = to;
        return c;
    };
    auto with = [](auto set) {
        Cheques::Criteria c;
        set(c);
        return c;
    };
    const Cheques::Criteria received = with([](auto &c) { c.direction = Direction::Received; });
    const Cheques::Criteria given = with([](auto &c) { c.direction = Direction::Given; });
    const Cheques::Criteria bonds = with([](auto &c) { c.kind = Kind::Bond; });
    const Cheques::Criteria cheque = with([](auto &c) { c.kind = Kind::Cheque; });
    const Cheques::Criteria june = islem({}, day(1, 6, 2025), day(30, 6, 2025));

    const struct
    {
        const char *name;
        Cheques::Criteria criteria;
        const char *expected;
    } cases[] = {
        {"nothing given: all", {}, "F,E,C,G,B,D,A"},
        {"receivables due in July", vade(received, day(1, 7, 2025), day(31, 7, 2025)), "B,A"},
        {"due range over the new year", vade({}, day(20, 12, 2025), day(10, 1, 2026)), "F,E"},
        {"a one-day range is inclusive", vade({}, day(1, 8, 2025), day(1, 8, 2025)), "C"},
        {"transaction date in June", june, "G,B,D,A"},
        {"both ranges apply", vade(june, day(1, 7, 2025), day(31, 7, 2025)), "B,D,A"},
        {"payables", given, "E,D"},
        {"bonds", bonds, "E,B"},
        {"cheques given", with([](auto &c) {
             c.kind = Kind::Cheque;
             c.direction = Direction::Given;
         }),
         "D"},
        {"cheques", cheque, "F,C,G,D,A"},
        {"state begins with, any case", with([](auto &c) { c.durum = QStringLiteral("PORT"); }),
         "E,C,A"},
        {"Turkish capitals fold", with([](auto &c) { c.durum = QStringLiteral("karşılık"); }), "F"},
        {"a wildcard is a letter", with([](auto &c) { c.durum = QStringLiteral("%"); }), ""},
        {"special choice: either state", with([](auto &c) {
             c.specialChoice = true;
             c.statuses = {QStringLiteral("Ödendi"), QStringLiteral("Karşılıksız")};
         }),
         "F,D"},
        {"special choice wins over the typed text", with([](auto &c) {
             c.durum = QStringLiteral("Port");
             c.specialChoice = true;
             c.statuses = {QStringLiteral("Tahsil Edildi")};
         }),
         "B"},
        {"special choice with nothing chosen", with([](auto &c) { c.specialChoice = true; }), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(search(c.criteria).toStdString(), c.expected) << c.name;
}

// Clicking a title orders by that column: dates as dates, amounts as numbers, texts in Turkish
// order; ties in the order of entry.
TEST_F(ChequesTest, OrderByAnyColumn)
{
    using Column = Cheques::Column;
    const struct
    {
        Column column;
        bool descending;
        const char *expected;
    } cases[] = {
        {Column::VadeTarihi, false, "A,D,B,C,G,F,E"},  {Column::VadeTarihi, true, "E,F,G,C,B,D,A"},
        {Column::IslemTarihi, false, "A,D,B,G,C,E,F"}, {Column::Tutar, true, "C,D,A,B,E,G,F"},
        {Column::Durum, false, "G,F,D,A,C,E,B"}, // Bankaya, Karşılıksız, Ödendi, Portföyde...
    };
    for (const auto &c : cases)
        EXPECT_EQ(search({}, {c.column, c.descending}).toStdString(), c.expected)
            << int(c.column) << (c.descending ? " desc" : " asc");
}

TEST_F(ChequesTest, StatusesInTurkishOrder)
{
    // Includes Ciro Edildi and İade Edildi, which no seeded row holds. İ sorts before K and Ö
    // before P.
    EXPECT_EQ(cheques().statuses().join(QLatin1Char(',')).toStdString(),
              "Bankaya Verildi,Ciro Edildi,İade Edildi,Karşılıksız,Ödendi,Portföyde,Tahsil Edildi");
}

// What the entry dialog may store: dates that are days, amounts as Money reads them. A refusal
// names its field and writes nothing.
TEST_F(ChequesTest, EntriesCheckedBeforeAnythingIsWritten)
{
    // Row count before the refusals, compared afterwards to show that nothing was inserted.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM cek_senet"));
    const struct
    {
        const char *islem, *vade, *tutar;
        Cheques::Field field;
        const char *message;
    } refused[] = {
        {"31.02.2025", "", "", Cheques::Field::IslemTarihi,
         "İşlem tarihi geçerli bir tarih değil (gg.aa.yyyy)."},
        {"", "15.07.25", "", Cheques::Field::VadeTarihi,
         "Vade tarihi geçerli bir tarih değil (gg.aa.yyyy)."},
        {"", "15/07/2025", "", Cheques::Field::VadeTarihi,
         "Vade tarihi geçerli bir tarih değil (gg.aa.yyyy)."},
        {"01.07.2025", "15..07.202", "100", Cheques::Field::VadeTarihi,
         "Vade tarihi geçerli bir tarih değil (gg.aa.yyyy)."},
        {"", "", "12,3,4", Cheques::Field::Tutar, "Geçerli bir tutar giriniz."},
        {"", "", "on bin", Cheques::Field::Tutar, "Geçerli bir tutar giriniz."},
        {"", "", ",", Cheques::Field::Tutar, "Geçerli bir tutar giriniz."},
        {"", "", "1.000.000.000", Cheques::Field::Tutar,
         "Tutar en fazla 999.999.999,99 TL olabilir."},
    };
    for (const auto &r : refused) {
        Cheques::Entry e;
        e.islemTarihi = QString::fromUtf8(r.islem);
        e.vadeTarihi = QString::fromUtf8(r.vade);
        e.tutar = QString::fromUtf8(r.tutar);
        e.cinsi = Cheques::Cek;
        e.turu = Cheques::Alinan;
        const Cheques::SaveResult added = cheques().add(e);
        EXPECT_FALSE(added.saved) << r.islem << r.vade << r.tutar;
        EXPECT_EQ(added.field, r.field) << r.islem << r.vade << r.tutar;
        EXPECT_EQ(added.message.toStdString(), r.message);
        // Updating A with the same bad entry is refused with the same message, and A's stored date
        // stays 05.06.2025.
        const Cheques::SaveResult updated = cheques().update(noOf("A"), e);
        EXPECT_FALSE(updated.saved);
        EXPECT_EQ(updated.message, added.message);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cek_senet")), before);
    EXPECT_EQ(cheques().row(noOf("A"))->islemTarihi, QStringLiteral("05.06.2025"));

    // Accepted amounts and dates, as stored; no amount stays no amount.
    const struct
    {
        const char *tutar;
        QVariant stored;
    } accepted[] = {
        {"1.250,50", 1250.5}, {"1250,5", 1250.5},
        {" 0,0001 ", 0.0001}, {"999.999.999,99", 999999999.99},
        {"", QVariant()},
    };
    for (const auto &a : accepted) {
        Cheques::Entry e;
        e.islemTarihi = QStringLiteral("15.12.2026");
        e.vadeTarihi = QStringLiteral(" 15.07.2027 ");
        e.tutar = QString::fromUtf8(a.tutar);
        e.cinsi = Cheques::Senet;
        e.turu = Cheques::Verilen;
        const Cheques::SaveResult r = cheques().add(e);
        ASSERT_TRUE(r.saved) << a.tutar << r.message.toStdString();
        const auto row = cheques().row(r.siraNo);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->tutar.isNull(), a.stored.isNull()) << a.tutar;
        if (!a.stored.isNull())
            EXPECT_EQ(Money::fromVariant(row->tutar), Money::fromVariant(a.stored)) << a.tutar;
        // The due date is stored trimmed of its surrounding spaces.
        EXPECT_EQ(row->vadeTarihi, QStringLiteral("15.07.2027"));
        EXPECT_EQ(row->cinsi, Cheques::Senet);
        EXPECT_EQ(row->turu, Cheques::Verilen);
    }
    // The register writes nothing into the cash book.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")), 0);
}

// An edit stores what the dialog holds: the kind and direction stay unless changed, an
// endorsement is the tick and the two names, the state a value of the list.
TEST_F(ChequesTest, EditKeepsWhatIsNotChanged)
{
    const qint64 no = noOf("D");
    // Round-trips D through entryOf and update, which must change nothing.
    const Cheques::Row before = *cheques().row(no);
    ASSERT_TRUE(cheques().update(no, Cheques::entryOf(before)).saved);
    Cheques::Row after = *cheques().row(no);
    EXPECT_EQ(after.cinsi, QStringLiteral("Çek"));
    EXPECT_EQ(after.turu, QStringLiteral("Verilen (Borç)"));
    EXPECT_EQ(after.islemTarihi, before.islemTarihi);
    EXPECT_EQ(after.vadeTarihi, before.vadeTarihi);
    EXPECT_EQ(Money::fromVariant(after.tutar), Money::lira(2500));

    // A kind and direction the lists do not offer (an older row) are kept as stored.
    exec(QStringLiteral("UPDATE cek_senet SET turu = 'Firma Çeki' WHERE sira_no = ?"), {no});
    ASSERT_TRUE(cheques().update(no, Cheques::entryOf(*cheques().row(no))).saved);
    EXPECT_EQ(cheques().row(no)->turu, QStringLiteral("Firma Çeki"));

    // Endorsed on: the tick, the names, the state.
    Cheques::Entry e = Cheques::entryOf(*cheques().row(noOf("A")));
    e.cirolu = true;
    e.ciroEden = QStringLiteral("ÖZKARDEŞLER TÜP & SU");
    e.ciroEdilen = QStringLiteral("GAZ DOLUM A.Ş.");
    e.durum = QStringLiteral("Ciro Edildi");
    ASSERT_TRUE(cheques().update(noOf("A"), e).saved);
    after = *cheques().row(noOf("A"));
    EXPECT_TRUE(after.cirolu);
    // The endorsement flag is stored as the text 'True', like the seeds' 'False'.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT cirolu FROM cek_senet WHERE evrak_no = 'A'")).toString(),
        QStringLiteral("True"));
    EXPECT_EQ(after.ciroEdilen, QStringLiteral("GAZ DOLUM A.Ş."));
    EXPECT_EQ(after.durum, QStringLiteral("Ciro Edildi"));
    EXPECT_EQ(after.cinsi, QStringLiteral("Çek"));
    Cheques::Criteria endorsed;
    endorsed.durum = QStringLiteral("ciro");
    // The new state is found by the "ciro" prefix.
    EXPECT_EQ(search(endorsed), QStringLiteral("A"));

    // The note under the list.
    cheques().setNote(noOf("A"), QStringLiteral("Elden teslim"));
    EXPECT_EQ(cheques().row(noOf("A"))->aciklama, QStringLiteral("Elden teslim"));

    // A row deleted meanwhile is not written back.
    exec(QStringLiteral("DELETE FROM cek_senet WHERE evrak_no = 'B'"));
    // No row has number 999, so the update is refused with a message. The count of 6 reflects only
    // B's deletion.
    const Cheques::SaveResult gone = cheques().update(999, e);
    EXPECT_FALSE(gone.saved);
    EXPECT_FALSE(gone.message.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cek_senet")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gelir_gider")), 0);
}

TEST_F(ChequesTest, DeleteTakesOneRow)
{
    const qint64 no = noOf("C");
    // The second removal of the same number returns false, and C no longer appears in the list.
    EXPECT_TRUE(cheques().remove(no));
    EXPECT_FALSE(cheques().row(no).has_value());
    EXPECT_FALSE(cheques().remove(no));
    EXPECT_EQ(search({}).toStdString(), "F,E,G,B,D,A");
}

// "Rapor Yazdır" hands over the listed rows in list order; the report prints exactly them,
// payables and receivables apart with a total each.
TEST_F(ChequesTest, ReportPrintsTheListedRows)
{
    Cheques::Criteria july;
    july.byVadeTarihi = true;
    july.vadeFrom = day(1, 7, 2025);
    july.vadeTo = day(31, 7, 2025);
    const QList<Cheques::Row> rows = cheques().search(july);
    ASSERT_EQ(listed(rows), QStringLiteral("B,D,A"));
    // Writes the listed rows' numbers into rapor_suz in list order, and returns the name of the
    // report to open.
    EXPECT_EQ(cheques().reportSelection(rows), QStringLiteral("cek_senet"));
    QStringList handed;
    for (const QSqlRecord &r : this->rows(QStringLiteral("SELECT abone_no FROM rapor_suz "
                                                         "ORDER BY rowid")))
        handed << QString::number(r.value(0).toLongLong());
    EXPECT_EQ(handed, (QStringList{QString::number(noOf("B")), QString::number(noOf("D")),
                                   QString::number(noOf("A"))}));

    QString error;
    // Empty SQL makes the report use its own selection. Its 3 rows show that only the handed-over
    // rows are printed.
    const auto doc = ReportBuilder(db()).document(QStringLiteral("cek_senet"), {}, {}, &error);
    ASSERT_TRUE(doc.has_value()) << error.toStdString();
    EXPECT_EQ(doc->rows, 3);
    // Columns are found by caption, so the checks do not depend on column positions.
    const int evrak = int(doc->captions.indexOf(QStringLiteral("Evrak No")));
    const int vadeCol = int(doc->captions.indexOf(QStringLiteral("Vade Tar.")));
    ASSERT_GE(evrak, 0);
    ASSERT_GE(vadeCol, 0);
    QStringList printed;
    // Flattens headings, rows as "number due-date", and group totals marked with '='.
    for (const auto &l : doc->lines) {
        if (l.kind == ReportDocument::Line::Kind::Heading)
            printed << l.text;
        else if (l.kind == ReportDocument::Line::Kind::Row)
            printed << l.cells.value(evrak) + QLatin1Char(' ') + l.cells.value(vadeCol);
        else if (l.kind == ReportDocument::Line::Kind::GroupTotal)
            printed << QStringLiteral("=") + l.cells.join(QString()).trimmed();
    }
    const QString text = printed.join(QLatin1Char('|'));
    // Receivables (Alınan) before payables (Verilen), the list's order inside each.
    EXPECT_TRUE(text.contains(QStringLiteral("B 31.07.2025|A 10.07.2025"))) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("A 10.07.2025")),
              text.indexOf(QStringLiteral("D 15.07.2025")));
    // 1.900,00 is the receivables total, B's 900 plus A's 1000. 2.500,00 is D alone among the
    // payables.
    EXPECT_TRUE(text.contains(QStringLiteral("1.900,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2.500,00"))) << text.toStdString();

    // An empty list hands over nothing.
    cheques().reportSelection({});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM rapor_suz")), 0);
}
