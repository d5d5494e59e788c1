#include "CallerIntake.h"

#include "CallerNumber.h"
#include "data/DM.h"
#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

CallerIntake::CallerIntake(DM &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

int CallerIntake::findSubscriber(const QString &number) const
{
    if (number.isEmpty() || number == CallerNumber::Withheld)
        return -1;
    // Each comparison has its own index; the OR runs as a union of index probes.
    QSqlQuery q = Sql::exec(
        m_dm.db(),
        QStringLiteral("SELECT abone_no FROM abone WHERE (telefon = ? OR cep_tel = ? OR "
                       "telefon2 = ? OR telefon3 = ? OR telefon4 = ? OR telefon5 = ? OR "
                       "telefon6 = ? OR telefon7 = ? OR telefon8 = ? OR telefon9 = ? OR "
                       "telefon10 = ?) AND abone_no <> 0 "
                       "ORDER BY CASE WHEN aktif = '1' THEN 0 ELSE 1 END, abone_no LIMIT 1"),
        QVariantList(11, number));
    const int found = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return found;
}

LoggedCall CallerIntake::log(const CallInput &call)
{
    const QSqlDatabase db = m_dm.db();
    LoggedCall out;
    const QString dateText = DateText::shortDate(call.date);
    const int aboneNo = findSubscriber(call.number);
    if (aboneNo >= 0) {
        QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT adi, soyadi FROM abone WHERE abone_no = ?"),
                                {aboneNo});
        q.next();
        out.adi = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        q.finish();
        out.aboneNo = aboneNo;
        out.tel = call.number;
        out.matched = true;
        if (call.withOrdinal) {
            // Counted on the call's own day: an offline call of yesterday is yesterday's n-th.
            const int before = Sql::scalar(db,
                                           QStringLiteral("SELECT COUNT(*) FROM arayanlar "
                                                          "WHERE abone_no = ? AND zaman = ?"),
                                           {QString::number(aboneNo), dateText})
                                   .toInt();
            out.kacinci = QString::number(before + 1);
        }
    } else {
        out.adi = QStringLiteral("Kayıtlı Değil");
        out.tel = call.number.startsWith(CallerNumber::Withheld) ? CallerNumber::WithheldText
                                                                 : call.number;
        out.aboneNo = 0;
    }
    QSqlQuery ins = Sql::exec(
        db,
        QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, abone_no, kayit, saat, kacinci) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {out.adi, out.tel, dateText, QString::number(out.aboneNo), call.kayit, call.time,
         out.kacinci.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(out.kacinci)});
    out.kimlik = ins.lastInsertId().toLongLong();
    return out;
}

LoggedCall CallerIntake::take(const CallInput &call)
{
    LoggedCall logged;
    {
        Transaction tx(m_dm.db());
        logged = log(call);
        tx.commit();
    }
    m_dm.pointKisilerAt(logged.matched ? logged.aboneNo : -1);
    m_dm.refreshTodaysCalls();
    if (Flags::yes(m_dm.setting(QStringLiteral("adi"))))
        emit cardRequested(logged);
    return logged;
}

} // namespace zozir
