#include "SmsOutbox.h"

namespace zozir {

SmsOutbox::SmsOutbox(QSqlDatabase db, QObject *parent) : QObject(parent), m_db(std::move(db)) {}
SmsOutbox::~SmsOutbox() = default;
qint64 SmsOutbox::enqueue(const QString &, const QString &) { return -1; }
void SmsOutbox::retry(qint64) {}
void SmsOutbox::remove(qint64) {}
void SmsOutbox::loadFailed(SnapshotModel &) const {}
int SmsOutbox::failedCount() const { return 0; }
int SmsOutbox::queued() const { return 0; }
void SmsOutbox::recoverInterrupted() {}
void SmsOutbox::next() {}

} // namespace zozir
