/*
 * Imports the calls an external logger left in its file while the program was closed, so that each
 * call is logged once even if the process ends at any step. run first finishes files an earlier
 * run committed. It then renames the live file aside and logs the calls of every unrecorded aside
 * file, together with their names, in one transaction. finish splits off late bytes, logs skipped
 * lines and deletes the file and then its record.
 */
#include "OfflineCallImport.h"

#include "CallerIdDevice.h"
#include "CallerIdHost.h"
#include "CallerIntake.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Sql.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <vector>

namespace zozir {

namespace {

const QString AsideMark = QStringLiteral(".aktarim-");
const QString TailMark = QStringLiteral("-kalan");

struct Parsed
{
    std::vector<CallInput> calls;
    QStringList skipped;
};

Parsed parse(const QByteArray &content, const QDateTime &now)
{
    Parsed out;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Text ending in a newline leaves an empty last piece after the split; it is not a line.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the end of the last line
        auto skip = [&](const QString &reason) {
            out.skipped << QStringLiteral("satır %1: %2: \"%3\"").arg(i + 1).arg(reason, line);
        };
        if (line.trimmed().isEmpty()) {
            skip(QStringLiteral("boş satır"));
            continue;
        }
        const int x = int(line.indexOf(QLatin1Char('x')));
        DeviceCall call;
        call.kind = DeviceCall::Kind::MultiLine;
        // Everything through the first 'x' is the number text and the rest is the date-time:
        // "05321234567 x 03/14 09:30" gives "05321234567 x" and "03/14 09:30". Without an 'x' the
        // whole line is the date-time.
        call.number = x < 0 ? QString() : line.left(x + 1).trimmed();
        call.dateTime = x < 0 ? line.trimmed() : line.mid(x + 1).trimmed();
        bool dateOk = false;
        const CallInput in = CallerIdHost::toInput(call, now, &dateOk);
        // A line is skipped here only when toInput reports its date-time unreadable.
        if (!dateOk) {
            skip(QStringLiteral("tarih-saat okunamadı"));
            continue;
        }
        out.calls.push_back(in);
    }
    return out;
}

bool readFile(const QString &path, QByteArray *content, QString *why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return false;
    }
    *content = f.readAll();
    return true;
}

} // namespace

OfflineCallImport::Report OfflineCallImport::run()
{
    return run(AppPaths::file(QStringLiteral("telefon.dll")),
               AppPaths::file(QStringLiteral("telefon_hatalar.log")), Clock::now());
}

OfflineCallImport::Report OfflineCallImport::run(const QString &filePath, const QString &logPath,
                                                 const QDateTime &now)
{
    Report report;
    const QFileInfo info(filePath);
    const QString folder = info.absolutePath();
    const QString prefix = info.fileName() + AsideMark;
    auto asides = [&] {
        return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    };
    auto exists = [&](const QString &name) {
        return QFileInfo::exists(folder + QLatin1Char('/') + name);
    };

    QHash<QString, qint64> recorded; // aside file → the bytes of it that were imported
    try {
        // Rows whose name starts with CallerIntake::WrittenPrefix are left out, so only import
        // records are finished and reserved here.
        QSqlQuery q = Sql::exec(m_dm.db(),
                                QStringLiteral("SELECT dosya_adi, boyut FROM aktarilan_dosyalar "
                                               "WHERE dosya_adi NOT LIKE ?"),
                                {CallerIntake::WrittenPrefix + QLatin1Char('%')});
        while (q.next())
            recorded.insert(q.value(0).toString(), q.value(1).toLongLong());
    } catch (const DbError &e) {
        report.error = QStringLiteral("Arama dosyası aktarılamadı: ") + e.message();
        return report;
    }

    // Imports an earlier start committed but did not finish: only what came after the commit.
    for (auto it = recorded.begin(); it != recorded.end();) {
        // A finished file leaves the map; one whose finish failed stays, so its name is neither
        // reused nor imported again below.
        if (finish(folder, it.key(), it.value(), filePath, logPath, now))
            it = recorded.erase(it);
        else
            ++it;
    }

    // The logger's file, moved aside under a name no file and no record has.
    if (info.isFile() && info.size() > 0) {
        // A millisecond stamp plus a two-digit counter: the first free name of "-01", "-02" and so
        // on is taken, checked against files, tails and records.
        const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        QString name;
        for (int n = 1;; ++n) {
            name = prefix + stamp + QStringLiteral("-%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!exists(name) && !exists(name + TailMark) && !recorded.contains(name))
                break;
        }
        if (!QFile::rename(filePath, folder + QLatin1Char('/') + name)) {
            report.error = QStringLiteral("Arama dosyası aktarım için taşınamadı: ") + filePath;
            return report;
        }
        // A logger that only appends finds its file again, empty; never over one it made.
        QFile fresh(filePath);
        // NewOnly fails if the logger has already made a new file, which is then left untouched.
        fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        step(Step::MovedAside);
    }

    // Every aside file not recorded yet, oldest first, with its name in one transaction.
    struct Pending
    {
        QString name;
        qint64 size;
        Parsed parsed;
    };
    std::vector<Pending> pending;
    // Names sort by their stamp, so files are taken oldest first.
    for (const QString &name : asides()) {
        if (recorded.contains(name))
            continue; // committed; its removal failed and is tried again next time
        if (name.endsWith(TailMark) && exists(name.chopped(TailMark.size())))
            continue; // the rest of a file not finished yet
        QByteArray content;
        QString why;
        if (!readFile(folder + QLatin1Char('/') + name, &content, &why)) {
            report.error = QStringLiteral("Arama dosyası okunamadı: %1 (%2)").arg(name, why);
            continue;
        }
        // The size recorded is the number of bytes read now; anything the logger adds later is
        // split off by finish.
        pending.push_back({name, content.size(), parse(content, now)});
    }
    if (pending.empty())
        return report;

    std::vector<const Pending *> imported;
    try {
        Transaction tx(m_dm.db());
        for (const Pending &p : pending) {
            // Another start of the program may have taken it while this one read it.
            if (Sql::scalar(m_dm.db(),
                            QStringLiteral("SELECT COUNT(*) FROM aktarilan_dosyalar "
                                           "WHERE dosya_adi = ?"),
                            {p.name})
                    .toInt() > 0)
                continue;
            // The calls go to the intake and the file's record is written in the same transaction,
            // with its byte count and number of calls.
            for (const CallInput &c : p.parsed.calls)
                m_intake.log(c);
            Sql::exec(m_dm.db(),
                      QStringLiteral("INSERT INTO aktarilan_dosyalar (dosya_adi, boyut, "
                                     "arama_sayisi, tarih) VALUES (?, ?, ?, ?)"),
                      {p.name, p.size, qint64(p.parsed.calls.size()), DateText::isoDateTime(now)});
            imported.push_back(&p);
        }
        tx.commit();
    } catch (const DbError &e) {
        report.error = QStringLiteral("Aramalar kaydedilemedi; arama dosyası saklandı, bir "
                                      "sonraki açılışta yeniden aktarılacak: ") +
                       e.message();
        // Returns before any finish, so every aside file stays on disk for the next start.
        return report;
    }
    step(Step::Committed);

    for (const Pending *p : imported) {
        report.imported += int(p->parsed.calls.size());
        report.skipped << p->parsed.skipped;
        finish(folder, p->name, p->size, filePath, logPath, now);
    }
    if (report.imported > 0)
        m_dm.refreshTodaysCalls();
    return report;
}

bool OfflineCallImport::finish(const QString &folder, const QString &name, qint64 size,
                               const QString &filePath, const QString &logPath,
                               const QDateTime &now)
{
    const QString path = folder + QLatin1Char('/') + name;
    auto forget = [&] {
        try {
            Sql::exec(m_dm.db(),
                      QStringLiteral("DELETE FROM aktarilan_dosyalar WHERE dosya_adi = ?"), {name});
            return true;
        } catch (const DbError &) {
            return false; // a record without its file is dropped at the next start
        }
    };
    // A recorded file that is already gone was removed by an earlier finish that stopped before
    // deleting its record.
    if (!QFileInfo::exists(path))
        return forget();
    QByteArray content;
    QString why;
    if (!readFile(path, &content, &why)) {
        qWarning().noquote() << "Aktarılmış arama dosyası okunamadı:" << name << why;
        return false;
    }
    // Bytes the logger wrote after the file was read: a file of their own under a name fixed
    // by this one, written whole, so an interrupted finish writes the same file again.
    if (content.size() > size) {
        // With 120 bytes recorded and 150 on disk, the last 30 go to "<name>-kalan"; QSaveFile
        // replaces the target only on commit.
        QSaveFile tail(path + TailMark);
        if (!tail.open(QIODevice::WriteOnly) ||
            tail.write(content.mid(size)) != content.size() - size || !tail.commit()) {
            qWarning().noquote() << "Arama dosyasının kalanı yazılamadı:" << name;
            return false;
        }
    }
    // Skipped lines are logged once: the log names the file they came from.
    const QStringList skipped = parse(content.left(size), now).skipped;
    if (!skipped.isEmpty()) {
        QFile log(logPath);
        QByteArray before;
        if (log.open(QIODevice::ReadOnly))
            before = log.readAll();
        log.close();
        const QByteArray mark = " (" + name.toUtf8() + ") ";
        // A finish repeated after a crash finds its own " (name) " mark in the log and does not
        // write the lines twice.
        if (!before.contains(mark)) {
            QByteArray block;
            for (const QString &s : skipped) {
                block += now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toUtf8() + ' ' +
                         filePath.toUtf8() + mark + s.toUtf8() + '\n';
                qWarning().noquote() << "telefon.dll" << s;
            }
            if (log.open(QIODevice::WriteOnly | QIODevice::Append))
                log.write(block);
        }
    }
    step(Step::Logged);
    // If removal fails the record stays and the next start calls finish again; the log check keeps
    // the lines from being written twice, and the tail is rewritten under the same name.
    if (!QFile::remove(path)) {
        qWarning().noquote() << "Aktarılmış arama dosyası silinemedi:" << name;
        return false;
    }
    // Forgetting comes last: if the process ends before it, the next start finds the record with
    // no file and only deletes the record.
    return forget();
}

} // namespace zozir
