#include "SmsOutbox.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QSqlRecord>

namespace zozir {

namespace {
const QString Waiting = QStringLiteral("B");
const QString Failed = QStringLiteral("H");
constexpr int ReasonLength = 255; // the width of `hata`

void tell(const DbError &e)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
}
} // namespace

SmsOutbox::SmsOutbox(QSqlDatabase db, QObject *parent) : QObject(parent), m_db(std::move(db))
{
    connect(&m_modem, &GsmModem::finished, this, &SmsOutbox::done);
}

SmsOutbox::~SmsOutbox() = default;

QString SmsOutbox::seat()
{
    static const QString name = QSysInfo::machineHostName().left(64);
    return name;
}

qint64 SmsOutbox::enqueue(const QString &number, const QString &text)
{
    qint64 id = -1;
    try {
        QSqlQuery q =
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO bekleyen_sms (numara, mesaj, zaman, durum, hata, "
                                     "koltuk) VALUES (?, ?, ?, ?, '', ?)"),
                      {number, text, DateText::isoDateTime(Clock::now()), Waiting, seat()});
        id = q.lastInsertId().toLongLong();
    } catch (const DbError &e) {
        tell(e);
        return -1;
    }
    m_queue.append(id);
    emit changed();
    next();
    return id;
}

void SmsOutbox::retry(qint64 id)
{
    if (id == m_current || m_queue.contains(id))
        return;
    const int n = Sql::execCount(
        m_db,
        QStringLiteral("UPDATE bekleyen_sms SET durum = ?, hata = '', koltuk = ? WHERE sira_no = ? "
                       "AND durum = ?"),
        {Waiting, seat(), id, Failed});
    if (n == 0)
        return;
    m_queue.append(id);
    emit changed();
    next();
}

void SmsOutbox::remove(qint64 id)
{
    // Only a kept message: one waiting or going out belongs to the modem.
    const int n = Sql::execCount(
        m_db, QStringLiteral("DELETE FROM bekleyen_sms WHERE sira_no = ? AND durum = ?"),
        {id, Failed});
    if (n > 0)
        emit changed();
}

void SmsOutbox::loadFailed(SnapshotModel &into) const
{
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("SELECT zaman AS \"Zaman\", numara AS \"Telefon\", mesaj AS "
                                 "\"Mesaj\", hata AS \"Hata\", sira_no FROM bekleyen_sms WHERE "
                                 "durum = ? ORDER BY sira_no DESC"),
                  {Failed});
    into.load(q);
}

int SmsOutbox::failedCount() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM bekleyen_sms WHERE durum = ?"),
                       {Failed})
        .toInt();
}

int SmsOutbox::queued() const
{
    return int(m_queue.size()) + (m_current >= 0 ? 1 : 0);
}

void SmsOutbox::recoverInterrupted()
{
    // This outbox's own messages are not cut off: they are still on their way.
    QList<qint64> own = m_queue;
    if (m_current >= 0)
        own.append(m_current);
    // Another seat's messages are its modem's business: they may be on their way right now.
    QSqlQuery q = Sql::exec(m_db,
                            QStringLiteral("SELECT sira_no FROM bekleyen_sms WHERE durum = ? AND "
                                           "(koltuk = ? OR koltuk IS NULL OR koltuk = '')"),
                            {Waiting, seat()});
    QList<qint64> left;
    while (q.next())
        if (!own.contains(q.value(0).toLongLong()))
            left.append(q.value(0).toLongLong());
    q.finish();
    if (left.isEmpty())
        return;
    Transaction tx(m_db);
    for (qint64 id : left)
        Sql::exec(m_db,
                  QStringLiteral("UPDATE bekleyen_sms SET durum = ?, hata = ? WHERE sira_no = ? "
                                 "AND durum = ?"),
                  {Failed, QStringLiteral("Program kapanırken gönderilmemişti."), id, Waiting});
    tx.commit();
    emit changed();
}

// The oldest message this outbox was given goes to the modem, with the settings as they are
// now (the operator may have changed the port since it was queued).
void SmsOutbox::next()
{
    while (m_current < 0 && !m_modem.isBusy() && !m_queue.isEmpty()) {
        const qint64 id = m_queue.takeFirst();
        QSqlRecord r, a;
        try {
            r = Sql::row(m_db,
                         QStringLiteral("SELECT numara, mesaj FROM bekleyen_sms WHERE sira_no = ? "
                                        "AND durum = ?"),
                         {id, Waiting});
            a = Sql::row(m_db, QStringLiteral("SELECT sms_port, bekleme_suresi FROM admin"));
        } catch (const DbError &e) {
            tell(e);
            continue; // the row stays waiting; the next start keeps it as a failure
        }
        if (r.isEmpty())
            continue; // deleted meanwhile
        m_current = id;
        m_modem.send(a.value(0).toString(), a.value(1).toString(), r.value(0).toString(),
                     r.value(1).toString());
    }
}

void SmsOutbox::done(bool delivered, const QString &error)
{
    const qint64 id = m_current;
    m_current = -1;
    if (id < 0)
        return;
    try {
        if (delivered)
            Sql::exec(m_db, QStringLiteral("DELETE FROM bekleyen_sms WHERE sira_no = ?"), {id});
        else
            Sql::exec(m_db,
                      QStringLiteral("UPDATE bekleyen_sms SET durum = ?, hata = ? WHERE "
                                     "sira_no = ?"),
                      {Failed, error.left(ReasonLength), id});
    } catch (const DbError &e) {
        tell(e);
    }
    // The next message goes out before anyone is told: a warning box shown for this one must
    // not hold up the rest. Closing the program: the rest stays waiting and is kept as failed
    // at the next start.
    if (!m_modem.wasAborted())
        next();
    if (delivered)
        emit sent(id);
    else
        emit failed(id, error);
    emit changed();
}

} // namespace zozir
