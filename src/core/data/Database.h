#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include "DatabaseAddress.h"
#include "SnapshotModel.h"

namespace zozir {

// The data module: the one connection to the local database and the shared current rows the
// windows observe. Windows never open connections of their own.
class CurrentSubscriber;

class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // The longest the window thread waits for another program's write lock before a statement
    // fails with "database is locked" (the caller-ID intake waits less and keeps the call).
    static constexpr int BusyWaitMs = 300;

    // The longest a seat waits for a row another seat holds (a line being posted) before its
    // statement fails with a Turkish message (MariaDB).
    static constexpr int LockWaitSeconds = 5;

    // Opens (creating when new) the database and brings the schema up to date. `location` is a
    // file path (switched to WAL with synchronous=FULL) or mariadb://USER@HOST[:PORT]/NAME, for
    // which `password` is the server password. On failure returns false with a Turkish message.
    bool open(const QString &location, QString *error = nullptr, const QString &password = {});
    void close();
    bool isOpen() const;
    QSqlDatabase db() const;
    // The file path, or the server address (without a password).
    QString path() const { return m_path; }
    const DatabaseAddress &address() const { return m_address; }
    bool isServer() const { return m_address.isServer(); }

    // A MariaDB connection as every seat opens it, for connections of their own (threads, the
    // copy tool): options, then the session settings once it is open.
    static void configureServerConnection(QSqlDatabase &db, const DatabaseAddress &address,
                                          const QString &password);
    static void prepareServerSession(const QSqlDatabase &db);

    // T_admin / T_modem: the single settings rows, read fresh so a saved setting counts at once.
    QVariant setting(const QString &column) const;
    void setSetting(const QString &column, const QVariant &value);
    QSqlRecord adminRow() const;
    QSqlRecord modemRow() const;

    // Today's calls, newest first: its first row is the latest call of the day.
    SnapshotModel *todaysCalls() const { return m_arayanlar; }
    // The subscriber matched by the last call (no row when none matched).
    SnapshotModel *lastCaller() const { return m_kisiler; }

    // Re-points the list of today's calls from scratch (after deletions, at a new day).
    void refreshTodaysCalls();
    // Brings today's calls up to date after new calls were logged: only the new rows are
    // read and put in their places, so a call costs the same early and late in a busy day.
    void followNewCalls();
    void pointLastCallerAt(int aboneNo); // -1: no row

    // Calls kept while the database could not take them, as rows of today's list (Kimlik 0;
    // the columns of todaysCalls(): Kimlik, adi, tel, zaman, saat, abone_no, kayit, kacinci).
    // They show in the lists until they are written.
    void setWaitingCalls(const QList<QVariantList> &rows);
    const QList<QVariantList> &waitingCalls() const { return m_waitingCalls; }

    // The current subscriber the record window shows and the side windows act on.
    CurrentSubscriber &currentSubscriber() const { return *m_abone; }

signals:
    // todaysCalls() was re-pointed: call lists follow it.
    void callsChanged();

private:
    bool openFile(const QString &path, QString *error);
    bool openServer(const DatabaseAddress &address, const QString &password, QString *error);

    QString m_connection;
    DatabaseAddress m_address;
    QString m_path;
    SnapshotModel *m_arayanlar = nullptr;
    SnapshotModel *m_kisiler = nullptr;
    CurrentSubscriber *m_abone = nullptr;
    QDate m_callsDay;
    qint64 m_lastCallId = 0;
    QList<QVariantList> m_waitingCalls;
};

} // namespace zozir
