/*
 * Keeps the `gorevler` rows through the Sql helpers. Every read goes through `list`, which always
 * filters on `durum = Active` and appends a caller's condition, whose placeholders are bound after
 * the Active value. `add` and `update` first run `check`, then write the row as Active with an ISO
 * day and an "HH:mm" time, so what they write is what the reads find. `due` is the reminder's
 * read: one day, with saat compared as text between a lower minute and now's minute.
 */
#include "Tasks.h"

#include "data/DateText.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

// Bound as a parameter and compared with `durum` as text in every read and write.
const QString Tasks::Active = QStringLiteral("1");
const QString Tasks::MissingMessage = QStringLiteral("Boşlukları Doldurunuz...");

// `due` bounds and stored times both come from here, so they share one format. Zero-padded "HH:mm"
// text sorts like time, e.g. "09:05" < "10:00".
QString Tasks::minuteOf(const QTime &time)
{
    return DateText::timeText(time);
}

// `where` must begin with " AND", since it follows `durum = ?`; `binds` follow the Active value in
// the same order. ISO days and "HH:mm" times sort correctly as text in the ORDER BY.
QList<Task> Tasks::list(const QString &where, const QVariantList &binds) const
{
    QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("SELECT sira_no, konu, tarih, saat, aciklama FROM gorevler "
                                 "WHERE durum = ?%1 ORDER BY tarih, saat, sira_no")
                      .arg(where),
                  QVariantList{Active} + binds);
    QList<Task> out;
    while (q.next()) {
        Task t;
        t.siraNo = q.value(0).toLongLong();
        t.konu = q.value(1).toString();
        t.storedDay = q.value(2).toString();
        // `storedDay` keeps the text as read; a text that is not an ISO day leaves `tarih`
        // invalid.
        t.tarih = QDate::fromString(t.storedDay, Qt::ISODate);
        t.saat = q.value(3).toString();
        t.aciklama = q.value(4).toString();
        out << t;
    }
    return out;
}

QList<Task> Tasks::active() const
{
    return list({}, {});
}

QList<Task> Tasks::ofDay(const QDate &day) const
{
    return list(QStringLiteral(" AND tarih = ?"), {DateText::isoDate(day)});
}

std::optional<Task> Tasks::task(qint64 siraNo) const
{
    // An inactive row is filtered out by `list`, so it also answers nullopt.
    const QList<Task> found = list(QStringLiteral(" AND sira_no = ?"), {siraNo});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QString Tasks::check(const Entry &entry)
{
    // Either missing field gives the same message.
    if (entry.konu.trimmed().isEmpty() || !entry.tarih.isValid())
        return MissingMessage;
    return {};
}

namespace {
// A time not picked is midnight, as an empty time picker reads.
QString storedTime(const QTime &t)
{
    // An unpicked time is stored as "00:00", which a reminder's first check of the day, starting
    // at "00:00", still reaches.
    return Tasks::minuteOf(t.isValid() ? t : QTime(0, 0));
}
} // namespace

qint64 Tasks::add(const Entry &entry, QString *why) const
{
    const QString refusal = check(entry);
    // `why` is also set on success, to the empty text, so a caller's earlier refusal does not
    // linger.
    if (why)
        *why = refusal;
    if (!refusal.isEmpty())
        return 0;
    const QSqlQuery q =
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO gorevler (konu, tarih, saat, aciklama, "
                                 "durum) VALUES (?, ?, ?, ?, ?)"),
                  {entry.konu.trimmed(), DateText::isoDate(entry.tarih), storedTime(entry.saat),
                   entry.aciklama, Active});
    return q.lastInsertId().toLongLong();
}

bool Tasks::update(qint64 siraNo, const Entry &entry, QString *why) const
{
    const QString refusal = check(entry);
    if (why)
        *why = refusal;
    if (!refusal.isEmpty())
        return false;
    // `durum` is written again, so saving a row makes it active once more.
    Sql::exec(m_db,
              QStringLiteral("UPDATE gorevler SET konu = ?, tarih = ?, saat = ?, aciklama = ?, "
                             "durum = ? WHERE sira_no = ?"),
              {entry.konu.trimmed(), DateText::isoDate(entry.tarih), storedTime(entry.saat),
               entry.aciklama, Active, siraNo});
    // True after a passed check, whether or not a row has that number.
    return true;
}

bool Tasks::remove(qint64 siraNo) const
{
    return Sql::execCount(m_db, QStringLiteral("DELETE FROM gorevler WHERE sira_no = ?"),
                          {siraNo}) > 0;
}

void Tasks::snooze(qint64 siraNo, const QTime &time) const
{
    // Only the time changes; the day and `durum` stay. An invalid time moves the task to midnight.
    Sql::exec(m_db, QStringLiteral("UPDATE gorevler SET saat = ? WHERE sira_no = ?"),
              {storedTime(time), siraNo});
}

QList<Task> Tasks::due(const QDateTime &now, const QString &since) const
{
    // Within (durum, tarih, saat) of ix_gorevler_gun: one range of the index.
    return list(QStringLiteral(" AND tarih = ? AND saat >= ? AND saat <= ?"),
                {DateText::isoDate(now.date()), since, minuteOf(now.time())});
}

} // namespace zozir
