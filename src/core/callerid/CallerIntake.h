#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QTimer>
#include <functional>

namespace zozir {

class Database;

// One call, as every device path hands it over.
struct CallInput
{
    QString number; // normalised digits, or "P" when withheld
    QDate date;
    QString time;  // "HH:mm"
    QString kayit; // "1" from the modem, empty from the other devices
    bool withOrdinal = false;
};

struct LoggedCall
{
    qint64 kimlik = 0; // 0 while the call waits to be written
    int aboneNo = 0;
    QString adi;
    QString tel;
    QString kacinci; // empty when not counted
    bool matched = false;
    bool waiting = false; // kept and shown, written as soon as the database lets it
};

// A call kept while the database could not take it (another program holding the write lock,
// a full disk): the list shows it at once, the intake writes it later, in order.
struct WaitingCall
{
    CallInput input;
    LoggedCall shown;
    QString id; // names it in `aktarilan_dosyalar` once written, so it is written only once
};

// Finds the caller among the subscribers' ten phone columns and logs the call.
// Match rule (the same on every path): any subscriber whose phone equals the number, the
// active ones first, the lowest number among equals. A subscriber in the deleted list is
// still recognised, so the operator sees who is calling instead of "Kayıtlı Değil".
//
// A call is never dropped and never freezes the window: when the database cannot take it
// within a short wait (WriteWaitMs), it is kept in order, in memory and in the file
// `bekleyen_aramalar.txt` of the data folder (so a crash loses none), shown at once in today's
// list and on its card, and written as soon as the database lets it. A run that ended with
// calls waiting writes them when the next one starts.
class CallerIntake : public QObject
{
    Q_OBJECT
public:
    // The longest a call waits for another program's write lock before it is kept for later.
    static constexpr int WriteWaitMs = 100;
    static inline const QString WaitingFile = QStringLiteral("bekleyen_aramalar.txt");
    // The name a written waiting call leaves in `aktarilan_dosyalar` until the file forgets it.
    static inline const QString WrittenPrefix = QStringLiteral("bekleyen_arama:");

    explicit CallerIntake(Database &dm, QObject *parent = nullptr);

    // Logs one call in its own transaction (or keeps it waiting, see above), re-points today's
    // calls and, when the settings say so, asks for the caller's card. Throws DbError only
    // when the call can be neither written nor kept.
    LoggedCall take(const CallInput &call);

    // Writes the waiting calls, in order; true when none is left. Runs by itself every
    // RetryMs while calls wait.
    bool writeWaiting();
    const QList<WaitingCall> &waiting() const { return m_waiting; }
    static constexpr int RetryMs = 500;
    // Called right after waiting calls were committed, before the waiting file is emptied:
    // tests end the run there, as a power cut would.
    std::function<void()> afterWaitingCommitted;

    // The row write alone, for callers that batch several calls into one transaction.
    LoggedCall log(const CallInput &call);

    // The subscriber owning the number, or -1.
    int findSubscriber(const QString &number) const;
    static QString lookupStatement(); // eleven bound copies of the number

signals:
    void cardRequested(const zozir::LoggedCall &call);
    // A call row this intake wrote (its transaction may still be open): the follower of other
    // seats' calls knows it as this seat's own.
    void callWritten(const zozir::LoggedCall &call);
    // How many calls wait to be written (0: all written), with the reason for the operator.
    void waitingChanged(int count, const QString &why);

private:
    QSqlQuery &prepared(QSqlQuery &slot, const QString &sql) const;
    LoggedCall keep(const CallInput &call, const QString &why);
    LoggedCall shownWhileWaiting(const CallInput &call) const;
    bool saveWaitingFile() const;
    void forgetWrittenNames() const;
    void loadWaitingFile();
    void publishWaiting(const QString &why);

    Database &m_dm;
    QList<WaitingCall> m_waiting;
    QList<LoggedCall> m_lastWritten;
    QTimer m_retry;
    // The statements of the hot path, prepared once: preparing the eleven-way lookup costs
    // more than running it.
    mutable QSqlQuery m_lookup, m_name, m_count, m_insert;
};

} // namespace zozir

Q_DECLARE_METATYPE(zozir::LoggedCall)
