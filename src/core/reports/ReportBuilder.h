#pragma once

#include "ReportDefinition.h"
#include "data/Money.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zozir {

class ChartSeries;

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

// A report's lines read one at a time from a forward-only selection, so that a report of a
// million rows never lives in memory whole. document() is the report without its lines: the
// resolved columns, captions and title; its chart series are there once the lines have been
// read to the end from the start. A position taken between lines can be returned to (the
// selection runs again and skips the rows before it): the preview paints any page that way.
class ReportStream
{
public:
    // Throws DbError when the selection fails; `sql` empty means the definition's query.
    ReportStream(QSqlDatabase db, const ReportDefinition &definition, const QString &sql = {},
                 const QString &suffix = {});
    ~ReportStream();

    const ReportDocument &document() const { return m_doc; }
    // Another stream of the same report, reading on its own (the preview paints with one
    // while it counts with the other).
    std::unique_ptr<ReportStream> twin() const;
    // The same on another connection (a thread reading ahead has its own).
    std::unique_ptr<ReportStream> twin(const QSqlDatabase &db) const;
    QSqlDatabase database() const { return m_db; }
    bool sortedInMemory() const { return m_sorted.has_value(); }
    bool isTable() const { return m_doc.definition.layout == ReportDefinition::Layout::Table; }

    // Tables: the next line, false at the end.
    bool next(ReportDocument::Line &line);
    // Labels and envelopes: the next block of text lines, false at the end.
    bool nextLabel(QStringList &block);

    // Where the stream stands between two lines: the rows read, the open groups and sums.
    struct Position
    {
        qint64 row = 0;
        qint64 line = 0; // lines given so far
        QStringList open, openText;
        QList<QList<Money>> money;
        QList<QList<double>> number;
        Money balance;
        // A few lines at most; a plain vector, so that the page marks that copy a position
        // hold only what is pending, never a shared, ever-growing list.
        std::vector<ReportDocument::Line> pending;
        bool ended = false;
    };
    const Position &position() const { return m_at; }
    void seek(const Position &position);
    void rewind() { seek(Position{}); }

    // A grouped selection that does not come in the groups' order is put in order in memory
    // (the groups' keys compared as the dealer reads them). outOfOrder() tells after a pass.
    bool outOfOrder() const { return m_outOfOrder; }
    void sortInMemory();

private:
    bool fetch(QVariantList &row);
    void take(const QVariantList &row);
    void finish();
    QVariant valueOf(const QVariantList &row, const QString &field);
    QString keyOf(const QVariantList &row, const ReportDefinition::Group &g);
    void execute();
    void resetSums(int level);
    ReportDocument::Line totalLine(int level, ReportDocument::Line::Kind kind,
                                   const QString &label) const;

    QSqlDatabase m_db;
    ReportDefinition m_definition; // as given, for a twin
    QString m_given, m_suffix;
    ReportDocument m_doc;
    QString m_sql;
    QVariantMap m_params;
    std::unique_ptr<QSqlQuery> m_query;
    QSqlRecord m_record;
    QSqlRecord m_scratch; // the row as a record, for the address line
    bool m_summary = false;
    bool m_hasAddress = false;
    bool m_running = false;
    bool m_anyTotal = false;
    QList<ReportDefinition::Group> m_headings;
    QHash<QString, ReportDefinition::Period> m_summaryPeriods;
    QHash<QString, int> m_index;
    Position m_at;
    QStringList m_lastKeys;
    bool m_outOfOrder = false;
    bool m_fromStart = true; // the chart is summed only over a pass from the first row
    std::optional<QList<QVariantList>> m_sorted; // rows put in order in memory
    // The chart's sums, made while the rows go by.
    std::unique_ptr<ChartSeries> m_chart;
    ReportDefinition::Period m_chartPeriod = ReportDefinition::Period::None;
    bool m_chartMoney = false;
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

    // The same report as a stream of lines (for reports of any size); none, with the reason,
    // as above.
    std::unique_ptr<ReportStream> stream(const QString &name, const QString &sql,
                                         const QString &title, QString *error) const;
    static std::unique_ptr<ReportStream> streamOn(const QString &connection, const QString &name,
                                                  const QString &sql, const QString &title,
                                                  QString *error);

    // A value as a report shows it.
    static QString display(const QVariant &value, ReportDefinition::Format format);
    // The grouping key of a value (sorts in time order for periods) and its heading text.
    static QString periodKey(const QVariant &value, ReportDefinition::Period period);
    static QString periodText(const QString &key, ReportDefinition::Period period);

    // A selection as the database of `db` reads it. Definitions and viewer queries are written
    // as SQLite reads them; on the server the Turkish order, date(), strftime(), julianday(),
    // total() and group_concat() with a separator are put in MariaDB's spelling.
    static QString inDialectOf(const QSqlDatabase &db, const QString &sql);
    static QString forServer(const QString &sql);

private:
    std::optional<ReportDefinition> definition(const QString &name, const QString &title,
                                               QString *suffix, QString *error) const;
    QSqlDatabase m_db;
};

} // namespace zozir
