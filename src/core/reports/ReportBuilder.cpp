#include "ReportBuilder.h"
#include "ChartSeries.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Obscure.h"
#include "data/OrderState.h"
#include "data/Sql.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace zozir {

namespace {

using F = ReportDefinition::Format;
using P = ReportDefinition::Period;

const char *const MonthNames[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                  "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A date column as ISO text whether it holds "yyyy-MM-dd..." or "dd.MM.yyyy".
QString isoExpression(const QString &field)
{
    const QString f = quoted(field);
    return QStringLiteral("(CASE WHEN substr(%1, 3, 1) = '.' THEN substr(%1, 7, 4) || '-' || "
                          "substr(%1, 4, 2) || '-' || substr(%1, 1, 2) ELSE %1 END)")
        .arg(f);
}

QString groupExpression(const ReportDefinition::Group &g)
{
    switch (g.period) {
    case P::Day:
        return QStringLiteral("substr(%1, 1, 10)").arg(isoExpression(g.field));
    case P::Month:
        return QStringLiteral("substr(%1, 1, 7)").arg(isoExpression(g.field));
    case P::Year:
        return QStringLiteral("substr(%1, 1, 4)").arg(isoExpression(g.field));
    case P::None:
        break;
    }
    return quoted(g.field);
}

// The parameters a definition's query may name, from the one-row table `rapor`.
QVariantMap reportParameters(const QSqlDatabase &db, const QString &suffix)
{
    QVariantMap p;
    const QSqlRecord r = Sql::row(db, QStringLiteral("SELECT * FROM rapor LIMIT 1"));
    for (const char *c : {"abone_no", "detay", "sirala", "aktif", "mahalle", "hesap_adi",
                          "firma_adi", "irsaliye_no", "fatura_no", "urun_adi"})
        p.insert(QLatin1String(c), r.isEmpty() ? QVariant(QString()) : r.value(QLatin1String(c)));
    auto day = [&](const char *column, const QDate &fallback) {
        const QDate d = r.isEmpty() ? QDate() : DateText::dateOf(r.value(QLatin1String(column)));
        return d.isValid() ? d : fallback;
    };
    const QDate from = day("basla_tarih", QDate(2005, 1, 1));
    const QDate to = day("bitis_tarih", Clock::today());
    p.insert(QStringLiteral("basla"), DateText::isoDate(from));
    p.insert(QStringLiteral("bitis"), DateText::isoDate(to));
    p.insert(QStringLiteral("bitis_sonra"), DateText::isoDate(to.addDays(1)));
    p.insert(QStringLiteral("etiket_sira"), qMax(1, suffix.toInt()));
    p.insert(QStringLiteral("bugun"), DateText::isoDate(Clock::today()));
    return p;
}

struct Selected
{
    QSqlRecord record;
    QList<QVariantList> rows;
    int index(const QString &field) const { return record.indexOf(field); }
};

Selected run(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(QStringLiteral("Rapor sorgusu hazırlanamadı: ") + q.lastError().text());
    static const QRegularExpression named(QStringLiteral(":([a-z_]+)"));
    QSet<QString> bound;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (params.contains(name) && !bound.contains(name)) {
            q.bindValue(QLatin1Char(':') + name, params.value(name));
            bound.insert(name);
        }
    }
    if (!q.exec())
        throw DbError(QStringLiteral("Rapor sorgusu çalışmadı: ") + q.lastError().text());
    Selected s;
    s.record = q.record();
    const int n = s.record.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        s.rows << row;
    }
    return s;
}

// Sums of the total columns: amounts exactly, other numbers as numbers.
struct Sums
{
    QList<Money> money;
    QList<double> number;
    void reset(int n)
    {
        money = QList<Money>(n);
        number = QList<double>(n, 0);
    }
};

} // namespace

QString ReportBuilder::periodKey(const QVariant &value, P period)
{
    const QDate d = DateText::dateOf(value);
    if (!d.isValid())
        return value.toString();
    switch (period) {
    case P::Day:
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    case P::Month:
        return d.toString(QStringLiteral("yyyy-MM"));
    case P::Year:
        return d.toString(QStringLiteral("yyyy"));
    case P::None:
        break;
    }
    return value.toString();
}

QString ReportBuilder::periodText(const QString &key, P period)
{
    switch (period) {
    case P::Day: {
        const QDate d = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? DateText::shortDate(d) : key;
    }
    case P::Month: {
        const int month = key.mid(5, 2).toInt();
        if (month >= 1 && month <= 12)
            return QString::fromUtf8(MonthNames[month - 1]) + QLatin1Char(' ') + key.left(4);
        return key;
    }
    case P::Year:
    case P::None:
        break;
    }
    return key;
}

QString ReportBuilder::display(const QVariant &value, F format)
{
    if (value.isNull())
        return {};
    switch (format) {
    case F::Money:
        return Money::fromVariant(value).toDisplay();
    case F::Number:
        return QLocale(QLocale::Turkish)
            .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case F::Integer:
        return QString::number(qRound64(value.toDouble()));
    case F::Date: {
        const QDate d = DateText::dateOf(value);
        return d.isValid() ? DateText::shortDate(d) : value.toString();
    }
    case F::Month:
        return periodText(periodKey(value, P::Month), P::Month);
    case F::Year:
        return periodKey(value, P::Year);
    case F::State: {
        const std::optional<OrderState> s = OrderStates::fromStored(value);
        return s ? OrderStates::name(*s) : value.toString();
    }
    case F::Text:
        break;
    }
    return value.toString();
}

ReportDocument ReportBuilder::build(const ReportDefinition &definition, const QString &sql,
                                    const QString &suffix) const
{
    ReportDocument doc;
    doc.definition = definition;
    ReportDefinition &def = doc.definition;
    doc.printed = Clock::now();
    doc.title = def.title;
    doc.dealer = Obscure::dealerShow(
        Sql::scalar(m_db, QStringLiteral("SELECT bayi_adi FROM admin ORDER BY id LIMIT 1"))
            .toString());

    QString selection = sql.trimmed().isEmpty() ? def.query : sql.trimmed();
    if (selection.isEmpty())
        throw DbError(QStringLiteral("Raporun sorgusu yok: ") + def.name);
    // Columns made from others are added to every row of the selection.
    QStringList computed;
    for (const auto &c : def.columns)
        if (!c.expression.isEmpty())
            computed << QStringLiteral("(%1) AS %2").arg(c.expression, quoted(c.field));
    if (!computed.isEmpty())
        selection = QStringLiteral("SELECT *, %1 FROM (%2)")
                        .arg(computed.join(QStringLiteral(", ")), selection);
    const QVariantMap params = reportParameters(m_db, suffix);

    // A summary lets the database make the sums: one row per innermost group.
    const bool summary =
        !def.detail && !def.groups.isEmpty() && def.layout == ReportDefinition::Layout::Table;
    QString effective = selection;
    if (summary) {
        QStringList select, keys;
        QSet<QString> done;
        for (int i = 0; i < def.groups.size(); ++i) {
            const auto &g = def.groups[i];
            select << groupExpression(g) + QStringLiteral(" AS ") + quoted(g.field);
            keys << QString::number(i + 1);
            done.insert(g.field);
        }
        auto add = [&](const QString &field, bool sum) {
            if (field.isEmpty() || done.contains(field) || field == QLatin1String("adres"))
                return;
            done.insert(field);
            select << (sum ? QStringLiteral("TOTAL(%1) AS %1") : QStringLiteral("MAX(%1) AS %1"))
                          .arg(quoted(field));
        };
        for (const auto &c : def.columns)
            add(c.field, c.total);
        add(def.chartValue, true);
        add(def.debit, true);
        add(def.credit, true);
        effective =
            QStringLiteral("SELECT %1 FROM (%2) GROUP BY %3 ORDER BY %3")
                .arg(select.join(QStringLiteral(", ")), selection, keys.join(QStringLiteral(", ")));
    }
    Selected s = run(m_db, effective, params);

    if (def.columns.isEmpty())
        for (int i = 0; i < s.record.count(); ++i) {
            ReportDefinition::Column c;
            c.field = s.record.fieldName(i);
            c.caption = c.field;
            def.columns << c;
        }
    if (doc.title.isEmpty())
        doc.title = def.name;

    // The address line is made from the row's address columns when a report asks for it.
    const bool hasAddress =
        s.index(QStringLiteral("mahalle")) >= 0 || s.index(QStringLiteral("sokak")) >= 0;
    auto recordOf = [&](const QVariantList &row) {
        QSqlRecord r = s.record;
        for (int i = 0; i < row.size(); ++i)
            r.setValue(i, row[i]);
        return r;
    };
    auto valueOf = [&](const QVariantList &row, const QString &field) -> QVariant {
        if (field == QLatin1String("adres") && hasAddress)
            return DataRoutines::SubscriberAddressLine(recordOf(row));
        const int i = s.index(field);
        return i >= 0 ? row[i] : QVariant();
    };

    // Labels and envelopes: one text block per row.
    if (def.layout != ReportDefinition::Layout::Table) {
        static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
        for (const QVariantList &row : std::as_const(s.rows)) {
            QStringList block;
            for (const QString &pattern : std::as_const(def.labelLines)) {
                const QString &line = pattern;
                QString out;
                int at = 0;
                for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
                    const auto m = it.next();
                    out += line.mid(at, m.capturedStart() - at);
                    out += valueOf(row, m.captured(1)).toString();
                    at = m.capturedEnd();
                }
                out += line.mid(at);
                out = out.simplified();
                if (!out.isEmpty() && out != QLatin1String("/") && out != QLatin1String("-"))
                    block << out;
            }
            doc.labels << block;
        }
        doc.rows = int(s.rows.size());
        if (def.layout == ReportDefinition::Layout::Labels)
            doc.skipLabels = qBound(0, params.value(QStringLiteral("etiket_sira")).toInt() - 1,
                                    def.labelColumns * def.labelRows - 1);
        return doc;
    }

    // Groups that become headings; in a summary the innermost group is the row itself.
    const QList<ReportDefinition::Group> headings =
        summary ? def.groups.mid(0, def.groups.size() - 1) : def.groups;
    auto keyOf = [&](const QVariantList &row, const ReportDefinition::Group &g) {
        const QVariant v = valueOf(row, g.field);
        return summary || g.period == P::None ? v.toString() : periodKey(v, g.period);
    };
    if (!summary && !headings.isEmpty()) {
        QList<QPair<QStringList, int>> order;
        order.reserve(s.rows.size());
        for (int i = 0; i < s.rows.size(); ++i) {
            QStringList k;
            for (const auto &g : headings)
                k << keyOf(s.rows[i], g);
            order << qMakePair(k, i);
        }
        // Group keys in the dealer's order: numbers as numbers, Turkish letters in place.
        QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
        collator.setNumericMode(true);
        std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
            for (int i = 0; i < a.first.size(); ++i) {
                const int c = collator.compare(a.first[i], b.first[i]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        QList<QVariantList> sorted;
        sorted.reserve(s.rows.size());
        for (const auto &o : order)
            sorted << s.rows[o.second];
        s.rows = sorted;
    }

    // Columns, captions and the running balance.
    const int n = int(def.columns.size());
    for (const auto &c : def.columns) {
        doc.captions << c.caption;
        doc.widths << c.width;
        doc.aligns << c.align;
    }
    const bool running = def.hasRunningBalance();
    if (running) {
        doc.captions << def.runningCaption;
        doc.widths << 1.2;
        doc.aligns << Qt::AlignRight;
    }
    bool anyTotal = false;
    for (const auto &c : def.columns)
        anyTotal = anyTotal || c.total;

    // A period group's field shows as its period in a summary's rows.
    QHash<QString, P> summaryPeriods;
    if (summary)
        for (const auto &g : def.groups)
            if (g.period != P::None)
                summaryPeriods.insert(g.field, g.period);
    auto cell = [&](const QVariantList &row, const ReportDefinition::Column &c) {
        const QVariant v = valueOf(row, c.field);
        if (summaryPeriods.contains(c.field))
            return periodText(v.toString(), summaryPeriods.value(c.field));
        return display(v, c.format);
    };

    QList<Sums> sums(headings.size() + 1); // per open group level, the last is the grand total
    for (Sums &x : sums)
        x.reset(n);
    auto addTo = [&](Sums &x, const QVariantList &row) {
        for (int i = 0; i < n; ++i) {
            if (!def.columns[i].total)
                continue;
            const QVariant v = valueOf(row, def.columns[i].field);
            if (def.columns[i].format == F::Money)
                x.money[i] += Money::fromVariant(v);
            else
                x.number[i] += v.toDouble();
        }
    };
    auto totalLine = [&](const Sums &x, ReportDocument::Line::Kind kind, int level,
                         const QString &label) {
        ReportDocument::Line l;
        l.kind = kind;
        l.level = level;
        for (int i = 0; i < n; ++i) {
            const auto &c = def.columns[i];
            if (!c.total)
                l.cells << QString();
            else if (c.format == F::Money)
                l.cells << x.money[i].toDisplay();
            else
                l.cells << display(x.number[i], c.format == F::Text ? F::Number : c.format);
        }
        if (running)
            l.cells << QString();
        // The label goes into the first column that carries no sum.
        for (int i = 0; i < n; ++i)
            if (!def.columns[i].total) {
                l.cells[i] = label;
                break;
            }
        return l;
    };

    QStringList open; // the keys of the open headings
    QStringList openText;
    Money balance;
    for (const QVariantList &row : std::as_const(s.rows)) {
        QStringList keys;
        for (const auto &g : headings)
            keys << keyOf(row, g);
        int changed = int(headings.size());
        for (int l = 0; l < headings.size(); ++l)
            if (open.size() <= l || open[l] != keys[l]) {
                changed = l;
                break;
            }
        if (!open.isEmpty() && changed < headings.size()) {
            for (int l = int(open.size()) - 1; l >= changed; --l) {
                if (anyTotal)
                    doc.lines << totalLine(sums[l], ReportDocument::Line::Kind::GroupTotal, l,
                                           openText[l] + QStringLiteral(" Toplamı"));
                sums[l].reset(n);
            }
            if (changed == 0)
                balance = Money();
        }
        if (open.isEmpty() || changed < headings.size()) {
            open = keys;
            openText.resize(headings.size());
            for (int l = changed; l < headings.size(); ++l) {
                const auto &g = headings[l];
                const QString text = g.period == P::None ? display(valueOf(row, g.field), F::Text)
                                                         : periodText(keys[l], g.period);
                openText[l] = text.isEmpty() ? QStringLiteral("(boş)") : text;
                ReportDocument::Line h;
                h.kind = ReportDocument::Line::Kind::Heading;
                h.level = l;
                h.text = (g.caption.isEmpty() ? QString() : g.caption + QStringLiteral(": ")) +
                         openText[l];
                doc.lines << h;
            }
        }
        ReportDocument::Line line;
        line.level = int(headings.size());
        for (const auto &c : def.columns)
            line.cells << cell(row, c);
        if (running) {
            balance += Money::fromVariant(valueOf(row, def.debit)) -
                       Money::fromVariant(valueOf(row, def.credit));
            line.cells << balance.toDisplay();
        }
        doc.lines << line;
        for (Sums &x : sums)
            addTo(x, row);
    }
    if (anyTotal && !s.rows.isEmpty()) {
        for (int l = int(open.size()) - 1; l >= 0; --l)
            doc.lines << totalLine(sums[l], ReportDocument::Line::Kind::GroupTotal, l,
                                   openText[l] + QStringLiteral(" Toplamı"));
        doc.lines << totalLine(sums.last(), ReportDocument::Line::Kind::GrandTotal, 0,
                               QStringLiteral("Genel Toplam"));
    }
    doc.rows = int(s.rows.size());

    // The chart: a pie of the value per category, or lines or bars over the first group's
    // periods (one series per category when the category is another field).
    if (def.chart != ReportDefinition::Chart::None) {
        QString valueCaption = def.chartValue;
        bool money = false;
        for (const auto &c : def.columns)
            if (c.field == def.chartValue) {
                valueCaption = c.caption;
                money = c.format == F::Money;
            }
        const ReportDefinition::Group x =
            def.groups.isEmpty() ? ReportDefinition::Group{def.chartCategory, P::None, {}}
                                 : def.groups.first();
        const bool pie = def.chart == ReportDefinition::Chart::Pie;
        ChartSeries chart(def.chart, pie ? P::None : x.period, valueCaption, money);
        const bool perCategory = !def.chartCategory.isEmpty() && def.chartCategory != x.field;
        for (const QVariantList &row : std::as_const(s.rows)) {
            const double value = valueOf(row, def.chartValue).toDouble();
            if (pie) {
                QString k = valueOf(row, def.chartCategory).toString();
                if (summaryPeriods.contains(def.chartCategory))
                    k = periodText(k, summaryPeriods.value(def.chartCategory));
                chart.add(k, valueCaption, value);
            } else {
                chart.add(keyOf(row, x),
                          perCategory ? valueOf(row, def.chartCategory).toString() : valueCaption,
                          value);
            }
        }
        chart.finish(doc);
    }
    return doc;
}

std::optional<ReportDocument> ReportBuilder::document(const QString &name, const QString &sql,
                                                      const QString &title, QString *error) const
{
    QString stem = name;
    if (stem.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        stem.chop(4);
    QString suffix;
    const QString path = ReportDefinition::locate(stem, &suffix);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Rapor bulunamadı: ") + stem;
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Rapor dosyası açılamadı: ") + path;
        return std::nullopt;
    }
    auto definition = ReportDefinition::parse(file.readAll(), stem, error);
    if (!definition)
        return std::nullopt;
    if (!title.isEmpty() && definition->title.isEmpty())
        definition->title = title;
    try {
        return build(*definition, sql, suffix);
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

std::optional<ReportDocument> ReportBuilder::documentOn(const QString &connection,
                                                        const QString &name, const QString &sql,
                                                        const QString &title, QString *error)
{
    return ReportBuilder(QSqlDatabase::database(connection, false))
        .document(name, sql, title, error);
}

} // namespace zozir
