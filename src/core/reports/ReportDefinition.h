#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zozir {

// One report as its definition file describes it (see docs/REPORTS.md): what to select, which
// columns to show, how to group and total, and whether to draw a chart, labels or envelopes.
struct ReportDefinition
{
    enum class Layout { Table, Labels, Envelope };
    enum class Format { Text, Number, Integer, Money, Date, Month, Year, State };
    enum class Period { None, Day, Month, Year };
    enum class Chart { None, Pie, Line, Bar };

    struct Column
    {
        QString field;
        QString caption;
        QString expression; // a column made from the others ("gelir - gider")
        Format format = Format::Text;
        double width = 1;
        Qt::Alignment align = Qt::AlignLeft;
        bool total = false;
    };
    struct Group
    {
        QString field;
        Period period = Period::None;
        QString caption;
    };

    QString name;
    QString title;
    Layout layout = Layout::Table;
    bool landscape = false;
    QString query; // empty for the viewer's files: the caller gives the selection
    // Rows of the selection the report keeps, whichever query it is given ("gider <> 0"):
    // a report that shows only part of what its caller selects says so itself.
    QString where;
    QList<Column> columns;
    QList<Group> groups;
    bool detail = true;
    // false where the outermost group is the currency: liras and euros make no sum together.
    bool grandTotal = true;
    // A statement's running balance.
    QString debit, credit, runningCaption;
    double runningWidth = 1.2;
    // A chart under the table.
    Chart chart = Chart::None;
    QString chartCategory, chartValue;
    // Labels and envelopes.
    int labelColumns = 3, labelRows = 8;
    QStringList labelLines;
    QString emptyText;

    bool hasRunningBalance() const { return !debit.isEmpty() || !credit.isEmpty(); }

    // Reads a definition; an error text when the file is not one.
    static std::optional<ReportDefinition> parse(const QByteArray &json, const QString &name,
                                                 QString *error);
    // The definition file of a report name: the dealer's own copy in <data>/Rapor, else the
    // shipped one. A name ending in digits ("abone_tek_etiket5") falls back to the name
    // without them; `suffix` receives the digits.
    static QString locate(const QString &name, QString *suffix = nullptr);
    // Where shipped definitions are looked for (tests point this at the source tree).
    static void setShippedFolder(const QString &folder);
    static QStringList folders();
};

} // namespace zozir
