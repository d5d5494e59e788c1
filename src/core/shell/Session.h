#pragma once

#include "Rights.h"

#include <QObject>
#include <QString>

namespace zozir {

class Database;
class SnapshotModel;

// The logged-in operator: the name typed at login and his `kullanicilar` row (`Q_kullanicilar`),
// from which every command reads its right at the moment it starts.
class Session : public QObject
{
    Q_OBJECT
public:
    explicit Session(Database &dm, QObject *parent = nullptr);

    // Checks the name and password. A clear-text password kept from an older database is
    // accepted once and replaced by its hash. On success the row is loaded, the
    // pseudo-subscriber 0 is ensured and true is answered.
    bool login(const QString &name, const QString &password);

    bool loggedIn() const { return !m_loginName.isEmpty(); }
    QString loginName() const { return m_loginName; }
    // The right's column holds "1" in the loaded row.
    bool can(Right right) const;
    // The right's stored text ("1", "0" or empty), for the rights refused only by "0".
    QString rightText(Right right) const;
    // Re-points Q_kullanicilar to the remembered user (after the settings window closes and
    // after a user is saved), so the rights in force are the current ones.
    void reload();
    SnapshotModel *Q_kullanicilar() const { return m_row; }

    // A database without users asks for the first administrator, who gets every right.
    bool hasUsers() const;
    void createFirstAdministrator(const QString &name, const QString &password);

    // Subscriber 0 "Kayıtlı Değil" present and reset; errors are ignored.
    void ensurePseudoSubscriber();

    // Act as this user without a password: the screenshot tool and tests, and the user page
    // after the logged-in user renamed himself.
    void assume(const QString &name);
    // The first user (by his number) holding `yetki`; empty when there is none.
    QString firstAdministrator() const;

signals:
    void rightsChanged();

private:
    Database &m_dm;
    QString m_loginName;
    SnapshotModel *m_row;
};

} // namespace zozir
