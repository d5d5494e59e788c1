#include "ReportChart.h"

#include "reports/ChartSeries.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <cmath>

namespace zozir {

namespace {

using Chart = ReportDefinition::Chart;

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw)
{
    if (raw <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * 0.999)
            return m * power;
    return 10 * power;
}

// The value axis: ticks on round steps from zero, counts on whole steps.
void fitValueAxis(QValueAxis *axis, double low, double high, bool whole, bool money)
{
    low = qMin(0.0, low);
    high = qMax(0.0, high);
    if (high - low <= 0)
        high = low + 1;
    double step = niceStep((high - low) / 5);
    if (whole)
        step = qMax(1.0, step);
    const double from = std::floor(low / step) * step;
    double to = std::ceil(high * 1.04 / step) * step; // the highest point below the frame
    if (to <= from)
        to = from + step;
    axis->setRange(from, to);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setMinorTickCount(0);
    const int decimals = step >= 1 ? 0 : money ? 2 : int(std::ceil(-std::log10(step)));
    // The chart's locale writes the numbers: "1.500.000", "2,50".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

} // namespace

const QList<QColor> &ReportChart::palette()
{
    // Twelve hues far enough apart to tell slices and lines apart on paper.
    static const QList<QColor> colours = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
        QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf), QColor(0x1b, 0x1f, 0x5e), QColor(0xff, 0xd7, 0x00)};
    return colours;
}

QFont ReportChart::font(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QChart *ReportChart::make(QGraphicsScene &scene, const QSizeF &size) const
{
    auto *chart = new QChart;
    scene.addItem(chart);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setLocale(QLocale()); // the default locale: Turkish (installTurkishQt)
    chart->setLocalizeNumbers(true);
    chart->setTitleFont(font(11, true));
    chart->setTitle(m_doc.chartValueCaption);
    chart->legend()->setFont(font(9));
    chart->legend()->setAlignment(Qt::AlignRight);
    if (m_doc.chart.isEmpty()) {
        chart->setGeometry(QRectF(QPointF(0, 0), size));
        return chart;
    }
    const Chart type = m_doc.chartType != Chart::None ? m_doc.chartType : m_doc.definition.chart;
    const bool money = m_doc.chartMoney;
    const QList<QColor> &colours = palette();

    if (type == Chart::Pie) {
        double sum = 0;
        for (const auto &point : m_doc.chart.first().points)
            if (point.second > 0)
                sum += point.second;
        auto *pie = new QPieSeries;
        const QLocale tr;
        double smallest = 1;
        for (const auto &[label, value] : m_doc.chart.first().points) {
            if (value <= 0)
                continue;
            const double share = value / sum;
            smallest = qMin(smallest, share);
            QPieSlice *slice = pie->append(
                label + QStringLiteral(": ") + ChartSeries::valueText(value, money) +
                    QStringLiteral(" (%") + tr.toString(share * 100, 'f', share < 0.1 ? 1 : 0) +
                    QLatin1Char(')'),
                value);
            slice->setColor(colours[(pie->count() - 1) % colours.size()]);
            slice->setBorderColor(Qt::white);
            slice->setLabelFont(font(9));
        }
        pie->setPieSize(0.62);
        chart->addSeries(pie);

        // Labels beside the slices only when every one has room at the side of the pie and
        // they are few and wide apart; else the legend carries them whole. The chart is laid
        // out once, at the end, so the plot is reckoned here: the size less margins and title.
        const QFontMetricsF titleMetrics(chart->titleFont());
        const QSizeF plot(size.width() - 40, size.height() - 40 - titleMetrics.height() * 2);
        const double radius = pie->pieSize() * qMin(plot.width(), plot.height()) / 2;
        const double room = plot.width() / 2 - radius * 1.2 - 8;
        const QFontMetricsF metrics(font(9));
        bool fits = pie->count() <= 6 && smallest >= 0.05;
        for (const QPieSlice *slice : pie->slices())
            fits = fits && metrics.horizontalAdvance(slice->label()) <= room;
        if (fits) {
            chart->legend()->hide();
            for (QPieSlice *slice : pie->slices()) {
                slice->setLabelVisible(true);
                slice->setLabelPosition(QPieSlice::LabelOutside);
            }
        } else {
            // The legend is as wide as its longest label (Qt Charts would cut it to "…"),
            // in a smaller type when even two thirds of the width would not hold it.
            QFont legendFont = font(9);
            double widest = 0;
            for (double points = 9; points >= 6.5; points -= 0.5) {
                legendFont = font(points);
                const QFontMetricsF legendMetrics(legendFont);
                widest = 0;
                for (const QPieSlice *slice : pie->slices())
                    widest = qMax(widest, legendMetrics.horizontalAdvance(slice->label()));
                widest += legendMetrics.height() * 2 + 24; // the colour box and margins
                if (widest <= size.width() * 0.66)
                    break;
            }
            chart->legend()->setFont(legendFont);
            chart->legend()->setMinimumWidth(qMin(widest, size.width() * 0.66));
            chart->legend()->show();
        }
        chart->setGeometry(QRectF(QPointF(0, 0), size));
        return chart;
    }

    QStringList categories;
    for (const auto &point : m_doc.chart.first().points)
        categories << point.first;
    const int angle = categories.size() > 24 ? -90 : categories.size() > 6 ? -45 : 0;
    QAbstractAxis *xAxis = nullptr;
    if (type == Chart::Bar) {
        auto *bands = new QBarCategoryAxis;
        bands->append(categories);
        bands->setTruncateLabels(false);
        xAxis = bands;
    } else {
        // A line's points sit on their period's label, not between two.
        auto *marks = new QCategoryAxis;
        marks->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        marks->setStartValue(-0.5);
        for (int i = 0; i < categories.size(); ++i)
            marks->append(categories[i], i);
        marks->setRange(-0.5, categories.size() - 0.5);
        marks->setTruncateLabels(false);
        xAxis = marks;
    }
    xAxis->setLabelsFont(font(8));
    xAxis->setLabelsAngle(angle); // months and weeks stay readable side by side
    auto *yAxis = new QValueAxis;
    yAxis->setLabelsFont(font(8));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    double top = 0, bottom = 0; // a balance may be below zero
    bool whole = !money;
    for (const auto &s : m_doc.chart)
        for (const auto &point : s.points) {
            top = qMax(top, point.second);
            bottom = qMin(bottom, point.second);
            whole = whole && point.second == std::round(point.second);
        }
    if (type == Chart::Bar) {
        auto *bars = new QBarSeries;
        for (int i = 0; i < m_doc.chart.size(); ++i) {
            auto *set = new QBarSet(m_doc.chart[i].name);
            set->setColor(colours[i % colours.size()]);
            set->setBorderColor(colours[i % colours.size()]);
            for (const auto &point : m_doc.chart[i].points)
                *set << point.second;
            bars->append(set);
        }
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
    } else {
        for (int i = 0; i < m_doc.chart.size(); ++i) {
            const auto &s = m_doc.chart[i];
            auto *line = new QLineSeries;
            line->setName(s.name);
            line->setPen(QPen(colours[i % colours.size()], 2.5));
            line->setColor(colours[i % colours.size()]);
            line->setPointsVisible(s.points.size() <= 60);
            for (int k = 0; k < s.points.size(); ++k)
                line->append(k, s.points[k].second);
            chart->addSeries(line);
            line->attachAxis(xAxis);
            line->attachAxis(yAxis);
        }
    }
    fitValueAxis(yAxis, bottom, top, whole, money);
    if (m_doc.chart.size() == 1)
        chart->legend()->hide();
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    return chart;
}

void ReportChart::paint(QPainter &p, const QRectF &area) const
{
    // Laid out at a screen-like size, then drawn scaled into the area: vector in a PDF.
    const QSizeF logical(800, 800 * area.height() / qMax(1.0, area.width()));
    QGraphicsScene scene;
    make(scene, logical);
    scene.render(&p, area, QRectF(QPointF(0, 0), logical));
}

} // namespace zozir
