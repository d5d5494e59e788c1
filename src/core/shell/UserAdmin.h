#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace zozir {

class Database;
class SnapshotModel;

// Right column -> granted. Only the columns of Rights::all() are ever read from it.
using RightsMap = QMap<QString, bool>;

// A user as the user page saves it. `password` is what was typed: empty keeps the stored
// password of an existing user.
struct UserInput
{
    QString name;
    QString password;
    RightsMap rights;
};

// A stored user without his password.
struct UserRow
{
    qint64 id = -1; // sira_no
    QString name;   // kullanici_adi
    QString staff;  // adi_soyadi
    RightsMap rights;
};

// Maintenance of `kullanicilar`: the users, their passwords (hashed, never in clear) and their
// rights, with the refusals that keep at least one user able to hand out rights. A refusal is
// shown through Messages and answered as false (or -1); failed statements rise as DbError.
class UserAdmin
{
public:
    explicit UserAdmin(Database &dm);

    // The grid of the user page: sira_no, kullanici_adi, adi_soyadi and the right columns (never
    // the password), ordered by sira_no; only the rows of `onlyName` when it is given.
    void list(SnapshotModel &into, const std::optional<QString> &onlyName = std::nullopt) const;
    QList<UserRow> users() const;
    std::optional<UserRow> user(qint64 id) const;

    // A new user: every right "0" unless the input grants it. Answers the new sira_no, or -1
    // when the name is refused (nothing written).
    qint64 add(const UserInput &input);
    // Name, password (when one was typed) and the rights present in the input. False when
    // refused (nothing written).
    bool edit(qint64 id, const UserInput &input);
    // "1"/"0" into the given right columns; false when it would take `yetki` from its last holder.
    bool setRights(qint64 id, const RightsMap &rights);

    // Clearing `yetki` of this user (-1: a user being added) is allowed unless he is the only
    // user holding it; the refusal is shown.
    bool allowYetkiClear(qint64 id) const;
    // Deletes the user at once unless he is the only one holding both `yetki` and `ayarlar`;
    // the refusal is shown. False also when there was no such user.
    bool remove(qint64 id);

private:
    bool nameRefused(const QString &name, qint64 id) const;
    bool lastYetkiHolder(qint64 id) const;
    void writeRights(qint64 id, const RightsMap &rights) const;

    Database &m_dm;
};

} // namespace zozir
