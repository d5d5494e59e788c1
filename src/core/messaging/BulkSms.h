#pragma once

#include "SmsRequests.h"
#include "SmsWebClient.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zozir {

class SnapshotModel;

// The two "Toplu SMS" windows without their widgets: the recipient search, the send with its
// credit check and job log, and the credit query. Which interface a command speaks to follows
// from the window and `sms_ayari.sms_tipi`:
//   first window,  sms_tipi true:  send processing (credit check first), credits many-sender
//   first window,  sms_tipi false: send many-sender (no credit check),   credits processing
//   second window:                 send and credits gateway (credit check first)
// The service's answers come back asynchronously; a window passes itself as the context so
// an answer arriving after it closed is dropped.
class BulkSms
{
public:
    enum class Window { First, Second };

    // The account as the requests need it: `sms_ayari` (password through SecretStore) and the
    // deployment settings. Throws DbError.
    static SmsAccount account(const QSqlDatabase &db);
    // `sms_ayari.sms_tipi` / `sms_onodeme`.
    static bool smsType(const QSqlDatabase &db);
    static bool prepaid(const QSqlDatabase &db);

    // "Adı", "Soyadı", "Cep Tel" of subscribers (active and deleted) whose `adi` / `soyadi`
    // begin with the given texts and whose `grup` is the given one (each only when not
    // empty), only those with a `cep_tel`; by name. Returns the count ("Toplam :").
    static int searchRecipients(const QSqlDatabase &db, const QString &adi, const QString &soyadi,
                                const QString &grup, SnapshotModel &into);
    // The group names for the list next to "Grup".
    static QStringList groups(const QSqlDatabase &db);
    // (name, text) of the ready-made messages, by name.
    static QList<std::pair<QString, QString>> readyMessages(const QSqlDatabase &db);

    // An accepted job: a `giden_sms` row with the service's id and the day's date text.
    static void logJob(const QSqlDatabase &db, const QString &jobId, const QDate &day);

    struct Outcome
    {
        QString message;      // the box's text after the send (upper-case plain)
        QString refusal;      // shown in a message box and nothing posted ("Mesaj boş", the
                              // credit counts, a credit answer that is no number)
        QString error;        // the service was not reached (Turkish, with the reason)
        QString status;       // the status box: the translated first line of the answer
        QString jobId;        // set when the service took the job ("ID…") and it was logged
        bool reached = false; // the send reached the service: the window empties the box
    };
    using Done = std::function<void(const Outcome &)>;

    BulkSms(QSqlDatabase db, SmsWebClient &client, Window window)
        : m_db(std::move(db)), m_client(client), m_window(window)
    {
    }

    // "Listedekilere Mesaj Gönder" for the numbers in list order at the time chosen. An empty
    // list does nothing (done is not called, false returned); otherwise true and `done` runs
    // once, after the credit check and the send (or at once for a refusal).
    bool send(const QString &text, const QStringList &numbers, const QDateTime &when,
              QObject *context, Done done);
    // "Kalan Kontör": the translated first line of the credit answer in `status`.
    void credits(QObject *context, Done done);

    // One message through the processing or the gateway interface (the desk's messages), no
    // credit check: the text as given, the number with "9" in front for the processing
    // interface, sent now. On an "ID" answer a `giden_sms` row with the number, the text, the
    // day and the id; `reached`, `jobId`, `status` and `error` as for send().
    static void sendSingle(const QSqlDatabase &db, SmsWebClient &client, SmsInterface via,
                           const QString &number, const QString &text, QObject *context, Done done);

    // The last request posted by this window's client, password masked.
    QString lastRequest() const { return m_client.lastRequest(); }

private:
    QSqlDatabase m_db;
    SmsWebClient &m_client;
    Window m_window;
};

} // namespace zozir
