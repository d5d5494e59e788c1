/*
 * Turns a report definition into a document of table lines or label blocks read from the database.
 * ReportStream wraps the definition's query in further selections for its filter, its computed
 * columns and, for a summary, a GROUP BY whose sums the database makes. ReportBuilder::forServer
 * rewrites SQLite spellings in that text for MariaDB before it runs. Rows are pulled one at a
 * time: next() fetches a row, take() queues the totals it closes, the headings it opens and the
 * row's own line, and finish() queues the remaining totals and fills the chart through
 * ChartSeries. When a non-summary table meets its group keys out of order, build() sorts all rows
 * in memory and collects the document again.
 */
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
#include "data/SqliteHandle.h"
#include "data/TurkishCollation.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <sqlite3.h>

namespace zozir {

namespace {

using F = ReportDefinition::Format;
using P = ReportDefinition::Period;

// Indexed by month minus one in periodText. The texts are UTF-8 and read with QString::fromUtf8.
const char *const MonthNames[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                  "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// A name as the dialect quotes it: MariaDB reads "x" as a text, so it gets `x` there.
QString quoted(const QString &identifier, Sql::Dialect dialect)
{
    // A mark inside the name is doubled, so the name stays one identifier: a"b becomes "a""b"
    // under SQLite.
    const QChar mark = dialect == Sql::Dialect::SQLite ? QLatin1Char('"') : QLatin1Char('`');
    QString q = identifier;
    q.replace(mark, QString(2, mark));
    return mark + q + mark;
}

// A date column as ISO text whether it holds "yyyy-MM-dd..." or "dd.MM.yyyy".
QString isoExpression(const QString &field, Sql::Dialect dialect)
{
    const QString f = quoted(field, dialect);
    // A '.' as third character is read as the DD.MM.YYYY form and rebuilt from its year, month and
    // day pieces as YYYY-MM-DD. Any other text passes as it is, so an ISO value keeps any time
    // part for the caller's substr to cut.
    return QStringLiteral("(CASE WHEN substr(%1, 3, 1) = '.' THEN substr(%1, 7, 4) || '-' || "
                          "substr(%1, 4, 2) || '-' || substr(%1, 1, 2) ELSE %1 END)")
        .arg(f);
}

QString groupExpression(const ReportDefinition::Group &g, Sql::Dialect dialect)
{
    // Period groups cut the ISO text to its first 10, 7 or 4 characters. This gives day, month or
    // year keys that sort in time order as plain text. Other groups use the quoted column itself.
    switch (g.period) {
    case P::Day:
        return QStringLiteral("substr(%1, 1, 10)").arg(isoExpression(g.field, dialect));
    case P::Month:
        return QStringLiteral("substr(%1, 1, 7)").arg(isoExpression(g.field, dialect));
    case P::Year:
        return QStringLiteral("substr(%1, 1, 4)").arg(isoExpression(g.field, dialect));
    case P::None:
        break;
    }
    return quoted(g.field, dialect);
}

// The parameters a definition's query may name, from the one-row table `rapor`.
QVariantMap reportParameters(const QSqlDatabase &db, const QString &suffix)
{
    QVariantMap p;
    const QSqlRecord r = Sql::row(db, QStringLiteral("SELECT * FROM rapor LIMIT 1"));
    // Each listed column is passed on, as an empty text when the table has no row.
    for (const char *c : {"abone_no", "detay", "sirala", "aktif", "mahalle", "hesap_adi",
                          "firma_adi", "irsaliye_no", "fatura_no", "urun_adi"})
        p.insert(QLatin1String(c), r.isEmpty() ? QVariant(QString()) : r.value(QLatin1String(c)));
    // An empty table or an unreadable date falls back: the start to a fixed early day, the end to
    // today.
    auto day = [&](const char *column, const QDate &fallback) {
        const QDate d = r.isEmpty() ? QDate() : DateText::dateOf(r.value(QLatin1String(column)));
        return d.isValid() ? d : fallback;
    };
    const QDate from = day("basla_tarih", QDate(2005, 1, 1));
    const QDate to = day("bitis_tarih", Clock::today());
    p.insert(QStringLiteral("basla"), DateText::isoDate(from));
    p.insert(QStringLiteral("bitis"), DateText::isoDate(to));
    // The day after the end, given beside the end itself.
    p.insert(QStringLiteral("bitis_sonra"), DateText::isoDate(to.addDays(1)));
    // The suffix as a number, at least 1, so an empty or non-numeric suffix gives 1.
    p.insert(QStringLiteral("etiket_sira"), qMax(1, suffix.toInt()));
    p.insert(QStringLiteral("bugun"), DateText::isoDate(Clock::today()));
    return p;
}

// The arguments of the call whose "(" stands at `open`: split at top-level commas, texts in
// quotes kept whole. `end` is set past the closing ")"; empty when it never closes.
QStringList callArguments(const QString &sql, qsizetype open, qsizetype *end)
{
    QStringList args;
    int depth = 0;
    qsizetype from = open + 1;
    // Starts on the '(' itself, which raises the depth to 1. Only commas at depth 1 split, so f(a,
    // g(b, c)) gives "a" and "g(b, c)". A quote jumps to the next same mark. An unclosed quote or
    // parenthesis returns empty and leaves *end untouched.
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0)
                return {};
            i = close;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                args << sql.mid(from, i - from).trimmed();
                *end = i + 1;
                return args;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            args << sql.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    return {};
}

// A date modifier of SQLite ('+1 day', '-11 months', 'start of month') applied to a date
// expression in MariaDB's form; empty for a modifier it does not know.
QString withModifier(const QString &expression, const QString &modifier)
{
    // '+1 day' becomes (e + INTERVAL 1 DAY), and '-11 months' becomes (e + INTERVAL -11 MONTH).
    // The number goes through toInt, and the unit is taken without its plural s.
    static const QRegularExpression shift(
        QStringLiteral("^'\\s*([+-]?\\d+)\\s+(day|month|year)s?\\s*'$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shift.match(modifier);
    if (m.hasMatch())
        return QStringLiteral("(%1 + INTERVAL %2 %3)")
            .arg(expression, QString::number(m.captured(1).toInt()), m.captured(2).toUpper());
    const QString plain = modifier.toLower();
    // The start of a month or year is made by formatting the day to the first and casting it back
    // to a date.
    if (plain == QLatin1String("'start of month'"))
        return QStringLiteral("CAST(DATE_FORMAT(%1, '%Y-%m-01') AS DATE)").arg(expression);
    if (plain == QLatin1String("'start of year'"))
        return QStringLiteral("CAST(DATE_FORMAT(%1, '%Y-01-01') AS DATE)").arg(expression);
    return {};
}

// "CASE ... END COLLATE TURKCE" and "f(x) COLLATE TURKCE" in MariaDB's form: the whole
// expression goes into natural_sort_key(). Plain names are left to Sql::forDialect.
QString serverTurkishOrder(const QString &sql)
{
    // Marks every character inside a single-quoted text, quotes included, so matches and brackets
    // there are passed over. A doubled quote closes and reopens, and both marks stay marked.
    QList<bool> inText(sql.size(), false);
    for (qsizetype i = 0, open = -1; i < sql.size(); ++i) {
        if (sql.at(i) == QLatin1Char('\''))
            open = open < 0 ? i : -1;
        inText[i] = open >= 0 || sql.at(i) == QLatin1Char('\'');
    }
    // Matches END COLLATE TURKCE or ) COLLATE TURKCE.
    static const QRegularExpression collated(QStringLiteral("(\\bEND|\\))\\s+COLLATE\\s+TURKCE\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression word(QStringLiteral("\\b(CASE|END)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<QPair<qsizetype, QRegularExpressionMatch>> found;
    for (auto it = collated.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (inText[m.capturedStart()])
            continue;
        qsizetype start = -1;
        // For ')' the scan walks back, counting brackets outside texts, to the '(' that brings the
        // depth to zero. It then takes in the call's name just before it.
        if (m.captured(1) == QLatin1String(")")) {
            int depth = 0;
            for (qsizetype i = m.capturedStart(); i >= 0; --i) {
                if (inText[i])
                    continue;
                if (sql.at(i) == QLatin1Char(')'))
                    ++depth;
                else if (sql.at(i) == QLatin1Char('(') && --depth == 0) {
                    start = i;
                    break;
                }
            }
            // The name of a call belongs to the expression.
            while (start > 0 &&
                   (sql.at(start - 1).isLetterOrNumber() || sql.at(start - 1) == QLatin1Char('_') ||
                    sql.at(start - 1) == QLatin1Char('.')))
                --start;
        } else {
            // For END, the CASE and END words before the match are read from the last back. The
            // count starts at 1 for the matched END, each END adds one and each CASE takes one.
            // The CASE that reaches zero opens the expression, so nested CASE ... END pairs are
            // passed over.
            QList<QRegularExpressionMatch> words;
            for (auto w = word.globalMatch(sql.left(m.capturedStart())); w.hasNext();) {
                const QRegularExpressionMatch k = w.next();
                if (!inText[k.capturedStart()])
                    words << k;
            }
            int depth = 1;
            for (qsizetype i = words.size() - 1; i >= 0; --i) {
                depth +=
                    words[i].captured(1).compare(QLatin1String("END"), Qt::CaseInsensitive) == 0
                        ? 1
                        : -1;
                if (depth == 0) {
                    start = words[i].capturedStart();
                    break;
                }
            }
        }
        // A match whose start is not found stays as written.
        if (start >= 0)
            found.append({start, m});
    }
    QString out = sql;
    // Replaces from the last match back so that earlier positions stay valid. The expression up to
    // its END or ')' is wrapped, and the COLLATE TURKCE words are dropped.
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const qsizetype start = found[i].first;
        const QRegularExpressionMatch &m = found[i].second;
        const qsizetype end = m.capturedEnd(1);
        out.replace(start, m.capturedEnd() - start,
                    QStringLiteral("natural_sort_key(%1) COLLATE utf8mb4_turkish_ci")
                        .arg(sql.mid(start, end - start)));
    }
    return out;
}

// SQLite's ordered list, "group_concat(x, sep) FROM (SELECT x FROM ... ORDER BY k)" with no
// name after the inner selection, as MariaDB writes it: "GROUP_CONCAT(x ORDER BY k SEPARATOR
// sep) FROM ...", since a selection inside a FROM cannot see the outer row there. The text and
// where the original ends; none for any other shape.
std::optional<QPair<QString, qsizetype>> orderedList(const QString &sql, const QString &name,
                                                     const QStringList &args, qsizetype end)
{
    // Only a two-argument group_concat followed at once by FROM ( qualifies. \G anchors FROM at
    // the call's end.
    if (name.compare(QLatin1String("group_concat"), Qt::CaseInsensitive) != 0 || args.size() != 2)
        return std::nullopt;
    static const QRegularExpression from(QStringLiteral("\\G\\s+FROM\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch f = from.match(sql, end);
    if (!f.hasMatch())
        return std::nullopt;
    qsizetype close = -1;
    // Used here only for the position past the inner selection's ')'; the '(' sits one before
    // capturedEnd.
    callArguments(sql, f.capturedEnd() - 1, &close);
    if (close < 0)
        return std::nullopt;
    // The inner selection must be followed by ')' or the end of the text; a selection with a name
    // after it is left alone.
    static const QRegularExpression afterwards(QStringLiteral("\\G\\s*(\\)|$)"));
    if (!afterwards.match(sql, close).hasMatch())
        return std::nullopt;
    const QString inner = sql.mid(f.capturedEnd(), close - 1 - f.capturedEnd());
    // The lazy first group takes the column up to the first FROM, and the greedy middle takes the
    // source up to the last ORDER BY.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+(.+)\\s+ORDER\\s+BY\\s+(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(inner);
    if (!m.hasMatch() || m.captured(1).trimmed() != args.first())
        return std::nullopt;
    // The ORDER BY keys and the source are translated here, since they were not among the call's
    // arguments. The returned position lies past the inner ')', and the caller continues from
    // there.
    return QPair<QString, qsizetype>(
        QStringLiteral("GROUP_CONCAT(%1 ORDER BY %2 SEPARATOR %3) FROM %4")
            .arg(args.first(), ReportBuilder::forServer(m.captured(3)), args[1],
                 ReportBuilder::forServer(m.captured(2))),
        close);
}

// One call of a SQLite function in MariaDB's spelling, its arguments already translated;
// empty when it needs none.
QString serverCall(const QString &name, const QStringList &args)
{
    const QString n = name.toLower();
    // date() needs at least one modifier. Each modifier is applied in turn to the cast date, and
    // the result is formatted back to ISO text.
    if (n == QLatin1String("date") && args.size() > 1) {
        QString e = QStringLiteral("CAST(%1 AS DATE)").arg(args.first());
        // A modifier it cannot read leaves the call as written: the server refuses it.
        for (qsizetype i = 1; i < args.size() && !e.isEmpty(); ++i)
            e = withModifier(e, args[i]);
        if (e.isEmpty())
            return {};
        return QStringLiteral("DATE_FORMAT(%1, '%Y-%m-%d')").arg(e);
    }
    // Only a quoted format is mapped. Minutes %M become MariaDB's %i, and the other format letters
    // pass through.
    if (n == QLatin1String("strftime") && args.size() == 2 &&
        args.first().startsWith(QLatin1Char('\''))) {
        QString format = args.first();
        format.replace(QLatin1String("%M"), QLatin1String("%i"));
        return QStringLiteral("DATE_FORMAT(%1, %2)").arg(args[1], format);
    }
    if (n == QLatin1String("julianday") && args.size() == 1)
        // Julian day numbers as SQLite gives them: days since 4714 BC, noon based.
        return QStringLiteral("(TO_DAYS(%1) + 1721059.5 + TIME_TO_SEC(CAST(%1 AS DATETIME)) / "
                              "86400)")
            .arg(args.first());
    // Keeps SQLite's rule that the sum of no rows is 0.
    if (n == QLatin1String("total") && args.size() == 1)
        return QStringLiteral("COALESCE(SUM(%1), 0)").arg(args.first());
    // A group_concat without the ordered-list shape keeps its separator this way.
    if (n == QLatin1String("group_concat") && args.size() == 2)
        return QStringLiteral("GROUP_CONCAT(%1 SEPARATOR %2)").arg(args[0], args[1]);
    return {};
}

// Runs the selection forward only: rows are read as they come, never all kept.
std::unique_ptr<QSqlQuery> run(const QSqlDatabase &db, const QString &sql,
                               const QVariantMap &params)
{
    // Named parameters are found as :name with lower-case letters and underscores. Each name
    // present in params is bound once, and names not in params are left unbound. A failed prepare
    // or exec throws DbError with the driver's message.
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        throw DbError(QStringLiteral("Rapor sorgusu hazırlanamadı: ") + q->lastError().text());
    static const QRegularExpression named(QStringLiteral(":([a-z_]+)"));
    QSet<QString> bound;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (params.contains(name) && !bound.contains(name)) {
            q->bindValue(QLatin1Char(':') + name, params.value(name));
            bound.insert(name);
        }
    }
    if (!q->exec())
        throw DbError(QStringLiteral("Rapor sorgusu çalışmadı: ") + q->lastError().text());
    return q;
}

// The columns a selection gives, learnt without running it: a report sorting a year of lines
// sorts once, when its rows are read, and not for the columns' names. None when the database
// cannot tell them so; throws DbError when the selection cannot be prepared.
std::optional<QSqlRecord> describe(const QSqlDatabase &db, const QString &sql,
                                   const QVariantMap &params)
{
    // Without a SQLite handle the selection is wrapped in LIMIT 0 and run. A DbError there gives
    // none, so the caller runs the selection itself and meets the error then.
    sqlite3 *handle = sqliteHandle(db);
    if (!handle) {
        // The server tells a selection's columns only when it runs: asked for no row, it
        // answers without reading any. A selection it cannot read so runs as it is.
        try {
            return run(db, QStringLiteral("SELECT * FROM (%1) AS kolonlar LIMIT 0").arg(sql),
                       params)
                ->record();
        } catch (const DbError &) {
            return std::nullopt;
        }
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    // A null statement, as for a text with no statement in it, counts as a failure too. The
    // statement is finalized on both paths and is never stepped.
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK ||
        !statement) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        throw DbError(QStringLiteral("Rapor sorgusu hazırlanamadı: ") + why);
    }
    QSqlRecord record;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        // Named as Qt's driver names them.
        record.append(QSqlField(
            QString::fromUtf8(sqlite3_column_name(statement, i)).remove(QLatin1Char('"'))));
    sqlite3_finalize(statement);
    return record;
}

// Group keys in the dealer's order, the database's (TurkishCollation): numbers as numbers,
// Turkish letters in place; a text in other capitals beside it but a group of its own.
int compareKeys(const QStringList &a, const QStringList &b)
{
    // Keys equal under the collation fall back to a plain compare, so keys that differ only in
    // capitals sort apart. With unequal lengths, only the common part is compared.
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        int c = TurkishCollation::compare(a[i], b[i]);
        if (c == 0)
            c = a[i].compare(b[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

} // namespace

QString ReportBuilder::periodKey(const QVariant &value, P period)
{
    // A value that does not read as a date, or a None period, comes back as its text.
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
        // Reads the month from the two characters after the year's dash and the year from the
        // first four. A month outside 1 to 12 returns the key unchanged.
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

QString ReportBuilder::forServer(const QString &sql)
{
    // The lookbehind keeps qualified or quoted names, such as t.date( or "date"(, from matching.
    static const QRegularExpression call(
        QStringLiteral("(?<![\\w.`\"])(date|strftime|julianday|total|group_concat)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    // Goes left to right, handling whichever comes first: a single-quoted text or one of the five
    // calls. A text is copied whole through its closing quote. A call has its arguments translated
    // recursively and is replaced by orderedList's or serverCall's form, or rewritten with its
    // translated arguments when neither applies. For example, date(d, '+1 day') becomes
    // DATE_FORMAT((CAST(d AS DATE) + INTERVAL 1 DAY), '%Y-%m-%d').
    while (at < sql.size()) {
        // Calls inside quoted texts are left alone.
        qsizetype quote = -1;
        for (qsizetype i = at; i < sql.size(); ++i)
            if (sql.at(i) == QLatin1Char('\'')) {
                quote = i;
                break;
            }
        const QRegularExpressionMatch m = call.match(sql, at);
        if (!m.hasMatch() || (quote >= 0 && quote < m.capturedStart())) {
            if (quote < 0) {
                out += sql.mid(at);
                break;
            }
            const qsizetype close = sql.indexOf(QLatin1Char('\''), quote + 1);
            const qsizetype end = close < 0 ? sql.size() : close + 1;
            out += sql.mid(at, end - at);
            at = end;
            continue;
        }
        qsizetype end = -1;
        const qsizetype open = m.capturedEnd() - 1;
        QStringList args = callArguments(sql, open, &end);
        // A call that never closes has the rest copied as it is.
        if (end < 0) {
            out += sql.mid(at);
            break;
        }
        for (QString &a : args)
            a = forServer(a);
        if (const auto ordered = orderedList(sql, m.captured(1), args, end)) {
            out += sql.mid(at, m.capturedStart() - at) + ordered->first;
            at = ordered->second;
            continue;
        }
        const QString made = serverCall(m.captured(1), args);
        out += sql.mid(at, m.capturedStart() - at);
        out += made.isEmpty() ? m.captured(1) + QLatin1Char('(') + args.join(QStringLiteral(", ")) +
                                    QLatin1Char(')')
                              : made;
        at = end;
    }
    // Collation clauses on expressions go to serverTurkishOrder first, and the result then goes to
    // Sql::forDialect.
    return Sql::forDialect(serverTurkishOrder(out), Sql::Dialect::MariaDB);
}

QString ReportBuilder::inDialectOf(const QSqlDatabase &db, const QString &sql)
{
    // SQLite text runs as written; any other dialect goes through forServer.
    return Sql::dialectOf(db) == Sql::Dialect::SQLite ? sql : forServer(sql);
}

QString ReportBuilder::display(const QVariant &value, F format)
{
    // A null shows as empty text in every format.
    if (value.isNull())
        return {};
    switch (format) {
    case F::Money:
        return Money::fromVariant(value).toDisplay();
    case F::Number:
        return QLocale(QLocale::Turkish)
            .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case F::Integer:
        // Rounds half away from zero: 2.5 shows as 3.
        return QString::number(qRound64(value.toDouble()));
    case F::Date: {
        const QDate d = DateText::dateOf(value);
        return d.isValid() ? DateText::shortDate(d) : value.toString();
    }
    case F::Month:
        // The value is first reduced to a yyyy-MM key, then given its month name.
        return periodText(periodKey(value, P::Month), P::Month);
    case F::Year:
        return periodKey(value, P::Year);
    case F::State: {
        const std::optional<OrderState> s = OrderStates::fromStored(value);
        // A stored state that is not known shows as its raw text.
        return s ? OrderStates::name(*s) : value.toString();
    }
    case F::Text:
        break;
    }
    return value.toString();
}

ReportStream::ReportStream(QSqlDatabase db, const ReportDefinition &definition, const QString &sql,
                           const QString &suffix)
    : m_db(std::move(db)), m_definition(definition), m_given(sql), m_suffix(suffix),
      m_chart(std::make_unique<ChartSeries>(definition.chart, ReportDefinition::Period::None,
                                            QString(), false))
{
    ReportDocument &doc = m_doc;
    doc.definition = definition;
    ReportDefinition &def = doc.definition;
    doc.printed = Clock::now();
    doc.title = def.title;
    doc.dealer = Obscure::dealerShow(
        Sql::scalar(m_db, QStringLiteral("SELECT bayi_adi FROM admin ORDER BY id LIMIT 1"))
            .toString());

    const Sql::Dialect dialect = Sql::dialectOf(m_db);
    // A given selection, once trimmed, replaces the definition's query; an empty one falls back to
    // it.
    QString selection = sql.trimmed().isEmpty() ? def.query : sql.trimmed();
    if (selection.isEmpty())
        throw DbError(QStringLiteral("Raporun sorgusu yok: ") + def.name);
    // MariaDB wants a name for every selection read from.
    if (!def.where.isEmpty())
        selection =
            QStringLiteral("SELECT * FROM (%1) AS secim WHERE %2").arg(selection, def.where);
    // Columns made from others are added to every row of the selection.
    QStringList computed;
    for (const auto &c : def.columns)
        if (!c.expression.isEmpty())
            computed << QStringLiteral("(%1) AS %2").arg(c.expression, quoted(c.field, dialect));
    if (!computed.isEmpty())
        selection = QStringLiteral("SELECT *, %1 FROM (%2) AS hesapli")
                        .arg(computed.join(QStringLiteral(", ")), selection);
    m_params = reportParameters(m_db, suffix);

    // A summary lets the database make the sums: one row per innermost group.
    m_summary =
        !def.detail && !def.groups.isEmpty() && def.layout == ReportDefinition::Layout::Table;
    m_sql = selection;
    if (m_summary) {
        QStringList select, keys, order;
        QSet<QString> done;
        // Each group is selected by its key expression under its field's name and grouped by
        // position. With one text group hesap_adi and a totalled tutar under SQLite, this gives
        // SELECT "hesap_adi" AS "hesap_adi", TOTAL("tutar") AS "tutar" ... GROUP BY 1, ordered by
        // the collation key of 1 and then by 1.
        for (int i = 0; i < def.groups.size(); ++i) {
            const auto &g = def.groups[i];
            select << groupExpression(g, dialect) + QStringLiteral(" AS ") +
                          quoted(g.field, dialect);
            keys << QString::number(i + 1);
            // Text groups come in Turkish order, a text written in other capitals beside it
            // but apart from it, so a heading opens once; periods are ISO texts in time order.
            // MariaDB orders by the group's column itself: a position in an expression would
            // be a constant there.
            if (g.period == P::None)
                order << TurkishCollation::orderBy(dialect == Sql::Dialect::SQLite
                                                       ? QString::number(i + 1)
                                                       : groupExpression(g, dialect),
                                                   dialect);
            order << QString::number(i + 1);
            done.insert(g.field);
        }
        // TOTAL() is SQLite's sum that is 0 and never NULL.
        const QString sumOf = dialect == Sql::Dialect::SQLite
                                  ? QStringLiteral("TOTAL(%1) AS %1")
                                  : QStringLiteral("COALESCE(SUM(%1), 0) AS %1");
        // Each field is added once, summed when totalled and taken as MAX otherwise. Group fields
        // and empty names are skipped, and so is adres, which valueOf builds from other columns.
        auto add = [&](const QString &field, bool sum) {
            if (field.isEmpty() || done.contains(field) || field == QLatin1String("adres"))
                return;
            done.insert(field);
            select << (sum ? sumOf : QStringLiteral("MAX(%1) AS %1")).arg(quoted(field, dialect));
        };
        for (const auto &c : def.columns)
            add(c.field, c.total);
        add(def.chartValue, true);
        add(def.debit, true);
        add(def.credit, true);
        m_sql = QStringLiteral("SELECT %1 FROM (%2) AS satirlar GROUP BY %3 ORDER BY %4")
                    .arg(select.join(QStringLiteral(", ")), selection,
                         keys.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    }
    m_sql = ReportBuilder::inDialectOf(m_db, m_sql);
    // When describe gives the columns, the selection is not run yet. Otherwise it runs now, and
    // its query is kept for the first fetch.
    if (std::optional<QSqlRecord> columns = describe(m_db, m_sql, m_params)) {
        m_record = *columns; // the selection runs when its first row is asked for
    } else {
        m_query = run(m_db, m_sql, m_params);
        m_record = m_query->record();
    }
    // A copy of the record whose values valueOf overwrites to build an address line.
    m_scratch = m_record;
    // With a repeated column name, the later position wins.
    for (int i = 0; i < m_record.count(); ++i)
        m_index.insert(m_record.fieldName(i), i);

    // Without declared columns, every selected column shows under its own name.
    if (def.columns.isEmpty())
        for (int i = 0; i < m_record.count(); ++i) {
            ReportDefinition::Column c;
            c.field = m_record.fieldName(i);
            c.caption = c.field;
            def.columns << c;
        }
    if (doc.title.isEmpty())
        doc.title = def.name;
    // The address line is made from the row's address columns when a report asks for it.
    m_hasAddress =
        m_index.contains(QStringLiteral("mahalle")) || m_index.contains(QStringLiteral("sokak"));
    // etiket_sira 1 skips no labels. The count is held within the sheet: with 3 by 8 labels, 30
    // becomes 23.
    if (def.layout == ReportDefinition::Layout::Labels)
        doc.skipLabels = qBound(0, m_params.value(QStringLiteral("etiket_sira")).toInt() - 1,
                                def.labelColumns * def.labelRows - 1);
    if (def.layout != ReportDefinition::Layout::Table)
        return;

    // Groups that become headings; in a summary the innermost group is the row itself.
    m_headings = m_summary ? def.groups.mid(0, def.groups.size() - 1) : def.groups;
    // One caption, width and alignment per declared column, in column order.
    for (const auto &c : def.columns) {
        doc.captions << c.caption;
        doc.widths << c.width;
        doc.aligns << c.align;
    }
    // A running balance adds one right-aligned column after the declared ones.
    m_running = def.hasRunningBalance();
    if (m_running) {
        doc.captions << def.runningCaption;
        doc.widths << def.runningWidth;
        doc.aligns << Qt::AlignRight;
    }
    for (const auto &c : def.columns)
        m_anyTotal = m_anyTotal || c.total;
    // A period group's field shows as its period in a summary's rows.
    if (m_summary)
        for (const auto &g : def.groups)
            if (g.period != P::None)
                m_summaryPeriods.insert(g.field, g.period);
    // The chart's x is the first group, or the chart category when there are no groups. A pie
    // counts by the category's text, so its period is None. The caption and money format come from
    // the column named by chartValue, and the last matching column wins.
    if (def.chart != ReportDefinition::Chart::None) {
        QString valueCaption = def.chartValue;
        bool money = false;
        for (const auto &c : def.columns)
            if (c.field == def.chartValue) {
                valueCaption = c.caption;
                money = c.format == F::Money;
            }
        doc.chartValueCaption = valueCaption;
        const ReportDefinition::Group x =
            def.groups.isEmpty() ? ReportDefinition::Group{def.chartCategory, P::None, {}}
                                 : def.groups.first();
        m_chartPeriod = def.chart == ReportDefinition::Chart::Pie ? P::None : x.period;
        m_chartMoney = money;
        *m_chart = ChartSeries(def.chart, m_chartPeriod, valueCaption, money);
    }
    // resetSums reads m_headings, so it runs after they are set. Label layouts return before this
    // and keep no sums.
    m_at = Position{};
    resetSums(0);
}

ReportStream::~ReportStream() = default;

std::unique_ptr<ReportStream> ReportStream::twin() const
{
    return twin(m_db);
}

std::unique_ptr<ReportStream> ReportStream::twin(const QSqlDatabase &db) const
{
    // The twin runs its own constructor on the given connection. It keeps the print time and any
    // rows already sorted, so it reads the same order without sorting again.
    auto other = std::make_unique<ReportStream>(db, m_definition, m_given, m_suffix);
    other->m_doc.printed = m_doc.printed;
    if (m_sorted)
        other->m_sorted = m_sorted;
    return other;
}

void ReportStream::execute()
{
    // Once rows are sorted, they come from memory and the query never runs again. Otherwise any
    // earlier query is dropped before a fresh one runs.
    if (m_sorted)
        return;
    m_query.reset();
    m_query = run(m_db, m_sql, m_params);
}

bool ReportStream::fetch(QVariantList &row)
{
    if (m_sorted) {
        // In sorted mode m_at.row is the index of the next row. In query mode it counts the rows
        // read.
        if (m_at.row >= m_sorted->size())
            return false;
        row = m_sorted->at(m_at.row++);
        return true;
    }
    // The first fetch runs the selection when describe left it unrun.
    if (!m_query)
        execute();
    if (!m_query->next())
        return false;
    const int n = m_record.count();
    row.resize(n);
    for (int i = 0; i < n; ++i)
        row[i] = m_query->value(i);
    ++m_at.row;
    return true;
}

// Rows before the position are stepped over on the query, while sorted rows are indexed directly.
// The position, with its sums and open groups, is then taken as given.
void ReportStream::seek(const Position &position)
{
    // A stream not read yet stands at its start already: the selection need not run again.
    const bool fresh = m_at.row == 0 && m_at.line == 0 && !m_at.ended;
    if (!(fresh && position.row == 0))
        execute();
    const qint64 rows = position.row;
    m_at = Position{};
    if (!m_sorted && rows > 0) {
        // Rows before the position are skipped without being read into values.
        for (qint64 i = 0; i < rows && m_query->next(); ++i)
            ++m_at.row;
    }
    m_at = position;
    m_fromStart = rows == 0;
    // Only a start from row 0 resets the chart, the row count, the order check and the sums.
    // m_fromStart lets finish() build the chart only for a stream that saw every row.
    if (rows == 0) {
        *m_chart = ChartSeries(m_doc.definition.chart, m_chartPeriod, m_doc.chartValueCaption,
                               m_chartMoney);
        m_doc.rows = 0;
        m_lastKeys.clear();
        m_outOfOrder = false;
        resetSums(0);
    }
}

void ReportStream::sortInMemory()
{
    if (m_sorted)
        return;
    execute();
    m_at = Position{};
    QList<QPair<QStringList, QVariantList>> order;
    QVariantList row;
    // m_sorted is still empty here, so fetch reads from the query.
    while (fetch(row)) {
        QStringList k;
        for (const auto &g : std::as_const(m_headings))
            k << keyOf(row, g);
        order << qMakePair(k, row);
    }
    // A stable sort keeps the database's order for rows within the same group.
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        return compareKeys(a.first, b.first) < 0;
    });
    QList<QVariantList> rows;
    rows.reserve(order.size());
    for (auto &o : order)
        rows << std::move(o.second);
    m_sorted = std::move(rows);
    m_query.reset();
    rewind();
}

QVariant ReportStream::valueOf(const QVariantList &row, const QString &field)
{
    // adres, when the row has mahalle or sokak, is built by DataRoutines::SubscriberAddressLine
    // from all the row's values copied into m_scratch. Any other unknown field gives a null
    // QVariant.
    if (field == QLatin1String("adres") && m_hasAddress) {
        for (int i = 0; i < row.size(); ++i)
            m_scratch.setValue(i, row[i]);
        return DataRoutines::SubscriberAddressLine(m_scratch);
    }
    const auto it = m_index.constFind(field);
    return it != m_index.cend() ? row[*it] : QVariant();
}

QString ReportStream::keyOf(const QVariantList &row, const ReportDefinition::Group &g)
{
    const QVariant v = valueOf(row, g.field);
    // In a summary the database has already cut the period keys, so the value is used as text.
    return m_summary || g.period == P::None ? v.toString() : ReportBuilder::periodKey(v, g.period);
}

void ReportStream::resetSums(int level)
{
    // One slot per heading level plus the grand total, each a zeroed sum per column. With two
    // headings there are three levels. Levels below `level` keep their sums.
    const int n = int(m_doc.definition.columns.size());
    const int levels = int(m_headings.size()) + 1; // the last is the grand total
    m_at.money.resize(levels);
    m_at.number.resize(levels);
    for (int l = level; l < levels; ++l) {
        m_at.money[l] = QList<Money>(n);
        m_at.number[l] = QList<double>(n, 0);
    }
}

ReportDocument::Line ReportStream::totalLine(int level, ReportDocument::Line::Kind kind,
                                             const QString &label) const
{
    const ReportDefinition &def = m_doc.definition;
    const int n = int(def.columns.size());
    ReportDocument::Line l;
    l.kind = kind;
    // The grand total is always drawn at level 0, while its sums come from the last slot.
    l.level = kind == ReportDocument::Line::Kind::GrandTotal ? 0 : level;
    for (int i = 0; i < n; ++i) {
        const auto &c = def.columns[i];
        if (!c.total)
            l.cells << QString();
        else if (c.format == F::Money)
            l.cells << m_at.money[level][i].toDisplay();
        else
            l.cells << ReportBuilder::display(m_at.number[level][i],
                                              c.format == F::Text ? F::Number : c.format);
    }
    if (m_running)
        l.cells << QString();
    // The label goes into the first column that carries no sum.
    for (int i = 0; i < n; ++i)
        if (!def.columns[i].total) {
            l.cells[i] = label;
            break;
        }
    return l;
}

// One row of the selection: the totals of the groups it closes, the headings it opens, itself.
void ReportStream::take(const QVariantList &row)
{
    const ReportDefinition &def = m_doc.definition;
    const int n = int(def.columns.size());
    const int levels = int(m_headings.size());
    QStringList keys;
    for (const auto &g : std::as_const(m_headings))
        keys << keyOf(row, g);
    // Checked only while reading a non-summary table with headings from the query. A key list that
    // sorts before the previous one sets m_outOfOrder, and build() answers it by sorting in
    // memory.
    if (!m_sorted && levels > 0 && !m_summary && keys != m_lastKeys) {
        if (!m_lastKeys.isEmpty() && compareKeys(keys, m_lastKeys) < 0)
            m_outOfOrder = true;
        m_lastKeys = keys;
    }
    QStringList &open = m_at.open;
    // changed is the outermost level whose key differs from the open one. With keys [A, X] open
    // and a row [A, Y], changed is 1, so only the inner group closes and reopens. It stays at
    // levels when nothing changed.
    int changed = levels;
    for (int l = 0; l < levels; ++l)
        if (open.size() <= l || open[l] != keys[l]) {
            changed = l;
            break;
        }
    if (!open.isEmpty() && changed < levels) {
        // Groups close from the innermost out, and each total is queued before its sums are
        // zeroed. The running balance restarts only when the outermost group changes.
        for (int l = int(open.size()) - 1; l >= changed; --l) {
            if (m_anyTotal)
                m_at.pending.push_back(totalLine(l, ReportDocument::Line::Kind::GroupTotal,
                                                 m_at.openText[l] + QStringLiteral(" Toplamı")));
            m_at.money[l] = QList<Money>(n);
            m_at.number[l] = QList<double>(n, 0);
        }
        if (changed == 0)
            m_at.balance = Money();
    }
    // On the first row every level opens.
    if (open.isEmpty() || changed < levels) {
        open = keys;
        m_at.openText.resize(levels);
        for (int l = changed; l < levels; ++l) {
            const auto &g = m_headings[l];
            const QString text = g.period == P::None
                                     ? ReportBuilder::display(valueOf(row, g.field), F::Text)
                                     : ReportBuilder::periodText(keys[l], g.period);
            m_at.openText[l] = text.isEmpty() ? QStringLiteral("(boş)") : text;
            ReportDocument::Line h;
            h.kind = ReportDocument::Line::Kind::Heading;
            h.level = l;
            h.text = (g.caption.isEmpty() ? QString() : g.caption + QStringLiteral(": ")) +
                     m_at.openText[l];
            m_at.pending.push_back(std::move(h));
        }
    }
    ReportDocument::Line line;
    line.level = levels;
    line.cells.reserve(n + 1);
    for (const auto &c : def.columns) {
        const QVariant v = valueOf(row, c.field);
        // In a summary, a period group's column holds the database's period key, so it shows as
        // period text rather than by the column's format.
        if (m_summaryPeriods.contains(c.field))
            line.cells << ReportBuilder::periodText(v.toString(), m_summaryPeriods.value(c.field));
        else
            line.cells << ReportBuilder::display(v, c.format);
    }
    if (m_running) {
        // The balance grows by debit minus credit, row by row.
        m_at.balance += Money::fromVariant(valueOf(row, def.debit)) -
                        Money::fromVariant(valueOf(row, def.credit));
        line.cells << m_at.balance.toDisplay();
    }
    m_at.pending.push_back(std::move(line));
    // Each totalled value is added to every level at once, inner groups and grand total. A closing
    // group therefore only needs its own slot zeroed.
    for (int i = 0; i < n; ++i) {
        if (!def.columns[i].total)
            continue;
        const QVariant v = valueOf(row, def.columns[i].field);
        if (def.columns[i].format == F::Money) {
            const Money m = Money::fromVariant(v);
            for (auto &x : m_at.money)
                x[i] += m;
        } else {
            const double d = v.toDouble();
            for (auto &x : m_at.number)
                x[i] += d;
        }
    }

    // The chart: a pie of the value per category, or lines or bars over the first group's
    // periods (one series per category when the category is another field).
    if (def.chart == ReportDefinition::Chart::None)
        return;
    const double amount = valueOf(row, def.chartValue).toDouble();
    if (def.chart == ReportDefinition::Chart::Pie) {
        // A pie's slice is the category's text, or its period name when that category is a
        // summary's period column.
        QString k = valueOf(row, def.chartCategory).toString();
        if (m_summaryPeriods.contains(def.chartCategory))
            k = ReportBuilder::periodText(k, m_summaryPeriods.value(def.chartCategory));
        m_chart->add(k, m_doc.chartValueCaption, amount);
    } else {
        const ReportDefinition::Group x =
            def.groups.isEmpty() ? ReportDefinition::Group{def.chartCategory, P::None, {}}
                                 : def.groups.first();
        // When the category is a field of its own, each category becomes a series over the x keys.
        // Otherwise a single series carries the value caption.
        const bool perCategory = !def.chartCategory.isEmpty() && def.chartCategory != x.field;
        m_chart->add(keyOf(row, x),
                     perCategory ? valueOf(row, def.chartCategory).toString()
                                 : m_doc.chartValueCaption,
                     amount);
    }
}

// After the last row: the totals still open, the grand total and the chart's series.
void ReportStream::finish()
{
    m_at.ended = true;
    const ReportDefinition &def = m_doc.definition;
    // Totals are queued only after at least one row. Open groups close innermost first, and the
    // grand total follows from the last slot.
    if (m_anyTotal && m_at.row > 0) {
        for (int l = int(m_at.open.size()) - 1; l >= 0; --l)
            m_at.pending.push_back(totalLine(l, ReportDocument::Line::Kind::GroupTotal,
                                             m_at.openText[l] + QStringLiteral(" Toplamı")));
        if (def.grandTotal)
            m_at.pending.push_back(totalLine(int(m_headings.size()),
                                             ReportDocument::Line::Kind::GrandTotal,
                                             QStringLiteral("Genel Toplam")));
    }
    m_doc.rows = int(m_at.row);
    // The chart is built only for a stream read from row 0.
    if (def.chart == ReportDefinition::Chart::None || !m_fromStart)
        return;
    m_doc.chart.clear();
    m_chart->finish(m_doc);
}

bool ReportStream::next(ReportDocument::Line &line)
{
    // Rows are fetched and taken until a line is queued. One row can queue several lines, which
    // come out one call at a time. After finish(), ended stops fetching once the queue is empty.
    while (m_at.pending.empty()) {
        if (m_at.ended)
            return false;
        QVariantList row;
        if (fetch(row))
            take(row);
        else
            finish();
    }
    line = std::move(m_at.pending.front());
    m_at.pending.erase(m_at.pending.begin());
    ++m_at.line;
    return true;
}

bool ReportStream::nextLabel(QStringList &block)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QVariantList row;
    if (m_at.ended || !fetch(row)) {
        m_at.ended = true;
        m_doc.rows = int(m_at.row);
        return false;
    }
    block.clear();
    for (const QString &pattern : std::as_const(m_doc.definition.labelLines)) {
        QString out;
        int at = 0;
        // Each {field} becomes the row's value, and an unknown field becomes empty text.
        for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
            const auto m = it.next();
            out += pattern.mid(at, m.capturedStart() - at);
            out += valueOf(row, m.captured(1)).toString();
            at = m.capturedEnd();
        }
        out += pattern.mid(at);
        out = out.simplified();
        // A line left empty after whitespace is simplified, or holding only '/' or '-', is dropped
        // from the block.
        if (!out.isEmpty() && out != QLatin1String("/") && out != QLatin1String("-"))
            block << out;
    }
    ++m_at.line;
    return true;
}

ReportDocument ReportBuilder::build(const ReportDefinition &definition, const QString &sql,
                                    const QString &suffix) const
{
    ReportStream stream(m_db, definition, sql, suffix);
    ReportDocument doc;
    // Each pass starts from an empty document and reads the whole stream.
    auto collect = [&] {
        doc = ReportDocument{};
        if (stream.isTable()) {
            ReportDocument::Line line;
            while (stream.next(line))
                doc.lines << line;
        } else {
            QStringList block;
            while (stream.nextLabel(block))
                doc.labels << block;
        }
    };
    collect();
    // Only a first pass that met group keys out of order leads to the in-memory sort and a second
    // pass.
    if (stream.outOfOrder()) {
        stream.sortInMemory();
        collect();
    }
    QList<ReportDocument::Line> lines = std::move(doc.lines);
    QList<QStringList> labels = std::move(doc.labels);
    // The stream's document supplies the header, chart and row count, and the collected lines and
    // labels are put back into it.
    doc = stream.document();
    doc.lines = std::move(lines);
    doc.labels = std::move(labels);
    return doc;
}
std::optional<ReportDefinition> ReportBuilder::definition(const QString &name, const QString &title,
                                                          QString *suffix, QString *error) const
{
    QString stem = name;
    // .rpt is dropped whatever its capitals. locate also fills the suffix.
    if (stem.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString path = ReportDefinition::locate(stem, suffix);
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
    // A given title applies only when the file defines none.
    if (!title.isEmpty() && definition->title.isEmpty())
        definition->title = title;
    return definition;
}

std::optional<ReportDocument> ReportBuilder::document(const QString &name, const QString &sql,
                                                      const QString &title, QString *error) const
{
    QString suffix;
    const auto def = definition(name, title, &suffix, error);
    if (!def)
        return std::nullopt;
    try {
        return build(*def, sql, suffix);
    } catch (const DbError &e) {
        // A database error becomes the error text and none. When definition() fails, it has
        // already set that text.
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

std::unique_ptr<ReportStream> ReportBuilder::stream(const QString &name, const QString &sql,
                                                    const QString &title, QString *error) const
{
    QString suffix;
    const auto def = definition(name, title, &suffix, error);
    if (!def)
        return nullptr;
    try {
        return std::make_unique<ReportStream>(m_db, *def, sql, suffix);
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return nullptr;
    }
}

std::unique_ptr<ReportStream> ReportBuilder::streamOn(const QString &connection,
                                                      const QString &name, const QString &sql,
                                                      const QString &title, QString *error)
{
    // QSqlDatabase::database with open set to false gets the named connection without opening it.
    return ReportBuilder(QSqlDatabase::database(connection, false)).stream(name, sql, title, error);
}

std::optional<ReportDocument> ReportBuilder::documentOn(const QString &connection,
                                                        const QString &name, const QString &sql,
                                                        const QString &title, QString *error)
{
    return ReportBuilder(QSqlDatabase::database(connection, false))
        .document(name, sql, title, error);
}

} // namespace zozir
