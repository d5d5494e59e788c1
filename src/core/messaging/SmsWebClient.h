#pragma once

#include "SmsRequests.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace zozir {

// Posts requests to the SMS web service, off the operator's way: the answer comes back
// through a callback on the calling thread, within the timeout. The service addresses are
// settings (Settings::SmsService), `https` addresses included.
class SmsWebClient : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        QString answer; // the whole response body; empty when the service was not reached
        QString error;  // Turkish, set when the service was not reached (no answer, timeout,
                        // HTTP error, no address set); empty otherwise
        bool reached() const { return error.isEmpty(); }
    };
    using Done = std::function<void(const Reply &)>;

    explicit SmsWebClient(QObject *parent = nullptr);
    ~SmsWebClient() override;

    // The address the interface's path goes after ("https://host[:port]"), from the settings
    // unless set here (tests, the bench).
    QString baseAddress(SmsInterface interface) const;
    void setBaseAddress(SmsInterface interface, const QString &address);
    // Milliseconds until a request counts as failed; the setting unless set here.
    int timeout() const;
    void setTimeout(int ms);

    // Posts the body; `done` runs once, on this object's thread, unless `context` is gone by
    // then (a window closed in the meantime).
    void post(const SmsRequest &request, QObject *context, Done done);
    // Requests posted and not yet answered.
    int pending() const { return m_pending; }
    // The last request posted, password masked (the newer window's diagnostic view).
    QString lastRequest() const { return m_lastRequest; }

signals:
    void busyChanged(bool busy);

private:
    QNetworkAccessManager *m_net = nullptr;
    QString m_base[3];
    int m_timeout = -1;
    int m_pending = 0;
    QString m_lastRequest;
};

} // namespace zozir
