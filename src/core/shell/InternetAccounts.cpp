/*
 * Reads and writes the dealer and vehicle accounts on the remote MariaDB server through
 * short-lived named connections. Every request goes through withServer, which first runs the
 * checks of checkFirst, then opens a connection under a fresh unique name, hands it to the
 * request's work and removes it again. The writes go through updateOrInsert, which counts the
 * keyed row before choosing UPDATE or INSERT. The static methods block the caller; saveDealer,
 * readVehicle and saveVehicle run them through onWorker on a new thread with a copy of the server,
 * and emit the result as a signal only while this object still exists.
 */
#include "InternetAccounts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <functional>

namespace zozir {

const QString InternetAccounts::NotOpened = QStringLiteral("Hesap Açılmamış");

namespace {

// The Qt SQL driver name; checkFirst refuses before any connection is made when this plugin is not
// installed.
const QString Driver = QStringLiteral("QMARIADB");

// Returns the first reason a request cannot start, checked in the order server, customer number,
// driver; empty when all three are there. A customer number of only blanks counts as missing.
QString checkFirst(const InternetAccounts::Server &server, const QString &customerNo)
{
    if (!server.configured())
        return QStringLiteral("İnternet sunucusu ayarlanmamış (sunucu adresi ve veritabanı "
                              "adı). Sunucu bilgilerini programın ayar dosyasına girin.");
    if (customerNo.trimmed().isEmpty())
        return QStringLiteral("Bu kurulumun müşteri numarası tanımlı değil; internet hesabı "
                              "sunucuya yazılamaz.");
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return QStringLiteral("MariaDB bağlantı sürücüsü kurulu değil (libqt6sql6-mysql).");
    return {};
}

// One connection for one request: opened here, closed and removed on the way out.
QString withServer(const InternetAccounts::Server &server, const QString &customerNo,
                   const std::function<QString(QSqlDatabase &)> &work)
{
    if (const QString why = checkFirst(server, customerNo); !why.isEmpty())
        return why;
    // Qt keeps connections in a process-wide registry by name, so each request, possibly on its
    // own thread, needs a name no other request uses.
    const QString name =
        QStringLiteral("internet_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        // The handle lives only inside this block so it is gone before removeDatabase runs;
        // removing a connection while a QSqlDatabase still refers to it makes Qt warn that it is
        // in use.
        QSqlDatabase db = server.connection(name, 3);
        if (!db.open())
            error =
                QStringLiteral("İnternet sunucusuna bağlanılamadı: %1").arg(db.lastError().text());
        else
            error = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString failed(const QSqlQuery &q)
{
    return QStringLiteral("İnternet sunucusunda işlem yapılamadı: %1").arg(q.lastError().text());
}

// Prepares, binds the values positionally in list order and executes; false at the first failing
// step, with the reason left on q for failed().
bool run(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : binds)
        q.addBindValue(v);
    return q.exec();
}

// The row the key picks is changed when the server has it, else made: asked on the server at
// the moment of writing, since another seat may have made it meanwhile. Empty on success.
struct RowWrite
{
    QString count; // SELECT COUNT(*) … WHERE the key
    QVariantList key;
    QString update; // UPDATE … WHERE the key
    QVariantList updateBinds;
    QString insert;
    QVariantList insertBinds;
};

// Returns the error text or empty. When a pointer is given, *inserted is written only on success:
// true when the row was made, false when an existing row was changed.
QString updateOrInsert(QSqlDatabase &db, const RowWrite &w, bool *inserted)
{
    QSqlQuery q(db);
    if (!run(q, w.count, w.key) || !q.next())
        return failed(q);
    const bool exists = q.value(0).toInt() > 0;
    // Releases the count's result set so the same query object can run the write.
    q.finish();
    if (!(exists ? run(q, w.update, w.updateBinds) : run(q, w.insert, w.insertBinds)))
        return failed(q);
    if (inserted)
        *inserted = !exists;
    return {};
}

// Hands a worker's answer to the application's thread, where it is safe to ask whether the
// object still exists.
template <typename Work, typename Answer>
void onWorker(InternetAccounts *self, Work work, Answer answer)
{
    // The thread function holds copies of the work and the answer and only a QPointer to the
    // object, since the object may be deleted before the thread ends.
    QThread *worker = QThread::create([guard = QPointer<InternetAccounts>(self), work, answer] {
        auto result = work();
        // The result is posted as a queued call on the application object, so the answer runs on
        // the application's thread; there the guard tells whether the object was destroyed, and if
        // it was, the answer is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, answer, result] {
                if (guard)
                    answer(guard.data(), result);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself once its function has returned.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace

QString InternetAccounts::VehicleAccount::stateText() const
{
    if (!exists)
        return NotOpened;
    return durum == QLatin1String("1") ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
}

InternetAccounts::InternetAccounts(const Server &server, QObject *parent)
    : QObject(parent), m_server(server)
{
}

InternetAccounts::InternetAccounts(QObject *parent)
    : InternetAccounts(UpdateCheck::fromSettings(), parent)
{
}

QString InternetAccounts::cannotTry(const QString &customerNo) const
{
    return checkFirst(m_server, customerNo);
}

QString InternetAccounts::writeDealer(const Server &server, const QString &customerNo,
                                      const QString &user, const QString &password, bool *inserted)
{
    // Cleared first so that a refused or failed request leaves it false.
    if (inserted)
        *inserted = false;
    // A dealer whose row the service has not made yet gets one, so the vehicles can log in.
    return withServer(server, customerNo, [&](QSqlDatabase &db) {
        return updateOrInsert(
            db,
            {QStringLiteral("SELECT COUNT(*) FROM internet_kullanicilar WHERE musteri_no = ?"),
             {customerNo},
             QStringLiteral("UPDATE internet_kullanicilar SET internet_kullanici = ?, "
                            "internet_sifre = ? WHERE musteri_no = ?"),
             {user, password, customerNo},
             QStringLiteral("INSERT INTO internet_kullanicilar (musteri_no, "
                            "internet_kullanici, internet_sifre) VALUES (?, ?, ?)"),
             {customerNo, user, password}},
            inserted);
    });
}

QString InternetAccounts::readVehicleNow(const Server &server, const QString &customerNo,
                                         int hesapNo, VehicleAccount *into)
{
    *into = {};
    return withServer(server, customerNo, [&](QSqlDatabase &db) -> QString {
        QSqlQuery q(db);
        if (!run(q,
                 QStringLiteral("SELECT kullanici_adi, sifre, durum FROM internet_araclar "
                                "WHERE musteri_no = ? AND Kullanici_no = ?"),
                 {customerNo, hesapNo}))
            return failed(q);
        // Only the first matching row is read.
        if (q.next()) {
            into->exists = true;
            into->user = q.value(0).toString();
            into->password = q.value(1).toString();
            into->durum = q.value(2).toString();
        }
        return {};
    });
}

QString InternetAccounts::writeVehicle(const Server &server, const QString &customerNo, int hesapNo,
                                       const QString &accountName, const QString &user,
                                       const QString &password, bool *inserted)
{
    if (inserted)
        *inserted = false;
    // Asked on the server rather than taken from what the panel showed: another seat may have
    // opened the account meanwhile.
    return withServer(server, customerNo, [&](QSqlDatabase &db) {
        return updateOrInsert(
            db,
            {QStringLiteral("SELECT COUNT(*) FROM internet_araclar WHERE musteri_no = ? AND "
                            "Kullanici_no = ?"),
             {customerNo, hesapNo},
             QStringLiteral("UPDATE internet_araclar SET kullanici_adi = ?, sifre = ?, "
                            "arac_adi = ? WHERE musteri_no = ? AND Kullanici_no = ?"),
             {user, password, accountName, customerNo, hesapNo},
             QStringLiteral("INSERT INTO internet_araclar (kullanici_adi, sifre, musteri_no, "
                            "Kullanici_no, arac_adi) VALUES (?, ?, ?, ?, ?)"),
             {user, password, customerNo, hesapNo, accountName}},
            inserted);
    });
}

void InternetAccounts::saveDealer(const QString &customerNo, const QString &user,
                                  const QString &password)
{
    // The server is copied into the work so the worker thread never reads this object's members.
    const Server server = m_server;
    onWorker(
        this, [=] { return writeDealer(server, customerNo, user, password); },
        [](InternetAccounts *self, const QString &error) { emit self->dealerSaved(error); });
}

void InternetAccounts::readVehicle(const QString &customerNo, int hesapNo)
{
    const Server server = m_server;
    onWorker(
        this,
        [=] {
            VehicleAccount account;
            const QString error = readVehicleNow(server, customerNo, hesapNo, &account);
            // The account and the error travel together through the one queued answer.
            return std::make_pair(account, error);
        },
        [](InternetAccounts *self, const std::pair<VehicleAccount, QString> &r) {
            emit self->vehicleRead(r.first, r.second);
        });
}

void InternetAccounts::saveVehicle(const QString &customerNo, int hesapNo,
                                   const QString &accountName, const QString &user,
                                   const QString &password)
{
    const Server server = m_server;
    onWorker(
        this,
        [=] { return writeVehicle(server, customerNo, hesapNo, accountName, user, password); },
        [](InternetAccounts *self, const QString &error) { emit self->vehicleSaved(error); });
}

} // namespace zozir
