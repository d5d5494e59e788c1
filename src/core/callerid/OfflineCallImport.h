#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zozir {

class DM;
class CallerIntake;

// Imports the calls the companion logger wrote into "telefon.dll" while the program was
// closed. Each line is "number x MM/DD HH:MM". All good lines go into the call log in one
// transaction; only then is the file emptied. A malformed or empty line is skipped and written
// to the import log with the reason; it never stops the other lines.
class OfflineCallImport
{
public:
    struct Report
    {
        int imported = 0;
        QStringList skipped; // "line N: reason: text"
        QString error;       // the file could not be read or the database refused: nothing done
        bool ok() const { return error.isEmpty(); }
    };

    OfflineCallImport(DM &dm, CallerIntake &intake) : m_dm(dm), m_intake(intake) {}

    Report run(const QString &filePath, const QString &logPath, const QDateTime &now);
    Report run(); // "telefon.dll" of the data folder, log "telefon_hatalar.log"

private:
    DM &m_dm;
    CallerIntake &m_intake;
};

} // namespace zozir
