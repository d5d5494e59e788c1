#include "CallerIntake.h"

#include "CallerNumber.h"
#include "data/DM.h"
#include "data/DateText.h"
#include "data/Flags.h"
#include "data/Sql.h"

#include "data/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zozir {

CallerIntake::CallerIntake(DM &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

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
    m_dm.followNewCalls();
    if (Flags::yes(m_dm.setting(QStringLiteral("adi"))))
        emit cardRequested(logged);
    return logged;
}

} // namespace zozir
