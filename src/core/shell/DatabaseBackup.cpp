/*
 * Makes a backup file of the open database. A local database is copied with VACUUM INTO, and a
 * server database is dumped by an external dump tool. write picks the file name and refuses an
 * existing one before either route runs. The dump route passes the connection to the tool through
 * a ClientOptionFile, which lives only for the dump, and fills a temporary file that is renamed on
 * success. Failures come back as an empty path with a Turkish reason in the optional error.
 */
#include "DatabaseBackup.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/OwnerOnly.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zozir {

namespace {

QString &dumpOverride()
{
    // Process-wide override of the dump tool, empty when unset.
    static QString program;
    return program;
}

// A value of an option file: quoted, so '#' and spaces are kept, with the escapes the client
// library reads back.
QString optionValue(const QString &value)
{
    // Example: the password a"b\c is written as "a\"b\\c", so quotes and backslashes survive the
    // client's reading.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The first line of what the tool said, for the operator; never the option file's contents.
QString firstLine(const QByteArray &text)
{
    // Only the first line of the trimmed standard error is kept.
    const QString all = QString::fromUtf8(text).trimmed();
    return all.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

bool ClientOptionFile::write(const QSqlDatabase &db)
{
    // QTemporaryFile makes the file readable and writable by its owner only.
    m_file = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("zozir-istemci-XXXXXX.cnf")));
    // Opening creates the file, with a unique part in place of XXXXXX in its name.
    if (!m_file->open())
        return false;
    // Rights are set explicitly as well, so the file holding the password stays readable only by
    // its owner.
    m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString text = QStringLiteral("[client]\n");
    text += QStringLiteral("host=%1\n").arg(optionValue(db.hostName()));
    // A port of 0 or less is left out, which leaves the client library its default port.
    if (db.port() > 0)
        text += QStringLiteral("port=%1\n").arg(db.port());
    text += QStringLiteral("user=%1\n").arg(optionValue(db.userName()));
    text += QStringLiteral("password=%1\n").arg(optionValue(db.password()));
    const QByteArray bytes = text.toUtf8();
    const bool ok = m_file->write(bytes) == bytes.size() && m_file->flush();
    // Closed but kept: the tool reads the file by name, and it goes away only when this object
    // releases it.
    m_file->close();
    return ok;
}

QString ClientOptionFile::argument() const
{
    // Before a successful write() there is no file, and the argument carries an empty path.
    return QStringLiteral("--defaults-extra-file=") + (m_file ? m_file->fileName() : QString());
}

ClientOptionFile::~ClientOptionFile() = default;

void DatabaseBackup::setDumpProgram(const QString &program)
{
    dumpOverride() = program;
}

QString DatabaseBackup::dumpProgram()
{
    if (!dumpOverride().isEmpty())
        return dumpOverride();
    // mariadb-dump is tried before mysqldump; the first one found on the PATH is returned as a
    // full path.
    for (const QString &name : {QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    // When neither is found, the bare name is returned, so starting it fails and the message names
    // the tool.
    return QStringLiteral("mariadb-dump");
}

// The server's database as one transaction's view, with its procedures and triggers, into
// `path`: written under a temporary name and renamed only when the tool succeeded.
static QString dumpServer(Database &dm, const QString &path)
{
    const QString partial = path + QStringLiteral(".yaziliyor");
    ClientOptionFile options;
    if (!options.write(dm.db()))
        return QStringLiteral("geçici bağlantı dosyası yazılamadı.");
    // The dump holds the customers: the owner's alone, as the database is.
    QFile::remove(partial);
    // Created empty beforehand, so the file the tool fills already exists with owner-only rights.
    OwnerOnly::createFile(partial);
    QProcess tool;
    tool.setProgram(DatabaseBackup::dumpProgram());
    // The option file must come first; "--" ends the options, so a database name starting with '-'
    // is not read as one.
    tool.setArguments(
        {options.argument(), QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
         QStringLiteral("--triggers"), QStringLiteral("--default-character-set=utf8mb4"),
         QStringLiteral("--result-file=") + partial, QStringLiteral("--"), dm.db().databaseName()});
    // Standard output is discarded: the dump goes to --result-file, and only standard error is
    // read for a reason.
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start();
    QString why;
    // Reasons are checked in order: not started, then killed or crashed, then a non-zero exit.
    // Waiting for the end has no time limit.
    if (!tool.waitForStarted())
        why = QStringLiteral("yedekleme programı (%1) bulunamadı ya da çalıştırılamadı.")
                  .arg(tool.program());
    else if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit)
        why = QStringLiteral("yedekleme programı yarıda kesildi.");
    else if (tool.exitCode() != 0)
        why = QStringLiteral("sunucu yedeği vermedi (%1).")
                  .arg(firstLine(tool.readAllStandardError()));
    // The finished dump is renamed to the final name only when every step succeeded.
    if (why.isEmpty() && !QFile::rename(partial, path))
        why = QStringLiteral("%1 yazılamadı.").arg(path);
    // Removes the partial file after a failure; after a successful rename nothing is left under
    // that name. The option file goes with options when the function returns.
    QFile::remove(partial);
    return why;
}

QString DatabaseBackup::write(Database &dm, const QString &folder, const QString &name,
                              const QDateTime &when, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Yedek alınamadı: ") + why;
        return QString();
    };
    // An empty folder is refused, so a backup never lands in the working directory.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return fail(QStringLiteral("yedek klasörü oluşturulamadı (%1).").arg(folder));
    QString base = name.trimmed();
    base.replace(QLatin1Char('/'), QLatin1Char('_')); // a name, never a path
    // Example: " / " trims to "/" and becomes "_"; a name of spaces alone trims to empty and
    // becomes "zurudu".
    if (base.isEmpty())
        base = QStringLiteral("zurudu");
    const QString ext = dm.isServer() ? QStringLiteral(".sql") : QStringLiteral(".db");
    const QDir dir(folder);
    QString path =
        dir.filePath(base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd")) + ext);
    // Example: with the name Yedek, Yedek_<yyyy-MM-dd>.db is tried first. If it exists,
    // Yedek_<yyyy-MM-dd_HH-mm-ss>.db is tried, and if that exists too the backup is refused rather
    // than overwritten.
    if (QFile::exists(path))
        path = dir.filePath(base + QLatin1Char('_') +
                            when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + ext);
    if (QFile::exists(path))
        return fail(QStringLiteral("%1 zaten var.").arg(path));
    if (dm.isServer()) {
        const QString why = dumpServer(dm, path);
        return why.isEmpty() ? path : fail(why);
    }
    try {
        // One read transaction: the copy is the database as of one moment, WAL included.
        Sql::exec(dm.db(), QStringLiteral("VACUUM INTO ?"), {path});
    } catch (const DbError &e) {
        // A partly written copy is removed, so a failed backup leaves no file.
        QFile::remove(path);
        return fail(e.message());
    }
    return path;
}

} // namespace zozir
