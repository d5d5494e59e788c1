#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "callerid/OfflineCallImport.h"
#include "data/AppPaths.h"
#include "data/DM.h"
#include "data/DbError.h"
#include "data/DemoData.h"
#include "data/Messages.h"
#include "shell/MessageBoxMessages.h"
#include "shell/TMainForm.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace zozir;

static const char *const Usage =
    "Kullanım: zozir [--db DOSYA] [--data KLASÖR] [--demo]\n"
    "  --db DOSYA     veritabanı dosyası (ZOZIR_DB; varsayılan: veri klasöründe zurudu.db)\n"
    "  --data KLASÖR  veri klasörü (ZOZIR_DATA; varsayılan: ~/.local/share/zozir)\n"
    "  --demo         örnek verilerle yeni bir veritabanı oluşturur ve programı onunla açar\n";

static bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Creates the demo database at the chosen path; an existing file is never overwritten.
static int createDemo(const QString &path)
{
    if (QFile::exists(path)) {
        std::fprintf(stderr,
                     "Bu dosya zaten var, örnek veri yazılmadı: %s\n"
                     "Başka bir dosya için: zozir --demo --db YOL\n",
                     qPrintable(path));
        return 1;
    }
    DM dm;
    QString error;
    if (!dm.open(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    try {
        const QString password = DemoData::create(dm.db());
        std::printf("Örnek veritabanı oluşturuldu: %s\n"
                    "Kullanıcı adı: demo\nŞifre: %s\n",
                    qPrintable(path), qPrintable(password));
    } catch (const DbError &e) {
        std::fprintf(stderr, "Örnek veriler yazılamadı: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Zozir"));
    QCoreApplication::setApplicationName(QStringLiteral("zozir"));
    AppPaths::configure(args);

    if (args.contains(QStringLiteral("--demo"))) {
        QCoreApplication core(argc, argv);
        const int rc = createDemo(AppPaths::databasePath());
        if (rc != 0 || !hasDisplay())
            return rc;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Ekran bulunamadı: Zozir bir masaüstü programıdır.\n"
                     "Ekransız bir makinede sanal ekranla çalıştırın:\n"
                     "  xvfb-run -a %s %s\n",
                     argv[0], qPrintable(args.mid(1).join(QLatin1Char(' '))));
        return 2;
    }

    QApplication app(argc, argv);
    MessageBoxMessages boxes;
    Messages::install(&boxes);

    DM dm;
    QString error;
    if (!dm.open(AppPaths::databasePath(), &error)) {
        Messages::instance().warning(QStringLiteral("Dikkat"), error);
        return 1;
    }

    TMainForm mainForm(dm);
    mainForm.showMaximized();

    CallerIntake intake(dm);
    CallerIdHost host(dm, intake, DeviceSettings::fromQSettings());
    host.initialise();

    const auto report = OfflineCallImport(dm, intake).run();
    if (!report.ok())
        Messages::instance().warning(QStringLiteral("Dikkat"), report.error);

    const int rc = app.exec();
    Messages::install(nullptr);
    return rc;
}
