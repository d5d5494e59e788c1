// One offline call import in a process of its own that ends itself, without any clean-up, as
// the named step is done: what a power cut or a kill leaves behind at that point.
//   offline_import_child DB FILE LOG NOW(ISO) STEP   (STEP: MovedAside, Committed, Logged, or
//   anything else to run to the end)
#include "callerid/CallerIntake.h"
#include "callerid/OfflineCallImport.h"
#include "data/AppPaths.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

using namespace zozir;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("offline_import_child DB FILE LOG NOW STEP\n", stderr);
        return 2;
    }
    AppPaths::setDataDir(QFileInfo(args[2]).absolutePath());
    Database dm;
    QString error;
    // A server database's password comes as the tests have it, never on the command line.
    if (!dm.open(args[1], &error, qEnvironmentVariable("ZOZIR_TEST_BACKEND_PASSWORD"))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    CallerIntake intake(dm);
    OfflineCallImport import(dm, intake);
    const QString stop = args[5];
    import.onStep = [&](OfflineCallImport::Step s) {
        static const char *const names[] = {"MovedAside", "Committed", "Logged"};
    if (stop == QLatin1String(names[int(s)]))
        _exit(9);
};
const auto report = import.run(args[2], args[3], QDateTime::fromString(args[4], Qt::ISODate));
return report.ok() ? 0 : 1;
}
