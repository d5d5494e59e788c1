#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace zozir {

class Database;
class CallerIntake;

// Imports the calls the companion logger wrote into "telefon.dll" while the program was
// closed. Each line is "number x MM/DD HH:MM". A malformed or empty line is skipped and written
// to the import log with the reason; it never stops the other lines.
//
// Exactly once, wherever the program may be ended: the file is first moved aside under a name
// of its own ("telefon.dll.aktarim-<moment>-<n>"; the logger goes on with a new, empty
// telefon.dll), then its calls and its name (in `aktarilan_dosyalar`) are written in one
// transaction, and only then is the aside file removed. At the next start an aside file whose
// name is recorded is only finished (its skipped lines logged unless the log already names
// it, then removed); one that is not recorded is imported. Bytes the logger wrote through a
// handle it still held after the file was read become a file of their own ("…-kalan"),
// imported like the others.
class OfflineCallImport
{
public:
    struct Report
    {
        int imported = 0;
        QStringList skipped; // "line N: reason: text"
        QString error;       // a file could not be read or the database refused: nothing lost
        bool ok() const { return error.isEmpty(); }
    };

    // The points of an import where a test ends the process.
    enum class Step { MovedAside, Committed, Logged };

    OfflineCallImport(Database &dm, CallerIntake &intake) : m_dm(dm), m_intake(intake) {}

    Report run(const QString &filePath, const QString &logPath, const QDateTime &now);
    Report run(); // "telefon.dll" of the data folder, log "telefon_hatalar.log"

    // Tests: called as each step is done.
    std::function<void(Step)> onStep;

private:
    bool finish(const QString &folder, const QString &name, qint64 size, const QString &filePath,
                const QString &logPath, const QDateTime &now);
    void step(Step s)
    {
        if (onStep)
            onStep(s);
    }

    Database &m_dm;
    CallerIntake &m_intake;
};

} // namespace zozir
