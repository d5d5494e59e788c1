// The report program: shows a named report from the hand-over tables of the database.
//   zozir-rapor NAME [--pdf FILE] [--print] [--db FILE] [--data FOLDER]
#include "data/AppPaths.h"
#include "data/Database.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "shell/MessageBoxMessages.h"
#include "shell/TurkishQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>

using namespace zozir;

static const char Usage[] =
    "Kullanım: zozir-rapor RAPOR_ADI [--pdf DOSYA] [--print] [--db DOSYA] [--data KLASÖR]\n"
    "  Raporu önizleme penceresinde gösterir; --pdf ile PDF dosyasına yazar, --print ile\n"
    "  varsayılan yazıcıya gönderir.\n";

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString name, pdf;
    bool print = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size())
            pdf = args[++i];
        else if (args[i] == QLatin1String("--print"))
            print = true;
        else if ((args[i] == QLatin1String("--db") || args[i] == QLatin1String("--data")) &&
                 i + 1 < args.size())
            ++i;
        else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else if (name.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            name = args[i];
    }
    // A PDF needs no screen.
    const bool headless = !pdf.isEmpty() || print;
    if (headless && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTurkishQt();
    QApplication::setOrganizationName(QStringLiteral("Zozir"));
    QApplication::setApplicationName(QStringLiteral("zozir"));
    MessageBoxMessages boxes;
    if (!headless)
        Messages::install(&boxes);
    auto fail = [&](const QString &text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (!headless)
            Messages::instance().warning(QStringLiteral("Rapor"), text);
        return 1;
    };
    if (name.isEmpty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    AppPaths::configure(args);
    const QString path = AppPaths::databasePath();
    // Opening would create an empty database: a missing one is said instead.
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("Veritabanı bulunamadı: ") + path);
    Database dm;
    QString error;
    if (!dm.open(path, &error))
        return fail(error);
    // The report is read page by page, never held whole: a year of order lines fits.
    auto stream = ReportViewer::open(dm.db(), name, QString(), QString(), &error);
    if (!stream)
        return fail(error);
    if (!pdf.isEmpty()) {
        bool stopped = false;
        if (!ReportOutput::writePdf(*stream, pdf, nullptr, &stopped))
            return stopped ? 1 : fail(QStringLiteral("PDF yazılamadı: ") + pdf);
        return 0;
    }
    if (print) {
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return fail(QStringLiteral("Yazıcı bulunamadı."));
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return ReportOutput::print(*stream, printer, nullptr) ? 0 : 1;
    }
    // On screen without taking the focus from the program that started it; it goes before the
    // data module does.
    ReportPreview preview(std::move(stream));
    preview.setAttribute(Qt::WA_ShowWithoutActivating);
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.show();
    return app.exec();
}
