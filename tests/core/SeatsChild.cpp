// One seat of the several-seat tests, in a process of its own.
//   seats_child DB LOG SECONDS SEED FIRST LAST
//     For SECONDS seconds posts, reverses and deletes random lines among FIRST..LAST (the
//     random choice seeded with SEED); one log line per operation that returned:
//     "<post|reverse|remove> <line> <done|skipped|changed|noplace|busy|error>".
//   seats_child DB LOG 0 0 FIRST LAST HOLD
//     Posts FIRST..LAST in order and leaves the HOLD-th posting inside its open transaction
//     (every row of it written, nothing committed): prints "held <line>" and waits to be
//     killed, as a seat whose PC loses power in the middle of a posting.
// The server password comes in ZOZIR_DB_PASSWORD.
#include "data/AppPaths.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Sql.h"
#include "sales/SalePosting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <random>

using namespace zozir;

namespace {

const char *resultName(SalePosting::Result r)
{
    switch (r) {
    case SalePosting::Result::Done:
        return "done";
    case SalePosting::Result::Skipped:
        return "skipped";
    case SalePosting::Result::Changed:
        return "changed";
    case SalePosting::Result::NoPaymentPlace:
        return "noplace";
    case SalePosting::Result::BadAmount:
        return "bad";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 && args.size() != 8) {
        std::fputs("seats_child DB LOG SECONDS SEED FIRST LAST [HOLD]\n", stderr);
        return 2;
    }
    AppPaths::setDataDir(QFileInfo(args[2]).absolutePath());
    Database dm;
    QString error;
    if (!dm.open(args[1], &error, qEnvironmentVariable("ZOZIR_DB_PASSWORD"))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QFile log(args[2]);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 2;
    const qint64 first = args[5].toLongLong();
    const qint64 last = args[6].toLongLong();
    const SalePosting posting(dm.db());

    if (args.size() == 8) {
        const int hold = args[7].toInt();
        int n = 0;
        for (qint64 line = first; line <= last; ++line) {
            if (++n == hold) {
                Transaction held(dm.db());
                posting.post(line); // inside `held`: written, not committed
                std::printf("held %lld\n", static_cast<long long>(line));
                std::fflush(stdout);
                QThread::sleep(600); // killed long before
                return 3;
            }
            log.write(QStringLiteral("post %1 %2\n")
                          .arg(line)
                          .arg(QLatin1String(resultName(posting.post(line))))
                          .toUtf8());
            log.flush();
        }
        return 0;
    }

    std::mt19937 random(args[4].toUInt());
    std::uniform_int_distribution<qint64> pick(first, last);
    std::uniform_int_distribution<int> percent(0, 99);
    const QDeadlineTimer until(qint64(args[3].toDouble() * 1000));
    while (!until.hasExpired()) {
        const qint64 line = pick(random);
        const int p = percent(random);
        const char *op = p < 55 ? "post" : p < 95 ? "reverse" : "remove";
        QString outcome;
        try {
            const SalePosting::Result r = p < 55   ? posting.post(line)
                                          : p < 95 ? posting.reverse(line)
                                                   : posting.remove(line);
            outcome = QLatin1String(resultName(r));
        } catch (const DbError &e) {
            outcome = e.contended() ? QStringLiteral("busy") : QStringLiteral("error");
            if (!e.contended())
                std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
        log.write(
            QStringLiteral("%1 %2 %3\n").arg(QLatin1String(op)).arg(line).arg(outcome).toUtf8());
        log.flush();
    }
    return 0;
}
