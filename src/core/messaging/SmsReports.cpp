/*
 * Posts the report requests to the SMS service and turns its answers into display lines. Each
 * request goes through ask(), which hands the answer text to the parser for that interface. The
 * first window reads job reports through the processing or the many-sender parser, chosen by
 * `sms_tipi`, plus a month list. The second window reads gateway job and period reports, whose
 * parsers also count the states into a GatewayReport. The logged jobs of `giden_sms` and the month
 * and year choices come from here too.
 */
#include "SmsReports.h"

#include "BulkSms.h"
#include "SmsTexts.h"
#include "data/Clock.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir::SmsReports {

namespace {

// The lines of an answer, each ended by a line feed; text after the last one is no line.
QList<QStringView> completeLines(const QString &answer)
{
    QList<QStringView> out;
    const QStringView all(answer);
    qsizetype start = 0;
    // Only text ended by '\n' becomes a line: "a\nb" gives just "a", and an answer with no line
    // feed gives no lines at all.
    for (;;) {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            break;
        out << all.mid(start, end - start);
        start = end + 1;
    }
    return out;
}

QStringView withoutCarriageReturn(QStringView line)
{
    // Only one trailing '\r' is dropped, so "x\r\r" comes back as "x\r".
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

// A count right-aligned in five places, two blanks standing for each missing digit.
QString padded(QStringView count)
{
    // "42" is three digits short, so it gets six blanks in front. A count of five or more
    // characters gets none and is never cut.
    const qsizetype missing = qMax<qsizetype>(0, 5 - count.size());
    return QString(missing * 2, QLatin1Char(' ')) + count.toString();
}

// The chunk holds the number in its first 11 characters and the state at index 12. A chunk too
// short to reach index 12 gives an empty state, which comes back as an empty line but still counts
// in `total`. A state other than 1, 2 or 3 is counted only in `total` and is returned as its own
// character.
QString gatewayLine(QStringView chunk, GatewayReport &report)
{
    const QString number = chunk.left(11).toString();
    const QString state = chunk.mid(12, 1).toString();
    ++report.total;
    if (state == QLatin1String("2")) {
        ++report.delivered;
        return number + QStringLiteral(" Başarı ile iletilmiş.");
    }
    if (state == QLatin1String("3")) {
        ++report.failed;
        return number + QStringLiteral(" İptal olan veya Gsm No formatına uygun olmayan numaralar");
    }
    if (state == QLatin1String("1")) {
        ++report.waiting;
        return number + QStringLiteral(" İşlemde olan ve gönderilmeye çalışılan numaralar");
    }
    return state;
}

Result fromLines(const QStringList &lines)
{
    Result r;
    r.lines = lines;
    return r;
}

Result fromGateway(const GatewayReport &g)
{
    Result r;
    r.lines = g.lines;
    r.total = g.total;
    r.delivered = g.delivered;
    r.waiting = g.waiting;
    r.failed = g.failed;
    return r;
}

// Posts and reads the answer with `read`; an unreachable service gives its error and no lines.
void ask(SmsWebClient &client, const SmsRequest &request, QObject *context, Done done,
         std::function<Result(const QString &)> read)
{
    client.post(request, context, [done, read](const SmsWebClient::Reply &reply) {
        // When the service was not reached, the Result carries only the reply's error, and `read`
        // is never called.
        if (!reply.reached()) {
            Result r;
            r.error = reply.error;
            done(r);
            return;
        }
        done(read(reply.answer));
    });
}

} // namespace

void loadJobs(const QSqlDatabase &db, SnapshotModel &into)
{
    // Only rows with a non-empty `id` are listed, newest row first.
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT tarih AS \"Tarih\", id AS \"ID\" FROM "
                                               "giden_sms WHERE COALESCE(id, '') <> '' "
                                               "ORDER BY sira_no DESC"));
    into.load(q);
}

QStringList monthNames()
{
    return {QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
            QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
            QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
            QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};
}

QStringList years()
{
    QStringList out;
    // The list runs from 2008 through next year, so a report for the coming year can already be
    // chosen.
    for (int y = 2008; y <= Clock::today().year() + 1; ++y)
        out << QString::number(y);
    return out;
}

QStringList processingJobLines(const QString &answer)
{
    // An answer that does not begin with '9' is no report list; it is shown as the single text
    // that SmsTexts::reportAnswerText gives for it.
    if (!answer.startsWith(QLatin1Char('9')))
        return {SmsTexts::reportAnswerText(answer)};
    QStringList out;
    // A line that is not ended by a line feed is dropped. A line shorter than 14 characters gives
    // an empty state and adds an empty line.
    for (const QStringView line : completeLines(answer)) {
        // Characters 1 to 12 the number with its country code, 14 the state.
        const QString number = line.left(12).toString();
        const QString state = line.mid(13, 1).toString();
        if (state == QLatin1String("3"))
            out << number + QStringLiteral(" Başarı ile iletilmiş.");
        else if (state == QLatin1String("5"))
            out << number +
                       QStringLiteral(" İptal olan veya Gsm No formatına uygun olmayan numaralar");
        else if (state == QLatin1String("6"))
            out << number + QStringLiteral(" İşlemde olan ve gönderilmeye çalışılan numaralar");
        else if (state == QLatin1String("9"))
            out << number + QStringLiteral(" Geçerlilik Süresi bitene kadar gönderilmeye "
                                           "çalışılmış fakat, başarılı olamamış numaralar");
        else
            out << state;
    }
    return out;
}

QStringList manySenderJobLines(const QString &answer)
{
    if (!answer.startsWith(QLatin1Char('"')))
        return {SmsTexts::reportAnswerText(answer)};
    // The answer gets its own line feed: the last line counts without one.
    const QString text = answer + QLatin1Char('\n');
    QStringList out;
    // The appended line feed makes the last line count, and withoutCarriageReturn strips the '\r'
    // of "\r\n" endings.
    for (QStringView line : completeLines(text)) {
        line = withoutCarriageReturn(line);
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon < 0) // a blank line at the end, nothing to report
            continue;
        // "905551112233";2 : the number between the quotes, the state after the ";".
        const QString number = line.mid(1, qMax<qsizetype>(0, semicolon - 2)).toString();
        // For "\"905551112233\";2" the semicolon is at 14, so mid(1, 12) gives the number without
        // its quotes, and the state "2" becomes "İletilen Numara". A semicolon at index 0 or 1
        // gives an empty number.
        const QString state = line.mid(semicolon + 1, 1).toString();
        QString stateText;
        if (state == QLatin1String("1"))
            stateText = QStringLiteral("Bekleyen Numara");
        else if (state == QLatin1String("2"))
            stateText = QStringLiteral("İletilen Numara");
        else if (state == QLatin1String("3"))
            stateText =
                QStringLiteral("Sistem Hatası (bu numara kullanımda değil yada servis dışı)");
        else if (state == QLatin1String("4"))
            stateText = QStringLiteral("Geçerlilik Süresi bitene kadar gönderilmeye çalışılmış "
                                       "fakat, başarılı olamamış numaralar");
        else
            stateText = state; // no text for it: the service's own character
        out << number + QLatin1Char(' ') + stateText;
    }
    return out;
}

QStringList monthListLines(const QString &answer)
{
    // The appended "#" stands where the other lines have their carriage return.
    const QString text = answer + QStringLiteral("#\n");
    // If there is no '|' anywhere, the answer plus '#' is shown as one translated text.
    if (!text.contains(QLatin1Char('|')))
        return {SmsTexts::reportAnswerText(answer + QLatin1Char('#'))};
    QStringList out;
    for (const QStringView line : completeLines(text)) {
        if (!line.contains(QLatin1Char('|'))) // the lone "#" after a final line feed
            continue;
        // chopped(1) drops each line's last character, which is the carriage return or the
        // appended '#'. A missing field reads as empty, so its count shows as ten blanks.
        const QList<QStringView> f = line.chopped(1).split(QLatin1Char('|'));
        const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QStringView(); };
        const QStringView when = field(1);
        // Field 1 is read by position: characters 7–8, 5–6 and 1–4 give "dd.mm.yyyy", then 9–10
        // and 11–12 give "hh:mm". Fields 4 to 8 are the counts.
        out << field(0).toString() + QStringLiteral("    ") + when.mid(6, 2).toString() +
                   QLatin1Char('.') + when.mid(4, 2).toString() + QLatin1Char('.') +
                   when.left(4).toString() + QLatin1Char(' ') + when.mid(8, 2).toString() +
                   QLatin1Char(':') + when.mid(10, 2).toString() + QStringLiteral("  Toplam:") +
                   padded(field(4)) + QStringLiteral("  Başarılı:") + padded(field(5)) +
                   QStringLiteral("  Bekleyen:") + padded(field(6)) + QStringLiteral("  Hatalı:") +
                   padded(field(7)) + QStringLiteral("  Zaman Aşımı:") + padded(field(8));
    }
    return out;
}

GatewayReport gatewayJobLines(const QString &answer, const QString &jobId)
{
    GatewayReport report;
    // Each line's chunk starts four characters after the job id's length, so a six-character id
    // puts it at index 10, and it is 13 characters wide.
    for (const QStringView line : completeLines(answer))
        report.lines << gatewayLine(line.mid(jobId.size() + 4, 13), report);
    return report;
}

GatewayReport gatewayPeriodLines(const QString &answer)
{
    GatewayReport report;
    for (const QStringView line : completeLines(answer)) {
        // Three characters after the first blank are skipped.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        // A line without a blank has indexOf at -1, so the chunk is taken from index 3.
        report.lines << gatewayLine(line.mid(blank + 4, 13), report);
    }
    return report;
}

void firstJobReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                    QObject *context, Done done)
{
    // BulkSms::account throws DbError before anything is posted, and then `done` is never called.
    const SmsAccount account = BulkSms::account(db);
    // `sms_tipi` true reads the report through the many-sender interface and false through the
    // processing one, the same choice BulkSms makes for credits in the first window.
    if (BulkSms::smsType(db))
        ask(client, SmsRequests::jobReportManySender(account, jobId), context, std::move(done),
            [](const QString &a) { return fromLines(manySenderJobLines(a)); });
    else
        ask(client, SmsRequests::jobReportProcessing(account, jobId), context, std::move(done),
            [](const QString &a) { return fromLines(processingJobLines(a)); });
}

void firstMonthList(const QSqlDatabase &db, SmsWebClient &client, int year, int month,
                    QObject *context, Done done)
{
    // The month list has no interface choice and is always posted as SmsRequests::monthList.
    ask(client, SmsRequests::monthList(BulkSms::account(db), year, month), context, std::move(done),
        [](const QString &a) { return fromLines(monthListLines(a)); });
}

void secondJobReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                     QObject *context, Done done)
{
    // The job id is captured because the gateway job lines are cut at an offset that follows from
    // its length.
    ask(client, SmsRequests::jobReportGateway(BulkSms::account(db), jobId), context,
        std::move(done),
        [jobId](const QString &a) { return fromGateway(gatewayJobLines(a, jobId)); });
}

void secondPeriodReport(const QSqlDatabase &db, SmsWebClient &client, const QString &jobId,
                        const QDate &from, const QDate &to, QObject *context, Done done)
{
    // Unlike the job report, the period lines are cut at their first blank, so the job id does not
    // affect the parsing.
    ask(client, SmsRequests::periodReportGateway(BulkSms::account(db), jobId, from, to), context,
        std::move(done), [](const QString &a) { return fromGateway(gatewayPeriodLines(a)); });
}

} // namespace zozir::SmsReports
