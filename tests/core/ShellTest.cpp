#include "TestDb.h"
#include "data/Obscure.h"
#include "data/PasswordHash.h"
#include "shell/AppSettings.h"
#include "shell/Autostart.h"
#include "shell/DatabaseBackup.h"
#include "shell/ProcessLauncher.h"
#include "shell/Provisioning.h"
#include "shell/Rights.h"
#include "shell/RtfText.h"
#include "shell/Session.h"
#include "shell/SuggestionLink.h"
#include "shell/UpdateCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QUrlQuery>

using namespace zozir;
using namespace zozir::test;

class SessionTest : public DbTest
{
protected:
    void addUser(const QString &name, const QString &storedPassword, const QStringList &rights = {})
    {
        QStringList cols = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
        QVariantList vals = {name, storedPassword};
        for (const QString &r : rights) {
            cols << r;
            vals << QStringLiteral("1");
        }
        QStringList marks(cols.size(), QStringLiteral("?"));
        exec(QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                 .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
};

TEST_F(SessionTest, LoginChecksNameAndPasswordBound)
{
    addUser(QStringLiteral("O'Neil"), PasswordHash::hash(QStringLiteral("a'b\" OR 1=1 --")),
            {QStringLiteral("ayarlar")});
    addUser(QStringLiteral("kasa"), PasswordHash::hash(QStringLiteral("1234")));
    Session s(dm);
    struct Case
    {
        const char *name, *password;
        bool ok;
    };
    const Case cases[] = {
        {"O'Neil", "a'b\" OR 1=1 --", true},
        {"O'Neil", "a'b", false},
        {"' OR '1'='1", "' OR '1'='1", false},
        {"kasa", "1234", true},
        {"KASA", "1234", false},
        {"kasa", "", false},
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.login(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.ok);
    }
    ASSERT_TRUE(s.login(QStringLiteral("O'Neil"), QStringLiteral("a'b\" OR 1=1 --")));
    EXPECT_EQ(s.loginName(), QStringLiteral("O'Neil"));
    EXPECT_TRUE(s.can(QStringLiteral("ayarlar")));
    EXPECT_FALSE(s.can(QStringLiteral("yetki")));
    EXPECT_FALSE(s.can(QStringLiteral("sifre"))); // not a right
}

TEST_F(SessionTest, ClearTextPasswordIsAcceptedOnceAndHashed)
{
    addUser(QStringLiteral("eski"), QStringLiteral("parola'1"));
    Session s(dm);
    EXPECT_FALSE(s.login(QStringLiteral("eski"), QStringLiteral("yanlış")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString(),
              QStringLiteral("parola'1"));
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    const QString stored = scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(s.login(QStringLiteral("eski"), QStringLiteral("parola'1")));
    // The hash itself typed as a password does not log in.
    EXPECT_FALSE(s.login(QStringLiteral("eski"), stored));
}

TEST_F(SessionTest, FirstAdministratorGetsEveryRight)
{
    Session s(dm);
    EXPECT_FALSE(s.hasUsers());
    s.createFirstAdministrator(QStringLiteral("yönetici"), QStringLiteral("gizli"));
    EXPECT_TRUE(s.hasUsers());
    ASSERT_TRUE(s.login(QStringLiteral("yönetici"), QStringLiteral("gizli")));
    for (const Right &r : Rights::all())
        EXPECT_TRUE(s.can(r.column)) << r.column.toStdString();
    EXPECT_TRUE(
        PasswordHash::isHash(scalar(QStringLiteral("SELECT sifre FROM kullanicilar")).toString()));
}

TEST_F(SessionTest, RightsAreReadAsTheyStandAfterAReload)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")),
            {QStringLiteral("ayarlar")});
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    exec(QStringLiteral("UPDATE kullanicilar SET ayarlar = '0', kasa_ana = '1'"));
    EXPECT_TRUE(s.can(QStringLiteral("ayarlar"))); // the loaded row holds until it is reloaded
    s.reload();
    EXPECT_FALSE(s.can(QStringLiteral("ayarlar")));
    EXPECT_TRUE(s.can(QStringLiteral("kasa_ana")));
    // Only "1" grants.
    exec(QStringLiteral("UPDATE kullanicilar SET kasa_ana = 'True'"));
    s.reload();
    EXPECT_FALSE(s.can(QStringLiteral("kasa_ana")));
}

TEST_F(SessionTest, LoginEnsuresThePseudoSubscriber)
{
    addUser(QStringLiteral("op"), PasswordHash::hash(QStringLiteral("x")));
    Session s(dm);
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    auto row = rows(QStringLiteral("SELECT adi, grup, aktif FROM abone WHERE abone_no = 0"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    // A changed row 0 is put right at the next login.
    exec(QStringLiteral(
        "UPDATE abone SET adi = 'X', aktif = '1', cep_tel = '05321234567' WHERE abone_no = 0"));
    ASSERT_TRUE(s.login(QStringLiteral("op"), QStringLiteral("x")));
    row = rows(QStringLiteral("SELECT adi, aktif, cep_tel FROM abone WHERE abone_no = 0"));
    EXPECT_EQ(row[0].value(0).toString(), QStringLiteral("Kayıtlı Değil"));
    EXPECT_EQ(row[0].value(1).toString(), QStringLiteral("0"));
    EXPECT_EQ(row[0].value(2).toString(), QString());
}

class ProvisioningTest : public DbTest
{
protected:
    QString path() { return dir.filePath(QStringLiteral("config.dll")); }
    void write(const QByteArray &content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(ProvisioningTest, NineLinesGoToTheSettingsRow)
{
    write("BAYI-42\nzq}db\nk{ser\np@ss'w\nh0st\nevet\nmail@ornek.com.tr\nposta "
          "şifresi\npop.ornek.com.tr\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("bayi_kodu")).toString()),
              QStringLiteral("BAYI-42"));
    EXPECT_NE(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("BAYI-42"));
    EXPECT_EQ(a.value(QStringLiteral("alan3")).toString(),
              QStringLiteral("zq}db")); // stored as it came
    EXPECT_EQ(a.value(QStringLiteral("alan1")).toString(), QStringLiteral("k{ser"));
    EXPECT_EQ(a.value(QStringLiteral("alan2")).toString(), QStringLiteral("p@ss'w"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("h0st"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(), QStringLiteral("evet"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_sifre")).toString()),
              QStringLiteral("posta şifresi"));
    EXPECT_EQ(Obscure::accountShow(a.value(QStringLiteral("mail_pop3")).toString()),
              QStringLiteral("pop.ornek.com.tr"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProvisioningTest, EmptyLinesKeepValuesButTheSwitchIsAlwaysWritten)
{
    exec(QStringLiteral("UPDATE admin SET alan4 = 'eski', test = 'evet', bayi_kodu = 'x'"));
    write("\n\n\n\nyeni\n\n");
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Imported);
    const QSqlRecord a = dm.adminRow();
    EXPECT_EQ(a.value(QStringLiteral("bayi_kodu")).toString(), QStringLiteral("x"));
    EXPECT_EQ(a.value(QStringLiteral("alan4")).toString(), QStringLiteral("yeni"));
    EXPECT_EQ(a.value(QStringLiteral("test")).toString(),
              QString()); // an empty sixth line clears it
}

TEST_F(ProvisioningTest, MissingOrUnreadableFileImportsNothing)
{
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::NoFile);
    // Something that exists under the name but cannot be read as a file (even by root).
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Unreadable);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(dm.setting(QStringLiteral("bayi_kodu")).toString(), QString());
}

TEST_F(ProvisioningTest, RefusedWriteLeavesTheFile)
{
    write("BAYI\nx\ny\nz\nw\nevet\n");
    exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON admin BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    EXPECT_EQ(Provisioning::import(dm, path()), Provisioning::Result::Failed);
    EXPECT_TRUE(QFile::exists(path()));
}

class LauncherTest : public DbTest
{
protected:
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("programlar"));
        DbTest::TearDown();
    }
};

TEST_F(LauncherTest, ConfiguredCommandGetsItsArgumentsMissingDoesNothing)
{
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString script = dir.filePath(QStringLiteral("yedek.sh"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > \"%1\"\n").arg(out).toUtf8());
    }
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSettings().setValue(ProcessLauncher::settingKey(ProcessLauncher::Program::Backup), script);
    EXPECT_TRUE(ProcessLauncher::start(
        ProcessLauncher::Program::Backup,
        {QStringLiteral("-u"), QStringLiteral("WC"), QStringLiteral("a b;rm x")}));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out) && QFile(out).size() > 0; }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("-u|WC|a b;rm x|")); // arguments stay whole, never run
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
    QSettings().setValue(ProcessLauncher::settingKey(ProcessLauncher::Program::Support),
                         QStringLiteral("/yok/destek"));
    EXPECT_FALSE(ProcessLauncher::start(ProcessLauncher::Program::Support));
}

TEST_F(LauncherTest, CallLoggerStartsWithTheDesktop)
{
    const QString folder = dir.filePath(QStringLiteral("autostart"));
    EXPECT_FALSE(Autostart::registerCallLogger(folder)); // nothing configured: no entry
    EXPECT_FALSE(QFile::exists(Autostart::entryPath(folder)));
    QSettings().setValue(ProcessLauncher::settingKey(ProcessLauncher::Program::CallLogger),
                         QStringLiteral("/opt/zozir/arama-kaydedici --dosya telefon.dll"));
    EXPECT_TRUE(Autostart::registerCallLogger(folder));
    QFile f(Autostart::entryPath(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\nExec=/opt/zozir/arama-kaydedici --dosya telefon.dll\n"));
}

TEST_F(SessionTest, BackupIsAConsistentCopy)
{
    addSubscriber(5, {{QStringLiteral("adi"), QStringLiteral("ALİ")}});
    const QString folder = dir.filePath(QStringLiteral("yedekler"));
    QString error;
    const QString first = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("/dükkan_2026-12-15.db")));
    const QString second = DatabaseBackup::write(dm, folder, QStringLiteral("dükkan"), now, &error);
    EXPECT_NE(second, first); // the same day twice keeps both
    DM copy;
    ASSERT_TRUE(copy.open(first));
    EXPECT_EQ(Sql::scalar(copy.db(), QStringLiteral("SELECT adi FROM abone WHERE abone_no = 5"))
                  .toString(),
              QStringLiteral("ALİ"));
    // A name cannot lead outside the folder.
    const QString sneaky =
        DatabaseBackup::write(dm, folder, QStringLiteral("../dışarı"), now, &error);
    EXPECT_TRUE(sneaky.startsWith(folder + QLatin1Char('/'))) << sneaky.toStdString();
    EXPECT_TRUE(DatabaseBackup::write(dm, QStringLiteral("/proc/yok/olmaz"), QStringLiteral("x"),
                                      now, &error)
                    .isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Yedek alınamadı")));
}

TEST(UpdateCheck, DeadOrMissingServerNeverHoldsTheStart)
{
    UpdateCheck check;
    EXPECT_FALSE(check.start({}, QStringLiteral("1.0"))); // not configured: nothing at all
    // A loopback port with nobody listening: refused at once.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    UpdateCheck::Server server{QStringLiteral("127.0.0.1"), port, QStringLiteral("guncelleme"),
                               QStringLiteral("u"), QStringLiteral("p")};
    QElapsedTimer t;
    t.start();
    int answer = 99;
    QObject::connect(&check, &UpdateCheck::finished, [&](int n) { answer = n; });
    EXPECT_TRUE(check.start(server, QStringLiteral("1.0")));
    EXPECT_LT(t.elapsed(), 1000); // the start itself returns at once
    ASSERT_TRUE(waitFor([&] { return answer != 99; }, 10000));
    EXPECT_EQ(answer, -1);
}

TEST(SuggestionLink, ValuesArePlainEscapedAndEncoded)
{
    EXPECT_EQ(SuggestionLink::clean(QStringLiteral("Öz & Şahin <Gaz> \"İyi\" 'su'\r\nÇığ")),
              QStringLiteral("Oz &amp; Sahin &lt;Gaz&gt; &quot;Iyi&quot; &apos;su&apos; Cig"));
    const QUrl url = SuggestionLink::url(QStringLiteral("https://ornek.com.tr/"),
                                         {QStringLiteral("10482"), QStringLiteral("SELİM"),
                                          QStringLiteral("A&B GAZ"), QStringLiteral("0216"),
                                          QStringLiteral("İSTANBUL")});
    EXPECT_EQ(url.path(), QStringLiteral("/sub.php"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ne")), QStringLiteral("oneri_sikayet_formu"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("firma_adi"), QUrl::FullyDecoded),
              QStringLiteral("A&amp;B GAZ"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("sehir"), QUrl::FullyDecoded),
              QStringLiteral("ISTANBUL"));
    EXPECT_FALSE(SuggestionLink::url(QString(), {}).isValid());
}

TEST(RtfText, ReadsReleaseNotes)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl "
        ";\\red255\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\viewkind4\\uc1\\pard\\b S\\'fcr\\'fcm 0.1.0\\b0\\par\n"
        "- Arayan numaralar art\\'fdk \\'fclke koduyla da bulunuyor.\\par\n"
        "\\tab Yeni: \\u304?stanbul \\{kapal\\'fd\\}\\par\n{\\pict\\pngblip 89504e47}}";
    EXPECT_EQ(RtfText::toPlainText(rtf),
              QStringLiteral("Sürüm 0.1.0\n- Arayan numaralar artık ülke koduyla da bulunuyor.\n"
                             "\tYeni: İstanbul {kapalı}"));
    EXPECT_EQ(RtfText::toPlainText(""), QString());
}

TEST(AppSettings, ReleaseNotesAreDueOnceAfterAnUpdate)
{
    QSettings s;
    s.remove(QStringLiteral("Versiyon"));
    s.remove(QStringLiteral("oku"));
    AppSettings::noteRunningVersion(); // first installation
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    s.setValue(QStringLiteral("Versiyon"), QStringLiteral("0.0.9")); // an older program ran here
    AppSettings::noteRunningVersion();
    EXPECT_TRUE(AppSettings::releaseNotesDue());
    EXPECT_EQ(AppSettings::installedVersion(), AppSettings::builtVersion());
    AppSettings::setReleaseNotesRead();
    AppSettings::noteRunningVersion();
    EXPECT_FALSE(AppSettings::releaseNotesDue());
    s.remove(QStringLiteral("Versiyon"));
    s.remove(QStringLiteral("oku"));
}
