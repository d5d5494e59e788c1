#pragma once

#include "shell/Rights.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

namespace zozir {

class CallerIdHost;
class Database;
class Session;
class UpdateCheck;
class WindowRegistry;

// The main frame: an MDI area for the program's windows, the toolbar `ToolBar2` that opens the
// subsystems (each command checks its right when it starts and does nothing without it), the
// status bar `SBar`, and the exit procedure.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdi; }
    QAction *command(const QString &objectName) const;
    QLabel *statusPanel(int i) const { return m_panels[i]; }
    // Follows the serial modem of the caller-ID devices: its state in the "Modem: ..." panel at
    // the end of the status bar (hidden while no modem is in use), its losses and returns as
    // status-bar messages. Made once, before or after the devices start.
    void watchModem(CallerIdHost &host);
    void showModemState(bool connected, const QString &text);
    // Calls kept while the database could not take them: "N arama yazılmayı bekliyor" in red at
    // the end of the status bar, with the reason as its hint; hidden when none waits.
    void showWaitingCalls(int count, const QString &why);

    // Title "prg_adi [customer no-firm]" and the user's panel; after the login.
    void applyLogin();
    // The exit question and, on Evet, backup, companion call logger and the end of the run.
    // Answers whether the program is ending.
    bool exitProcedure();
    void backupAndQuit();
    void updateAndQuit();
    void openSuggestionForm();
    void openHelp();
    void showAbout(int page);

    // Where the end of the run goes (tests replace it).
    std::function<void()> quit;

signals:
    // "Arama&Satış" is about to bring the desk up.
    void callWindowOpening();
    // The about box's page: 0 the program, 1 the release notes.
    void aboutRequested(int page);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QAction *addCommand(const QString &name, const QString &caption, const QString &hint,
                        std::optional<Right> right, std::function<void()> action);
    bool backup(QStringList programArguments);
    void firstShow();

    Database &m_dm;
    Session &m_session;
    WindowRegistry &m_windows;
    QMdiArea *m_mdi;
    QToolBar *m_toolBar;
    QLabel *m_panels[4];
    QLabel *m_modemState;
    QLabel *m_waitingCalls;
    QString m_modemMessage; // the last modem message put in the status bar
    UpdateCheck *m_update;
    bool m_shown = false;
    bool m_ending = false;
};

} // namespace zozir
