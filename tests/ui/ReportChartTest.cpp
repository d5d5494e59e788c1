/*
 * Builds small report documents with made-up chart data and checks what ReportChart and
 * ReportPainter make of them. It checks that series and slices get colours far enough apart, that
 * long pie labels move whole into a legend while short ones stay by their slices, and that a
 * written PDF's words can be found by pdftotext. Each test builds its own QGraphicsScene, and the
 * charts made there are read back through the Qt Charts series, legend and marker objects.
 */
#include "reports/ReportChart.h"
#include "TestMain.h"
#include "reports/ReportPainter.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

namespace {

using Chart = ReportDefinition::Chart;

QString s(const char *text)
{
    // Turkish literals must be read as UTF-8; this keeps that short in the tables below.
    return QString::fromUtf8(text);
}

// A document with a chart of `series` series over the given categories.
ReportDocument document(Chart type, const QStringList &categories, int series = 1)
{
    ReportDocument doc;
    doc.definition.chart = type;
    doc.chartType = type;
    doc.chartValueCaption = s("Tutar");
    doc.chartMoney = true;
    for (int i = 0; i < series; ++i) {
        ReportDocument::Series one;
        one.name = s("Seri %1").arg(i + 1);
        for (int k = 0; k < categories.size(); ++k)
            one.points << qMakePair(categories[k], 1000.0 * (k + 1) + i * 10.5);
        doc.chart << one;
    }
    return doc;
}

// Every chart is made on the same 800 × 450 page, so the label and legend checks depend on this
// size.
const QSizeF Page(800, 450);

} // namespace

class ReportChartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Twelve series or slices get twelve colours that are told apart.
    void twelveColoursBeforeOneRepeats()
    {
        QStringList months;
        for (int i = 1; i <= 12; ++i)
            months << QStringLiteral("Ay %1").arg(i);
        for (Chart type : {Chart::Bar, Chart::Line, Chart::Pie}) {
            // A pie has one series whose twelve slices need colours; bar and line charts get
            // twelve series, one colour each. Either way twelve colours are collected.
            const ReportDocument doc = document(type, months, type == Chart::Pie ? 1 : 12);
            QGraphicsScene scene;
            QChart *chart = ReportChart(doc).make(scene, Page);
            QList<QColor> colours;
            for (QAbstractSeries *series : chart->series()) {
                if (auto *bars = qobject_cast<QBarSeries *>(series))
                    for (QBarSet *set : bars->barSets())
                        colours << set->color();
                if (auto *line = qobject_cast<QLineSeries *>(series))
                    colours << line->color();
                if (auto *pie = qobject_cast<QPieSeries *>(series))
                    for (QPieSlice *slice : pie->slices())
                        colours << slice->color();
            }
            QCOMPARE(colours.size(), 12);
            for (int i = 0; i < colours.size(); ++i)
                for (int k = i + 1; k < colours.size(); ++k) {
                    const QColor &a = colours[i], &b = colours[k];
                    // The colour gap is the sum of the red, green and blue differences, and every
                    // pair must be at least 60 apart.
                    const int distance = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                                         qAbs(a.blue() - b.blue());
                    QVERIFY2(distance >= 60, qPrintable(QStringLiteral("%1 ~ %2 (type %3)")
                                                            .arg(a.name(), b.name())
                                                            .arg(int(type))));
                }
        }
    }

    // Slice labels that would be cut go into a legend, whole; short ones stay by the slices.
    void pieLabelsAreWhole()
    {
        const QStringList longNames = {s("12 Kg Uzun Adlı Ev Tüpü Dolumu (Kampanyalı)"),
                                       s("19 Lt Damacana Su Dağıtımı"),
                                       s("2 Kg Piknik Tüpü Dolumu ve Taşıması"),
                                       s("45 Kg Sanayi Tüpü Dolumu"),
                                       s("Tüp Değişimi ve Servis Ücreti"),
                                       s("Diğer")};
        const ReportDocument crowded = document(Chart::Pie, longNames);
        QGraphicsScene scene;
        QChart *chart = ReportChart(crowded).make(scene, Page);
        auto *pie = qobject_cast<QPieSeries *>(chart->series().value(0));
        QVERIFY(pie);
        QVERIFY(chart->legend()->isVisible());
        const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
        QCOMPARE(markers.size(), longNames.size());
        const QFontMetricsF metrics(chart->legend()->font());
        for (int i = 0; i < markers.size(); ++i) {
            // With six long names, no slice keeps its own label; each legend entry starts with the
            // full name.
            QVERIFY(!pie->slices()[i]->isLabelVisible());
            const QString label = markers[i]->label();
            QVERIFY2(label.startsWith(longNames[i] + QStringLiteral(": ")), qPrintable(label));
            // The legend is wide enough for the whole text beside its colour box.
            QVERIFY2(metrics.horizontalAdvance(label) < chart->legend()->geometry().width(),
                     qPrintable(label));
        }
        // The first slice is 1000 of 21000, the sum of 1000 through 6000, which is about 4.76 %.
        // It shows as "%4,8", with a dot for thousands and a comma for decimals.
        QCOMPARE(markers[0]->label(), longNames[0] + s(": 1.000 (%4,8)"));

        const ReportDocument few = document(Chart::Pie, {s("Su"), s("Tüp")});
        QChart *small = ReportChart(few).make(scene, Page);
        auto *twoSlices = qobject_cast<QPieSeries *>(small->series().value(0));
        QVERIFY(twoSlices);
        QVERIFY(!small->legend()->isVisible());
        // With two slices, 1000 of 3000 is 33.3 %, shown as "%33". The labels fit, so the legend
        // stays hidden and the label stays on the slice.
        QCOMPARE(twoSlices->slices()[0]->label(), s("Su: 1.000 (%33)"));
        QVERIFY(twoSlices->slices()[0]->isLabelVisible());
    }

    // A PDF's words are found by a text search, in the table and in the chart: no ligatures.
    void pdfTextIsSearchable()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The test cannot run without pdftotext on the PATH, so it fails with a clear reason
        // instead.
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        ReportDocument doc = document(Chart::Bar, {s("Kasa"), s("Banka")});
        doc.title = s("Hesaplar");
        doc.dealer = s("Deneme Bayi");
        doc.printed = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        doc.chartValueCaption = s("Grafik değeri"); // only in the chart
        doc.captions = {s("Ad"), s("Tutar")};
        doc.widths = {3, 1};
        doc.aligns = {Qt::AlignLeft, Qt::AlignRight};
        ReportDocument::Line row;
        row.cells = {s("Bir firma satırı"), s("1.234,50")}; // only in the table
        doc.lines << row;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
        QVERIFY(ReportPainter(doc).writePdf(pdf));
        QProcess p;
        // The "-" argument makes pdftotext write to standard output, which is read back once the
        // process ends within 30 seconds.
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(s("Grafik değeri")), qPrintable(text));
        QVERIFY2(text.contains(s("Bir firma satırı")), qPrintable(text));
        QVERIFY2(text.contains(s("1.234,50")), qPrintable(text));
    }
};

ZOZIR_TEST_MAIN(ReportChartTest)
#include "ReportChartTest.moc"
