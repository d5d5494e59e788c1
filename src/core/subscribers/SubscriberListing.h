#pragma once

#include "SubscriberRegister.h"

#include <QObject>
#include <QString>

namespace zozir {

// The subscriber list the record window shows: the query behind it, so a report prints the
// same subscribers, and the number typed in its "A. No" box, which the desk looks up when it
// opens. The record window writes it; others only read and listen.
class SubscriberListing : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool shown() const { return m_shown; }
    const SubscriberRegister::Query &query() const { return m_query; }
    QString number() const { return m_number; }

    void show(const SubscriberRegister::Query &query);
    void setNumber(const QString &number);

signals:
    void queryChanged();
    void numberChanged(const QString &number);

private:
    SubscriberRegister::Query m_query;
    QString m_number;
    bool m_shown = false;
};

} // namespace zozir
