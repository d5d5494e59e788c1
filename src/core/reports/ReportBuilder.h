#pragma once

#include "ReportDefinition.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace zozir {

// A report ready to be laid out on pages: its lines (group headings, rows, group and grand
// totals) as display texts, the chart's series, or the labels' text blocks.
struct ReportDocument
{
    ReportDefinition definition; // columns resolved against the selection
    QString title;
    QString dealer;
    QDateTime printed;

    struct Line
    {
        enum class Kind { Heading, Row, GroupTotal, GrandTotal };
        Kind kind = Kind::Row;
        int level = 0;     // the group it belongs to
        QStringList cells; // one per column (and the running balance last)
        QString text;      // a heading's text
    };
    QList<Line> lines;
    QStringList captions; // the shown columns, the running balance last
    QList<double> widths;
    QList<Qt::Alignment> aligns;
    int rows = 0; // rows of the selection that were shown

    struct Series
    {
        QString name;
        QList<QPair<QString, double>> points; // label, value
    };
    QList<Series> chart;
    QString chartValueCaption;
    // How the chart is drawn (ChartSeries): the definition's type, or bars where a line would
    // not read; and whether its values are amounts.
    ReportDefinition::Chart chartType = ReportDefinition::Chart::None;
    bool chartMoney = false;

    QList<QStringList> labels; // labels and envelopes: the text lines of each
    int skipLabels = 0;        // places left empty on the first sheet
};

// Runs a report's selection and turns it into a document. The selection is the definition's
// own query with the parameters of the one-row table `rapor`, or the viewer's query as given.
class ReportBuilder
{
public:
    explicit ReportBuilder(QSqlDatabase db) : m_db(std::move(db)) {}

    // Throws DbError when the selection fails; `sql` empty means the definition's query.
    ReportDocument build(const ReportDefinition &definition, const QString &sql = {},
                         const QString &suffix = {}) const;

    // The document of the definition file named (the dealer's own first, ReportDefinition::locate)
    // over `sql`, or over its own query when `sql` is empty; a title given is used when the
    // file has none. None, with the Turkish reason, when the file is missing or unreadable or
    // the selection fails.
    std::optional<ReportDocument> document(const QString &name, const QString &sql,
                                           const QString &title, QString *error) const;
    // The same on the open connection of that name (a hook that lives longer than the
    // connection keeps only its name); none when it is not open.
    static std::optional<ReportDocument> documentOn(const QString &connection, const QString &name,
                                                    const QString &sql, const QString &title,
                                                    QString *error);

    // A value as a report shows it.
    static QString display(const QVariant &value, ReportDefinition::Format format);
    // The grouping key of a value (sorts in time order for periods) and its heading text.
    static QString periodKey(const QVariant &value, ReportDefinition::Period period);
    static QString periodText(const QString &key, ReportDefinition::Period period);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
