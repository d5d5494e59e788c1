/*
 * Reads and writes the `kullanicilar` table for the user page. Every read selects the same
 * columns: sira_no, the name, the staff name, then one column per entry of Rights::all() in that
 * order, so rowOf can map each position back to its right. Each write opens a Transaction on the
 * Database's connection and runs its refusal checks inside it before writing, so the name and
 * rights counts it reads are the ones its own write follows. A refusal warns through Messages and
 * returns false or -1 before the commit. The password column is written but never selected.
 */
#include "UserAdmin.h"

#include "Rights.h"
#include "data/Database.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/PasswordHash.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace zozir {

namespace {

// The longest kullanici_adi that nameRefused accepts, counted in QString characters of the name as
// its caller has trimmed it.
constexpr int NameLength = 25; // kullanici_adi

// Message-box titles: Uyari for name and deletion refusals, Dikkat for the refusal to clear the
// last yetki.
const QString Uyari = QStringLiteral("Uyarı");
const QString Dikkat = QStringLiteral("Dikkat");

// The right that hands out rights, and the one that opens the settings: a database always
// keeps a user holding them.
const QString Yetki = Rights::column(Right::Users);
const QString Ayarlar = Rights::column(Right::Settings);

// Joins the right column names in Rights::all() order. selectUsers and rowOf both rely on this one
// order, so query column 3 + k always belongs to the k-th right.
QString rightColumns()
{
    QStringList names;
    for (const RightEntry &r : Rights::all())
        names << r.column;
    return names.join(QStringLiteral(", "));
}

QString selectUsers()
{
    return QStringLiteral("SELECT sira_no, kullanici_adi, adi_soyadi, %1 FROM kullanicilar")
        .arg(rightColumns());
}

// Builds a UserRow from the current row of a query built by selectUsers(). Columns 0 to 2 are the
// id, name and staff name; each later column is read with Flags::yes and stored under its right's
// column name. For example, with three rights, columns 3, 4 and 5 fill them in Rights::all()
// order.
UserRow rowOf(const QSqlQuery &q)
{
    UserRow u;
    u.id = q.value(0).toLongLong();
    u.name = q.value(1).toString();
    u.staff = q.value(2).toString();
    int at = 3;
    for (const RightEntry &r : Rights::all())
        u.rights.insert(r.column, Flags::yes(q.value(at++)));
    return u;
}

} // namespace

UserAdmin::UserAdmin(Database &dm) : m_dm(dm) {}

// The name is bound as a parameter, so it is matched exactly and never as a pattern. Both branches
// sort by sira_no, so the grid order is the same filtered or not.
void UserAdmin::list(SnapshotModel &into, const std::optional<QString> &onlyName) const
{
    QSqlQuery q =
        onlyName
            ? Sql::exec(m_dm.db(),
                        selectUsers() + QStringLiteral(" WHERE kullanici_adi = ? ORDER BY sira_no"),
                        {*onlyName})
            : Sql::exec(m_dm.db(), selectUsers() + QStringLiteral(" ORDER BY sira_no"));
    into.load(q);
}

QList<UserRow> UserAdmin::users() const
{
    QSqlQuery q = Sql::exec(m_dm.db(), selectUsers() + QStringLiteral(" ORDER BY sira_no"));
    QList<UserRow> out;
    while (q.next())
        out << rowOf(q);
    return out;
}

// Returns the single row with that sira_no, or nothing when none exists. finish() releases the
// result set before returning.
std::optional<UserRow> UserAdmin::user(qint64 id) const
{
    QSqlQuery q = Sql::exec(m_dm.db(), selectUsers() + QStringLiteral(" WHERE sira_no = ?"), {id});
    std::optional<UserRow> out;
    if (q.next())
        out = rowOf(q);
    q.finish();
    return out;
}

// Runs three checks in order: the name is empty, it is too long, or another row already holds it.
// Only the first failure is shown, and it answers true. The `sira_no <> id` test lets an edited
// user keep his own name; add passes -1, so rows with any other sira_no count.
bool UserAdmin::nameRefused(const QString &name, qint64 id) const
{
    QString text;
    if (name.isEmpty())
        text = QStringLiteral("Kullanıcı Adı boş bırakılamaz.");
    else if (name.size() > NameLength)
        text = QStringLiteral("Kullanıcı Adı en fazla %1 karakter olabilir.").arg(NameLength);
    else if (Sql::scalar(m_dm.db(),
                         QStringLiteral("SELECT COUNT(*) FROM kullanicilar "
                                        "WHERE kullanici_adi = ? AND sira_no <> ?"),
                         {name, id})
                 .toInt() > 0)
        // Login finds a user by name alone: two rows with one name would hide one of them.
        text = QStringLiteral("\"%1\" adında bir kullanıcı zaten var. Başka bir Kullanıcı Adı "
                              "yazınız.")
                   .arg(name);
    if (text.isEmpty())
        return false;
    Messages::instance().warning(Uyari, text);
    return true;
}

// True only when this user holds yetki and exactly one row in the table holds it, which must then
// be him. The count compares with the text '1', the form the right columns are written in.
bool UserAdmin::lastYetkiHolder(qint64 id) const
{
    const QVariant holds = Sql::scalar(
        m_dm.db(), QStringLiteral("SELECT %1 FROM kullanicilar WHERE sira_no = ?").arg(Yetki),
        {id});
    if (!Flags::yes(holds))
        return false;
    return Sql::scalar(
               m_dm.db(),
               QStringLiteral("SELECT COUNT(*) FROM kullanicilar WHERE %1 = '1'").arg(Yetki))
               .toInt() == 1;
}

// A negative id marks a user not yet stored, who cannot be the last holder, so clearing yetki is
// always allowed then.
bool UserAdmin::allowYetkiClear(qint64 id) const
{
    if (id < 0 || !lastYetkiHolder(id))
        return true;
    Messages::instance().warning(Dikkat,
                                 QStringLiteral("Son Yetki verecek kullanıcı kaldırılamaz."));
    return false;
}

// Writes only the right columns present in the map, in Rights::all() order, with one UPDATE. Keys
// that name no right are ignored. When no key matches, nothing is written. For example, a map with
// two known rights gives "SET a = ?, b = ?" bound to their "1"/"0" texts, then the id.
void UserAdmin::writeRights(qint64 id, const RightsMap &rights) const
{
    QStringList sets;
    QVariantList values;
    for (const RightEntry &r : Rights::all()) {
        const auto it = rights.constFind(r.column);
        if (it == rights.cend())
            continue;
        sets << r.column + QStringLiteral(" = ?");
        values << Flags::yesText(*it);
    }
    if (sets.isEmpty())
        return;
    // The id is bound last, to match the WHERE placeholder that follows all the SET placeholders.
    values << id;
    Sql::exec(m_dm.db(),
              QStringLiteral("UPDATE kullanicilar SET %1 WHERE sira_no = ?")
                  .arg(sets.join(QStringLiteral(", "))),
              values);
}

qint64 UserAdmin::add(const UserInput &input)
{
    const QString name = input.name.trimmed();
    // Hashed before the write lock is taken: the hash takes a noticeable moment. An empty box
    // gives the hash of the empty password, so no clear text is ever kept.
    const QString hash = PasswordHash::hash(input.password);

    // Everything from here runs in one transaction, so the name check and the insert see the same
    // table. Each early return leaves without reaching commit.
    Transaction t(m_dm.db());
    if (nameRefused(name, -1))
        return -1;
    QStringList columns = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre"),
                           QStringLiteral("adi_soyadi")};
    // adi_soyadi starts empty. The right columns follow, each "0" unless the input grants that
    // right.
    QVariantList values = {name, hash, QString()};
    for (const RightEntry &r : Rights::all()) {
        columns << r.column;
        values << Flags::yesText(input.rights.value(r.column, false));
    }
    QStringList marks;
    // One placeholder per column. Counting them keeps the VALUES list matched to however many
    // rights Rights::all() has.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q =
        Sql::exec(m_dm.db(),
                  QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
    // lastInsertId is the new sira_no. It is read before finish() releases the query.
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    t.commit();
    return id;
}

bool UserAdmin::edit(qint64 id, const UserInput &input)
{
    const QString name = input.name.trimmed();
    // An empty typed password gives an empty hash. Below, that picks the UPDATE that leaves sifre
    // as stored.
    const QString hash = input.password.isEmpty() ? QString() : PasswordHash::hash(input.password);

    Transaction t(m_dm.db());
    if (nameRefused(name, id))
        return false;
    // Only an explicit false for yetki starts the last-holder check. A map without that key leaves
    // the right as stored.
    if (input.rights.contains(Yetki) && !input.rights.value(Yetki) && !allowYetkiClear(id))
        return false;
    if (hash.isEmpty())
        Sql::exec(m_dm.db(),
                  QStringLiteral("UPDATE kullanicilar SET kullanici_adi = ? WHERE sira_no = ?"),
                  {name, id});
    else
        Sql::exec(m_dm.db(),
                  QStringLiteral("UPDATE kullanicilar SET kullanici_adi = ?, sifre = ? "
                                 "WHERE sira_no = ?"),
                  {name, hash, id});
    // The rights are written after the name and password in the same transaction, so a refusal
    // above leaves all of them unchanged.
    writeRights(id, input.rights);
    t.commit();
    return true;
}

bool UserAdmin::setRights(qint64 id, const RightsMap &rights)
{
    Transaction t(m_dm.db());
    if (rights.contains(Yetki) && !rights.value(Yetki) && !allowYetkiClear(id))
        return false;
    writeRights(id, rights);
    t.commit();
    return true;
}

bool UserAdmin::remove(qint64 id)
{
    // Under the write lock, so two seats cannot each delete one of the last two administrators.
    Transaction t(m_dm.db());
    // Gives 1 when the user holds both rights and 0 when he lacks either. An invalid value means
    // no row has this id.
    const QVariant both = Sql::scalar(
        m_dm.db(),
        QStringLiteral("SELECT %1 = '1' AND %2 = '1' FROM kullanicilar WHERE sira_no = ?")
            .arg(Yetki, Ayarlar),
        {id});
    if (!both.isValid())
        return false;
    // Refused only when this user holds both rights and the count of users holding both is exactly
    // one. A user holding just one of the two can always be deleted.
    if (both.toInt() == 1 &&
        Sql::scalar(m_dm.db(), QStringLiteral("SELECT COUNT(*) FROM kullanicilar "
                                              "WHERE %1 = '1' AND %2 = '1'")
                                   .arg(Yetki, Ayarlar))
                .toInt() == 1) {
        Messages::instance().warning(
            Uyari, QStringLiteral("Kullanıcılardan son yetkili kişiyi silemezsiniz. Öncelikle yeni "
                                  "bir yetkili tanımlayın sonra silme işlemini yapın"));
        return false;
    }
    Sql::exec(m_dm.db(), QStringLiteral("DELETE FROM kullanicilar WHERE sira_no = ?"), {id});
    t.commit();
    return true;
}

} // namespace zozir
