#pragma once

#include <QDate>
#include <QObject>
#include <QSqlQuery>
#include <QString>

namespace zozir {

class DM;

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
    qint64 kimlik = 0;
    int aboneNo = 0;
    QString adi;
    QString tel;
    QString kacinci; // empty when not counted
    bool matched = false;
};

// Finds the caller among the subscribers' ten phone columns and logs the call.
// Match rule (the same on every path): any subscriber whose phone equals the number, the
// active ones first, the lowest number among equals. A subscriber in the deleted list is
// still recognised, so the operator sees who is calling instead of "Kayıtlı Değil".
class CallerIntake : public QObject
{
    Q_OBJECT
public:
    explicit CallerIntake(DM &dm, QObject *parent = nullptr);

    // Logs one call in its own transaction, re-points today's calls and, when the settings
    // say so, asks for the caller's card. Throws DbError; then nothing is logged.
    LoggedCall take(const CallInput &call);

    // The row write alone, for callers that batch several calls into one transaction.
    LoggedCall log(const CallInput &call);

    // The subscriber owning the number, or -1.
    int findSubscriber(const QString &number) const;
    static QString lookupStatement(); // eleven bound copies of the number

signals:
    void cardRequested(const zozir::LoggedCall &call);

private:
    QSqlQuery &prepared(QSqlQuery &slot, const QString &sql) const;

    DM &m_dm;
    // The statements of the hot path, prepared once: preparing the eleven-way lookup costs
    // more than running it.
    mutable QSqlQuery m_lookup, m_name, m_count, m_insert;
};

} // namespace zozir

Q_DECLARE_METATYPE(zozir::LoggedCall)
