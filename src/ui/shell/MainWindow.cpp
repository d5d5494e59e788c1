/*
 * Builds the main window: an MDI area for the work windows, a toolbar of commands, and a status
 * bar with user, modem and waiting-call panels. Each toolbar command goes through addCommand,
 * which checks the session's right each time the command runs. Window commands hand a WindowId to
 * the WindowRegistry to show or run. After the first show, firstShow puts the login into the title
 * and status bar, shows the release notes once and may start an update check. Each exit path —
 * Kapat, the title bar's close, Yedek Al and Güncelle — sets m_ending before calling quit, which
 * closeEvent needs before it lets the window close.
 */
#include "MainWindow.h"

#include "DisplayText.h"
#include "WindowRegistry.h"
#include "callerid/CallerIdHost.h"
#include "callerid/SerialModemDevice.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Obscure.h"
#include "data/Settings.h"
#include "sales/MessageLog.h"
#include "shell/AppSettings.h"
#include "shell/Autostart.h"
#include "shell/DatabaseBackup.h"
#include "shell/ProcessLauncher.h"
#include "shell/Session.h"
#include "shell/SuggestionLink.h"
#include "shell/UpdateCheck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace zozir {

MainWindow::MainWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_session(session), m_windows(windows)
{
    setObjectName(QStringLiteral("MainForm"));
    resize(1024, 768);
    Autostart::registerCallLogger();
    // quit holds the function the exit paths call; by default it ends the event loop with code 0.
    quit = [] { QCoreApplication::exit(0); };
    m_update = new UpdateCheck(this);

    m_mdi = new QMdiArea(this);
    // The cash book lies maximised behind the record window: turning to another window keeps
    // that window's own size.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_mdi->setBackground(QColor(0x5b, 0x6e, 0x86));
    setCentralWidget(m_mdi);

    m_toolBar = new QToolBar(QStringLiteral("Araç Çubuğu"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // The message log's smsType flag chooses between the older and the new bulk SMS window each
    // time the command runs.
    auto sms = [this] {
        const bool older = Flags::boolean(MessageLog(m_dm.db()).smsType());
        m_windows.exec(older ? WindowId::BulkSms : WindowId::BulkSmsNew);
    };
    QAction *aboneler =
        addCommand(QStringLiteral("aboneler"), QStringLiteral("Aboneler"),
                   QStringLiteral("Abone bilgileri formunu açar."), Right::Subscribers,
                   [this] { m_windows.show(WindowId::SubscriberRecord); });
    aboneler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Openers::tag(aboneler, WindowId::SubscriberRecord);
    // "&&" shows a literal "&" in the button text instead of marking a shortcut key.
    QAction *arama = addCommand(QStringLiteral("aramaSatis"), QStringLiteral("Arama&&Satış"),
                                QStringLiteral("Arama&Satış"), {}, [this] {
                                    // The record window hides its deleted-list buttons and hands
                                    // over the number typed in it, which the desk looks up.
                                    emit callWindowOpening();
                                    m_windows.show(WindowId::CallSale);
                                });
    arama->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Openers::tag(arama, WindowId::CallSale);
    Openers::tag(addCommand(QStringLiteral("urunStok"), QStringLiteral("Ürün && Stok"),
                            QStringLiteral("Stok"), Right::Products,
                            [this] { m_windows.show(WindowId::Stock); }),
                 WindowId::Stock);
    Openers::tag(addCommand(QStringLiteral("kasa"), QStringLiteral("Kasa"), {}, Right::Cash,
                            [this] { m_windows.show(WindowId::Cash); }),
                 WindowId::Cash);
    Openers::tag(addCommand(QStringLiteral("ayarlar"), QStringLiteral("Ayarlar"),
                            QStringLiteral("Ayarlar"), Right::Settings,
                            [this] { m_windows.exec(WindowId::Settings); }),
                 WindowId::Settings);
    Openers::tag(addCommand(QStringLiteral("hatirlatmalar"), QStringLiteral("Hatırlatmalar"), {},
                            {}, [this] { m_windows.show(WindowId::Tasks); }),
                 WindowId::Tasks);
    // The SMS command is tagged with BulkSmsNew, even on runs that open the older window.
    Openers::tag(addCommand(QStringLiteral("sms"), QStringLiteral("SMS"), {}, Right::SendSms, sms),
                 WindowId::BulkSmsNew);

    // Menu items are plain actions, not addCommand commands, so no right is checked when they run.
    auto *diger = new QMenu(this);
    auto opener = [](QAction *a, WindowId id) { Openers::tag(a, id); };
    opener(diger->addAction(QStringLiteral("Personel"), this,
                            [this] { m_windows.show(WindowId::Personnel); }),
           WindowId::Personnel);
    opener(diger->addAction(QStringLiteral("Fatura Dizayn"), this,
                            [this] { m_windows.exec(WindowId::InvoiceDesign); }),
           WindowId::InvoiceDesign);
    opener(diger->addAction(QStringLiteral("Fatura Ara"), this,
                            [this] { m_windows.exec(WindowId::InvoiceSearch); }),
           WindowId::InvoiceSearch);
    opener(diger->addAction(QStringLiteral("Firma Bilgileri"), this,
                            [this] { m_windows.exec(WindowId::FirmInfo); }),
           WindowId::FirmInfo);
    // With an empty action, addCommand connects no handler; the button only opens its menu.
    addCommand(QStringLiteral("diger"), QStringLiteral("Diğer"), {}, {}, {})->setMenu(diger);

    auto *araclar = new QMenu(this);
    araclar->addAction(QStringLiteral("Yedek Al"), this, [this] { backupAndQuit(); })
        ->setObjectName(QStringLiteral("yedekAl"));
    araclar->addAction(QStringLiteral("Güncelle"), this, [this] { updateAndQuit(); });
    araclar->addAction(QStringLiteral("Cihaz Test Programı"), this,
                       [] { ProcessLauncher::start(ProcessLauncher::Program::DeviceTest); });
    araclar->addAction(QStringLiteral("Öneri / İstek"), this, [this] { openSuggestionForm(); });
    QAction *destekItem = araclar->addAction(QStringLiteral("Destek İste"), this, [] {
        ProcessLauncher::start(ProcessLauncher::Program::Support);
    });
    // The menu copy of "Destek İste" is hidden; the toolbar has its own command for it.
    destekItem->setVisible(false);
    addCommand(QStringLiteral("araclar"), QStringLiteral("Araçlar"), {}, {}, {})->setMenu(araclar);
    addCommand(QStringLiteral("destek"), QStringLiteral("Destek İste"), {}, {},
               [] { ProcessLauncher::start(ProcessLauncher::Program::Support); });

    auto *yardim = new QMenu(this);
    yardim->addAction(QStringLiteral("Yardım"), this, [this] { openHelp(); });
    yardim->addAction(QStringLiteral("İletişim"), this, [this] { showAbout(0); });
    QAction *help = addCommand(QStringLiteral("yardim"), QStringLiteral("Yardım"), {}, {},
                               [this] { openHelp(); });
    // "Yardım" runs openHelp when clicked and also carries the menu.
    help->setMenu(yardim);
    addCommand(QStringLiteral("kapat"), QStringLiteral("Kapat"), {}, {},
               [this] { exitProcedure(); });

    // Menu buttons: "Diğer" and "Araçlar" open their lists; "Yardım" opens the help and keeps
    // its list on the arrow.
    for (const char *name : {"diger", "araclar", "yardim"}) {
        // widgetForAction gives the tool button made for each command; the null check skips a
        // command that has none.
        auto *button = qobject_cast<QToolButton *>(
            m_toolBar->widgetForAction(command(QString::fromLatin1(name))));
        if (button)
            button->setPopupMode(QLatin1String(name) == QLatin1String("yardim")
                                     ? QToolButton::MenuButtonPopup
                                     : QToolButton::InstantPopup);
    }

    statusBar()->setObjectName(QStringLiteral("SBar"));
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        // Four panels: the first two at least 180 px wide, the others 100. Panel 0 gets the user
        // name in applyLogin.
        m_panels[i]->setMinimumWidth(i < 2 ? 180 : 100);
        m_panels[i]->setObjectName(QStringLiteral("SBar%1").arg(i));
        // Permanent: the hints of the toolbar show beside the panels, never over them.
        statusBar()->addPermanentWidget(m_panels[i]);
    }
    // The modem's state stays in sight: a message in the status bar gives way to the next
    // toolbar hint.
    m_modemState = new QLabel(this);
    m_modemState->setObjectName(QStringLiteral("modemDurumu"));
    statusBar()->addPermanentWidget(m_modemState);
    // The modem label stays hidden until showModemState reports a modem.
    m_modemState->hide();
    m_waitingCalls = new QLabel(this);
    m_waitingCalls->setObjectName(QStringLiteral("bekleyenAramalar"));
    m_waitingCalls->setStyleSheet(QStringLiteral("color: #b00000;"));
    statusBar()->addPermanentWidget(m_waitingCalls);
    m_waitingCalls->hide();
    connect(m_update, &UpdateCheck::finished, this, [](int newer) {
        // Only a positive count of newer versions gives a warning; 0 or less stays silent.
        if (newer > 0)
            Messages::instance().warning(QStringLiteral("Uyarı"),
                                         QStringLiteral("Yeni güncellemeler var."));
    });
}

QAction *MainWindow::addCommand(const QString &name, const QString &caption, const QString &hint,
                                std::optional<Right> right, std::function<void()> action)
{
    // A separator goes between commands but not before the first one.
    if (!m_toolBar->actions().isEmpty())
        m_toolBar->addSeparator();
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    // With an empty hint the action gets neither a tooltip nor a status tip.
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    // The right is checked when the command is triggered, not when it is built; an empty right
    // lets anyone run it.
    if (action)
        connect(a, &QAction::triggered, this, [this, right, action] {
            // A command without its right does nothing, and says nothing.
            if (right && !m_session.can(*right))
                return;
            action();
        });
    m_toolBar->addAction(a);
    return a;
}

QAction *MainWindow::command(const QString &objectName) const
{
    // The toolbar actions are searched by object name; nullptr comes back when none matches.
    for (QAction *a : m_toolBar->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

void MainWindow::applyLogin()
{
    // With program P, customer 123 and firm F, the title reads "P [123-F]".
    const QString program = programTitle(m_dm.setting(QStringLiteral("prg_adi")).toString());
    const QString customer = Obscure::dealerShow(m_dm.setting(QStringLiteral("alan5")).toString());
    const QString firm = Obscure::dealerShow(m_dm.setting(QStringLiteral("bayi_adi")).toString());
    setWindowTitle(program + QStringLiteral(" [") + customer + QLatin1Char('-') + firm +
                   QLatin1Char(']'));
    m_panels[0]->setText(QStringLiteral("Kullanıcı : ") + m_session.loginName());
}

void MainWindow::watchModem(CallerIdHost &host)
{
    connect(&host, &CallerIdHost::modemStateChanged, this, &MainWindow::showModemState);
    // The signal is connected first. The current state is shown at once only for a modem that is
    // running; otherwise the label stays hidden until a change is reported.
    if (const SerialModemDevice *modem = host.modem(); modem && modem->isRunning())
        showModemState(modem->isConnected(), {});
}

void MainWindow::showModemState(bool connected, const QString &text)
{
    if (!connected && text.isEmpty()) {
        // No modem in use any more (switched off in the settings).
        m_modemState->hide();
        m_modemState->clear();
        // The status bar message is cleared only if it is still the modem's own, so another
        // message is kept.
        if (!m_modemMessage.isEmpty() && statusBar()->currentMessage() == m_modemMessage)
            statusBar()->clearMessage();
        m_modemMessage.clear();
        return;
    }
    m_modemState->setText(connected ? QStringLiteral("Modem: bağlı")
                                    : QStringLiteral("Modem: bağlantı yok"));
    // The label turns red while the modem is not connected.
    m_modemState->setStyleSheet(connected ? QString() : QStringLiteral("color: #b00000;"));
    m_modemState->show();
    if (!text.isEmpty()) {
        // The text is remembered so a later switch-off can clear exactly this message. A timeout
        // of 0 keeps a loss shown until replaced; a return shows for 15 s.
        m_modemMessage = text;
        // A loss stays until the modem is back; the return is news for a while.
        statusBar()->showMessage(text, connected ? 15000 : 0);
    }
}

void MainWindow::showWaitingCalls(int count, const QString &why)
{
    // A count of 0 hides the label and clears it; the reason is set as the tooltip in every case.
    m_waitingCalls->setVisible(count > 0);
    m_waitingCalls->setText(count > 0 ? QStringLiteral("%1 arama yazılmayı bekliyor").arg(count)
                                      : QString());
    m_waitingCalls->setToolTip(why);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_shown makes firstShow run only on the first show, not on later ones.
    if (m_shown)
        return;
    m_shown = true;
    // After the frame is on screen: the release notes are a modal box over it.
    QTimer::singleShot(0, this, [this] { firstShow(); });
}

void MainWindow::firstShow()
{
    applyLogin();
    if (AppSettings::releaseNotesDue()) {
        showAbout(1);
        AppSettings::setReleaseNotesRead();
    }
    // The update check starts only when the g_kontrol setting is on and Clock::now gives an hour
    // before 10.
    if (Flags::on(m_dm.setting(QStringLiteral("g_kontrol"))) && Clock::now().time().hour() < 10)
        m_update->start(UpdateCheck::fromSettings(), AppSettings::installedVersion());
}

void MainWindow::showAbout(int page)
{
    // "İletişim" asks for page 0 and the release notes for page 1.
    emit aboutRequested(page);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The title bar's close runs the exit procedure instead.
    if (m_ending) {
        event->accept();
        return;
    }
    // The close is refused here. If exitProcedure is confirmed, it sets m_ending and calls quit
    // itself.
    event->ignore();
    exitProcedure();
}

bool MainWindow::backup(QStringList programArguments)
{
    // A backup helper that starts counts as done. One that is configured but does not start also
    // gives true, without the program's own copy.
    if (ProcessLauncher::start(ProcessLauncher::Program::Backup, programArguments))
        return true;
    if (!ProcessLauncher::command(ProcessLauncher::Program::Backup).isEmpty())
        return true; // configured but missing: like any helper, it does nothing
    // No backup program: the program keeps a dated copy of the database itself.
    QString folder = AppSettings::backupFolder();
    // With no backup folder set, "yedek" under the application paths is used.
    if (folder.isEmpty())
        folder = AppPaths::file(QStringLiteral("yedek"));
    QString error;
    // An empty path from DatabaseBackup::write means no copy was made; its error text is shown and
    // false is returned.
    if (DatabaseBackup::write(m_dm, folder, AppSettings::backupName(), Clock::now(), &error)
            .isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"), error);
        return false;
    }
    return true;
}

bool MainWindow::exitProcedure()
{
    // A "no" returns false and the window stays open.
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Program kapatılacaktır. Emin misiniz ?\n"
                                                      "Düzenli olarak yedek almayı unutmayınız.")))
        return false;
    // When the yedek setting is on, a backup runs with the exit arguments. Its result is not
    // checked, so the program closes even if the copy fails.
    if (Flags::on(m_dm.setting(QStringLiteral("yedek"))))
        backup({QStringLiteral("-u"), QStringLiteral("WC"), QStringLiteral("-x")});
    // Calls go on being logged into the offline call file while the program is closed.
    ProcessLauncher::start(ProcessLauncher::Program::CallLogger);
    // m_ending is set before quit so the close that follows is accepted by closeEvent.
    m_ending = true;
    quit();
    return true;
}

void MainWindow::backupAndQuit()
{
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Program kapatılacaktır. Emin misiniz ?")))
        return;
    if (!backup({QStringLiteral("-e"), QStringLiteral("TS"), QStringLiteral("-y")}))
        return; // the copy failed: the program stays open with the message shown
    m_ending = true;
    quit();
}

void MainWindow::updateAndQuit()
{
    // With no update command configured, nothing happens and nothing is asked.
    if (ProcessLauncher::command(ProcessLauncher::Program::Update).isEmpty())
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Güncelleme için program kapatılacaktır. Emin misiniz ?")))
        return;
    const QString customer = Obscure::dealerShow(m_dm.setting(QStringLiteral("alan5")).toString());
    // The customer number is passed among the update program's arguments.
    ProcessLauncher::start(ProcessLauncher::Program::Update,
                           {QStringLiteral("vavov_uzo"), customer, QStringLiteral("601")});
    m_ending = true;
    quit();
}

void MainWindow::openSuggestionForm()
{
    const QSqlRecord a = m_dm.adminRow();
    SuggestionLink::Dealer d;
    // Each dealer field except the city goes through Obscure::dealerShow before it enters the
    // link.
    d.customerNo = Obscure::dealerShow(a.value(QStringLiteral("alan5")).toString());
    d.contact = Obscure::dealerShow(a.value(QStringLiteral("bayi_yetkili")).toString());
    d.firm = Obscure::dealerShow(a.value(QStringLiteral("bayi_adi")).toString());
    d.phone = Obscure::dealerShow(a.value(QStringLiteral("bayi_tel")).toString());
    d.city = a.value(QStringLiteral("bayi_il")).toString();
    const QUrl url = SuggestionLink::url(Settings::Contact::webSite.value(), d);
    // An invalid link opens nothing, and nothing is said.
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void MainWindow::openHelp()
{
    // A help program that starts ends it here. Otherwise the first of yardim.html and yardim.pdf
    // that exists is opened; with neither present, nothing happens.
    if (ProcessLauncher::start(ProcessLauncher::Program::Help))
        return;
    for (const char *name : {"yardim.html", "yardim.pdf"}) {
        const QString path = AppPaths::file(QString::fromLatin1(name));
        if (QFile::exists(path)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
}

} // namespace zozir
