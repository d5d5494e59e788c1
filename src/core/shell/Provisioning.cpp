#include "Provisioning.h"

#include "data/AppPaths.h"
#include "data/DM.h"
#include "data/DbError.h"
#include "data/Obscure.h"
#include "data/Sql.h"

#include <QFile>

namespace zozir {

Provisioning::Result Provisioning::import(DM &dm)
{
    return import(dm, AppPaths::file(QStringLiteral("config.dll")));
}

Provisioning::Result Provisioning::import(DM &dm, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Result::NoFile;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Result::Unreadable;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    for (QString &l : lines)
        l = l.trimmed();
    while (lines.size() < 9)
        lines << QString();

    struct Line
    {
        int index;
        const char *column;
        enum { Hide, AsIs, Always } how;
    };
    // Lines 2 to 5 come already in the stored form of the message-server account.
    static const Line map[] = {
        {0, "bayi_kodu", Line::Hide},      {1, "alan3", Line::AsIs},
        {2, "alan1", Line::AsIs},          {3, "alan2", Line::AsIs},
        {4, "alan4", Line::AsIs},          {5, "test", Line::Always},
        {6, "mail_kullanici", Line::Hide}, {7, "mail_sifre", Line::Hide},
        {8, "mail_pop3", Line::Hide},
    };
    try {
        Transaction tx(dm.db());
        for (const Line &l : map) {
            const QString value = lines[l.index];
            if (value.isEmpty() && l.how != Line::Always)
                continue;
            dm.setSetting(QString::fromLatin1(l.column),
                          l.how == Line::Hide ? Obscure::accountHide(value) : value);
        }
        tx.commit();
    } catch (const DbError &) {
        return Result::Failed;
    }
    if (!QFile::remove(path)) {
        // Imported; a file that stays would only be imported again with the same values.
        return Result::Imported;
    }
    return Result::Imported;
}

} // namespace zozir
