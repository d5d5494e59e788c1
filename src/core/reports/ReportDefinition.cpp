/*
 * Reads a report definition from JSON into a ReportDefinition, filling in defaults and refusing
 * unknown layouts, formats, periods and chart types with a Turkish reason, and finds a definition
 * file by name. parse stands alone; locate walks folders(), whose order puts the dealer's adjusted
 * copies first, then either the folder given to setShippedFolder or the application, shared and
 * build-tree source folders. A name ending in digits that has no file of its own falls back to the
 * file of its stem, and the digits are handed back as the suffix.
 */
#include "ReportDefinition.h"

#include "data/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace zozir {

namespace {

// A function-local static, so the override exists before its first use; empty means no override,
// and folders() then lists its default places.
QString &shippedOverride()
{
    static QString folder;
    return folder;
}

// An empty format is accepted and gives Text. An unknown word sets *ok false and also yields Text,
// which the caller rejects.
ReportDefinition::Format formatOf(const QString &text, bool *ok)
{
    using F = ReportDefinition::Format;
    static const QHash<QString, F> formats = {
        {QStringLiteral("text"), F::Text},       {QStringLiteral("number"), F::Number},
        {QStringLiteral("integer"), F::Integer}, {QStringLiteral("money"), F::Money},
        {QStringLiteral("date"), F::Date},       {QStringLiteral("month"), F::Month},
        {QStringLiteral("year"), F::Year},       {QStringLiteral("state"), F::State}};
    *ok = text.isEmpty() || formats.contains(text);
    return formats.value(text, F::Text);
}

// The same for a group's period: an empty word gives None with ok true, and a word such as "week"
// gives ok false.
ReportDefinition::Period periodOf(const QString &text, bool *ok)
{
    using P = ReportDefinition::Period;
    static const QHash<QString, P> periods = {{QStringLiteral("day"), P::Day},
                                              {QStringLiteral("month"), P::Month},
                                              {QStringLiteral("year"), P::Year}};
    *ok = text.isEmpty() || periods.contains(text);
    return periods.value(text, P::None);
}

} // namespace

// `error` may be null; a failure then only returns none.
std::optional<ReportDefinition> ReportDefinition::parse(const QByteArray &json, const QString &name,
                                                        QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    auto fail = [&](const QString &why) -> std::optional<ReportDefinition> {
        if (error)
            *error = QStringLiteral("Rapor tanımı okunamadı (%1): %2").arg(name, why);
        return std::nullopt;
    };
    // Malformed JSON and a document whose top level is an array or a scalar both fail here.
    if (!doc.isObject())
        return fail(parseError.errorString());
    const QJsonObject o = doc.object();
    ReportDefinition d;
    d.name = name;
    d.title = o.value(QStringLiteral("title")).toString();
    // A missing layout means a table; any word other than the three known ones fails.
    const QString layout = o.value(QStringLiteral("layout")).toString(QStringLiteral("table"));
    if (layout == QLatin1String("labels"))
        d.layout = Layout::Labels;
    else if (layout == QLatin1String("envelope"))
        d.layout = Layout::Envelope;
    else if (layout != QLatin1String("table"))
        return fail(QStringLiteral("bilinmeyen düzen \"%1\"").arg(layout));
    d.landscape = o.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape");
    d.query = o.value(QStringLiteral("query")).toString().trimmed();
    d.where = o.value(QStringLiteral("where")).toString().trimmed();
    // Without "detail" the report shows its rows; false makes it a summary, which the check below
    // requires to have groups.
    d.detail = o.value(QStringLiteral("detail")).toBool(true);
    d.emptyText = o.value(QStringLiteral("empty")).toString(QStringLiteral("Kayıt bulunamadı."));

    for (const QJsonValue &v : o.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        Column col;
        col.field = c.value(QStringLiteral("field")).toString();
        if (col.field.isEmpty())
            return fail(QStringLiteral("alanı olmayan sütun"));
        // The caption defaults to the field name.
        col.caption = c.value(QStringLiteral("caption")).toString(col.field);
        col.expression = c.value(QStringLiteral("expression")).toString().trimmed();
        bool ok = false;
        col.format = formatOf(c.value(QStringLiteral("format")).toString(), &ok);
        if (!ok)
            return fail(QStringLiteral("bilinmeyen biçim \"%1\"")
                            .arg(c.value(QStringLiteral("format")).toString()));
        // The width defaults to 1 and is never below 0.2: a width of 0 or -3 becomes 0.2.
        col.width = qMax(0.2, c.value(QStringLiteral("width")).toDouble(1));
        const bool numeric = col.format == Format::Money || col.format == Format::Number ||
                             col.format == Format::Integer;
        const QString align = c.value(QStringLiteral("align")).toString();
        // An explicit align word wins. Otherwise money, number and integer columns align right and
        // the rest align left, so a money column with no align is right-aligned, and one with
        // "left" is left-aligned.
        col.align = align == QLatin1String("right")    ? Qt::AlignRight
                    : align == QLatin1String("center") ? Qt::AlignHCenter
                    : align == QLatin1String("left")   ? Qt::AlignLeft
                    : numeric                          ? Qt::AlignRight
                                                       : Qt::AlignLeft;
        col.total = c.value(QStringLiteral("total")).toBool(false);
        d.columns << col;
    }
    for (const QJsonValue &v : o.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        Group group;
        group.field = g.value(QStringLiteral("field")).toString();
        if (group.field.isEmpty())
            return fail(QStringLiteral("alanı olmayan gruplama"));
        bool ok = false;
        group.period = periodOf(g.value(QStringLiteral("period")).toString(), &ok);
        if (!ok)
            return fail(QStringLiteral("bilinmeyen dönem \"%1\"")
                            .arg(g.value(QStringLiteral("period")).toString()));
        group.caption = g.value(QStringLiteral("caption")).toString();
        d.groups << group;
    }
    // A report without detail rows must have at least one group.
    if (!d.detail && d.groups.isEmpty())
        return fail(QStringLiteral("özet rapor gruplamasız olamaz"));
    d.grandTotal = o.value(QStringLiteral("grandTotal")).toBool(true);
    const QJsonObject running = o.value(QStringLiteral("running")).toObject();
    d.debit = running.value(QStringLiteral("debit")).toString();
    d.credit = running.value(QStringLiteral("credit")).toString();
    d.runningCaption = running.value(QStringLiteral("caption")).toString(QStringLiteral("Bakiye"));
    d.runningWidth = running.value(QStringLiteral("width")).toDouble(1.2);
    const QJsonObject chart = o.value(QStringLiteral("chart")).toObject();
    // An absent or empty chart object leaves the chart at its default. A present one needs a known
    // type and a value field; a pie also needs a category, while a bar or line chart may leave it
    // empty.
    if (!chart.isEmpty()) {
        const QString type = chart.value(QStringLiteral("type")).toString();
        d.chart = type == QLatin1String("pie")    ? Chart::Pie
                  : type == QLatin1String("line") ? Chart::Line
                  : type == QLatin1String("bar")  ? Chart::Bar
                                                  : Chart::None;
        if (d.chart == Chart::None)
            return fail(QStringLiteral("bilinmeyen grafik \"%1\"").arg(type));
        d.chartCategory = chart.value(QStringLiteral("category")).toString();
        d.chartValue = chart.value(QStringLiteral("value")).toString();
        if (d.chartValue.isEmpty() || (d.chart == Chart::Pie && d.chartCategory.isEmpty()))
            return fail(QStringLiteral("grafiğin alanları eksik"));
    }
    const QJsonObject label = o.value(QStringLiteral("label")).toObject();
    // Label columns are bounded to 1..6 with a default of 3, and rows to 1..20 with a default of
    // 8: "rows": 40 becomes 20, and 0 becomes 1.
    d.labelColumns = qBound(1, label.value(QStringLiteral("columns")).toInt(3), 6);
    d.labelRows = qBound(1, label.value(QStringLiteral("rows")).toInt(8), 20);
    for (const QJsonValue &v : label.value(QStringLiteral("lines")).toArray())
        d.labelLines << v.toString();
    // Labels and envelopes need at least one line; a table passes without any.
    if (d.layout != Layout::Table && d.labelLines.isEmpty())
        return fail(QStringLiteral("etiket satırları yok"));
    return d;
}

void ReportDefinition::setShippedFolder(const QString &folder)
{
    shippedOverride() = folder;
}

QStringList ReportDefinition::folders()
{
    QStringList out;
    // The dealer's adjusted copies first.
    out << QDir(AppPaths::dataDir()).filePath(QStringLiteral("Rapor"));
    // A set override replaces every shipped place, leaving exactly two folders.
    if (!shippedOverride().isEmpty()) {
        out << shippedOverride();
        return out;
    }
    const QString bin = QCoreApplication::applicationDirPath();
    out << QDir(bin).filePath(QStringLiteral("Rapor"))
        << QDir(AppPaths::sharedDir()).filePath(QStringLiteral("Rapor"));
#ifdef ZOZIR_REPORTS_SOURCE
    // The source folder is added only when the build defines it and the program runs from the
    // build tree.
    if (AppPaths::inBuildTree())
        out << QStringLiteral(ZOZIR_REPORTS_SOURCE);
#endif
    return out;
}

QString ReportDefinition::locate(const QString &name, QString *suffix)
{
    // Report names are plain words; anything else never reaches the file system.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (suffix)
        suffix->clear();
    if (!word.match(name).hasMatch())
        return {};
    // The first folder, in folders() order, that holds `<n>.rpt` wins.
    auto find = [](const QString &n) -> QString {
        for (const QString &folder : folders()) {
            const QString path = QDir(folder).filePath(n + QStringLiteral(".rpt"));
            if (QFileInfo::exists(path))
                return path;
        }
        return {};
    };
    QString path = find(name);
    if (!path.isEmpty())
        return path;
    // A greedy stem that ends in a non-digit, followed by trailing digits: "kasa12" tries "kasa"
    // with the suffix "12", while an all-digit name such as "123" does not match.
    static const QRegularExpression digits(QStringLiteral("^(.*\\D)(\\d+)$"));
    const auto m = digits.match(name);
    if (m.hasMatch()) {
        path = find(m.captured(1));
        // The suffix is set only when the stem's file is found. Otherwise the returned path is
        // empty and the suffix stays cleared.
        if (!path.isEmpty() && suffix)
            *suffix = m.captured(2);
    }
    return path;
}

} // namespace zozir
