#include "DatabaseBackup.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace zozir {

QString DatabaseBackup::write(Database &dm, const QString &folder, const QString &name,
                              const QDateTime &when, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Yedek alınamadı: ") + why;
        return QString();
    };
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return fail(QStringLiteral("yedek klasörü oluşturulamadı (%1).").arg(folder));
    QString base = name.trimmed();
    base.replace(QLatin1Char('/'), QLatin1Char('_')); // a name, never a path
    if (base.isEmpty())
        base = QStringLiteral("zurudu");
    const QDir dir(folder);
    QString path =
        dir.filePath(base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(".db"));
    if (QFile::exists(path))
        path = dir.filePath(base + QLatin1Char('_') +
                            when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
                            QStringLiteral(".db"));
    if (QFile::exists(path))
        return fail(QStringLiteral("%1 zaten var.").arg(path));
    try {
        // One read transaction: the copy is the database as of one moment, WAL included.
        Sql::exec(dm.db(), QStringLiteral("VACUUM INTO ?"), {path});
    } catch (const DbError &e) {
        QFile::remove(path);
        return fail(e.message());
    }
    return path;
}

} // namespace zozir
