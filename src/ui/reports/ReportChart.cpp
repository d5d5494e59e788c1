#include "ReportChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace zozir {

namespace {

QString amountText(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

void ReportChart::paint(QPainter &p, const QRectF &area) const
{
    // Laid out at a screen-like size, then drawn scaled into the area: vector in a PDF.
    const QSizeF logical(800, 800 * area.height() / qMax(1.0, area.width()));
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setTitle(m_doc.chartValueCaption);
    chart->legend()->setAlignment(Qt::AlignRight);
    const ReportDefinition &def = m_doc.definition;
    if (def.chart == ReportDefinition::Chart::Pie) {
        auto *pie = new QPieSeries;
        for (const auto &[label, value] : m_doc.chart.first().points)
            if (value > 0)
                pie->append(label + QStringLiteral(" (") + amountText(value) + QLatin1Char(')'),
                            value);
        pie->setPieSize(0.75);
        if (pie->count() <= 8)
            pie->setLabelsVisible(true);
        for (QPieSlice *slice : pie->slices())
            slice->setLabel(slice->label());
        chart->addSeries(pie);
    } else {
        QStringList categories;
        for (const auto &point : m_doc.chart.first().points)
            categories << point.first;
        auto *xAxis = new QBarCategoryAxis;
        xAxis->append(categories);
        if (categories.size() > 6)
            xAxis->setLabelsAngle(-45); // months and days stay readable side by side
        xAxis->setTruncateLabels(false);
        auto *yAxis = new QValueAxis;
        yAxis->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        double top = 0, bottom = 0; // a balance may be below zero
        if (def.chart == ReportDefinition::Chart::Bar) {
            auto *bars = new QBarSeries;
            for (const auto &s : m_doc.chart) {
                auto *set = new QBarSet(s.name);
                for (const auto &point : s.points) {
                    *set << point.second;
                    top = qMax(top, point.second);
                    bottom = qMin(bottom, point.second);
                }
                bars->append(set);
            }
            chart->addSeries(bars);
            bars->attachAxis(xAxis);
            bars->attachAxis(yAxis);
        } else {
            for (const auto &s : m_doc.chart) {
                auto *line = new QLineSeries;
                line->setName(s.name);
                line->setPointsVisible(true);
                for (int i = 0; i < s.points.size(); ++i) {
                    line->append(i, s.points[i].second);
                    top = qMax(top, s.points[i].second);
                    bottom = qMin(bottom, s.points[i].second);
                }
                chart->addSeries(line);
                line->attachAxis(xAxis);
                line->attachAxis(yAxis);
            }
        }
        yAxis->setRange(bottom * 1.1, top > 0 ? top * 1.1 : 1);
        yAxis->applyNiceNumbers();
        if (m_doc.chart.size() == 1)
            chart->legend()->hide();
    }
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    scene.setSceneRect(QRectF(QPointF(0, 0), logical));
    scene.render(&p, area, QRectF(QPointF(0, 0), logical));
}

} // namespace zozir
