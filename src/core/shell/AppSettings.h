#pragma once

#include <QString>

namespace zozir {

// Per-machine values that live outside the database (the program's QSettings): installed
// version, release-notes flag, backup folder and name.
namespace AppSettings {

QString builtVersion();     // this program's version
QString installedVersion(); // "Versiyon"
// Records the running version. After an update (a different version than last time) the
// release notes are due once ("oku" = "0"); a first installation starts with them read.
void noteRunningVersion();
bool releaseNotesDue(); // "oku" is "0"
void setReleaseNotesRead();

QString backupFolder(); // "Yedek"
QString backupName();   // "Yedek_adi"
void setBackup(const QString &folder, const QString &name);

} // namespace AppSettings
} // namespace zozir
