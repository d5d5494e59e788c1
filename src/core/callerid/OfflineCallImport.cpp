#include "OfflineCallImport.h"

#include "CallerIdDevice.h"
#include "CallerIdHost.h"
#include "CallerIntake.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/DM.h"
#include "data/DbError.h"
#include "data/Sql.h"

#include <QFile>
#include <QTextStream>

namespace zozir {

OfflineCallImport::Report OfflineCallImport::run()
{
    return run(AppPaths::file(QStringLiteral("telefon.dll")),
               AppPaths::file(QStringLiteral("telefon_hatalar.log")), Clock::now());
}

OfflineCallImport::Report OfflineCallImport::run(const QString &filePath, const QString &logPath,
                                                 const QDateTime &now)
{
    Report report;
    QFile file(filePath);
    if (!file.exists())
        return report; // nothing was logged while the program was closed
    if (!file.open(QIODevice::ReadOnly)) {
        report.error =
            QStringLiteral("Arama dosyası okunamadı: %1 (%2)").arg(filePath, file.errorString());
        return report;
    }
    const QByteArray content = file.readAll();
    file.close();

    std::vector<CallInput> calls;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the end of the last line
        auto skip = [&](const QString &reason) {
            report.skipped << QStringLiteral("satır %1: %2: \"%3\"").arg(i + 1).arg(reason, line);
        };
        if (line.trimmed().isEmpty()) {
            skip(QStringLiteral("boş satır"));
            continue;
        }
        const int x = int(line.indexOf(QLatin1Char('x')));
        DeviceCall call;
        call.kind = DeviceCall::Kind::MultiLine;
        call.number = x < 0 ? QString() : line.left(x + 1).trimmed();
        call.dateTime = x < 0 ? line.trimmed() : line.mid(x + 1).trimmed();
        bool dateOk = false;
        const CallInput in = CallerIdHost::toInput(call, now, &dateOk);
        if (!dateOk) {
            skip(QStringLiteral("tarih-saat okunamadı"));
            continue;
        }
        calls.push_back(in);
    }

    try {
        Transaction tx(m_dm.db());
        for (const CallInput &c : calls)
            m_intake.log(c);
        tx.commit();
    } catch (const DbError &e) {
        report.error =
            QStringLiteral("Aramalar kaydedilemedi, dosya olduğu gibi bırakıldı: ") + e.message();
        return report;
    }
    report.imported = int(calls.size());

    // Empty the file, keeping whatever the logger may have appended after it was read.
    QByteArray rest;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray now2 = file.readAll();
        file.close();
        if (now2.startsWith(content))
            rest = now2.mid(content.size());
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rest) != rest.size()) {
        report.error = QStringLiteral("Arama dosyası boşaltılamadı: ") + file.errorString();
    }
    file.close();

    if (!report.skipped.isEmpty()) {
        QFile log(logPath);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&log);
            for (const QString &s : report.skipped)
                out << now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) << ' ' << filePath << ' '
                    << s << '\n';
        }
        for (const QString &s : report.skipped)
            qWarning().noquote() << "telefon.dll" << s;
    }
    if (report.imported > 0)
        m_dm.refreshTodaysCalls();
    return report;
}

} // namespace zozir
