#pragma once

#include "TestDb.h"
#include "data/DateText.h"
#include "reports/ReportBuilder.h"
#include "sales/Collections.h"
#include "reports/SalesReports.h"
#include "reports/SubscriberReports.h"

#include <QSet>

namespace zozir::test {

using Period = SalesReports::Period;
using Criterion = SalesReports::Criterion;
using Chart = SalesReports::Chart;
using Grouping = SalesReports::Grouping;

class ReportLogicTest : public DbTest
{
protected:
    SubscriberReports subscriberReports{QSqlDatabase()};
    SalesReports salesReports{QSqlDatabase()};

    void SetUp() override
    {
        DbTest::SetUp();
        subscriberReports = SubscriberReports(db());
        salesReports = SalesReports(db());
    }

    QSqlRecord rapor() { return Sql::row(db(), QStringLiteral("SELECT * FROM rapor")); }
    QString rapor(const char *column) { return rapor().value(QLatin1String(column)).toString(); }

    // `cari` as "abone_no|borc|alacak|aciklama|tarih" lines in the order written.
    QStringList cari()
    {
        QStringList out;
        for (const QSqlRecord &r : rows(QStringLiteral(
                 "SELECT abone_no, borc, alacak, aciklama, tarih FROM cari ORDER BY rowid"))) {
            QStringList f;
            // An empty value is empty whatever type the driver gives it.
            for (int i = 0; i < r.count(); ++i)
                f << (r.isNull(i) ? QString() : r.value(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }

    void cash(const QVariant &firm, double paid, const QString &currency, const QString &day)
    {
        exec(QStringLiteral("INSERT INTO gelir_gider (abone_no, gider, gelir, cins, tarih, "
                            "hesap_adi) VALUES (?, ?, 0, ?, ?, 'Kasa')"),
             {firm, paid, currency, day});
    }
    void receipt(const QVariant &firm, double count, const QString &product, const QString &invoice,
                 const QString &note, const QVariant &total, const QString &noteDay)
    {
        exec(QStringLiteral("INSERT INTO dolum (abone_no, sayi, urun_adi, fatura_no, irsaliye_no, "
                            "tutar, irsaliye_tarihi) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {firm, count, product, invoice, note, total, noteDay});
    }
    void sale(int aboneNo, const QString &when, const QString &state = QStringLiteral("E"),
              const QString &product = QStringLiteral("12 Kg Tüp"))
    {
        exec(QStringLiteral("INSERT INTO satislar (abone_no, tarih, urun, miktar, alinan, "
                            "kdv_tutar, kalan, teslim_eden, verildi, grup, odeme_sekli) "
                            "VALUES (?, ?, ?, 1, 100, 100, 0, 'Kasa', ?, 'Ev', 'Nakit')"),
             {aboneNo, when, product, state});
    }
    // Values of one column of a viewer query run on this database.
    QStringList column(const QString &sql, const QString &name)
    {
        QStringList out;
        for (const QSqlRecord &r : rows(sql))
            out << r.value(name).toString();
        out.sort();
        return out;
    }
};

// Subscribers and lines on the day before the period, its first day, its last day (late in the
// evening) and the day after. Active subscribers 1-4 ("A1".."A4"), deleted ones 11-14.
class ViewerQueryTest : public ReportLogicTest
{
protected:
    const QDate first{2026, 11, 30};
    const QDate last{2026, 12, 1};
    const QStringList moments = {
        QStringLiteral("2026-11-29 23:59:59"), QStringLiteral("2026-11-30 00:00:00"),
        QStringLiteral("2026-12-01 23:59:59"), QStringLiteral("2026-12-02 00:00:00")};

    void SetUp() override
    {
        ReportLogicTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            for (int deleted = 0; deleted < 2; ++deleted) {
                const int no = i + 1 + 10 * deleted;
                addSubscriber(no, {{QStringLiteral("adi"), QStringLiteral("A%1").arg(no)},
                                   {QStringLiteral("tarih"), moments[i]},
                                   {QStringLiteral("aktif"),
                                    deleted ? QStringLiteral("0") : QStringLiteral("1")}});
                sale(no, moments[i]);
            }
            exec(QStringLiteral("INSERT INTO silinenler (abone_no, tarih, urun) "
                                "VALUES (?, ?, 'Tüp')"),
                 {i + 1, moments[i]});
        }
        sale(1, moments[1], QStringLiteral("H")); // waiting: in no report of sales
        exec(QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp')"));
    }

    QStringList days(const QString &sql)
    {
        QSet<QString> out;
        for (const QSqlRecord &r : rows(sql))
            out.insert(DateText::isoDate(DateText::dateOf(r.value(QStringLiteral("tarih")))));
        QStringList list(out.begin(), out.end());
        list.sort();
        return list;
    }
};

// Two months of a dealer's order book: delivered, waiting and announced lines of three products,
// two collections (one with a discount), a debt reminder and an old price difference.
// Delivered products, counted by hand: 21 units, 6.110,00 TL, 5.400,00 received, 710,00 open;
// 450,00 collected. Subscriber 3 brought most (2.600,00), then 1 (2.550,00), then 2 (960,00).
class SalesFiguresTest : public ReportLogicTest
{
protected:
    const ReportPeriod twoMonths =
        ReportPeriod::between(QDate(2026, 10, 1), QDate(2026, 11, 30));
    static constexpr double Units = 21, Total = 6110, Received = 5400, Open = 710,
                            Collected = 450;
    const QStringList products = {QStringLiteral("12 Kg Tüp"), QStringLiteral("19 Lt Damacana Su"),
                                  QStringLiteral("2 Kg Tüp")};
    QList<QDate> lineDays; // every day that has a line of any kind

    void SetUp() override
    {
        ReportLogicTest::SetUp();
        exec(QStringLiteral("INSERT INTO urunler (urun_adi, fiyati) VALUES ('12 Kg Tüp', 850), "
                            "('19 Lt Damacana Su', 120), ('2 Kg Tüp', 260)"));
        exec(QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins) VALUES ('Kasa', 'TL')"));
        const char *names[] = {"GÜLSÜM", "ALİ", "ŞÜKRÜ"};
        const char *quarters[] = {"Akdere", "Merkez", "Akdere"};
        for (int no = 1; no <= 3; ++no)
            addSubscriber(no, {{QStringLiteral("adi"), QString::fromUtf8(names[no - 1])},
                               {QStringLiteral("soyadi"), QStringLiteral("KORKMAZ")},
                               {QStringLiteral("mahalle"), QString::fromUtf8(quarters[no - 1])},
                               {QStringLiteral("hesap_adi"), QStringLiteral("Kasa")},
                               {QStringLiteral("tarih"), QStringLiteral("2026-01-02")}});
        // Delivered.
        line(1, "2026-10-03 10:00:00", "12 Kg Tüp", 2, 1700, 1700, "Kasa", "Nakit");
        line(2, "2026-10-03 15:30:00", "19 Lt Damacana Su", 3, 360, 0, "Araç 1", "Veresiye");
        line(3, "2026-10-20 09:00:00", "2 Kg Tüp", 10, 2600, 2600, "Araç 2", "Nakit");
        line(1, "2026-11-05 11:00:00", "12 Kg Tüp", 1, 850, 500, "Kasa", "Nakit");
        line(2, "2026-11-30 23:59:59", "19 Lt Damacana Su", 5, 600, 600, "Araç 1", "Nakit");
        // Not delivered: waiting and announced to a vehicle.
        line(3, "2026-11-20 08:00:00", "12 Kg Tüp", 4, 3400, 0, "Kasa", "Nakit", "H");
        line(2, "2026-11-05 12:00:00", "2 Kg Tüp", 2, 520, 0, "Araç 1", "Nakit", "S");
        // A price difference of an older database: money, but no product.
        line(3, "2026-11-06 10:00:00", "Zam Farkı", 1, 50, 50, "Kasa", "Nakit");
        // Collections and a reminder as the desk writes them.
        const Collections collections(db());
        EXPECT_EQ(collections.collect({2, QStringLiteral("300"), {}, QStringLiteral("Kasa"),
                                       QStringLiteral("Nakit"), QDate(2026, 10, 3)}),
                  Collections::Result::Done);
        EXPECT_EQ(collections.collect({1, QStringLiteral("150"), QStringLiteral("20"),
                                       QStringLiteral("Kasa"), QStringLiteral("Nakit"),
                                       QDate(2026, 11, 10)}),
                  Collections::Result::Done);
        collections.remind(3, QDate(2026, 11, 12));
        lineDays = {QDate(2026, 10, 3), QDate(2026, 10, 20), QDate(2026, 11, 5),
                    QDate(2026, 11, 6), QDate(2026, 11, 10), QDate(2026, 11, 12),
                    QDate(2026, 11, 20), QDate(2026, 11, 30)};
    }

    void line(int aboneNo, const char *when, const char *product, double quantity, double total,
              double received, const char *place, const char *kind, const char *state = "E")
    {
        exec(QStringLiteral("INSERT INTO satislar (abone_no, tarih, urun, miktar, kdv_tutar, "
                            "alinan, kalan, teslim_eden, odeme_sekli, verildi, grup) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Ev')"),
             {aboneNo, QString::fromLatin1(when), QString::fromUtf8(product), quantity, total,
              received, total - received, QString::fromUtf8(place), QString::fromUtf8(kind),
              QString::fromLatin1(state)});
    }

    // A report file built over a selection (its own query when `sql` is empty).
    ReportDocument document(const QString &file, const QString &sql = {})
    {
        QString error;
        const auto doc = ReportBuilder(db()).document(file, sql, QStringLiteral("Rapor"), &error);
        EXPECT_TRUE(doc.has_value()) << file.toStdString() << ": " << error.toStdString();
        return doc.value_or(ReportDocument{});
    }
    // A shown amount ("6.110,00", "21") as a number.
    static double amount(QString text)
    {
        text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return text.toDouble();
    }
    static int columnOf(const ReportDocument &doc, const QString &field)
    {
        for (int i = 0; i < doc.definition.columns.size(); ++i)
            if (doc.definition.columns[i].field == field)
                return i;
        return -1;
    }
    // The figure of a column in the grand total; 0 for an empty report.
    static double grandTotal(const ReportDocument &doc, const QString &field)
    {
        const int at = columnOf(doc, field);
        EXPECT_GE(at, 0) << field.toStdString();
        for (const auto &l : doc.lines)
            if (l.kind == ReportDocument::Line::Kind::GrandTotal)
                return amount(l.cells.value(at));
        return 0;
    }
    // The figures of a column summed over the shown rows (a report without totals).
    static double rowSum(const ReportDocument &doc, const QString &field)
    {
        const int at = columnOf(doc, field);
        double sum = 0;
        for (const auto &l : doc.lines)
            if (l.kind == ReportDocument::Line::Kind::Row)
                sum += amount(l.cells.value(at));
        return sum;
    }
    // The cells of one column over the shown rows, in order.
    static QStringList rowCells(const ReportDocument &doc, const QString &field)
    {
        const int at = columnOf(doc, field);
        QStringList out;
        for (const auto &l : doc.lines)
            if (l.kind == ReportDocument::Line::Kind::Row)
                out << l.cells.value(at);
        return out;
    }
};

} // namespace zozir::test
