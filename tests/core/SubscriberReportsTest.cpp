/*
 * Checks the subscriber report logic, and one sales grouping, against a prepared database. Each
 * test seeds rows through the fixture helpers (exec, cash, receipt, sale, addSubscriber) and then
 * calls a SubscriberReports or SalesReports method. It checks the returned report name or
 * ViewerReport file, and then one of three things: the parameter row read by rapor, the work
 * tables read by cari and rapor_suz, or the rows that the returned SQL yields through column and
 * document. Later calls in a test are expected to overwrite the parameters and tables left by
 * earlier ones, so the order of calls inside a test matters.
 */
#include "reports/SubscriberReports.h"
#include "ReportLogicFixture.h"
#include "data/Obscure.h"
#include "reports/SalesReports.h"

#include <functional>

namespace zozir::test {
namespace {

// ---- the supplier statements ---------------------------------------------------------------

TEST_F(ReportLogicTest, SupplierStatementListsPaymentsAsCreditAndReceiptsAsDebit)
{
    // A leftover row for firm 99 that the expected list lacks, so the statement must empty cari
    // before filling it.
    exec(QStringLiteral("INSERT INTO cari (abone_no, aciklama) VALUES (99, 'eski')"));
    cash(7, 100, QStringLiteral("TL"), QStringLiteral("2026-12-01"));
    // Firm 8's rows, here and below, must stay out of firm 7's statement.
    cash(8, 999, QStringLiteral("TL"), QStringLiteral("2026-12-01")); // another firm
    cash(7, 50.5, QStringLiteral("TL"), QStringLiteral("2026-12-05"));
    // The fourth and fifth values become the "FaNo:" and "İrNo:" parts of the text, and each part
    // is dropped when its value is empty.
    receipt(7, 10, QStringLiteral("12 Kg Tüp"), QStringLiteral("F1"), QStringLiteral("I1"), 1180,
            QStringLiteral("2026-12-02"));
    // The quantity 2.5 is written as "2,5" in the text, while a paid amount such as 50.5 keeps its
    // dot.
    receipt(7, 2.5, QStringLiteral("Su"), {}, {}, 30, QStringLiteral("2026-12-03"));
    receipt(7, 3, QStringLiteral("Damacana"), {}, QStringLiteral("I9"), 45,
            QStringLiteral("2026-12-04"));
    receipt(7, 4, QStringLiteral("Tüp"), QStringLiteral("F2"), {}, 80,
            QStringLiteral("2026-12-06"));
    receipt(8, 1, QStringLiteral("Tüp"), {}, {}, 20, QStringLiteral("2026-12-06"));

    // The detail flag is stored as the text "True" or "False" rather than as a number.
    EXPECT_EQ(subscriberReports.supplierStatement(QStringLiteral("7"), true),
              QStringLiteral("cari_aylik"));
    EXPECT_EQ(rapor("abone_no"), QStringLiteral("7"));
    EXPECT_EQ(rapor("detay"), QStringLiteral("True"));
    // Each row reads firm|debit|credit|text|day, with blanks for empty cells. Payments sit in the
    // credit column with the text "Borç Ödeme" and receipts sit in the debit column. The list is
    // compared in order, so all payments are expected before all receipts whatever their days.
    EXPECT_EQ(cari(), (QStringList{
                          QStringLiteral("7||100|Borç Ödeme|2026-12-01"),
                          QStringLiteral("7||50.5|Borç Ödeme|2026-12-05"),
                          QStringLiteral("7|1180||10 X 12 Kg Tüp  FaNo:F1  İrNo:I1|2026-12-02"),
                          QStringLiteral("7|30||2,5 X Su|2026-12-03"),
                          QStringLiteral("7|45||3 X Damacana  İrNo:I9|2026-12-04"),
                          QStringLiteral("7|80||4 X Tüp  FaNo:F2|2026-12-06"),
                      }));

    // A number box without a number names no supplier: an empty statement.
    subscriberReports.supplierStatement(QString(), false);
    // The second call must also clear the first call's number, flag and rows.
    EXPECT_EQ(rapor("abone_no"), QString());
    EXPECT_EQ(rapor("detay"), QStringLiteral("False"));
    EXPECT_TRUE(cari().isEmpty());
}

// The rows carry no currency column, so firm 7's two cash sums are told apart only by their
// amounts.
TEST_F(ReportLogicTest, AllFirmsSumsPerFirmAndCurrencySkippingRowsWithoutAFirm)
{
    cash(7, 100, QStringLiteral("TL"), QStringLiteral("2026-12-01"));
    cash(7, 50, QStringLiteral("TL"), QStringLiteral("2026-12-02"));
    cash(7, 20, QStringLiteral("EUR"), QStringLiteral("2026-12-02"));
    // The integer 0, the text "0", an empty text and null each count as no firm, and all four rows
    // must be skipped.
    cash(0, 500, QStringLiteral("TL"), QStringLiteral("2026-12-02"));
    cash(QStringLiteral("0"), 500, QStringLiteral("TL"), QStringLiteral("2026-12-02"));
    cash(QString(), 500, QStringLiteral("TL"), QStringLiteral("2026-12-02"));
    cash(QVariant(), 500, QStringLiteral("TL"), QStringLiteral("2026-12-02"));
    receipt(7, 1, QStringLiteral("Tüp"), {}, {}, 300, QStringLiteral("2026-12-01"));
    receipt(7, 1, QStringLiteral("Tüp"), {}, {}, 200, QStringLiteral("2026-12-01"));
    // A receipt with a null amount still yields a row for firm 9, summed as 0.
    receipt(9, 1, QStringLiteral("Tüp"), {}, {}, QVariant(), QStringLiteral("2026-12-01"));
    receipt(0, 1, QStringLiteral("Tüp"), {}, {}, 700, QStringLiteral("2026-12-01"));
    receipt(QString(), 1, QStringLiteral("Tüp"), {}, {}, 700, QStringLiteral("2026-12-01"));

    EXPECT_EQ(subscriberReports.allFirms(), QStringLiteral("tum_firmalar"));
    // Sorted because only the sums are checked, not their order.
    QStringList got = cari();
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("7|500|||"), QStringLiteral("7||150||"),
                                QStringLiteral("7||20||"), QStringLiteral("9|0|||")}));
}

// ---- "Aktif / Pasif Aboneler" ---------------------------------------------------------------

TEST_F(ReportLogicTest, ActivityMarksEverySubscriberOfTheListInItsOrder)
{
    // The period crosses a year boundary: 31.12.2026 to 01.01.2027, both days in full.
    const QDate first(2026, 12, 31);
    // Sale times test both ends. 23:59:59 on the day before the start falls outside, while
    // 23:59:59 on the last day falls inside.
    const QDate last(2027, 1, 1);
    sale(1, QStringLiteral("2026-12-30 23:59:59"));
    sale(2, QStringLiteral("2026-12-31"));
    sale(3, QStringLiteral("2027-01-01 23:59:59"));
    sale(4, QStringLiteral("2027-01-02"));
    // Subscriber 5's sale is in the period but is not delivered, so it must not count.
    sale(5, QStringLiteral("2027-01-01"), QStringLiteral("H")); // not delivered
    // Calls store the day as dd.MM.yyyy text, unlike the ISO times of the sales.
    auto call = [this](int no, const char *day) {
        exec(QStringLiteral("INSERT INTO arayanlar (zaman, saat, abone_no) VALUES (?, '10:00', ?)"),
             {QString::fromLatin1(day), QString::number(no)});
    };
    call(1, "30.12.2026");
    call(2, "31.12.2026");
    call(3, "01.01.2027");
    call(4, "02.01.2027");
    // Subscriber 5's call matches the period's day and month, so the year must be compared too for
    // it to stay inactive.
    call(5, "01.01.2026"); // the same day and month a year before
    // Not in number order: the marks must follow this order.
    const QList<int> list = {3, 1, 2, 5, 4};
    auto marks = [this] {
        QStringList out;
        for (const QSqlRecord &r :
             rows(QStringLiteral("SELECT abone_no, aktif_mi FROM rapor_suz ORDER BY rowid")))
            out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
        return out;
    };
    // Only subscribers 2 and 3 have a delivered sale or a call inside the period, so only they get
    // 1.
    const QStringList expected = {QStringLiteral("3:1"), QStringLiteral("1:0"),
                                  QStringLiteral("2:1"), QStringLiteral("5:0"),
                                  QStringLiteral("4:0")};

    EXPECT_EQ(subscriberReports.activity(list, SubscriberReports::Activity::Sales, first, last),
              QStringLiteral("aboneler_suz1"));
    EXPECT_EQ(marks(), expected);
    // Calls give the same marks as sales, and the list is not doubled, so each run replaces
    // rapor_suz rather than adding to it.
    subscriberReports.activity(list, SubscriberReports::Activity::Calls, first, last);
    EXPECT_EQ(marks(), expected);
    // Neither chosen: the report runs on an empty list.
    EXPECT_EQ(subscriberReports.activity(list, SubscriberReports::Activity::None, first, last),
              QStringLiteral("aboneler_suz1"));
    // The same report name comes back, but with no rows.
    EXPECT_TRUE(marks().isEmpty());
}

// ---- viewer queries --------------------------------------------------------------------------

TEST_F(ViewerQueryTest, SubscriberQueriesTakeBothEndDaysInFull)
{
    using C = SubscriberReports::Criterion;
    // One viewer query: the trace name, how to build it for a period, the expected file, and the
    // names expected for the dated and the undated runs.
    struct Case
    {
        const char *name;
        std::function<ViewerReport(const ReportPeriod &)> build;
        QString file;
        QStringList inPeriod;
        QStringList always;
    };
    // A1–A4 are the subscribers the Active case keeps, and A11–A14 the ones the Deleted case
    // keeps. The lists for the dated runs hold just those numbered 2 and 3 of each set.
    const QStringList active = {"A2", "A3"};
    const QStringList deleted = {"A12", "A13"};
    const QStringList allActive = {"A1", "A2", "A3", "A4"};
    const QStringList everyone = {"A1", "A11", "A12", "A13", "A14", "A2", "A3", "A4"};
    // Wraps subscribers(c, p) so each criterion fits the same build signature as topEarners and
    // orderedSubscribers.
    auto criterion = [this](C c) {
        return [this, c](const ReportPeriod &p) { return subscriberReports.subscribers(c, p); };
    };
    const Case cases[] = {
        // One row per subscriber: subscriber 1's waiting line makes no second row.
        {"Mahalle",
         criterion(C::Neighbourhood),
         "mahalle_abone.rpt",
         {"A12", "A13", "A2", "A3"},
         everyone},
        {"Grup", criterion(C::Group), "grup_abone.rpt", {"A12", "A13", "A2", "A3"}, everyone},
        {"Ödeme Yeri",
         criterion(C::PaymentPlace),
         "odeme_abone.rpt",
         {"A12", "A13", "A2", "A3"},
         everyone},
        {"Kayıt Tarihine Göre", criterion(C::Registered), "abone_tarih.rpt", active, allActive},
        {"Aktif Olanlar", criterion(C::Active), "aktif_abone.rpt", active, allActive},
        {"Silinenler",
         criterion(C::Deleted),
         "pasif_abone.rpt",
         deleted,
         {"A11", "A12", "A13", "A14"}},
        {"En Çok Kazandıran",
         [this](const ReportPeriod &p) { return subscriberReports.topEarners(p); },
         "encok_kazandiran.rpt", active, allActive},
        {"Sipariş Almış",
         [this](const ReportPeriod &p) { return subscriberReports.orderedSubscribers(p); },
         "satis_abone.rpt", active, allActive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // first and last come from the fixture, and the dated SQL is expected to hold the days
        // '2026-11-30' and '2026-12-02'.
        const ViewerReport dated = c.build(ReportPeriod::between(first, last));
        EXPECT_EQ(dated.file, c.file);
        QStringList want = c.inPeriod;
        want.sort();
        EXPECT_EQ(column(dated.sql, QStringLiteral("adi")), want);
        // One restriction, both ends once.
        EXPECT_EQ(dated.sql.count(QStringLiteral("'2026-11-30'")), 1) << dated.sql.toStdString();
        EXPECT_EQ(dated.sql.count(QStringLiteral("'2026-12-02'")), 1) << dated.sql.toStdString();
        // With the whole history, no 2026 day may appear in the SQL at all, not even the end day
        // passed in.
        const ViewerReport whole = c.build(ReportPeriod::all(last));
        EXPECT_FALSE(whole.sql.contains(QStringLiteral("2026-"))) << whole.sql.toStdString();
        want = c.always;
        want.sort();
        EXPECT_EQ(column(whole.sql, QStringLiteral("adi")), want);
    }
    // No criterion gives an empty query rather than an unfiltered one.
    EXPECT_TRUE(subscriberReports.subscribers(C::None, ReportPeriod::all()).sql.isEmpty());
}

TEST_F(ReportLogicTest, GroupNameIsMatchedAsItIsWhateverItHolds)
{
    const QStringList groups = {QStringLiteral("Ali'nin Evi"), QStringLiteral("Ev"),
                                QStringLiteral("Evx"), QStringLiteral("E_"),
                                QStringLiteral("A\\B")};
    // Subscriber i+1 is named A(i+1) and gets groups[i], so A2 is "Ev", A3 is "Evx" and A4 is
    // "E_".
    for (int i = 0; i < groups.size(); ++i)
        addSubscriber(i + 1, {{QStringLiteral("adi"), QStringLiteral("A%1").arg(i + 1)},
                              {QStringLiteral("grup"), groups[i]}});
    struct Case
    {
        QString group;
        QStringList names;
    };
    // A match must be exact apart from letter case. "ev" finds "Ev" but not "Evx"; "_" and "%" are
    // matched as plain characters; quotes, comment marks and a newline only ever fail to match; an
    // empty group applies no filter.
    const Case cases[] = {
        {QStringLiteral("Ali'nin Evi"), {"A1"}},
        {QStringLiteral("ev"), {"A2"}}, // LIKE: letter case aside
        {QStringLiteral("E_"), {"A4"}}, // no wildcard of its own
        {QStringLiteral("E%"), {}},
        {QStringLiteral("A\\B"), {"A5"}},
        {QStringLiteral("x' OR '1'='1"), {}},
        {QStringLiteral("Ev') OR 1=1 --"), {}},
        {QStringLiteral("Ev\nx"), {}},
        {QString(), {"A1", "A2", "A3", "A4", "A5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        const ViewerReport r = subscriberReports.subscribers(SubscriberReports::Criterion::Group,
                                                             ReportPeriod::all(), c.group);
        EXPECT_EQ(column(r.sql, QStringLiteral("adi")), c.names);
    }
}

// ---- report names, parameters and files ------------------------------------------------------

TEST_F(ReportLogicTest, StatementPeriodsWrittenForTheReportProgram)
{
    // "Tüm Hareketler": from 01.01.2005 to the "Son" day.
    EXPECT_EQ(subscriberReports.customerStatement(QStringLiteral("12"),
                                                  ReportPeriod::all(QDate(2026, 12, 10))),
              QStringLiteral("abone_no"));
    // The undated form gives the report "abone_no", starting on 01.01.2005 and ending on the day
    // given to all().
    EXPECT_EQ(rapor("abone_no"), QStringLiteral("12"));
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("01.01.2005"));
    EXPECT_EQ(rapor("bitis_tarih"), QStringLiteral("10.12.2026"));
    // A bounded period switches to the "abone_no_tarihli" report and writes both ends as
    // dd.MM.yyyy.
    EXPECT_EQ(
        subscriberReports.customerStatement(
            QStringLiteral("12"), ReportPeriod::between(QDate(2026, 11, 1), QDate(2026, 11, 30))),
        QStringLiteral("abone_no_tarihli"));
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("01.11.2026"));
    EXPECT_EQ(rapor("bitis_tarih"), QStringLiteral("30.11.2026"));

    // The dealer name is stored hidden with Obscure::dealerHide, and the report must write it back
    // readable into the "mahalle" parameter.
    exec(QStringLiteral("UPDATE admin SET bayi_adi = ?"),
         {Obscure::dealerHide(QStringLiteral("YILDIZ GAZ"))});
    EXPECT_EQ(subscriberReports.carboysTaken(ReportPeriod::all(QDate(2026, 12, 10))),
              QStringLiteral("alinan_damacana"));
    EXPECT_EQ(rapor("mahalle"), QStringLiteral("YILDIZ GAZ"));
    EXPECT_EQ(rapor("aktif"), QStringLiteral("1"));
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("01.01.2005"));

    // The sales groupings: undated they cover 01.01.2005 to today.
    EXPECT_EQ(
        salesReports.grouped(Period::Daily, Grouping::Product, false, true, ReportPeriod::all()),
        QStringLiteral("satislar_gunluk_urun0"));
    // The sales grouping writes -1 as its subscriber number.
    EXPECT_EQ(rapor("abone_no"), QStringLiteral("-1"));
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("01.01.2005"));
    // ReportPeriod::all() without a day ends on the fixture's current day.
    EXPECT_EQ(rapor("bitis_tarih"), QStringLiteral("15.12.2026"));
    EXPECT_EQ(rapor("detay"), QStringLiteral("True"));
    salesReports.grouped(Period::Daily, Grouping::Product, false, false,
                         ReportPeriod::between(QDate(2026, 12, 1), QDate(2026, 12, 7)));
    EXPECT_EQ(rapor("basla_tarih"), QStringLiteral("01.12.2026"));
    EXPECT_EQ(rapor("bitis_tarih"), QStringLiteral("07.12.2026"));
    EXPECT_EQ(rapor("detay"), QStringLiteral("False"));

    // "Tüm Aboneler": the sort key of the choice.
    EXPECT_EQ(subscriberReports.allSubscribers(QStringLiteral("Özel Kod'a göre")),
              QStringLiteral("aboneler"));
    EXPECT_EQ(rapor("sirala"), QStringLiteral("kod"));
    EXPECT_EQ(subscriberReports.allSubscribers(QString()), QString());
}

// ---- the figures ---------------------------------------------------------------------------

// "En Çok Kazandıran Aboneler": one row per subscriber, the one who brought most first, from his
// delivered products only.
TEST_F(SalesFiguresTest, TopEarnersComeHighestFirst)
{
    // twoMonths, Total, Units, Received and Open are fixture values.
    const ViewerReport report = subscriberReports.topEarners(twoMonths);
    const ReportDocument doc = document(report.file, report.sql);
    // Ordered by amount: 2600 before 2550 before 960, with thousands marked by '.' and decimals by
    // ','.
    EXPECT_EQ(rowCells(doc, QStringLiteral("abone_no")),
              (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(rowCells(doc, QStringLiteral("kdv_tutar")),
              (QStringList{QStringLiteral("2.600,00"), QStringLiteral("2.550,00"),
                           QStringLiteral("960,00")}));
    // The grand totals equal the fixture totals, so no subscriber's amount is counted twice.
    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("kdv_tutar")), Total);
    EXPECT_DOUBLE_EQ(grandTotal(doc, QStringLiteral("miktar")), Units);
    // A month of its own: only what was delivered in it.
    const ViewerReport october =
        subscriberReports.topEarners(ReportPeriod::between(QDate(2026, 10, 1), QDate(2026, 10, 31)));
    // Subscriber 1 drops from 2550 to 1700 and the smallest from 960 to 360, so 850 and 600 of
    // their two-month amounts fall outside October.
    EXPECT_EQ(rowCells(document(october.file, october.sql), QStringLiteral("kdv_tutar")),
              (QStringList{QStringLiteral("2.600,00"), QStringLiteral("1.700,00"),
                           QStringLiteral("360,00")}));
}

// The subscriber lists show each subscriber once, whatever number of lines he has.
TEST_F(SalesFiguresTest, SubscriberListsShowEachSubscriberOnce)
{
    using C = SubscriberReports::Criterion;
    const ViewerReport quarter = subscriberReports.subscribers(C::Neighbourhood, ReportPeriod::all());
    const ReportDocument q = document(quarter.file, quarter.sql);
    // Here the order 1, 3, 2 does not follow the amounts 2550, 2600, 960, so this list is not
    // ranked by earnings.
    EXPECT_EQ(rowCells(q, QStringLiteral("abone_no")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(rowCells(q, QStringLiteral("kdv_tutar")),
              (QStringList{QStringLiteral("2.550,00"), QStringLiteral("2.600,00"),
                           QStringLiteral("960,00")}));
    // Received and open totals also equal the fixture totals, which shows that a subscriber with
    // several lines adds nothing twice.
    EXPECT_DOUBLE_EQ(grandTotal(q, QStringLiteral("kdv_tutar")), Total);
    EXPECT_DOUBLE_EQ(grandTotal(q, QStringLiteral("alinan")), Received);
    EXPECT_DOUBLE_EQ(grandTotal(q, QStringLiteral("kalan")), Open);

    // By payment place: the state of each subscriber's latest order.
    const ViewerReport place = subscriberReports.subscribers(C::PaymentPlace, ReportPeriod::all());
    const ReportDocument p = document(place.file, place.sql);
    EXPECT_EQ(rowCells(p, QStringLiteral("abone_no")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Subscriber 3's latest order is still waiting, so it shows "Bekliyor" even if earlier ones
    // were delivered.
    EXPECT_EQ(rowCells(p, QStringLiteral("verildi")),
              (QStringList{QStringLiteral("Verildi"), QStringLiteral("Verildi"),
                           QStringLiteral("Bekliyor")}));

    // Who ordered: once each, with the day of his latest delivery.
    const ViewerReport ordered = subscriberReports.orderedSubscribers(twoMonths);
    const ReportDocument o = document(ordered.file, ordered.sql);
    EXPECT_EQ(rowCells(o, QStringLiteral("abone_no")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The day of the latest delivery in the period is shown as dd.MM.yyyy, one row per subscriber.
    EXPECT_EQ(rowCells(o, QStringLiteral("tarih")),
              (QStringList{QStringLiteral("05.11.2026"), QStringLiteral("30.11.2026"),
                           QStringLiteral("20.10.2026")}));
}

} // namespace
} // namespace zozir::test
