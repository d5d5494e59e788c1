/*
 * Exchanges order lines with the vehicles through a remote server table. notify checks a line
 * locally, writes or updates its remote copy on a worker thread, and notified then marks the local
 * line announced. importOnce fetches the rows the vehicles report delivered; fetched posts them
 * through SalePosting in one local transaction, and a second worker marks the posted ones taken on
 * the server before endImport reports. Each worker opens its own short-lived server connection
 * through withServer and hands its result back through answerOnMain, so local database work,
 * logging and signals stay on this object's thread. The running flags, the notify ticket and
 * m_stopped decide which late answers are still acted on, and stop waits for the threads.
 */
#include "VehicleExchangeWorkers.h"

#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/OrderState.h"
#include "data/Sql.h"
#include "shell/SmsSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <optional>

namespace zozir {

// Opened in append mode by log(); the success and failure lines of both exchanges go there.
const QString VehicleExchangeWorkers::LogFileName = QStringLiteral("internet_satis.txt");

namespace {

const QString Caption = QStringLiteral("Uyarı");
// The remote verildi value the import fetches and the marking step requires, so a row that is
// already taken is never changed twice.
const QString Delivered = QStringLiteral("E");
// Written into the remote verildi once a reported row is committed locally, so the next fetch no
// longer matches it.
const QString Taken = QStringLiteral("T");
// Shown to the operator by notify and written to the log by importOnce.
const QString NoCustomer = QStringLiteral("Bu kurulumun müşteri numarası tanımlı değil; sipariş "
                                          "internet sunucusuna gönderilemez.");

// Steps the log names when a notification fails.
enum Step { Started = 1, Connecting = 3, AccountKnown = 4, Written = 5, Stored = 10, Closed = 11 };

QString remoteFailed(const QSqlError &e)
{
    return QStringLiteral("İnternet sunucusunda işlem yapılamadı: %1").arg(e.text());
}

// Binds positionally in list order. Answers false on a prepare or exec failure and leaves the
// reason in q.lastError() for the caller.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (!q.prepare(sql))
        return false;
    // The server's text columns take no NULL: an empty local field is sent as "".
    for (const QVariant &v : binds)
        q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                           ? QVariant(QStringLiteral(""))
                           : v);
    return q.exec();
}

// One connection for one worker run, opened with one retry (a dropped first handshake is
// common on mobile links), closed and removed on the way out. Empty on success.
QString withServer(const VehicleExchangeWorkers::Server &server,
                   const std::function<QString(QSqlDatabase &)> &work)
{
    // Checked before any connection is made, so missing settings never register a connection name.
    if (!server.configured())
        return QStringLiteral("İnternet sunucusu ayarlanmamış (sunucu adresi ve veritabanı "
                              "adı). Sunucu bilgilerini programın ayar dosyasına girin.");
    // A fresh UUID name for each run keeps concurrent workers from sharing or replacing each
    // other's registered connection.
    const QString name =
        QStringLiteral("arac_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    {
        QSqlDatabase db = server.connection(name, 3);
        // The second open runs only when the first fails, and work is called only on an open
        // connection.
        if (!db.open() && !db.open())
            error =
                QStringLiteral("İnternet sunucusuna bağlanılamadı: %1").arg(db.lastError().text());
        else
            error = work(db);
        db.close();
    }
    // Called after db has left its scope, since Qt warns when a connection is removed while a
    // handle to it still exists.
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

// The LEFT JOIN keeps the line even when no subscriber row matches; the balance and deposit
// columns then come back empty. When no line matches, the default Notice is returned with satisNo
// 0.
VehicleExchangeWorkers::Notice VehicleExchangeWorkers::noticeOf(const QSqlDatabase &db,
                                                                qint64 satisNo)
{
    Notice n;
    QSqlQuery q = Sql::exec(
        db,
        QStringLiteral("SELECT s.satis_no, s.abone_no, s.adi, s.teslim_eden, s.odeme_sekli, "
                       "s.urun, s.miktar, s.birim_fiyati, s.kdv_tutar, s.tarih, s.saati, s.birim, "
                       "s.aciklama, s.grup, s.Int_SatisID, a.sonbakiye, a.emanet "
                       "FROM satislar s LEFT JOIN abone a ON a.abone_no = s.abone_no "
                       "WHERE s.satis_no = ?"),
        {satisNo});
    if (!q.next())
        return n;
    n.satisNo = q.value(0).toLongLong();
    n.aboneNo = q.value(1).toInt();
    n.adi = q.value(2).toString();
    n.teslimEden = q.value(3).toString();
    n.odemeSekli = q.value(4).toString();
    n.urun = q.value(5).toString();
    n.miktar = q.value(6).toDouble();
    n.birimFiyati = q.value(7).toDouble();
    n.kdvTutar = q.value(8).toDouble();
    // Only the first ten characters are kept, the yyyy-mm-dd part of a stored date-time.
    n.tarih = q.value(9).toString().left(10);
    n.saati = q.value(10).toString();
    n.birim = q.value(11).toString();
    n.aciklama = q.value(12).toString();
    n.grup = q.value(13).toString();
    n.intSatisId = q.value(14).toLongLong();
    // The balance travels as display text, not as a number.
    n.sonBakiye = Money::displayOf(q.value(15));
    n.emanet = q.value(16).toString();
    return n;
}

// Trace: "1.250,50 TL" keeps "1.250,50"; both separators are present, so the dots go, giving
// "1250,50". "12.5" becomes "12,5". "abc" keeps nothing and answers "0".
QString VehicleExchangeWorkers::cleanAmount(const QString &reported)
{
    QString kept;
    // The ASCII test drops digits of other scripts, which QChar::isDigit would accept.
    for (QChar c : reported)
        if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char(',') || c == QLatin1Char('.'))
            kept += c;
    // "1.250,50 TL": turning the dot into a comma would leave "1,250,50", no amount at all.
    if (kept.contains(QLatin1Char('.')) && kept.contains(QLatin1Char(',')))
        kept.remove(QLatin1Char('.'));
    kept.replace(QLatin1Char('.'), QLatin1Char(','));
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

VehicleExchangeWorkers::VehicleExchangeWorkers(const QSqlDatabase &db, const Server &server,
                                               QObject *parent)
    : QObject(parent), m_db(db), m_server(server)
{
}

// Takes the server from UpdateCheck::fromSettings() at construction; setServer can replace it
// later.
VehicleExchangeWorkers::VehicleExchangeWorkers(const QSqlDatabase &db, QObject *parent)
    : VehicleExchangeWorkers(db, UpdateCheck::fromSettings(), parent)
{
}

VehicleExchangeWorkers::~VehicleExchangeWorkers()
{
    // Gives the worker threads up to the default 3000 ms to end before the object goes.
    stop();
}

QString VehicleExchangeWorkers::customerNumber() const
{
    // Read again on every call from the local settings, so a changed number applies to the next
    // run.
    return SmsSettings(m_db).customerNumber();
}

void VehicleExchangeWorkers::log(const QString &line) const
{
    // A log file that cannot be opened is passed over, and no error is raised.
    QFile f(AppPaths::file(LogFileName));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

QThread *VehicleExchangeWorkers::startWorker(std::function<void()> work)
{
    // m_threads holds QPointers, so a thread freed by deleteLater after it finishes turns null and
    // is pruned here and in stop.
    QThread *t = QThread::create(std::move(work));
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    m_threads.removeAll(nullptr);
    m_threads << t;
    t->start();
    return t;
}

// Hands a worker's answer to the application's thread, where it is safe to ask whether the
// object still exists.
template <typename Answer>
static void answerOnMain(QPointer<VehicleExchangeWorkers> guard, Answer answer)
{
    // Queued to the application object, so the lambda runs on the main event loop. The QPointer is
    // tested there, so an answer that arrives after the object was destroyed is dropped.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, answer] {
            if (guard)
                answer(guard.data());
        },
        Qt::QueuedConnection);
}

bool VehicleExchangeWorkers::notify(const Notice &notice)
{
    // A second notification while one runs, or any after stop, is refused without telling the
    // operator.
    if (m_notifyRunning || m_stopped)
        return false;
    // Step 1: the dealer's number made readable, the vehicle checked here, where the operator
    // can be told.
    QString customer;
    QVariant account;
    try {
        // Both local reads happen here on the caller's thread; the worker gets only copies of
        // their results.
        customer = customerNumber();
        account =
            Sql::scalar(m_db, QStringLiteral("SELECT hesap_no FROM hesaplar WHERE hesap_adi = ?"),
                        {notice.teslimEden});
    } catch (const DbError &e) {
        Messages::instance().warning(Caption, e.message());
        return false;
    }
    // Without it the row would reach the server as nobody's and no vehicle would see it.
    if (customer.trimmed().isEmpty()) {
        Messages::instance().warning(Caption, NoCustomer);
        return false;
    }
    if (notice.teslimEden.trimmed().isEmpty()) {
        Messages::instance().warning(Caption, QStringLiteral("Araç adını boş bıraktınız."));
        return false;
    }
    // Either an invalid or a null result means no account row carries this vehicle name.
    if (!account.isValid() || account.isNull()) {
        Messages::instance().warning(
            Caption, QStringLiteral("Araç listenizde böyle bir araç bulunmamaktadır."));
        return false;
    }
    // The local account number is sent as kullanici_no, the key the vehicle's rows are found by on
    // the server.
    const int vehicle = account.toInt();
    m_notifyRunning = true;
    // Each run takes a new ticket. cancelNotify also bumps the counter, so the answer of an
    // earlier run fails the comparison in the queued callback.
    const quint64 ticket = ++m_notifyRun;
    // Copied so the worker thread never reads members that the main thread may change.
    const Server server = m_server;
    QPointer<VehicleExchangeWorkers> guard(this);
    // [=] copies notice, server, customer, vehicle, ticket and guard into the thread. The inner
    // [&] lambdas refer only to locals of this lambda, which outlive withServer.
    startWorker([=] {
        // Stays Connecting when no connection could be opened, which is the step the log then
        // names.
        int step = Connecting;
        qint64 key = notice.intSatisId;
        // A key of 0 or less means the line was never sent, so it is inserted; otherwise its
        // remote row is updated and key keeps the old value.
        const bool insert = key <= 0;
        const QString error = withServer(server, [&](QSqlDatabase &db) -> QString {
            // The vehicle's account number on the server is its local hesap_no: known already.
            step = AccountKnown;
            step = Written;
            QSqlQuery q(db);
            bool ok;
            if (!insert) {
                // Only the dealer's own row: the key alone could name another dealer's.
                ok = run(
                    q,
                    QStringLiteral(
                        "UPDATE internet_satislar SET tarih = ?, urun = ?, miktar = ?, "
                        "emanet_miktar = ?, birim_fiyati = ?, aciklama = ?, kullanici_no = ?, "
                        "birim = ?, son_bakiye = ?, kdv_tutar = ?, teslim_eden = ?, emanet = ? "
                        "WHERE satis_no = ? AND bayi_kodu = ?"),
                    {notice.tarih, notice.urun, notice.miktar, notice.miktar, notice.birimFiyati,
                     notice.aciklama, vehicle, notice.birim, notice.sonBakiye, notice.kdvTutar,
                     notice.teslimEden, notice.emanet, key, customer});
            } else {
                // Both miktar and emanet_miktar take the ordered quantity. New rows start with
                // verildi 'H'. Their key is the server-generated id read back through
                // lastInsertId.
                ok = run(
                    q,
                    QStringLiteral(
                        "INSERT INTO internet_satislar (siparis_no, abone_no, tarih, adi, urun, "
                        "miktar, emanet_miktar, birim_fiyati, aciklama, kullanici_no, verildi, "
                        "saati, birim, bayi_kodu, son_bakiye, kdv_tutar, teslim_eden, grup, "
                        "emanet, odeme_sekli) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'H', ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?)"),
                    {notice.satisNo, notice.aboneNo, notice.tarih, notice.adi, notice.urun,
                     notice.miktar, notice.miktar, notice.birimFiyati, notice.aciklama, vehicle,
                     notice.saati, notice.birim, customer, notice.sonBakiye, notice.kdvTutar,
                     notice.teslimEden, notice.grup, notice.emanet, notice.odemeSekli});
                if (ok)
                    key = q.lastInsertId().toLongLong();
            }
            // The step stays Written, so the log shows that the remote write failed.
            if (!ok)
                return remoteFailed(q.lastError());
            step = Stored;
            return {};
        });
        // Closed is reached only when the whole remote part ended without an error.
        if (error.isEmpty())
            step = Closed;
        answerOnMain(guard, [=](VehicleExchangeWorkers *self) {
            // A run that was cancelled or superseded, or an answer arriving after stop, leaves no
            // log line and no signal.
            if (self->m_notifyRun == ticket && !self->m_stopped)
                self->notified(notice, step, key, insert, error);
        });
    });
    return true;
}

void VehicleExchangeWorkers::notified(const Notice &notice, int step, qint64 key, bool inserted,
                                      const QString &error)
{
    QString failure = error;
    const QString when = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (failure.isEmpty()) {
        try {
            // The line is announced with the key of its remote copy, both or neither.
            Transaction tx(m_db);
            // The verildi <> Delivered condition leaves a line that is already delivered locally
            // as it is. Such a line gets neither the announced state nor the key.
            Sql::exec(m_db,
                      QStringLiteral("UPDATE satislar SET verildi = ?, Int_SatisID = ? WHERE "
                                     "satis_no = ? AND verildi <> ?"),
                      {OrderStates::toStored(OrderState::Announced), key, notice.satisNo,
                       OrderStates::toStored(OrderState::Delivered)});
            tx.commit();
        } catch (const DbError &e) {
            // A local failure is logged as step Stored: the remote write landed but the local mark
            // did not.
            step = Stored;
            failure = e.message();
        }
    }
    if (failure.isEmpty())
        log(QStringLiteral("%1%2 - %3 Satıs No:%4 İnt_SatisID : %5")
                .arg(inserted ? QStringLiteral("Insert :") : QStringLiteral("Update :"), when,
                     notice.adi)
                .arg(notice.satisNo)
                .arg(key));
    else
        log(QStringLiteral("Hata Oluştu Hata No:%1 %2 Satıs No:%3 - %4")
                .arg(step)
                .arg(when)
                .arg(notice.satisNo)
                .arg(failure));
    // Cleared before the signal, so a slot connected to notifyFinished may start the next
    // notification at once.
    m_notifyRunning = false;
    emit notifyFinished(failure);
}

void VehicleExchangeWorkers::cancelNotify()
{
    if (!m_notifyRunning)
        return;
    ++m_notifyRun; // the running worker's answer no longer counts
    // Cleared now, so a new notify may start while the old worker is still running.
    m_notifyRunning = false;
    emit notifyFinished(QStringLiteral("İptal edildi."));
}

bool VehicleExchangeWorkers::importOnce()
{
    if (m_importRunning || m_stopped)
        return false;
    QString why;
    try {
        // The first admin row by id decides. When the exchange is off, importOnce answers false
        // with nothing logged and no signal.
        const bool on = Sql::scalar(m_db, QStringLiteral("SELECT internet_otomatik FROM admin "
                                                         "ORDER BY id LIMIT 1"))
                            .toBool();
        if (!on)
            return false;
        // Kept in a member because fetched needs it again for the marking worker.
        m_customer = customerNumber();
        if (m_customer.trimmed().isEmpty())
            why = NoCustomer;
    } catch (const DbError &e) {
        why = e.message();
    }
    if (!why.isEmpty()) {
        log(QStringLiteral("Hata Oluştu Aktarım %1 - %2")
                .arg(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), why));
        return false;
    }
    m_importRunning = true;
    // The counts are reset per pass; fetched adds to them, and endImport emits them.
    m_counts = {};
    const QString customer = m_customer;
    const Server server = m_server;
    QPointer<VehicleExchangeWorkers> guard(this);
    startWorker([=] {
        QList<Reported> rows;
        const QString error = withServer(server, [&](QSqlDatabase &db) -> QString {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Only this dealer's rows reported delivered, lowest remote key first.
            if (!run(q,
                     QStringLiteral("SELECT satis_no, siparis_no, alinan, teslim_saati, aciklama, "
                                    "abone_no, urun, teslim_eden, miktar, tarih, grup, verildi, "
                                    "emanet_miktar FROM internet_satislar WHERE bayi_kodu = ? AND "
                                    "verildi = ? ORDER BY satis_no"),
                     {customer, Delivered}))
                return remoteFailed(q.lastError());
            while (q.next()) {
                Reported r;
                r.remoteKey = q.value(0).toLongLong();
                r.row.siparisNo = q.value(1).toLongLong();
                r.row.alinan = cleanAmount(q.value(2).toString());
                r.row.teslimSaati = q.value(3).toString();
                const QString note = q.value(4).toString();
                // A note of exactly " +" is read as no note.
                r.row.aciklama = note == QLatin1String(" +") ? QString() : note;
                r.row.aboneNo = q.value(5).toInt();
                r.row.urun = q.value(6).toString();
                r.row.teslimEden = q.value(7).toString();
                r.row.miktar = q.value(8).toDouble();
                // A date that does not parse as ISO gives an invalid QDate; the row is still
                // passed on.
                r.row.tarih = QDate::fromString(q.value(9).toString().left(10), Qt::ISODate);
                r.row.grup = q.value(10).toString();
                r.row.emanetMiktar = q.value(12).toDouble();
                rows << r;
            }
            return {};
        });
        // No ticket here: only the guard and m_stopped decide whether the fetched rows are used.
        answerOnMain(guard, [=](VehicleExchangeWorkers *self) {
            if (!self->m_stopped)
                self->fetched(rows, error);
        });
    });
    return true;
}

void VehicleExchangeWorkers::fetched(const QList<Reported> &rows, const QString &error)
{
    // A fetch error ends the pass with nothing posted and the counts all zero.
    if (!error.isEmpty())
        return endImport(error);
    // Only rows whose delivery is committed here (now or before) are marked taken; a row that
    // could not be posted stays reported and comes again next pass.
    QVariantList taken;
    const SalePosting posting(m_db);
    const QString when = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The pass in one transaction, each row in a savepoint of its own: a row that fails is
    // undone alone, and the disk is written once rather than once a row.
    std::optional<Transaction> pass;
    try {
        // If the transaction cannot begin, the pass ends before any row is posted.
        pass.emplace(m_db);
    } catch (const DbError &e) {
        return endImport(e.message());
    }
    for (const Reported &r : rows) {
        // Starts as BadAmount. When importVehicleRow throws, why carries the reason instead and
        // the result is not looked at.
        SalePosting::Result result = SalePosting::Result::BadAmount;
        QString why;
        try {
            result = posting.importVehicleRow(r.row);
        } catch (const DbError &e) {
            why = e.message();
        }
        if (why.isEmpty() && result == SalePosting::Result::Done) {
            ++m_counts.posted;
            taken << r.remoteKey;
        } else if (why.isEmpty() && result == SalePosting::Result::Skipped) {
            ++m_counts.skipped;
            taken << r.remoteKey;
        } else {
            ++m_counts.failed;
            // A result other than Done or Skipped, with no exception, is logged as an unreadable
            // amount showing the cleaned text.
            if (why.isEmpty())
                why = QStringLiteral("Alınan tutar okunamadı: %1").arg(r.row.alinan);
            log(QStringLiteral("Hata Oluştu Aktarım %1 Satıs No:%2 İnt_SatisID : %3 - %4")
                    .arg(when)
                    .arg(r.row.siparisNo)
                    .arg(r.remoteKey)
                    .arg(why));
        }
    }
    try {
        pass->commit();
    } catch (const DbError &e) {
        // Nothing of the pass stayed, so nothing is marked taken.
        m_counts = {0, 0, int(rows.size())};
        return endImport(e.message());
    }
    // The transaction object is released before importedLocally, so slots see the pass as
    // finished.
    pass.reset();
    emit importedLocally();
    // With nothing to mark, or after stop, the pass ends here and no second worker starts.
    if (taken.isEmpty() || m_stopped)
        return endImport({});
    const QString customer = m_customer;
    const Server server = m_server;
    QPointer<VehicleExchangeWorkers> guard(this);
    startWorker([=] {
        const QString markError = withServer(server, [&](QSqlDatabase &db) -> QString {
            // In slices, so a long list never outgrows what one statement may carry.
            constexpr int Slice = 200;
            for (qsizetype at = 0; at < taken.size(); at += Slice) {
                const QVariantList keys = taken.mid(at, Slice);
                // The order of binds matches the placeholders: the new state, the dealer and the
                // required old state, then the keys of the slice.
                QVariantList binds = {Taken, customer, Delivered};
                binds << keys;
                QSqlQuery q(db);
                // A failing slice returns at once. Earlier slices stay marked; later ones stay "E"
                // and are fetched again on the next pass.
                if (!run(q,
                         QStringLiteral("UPDATE internet_satislar SET verildi = ? WHERE bayi_kodu "
                                        "= ? AND verildi = ? AND satis_no IN (%1)")
                             .arg(QStringList(keys.size(), QStringLiteral("?"))
                                      .join(QLatin1Char(','))),
                         binds))
                    return remoteFailed(q.lastError());
            }
            return {};
        });
        answerOnMain(guard, [=](VehicleExchangeWorkers *self) {
            // A marking error reaches endImport with the counts of the local pass unchanged.
            if (!self->m_stopped)
                self->endImport(markError);
        });
    });
}

void VehicleExchangeWorkers::endImport(const QString &error)
{
    // Only failures are logged here; the rows already have their own log lines.
    if (!error.isEmpty())
        log(QStringLiteral("Hata Oluştu Aktarım %1 - %2")
                .arg(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), error));
    m_importRunning = false;
    emit importFinished(error, m_counts);
}

void VehicleExchangeWorkers::stop(int waitMs)
{
    // Once set, every queued answer that is still to come checks this flag and is dropped.
    m_stopped = true;
    m_notifyRunning = false;
    m_importRunning = false;
    // One deadline is shared by all threads, so the whole wait is bounded by waitMs rather than by
    // waitMs per thread.
    QDeadlineTimer deadline(waitMs);
    for (const QPointer<QThread> &t : std::as_const(m_threads))
        if (t)
            t->wait(deadline);
    // Threads that have not ended yet stay in the list.
    m_threads.removeAll(nullptr);
}

} // namespace zozir
