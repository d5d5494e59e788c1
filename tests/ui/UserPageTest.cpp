#include "shell/UserPage.h"
#include "FakeMessages.h"
#include "TestMain.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/PasswordHash.h"
#include "data/Sql.h"
#include "shell/Rights.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

namespace {

using RecordedMessages = test::FakeMessages;

} // namespace

class UserPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        dm = std::make_unique<Database>();
        QVERIFY(dm->open(dir.filePath(QStringLiteral("zurudu.db"))));
        Sql::exec(dm->db(), QStringLiteral("DELETE FROM kullanicilar"));
        session = std::make_unique<Session>(*dm);
        session->createFirstAdministrator(QStringLiteral("patron"), QStringLiteral("1234"));
        Sql::exec(dm->db(), QStringLiteral("UPDATE kullanicilar SET adi_soyadi = 'MEHMET ÖZTÜRK' "
                                           "WHERE kullanici_adi = 'patron'"));
        session->assume(QStringLiteral("patron"));
        Messages::install(&messages);
        messages.shown.clear();
        page = std::make_unique<UserPage>(*dm, *session);
        page->resize(page->sizeHint());
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup()
    {
        page.reset();
        Messages::install(nullptr);
        session.reset();
        dm.reset();
    }

    // Browsing: the grid and the list buttons; editing: only the boxes, "Kaydet" and "İptal".
    void buttonsFollowTheMode()
    {
        QCOMPARE(grid()->model()->rowCount(), 1); // the logged-in user until "Tümünü Göster"
        QCOMPARE(enabledState(), QStringLiteral("grid yeniEkle duzenle sil tumunuGoster"));
        QVERIFY(box("ayarlar")->isChecked());
        QVERIFY(box("tumunuSec")->isChecked());

        click("yeniEkle");
        QCOMPARE(enabledState(), QStringLiteral("kullaniciAdi sifre panel kaydet iptal"));
        for (const RightEntry &r : Rights::all())
            QVERIFY2(!box(r.column)->isChecked(), qPrintable(r.column));
        QCOMPARE(edit("sifre")->echoMode(), QLineEdit::Password);

        click("iptal");
        QCOMPARE(enabledState(), QStringLiteral("grid yeniEkle duzenle sil tumunuGoster"));
        QVERIFY(box("ayarlar")->isChecked()); // the selected user's boxes are back
        QCOMPARE(edit("kullaniciAdi")->text(), QStringLiteral("patron"));

        click("duzenle");
        QCOMPARE(enabledState(), QStringLiteral("kullaniciAdi sifre panel kaydet iptal"));
        QCOMPARE(edit("kullaniciAdi")->text(), QStringLiteral("patron"));
        QVERIFY(edit("sifre")->text().isEmpty());
    }

    void newUserIsStored()
    {
        click("yeniEkle");
        type(edit("kullaniciAdi"), QStringLiteral("Ayşe'nin"));
        QTest::keyClick(edit("kullaniciAdi"), Qt::Key_Return);
        QCOMPARE(page->focusWidget(), edit("sifre"));
        type(edit("sifre"), QStringLiteral("gi'zlı"));
        tick(box("satis"));
        tick(box("tahsilat"));
        click("kaydet");

        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(enabledState(), QStringLiteral("grid yeniEkle duzenle sil tumunuGoster"));
        QCOMPARE(grid()->model()->rowCount(), 2); // the new user is listed
        QCOMPARE(edit("kullaniciAdi")->text(), QStringLiteral("Ayşe'nin"));
        QSqlQuery q = Sql::exec(
            dm->db(), QStringLiteral("SELECT * FROM kullanicilar WHERE kullanici_adi = ?"),
            {QStringLiteral("Ayşe'nin")});
        QVERIFY(q.next());
        QVERIFY(PasswordHash::verify(q.value(QStringLiteral("sifre")).toString(),
                                     QStringLiteral("gi'zlı")));
        for (const RightEntry &r : Rights::all()) {
            const bool granted =
                r.column == QLatin1String("satis") || r.column == QLatin1String("tahsilat");
            QCOMPARE(q.value(r.column).toString(),
                     granted ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    void emptyNameIsNotSaved()
    {
        click("yeniEkle");
        click("kaydet");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].startsWith(QStringLiteral("Uyarı|")));
        QCOMPARE(enabledState(), QStringLiteral("kullaniciAdi sifre panel kaydet iptal"));
        QCOMPARE(users(), 1);
    }

    // The logged-in user's rights in force change as soon as he saves.
    void savingReloadsOwnRights()
    {
        QSignalSpy changed(session.get(), &Session::rightsChanged);
        QVERIFY(session->can(Right::Settings));
        click("duzenle");
        tick(box("ayarlar"));
        QVERIFY(!box("tumunuSec")->isChecked());
        QVERIFY(session->can(Right::Settings)); // not before "Kaydet"
        click("kaydet");
        QVERIFY(!session->can(Right::Settings));
        QVERIFY(session->can(Right::Users));
        QCOMPARE(changed.count(), 1);
        const QString hash =
            Sql::scalar(dm->db(), QStringLiteral("SELECT sifre FROM kullanicilar")).toString();
        QVERIFY(PasswordHash::verify(hash, QStringLiteral("1234"))); // empty box kept it

        // Renaming oneself keeps one's rights.
        click("duzenle");
        edit("kullaniciAdi")->setText(QStringLiteral("mehmet"));
        click("kaydet");
        QCOMPARE(session->loginName(), QStringLiteral("mehmet"));
        QVERIFY(session->can(Right::Users));
    }

    // The last holder of "Kullanıcılar" keeps it, even through "Tümünü Seç"; a second
    // administrator may lose it.
    void lastYetkiIsTickedAgain()
    {
        const QString refusal = QStringLiteral("Dikkat|Son Yetki verecek kullanıcı kaldırılamaz.");
        click("duzenle");
        tick(box("yetki"));
        QVERIFY(box("yetki")->isChecked());
        QCOMPARE(messages.shown, QStringList{refusal});

        messages.shown.clear();
        tick(box("tumunuSec"));
        QCOMPARE(messages.shown, QStringList{refusal});
        QVERIFY(box("yetki")->isChecked());
        QVERIFY(!box("ayarlar")->isChecked());
        click("iptal");

        addUser(QStringLiteral("ikinci"), {"yetki"});
        messages.shown.clear();
        click("tumunuGoster");
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        QCOMPARE(edit("kullaniciAdi")->text(), QStringLiteral("ikinci"));
        QVERIFY(box("yetki")->isChecked());
        QVERIFY(!box("ayarlar")->isChecked());
        click("duzenle");
        tick(box("yetki"));
        QVERIFY(!box("yetki")->isChecked());
        click("kaydet");
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT yetki FROM kullanicilar WHERE "
                                                      "kullanici_adi = 'ikinci'"))
                     .toString(),
                 QStringLiteral("0"));
    }

    void lastAdministratorIsNotDeleted()
    {
        addUser(QStringLiteral("kasiyer"), {"satis"});
        click("tumunuGoster");
        QCOMPARE(grid()->model()->rowCount(), 2);

        click("sil"); // the patron is selected
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral(
                     "Uyarı|Kullanıcılardan son yetkili kişiyi silemezsiniz. Öncelikle yeni bir "
                     "yetkili tanımlayın sonra silme işlemini yapın")});
        QCOMPARE(users(), 2);

        messages.shown.clear();
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        click("sil");
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(users(), 1);
        QCOMPARE(grid()->model()->rowCount(), 1);
        QCOMPARE(edit("kullaniciAdi")->text(), QStringLiteral("patron"));
    }

    void screenshot()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        addUser(QStringLiteral("kasiyer"), {"ana_aboneler", "abone", "satis", "tahsilat"});
        click("tumunuGoster");
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        QVERIFY(page->grab().save(folder + QStringLiteral("/kullanici.png")));
        click("duzenle");
        QVERIFY(page->grab().save(folder + QStringLiteral("/kullanici_duzenle.png")));
    }

private:
    // Typing as the keyboard does, Turkish letters included.
    static void type(QWidget *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTableView *grid() { return page->findChild<QTableView *>(QStringLiteral("kullanicilar")); }
    QLineEdit *edit(const char *name)
    {
        auto *w = page->findChild<QLineEdit *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    QCheckBox *box(const QString &name)
    {
        auto *w = page->findChild<QCheckBox *>(name);
        Q_ASSERT(w);
        return w;
    }
    QCheckBox *box(const char *name) { return box(QLatin1String(name)); }
    // On the square itself: a box is wider than its caption in the panel's columns.
    static void tick(QCheckBox *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
    }
    void click(const char *button)
    {
        auto *b = page->findChild<QPushButton *>(QLatin1String(button));
        Q_ASSERT(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The enabled controls among the grid, the edit boxes, the rights and the buttons.
    QString enabledState()
    {
        QStringList on;
        if (grid()->isEnabled())
            on << QStringLiteral("grid");
        for (const char *e : {"kullaniciAdi", "sifre"})
            if (edit(e)->isEnabled())
                on << QLatin1String(e);
        bool allBoxes = box("tumunuSec")->isEnabled();
        for (const RightEntry &r : Rights::all())
            allBoxes = allBoxes && box(r.column)->isEnabled();
        if (allBoxes)
            on << QStringLiteral("panel");
        for (const char *b : {"yeniEkle", "duzenle", "sil", "kaydet", "iptal", "tumunuGoster"})
            if (page->findChild<QPushButton *>(QLatin1String(b))->isEnabled())
                on << QLatin1String(b);
        return on.join(QLatin1Char(' '));
    }
    void addUser(const QString &name, std::initializer_list<const char *> rights)
    {
        RightsMap m;
        for (const char *r : rights)
            m.insert(QLatin1String(r), true);
        QVERIFY(UserAdmin(*dm).add({name, QStringLiteral("p"), m}) > 0);
    }
    int users()
    {
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM kullanicilar")).toInt();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> dm;
    std::unique_ptr<Session> session;
    std::unique_ptr<UserPage> page;
    RecordedMessages messages;
};

ZOZIR_TEST_MAIN(UserPageTest)
#include "UserPageTest.moc"
