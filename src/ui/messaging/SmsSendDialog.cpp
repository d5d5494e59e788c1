#include "SmsSendDialog.h"

#include "messaging/SmsOutbox.h"

namespace zozir {

SmsSendDialog::SmsSendDialog(Database &dm, SmsOutbox &outbox, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_outbox(outbox)
{
    setWindowTitle(QStringLiteral("SMS Gönder"));
}
void SmsSendDialog::openWith(const QString &phone, const QString &text) { fill(phone, text); exec(); }
void SmsSendDialog::fill(const QString &, const QString &) {}
void SmsSendDialog::send() {}
void SmsSendDialog::retryCurrent() {}
void SmsSendDialog::removeCurrent() {}
void SmsSendDialog::finished(qint64, bool, const QString &) {}
void SmsSendDialog::reloadFailed() {}

} // namespace zozir
