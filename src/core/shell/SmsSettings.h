#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zozir {

class SnapshotModel;

// The page "Toplu SMS / İnternet Hesabı" without its widgets: the SMS service's account (the
// one `sms_ayari` row), the ready-made messages (`hazir_mesaj`) and the dealer's account on
// the internet order service (`admin.internet_*`). The passwords go through SecretStore.
// Refusals are told through Messages ("Uyarı") and answer false; failed statements throw
// DbError.
class SmsSettings
{
public:
    // Column widths the forms hold the dealer to.
    static constexpr int OrganizerLength = 20;
    static constexpr int ServiceTextLength = 50; // channel code, user
    static constexpr int ServicePasswordLength = 100;
    static constexpr int MessageNameLength = 50;
    static constexpr int MessageLength = 160;
    static constexpr int InternetUserLength = 15;
    static constexpr int InternetPasswordLength = 10;

    struct Service
    {
        QString organizer;        // `organizator`, the sender name
        QString channel;          // `kanal_kodu`
        QString user;             // `kullanici`
        QString password;         // `sifre`
        bool olderWindow = false; // `sms_tipi`: ticked "S", the older bulk-SMS window
        bool prepaid = false;     // `sms_onodeme`: ticked "K", the prepaid account
        bool operator==(const Service &) const = default;
    };
    struct DealerAccount
    {
        QString user;           // `admin.internet_kullanici`
        QString password;       // `admin.internet_sifre`
        bool automatic = false; // `admin.internet_otomatik`
        bool operator==(const DealerAccount &) const = default;
    };

    explicit SmsSettings(QSqlDatabase db) : m_db(std::move(db)) {}

    Service service() const;
    bool saveService(const Service &service) const;

    // "Mesaj Adı", "Mesaj İçeriği" (columns `hazir_mesaj_adi`, `mesaj_icerik`), by name.
    void loadMessages(SnapshotModel &into) const;
    // Adds a message (`oldName` null) or replaces the one named `oldName`. Refused: an empty
    // name, a name another message has, a text longer than 160 characters or with a line
    // break.
    bool saveMessage(const QString &oldName, const QString &name, const QString &content) const;
    void removeMessage(const QString &name) const;

    DealerAccount dealerAccount() const;
    // Refused when the automatic sending is ticked and the user or the password is empty.
    bool saveDealerAccount(const DealerAccount &account) const;

    // The installation's customer number on the order server (`admin.alan5`, readable).
    QString customerNumber() const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
