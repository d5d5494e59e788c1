/*
 * Tests GeneralSettings: load() gives a Values struct, and save() either stores it across the
 * admin row, the abone_grid row, the modem row and machine-local settings, or returns a Refusal
 * naming a field and a message. An empty result from save() means success. The fixture seeds both
 * backup values with known old texts and clears the otherSeatCards key before and after each test,
 * so whether it is set can be checked. changed() turns every field away from what was loaded, so a
 * round trip proves each one is stored and read back.
 */
#include "shell/GeneralSettings.h"
#include "TestDb.h"
#include "data/Settings.h"

#include <QFile>
#include <QSettings>
#include <QSqlRecord>

using namespace zozir;
using namespace zozir::test;

namespace {

class GeneralSettingsTest : public DbTest
{
protected:
    // Initialised when the fixture is built, before SetUp runs, from the base's dm.
    GeneralSettings settings{dm};

    void SetUp() override
    {
        DbTest::SetUp();
        // Known old values, so a refused save can be seen to leave them alone.
        Settings::backupName.setValue(QStringLiteral("eski_yedek"));
        Settings::backupFolder.setValue(QStringLiteral("/eski/klasor"));
        // Unset is the state the default-following test needs; TearDown removes the key again so
        // it does not carry over into the next test.
        QSettings().remove(Settings::Calls::otherSeatCards.key());
    }
    void TearDown() override
    {
        QSettings().remove(Settings::Calls::otherSeatCards.key());
        DbTest::TearDown();
    }
    QSqlRecord admin() { return dm.adminRow(); }
    QString adminText(const char *column)
    {
        return admin().value(QLatin1String(column)).toString();
    }
    // Reads the first row of abone_grid, where the shown columns are stored.
    QSqlRecord grid() { return rows(QStringLiteral("SELECT * FROM abone_grid")).first(); }

    // Every value turned away from what a new database holds.
    GeneralSettings::Values changed()
    {
        // Starts from load(), so each flag is turned against the database's own value.
        GeneralSettings::Values v = settings.load();
        v.infoOnCall = !v.infoOnCall;
        v.microphone = !v.microphone;
        v.smsPort = QStringLiteral("/dev/ttyUSB1");
        v.waitTicks = QStringLiteral("18");
        v.noSmsToUnregistered = !v.noSmsToUnregistered;
        v.smsOnCall = !v.smsOnCall;
        v.product = QStringLiteral("19 Lt Damacana Su");
        v.quantity = QStringLiteral("2");
        v.place = QStringLiteral("Araç 2");
        v.copyAmount = !v.copyAmount;
        v.closeAfterSale = !v.closeAfterSale;
        v.colourCalls = !v.colourCalls;
        v.barcode = !v.barcode;
        v.sendToInternet = !v.sendToInternet;
        // Set to true rather than flipped, so the backup values are stored and the modem row gets
        // durum '1'.
        v.backupOnExit = true;
        v.checkUpdates = !v.checkUpdates;
        v.fontSize = QStringLiteral("14");
        v.modemPort = QStringLiteral("/dev/ttyACM0");
        v.modemOn = true;
        // Only kat and sonbakiye are turned off; telefon and abone_no keep their loaded values and
        // are expected stored as "True".
        v.shown[QStringLiteral("kat")] = false;
        v.shown[QStringLiteral("sonbakiye")] = false;
        v.backupName = QStringLiteral("bayi");
        v.backupFolder = QStringLiteral("/yedekler");
        v.otherSeatCards = !v.otherSeatCards;
        return v;
    }
};

// What is stored, in the stored forms the other windows read, and read back unchanged.
TEST_F(GeneralSettingsTest, TamamStoresEveryValueInItsStoredForm)
{
    const GeneralSettings::Values before = settings.load();
    GeneralSettings::Values v = changed();
    ASSERT_FALSE(settings.save(v));

    const QSqlRecord a = admin();
    // Expected as the opposite of the loaded value because changed() flipped it. infoOnCall is
    // stored in adi as "1"/"0", while microphone is stored in cid as "True"/"False".
    EXPECT_EQ(a.value(QStringLiteral("adi")).toString(),
              before.infoOnCall ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(a.value(QStringLiteral("cid")).toString(),
              before.microphone ? QStringLiteral("False") : QStringLiteral("True"));
    EXPECT_EQ(a.value(QStringLiteral("yedek")).toString(), QStringLiteral("True"));
    // quantity is stored as a number, so it is read back with toInt.
    EXPECT_EQ(a.value(QStringLiteral("miktar")).toInt(), 2);
    EXPECT_EQ(a.value(QStringLiteral("font")).toString(), QStringLiteral("14"));
    // sendToInternet is stored as 1/0, not as text.
    EXPECT_EQ(a.value(QStringLiteral("internet_otomatik")).toInt(), before.sendToInternet ? 0 : 1);
    EXPECT_EQ(grid().value(QStringLiteral("kat")).toString(), QStringLiteral("False"));
    EXPECT_EQ(grid().value(QStringLiteral("telefon")).toString(), QStringLiteral("True"));
    EXPECT_EQ(grid().value(QStringLiteral("abone_no")).toString(), QStringLiteral("True"));
    EXPECT_EQ(dm.modemRow().value(QStringLiteral("durum")).toString(), QStringLiteral("1"));
    EXPECT_EQ(Settings::backupName.value(), QStringLiteral("bayi"));
    EXPECT_EQ(Settings::backupFolder.value(), QStringLiteral("/yedekler"));
    // A successful save writes the otherSeatCards key, so it is no longer unset.
    ASSERT_TRUE(Settings::Calls::otherSeatCards.isSet());
    EXPECT_EQ(Settings::Calls::otherSeatCards.value(), v.otherSeatCards);

    // Every field compared, so a value lost or mangled on any one path shows up.
    const GeneralSettings::Values back = settings.load();
    EXPECT_EQ(back.infoOnCall, v.infoOnCall);
    EXPECT_EQ(back.microphone, v.microphone);
    EXPECT_EQ(back.smsPort, v.smsPort);
    EXPECT_EQ(back.waitTicks, v.waitTicks);
    EXPECT_EQ(back.noSmsToUnregistered, v.noSmsToUnregistered);
    EXPECT_EQ(back.smsOnCall, v.smsOnCall);
    EXPECT_EQ(back.product, v.product);
    EXPECT_EQ(back.quantity, v.quantity);
    EXPECT_EQ(back.place, v.place);
    EXPECT_EQ(back.copyAmount, v.copyAmount);
    EXPECT_EQ(back.closeAfterSale, v.closeAfterSale);
    EXPECT_EQ(back.colourCalls, v.colourCalls);
    EXPECT_EQ(back.barcode, v.barcode);
    EXPECT_EQ(back.sendToInternet, v.sendToInternet);
    EXPECT_EQ(back.backupOnExit, v.backupOnExit);
    EXPECT_EQ(back.checkUpdates, v.checkUpdates);
    EXPECT_EQ(back.fontSize, v.fontSize);
    EXPECT_EQ(back.modemPort, v.modemPort);
    EXPECT_EQ(back.modemOn, v.modemOn);
    EXPECT_EQ(back.shown, v.shown);
    EXPECT_EQ(back.backupName, v.backupName);
    EXPECT_EQ(back.backupFolder, v.backupFolder);
    EXPECT_EQ(back.otherSeatCards, v.otherSeatCards);

    // And back again: the information window flag is "1" only when ticked.
    v.infoOnCall = false;
    // Saved twice more so both directions of the "1"/"0" mapping are checked from a known state.
    ASSERT_FALSE(settings.save(v));
    EXPECT_EQ(adminText("adi"), QStringLiteral("0"));
    v.infoOnCall = true;
    ASSERT_FALSE(settings.save(v));
    EXPECT_EQ(adminText("adi"), QStringLiteral("1"));
}

TEST_F(GeneralSettingsTest, EmptyFontSizeBecomesTen)
{
    GeneralSettings::Values v = changed();
    v.fontSize = QString();
    // An empty font size is not refused; save() writes 10 into the Values passed in and into font.
    ASSERT_FALSE(settings.save(v));
    EXPECT_EQ(v.fontSize, QStringLiteral("10"));
    EXPECT_EQ(adminText("font"), QStringLiteral("10"));
}

// Without a backup on exit the backup program is given nothing, whatever the boxes hold.
TEST_F(GeneralSettingsTest, NoBackupEmptiesBothMachineValues)
{
    GeneralSettings::Values v = changed();
    v.backupOnExit = false;
    ASSERT_FALSE(settings.save(v));
    EXPECT_EQ(adminText("yedek"), QStringLiteral("False"));
    // Written as empty values, not removed, so isSet still holds.
    EXPECT_TRUE(Settings::backupName.isSet());
    EXPECT_EQ(Settings::backupName.value(), QString());
    EXPECT_EQ(Settings::backupFolder.value(), QString());
}

// name becomes the test's suffix; edit spoils one field of changed(); field and message are what
// the Refusal must carry.
struct RefusedCase
{
    const char *name;
    std::function<void(GeneralSettings::Values &)> edit;
    GeneralSettings::Refusal::Field field;
    const char *message;
};

class GeneralSettingsRefusal : public GeneralSettingsTest,
                               public ::testing::WithParamInterface<RefusedCase>
{
};

// A refusal names the field and stores nothing at all: not the settings row, not the
// columns, not the modem, not the backup values.
TEST_P(GeneralSettingsRefusal, NothingIsStored)
{
    // Snapshots taken before the save, so every admin column, kat, the modem port and the backup
    // values can be compared afterwards.
    const QSqlRecord adminBefore = admin();
    const QSqlRecord gridBefore = grid();
    const QSqlRecord modemBefore = dm.modemRow();
    GeneralSettings::Values v = changed();
    GetParam().edit(v);
    const auto refusal = settings.save(v);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, GetParam().field);
    EXPECT_EQ(refusal->message, QString::fromUtf8(GetParam().message));
    const QSqlRecord adminAfter = admin();
    // Compares every admin column by index, naming the column on a mismatch.
    for (int i = 0; i < adminBefore.count(); ++i)
        EXPECT_EQ(adminAfter.value(i), adminBefore.value(i))
            << adminBefore.fieldName(i).toStdString();
    EXPECT_EQ(grid().value(QStringLiteral("kat")), gridBefore.value(QStringLiteral("kat")));
    EXPECT_EQ(dm.modemRow().value(QStringLiteral("port")),
              modemBefore.value(QStringLiteral("port")));
    EXPECT_EQ(Settings::backupName.value(), QStringLiteral("eski_yedek"));
    EXPECT_EQ(Settings::backupFolder.value(), QStringLiteral("/eski/klasor"));
}

using Field = GeneralSettings::Refusal::Field;
// Font sizes outside the range share one message, so 0 and 400 are refused just like "1a".
const char *const FontMessage = "Sipariş ekranı yazı boyutu 6 ile 72 arasında bir sayı olmalıdır.";
const char *const QuantityMessage =
    "Hızlı satış miktarı 1 ile 100.000 arasında bir tam sayı olmalıdır.";

// Each case spoils one field of an otherwise valid Values. Two blanks count as no folder while
// backupOnExit is on. "1,5" and "-3" are refused as quantities, and 100001 is one past the top.
// The last lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralSettingsRefusal,
    ::testing::Values(
        RefusedCase{"BackupWithoutFolder", [](auto &v) { v.backupFolder = QStringLiteral("  "); },
                    Field::BackupFolder, "Lütfen yedek alınacak klasörü seçiniz."},
        RefusedCase{"FontNotANumber", [](auto &v) { v.fontSize = QStringLiteral("1a"); },
                    Field::FontSize, FontMessage},
        RefusedCase{"FontZero", [](auto &v) { v.fontSize = QStringLiteral("0"); }, Field::FontSize,
                    FontMessage},
        RefusedCase{"FontHuge", [](auto &v) { v.fontSize = QStringLiteral("400"); },
                    Field::FontSize, FontMessage},
        RefusedCase{"QuantityEmpty", [](auto &v) { v.quantity = QString(); }, Field::Quantity,
                    QuantityMessage},
        RefusedCase{"QuantityWords", [](auto &v) { v.quantity = QStringLiteral("iki"); },
                    Field::Quantity, QuantityMessage},
        RefusedCase{"QuantityFraction", [](auto &v) { v.quantity = QStringLiteral("1,5"); },
                    Field::Quantity, QuantityMessage},
        RefusedCase{"QuantityNegative", [](auto &v) { v.quantity = QStringLiteral("-3"); },
                    Field::Quantity, QuantityMessage},
        RefusedCase{"QuantityTooBig", [](auto &v) { v.quantity = QStringLiteral("100001"); },
                    Field::Quantity, QuantityMessage},
        RefusedCase{"WaitNotANumber", [](auto &v) { v.waitTicks = QStringLiteral("5 sn"); },
                    Field::WaitTicks,
                    "Bekleme süresi 0 ile 99999 arasında bir tam sayı olmalıdır."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GeneralSettingsTest, ControlsThatStoreAtOnce)
{
    // Unlike save(), these setters write straight to the database, with no refusal path.
    settings.setManualNumbering(true);
    EXPECT_EQ(adminText("abone_no"), QStringLiteral("1"));
    settings.setManualNumbering(false);
    EXPECT_EQ(adminText("abone_no"), QStringLiteral("0"));

    settings.setMicrophoneLevel(140); // the track bar's range ends at 100
    EXPECT_EQ(admin().value(QStringLiteral("cid_seviye")).toInt(), 100);

    settings.setTicketPrinter(QStringLiteral("Mutfak Yazıcısı"));
    EXPECT_EQ(adminText("sf_yazici"), QStringLiteral("Mutfak Yazıcısı"));

    // The port text is trimmed before storing, and false goes into durum as "0".
    settings.saveModem(QStringLiteral(" /dev/ttyS4 "), false);
    EXPECT_EQ(dm.modemRow().value(QStringLiteral("port")).toString(), QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(dm.modemRow().value(QStringLiteral("durum")).toString(), QStringLiteral("0"));
    // A database that lost its modem row gets it back.
    exec(QStringLiteral("DELETE FROM modem"));
    // With the table empty, saveModem inserts the row, so exactly one is left afterwards.
    settings.saveModem(QStringLiteral("2"), true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM modem")).toInt(), 1);
    EXPECT_TRUE(settings.load().modemOn);
}

TEST_F(GeneralSettingsTest, PortListAndDeviceSources)
{
    // One "ComPort :" line per port, each ending in a newline; an empty list gives a message
    // instead.
    EXPECT_EQ(GeneralSettings::portsMessage(
                  {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS0")}),
              QStringLiteral("ComPort :/dev/ttyUSB0\nComPort :/dev/ttyS0\n"));
    EXPECT_EQ(GeneralSettings::portsMessage({}),
              QStringLiteral("Açılabilen seri port bulunamadı."));

    // An empty source is never available; an existing path or a command whose program can be found
    // is.
    EXPECT_FALSE(GeneralSettings::sourceAvailable(QString()));
    EXPECT_TRUE(GeneralSettings::sourceAvailable(QStringLiteral("/dev/null")));
    EXPECT_FALSE(GeneralSettings::sourceAvailable(QStringLiteral("/dev/zozir-yok")));
    EXPECT_TRUE(GeneralSettings::sourceAvailable(QStringLiteral("sh -c 'cat'")));
    EXPECT_FALSE(GeneralSettings::sourceAvailable(QStringLiteral("zozir-olmayan-program --x")));
}

} // namespace

// Whether this seat opens the card for calls other seats logged: a choice of this machine,
// which until made is on for a shared server database and off for a file of its own.
TEST_F(GeneralSettingsTest, OtherSeatCardsDefaultFollowsTheDatabaseKind)
{
    // With the key unset, load() falls back to onServer() from the fixture.
    EXPECT_EQ(settings.load().otherSeatCards, onServer());
    // The choice opposite the default is saved first, so a stored value is shown to win over the
    // default rather than match it by chance.
    for (bool chosen : {!onServer(), onServer()}) {
        GeneralSettings::Values v = settings.load();
        v.otherSeatCards = chosen;
        // Given a folder, so the backup check cannot refuse the save whatever backupOnExit holds.
        v.backupFolder = QStringLiteral("/yedekler");
        ASSERT_FALSE(settings.save(v));
        EXPECT_EQ(settings.load().otherSeatCards, chosen);
    }
}
