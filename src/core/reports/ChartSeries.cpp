/*
 * Turns values added row by row into the chart series of a report document. add() records each x
 * key and series name in the order first seen and sums values per series and key. finish() then
 * takes one of two paths. For a pie it ranks the keys by their total across all series. For lines
 * and bars it sorts the keys and emits one series per name. For a day axis whose sorted ends lie
 * far apart, finish() rebuilds the axis as every week or month between them and re-sums the day
 * values into those buckets; dayStep, bucketKey, dayOf and stepText serve both paths.
 */
#include "ChartSeries.h"

#include "data/TurkishCollation.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zozir {

namespace {

using P = ReportDefinition::Period;
using Step = ChartSeries::Step;

// Only the first ten characters are read as an ISO date, so a key with a time after the date still
// gives its day. Any other key gives an invalid date.
QDate dayOf(const QString &key)
{
    return QDate::fromString(key.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The key of the week or month a day falls in; weeks start on Monday.
QString bucketKey(const QDate &d, Step step)
{
    // A week's key is its Monday. A Thursday (dayOfWeek 4) moves back 3 days, and a Monday stays
    // where it is. Day and any other step fall through to the full day text.
    if (step == Step::Week)
        return d.addDays(1 - d.dayOfWeek()).toString(QStringLiteral("yyyy-MM-dd"));
    if (step == Step::Month)
        return d.toString(QStringLiteral("yyyy-MM"));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ChartSeries::ChartSeries(ReportDefinition::Chart type, ReportDefinition::Period period,
                         const QString &valueCaption, bool money)
    : m_type(type), m_period(period), m_caption(valueCaption), m_money(money)
{
}

// A repeated key or name keeps its first place. Values for the same series and key add up, and a
// missing entry starts from 0 as QHash's default.
void ChartSeries::add(const QString &x, const QString &series, double value)
{
    if (!m_xs.contains(x))
        m_xs << x;
    if (!m_names.contains(series))
        m_names << series;
    m_values[series][x] += value;
}

// Counts the days between the two ends. A span of 61 days stays Day, 73 days goes by Week, and
// anything over 366 goes by Month. A last day before the first gives a negative count and Day.
ChartSeries::Step ChartSeries::dayStep(const QDate &first, const QDate &last)
{
    const qint64 days = first.daysTo(last);
    if (days > 366)
        return Step::Month;
    if (days > 62)
        return Step::Week;
    return Step::Day;
}

QString ChartSeries::valueText(double value, bool money)
{
    // Rounds to hundredths first. 2.999 becomes 3.00 and shows as "3". 0.125 becomes 0.13, which
    // shows as "0,13" through the shortest form when it is not money.
    const QLocale tr(QLocale::Turkish);
    const double cents = std::round(value * 100) / 100;
    if (cents == std::round(cents))
        return tr.toString(cents, 'f', 0);
    if (money)
        return tr.toString(cents, 'f', 2);
    return tr.toString(cents, 'f', QLocale::FloatingPointShortest);
}

QString ChartSeries::stepText(const QString &key, Step step)
{
    // A week key is labelled by its ISO week number and the year that week belongs to, which can
    // differ from the key's calendar year near New Year. Year and category keys show as written,
    // and an empty key shows the placeholder.
    switch (step) {
    case Step::Day:
        return ReportBuilder::periodText(key, P::Day);
    case Step::Week: {
        const QDate d = dayOf(key);
        if (!d.isValid())
            return key;
        int year = 0;
        const int week = d.weekNumber(&year);
        return QStringLiteral("%1. hafta %2").arg(week).arg(year);
    }
    case Step::Month:
        return ReportBuilder::periodText(key, P::Month);
    case Step::Year:
    case Step::Category:
        break;
    }
    return key.isEmpty() ? QStringLiteral("(boş)") : key;
}

void ChartSeries::finish(ReportDocument &doc) const
{
    // Reset on every call, so a None chart ends with no series but still carries the caption and
    // the money flag.
    doc.chart.clear();
    doc.chartValueCaption = m_caption;
    doc.chartMoney = m_money;
    if (m_type == ReportDefinition::Chart::None)
        return;

    // A key added under several series is summed into one slice.
    if (m_type == ReportDefinition::Chart::Pie) {
        doc.chartType = ReportDefinition::Chart::Pie;
        QHash<QString, double> total;
        for (const QString &name : m_names)
            for (auto it = m_values[name].cbegin(); it != m_values[name].cend(); ++it)
                total[it.key()] += it.value();
        QStringList order = m_xs;
        // stable_sort keeps the first-seen order among keys with equal totals.
        std::stable_sort(order.begin(), order.end(),
                         [&](const QString &a, const QString &b) { return total[a] > total[b]; });
        ReportDocument::Series series;
        series.name = m_caption;
        double rest = 0;
        for (int i = 0; i < order.size(); ++i) {
            // Eleven slices are kept and the rest are summed into one. With 15 keys, keys 12 to 15
            // go into the remainder. With exactly 12 keys the twelfth is shown itself rather than
            // as a one-key remainder. A remainder that sums to zero is not added.
            if (i < 11 || order.size() == 12)
                series.points << qMakePair(order[i].isEmpty() ? QStringLiteral("(boş)") : order[i],
                                           total[order[i]]);
            else
                rest += total[order[i]];
        }
        if (rest != 0)
            series.points << qMakePair(QStringLiteral("Diğer"), rest);
        doc.chart << series;
        return;
    }

    // Only Day, Month and Year periods become time steps. None leaves Category, which makes the
    // drawn type bars at the end.
    Step step = Step::Category;
    switch (m_period) {
    case P::Day:
        step = Step::Day;
        break;
    case P::Month:
        step = Step::Month;
        break;
    case P::Year:
        step = Step::Year;
        break;
    case P::None:
        break;
    }
    QStringList xs = m_xs;
    // Categories in Turkish order; period keys are ISO texts, in time order under it too.
    std::sort(xs.begin(), xs.end(), [](const QString &a, const QString &b) {
        // Keys equal under the collation fall back to a plain comparison, so the order is strict
        // and keys that differ only in capitals keep a fixed place.
        const int c = TurkishCollation::compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    QHash<QString, QHash<QString, double>> values = m_values;
    // The span comes from the first and last sorted keys, which are the earliest and latest days
    // when the keys are ISO days.
    if (step == Step::Day && !xs.isEmpty()) {
        const QDate first = dayOf(xs.first()), last = dayOf(xs.last());
        const Step by = first.isValid() && last.isValid() ? dayStep(first, last) : Step::Day;
        if (by != Step::Day) {
            // Every week or month of the run, the empty ones as zero: a gap is a quiet time.
            step = by;
            xs.clear();
            // Walks day by day and appends a bucket key only when it differs from the previous
            // one, since consecutive days share a week or month key. Buckets with no data stay on
            // the axis.
            for (QDate d = first; d <= last; d = d.addDays(1)) {
                const QString k = bucketKey(d, step);
                if (xs.isEmpty() || xs.last() != k)
                    xs << k;
            }
            values.clear();
            for (const QString &name : m_names)
                for (auto it = m_values[name].cbegin(); it != m_values[name].cend(); ++it) {
                    const QDate d = dayOf(it.key());
                    // A key that does not read as a date is kept under its own text.
                    values[name][d.isValid() ? bucketKey(d, step) : it.key()] += it.value();
                }
            doc.chartValueCaption = m_caption + (step == Step::Week ? QStringLiteral(" (haftalık)")
                                                                    : QStringLiteral(" (aylık)"));
        }
    }
    for (const QString &name : m_names) {
        ReportDocument::Series series;
        series.name = name.isEmpty() ? QStringLiteral("(boş)") : name;
        for (const QString &k : std::as_const(xs))
            series.points << qMakePair(stepText(k, step), values[name].value(k));
        doc.chart << series;
    }
    // A line joins periods in time order; one period alone or unrelated categories are bars.
    doc.chartType = step == Step::Category || xs.size() < 2 ? ReportDefinition::Chart::Bar : m_type;
}

} // namespace zozir
