/*
 * Hands a report either to a separate report program or to a viewer inside this process.
 * setSubscriber fills the table `rapor` with the report's parameters. start then launches the
 * report program detached, passing the same database path and data folder, so it reads what this
 * program wrote. view forwards to the callback that setViewer stored in a function-local static,
 * and shows nothing while none is stored.
 */
#include "ReportHandover.h"

#include "data/AppPaths.h"
#include "data/Messages.h"
#include "data/Settings.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zozir {

void ReportHandover::setSubscriber(int aboneNo, const QString &from, const QString &to) const
{
    // An empty `rapor` gets one row first, because the UPDATEs below only change rows that exist;
    // the placeholder '-1' is overwritten at once.
    if (Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM rapor")).toInt() == 0)
        Sql::exec(m_db, QStringLiteral("INSERT INTO rapor (abone_no) VALUES ('-1')"));
    // The stored period is kept only when both dates are empty; if either is given, both columns
    // are written, an empty one as empty text.
    if (from.isEmpty() && to.isEmpty())
        Sql::exec(m_db, QStringLiteral("UPDATE rapor SET abone_no = ?"),
                  {QString::number(aboneNo)});
    else
        Sql::exec(m_db,
                  QStringLiteral("UPDATE rapor SET abone_no = ?, basla_tarih = ?, bitis_tarih = ?"),
                  {QString::number(aboneNo), from, to});
}

QString ReportHandover::program()
{
    // A configured command is used even when it names nothing runnable; start then warns that it
    // could not be started.
    const QString configured = Settings::Programs::report.value().trimmed();
    if (!configured.isEmpty())
        return configured;
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zozir-rapor"));
    // Empty when nothing executable sits beside this program, which start turns into the "not
    // found" warning.
    return QFileInfo(beside).isExecutable() ? beside : QString();
}

bool ReportHandover::start(const QString &reportName)
{
    // Splitting lets the configured value carry its own arguments: "python3 rapor.py" runs
    // "python3" with "rapor.py", then the report name and the --db and --data pairs.
    const QStringList parts = QProcess::splitCommand(program());
    if (parts.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Rapor programı bulunamadı."));
        return false;
    }
    // The report program reads the same database and data folder as this program.
    QStringList args = parts.mid(1) + QStringList{reportName};
    args << QStringLiteral("--db") << AppPaths::databasePath() << QStringLiteral("--data")
         << AppPaths::dataDir();
    if (QProcess::startDetached(parts.first(), args))
        return true;
    Messages::instance().warning(QStringLiteral("Dikkat"),
                                 QStringLiteral("Rapor programı başlatılamadı: ") + parts.first());
    return false;
}

namespace {
// A function-local static is built on first use, so setViewer and view never touch it before it
// exists.
ReportHandover::Viewer &installedViewer()
{
    static ReportHandover::Viewer v;
    return v;
}
} // namespace

void ReportHandover::setViewer(Viewer viewer)
{
    installedViewer() = std::move(viewer);
}

bool ReportHandover::view(const QString &title, const QString &sql, const QString &reportFile)
{
    // An empty std::function means no viewer was installed; false tells the caller nothing was
    // shown.
    if (!installedViewer())
        return false;
    installedViewer()(title, sql, reportFile);
    return true;
}

} // namespace zozir
