#pragma once

#include <QString>

namespace zozir::OwnerOnly {

// Files that hold customers, password hashes or the update server's password are the owner's
// alone, whatever the umask: folders made for them 0700, files 0600.

// Makes the folder and any missing parents above it owner-only; folders that exist are left as
// they are. False when it cannot be made.
bool makeFolder(const QString &folder);
// Creates the file empty and owner-only when it does not exist yet.
void createFile(const QString &path);
// Takes away what the group and others may do with an existing file.
void tighten(const QString &path);

} // namespace zozir::OwnerOnly
