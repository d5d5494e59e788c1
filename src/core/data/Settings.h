#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace zozir {

// One per-machine value of the program's QSettings (`~/.config/Zozir/zozir.conf`): its key and
// what it reads as when the file does not hold it. The keys are a stored format shared with
// the installer and with files written by earlier versions, so each is spelled once, below.
template <typename T> class SettingValue
{
public:
    explicit SettingValue(const char *key, T fallback = T())
        : m_key(QString::fromLatin1(key)), m_default(std::move(fallback))
    {
    }

    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_default; }

    T value() const
    {
        return QSettings().value(m_key, QVariant::fromValue(m_default)).template value<T>();
    }
    void setValue(const T &v) const { QSettings().setValue(m_key, QVariant::fromValue(v)); }
    // Whether the file holds the key at all, even empty.
    bool isSet() const { return QSettings().contains(m_key); }

private:
    QString m_key;
    T m_default;
};

// Every per-machine setting. Read and written only through these declarations.
namespace Settings {

inline QString filePath()
{
    return QSettings().fileName();
}

inline const SettingValue<QString> installedVersion{"Versiyon"};
// "0" after an update until the release notes were shown, else "1".
inline const SettingValue<QString> releaseNotesRead{"oku"};
inline const SettingValue<QString> backupFolder{"Yedek"};
inline const SettingValue<QString> backupName{"Yedek_adi"};
// Where this seat's database is when neither --db nor ZOZIR_DB names it: a file path or
// mariadb://USER@HOST[:PORT]/NAME; empty is the file in the data folder. Read at start-up.
inline const SettingValue<QString> databaseAddress{"veritabani/adres"};

// The helper programs: a command line each, started detached; empty is not configured.
namespace Programs {
inline const SettingValue<QString> backup{"programlar/yedek"};
inline const SettingValue<QString> update{"programlar/guncelle"};
inline const SettingValue<QString> deviceTest{"programlar/cihaz_test"};
inline const SettingValue<QString> support{"programlar/destek"};
inline const SettingValue<QString> callLogger{"programlar/arama_kaydedici"};
inline const SettingValue<QString> help{"programlar/yardim"};
// The report program; empty: `zozir-rapor` beside this program.
inline const SettingValue<QString> report{"programlar/rapor"};
} // namespace Programs

// The maker's update server (MariaDB).
namespace UpdateServer {
inline const SettingValue<QString> host{"guncelleme/host"};
inline const SettingValue<int> port{"guncelleme/port", 3306};
inline const SettingValue<QString> database{"guncelleme/veritabani"};
inline const SettingValue<QString> user{"guncelleme/kullanici"};
inline const SettingValue<QString> password{"guncelleme/sifre"};
} // namespace UpdateServer

// The SMS web service: the address of each interface ("https://host[:port]"; the fixed path
// goes after it), the code the service gave this software, the gateway's suffix after the
// user name, and how long a request may take.
namespace SmsService {
inline const SettingValue<QString> processing{"sms/isleme_adresi"};
inline const SettingValue<QString> manySender{"sms/coklu_adresi"};
inline const SettingValue<QString> gateway{"sms/gecit_adresi"};
inline const SettingValue<QString> developerCode{"sms/gelistirici_kodu"};
inline const SettingValue<QString> accountSuffix{"sms/hesap_eki"};
inline const SettingValue<int> timeoutMs{"sms/zaman_asimi_ms", 15000};
} // namespace SmsService

// The maker's contact, shown in the about box; the web site also takes suggestions.
namespace Contact {
inline const SettingValue<QString> phone{"iletisim/telefon"};
inline const SettingValue<QString> email{"iletisim/eposta"};
inline const SettingValue<QString> webSite{"iletisim/web_sitesi"};
} // namespace Contact

// "Abone Aktar": the last column mapping ("heading<TAB>field" per column) and choices.
namespace Import {
inline const SettingValue<QStringList> mapping{"abone_aktar/eslestirme"};
inline const SettingValue<bool> header{"abone_aktar/baslik", true};
inline const SettingValue<bool> keepGood{"abone_aktar/iyileri_aktar", false};
} // namespace Import

// Where the caller-ID adapters find their devices.
namespace Devices {
inline const SettingValue<QString> microphoneCommand{"cihaz/mikrofon_komutu"};
inline const SettingValue<QString> usbSource{"cihaz/usb_kaynagi"};
} // namespace Devices

// Calls another seat logged: whether this seat opens the caller's card for them too (its call
// lists follow them always). Unset, on for a server database and off for a file of this machine.
namespace Calls {
inline const SettingValue<bool> otherSeatCards{"arama/diger_koltuk_karti", true};
inline bool otherSeatCardsOn(bool serverDatabase)
{
    return otherSeatCards.isSet() ? otherSeatCards.value() : serverDatabase;
}
} // namespace Calls

// The static-map service of the map window.
namespace Map {
inline const SettingValue<QString> address{"harita/adres"};
inline const SettingValue<QString> key{"harita/anahtar"};
} // namespace Map

} // namespace Settings
} // namespace zozir
