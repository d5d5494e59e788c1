/*
 * Moves the general settings page's values between a Values struct, the database (the admin, modem
 * and abone_grid rows) and the machine's QSettings, and answers a few device checks for the page.
 * load reads everything into Values. save first checks the typed texts and returns a Refusal
 * naming the field before anything is written. It then normalises the texts in place, writes the
 * three tables inside one Transaction, and only after its commit stores the QSettings values.
 * gridFlags fixes the grid columns and their order for both load and save.
 */
#include "GeneralSettings.h"

#include "data/Database.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Settings.h"
#include "data/Sql.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSqlRecord>
#include <QStandardPaths>
#include <algorithm>

namespace zozir {

namespace {

const QRegularExpression &digitsOnly()
{
    // Built once and shared; anchored, so the whole trimmed text must be digits, with no sign,
    // spaces or separators.
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re;
}

} // namespace

GeneralSettings::GeneralSettings(Database &dm) : m_dm(dm) {}

// Each pair is an abone_grid column and its caption; save pastes the column names into its UPDATE,
// so only names from this fixed list reach the SQL.
const QList<std::pair<QString, QString>> &GeneralSettings::gridFlags()
{
    // Three columns of five, read across as the page shows them.
    static const QList<std::pair<QString, QString>> flags = {
        {QStringLiteral("sonbakiye"), QStringLiteral("Sonbakiye")},
        {QStringLiteral("mahalle"), QStringLiteral("Mahalle")},
        {QStringLiteral("apartman"), QStringLiteral("Apartman")},
        {QStringLiteral("adi"), QStringLiteral("Adı")},
        {QStringLiteral("cadde"), QStringLiteral("Cadde")},
        {QStringLiteral("no1"), QStringLiteral("No")},
        {QStringLiteral("soyadi"), QStringLiteral("Soyadı")},
        {QStringLiteral("site_adi"), QStringLiteral("Site Adı")},
        {QStringLiteral("abonelik"), QStringLiteral("Daire")},
        {QStringLiteral("firma_adi"), QStringLiteral("Firma Adı")},
        {QStringLiteral("blok"), QStringLiteral("Blok")},
        {QStringLiteral("kat"), QStringLiteral("Kat")},
        {QStringLiteral("telefon"), QStringLiteral("Telefon")},
        {QStringLiteral("sokak"), QStringLiteral("Sokak")},
        {QStringLiteral("grup"), QStringLiteral("Grup")},
    };
    return flags;
}

GeneralSettings::Values GeneralSettings::load() const
{
    const QSqlRecord a = m_dm.adminRow();
    const QSqlRecord m = m_dm.modemRow();
    const QSqlRecord g = Sql::row(m_dm.db(), QStringLiteral("SELECT * FROM abone_grid LIMIT 1"));
    auto text = [&a](const char *c) { return a.value(QLatin1String(c)).toString(); };
    auto on = [&a](const char *c) { return Flags::on(a.value(QLatin1String(c))); };

    Values v;
    v.infoOnCall = Flags::yes(a.value(QStringLiteral("adi")));
    v.microphone = on("cid");
    v.smsPort = text("sms_port");
    v.waitTicks = text("bekleme_suresi");
    v.noSmsToUnregistered = on("sms_kytsz");
    v.smsOnCall = on("sms_at");
    v.product = text("urun_adi");
    // A NULL miktar loads as empty text, which save refuses until a quantity is typed.
    v.quantity = a.value(QStringLiteral("miktar")).isNull() ? QString() : text("miktar");
    v.place = text("hesap_adi");
    v.copyAmount = on("alinan");
    v.closeAfterSale = on("tek_satis");
    v.colourCalls = on("arama_renk");
    v.barcode = on("barkod");
    // internet_otomatik is read with Flags::boolean and written back as 1 or 0, unlike the other
    // on/off columns.
    v.sendToInternet = Flags::boolean(a.value(QStringLiteral("internet_otomatik")));
    v.backupOnExit = on("yedek");
    v.checkUpdates = on("g_kontrol");
    v.fontSize = text("font");
    v.modemPort = m.value(QStringLiteral("port")).toString();
    v.modemOn = Flags::yes(m.value(QStringLiteral("durum")));
    for (const auto &[column, caption] : gridFlags())
        // A database without the row shows every column, as the lists do.
        v.shown[column] = g.isEmpty() || Flags::on(g.value(column));
    v.backupName = Settings::backupName.value();
    v.backupFolder = Settings::backupFolder.value();
    // Whether other seats' cards show depends on whether the database is a server one.
    v.otherSeatCards = Settings::Calls::otherSeatCardsOn(m_dm.isServer());
    return v;
}

std::optional<GeneralSettings::Refusal> GeneralSettings::save(Values &v) const
{
    using Field = Refusal::Field;
    // Checks run in page order and stop at the first failure; when a Refusal comes back nothing is
    // written and v keeps the typed texts.
    if (v.backupOnExit && v.backupFolder.trimmed().isEmpty())
        return Refusal{Field::BackupFolder,
                       QStringLiteral("Lütfen yedek alınacak klasörü seçiniz.")};

    const QString font = v.fontSize.trimmed();
    // An empty font text means the default size; any other text must be all digits and lie between
    // MinFontSize and MaxFontSize.
    int fontSize = DefaultFontSize;
    if (!font.isEmpty()) {
        bool ok = false;
        fontSize = font.toInt(&ok);
        // Example: "12a" fails the digit check, and a digit string too long for an int fails
        // toInt's ok flag.
        if (!digitsOnly().match(font).hasMatch() || !ok || fontSize < MinFontSize ||
            fontSize > MaxFontSize)
            return Refusal{Field::FontSize,
                           QStringLiteral("Sipariş ekranı yazı boyutu %1 ile %2 arasında bir "
                                          "sayı olmalıdır.")
                               .arg(MinFontSize)
                               .arg(MaxFontSize)};
    }

    // The quick sale's default quantity: a whole number of items, as an order line may hold.
    const QString quantityText = v.quantity.trimmed();
    bool quantityOk = false;
    const qint64 quantity = quantityText.toLongLong(&quantityOk);
    // Unlike the font, an empty quantity is refused, since it fails both the digit check and
    // toLongLong. Example: " 3 " trims to "3" and passes; "0" and "-2" are refused.
    if (!digitsOnly().match(quantityText).hasMatch() || !quantityOk || quantity < 1 ||
        !Limits::quantityInRange(double(quantity)))
        return Refusal{Field::Quantity,
                       QStringLiteral("Hızlı satış miktarı 1 ile 100.000 arasında bir tam sayı "
                                      "olmalıdır.")};

    // Ticks between the GSM modem's commands; the column holds five characters.
    const QString wait = v.waitTicks.trimmed();
    // An empty wait is accepted and stored empty; at most five digits are allowed, so "123456" is
    // refused and 99999 is the largest value.
    if (!wait.isEmpty() && (!digitsOnly().match(wait).hasMatch() || wait.size() > 5))
        return Refusal{Field::WaitTicks,
                       QStringLiteral("Bekleme süresi 0 ile 99999 arasında bir tam sayı "
                                      "olmalıdır.")};

    // The normalised texts go back into the caller's Values: an empty font becomes the default
    // number, and a quantity typed as "007" becomes "7".
    v.fontSize = QString::number(fontSize);
    v.quantity = QString::number(quantity);
    v.waitTicks = wait;

    const QSqlDatabase db = m_dm.db();
    Transaction tx(db);
    // The UPDATE has no WHERE clause, so every admin row gets these values. The quantity is bound
    // as a number and the font as its normalised text.
    Sql::exec(db,
              QStringLiteral(
                  "UPDATE admin SET adi = ?, cid = ?, sms_port = ?, bekleme_suresi = ?, "
                  "sms_kytsz = ?, sms_at = ?, urun_adi = ?, miktar = ?, hesap_adi = ?, "
                  "alinan = ?, tek_satis = ?, arama_renk = ?, barkod = ?, internet_otomatik = ?, "
                  "yedek = ?, g_kontrol = ?, font = ?"),
              {Flags::yesText(v.infoOnCall), Flags::onText(v.microphone), v.smsPort.trimmed(),
               v.waitTicks, Flags::onText(v.noSmsToUnregistered), Flags::onText(v.smsOnCall),
               v.product, quantity, v.place, Flags::onText(v.copyAmount),
               Flags::onText(v.closeAfterSale), Flags::onText(v.colourCalls),
               Flags::onText(v.barcode), v.sendToInternet ? 1 : 0, Flags::onText(v.backupOnExit),
               Flags::onText(v.checkUpdates), v.fontSize});
    // The modem row is written inside the same transaction.
    saveModem(v.modemPort, v.modemOn);
    QStringList sets;
    QVariantList values;
    for (const auto &[column, caption] : gridFlags()) {
        sets << QStringLiteral("`%1` = ?").arg(column);
        values << Flags::onText(v.shown.value(column, true));
    }
    // Zero rows updated means abone_grid has no row yet: a default row is inserted and the same
    // update runs again. A column missing from v.shown is saved as shown.
    if (Sql::execCount(db, QStringLiteral("UPDATE abone_grid SET %1").arg(sets.join(u", ")),
                       values) == 0) {
        Sql::insertDefaults(db, QStringLiteral("abone_grid"));
        Sql::exec(db, QStringLiteral("UPDATE abone_grid SET %1").arg(sets.join(u", ")), values);
    }
    // The database writes are committed before any QSettings value changes.
    tx.commit();

    // The backup program reads these; without a backup on exit it finds nothing to do.
    Settings::backupName.setValue(v.backupOnExit ? v.backupName : QString());
    Settings::backupFolder.setValue(v.backupOnExit ? v.backupFolder : QString());
    Settings::Calls::otherSeatCards.setValue(v.otherSeatCards);
    return std::nullopt;
}

void GeneralSettings::setMicrophoneLevel(int level) const
{
    // Example: -5 is stored as 0 and 150 as 100.
    m_dm.setSetting(QStringLiteral("cid_seviye"), std::clamp(level, 0, 100));
}

void GeneralSettings::setManualNumbering(bool manual) const
{
    m_dm.setSetting(QStringLiteral("abone_no"), Flags::yesText(manual));
}

void GeneralSettings::setTicketPrinter(const QString &printer) const
{
    m_dm.setSetting(QStringLiteral("sf_yazici"), printer);
}

void GeneralSettings::saveModem(const QString &port, bool on) const
{
    const QSqlDatabase db = m_dm.db();
    const QVariantList values = {port.trimmed(), Flags::yesText(on)};
    // When there is no modem row to update, one is inserted, with the second port empty and its
    // state "0".
    if (Sql::execCount(db, QStringLiteral("UPDATE modem SET port = ?, durum = ?"), values) == 0)
        Sql::exec(db,
                  QStringLiteral("INSERT INTO modem (port, durum, port2, durum2) "
                                 "VALUES (?, ?, '', '0')"),
                  values);
}

QStringList GeneralSettings::openablePorts()
{
    QStringList found;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // Each port is opened read-write and closed again at once; only the ports that opened are
        // listed, by system path.
        QSerialPort port(info);
        if (!port.open(QIODevice::ReadWrite))
            continue; // busy or not ours: skipped without a word
        port.close();
        found << info.systemLocation();
    }
    return found;
}

QString GeneralSettings::portsMessage(const QStringList &ports)
{
    if (ports.isEmpty())
        return QStringLiteral("Açılabilen seri port bulunamadı.");
    QString text;
    for (const QString &p : ports)
        text += QStringLiteral("ComPort :") + p + QLatin1Char('\n');
    return text;
}

bool GeneralSettings::sourceAvailable(const QString &source)
{
    // The source is either a device path or a command line; for example, "arecord -D hw:1" only
    // checks that arecord is on the PATH.
    const QString s = source.trimmed();
    if (s.isEmpty())
        return false;
    // A /dev/ path only needs to exist; it is not opened.
    if (s.startsWith(QLatin1String("/dev/")))
        return QFileInfo::exists(s);
    const QStringList parts = QProcess::splitCommand(s);
    if (parts.isEmpty())
        return false;
    const QFileInfo program(parts.first());
    // A first word containing a slash must be an executable file at that path; a bare name is
    // searched for on the PATH.
    if (parts.first().contains(QLatin1Char('/')))
        return program.isFile() && program.isExecutable();
    return !QStandardPaths::findExecutable(parts.first()).isEmpty();
}

} // namespace zozir
