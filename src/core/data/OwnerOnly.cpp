/*
 * Creates folders and files that only their owner may use, and takes group and other rights away
 * from existing files. makeFolder climbs to the first folder that exists, then creates each
 * missing level with owner read, write and execute. createFile gives a new file 0600 when it is
 * created. tighten masks an existing file's rights down to the owner's.
 */
#include "OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zozir::OwnerOnly {

namespace {
constexpr QFile::Permissions Owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

bool makeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    // The path of a root is the root itself, so this stops the climb where no parent is left.
    if (parent == clean || !makeFolder(parent))
        return false;
    // A folder that another process made in the meantime fails mkdir but still counts as made.
    return QDir().mkdir(clean, Owner) || QFileInfo(clean).isDir();
}

void createFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}

void tighten(const QString &path)
{
    const QFileInfo file(path);
    // Only files that grant the group or others something are changed. The owner's own bits are
    // kept as they were.
    if (file.isFile() && (file.permissions() & Others))
        QFile::setPermissions(path, file.permissions() & Owner);
}

} // namespace zozir::OwnerOnly
