#pragma once

#include "ReportBuilder.h"

#include <QDate>
#include <QHash>

namespace zozir {

// Collects a report's chart values row by row and makes the series the chart draws. A pie gets
// its slices largest first (the eleventh and later together as "Diğer"); lines and bars get the
// value per step of the x axis, one series per category. A long run of days is summed by weeks
// (over 62 days) or months (over a year) so that the chart stays readable, and the drawn type
// is bars wherever a line would say nothing: one period alone, or categories that are not
// periods in time order (accounts, products).
class ChartSeries
{
public:
    // What the x axis steps through.
    enum class Step { Category, Day, Week, Month, Year };

    // `period` is the period of the x axis' group (None for categories); `money` marks amounts.
    ChartSeries(ReportDefinition::Chart type, ReportDefinition::Period period,
                const QString &valueCaption, bool money);

    // One row's value: its x key (a period key "yyyy-MM-dd", "yyyy-MM", "yyyy", or the
    // category's text; a pie's slice name) and the series it belongs to.
    void add(const QString &x, const QString &series, double value);

    // Fills the document's chart: its series, drawn type, caption and kind of numbers.
    void finish(ReportDocument &doc) const;

    // The step a run of days from `first` to `last` is drawn by.
    static Step dayStep(const QDate &first, const QDate &last);
    // A number as the chart shows it: Turkish grouping ("1.500.000"), whole numbers without
    // decimals, amounts with two decimals only when they have kuruş ("1.234,50").
    static QString valueText(double value, bool money);
    // The x label of a step's key: "12. hafta 2026", "Ocak 2026".
    static QString stepText(const QString &key, Step step);

private:
    ReportDefinition::Chart m_type;
    ReportDefinition::Period m_period;
    QString m_caption;
    bool m_money;
    QStringList m_xs, m_names;                       // in the order first seen
    QHash<QString, QHash<QString, double>> m_values; // series → x → value
};

} // namespace zozir
