#pragma once

#include <QString>

namespace zozir {

// Per-machine values that live outside the database (the program's QSettings): installed
// version, release-notes flag, backup folder and name.
namespace AppSettings {

QString builtVersion();     // this program's version
QString installedVersion(); // "Versiyon"
// Records the running version, first thing at every start, after keepToOwner(). After an
// update (a different version than last time) the release notes are due once ("oku" = "0");
// a first installation starts with them read.
void noteRunningVersion();
// The settings file holds the update server's password (guncelleme/sifre): it is made
// owner-only (0600, a folder made for it 0700) before anything is written, and an existing one
// is tightened. QSettings writes a new file with the mode of the one it replaces.
void keepToOwner();
bool releaseNotesDue(); // "oku" is "0"
void setReleaseNotesRead();
// What changed in this version: the text of "versiyon.rtf" in the data folder, which an update
// brings; without it the program's own (dist/versiyon.rtf, installed in the share folder);
// empty when neither is there.
QString releaseNotes();

QString backupFolder(); // "Yedek"
QString backupName();   // "Yedek_adi"
void setBackup(const QString &folder, const QString &name);

} // namespace AppSettings
} // namespace zozir
