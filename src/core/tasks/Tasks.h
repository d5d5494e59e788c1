#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zozir {

// One row of `gorevler`: a subject due at a day and a minute, with a note.
struct Task
{
    qint64 siraNo = 0;
    QString konu;
    QDate tarih;       // invalid when the stored day is no day
    QString storedDay; // `tarih` as stored ("yyyy-MM-dd")
    QString saat;      // "HH:mm"
    QString aciklama;
};

// "Görevler": the dealer's tasks and the reminder's query. Only active rows (`durum` "1") are
// listed or reminded; every row written here is active. Days are stored as ISO days, so one
// day is an indexed equality and the lists sort by date.
class Tasks
{
public:
    static const QString Active;         // "1"
    static const QString MissingMessage; // "Boşlukları Doldurunuz..."

    // The dialog's fields. An invalid day is a day not picked.
    struct Entry
    {
        QString konu;
        QDate tarih;
        QTime saat;
        QString aciklama;
    };

    explicit Tasks(QSqlDatabase db) : m_db(std::move(db)) {}

    // Every active task by day and time.
    QList<Task> active() const;
    // The active tasks of one day by time.
    QList<Task> ofDay(const QDate &day) const;
    std::optional<Task> task(qint64 siraNo) const;

    // The refusal for an entry, empty when it can be stored: a subject and a day are needed.
    static QString check(const Entry &entry);
    // Stores a new task; answers its number, or 0 with `why` set when refused.
    qint64 add(const Entry &entry, QString *why = nullptr) const;
    // False with `why` set when refused; nothing is written then.
    bool update(qint64 siraNo, const Entry &entry, QString *why = nullptr) const;
    bool remove(qint64 siraNo) const;

    // "Yeni Anımsatma": the task keeps its day and moves to the time.
    void snooze(qint64 siraNo, const QTime &time) const;
    // "Anımsamayı Bitir": the task is done and leaves the list.
    void finish(qint64 siraNo) const { remove(siraNo); }

    // The active tasks of now's day whose time lies from `since` ("HH:mm") up to now's minute,
    // by time.
    QList<Task> due(const QDateTime &now, const QString &since) const;

    // The minute of a moment as `saat` stores it.
    static QString minuteOf(const QTime &time);

private:
    QList<Task> list(const QString &where, const QVariantList &binds) const;

    QSqlDatabase m_db;
};

} // namespace zozir

Q_DECLARE_TYPEINFO(zozir::Task, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(zozir::Task)
