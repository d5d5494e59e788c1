/*
 * Holds the logged-in operator. login() checks the name and password against kullanicilar and
 * remembers the name. reload() then copies that user's first row into the SnapshotModel that can()
 * and rightText() read, and emits rightsChanged after each load. assume() sets the name without
 * any check. hasUsers(), createFirstAdministrator() and ensurePseudoSubscriber() write straight to
 * the database.
 */
#include "Session.h"

#include "Rights.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/PasswordHash.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace zozir {

Session::Session(Database &dm, QObject *parent)
    : QObject(parent), m_dm(dm), m_row(new SnapshotModel(this))
{
}

bool Session::login(const QString &name, const QString &password)
{
    if (name.isEmpty())
        return false;
    // Several rows may share a name; they are tried in sira_no order.
    QSqlQuery q =
        Sql::exec(m_dm.db(),
                  QStringLiteral("SELECT sira_no, sifre FROM kullanicilar WHERE kullanici_adi = ? "
                                 "ORDER BY sira_no"),
                  {name});
    qint64 matched = -1;
    bool upgrade = false;
    // Stops at the first row whose password matches.
    while (q.next() && matched < 0) {
        const QString stored = q.value(1).toString();
        if (PasswordHash::isHash(stored)) {
            if (PasswordHash::verify(stored, password))
                matched = q.value(0).toLongLong();
        } else if (stored == password) {
            matched = q.value(0).toLongLong();
            // A clear-text match marks only this row for rehashing.
            upgrade = true;
        }
    }
    // Releases the SELECT before the UPDATE runs on the same connection.
    q.finish();
    if (matched < 0)
        return false;
    if (upgrade) // the clear text never stays in the file
        Sql::exec(m_dm.db(), QStringLiteral("UPDATE kullanicilar SET sifre = ? WHERE sira_no = ?"),
                  {PasswordHash::hash(password), matched});
    m_loginName = name;
    reload();
    ensurePseudoSubscriber();
    return true;
}

void Session::assume(const QString &name)
{
    m_loginName = name;
    reload();
}

bool Session::can(Right right) const
{
    // Only the exact text "1" grants. "0", an empty value, or no loaded row (nobody logged in) all
    // refuse.
    return rightText(right) == QLatin1String("1");
}

QString Session::rightText(Right right) const
{
    // No loaded row: empty text, so can() refuses.
    if (m_row->rowCount() == 0)
        return {};
    return m_row->value(0, Rights::column(right)).toString();
}

void Session::reload()
{
    QSqlQuery q = Sql::exec(
        m_dm.db(),
        QStringLiteral(
            "SELECT * FROM kullanicilar WHERE kullanici_adi = ? ORDER BY sira_no LIMIT 1"),
        {m_loginName});
    m_row->load(q);
    emit rightsChanged();
}

bool Session::hasUsers() const
{
    return Sql::scalar(m_dm.db(), QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt() > 0;
}

QString Session::firstAdministrator() const
{
    // The first row by sira_no whose Users right column is '1'.
    return Sql::scalar(m_dm.db(), QStringLiteral("SELECT kullanici_adi FROM kullanicilar "
                                                 "WHERE %1 = '1' ORDER BY sira_no LIMIT 1")
                                      .arg(Rights::column(Right::Users)))
        .toString();
}

void Session::createFirstAdministrator(const QString &name, const QString &password)
{
    // Builds one question mark for each column. With n rights: n + 2 columns, n + 2 marks and n +
    // 2 values, every right set to "1".
    QStringList columns = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
    QVariantList values = {name, PasswordHash::hash(password)};
    for (const RightEntry &r : Rights::all()) {
        columns << r.column;
        values << QStringLiteral("1");
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    Sql::exec(m_dm.db(),
              QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

void Session::ensurePseudoSubscriber()
{
    try {
        // Resets subscriber 0 if it exists; the number of rows changed decides whether it must be
        // inserted.
        const int changed = Sql::execCount(
            m_dm.db(),
            QStringLiteral(
                "UPDATE abone SET adi = 'Kayıtlı Değil', grup = 'Ev', aktif = '0', telefon = '', "
                "telefon2 = '', telefon3 = '', cep_tel = '' WHERE abone_no = 0"));
        if (changed == 0)
            Sql::exec(m_dm.db(), QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif) "
                                                "VALUES (0, 'Kayıtlı Değil', 'Ev', '0')"));
    } catch (const DbError &) {
        // The call list can live without it for one run; the next login tries again.
    }
}

} // namespace zozir
