#include "CallerIntake.h"

#include "CallerNumber.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Sql.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zozir {

namespace {

// The connection's wait for another program's write lock, shortened for one attempt.
class ShortWait
{
public:
    // A server has no such wait (its row locks wait whole seconds): nothing to shorten there,
    // and no failing statement on every call.
    ShortWait(const QSqlDatabase &db, int ms)
        : m_db(db), m_file(Sql::dialectOf(db) == Sql::Dialect::SQLite)
    {
        set(ms);
    }
    ~ShortWait() { set(Database::BusyWaitMs); }
    ShortWait(const ShortWait &) = delete;
    ShortWait &operator=(const ShortWait &) = delete;

private:
    void set(int ms)
    {
        if (!m_file)
            return;
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        q.finish();
    }
    QSqlDatabase m_db;
    bool m_file;
};

} // namespace

CallerIntake::CallerIntake(Database &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { writeWaiting(); });
    // Calls a run ended with (killed while the database was busy) are written first.
    loadWaitingFile();
    if (!m_waiting.isEmpty()) {
        publishWaiting(QStringLiteral("Önceki çalışmadan kalan aramalar yazılıyor."));
        m_retry.start();
        QTimer::singleShot(0, this, [this] { writeWaiting(); });
    }
}

QString CallerIntake::lookupStatement()
{
    // Each comparison has its own index holding only the filled phones (most of telefon2 to
    // telefon10 are empty): the OR runs as a union of index probes, and the statistics of a
    // column full of empty texts never talk the planner into a table scan.
    return QStringLiteral(
        "SELECT abone_no FROM abone WHERE ((telefon = ? AND telefon <> '') OR "
        "(cep_tel = ? AND cep_tel <> '') OR (telefon2 = ? AND telefon2 <> '') OR "
        "(telefon3 = ? AND telefon3 <> '') OR (telefon4 = ? AND telefon4 <> '') OR "
        "(telefon5 = ? AND telefon5 <> '') OR (telefon6 = ? AND telefon6 <> '') OR "
        "(telefon7 = ? AND telefon7 <> '') OR (telefon8 = ? AND telefon8 <> '') OR "
        "(telefon9 = ? AND telefon9 <> '') OR (telefon10 = ? AND telefon10 <> '')) "
        "AND abone_no <> 0 "
        "ORDER BY CASE WHEN aktif = '1' THEN 0 ELSE 1 END, abone_no LIMIT 1");
}

int CallerIntake::findSubscriber(const QString &number) const
{
    if (number.isEmpty() || number == CallerNumber::Withheld)
        return -1;
    QSqlQuery &q = prepared(m_lookup, lookupStatement());
    for (int i = 0; i < 11; ++i)
        q.bindValue(i, number);
    if (!q.exec())
        throw DbError(q.lastError().text());
    const int found = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return found;
}

QSqlQuery &CallerIntake::prepared(QSqlQuery &slot, const QString &sql) const
{
    if (!slot.driver() || slot.lastQuery() != sql || !m_dm.isOpen()) {
        slot = QSqlQuery(m_dm.db());
        slot.setForwardOnly(true);
        if (!slot.prepare(sql))
            throw DbError(slot.lastError().text());
    }
    return slot;
}

static void run(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw DbError(q.lastError().text());
}

LoggedCall CallerIntake::log(const CallInput &call)
{
    LoggedCall out;
    const QString dateText = DateText::shortDate(call.date);
    const int aboneNo = findSubscriber(call.number);
    if (aboneNo >= 0) {
        QSqlQuery &q =
            prepared(m_name, QStringLiteral("SELECT adi, soyadi FROM abone WHERE abone_no = ?"));
        run(q, {aboneNo});
        q.next();
        out.adi = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        q.finish();
        out.aboneNo = aboneNo;
        out.tel = call.number;
        out.matched = true;
        if (call.withOrdinal) {
            // Counted on the call's own day: an offline call of yesterday is yesterday's n-th.
            QSqlQuery &c = prepared(m_count, QStringLiteral("SELECT COUNT(*) FROM arayanlar "
                                                            "WHERE abone_no = ? AND zaman = ?"));
            run(c, {QString::number(aboneNo), dateText});
            const int before = c.next() ? c.value(0).toInt() : 0;
            c.finish();
            out.kacinci = QString::number(before + 1);
        }
    } else {
        out.adi = QStringLiteral("Kayıtlı Değil");
        out.tel = call.number.startsWith(CallerNumber::Withheld) ? CallerNumber::WithheldText
                                                                 : call.number;
        out.aboneNo = 0;
    }
    QSqlQuery &ins =
        prepared(m_insert, QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, "
                                          "kayit, saat, kacinci) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    run(ins,
        {out.adi, out.tel, dateText, QString::number(out.aboneNo), call.kayit, call.time,
         out.kacinci.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(out.kacinci)});
    out.kimlik = ins.lastInsertId().toLongLong();
    ins.finish();
    emit callWritten(out);
    return out;
}

LoggedCall CallerIntake::take(const CallInput &call)
{
    LoggedCall logged;
    if (m_waiting.isEmpty()) {
        try {
            const ShortWait wait(m_dm.db(), WriteWaitMs);
            Transaction tx(m_dm.db());
            logged = log(call);
            tx.commit();
        } catch (const DbError &e) {
            logged = keep(call, e.message());
        }
    } else {
        // Calls already wait: this one goes behind them, so the log keeps the order they came.
        logged = keep(call, QString());
        if (writeWaiting() && !m_lastWritten.isEmpty())
            logged = m_lastWritten.last();
    }
    bool card = true; // the default when the settings cannot be read either
    try {
        if (!logged.waiting) {
            m_dm.pointLastCallerAt(logged.matched ? logged.aboneNo : -1);
            m_dm.followNewCalls();
        }
        card = Flags::yes(m_dm.setting(QStringLiteral("adi")));
    } catch (const DbError &) {
        // The call is logged or kept; the lists catch up when the database answers again.
    }
    if (card)
        emit cardRequested(logged);
    return logged;
}

LoggedCall CallerIntake::keep(const CallInput &call, const QString &why)
{
    WaitingCall w{call, shownWhileWaiting(call),
                  QUuid::createUuid().toString(QUuid::WithoutBraces)};
    m_waiting << w;
    QString reason = why;
    if (!saveWaitingFile())
        reason += QStringLiteral(" Bekleyen aramalar dosyaya da yazılamadı: program kapanırsa "
                                 "kaybolabilirler.");
    publishWaiting(reason);
    m_retry.start();
    return w.shown;
}

LoggedCall CallerIntake::shownWhileWaiting(const CallInput &call) const
{
    // What log() would write, read without writing: reading goes on beside another
    // program's write lock.
    LoggedCall out;
    out.waiting = true;
    out.adi = QStringLiteral("Kayıtlı Değil");
    out.tel =
        call.number.startsWith(CallerNumber::Withheld) ? CallerNumber::WithheldText : call.number;
    try {
        const int aboneNo = findSubscriber(call.number);
        if (aboneNo < 0)
            return out;
        const QSqlRecord r =
            Sql::row(m_dm.db(), QStringLiteral("SELECT adi, soyadi FROM abone WHERE abone_no = ?"),
                     {aboneNo});
        out.adi = r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        out.aboneNo = aboneNo;
        out.tel = call.number;
        out.matched = true;
        if (call.withOrdinal) {
            const QString day = DateText::shortDate(call.date);
            int before = Sql::scalar(m_dm.db(),
                                     QStringLiteral("SELECT COUNT(*) FROM arayanlar WHERE "
                                                    "abone_no = ? AND zaman = ?"),
                                     {QString::number(aboneNo), day})
                             .toInt();
            for (const WaitingCall &w : m_waiting)
                if (w.shown.aboneNo == aboneNo && w.input.date == call.date)
                    ++before;
            out.kacinci = QString::number(before + 1);
        }
    } catch (const DbError &) {
        // Not even readable: the number alone is shown.
    }
    return out;
}

bool CallerIntake::writeWaiting()
{
    if (m_waiting.isEmpty())
        return true;
    QList<LoggedCall> written;
    try {
        const ShortWait wait(m_dm.db(), WriteWaitMs);
        Transaction tx(m_dm.db());
        // Each call and its name together: a run ended between this commit and emptying the
        // waiting file finds its calls written, and leaves them.
        for (const WaitingCall &w : std::as_const(m_waiting)) {
            written << log(w.input);
            Sql::exec(m_dm.db(),
                      QStringLiteral("INSERT INTO aktarilan_dosyalar (dosya_adi, boyut, "
                                     "arama_sayisi, tarih) VALUES (?, 0, 1, ?)"),
                      {WrittenPrefix + w.id, DateText::isoDateTime(Clock::now())});
        }
        tx.commit();
    } catch (const DbError &e) {
        publishWaiting(e.message());
        return false;
    }
    if (afterWaitingCommitted)
        afterWaitingCommitted();
    m_lastWritten = written;
    m_waiting.clear();
    m_retry.stop();
    if (saveWaitingFile())
        forgetWrittenNames();
    publishWaiting({});
    return true;
}

void CallerIntake::publishWaiting(const QString &why)
{
    QList<QVariantList> rows;
    for (const WaitingCall &w : std::as_const(m_waiting))
        rows << QVariantList{0,
                             w.shown.adi,
                             w.shown.tel,
                             DateText::shortDate(w.input.date),
                             w.input.time,
                             QString::number(w.shown.aboneNo),
                             w.input.kayit,
                             w.shown.kacinci.isEmpty() ? QVariant() : QVariant(w.shown.kacinci)};
    try {
        m_dm.setWaitingCalls(rows);
    } catch (const DbError &) {
        // The list shows them once the database can be read again.
    }
    emit waitingChanged(int(m_waiting.size()), why);
}

void CallerIntake::forgetWrittenNames() const
{
    // The file no longer holds them: their names have done their work.
    try {
        Sql::exec(m_dm.db(),
                  QStringLiteral("DELETE FROM aktarilan_dosyalar WHERE dosya_adi LIKE ?"),
                  {WrittenPrefix + QLatin1Char('%')});
    } catch (const DbError &) {
        // Left for the next time; a name of a call no longer waiting matches nothing.
    }
}

// One line a call: number, ISO date, time, kayit, counted (1/0), id, tab-separated.
bool CallerIntake::saveWaitingFile() const
{
    const QString path = AppPaths::file(WaitingFile);
    if (m_waiting.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const WaitingCall &w : m_waiting) {
        const CallInput &c = w.input;
        f.write((QStringList{c.number, c.date.toString(Qt::ISODate), c.time, c.kayit,
                             c.withOrdinal ? QStringLiteral("1") : QStringLiteral("0"), w.id}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n'))
                    .toUtf8());
    }
    return f.commit();
}

void CallerIntake::loadWaitingFile()
{
    QFile f(AppPaths::file(WaitingFile));
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringList written;
    try {
        written = Sql::texts(m_dm.db(),
                             QStringLiteral("SELECT dosya_adi FROM aktarilan_dosyalar WHERE "
                                            "dosya_adi LIKE ?"),
                             {WrittenPrefix + QLatin1Char('%')});
    } catch (const DbError &) {
        // Unreadable now: the calls wait, and the names are read again before they are written.
    }
    bool skipped = false;
    while (!f.atEnd()) {
        const QStringList p = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
        const QDate day = QDate::fromString(p.value(1), Qt::ISODate);
        if (p.size() < 6 || p[0].isEmpty() || !day.isValid())
            continue;
        if (written.contains(WrittenPrefix + p[5])) {
            skipped = true; // written just before the run ended
            continue;
        }
        const CallInput c{p[0], day, p[2], p[3], p[4] == QLatin1String("1")};
        m_waiting << WaitingCall{c, shownWhileWaiting(c), p[5]};
    }
    f.close();
    if (skipped && saveWaitingFile())
        forgetWrittenNames();
}

} // namespace zozir
