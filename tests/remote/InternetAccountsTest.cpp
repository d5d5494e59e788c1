/*
 * Exercises InternetAccounts against a live MariaDB named by ZOZIR_TEST_MARIADB as host:port.
 * Dealer and vehicle accounts are written and read both by the static calls, which return an error
 * text that is empty on success, and by an InternetAccounts object that answers later through
 * signals. A separate connection named "bakis" checks the rows left behind. Every row is keyed by
 * a random customer number per test, so tests on the shared server never see each other's rows.
 * Worker answers are awaited by pumping the event loop until a lambda changes a sentinel or a
 * deadline passes.
 */
#include "shell/InternetAccounts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

using namespace zozir;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

InternetAccounts::Server server()
{
    // A missing variable splits into one empty part, which gives an empty host and port 0 rather
    // than an error; SetUp checks the variable separately.
    const QStringList hostPort = qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    return {hostPort.value(0), hostPort.value(1).toInt(), QStringLiteral("guncelleme"),
            QStringLiteral("zozir"), QStringLiteral("test-sifre")};
}

// Reads the order server's rows as the service sees them, on a connection of the test's own.
class OrderServer : public ::testing::Test
{
protected:
    // A customer number of this test alone, so tests never see each other's rows.
    const QString customer =
        QStringLiteral("T") + QUuid::createUuid().toString(QUuid::Id128).left(12);

    // When the variable is unset the fatal assertion ends SetUp, so googletest skips the test body
    // and no connection is tried.
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZOZIR_TEST_MARIADB"));
        const InternetAccounts::Server sv = server();
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("bakis"));
        db.setHostName(sv.host);
        db.setPort(sv.port);
        db.setDatabaseName(sv.database);
        db.setUserName(sv.user);
        db.setPassword(sv.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The connection is closed and its name removed so that the next test's SetUp can add "bakis"
    // afresh.
    void TearDown() override
    {
        QSqlDatabase::database(QStringLiteral("bakis")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("bakis"));
    }
    // The customer number is bound to the single placeholder, so each query here must have exactly
    // one ?, the one for musteri_no. Each row comes back as its column values in order.
    QList<QVariantList> rows(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bakis")));
        q.prepare(sql);
        q.addBindValue(customer);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            for (int c = 0; c < q.record().count(); ++c)
                r << q.value(c);
            out << r;
        }
        return out;
    }
    // The same binding as rows: one ?, filled with this test's customer.
    void exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("bakis")));
        q.prepare(sql);
        q.addBindValue(customer);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QList<QVariantList> dealerRows()
    {
        return rows(s("SELECT internet_kullanici, internet_sifre FROM internet_kullanicilar "
                      "WHERE musteri_no = ?"));
    }
    QList<QVariantList> vehicleRows()
    {
        return rows(s("SELECT Kullanici_no, kullanici_adi, sifre, arac_adi, durum FROM "
                      "internet_araclar WHERE musteri_no = ? ORDER BY Kullanici_no"));
    }
    // Events are processed in 20 ms slices for up to 20 seconds, so the worker's queued signals
    // reach their lambdas on this thread; the final assertion reports a timeout.
    template <typename Done> void waitFor(const Done &done)
    {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(done());
    }
};

// Quotes, a backslash, LIKE wildcards, a semicolon and comment dashes; reading them back unchanged
// shows that values reach the server as data.
const QString Tricky = s("a'b\"c\\d%_;--");

} // namespace

TEST_F(OrderServer, DealerAccountInsertedThenUpdated)
{
    bool inserted = false;
    // The optional pointer reports whether a new row was made rather than an existing one updated.
    EXPECT_EQ(InternetAccounts::writeDealer(server(), customer, s("bayi"), Tricky, &inserted),
              QString());
    EXPECT_TRUE(inserted);
    EXPECT_EQ(dealerRows(), (QList<QVariantList>{{s("bayi"), Tricky}}));

    // Through the worker, as the settings page saves it.
    InternetAccounts accounts(server());
    // "-" differs from the empty text that means success, so the wait ends only when an answer
    // arrives.
    QString answer = s("-");
    QObject::connect(&accounts, &InternetAccounts::dealerSaved,
                     [&](const QString &error) { answer = error; });
    // A second save for the same customer replaces the login: dealerRows still holds exactly one
    // row.
    accounts.saveDealer(customer, s("bayi'2\\"), s("şifre"));
    waitFor([&] { return answer != s("-"); });
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(dealerRows(), (QList<QVariantList>{{s("bayi'2\\"), s("şifre")}}));
}

TEST_F(OrderServer, VehicleAccountOpenedThenChangedThenRead)
{
    InternetAccounts::VehicleAccount account;
    // Reading an account that does not exist is no error; exists is simply false.
    EXPECT_EQ(InternetAccounts::readVehicleNow(server(), customer, 7, &account), QString());
    EXPECT_FALSE(account.exists);
    EXPECT_EQ(account.stateText(), s("Hesap Açılmamış"));

    bool inserted = false;
    // A new vehicle row starts with durum '0', which stateText shows as the passive state.
    EXPECT_EQ(InternetAccounts::writeVehicle(server(), customer, 7, s("ARAÇ 1"), s("arac1"), Tricky,
                                             &inserted),
              QString());
    EXPECT_TRUE(inserted);
    EXPECT_EQ(InternetAccounts::readVehicleNow(server(), customer, 7, &account), QString());
    EXPECT_TRUE(account.exists);
    EXPECT_EQ(account.user, s("arac1"));
    EXPECT_EQ(account.password, Tricky);
    EXPECT_EQ(account.stateText(), s("Pasif"));

    // The service makes it active; a change of login keeps that.
    exec(s("UPDATE internet_araclar SET durum = '1' WHERE musteri_no = ?"));
    // Vehicle 7 already exists, so inserted is false, and durum keeps the '1' set just above.
    EXPECT_EQ(InternetAccounts::writeVehicle(server(), customer, 7, s("ARAÇ 1 YENİ"), s("arac1b"),
                                             s("s2"), &inserted),
              QString());
    EXPECT_FALSE(inserted);
    // The inserted pointer may be left out; vehicle 8 gets its own row with durum '0'.
    EXPECT_EQ(
        InternetAccounts::writeVehicle(server(), customer, 8, s("ARAÇ 2"), s("arac2"), s("s3")),
        QString());
    // Rows are ordered by Kullanici_no, so 7 comes before 8.
    EXPECT_EQ(vehicleRows(),
              (QList<QVariantList>{{7, s("arac1b"), s("s2"), s("ARAÇ 1 YENİ"), s("1")},
                                   {8, s("arac2"), s("s3"), s("ARAÇ 2"), s("0")}}));

    // Through the worker, as the panel reads it.
    InternetAccounts accounts(server());
    // A flag is used here instead of a sentinel, since a successful read answers with an empty
    // error.
    bool answered = false;
    InternetAccounts::VehicleAccount read;
    QString error = s("-");
    QObject::connect(&accounts, &InternetAccounts::vehicleRead,
                     [&](const InternetAccounts::VehicleAccount &a, const QString &e) {
                         read = a;
                         error = e;
                         answered = true;
                     });
    accounts.readVehicle(customer, 7);
    waitFor([&] { return answered; });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(read.stateText(), s("Aktif"));
    EXPECT_EQ(read.user, s("arac1b"));
}

TEST_F(OrderServer, UnreachableOrUnsetServerWritesNothing)
{
    // Three broken servers; a fourth case pairs the good server with no customer number.
    InternetAccounts::Server dead = server();
    dead.port = 1; // nothing listens there
    InternetAccounts::Server unset = server();
    unset.host.clear();
    InternetAccounts::Server wrongPassword = server();
    wrongPassword.password = s("yanlış");

    struct Case
    {
        InternetAccounts::Server server;
        QString customer;
        const char *startsWith;
    };
    // A dead port and a wrong password both give the connection-failure prefix; an empty host and
    // an empty customer each get their own text.
    const QList<Case> cases = {
        {dead, customer, "İnternet sunucusuna bağlanılamadı: "},
        {wrongPassword, customer, "İnternet sunucusuna bağlanılamadı: "},
        {unset, customer, "İnternet sunucusu ayarlanmamış"},
        {server(), QString(), "Bu kurulumun müşteri numarası tanımlı değil"},
    };
    // Every operation in each case must fail with that case's prefix, and the read must leave
    // exists false.
    for (const Case &c : cases) {
        const QString dealer = InternetAccounts::writeDealer(c.server, c.customer, s("u"), s("p"));
        EXPECT_TRUE(dealer.startsWith(s(c.startsWith))) << dealer.toStdString();
        const QString vehicle =
            InternetAccounts::writeVehicle(c.server, c.customer, 3, s("ARAÇ"), s("u"), s("p"));
        EXPECT_TRUE(vehicle.startsWith(s(c.startsWith))) << vehicle.toStdString();
        InternetAccounts::VehicleAccount account;
        EXPECT_TRUE(InternetAccounts::readVehicleNow(c.server, c.customer, 3, &account)
                        .startsWith(s(c.startsWith)));
        EXPECT_FALSE(account.exists);
    }
    EXPECT_TRUE(dealerRows().isEmpty());
    EXPECT_TRUE(vehicleRows().isEmpty());

    // The worker answers too, with the same text.
    InternetAccounts accounts(dead);
    QString answer;
    QObject::connect(&accounts, &InternetAccounts::vehicleSaved,
                     [&](const QString &error) { answer = error; });
    // The worker reports the failure through vehicleSaved; a non-empty answer ends the wait.
    accounts.saveVehicle(customer, 3, s("ARAÇ"), s("u"), s("p"));
    waitFor([&] { return !answer.isEmpty(); });
    EXPECT_TRUE(answer.startsWith(s("İnternet sunucusuna bağlanılamadı: ")));
    EXPECT_TRUE(vehicleRows().isEmpty());
}
