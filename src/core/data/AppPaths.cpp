/*
 * Resolves where the program's data directory and database live. Each lookup takes the first
 * non-empty source: an override set by configure or a setter, then an environment variable, then a
 * default. The overrides live in function-local statics shared by every call, and reset clears
 * them. Nothing is cached, so every call re-reads its sources.
 */
#include "AppPaths.h"

#include "DatabaseAddress.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace zozir {

namespace {
QString &dataOverride()
{
    static QString s;
    return s;
}
QString &dbOverride()
{
    static QString s;
    return s;
}
} // namespace

QString AppPaths::dataDir()
{
    QString dir = dataOverride();
    if (dir.isEmpty())
        dir = qEnvironmentVariable("ZOZIR_DATA");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/zozir");
    // Creates the directory on every call and returns it absolute.
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString AppPaths::databasePath()
{
    QString path = dbOverride();
    if (path.isEmpty())
        path = qEnvironmentVariable("ZOZIR_DB");
    if (path.isEmpty())
        path = Settings::databaseAddress.value();
    // Last resort: "zurudu.db" inside the data directory.
    if (path.isEmpty())
        path = file(QStringLiteral("zurudu.db"));
    // A server address is no path.
    if (DatabaseAddress::parse(path).isServer())
        return path;
    // A relative path is resolved against the current working directory, not the data directory.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString AppPaths::file(const QString &name)
{
    return QDir(dataDir()).filePath(name);
}
void AppPaths::setDataDir(const QString &dir)
{
    dataOverride() = dir;
}
void AppPaths::setDatabasePath(const QString &path)
{
    dbOverride() = path;
}

void AppPaths::configure(const QStringList &args)
{
    // Starts after the program name and stops before the last argument, so each flag has a value.
    // A flag given twice keeps its last value.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--data"))
            setDataDir(args[i + 1]);
        else if (args[i] == QLatin1String("--db"))
            setDatabasePath(args[i + 1]);
    }
}

QString AppPaths::sharedDir()
{
    // Found relative to the executable's own directory, not the working directory.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/zozir"));
}

bool AppPaths::inBuildTree()
{
#ifdef ZOZIR_BUILD_DIR
    // The trailing slash keeps a sibling such as "build2" from matching a tree named "build".
    const QString tree = QDir::cleanPath(QStringLiteral(ZOZIR_BUILD_DIR)) + QLatin1Char('/');
    return (QDir::cleanPath(QCoreApplication::applicationDirPath()) + QLatin1Char('/'))
        .startsWith(tree);
#else
    return false;
#endif
}

void AppPaths::reset()
{
    dataOverride().clear();
    dbOverride().clear();
}

} // namespace zozir
