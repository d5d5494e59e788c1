#include "Provisioning.h"

#include "data/AppPaths.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Obscure.h"
#include "data/Sql.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zozir {

namespace {

Provisioning::Result importFile(Database &dm, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Provisioning::Result::Unreadable;
    const QByteArray bytes = file.readAll();
    file.close();
    QString text;
    if (!Provisioning::decode(bytes, &text))
        return Provisioning::Result::Unreadable;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.trimmed(); // also the carriage return of Windows line ends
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
        return Provisioning::Result::Failed;
    }
    // Imported; a file that could not be deleted would only be imported again with the same
    // values.
    QFile::remove(path);
    return Provisioning::Result::Imported;
}

} // namespace

Provisioning::Result Provisioning::import(Database &dm)
{
    return import(dm, AppPaths::file(QStringLiteral("config.dll")));
}

bool Provisioning::decode(const QByteArray &bytes, QString *text)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    *text = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    // Qt reaches Windows-1254 through ICU; without it the file stays for a program that can.
    QStringDecoder turkish("windows-1254");
    if (!turkish.isValid())
        return false;
    *text = turkish.decode(bytes);
    return !turkish.hasError();
}

Provisioning::Result Provisioning::import(Database &dm, const QString &path)
{
    const QString aside = asidePath(path);
    Result done = Result::NoFile;
    // First the file an earlier start moved aside and did not finish; it is the older one.
    if (QFileInfo(aside).isFile()) {
        done = importFile(dm, aside);
        if (done != Result::Imported) {
            QFile::rename(aside, path); // never over a newer file
            return done;
        }
    }
    const QFileInfo info(path);
    if (!info.exists())
        return done;
    if (!info.isFile() || !QFile::rename(path, aside))
        return Result::Unreadable;
    done = importFile(dm, aside);
    if (done != Result::Imported)
        QFile::rename(aside, path); // as it was; a newer file is never replaced
    return done;
}

} // namespace zozir
