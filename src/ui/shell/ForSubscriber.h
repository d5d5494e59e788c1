#pragma once

#include "subscribers/SubscriberRegister.h"

#include <QSqlRecord>
#include <QString>

namespace zozir {

// A window that acts on one subscriber: the window that opens it names him, so it never acts
// on whoever another window happens to show. Its caption says whom it is for.
class ForSubscriber
{
public:
    virtual ~ForSubscriber() = default;
    virtual void setSubscriber(int aboneNo) = 0;

protected:
    static QSqlRecord subscriberRow(const QSqlDatabase &db, int aboneNo)
    {
        return aboneNo < 0 ? QSqlRecord() : SubscriberRegister(db).row(aboneNo);
    }
    // "Tahsilat - 3: AYŞE KAYA"
    static QString captionFor(const QString &caption, const QSqlRecord &abone)
    {
        if (abone.isEmpty())
            return caption;
        return caption + QStringLiteral(" - ") +
               abone.value(QStringLiteral("abone_no")).toString() + QStringLiteral(": ") +
               (abone.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
                abone.value(QStringLiteral("soyadi")).toString())
                   .trimmed();
    }
};

} // namespace zozir
