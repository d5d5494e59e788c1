#pragma once

// What several window tests share: finding a window's controls by their object names, showing
// a window, and an empty database to open windows over.

#include "FakeMessages.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace zozir::test {

// The control the window named so; a missing one ends the test program with its name, so a
// renamed control reads as such instead of as a crash somewhere later.
template <class T> T *child(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named \"%s\"", window.metaObject()->className(),
               T::staticMetaObject.className(), name);
    return found;
}

inline void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

inline void click(QWidget &w, const char *name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Saves the window into the screenshot folder, when one is given.
inline void screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// A temporary data folder, the clock at 15.12.2026 11:00, recorded messages and a database
// with its tables and nothing in them.
struct BlankWorld
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> dm;
    FakeMessages messages;

    bool open()
    {
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setDataDir(dir->path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        Messages::install(&messages);
        messages.shown.clear();
        messages.answers.clear();
        dm = std::make_unique<Database>();
        return dm->open(dir->filePath(QStringLiteral("zurudu.db")));
    }
    void close()
    {
        dm.reset();
        Messages::install(nullptr);
        Clock::reset();
        AppPaths::reset();
    }
};

// An active subscriber of group "Ev" named Ayşe, at the given street.
inline void addSubscriberAt(Database &dm, int no, const QString &mahalle = {},
                            const QString &sokak = {})
{
    Sql::exec(dm.db(),
              QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif, mahalle, sokak) "
                             "VALUES (?, 'Ayşe', 'Ev', '1', ?, ?)"),
              {no, mahalle, sokak});
}

// An active subscriber of group "Ev"; `more` sets further columns or overrides these.
inline void addSubscriber(Database &dm, int no, const char *adi, const char *soyadi,
                          const QList<std::pair<const char *, const char *>> &more)
{
    QStringList cols = {"abone_no", "adi", "soyadi", "grup", "aktif"};
    QVariantList vals = {no, QString::fromUtf8(adi), QString::fromUtf8(soyadi),
                         QStringLiteral("Ev"), QStringLiteral("1")};
    for (const auto &[c, v] : more) {
        const int at = int(cols.indexOf(QLatin1String(c)));
        if (at >= 0) {
            vals[at] = QString::fromUtf8(v);
            continue;
        }
        cols << QLatin1String(c);
        vals << QString::fromUtf8(v);
    }
    Sql::exec(dm.db(),
              QStringLiteral("INSERT INTO abone (%1) VALUES (%2)")
                  .arg(cols.join(QLatin1Char(',')),
                       QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
              vals);
}

// The callers the phone, call and complaint windows look up: two with phones, one inactive,
// one without a phone.
inline void addCallers(Database &dm)
{
    addSubscriber(dm, 12, "AYŞE", "YILMAZ", {{"telefon", "02125551234"}});
    addSubscriber(dm, 27, "MEHMET", "ÖZTÜRK",
                  {{"telefon", "02164443322"}, {"telefon2", "05321112233"}});
    addSubscriber(dm, 31, "HASAN", "ÇELİK", {{"telefon", "02169998877"}, {"aktif", "0"}});
    addSubscriber(dm, 40, "FATMA", "DEMİR", {});
}

// A user with the stored password (hashed or not) and the given rights set.
inline void addUser(Database &dm, const QString &name, const QString &stored,
                    const QStringList &rights = {})
{
    QStringList cols = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre")};
    QVariantList vals = {name, stored};
    for (const QString &r : rights) {
        cols << r;
        vals << QStringLiteral("1");
    }
    Sql::exec(dm.db(),
              QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                  .arg(cols.join(QLatin1Char(',')),
                       QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
              vals);
}

// Subscriber 3 of a demo database as the money and deposit dialogs see him, without deposits.
inline void prepareAyseKaya(Database &dm)
{
    Sql::exec(dm.db(),
              QStringLiteral("UPDATE abone SET adi = 'AYŞE', soyadi = 'KAYA', "
                             "sonbakiye = 100, telefon = '02164443322' WHERE abone_no = 3"));
    Sql::exec(dm.db(), QStringLiteral("DELETE FROM emanet"));
}

// The stand-in report program: a script set as "programlar/rapor" that notes the report name
// it is started with, one per line.
class StandInReportProgram
{
public:
    bool install()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        m_started = m_dir->filePath(QStringLiteral("started.txt"));
        const QString script = m_dir->filePath(QStringLiteral("rapor.sh"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(m_started).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        QSettings().setValue(QStringLiteral("programlar/rapor"), script);
        return true;
    }
    // The report names it was started with, in order.
    QStringList started() const
    {
        QFile f(m_started);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void remove() { m_dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_started;
};

} // namespace zozir::test
