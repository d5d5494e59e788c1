/*
 * Drives VehicleExchangeWorkers between the local test database and the MariaDB order server.
 * notify sends one local sale line to internet_satislar, and importOnce fetches the deliveries
 * vehicles reported, posts them locally and marks them on the server. The fixture seeds products,
 * a cash account and vehicle 'Araç 1', subscriber 7 and the obscured customer number in admin, and
 * opens a "bakis" connection for looking at server rows. Each worker call ends with a signal,
 * which the helpers catch with a single-shot connection and a sentinel. The import tests check
 * that each delivery is posted once, even when the server goes away between posting and marking.
 */
#include "TestDb.h"
#include "data/Obscure.h"
#include "exchange/VehicleExchangeWorkers.h"
#include "sales/SalePosting.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

using namespace zozir;
using namespace zozir::test;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

VehicleExchangeWorkers::Server suiteServer(bool reachable = true)
{
    // Reachable or not, the database, user and password are the suite's; only the port changes.
    const QStringList hostPort = qEnvironmentVariable("ZOZIR_TEST_MARIADB").split(QLatin1Char(':'));
    // Port 1: nothing listens there, the connection is refused at once.
    return {hostPort.value(0), reachable ? hostPort.value(1).toInt() : 1,
            QStringLiteral("guncelleme"), QStringLiteral("zozir"), QStringLiteral("test-sifre")};
}

// A dealer with a vehicle ("Araç 1") and a subscriber, his customer number of this test alone
// on the suite's order server, and a look at that server's rows on a connection of its own.
class VehicleExchangeTest : public DbTest
{
protected:
    // A random number with its own prefix, so rows on the shared server belong to this test alone.
    const QString customer =
        QStringLiteral("V") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Held by pointer so TearDown can end the workers before the connections and the database they
    // use go away.
    std::unique_ptr<VehicleExchangeWorkers> workers;
    // hesap_no of 'Araç 1'; reported rows carry it as kullanici_no.
    int vehicleAccount = 0;

    void SetUp() override
    {
        // The base SetUp runs first so that db(), exec and scalar are ready.
        DbTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ZOZIR_TEST_MARIADB"));
        // The full cylinder names its empty one in bos_urun.
        exec(s("INSERT INTO urunler (urun_adi, fiyati, kdv_orani, birim, stok_durumu, bos_urun) "
               "VALUES ('12 Kg Tüp', 850, 20, 'Adet', 100, '12 Kg Boş Tüp'), "
               "('12 Kg Boş Tüp', 0, 20, 'Adet', 10, '')"));
        exec(s("INSERT INTO hesaplar (hesap_adi, ana_depo) VALUES ('Kasa', 1), ('Araç 1', 0)"));
        vehicleAccount =
            scalar(s("SELECT hesap_no FROM hesaplar WHERE hesap_adi = 'Araç 1'")).toInt();
        addSubscriber(7, {{QStringLiteral("adi"), s("AYŞE")}, {QStringLiteral("sonbakiye"), 0}});
        // alan5 holds the customer number hidden by dealerHide, while server rows must carry the
        // readable one. internet_otomatik = 1 lets importOnce run; one test later sets it to 0.
        exec(s("UPDATE admin SET alan5 = ?, internet_otomatik = 1"),
             {Obscure::dealerHide(customer)});
        workers = std::make_unique<VehicleExchangeWorkers>(db(), suiteServer());

        const VehicleExchangeWorkers::Server sv = suiteServer();
        QSqlDatabase r =
            QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("bakis"));
        r.setHostName(sv.host);
        r.setPort(sv.port);
        r.setDatabaseName(sv.database);
        r.setUserName(sv.user);
        r.setPassword(sv.password);
        ASSERT_TRUE(r.open()) << r.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // The workers end first, while the local and remote connections they use still exist.
        workers.reset();
        QSqlDatabase::database(QStringLiteral("bakis")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("bakis"));
        DbTest::TearDown();
    }

    QSqlDatabase remote() { return QSqlDatabase::database(QStringLiteral("bakis")); }
    QVariant remoteScalar(const QString &sql, const QVariantList &binds)
    {
        return Sql::scalar(remote(), sql, binds);
    }
    QString remoteState(qint64 key)
    {
        return remoteScalar(s("SELECT verildi FROM internet_satislar WHERE satis_no = ?"), {key})
            .toString();
    }

    // One sale to subscriber 7: 2 units at 850 with kdv_tutar 1700, delivered by the given
    // vehicle. It returns the newest satis_no, and the tests read its verildi as 'H' until a send
    // or a pass changes it.
    qint64 addLine(const QString &vehicle = s("Araç 1"))
    {
        exec(s("INSERT INTO satislar (abone_no, adi, tarih, saati, urun, miktar, emanet_miktar, "
               "birim, birim_fiyati, kdv_tutar, teslim_eden, odeme_sekli, durum, grup, aciklama) "
               "VALUES (7, 'AYŞE', '2026-12-15', '10:30', '12 Kg Tüp', 2, 2, 'Adet', 850, 1700, ?, "
               "'Nakit', '1', 'Ev', 'kapı zili bozuk')"),
             {vehicle});
        return scalar(s("SELECT MAX(satis_no) FROM satislar")).toLongLong();
    }
    QString localState(qint64 no)
    {
        return scalar(s("SELECT verildi FROM satislar WHERE satis_no = ?"), {no}).toString();
    }
    qint64 localKey(qint64 no)
    {
        // Int_SatisID holds the remote satis_no once notified; it is 0 before that.
        return scalar(s("SELECT Int_SatisID FROM satislar WHERE satis_no = ?"), {no}).toLongLong();
    }
    double balance()
    {
        return scalar(s("SELECT sonbakiye FROM abone WHERE abone_no = 7")).toDouble();
    }

    // Notifies and waits for the worker's end; its error.
    QString notifyNow(qint64 no)
    {
        // The single-shot connection, with the workers as context, catches one answer on this
        // thread and then disconnects; "-" lets an empty success text end the wait.
        QString error = QStringLiteral("-");
        QObject::connect(
            workers.get(), &VehicleExchangeWorkers::notifyFinished, workers.get(),
            [&](const QString &e) { error = e; }, Qt::SingleShotConnection);
        EXPECT_TRUE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no)));
        EXPECT_TRUE(waitFor([&] { return error != QLatin1String("-"); }, 20000));
        return error;
    }
    // error starts as "-" for the same reason as in notifyNow; counts hold what one pass posted,
    // skipped and failed.
    struct Pass
    {
        QString error = QStringLiteral("-");
        VehicleExchangeWorkers::ImportCounts counts;
    };
    Pass importNow()
    {
        // Same pattern as notifyNow: one answer is caught, with its counts.
        Pass p;
        QObject::connect(
            workers.get(), &VehicleExchangeWorkers::importFinished, workers.get(),
            [&](const QString &e, const VehicleExchangeWorkers::ImportCounts &c) {
                p.error = e;
                p.counts = c;
            },
            Qt::SingleShotConnection);
        EXPECT_TRUE(workers->importOnce());
        EXPECT_TRUE(waitFor([&] { return p.error != QLatin1String("-"); }, 20000));
        return p;
    }
    // A delivery the vehicle reported for a local line; its remote key.
    qint64 report(qint64 line, const QString &alinan, const QString &note = {},
                  const QString &dealer = {})
    {
        // Writes a row as a vehicle would report it: verildi 'E', siparis_no set to the local
        // line, and bayi_kodu set to this test's customer unless another dealer is given. A null
        // note is stored as ''. It returns the newest remote key for that dealer.
        Sql::exec(
            remote(),
            s("INSERT INTO internet_satislar (siparis_no, abone_no, tarih, adi, urun, miktar, "
              "emanet_miktar, kullanici_no, verildi, bayi_kodu, teslim_eden, grup, aciklama, "
              "alinan, teslim_saati) VALUES (?, 7, '2026-12-15', 'AYŞE', '12 Kg Tüp', 2, 2, "
              "?, 'E', ?, 'Araç 1', 'Ev', ?, ?, '11:05')"),
            {line, vehicleAccount, dealer.isEmpty() ? customer : dealer,
             note.isNull() ? QStringLiteral("") : note, alinan});
        return remoteScalar(s("SELECT MAX(satis_no) FROM internet_satislar WHERE bayi_kodu = ?"),
                            {dealer.isEmpty() ? customer : dealer})
            .toLongLong();
    }
    QStringList logLines()
    {
        // A log that does not exist yet reads as no lines.
        QFile f(AppPaths::file(VehicleExchangeWorkers::LogFileName));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(VehicleExchangeTest, NotifyingTwiceInsertsOnceThenUpdatesTheSameRemoteRow)
{
    const qint64 no = addLine();
    ASSERT_EQ(notifyNow(no).toStdString(), "");
    const qint64 key = localKey(no);
    ASSERT_GT(key, 0);
    // After a send the local line reads 'S' and holds the remote key, while the server row reads
    // 'H'.
    EXPECT_EQ(localState(no), QStringLiteral("S"));
    QSqlQuery q = Sql::exec(remote(),
                            s("SELECT siparis_no, verildi, kullanici_no, bayi_kodu, miktar, "
                              "emanet_miktar, kdv_tutar, tarih, adi, aciklama, teslim_eden "
                              "FROM internet_satislar WHERE satis_no = ?"),
                            {key});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), no);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("H"));
    EXPECT_EQ(q.value(2).toInt(), vehicleAccount);
    EXPECT_EQ(q.value(3).toString(), customer); // readable, not the stored obscured text
    EXPECT_EQ(q.value(4).toDouble(), 2);
    EXPECT_EQ(q.value(5).toDouble(), 2);
    EXPECT_EQ(q.value(6).toDouble(), 1700);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("2026-12-15"));
    EXPECT_EQ(q.value(8).toString(), s("AYŞE"));
    EXPECT_EQ(q.value(9).toString(), s("kapı zili bozuk"));
    EXPECT_EQ(q.value(10).toString(), s("Araç 1"));

    // Changed and sent again: the same remote row, no second one.
    exec(s("UPDATE satislar SET miktar = 5 WHERE satis_no = ?"), {no});
    ASSERT_EQ(notifyNow(no).toStdString(), "");
    EXPECT_EQ(localKey(no), key);
    EXPECT_EQ(
        remoteScalar(s("SELECT COUNT(*) FROM internet_satislar WHERE bayi_kodu = ?"), {customer})
            .toInt(),
        1);
    EXPECT_EQ(remoteScalar(s("SELECT miktar FROM internet_satislar WHERE satis_no = ?"), {key})
                  .toDouble(),
              5);
    // Each send logs one line, Insert then Update, with the line's date and time (seconds added),
    // the subscriber, the line and the key.
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 2);
    const QString tail = s(" - AYŞE Satıs No:%1 İnt_SatisID : %2").arg(no).arg(key);
    EXPECT_EQ(log[0], QStringLiteral("Insert :2026-12-15 10:30:00") + tail);
    EXPECT_EQ(log[1], QStringLiteral("Update :2026-12-15 10:30:00") + tail);
}

TEST_F(VehicleExchangeTest, AMissingOrUnknownVehicleIsRefusedBeforeAnythingIsSent)
{
    // Each vehicle name is paired with the only message expected, in its "Uyarı|" title and text
    // form.
    const struct
    {
        const char *vehicle;
        const char *message;
    } cases[] = {{"", "Uyarı|Araç adını boş bıraktınız."},
                 {"Araç 9", "Uyarı|Araç listenizde böyle bir araç bulunmamaktadır."}};
    for (const auto &c : cases) {
        messages.shown.clear();
        const qint64 no = addLine(s(c.vehicle));
        // The refusal comes from notify itself: no worker starts and the line stays 'H'.
        EXPECT_FALSE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no))) << c.vehicle;
        EXPECT_EQ(messages.shown, QStringList{s(c.message)});
        EXPECT_FALSE(workers->notifying());
        EXPECT_EQ(localState(no), QStringLiteral("H"));
    }
    EXPECT_EQ(
        remoteScalar(s("SELECT COUNT(*) FROM internet_satislar WHERE bayi_kodu = ?"), {customer})
            .toInt(),
        0);

    // No customer number: the row would belong to nobody on the server.
    exec(s("UPDATE admin SET alan5 = ''"));
    // The fixture's messages.shown collects what the workers showed; it is cleared so only this
    // refusal is seen.
    messages.shown.clear();
    const qint64 no = addLine();
    EXPECT_FALSE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no)));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(s("Uyarı|Bu kurulumun müşteri numarası")));
    // The import also refuses to start without a customer number.
    EXPECT_FALSE(workers->importOnce());
    EXPECT_EQ(
        remoteScalar(s("SELECT COUNT(*) FROM internet_satislar WHERE bayi_kodu = ''"), {}).toInt(),
        0);
}

TEST_F(VehicleExchangeTest, AnUnreachableServerIsLoggedWithItsStepAndLeavesTheLineAsItWas)
{
    // Every later step of this test meets a refused connection.
    workers->setServer(suiteServer(false));
    const qint64 no = addLine();
    // An error is returned, yet the line keeps 'H' and key 0.
    EXPECT_NE(notifyNow(no), QString());
    EXPECT_EQ(localState(no), QStringLiteral("H"));
    EXPECT_EQ(localKey(no), 0);
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    // The log entry carries the error number of the step that failed.
    EXPECT_TRUE(log[0].startsWith(s("Hata Oluştu Hata No:3 "))) << log[0].toStdString();
    EXPECT_FALSE(workers->notifying()); // the operator may notify again
}

TEST_F(VehicleExchangeTest, ASecondStartWhileOneRunsDoesNothing)
{
    const qint64 no = addLine();
    QString error = QStringLiteral("-");
    QObject::connect(workers.get(), &VehicleExchangeWorkers::notifyFinished, workers.get(),
                     [&](const QString &e) { error = e; });
    // The second notify, made while the first is still running, returns false and sends nothing:
    // only one remote row appears.
    ASSERT_TRUE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no)));
    EXPECT_FALSE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no)));
    ASSERT_TRUE(waitFor([&] { return error != QLatin1String("-"); }, 20000));
    EXPECT_EQ(
        remoteScalar(s("SELECT COUNT(*) FROM internet_satislar WHERE bayi_kodu = ?"), {customer})
            .toInt(),
        1);

    // "İnt. Kontrol" pressed while a pass runs.
    ASSERT_TRUE(workers->importOnce());
    // A second pass while one runs is refused the same way.
    EXPECT_FALSE(workers->importOnce());
    // Waits on importing() going false instead of a signal, since only the pass's end matters
    // here.
    ASSERT_TRUE(waitFor([&] { return !workers->importing(); }, 20000));

    // Switched off: no pass at all.
    exec(s("UPDATE admin SET internet_otomatik = 0"));
    // With internet_otomatik 0, importOnce starts nothing.
    EXPECT_FALSE(workers->importOnce());
}

// cleanAmount returns text with a comma as the decimal mark; a pass reads it into alinan, as when
// "1.250,50 TL" becomes 1250,50 and is stored as 1250.5.
TEST(VehicleExchangeAmount, OnlyDigitsAndSeparatorsRemainWithTheDotAsComma)
{
    const struct
    {
        const char *reported;
        const char *cleaned;
    } cases[] = {
        {"1.250,50 TL", "1250,50"}, // thousands dot and decimal comma: the dot goes
        {"1000.5", "1000,5"},       // a lone dot is the decimal point
        {"12,5 TL", "12,5"},
        {"1.250", "1,250"}, // as the vehicles have always been read: 1,25
        {"", "0"},
        {"TL", "0"},
        {"٣٤", "0"}, // digits of other scripts are no amount
    };
    for (const auto &c : cases)
        EXPECT_EQ(VehicleExchangeWorkers::cleanAmount(s(c.reported)), s(c.cleaned)) << c.reported;
}

TEST_F(VehicleExchangeTest, APassPostsEachDeliveryOnceAndMarksOnlyWhatWasTaken)
{
    // Three lines for one pass: one to post, one already posted, and one whose report fails.
    const qint64 good = addLine();
    const qint64 delivered = addLine();
    const qint64 bad = addLine();
    // Posted beforehand, so its report must be skipped rather than posted twice.
    ASSERT_EQ(SalePosting(db()).post(delivered), SalePosting::Result::Done);
    const double balanceBefore = balance();

    const qint64 goodKey = report(good, s("1.250,50 TL"), QStringLiteral(" +"));
    const qint64 deliveredKey = report(delivered, QStringLiteral("100"));
    // The pass fails to post this amount, so the row counts as failed.
    const qint64 badKey = report(bad, QStringLiteral("1,2,3"));
    const QString other = QStringLiteral("X") + customer;
    // Another dealer's report for the same line, which this pass must not take.
    const qint64 otherKey = report(good, QStringLiteral("5"), {}, other);

    // Counts are 1 posted (good), 1 skipped (delivered) and 1 failed (bad); the other dealer's row
    // counts nowhere.
    const Pass first = importNow();
    ASSERT_EQ(first.error.toStdString(), "");
    EXPECT_EQ(first.counts.posted, 1);
    EXPECT_EQ(first.counts.skipped, 1);
    EXPECT_EQ(first.counts.failed, 1);
    EXPECT_EQ(localState(good), QStringLiteral("E"));
    EXPECT_EQ(scalar(s("SELECT alinan FROM satislar WHERE satis_no = ?"), {good}).toDouble(),
              1250.5);
    // The note " +" reported with the delivery leaves aciklama empty.
    EXPECT_EQ(scalar(s("SELECT aciklama FROM satislar WHERE satis_no = ?"), {good}).toString(),
              QString());
    EXPECT_EQ(localState(bad), QStringLiteral("H"));
    EXPECT_EQ(remoteState(goodKey), QStringLiteral("T"));
    EXPECT_EQ(remoteState(deliveredKey), QStringLiteral("T")); // taken, nothing posted
    EXPECT_EQ(remoteState(badKey), QStringLiteral("E"));       // comes again next pass
    EXPECT_EQ(remoteState(otherKey), QStringLiteral("E"));     // another dealer's
    const double balanceAfter = balance();
    // Posting the good delivery moved the subscriber's balance.
    EXPECT_NE(balanceAfter, balanceBefore);
    const QStringList log = logLines();
    // Only the failure is logged, naming its line and remote key.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(s("Satıs No:%1 İnt_SatisID : %2").arg(bad).arg(badKey)));

    // Only the failed row is fetched again, and it fails again; the balance stays where it was.
    const Pass second = importNow();
    ASSERT_EQ(second.error.toStdString(), "");
    EXPECT_EQ(second.counts.posted, 0);
    EXPECT_EQ(second.counts.skipped, 0);
    EXPECT_EQ(second.counts.failed, 1);
    EXPECT_EQ(balance(), balanceAfter);
    EXPECT_EQ(remoteState(badKey), QStringLiteral("E"));
}

TEST_F(VehicleExchangeTest, AServerLostBetweenPostingAndMarkingPostsNothingTwice)
{
    const qint64 no = addLine();
    const qint64 key = report(no, QStringLiteral("1000"));
    // The server goes away once the rows are fetched and posted here.
    QObject::connect(
        workers.get(), &VehicleExchangeWorkers::importedLocally, workers.get(),
        [&] { workers->setServer(suiteServer(false)); }, Qt::SingleShotConnection);
    // importedLocally fires after the local posting, so swapping in an unreachable server here
    // makes only the marking step fail.
    const Pass cut = importNow();
    EXPECT_NE(cut.error, QString());
    EXPECT_EQ(cut.counts.posted, 1);
    // Posted locally, yet the server row is still 'E', so it will be fetched again.
    EXPECT_EQ(localState(no), QStringLiteral("E"));
    EXPECT_EQ(remoteState(key), QStringLiteral("E"));
    const double posted = balance();

    workers->setServer(suiteServer());
    // With the server back, the row comes again, is skipped as already posted and is marked 'T';
    // the balance does not change.
    const Pass again = importNow();
    ASSERT_EQ(again.error.toStdString(), "");
    EXPECT_EQ(again.counts.posted, 0);
    EXPECT_EQ(again.counts.skipped, 1);
    EXPECT_EQ(remoteState(key), QStringLiteral("T"));
    EXPECT_EQ(balance(), posted);
}

TEST_F(VehicleExchangeTest, AnUnreachableServerEndsThePassWithNothingPosted)
{
    const qint64 no = addLine();
    const qint64 key = report(no, QStringLiteral("1000"));
    workers->setServer(suiteServer(false));
    // The pass fails at the start, so nothing is posted and nothing is marked.
    const Pass p = importNow();
    EXPECT_NE(p.error, QString());
    EXPECT_EQ(localState(no), QStringLiteral("H"));
    EXPECT_EQ(remoteState(key), QStringLiteral("E"));
    // importing() is false after the failure, so a later pass may start.
    EXPECT_FALSE(workers->importing());
}

} // namespace

namespace {

// At exit: the workers end within the wait and their answers reach nobody.
TEST_F(VehicleExchangeTest, StoppingAtExitDropsTheAnswersStillToCome)
{
    const qint64 no = addLine();
    report(no, QStringLiteral("1000"));
    int ended = 0;
    // Counts any answer from either worker; after stop none may arrive.
    QObject::connect(workers.get(), &VehicleExchangeWorkers::importFinished, workers.get(),
                     [&] { ++ended; });
    QObject::connect(workers.get(), &VehicleExchangeWorkers::notifyFinished, workers.get(),
                     [&] { ++ended; });
    ASSERT_TRUE(workers->importOnce());
    ASSERT_TRUE(workers->notify(VehicleExchangeWorkers::noticeOf(db(), no)));
    // stop returns with the workers ended, so importing() is already false and no new pass starts.
    workers->stop();
    EXPECT_FALSE(workers->importing());
    EXPECT_FALSE(workers->importOnce());
    // The predicate never holds, so this only pumps events for 300 ms; any queued answer would
    // land in that time, and ended staying 0 shows the answers were dropped.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(ended, 0);
    // The pass stopped before posting anything, so the line is still 'H'.
    EXPECT_EQ(localState(no), QStringLiteral("H")); // nothing posted after the stop
}

} // namespace

// The order server really stops in the middle of a pass: a server of the test's own is killed
// once the delivery is posted here and before its row is marked. Nothing is lost: the row stays
// "E" on the server, and when the server is back the next pass marks it "T" and posts nothing
// again.
TEST_F(VehicleExchangeTest, AServerStoppedMidPassLosesNoDeliveryAndPostsItOnce)
{
    // The server's data lives in a temporary directory that is removed when the test ends.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString dir = home.filePath(s("sunucu"));
    // ZOZIR_MARIADB_SCRIPT is the path to a script run with start or stop, the data directory and
    // a port.
    const QString script = QString::fromUtf8(ZOZIR_MARIADB_SCRIPT);
    // The killed server needs a port of its own, 11 above the suite server's, so the shared server
    // keeps running.
    const int port = suiteServer().port + 11;
    auto startServer = [&] {
        return QProcess::execute(s("bash"), {script, s("start"), dir, QString::number(port)}) == 0;
    };
    ASSERT_TRUE(startServer());
    VehicleExchangeWorkers::Server own = suiteServer();
    own.port = port;
    // Reuses the "kendi" connection if it exists and opens it again each time, because the server
    // restarts between uses.
    auto ownConnection = [&] {
        QSqlDatabase r = QSqlDatabase::contains(s("kendi"))
                             ? QSqlDatabase::database(s("kendi"), false)
                             : QSqlDatabase::addDatabase(s("QMARIADB"), s("kendi"));
        r.setHostName(own.host);
        r.setPort(own.port);
        r.setDatabaseName(own.database);
        r.setUserName(own.user);
        r.setPassword(own.password);
        EXPECT_TRUE(r.open()) << r.lastError().text().toStdString();
        return r;
    };
    const qint64 no = addLine();
    {
        QSqlDatabase r = ownConnection();
        // The delivery is written straight onto this test's own server, with verildi 'E'.
        Sql::exec(r,
                  s("INSERT INTO internet_satislar (siparis_no, abone_no, tarih, adi, urun, "
                    "miktar, emanet_miktar, kullanici_no, verildi, bayi_kodu, teslim_eden, grup, "
                    "aciklama, alinan, teslim_saati) VALUES (?, 7, '2026-12-15', 'AYŞE', "
                    "'12 Kg Tüp', 2, 2, ?, 'E', ?, 'Araç 1', 'Ev', '', '1000', '11:05')"),
                  {no, vehicleAccount, customer});
        r.close();
    }
    // Reads the delivery's verildi by siparis_no and closes the connection again, so none stays
    // open across the restart.
    auto ownState = [&] {
        QSqlDatabase r = ownConnection();
        const QString state =
            Sql::scalar(r, s("SELECT verildi FROM internet_satislar WHERE siparis_no = ?"), {no})
                .toString();
        r.close();
        return state;
    };
    workers->setServer(own);
    const double before = balance();
    // After the local posting, the server process is killed through its pid file, and the test
    // waits up to about ten seconds for that file to disappear before the pass goes on.
    QObject::connect(
        workers.get(), &VehicleExchangeWorkers::importedLocally, workers.get(),
        [&] {
            // The server process ends; its data stays for the restart.
            QProcess::execute(s("bash"),
                              {s("-c"), s("kill $(cat '%1/pid'); for i in $(seq 100); do "
                                          "[ -f '%1/pid' ] || break; sleep 0.1; done")
                                            .arg(dir)});
        },
        Qt::SingleShotConnection);
    // The pass reports an error but has already posted once; the local line reads 'E' and the
    // balance has moved.
    const Pass cut = importNow();
    EXPECT_NE(cut.error, QString());
    EXPECT_EQ(cut.counts.posted, 1);
    EXPECT_EQ(localState(no), QStringLiteral("E"));
    const double posted = balance();
    EXPECT_NE(posted, before);

    // Started again on the same data directory, so the unmarked row is still there.
    ASSERT_TRUE(startServer());
    EXPECT_EQ(ownState(), QStringLiteral("E")); // not marked: the server was gone
    // The next pass skips the delivery, marks it 'T' and posts nothing a second time.
    const Pass again = importNow();
    ASSERT_EQ(again.error.toStdString(), "");
    EXPECT_EQ(again.counts.posted, 0);
    EXPECT_EQ(again.counts.skipped, 1);
    EXPECT_EQ(ownState(), QStringLiteral("T"));
    EXPECT_EQ(balance(), posted);

    // The connection name is removed and the test's own server is stopped; the temporary directory
    // goes at scope end.
    QSqlDatabase::removeDatabase(s("kendi"));
    QProcess::execute(s("bash"), {script, s("stop"), dir});
}
