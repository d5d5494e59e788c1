#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace zozir {

class Database;

// The values of the "Genel Ayarlar" page: the settings row (`admin`), the caller-ID modem row
// (`modem`), the subscriber lists' shown columns (`abone_grid`) and the backup values of this
// machine (QSettings). "Tamam" stores the page in one go; a few controls store at once.
// Failed statements rise as DbError.
class GeneralSettings
{
public:
    explicit GeneralSettings(Database &dm);

    // What "Tamam" stores. Numbers are kept as typed, so a refusal can name what is wrong.
    struct Values
    {
        bool infoOnCall = false;          // admin.adi "1"/"0"
        bool microphone = false;          // admin.cid
        QString smsPort;                  // admin.sms_port: a COM number or a device path
        QString waitTicks;                // admin.bekleme_suresi
        bool noSmsToUnregistered = false; // admin.sms_kytsz
        bool smsOnCall = false;           // admin.sms_at
        QString product;                  // admin.urun_adi
        QString quantity;                 // admin.miktar
        QString place;                    // admin.hesap_adi
        bool copyAmount = false;          // admin.alinan
        bool closeAfterSale = false;      // admin.tek_satis
        bool colourCalls = false;         // admin.arama_renk
        bool barcode = false;             // admin.barkod
        bool sendToInternet = false;      // admin.internet_otomatik (0/1)
        bool backupOnExit = false;        // admin.yedek
        bool checkUpdates = false;        // admin.g_kontrol
        QString fontSize;                 // admin.font
        QString modemPort;                // modem.port
        bool modemOn = false;             // modem.durum
        QMap<QString, bool> shown;        // abone_grid: column -> shown, the columns of gridFlags()
        QString backupName;               // QSettings Yedek_adi
        QString backupFolder;             // QSettings Yedek
        bool otherSeatCards = false;      // QSettings arama/diger_koltuk_karti
    };

    // What "Tamam" refused and where: nothing was stored.
    struct Refusal
    {
        enum class Field { BackupFolder, Quantity, FontSize, WaitTicks };
        Field field;
        QString message;
    };

    // The check boxes of the shown columns, in the page's order: column and caption.
    static const QList<std::pair<QString, QString>> &gridFlags();

    static constexpr int DefaultFontSize = 10;
    static constexpr int MinFontSize = 6;
    static constexpr int MaxFontSize = 72;

    Values load() const;
    // "Tamam": the checks first (backup folder, numbers), an empty font size becomes 10 (in
    // `v` too); then the settings, modem and column rows in one transaction, then the backup
    // values of this machine (both empty when no backup is taken).
    std::optional<Refusal> save(Values &v) const;

    // Stored at once.
    void setMicrophoneLevel(int level) const;            // admin.cid_seviye, 0 to 100
    void setManualNumbering(bool manual) const;          // admin.abone_no "1"/"0"
    void setTicketPrinter(const QString &printer) const; // admin.sf_yazici
    void saveModem(const QString &port, bool on) const;  // modem.port, modem.durum

    // The serial ports of this machine that could be opened (each opened and closed again);
    // a port that cannot be opened is left out.
    static QStringList openablePorts();
    // The message that lists them.
    static QString portsMessage(const QStringList &ports);
    // Whether a configured caller-ID source is there: a device path that exists, or a program
    // that can be found. Empty is not configured.
    static bool sourceAvailable(const QString &source);

private:
    Database &m_dm;
};

} // namespace zozir
