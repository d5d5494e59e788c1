#pragma once

#include <QString>

namespace zozir {

class DM;

// The supplier's provisioning file "config.dll": nine lines that install the dealer's
// online-service settings, imported once and then deleted. Its secrets are never logged.
class Provisioning
{
public:
    enum class Result { NoFile, Imported, Unreadable, Failed };
    // Unreadable or a refused write leaves the file in place and the settings unchanged.
    static Result import(DM &dm, const QString &path);
    static Result import(DM &dm); // "config.dll" of the data folder
};

} // namespace zozir
