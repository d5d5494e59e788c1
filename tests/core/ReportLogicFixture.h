#pragma once

#include "TestDb.h"
#include "data/DateText.h"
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
            for (int i = 0; i < r.count(); ++i)
                f << r.value(i).toString();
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
        sale(1, moments[1], QStringLiteral("H")); // waiting: in the sales criteria only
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

} // namespace zozir::test
