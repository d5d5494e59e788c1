#include "PrivateHome.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// A connection removed while a query or a copy of it is still alive: the test that did it fails
// (the program would print the same warning at every exit).
void failOnConnectionStillInUse(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    if (message.startsWith(QLatin1String("QSqlDatabasePrivate::removeDatabase")))
        ADD_FAILURE() << message.toStdString();
    if (defaultHandler)
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    // Settings, data and cache folders of this process only, never the user's own.
    zozir::test::PrivateHome home;
    QStandardPaths::setTestModeEnabled(true);
    defaultHandler = qInstallMessageHandler(failOnConnectionStillInUse);
    // Drawn documents (tickets to PDF) need fonts, hence a GUI application without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZozirTest"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
