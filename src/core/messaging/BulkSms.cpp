/*
 * Sends bulk and single SMS through the SMS web service, reads the remaining credits, and serves
 * the bulk window's database lookups: recipients, groups and ready messages. Account data and the
 * SMS type are read from SmsSettings and Settings on each call. `send` chooses the request by
 * window and SMS type. For the first window with the type setting off it posts at once. Otherwise
 * it first asks for the credit count and posts only when the account may send. Every service reply
 * arrives later through an SmsWebClient callback bound to the context object. `takeAnswer` turns a
 * send reply into an Outcome, logs the job id in `giden_sms`, and hands the Outcome to `done`.
 */
#include "BulkSms.h"

#include "SmsTexts.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"
#include "shell/SmsSettings.h"

#include <QSqlQuery>

namespace zozir {

namespace {

// Keeps only the first line and drops a trailing carriage return, so "250\r\nOK" gives "250".
QString firstLine(const QString &answer)
{
    QString line = answer.section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The job id of an "ID…" answer: from its fourth character on ("ID:123" → "123"). The second
// window's service pads it with blanks; a line break after it is never part of the id, or the
// reports would ask for an id the service does not know.
QString jobIdOf(const QString &answer, bool trim)
{
    QString id = answer.mid(3);
    // The trim strips blanks and line breaks at both ends. Without it only trailing line breaks
    // go, so "ID:123\r\n" still gives "123".
    if (trim)
        return id.trimmed();
    while (id.endsWith(QLatin1Char('\n')) || id.endsWith(QLatin1Char('\r')))
        id.chop(1);
    return id;
}

// The service's answer to a send: whether it was reached, the job logged through `log` on an
// "ID" answer, and the first line in Turkish for the status box.
void takeAnswer(const SmsWebClient::Reply &r, bool trimId, BulkSms::Outcome out,
                const std::function<void(const QString &jobId)> &log, const BulkSms::Done &done)
{
    // An unreached service reports its error with `reached` false, and `done` is called exactly
    // once on this path as on the other.
    if (!r.reached()) {
        out.error = r.error;
        done(out);
        return;
    }
    out.reached = true;
    if (r.answer.startsWith(QLatin1String("ID"))) {
        const QString id = jobIdOf(r.answer, trimId);
        if (!id.isEmpty()) {
            // A database failure while logging leaves `jobId` empty and records the message. The
            // status text is still set and `done` still runs.
            try {
                log(id);
                out.jobId = id;
            } catch (const DbError &e) {
                out.error = e.message();
            }
        }
    }
    out.status = SmsTexts::sendAnswerText(r.answer);
    done(out);
}

// Lines are separated by carriage returns. The third number is how many are over, so 40 credits
// for 55 numbers gives 15.
QString creditMessage(int credits, int count)
{
    return QStringLiteral("Kontör Miktarınız=%1\rListedeki Kişi Sayısı=%2\r"
                          "Listeden Çıkması Gereken Kişi Sayısı=%3")
        .arg(credits)
        .arg(count)
        .arg(count - credits);
}

} // namespace

// Built anew on each call, so changed settings apply to the next request.
SmsAccount BulkSms::account(const QSqlDatabase &db)
{
    const SmsSettings::Service s = SmsSettings(db).service();
    SmsAccount a;
    a.user = s.user;
    a.password = s.password;
    a.channel = s.channel;
    a.organizer = s.organizer;
    a.developerCode = Settings::SmsService::developerCode.value();
    a.accountSuffix = Settings::SmsService::accountSuffix.value();
    return a;
}

// The `olderWindow` setting. `send` maps it to the processing request in the first window, while
// `credits` maps it to the many-sender credit request.
bool BulkSms::smsType(const QSqlDatabase &db)
{
    return SmsSettings(db).service().olderWindow;
}

bool BulkSms::prepaid(const QSqlDatabase &db)
{
    return SmsSettings(db).service().prepaid;
}

// Subscriber 0 and subscribers without a mobile number are left out. The columns carry Turkish
// headings for the model. Ties on name and surname are ordered by `abone_no`. Answers the number
// of rows loaded.
int BulkSms::searchRecipients(const QSqlDatabase &db, const QString &adi, const QString &soyadi,
                              const QString &grup, SnapshotModel &into)
{
    // Only subscribers a message can reach; deleted ones too, as the register's search.
    QString sql = QStringLiteral("SELECT adi AS \"Adı\", soyadi AS \"Soyadı\", cep_tel AS \"Cep "
                                 "Tel\" FROM abone WHERE abone_no <> 0 AND "
                                 "TRIM(COALESCE(cep_tel, '')) <> ''");
    QVariantList binds;
    // Typed starts are folded on both sides, as the register searches: "ış" finds "Işık".
    for (const auto &[column, text] :
         {std::pair{QStringLiteral("adi"), adi}, std::pair{QStringLiteral("soyadi"), soyadi}}) {
        if (text.isEmpty())
            continue;
        sql +=
            QStringLiteral(" AND %1 LIKE ? ESCAPE '!'").arg(Schema::searchFoldExpression(column));
        binds << Sql::likePrefix(TurkishText::searchFold(text));
    }
    if (!grup.isEmpty()) {
        sql += QStringLiteral(" AND grup = ?");
        binds << grup;
    }
    sql += QStringLiteral(" ORDER BY ") + TurkishCollation::orderBy(QStringLiteral("adi"), db) +
           QStringLiteral(", ") + TurkishCollation::orderBy(QStringLiteral("soyadi"), db) +
           QStringLiteral(", abone_no");
    QSqlQuery q = Sql::exec(db, sql, binds);
    into.load(q);
    return into.rowCount();
}

// Empty and NULL group names are skipped.
QStringList BulkSms::groups(const QSqlDatabase &db)
{
    QSqlQuery q = Sql::exec(
        db, QStringLiteral("SELECT grup_adi FROM gruplar WHERE COALESCE(grup_adi, '') <> '' "
                           "ORDER BY ") +
                TurkishCollation::orderBy(QStringLiteral("grup_adi"), db));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QList<std::pair<QString, QString>> BulkSms::readyMessages(const QSqlDatabase &db)
{
    QSqlQuery q =
        Sql::exec(db, QStringLiteral("SELECT hazir_mesaj_adi, mesaj_icerik FROM "
                                     "hazir_mesaj ORDER BY ") +
                          TurkishCollation::orderBy(QStringLiteral("hazir_mesaj_adi"), db));
    QList<std::pair<QString, QString>> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Records only the job id and the day as short date text.
void BulkSms::logJob(const QSqlDatabase &db, const QString &jobId, const QDate &day)
{
    Sql::exec(db, QStringLiteral("INSERT INTO giden_sms (id, tarih) VALUES (?, ?)"),
              {jobId, DateText::shortDate(day)});
}

// An empty message is refused through `done` and answers true. An empty number list answers false
// without calling `done`. Otherwise it answers true and `done` runs later, once, when the service
// replies.
bool BulkSms::send(const QString &text, const QStringList &numbers, const QDateTime &when,
                   QObject *context, Done done)
{
    Outcome outcome;
    outcome.message = SmsTexts::bulkText(text);
    if (outcome.message.isEmpty()) {
        outcome.refusal = QStringLiteral("Mesaj boş");
        done(outcome);
        return true;
    }
    if (numbers.isEmpty())
        return false;

    // The second window always uses the gateway request. The first window uses the processing or
    // many-sender request, depending on the SMS type.
    const bool first = m_window == Window::First;
    const bool type = smsType(m_db);
    const SmsAccount acc = account(m_db);
    SmsRequest request;
    const QString list = SmsTexts::numberList(numbers, first);
    const QString stamp = SmsTexts::timeStamp(when, first);
    if (!first)
        request = SmsRequests::sendGateway(acc, outcome.message, list, stamp);
    else if (type)
        request = SmsRequests::sendProcessing(acc, outcome.message, list, stamp);
    else
        request = SmsRequests::sendManySender(acc, outcome.message, list, stamp);

    // Captured by value: the answer may come after this object is gone, as long as the
    // window (the context) still stands.
    QSqlDatabase db = m_db;
    SmsWebClient *client = &m_client;
    // The outcome is passed in when the post is called, so it starts empty of any error or
    // refusal. Only the second window trims the job id.
    const auto post = [db, client, request, first, context, done](Outcome out) {
        client->post(request, context, [db, first, done, out](const SmsWebClient::Reply &r) {
            takeAnswer(
                r, !first, out, [&db](const QString &id) { logJob(db, id, Clock::today()); }, done);
        });
    };

    // This combination sends without asking for credits.
    if (first && !type) {
        post(outcome);
        return true;
    }

    // The service's credit count before the list goes out: a prepaid account must cover it.
    const SmsRequest creditRequest =
        first ? SmsRequests::creditsManySender(acc) : SmsRequests::creditsGateway(acc);
    const bool isPrepaid = prepaid(m_db);
    const int count = int(numbers.size());
    m_client.post(creditRequest, context,
                  [post, outcome, isPrepaid, count, done](const SmsWebClient::Reply &r) mutable {
                      if (!r.reached()) {
                          outcome.error = r.error;
                          done(outcome);
                          return;
                      }
                      bool ok = false;
                      // The first line is trimmed and read as an integer, so "250\r\n" gives 250
                      // with `ok` true.
                      const int credits = firstLine(r.answer).trimmed().toInt(&ok);
                      // Only a prepaid account needs the count: an account billed afterwards
                      // ("NKO", not counted in credits) sends whatever the answer.
                      if (!ok && !isPrepaid) {
                          post(outcome);
                          return;
                      }
                      if (!ok) {
                          // The service's own words after ours, so the dealer sees why.
                          outcome.refusal =
                              QStringLiteral("Kalan kontör öğrenilemedi, mesaj gönderilmedi.");
                          const QString said = SmsTexts::sendAnswerText(r.answer);
                          if (!said.isEmpty())
                              outcome.refusal += QLatin1Char('\n') + said;
                          done(outcome);
                          return;
                      }
                      // A prepaid account short of credits gets the count message instead of a
                      // send. An account that is not prepaid sends even when its count is below
                      // the list size.
                      if (credits < count && isPrepaid) {
                          outcome.refusal = creditMessage(credits, count);
                          done(outcome);
                          return;
                      }
                      post(outcome);
                  });
    return true;
}

// The credit request family is chosen per window and type as in `send`, but with the type mapping
// reversed. The answer is only turned into status text and is not parsed as a number.
void BulkSms::credits(QObject *context, Done done)
{
    const SmsAccount acc = account(m_db);
    SmsRequest request;
    if (m_window == Window::Second)
        request = SmsRequests::creditsGateway(acc);
    else if (smsType(m_db))
        request = SmsRequests::creditsManySender(acc);
    else
        request = SmsRequests::creditsProcessing(acc);
    m_client.post(request, context, [done](const SmsWebClient::Reply &r) {
        Outcome out;
        out.reached = r.reached();
        out.error = r.error;
        if (r.reached())
            out.status = SmsTexts::sendAnswerText(r.answer);
        done(out);
    });
}

// Any interface other than Gateway sends the processing request with a '9' put in front of the
// number and the first window's time stamp. Gateway sends the number as given. Each job is logged
// with number, message, day and id, and a logging failure becomes the outcome's error.
void BulkSms::sendSingle(const QSqlDatabase &db, SmsWebClient &client, SmsInterface via,
                         const QString &number, const QString &text, QObject *context, Done done)
{
    const SmsAccount acc = account(db);
    const QDateTime now = Clock::now();
    const bool processing = via != SmsInterface::Gateway;
    const SmsRequest request =
        processing ? SmsRequests::sendProcessing(acc, text, QLatin1Char('9') + number,
                                                 SmsTexts::timeStamp(now, true))
                   : SmsRequests::sendGateway(acc, text, number, SmsTexts::timeStamp(now, false));
    client.post(
        request, context, [db, number, text, processing, done](const SmsWebClient::Reply &r) {
            Outcome out;
            out.message = text;
            takeAnswer(
                r, !processing, out,
                [&](const QString &id) {
                    Sql::exec(db,
                              QStringLiteral("INSERT INTO giden_sms (numara, mesaj, tarih, id) "
                                             "VALUES (?, ?, ?, ?)"),
                              {number, text, DateText::shortDate(Clock::today()), id});
                },
                done);
        });
}

} // namespace zozir
