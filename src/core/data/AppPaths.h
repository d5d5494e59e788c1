#pragma once

#include <QString>

namespace zozir {

// The data folder holds what belongs to one installation beside its database: the offline
// call file, the provisioning file, photos, report files, logs and release notes.
// Default: the user's XDG data folder; the option --data and ZOZIR_DATA override it. The
// database defaults to the setting `veritabani/adres`, and when that is empty to zurudu.db
// inside the data folder; --db and ZOZIR_DB override both. It may be a server's address.
class AppPaths
{
public:
    static QString dataDir();
    static QString databasePath();
    static QString file(const QString &name); // a file of the data folder
    static void setDataDir(const QString &dir);
    static void setDatabasePath(const QString &path);
    // Reads --data DIR and --db PATH (and the environment) from the command line.
    static void configure(const QStringList &arguments);
    static void reset();

    // The program's own read-only files (report definitions, release notes) beside an installed
    // program: <bin>/../share/zozir.
    static QString sharedDir();
    // Whether the program runs from the build tree it was built in: only then does it also look
    // into the source folder, so a file an installed copy lacks is found missing, not borrowed.
    static bool inBuildTree();
};

} // namespace zozir
