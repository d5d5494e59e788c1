#pragma once

#include <QString>

namespace zozir {

class Database;

// The supplier's provisioning file "config.dll": nine lines that install the dealer's
// online-service settings, imported once and then deleted. Its secrets are never logged.
// The file is UTF-8, or Windows-1254 (Turkish Windows) when its bytes are not valid UTF-8.
// It is moved aside ("config.dll.aktariliyor") while it is imported and deleted only after the
// settings are committed, so what is deleted is exactly what was imported, and a newer file the
// supplier drops meanwhile waits for the next start. An aside file left by a start that ended
// early is imported first.
class Provisioning
{
public:
    enum class Result { NoFile, Imported, Unreadable, Failed };
    // Unreadable or a refused write leaves the file as it was and the settings unchanged.
    static Result import(Database &dm, const QString &path);
    static Result import(Database &dm); // "config.dll" of the data folder

    // The file's text: UTF-8 when the bytes are valid UTF-8, else Windows-1254; false when
    // neither decoder can read them.
    static bool decode(const QByteArray &bytes, QString *text);
    static QString asidePath(const QString &path) { return path + QStringLiteral(".aktariliyor"); }
};

} // namespace zozir
