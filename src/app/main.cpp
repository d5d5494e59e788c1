/*
 * Entry point of the desktop program: it reads the command line and then prints help or the
 * version, copies one database into another (--tasi), creates a demo database, or starts the
 * windowed program. The windowed path opens the database, asking for a server password when
 * needed, then builds the session, the main window and the caller-ID intake and host, and logs in.
 * After that it registers and creates the windows and either saves pictures of them and exits, or
 * runs the event loop. serverPassword and readHidden are shared by the copy and the windowed
 * start. The message sink installed after QApplication is removed again before the picture and
 * normal exits.
 */
#include "app/ProgramWindows.h"
#include "callerid/CallFollower.h"
#include "callerid/CallList.h"
#include "callerid/CallerIdHost.h"
#include "callerid/CallerIntake.h"
#include "cash/AccountTransferDialog.h"
#include "cash/CashReportWindow.h"
#include "cash/CashWindow.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/OrderState.h"
#include "data/Settings.h"
#include "demo/DemoData.h"
#include "exchange/VehicleExchangeWorkers.h"
#include "invoices/InvoiceIssueDialog.h"
#include "invoices/InvoicePreviewDialog.h"
#include "invoices/InvoiceSearchDialog.h"
#include "invoices/Invoices.h"
#include "messaging/BulkSmsWindow.h"
#include "messaging/SmsReportWindow.h"
#include "messaging/SmsSendDialog.h"
#include "reports/ReportPreview.h"
#include "reports/StockReportWindow.h"
#include "sales/CallSaleWindow.h"
#include "sales/SalesLineModel.h"
#include "sales/StockWarningDialog.h"
#include "sales/VehicleNotifyDialog.h"
#include "shell/AboutDialog.h"
#include "shell/AppSettings.h"
#include "shell/DatabaseLocationDialog.h"
#include "shell/FirstAdministratorDialog.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/MessageBoxMessages.h"
#include "shell/Provisioning.h"
#include "shell/Session.h"
#include "shell/ServerLogin.h"
#include "shell/SettingsDialog.h"
#include "shell/TurkishQt.h"
#include "shell/WindowRegistry.h"
#include "stock/StockWindow.h"
#include "subscribers/CallerCardWindow.h"
#include "subscribers/CallerCards.h"
#include "subscribers/FirmPickerDialog.h"
#include "subscribers/SubscriberImportWindow.h"
#include "subscribers/SubscriberPrints.h"
#include "subscribers/SubscriberRegister.h"
#include "tasks/PersonnelWindow.h"
#include "tasks/ReminderDialog.h"
#include "tasks/TaskEntryDialog.h"
#include "tasks/TasksWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <tuple>
#include <unistd.h>

using namespace zozir;

// Printed to stdout for --help or -h, before anything else is set up.
static const char *const Usage =
    "Kullanım: zozir [--db VERİTABANI] [--data KLASÖR] [--demo] [--screenshot KLASÖR]\n"
    "       zozir --tasi KAYNAK HEDEF\n"
    "  --db VERİTABANI     veritabanı dosyası ya da sunucu adresi\n"
    "                      mariadb://KULLANICI@SUNUCU[:PORT]/VERITABANI (ZOZIR_DB; varsayılan:\n"
    "                      ayarlardaki adres, o da boşsa veri klasöründe zurudu.db)\n"
    "  --tasi KAYNAK HEDEF bir veritabanını boş bir veritabanına taşır: dosyadan sunucuya ya da\n"
    "                      sunucudan yeni bir dosyaya (ikisi de dosya yolu ya da mariadb://...)\n"
    "  --data KLASÖR       veri klasörü (ZOZIR_DATA; varsayılan: ~/.local/share/zozir)\n"
    "  --demo              örnek verilerle yeni bir veritabanı oluşturur ve programı onunla açar\n"
    "  --screenshot KLASÖR ana pencere, giriş, hakkında ve ayarlar pencerelerinin resimlerini\n"
    "                      PNG olarak yazar ve çıkar (ekran gerekmez)\n"
    "  --version           sürümü ve sürüm notlarını yazar\n";

// Any of three variables counts as a screen. QT_QPA_PLATFORM is one of them, so once main sets it
// to offscreen for a picture run, this returns true from then on.
static bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// A line typed on the terminal without showing it.
static QString readHidden(const QString &prompt)
{
    // The prompt goes to stderr so stdout stays free for the program's own output.
    std::fprintf(stderr, "%s", qPrintable(prompt));
    std::fflush(stderr);
    termios old{};
    // Echo is turned off only when stdin is a terminal whose attributes can be read. Piped input
    // is read plainly.
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        // Only ECHO is cleared; line editing and the other local flags stay as they were.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        // The saved attributes come back, and a newline is written because the Enter key was not
        // echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fputc('\n', stderr);
    }
    // A trailing \r from CRLF input is stripped so it doesn't become part of the password. At end
    // of input getline leaves the line empty, so an empty string is returned.
    return QString::fromLocal8Bit(line).remove(QLatin1Char('\r'));
}

// A server's password: from ZOZIR_DB_PASSWORD or the credential store, else asked (a dialog
// with a display, the terminal without one), and kept in the store when the operator says so.
// None when the operator gave up.
static std::optional<QString> serverPassword(const DatabaseAddress &address, bool display,
                                             bool askEvenIfKnown = false)
{
    // A stored or environment password is used unless askEvenIfKnown is set, which main sets after
    // the server refused the known one.
    if (!askEvenIfKnown)
        if (const std::optional<QString> known = ServerLogin::known(address))
            return known;
    // With a screen the dialog asks. Cancelling returns none, and the password is stored only when
    // the dialog's remember option is set.
    if (display) {
        ServerPasswordDialog ask(address);
        if (ask.exec() != QDialog::Accepted)
            return std::nullopt;
        if (ask.remember())
            ServerLogin::remember(address, ask.password());
        return ask.password();
    }
    // Without a screen or a terminal there is no one to ask, so this prints a message and returns
    // none.
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s için parola bilinmiyor (ZOZIR_DB_PASSWORD ya da anahtarlık).\n",
                     qPrintable(address.text()));
        return std::nullopt;
    }
    const QString password = readHidden(QStringLiteral("%1 için parola: ").arg(address.text()));
    // Only an answer beginning with e or E stores the password. An empty answer, the default H,
    // does not.
    const QString keep = readHidden(QStringLiteral("Parolayı hatırla? (e/H): ")).trimmed();
    if (keep.startsWith(QLatin1Char('e'), Qt::CaseInsensitive))
        ServerLogin::remember(address, password);
    return password;
}

// `zozir --tasi KAYNAK HEDEF`: the copy with a bar (a window with a display, a line on the
// terminal without), then the per-table report. 0 when every table arrived whole.
static int copyDatabase(int argc, char **argv, const QString &from, const QString &to)
{
    const bool display = hasDisplay();
    std::unique_ptr<QCoreApplication> app;
    // QApplication, which widgets need, is made only with a screen; otherwise a QCoreApplication
    // is enough for the copy.
    if (display) {
        app = std::make_unique<QApplication>(argc, argv);
        installTurkishQt();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Every failure goes to stderr, with a warning box as well when there is a screen. It returns
    // the exit code 1.
    auto failed = [display](const QString &why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        if (display)
            QMessageBox::warning(nullptr, QStringLiteral("Veritabanı Taşıma"), why);
        return 1;
    };
    // Both endpoints start with an empty password; only server addresses get one in the loop
    // below.
    DatabaseCopy::Endpoint source{from, {}}, target{to, {}};
    std::optional<QString> sourceKey;
    // The source is handled before the target, so by the time the target is reached sourceKey
    // holds the source's key when the source is a server.
    for (DatabaseCopy::Endpoint *end : {&source, &target}) {
        const DatabaseAddress a = DatabaseAddress::parse(end->location);
        // An address that doesn't parse ends the copy with the parser's error text.
        if (!a.isValid())
            return failed(a.error);
        if (!a.isServer())
            continue;
        // The same server and user on both sides: asked once.
        if (end == &target && sourceKey && *sourceKey == a.secretKey()) {
            // Same secretKey as the source: the source's password is reused and the operator is
            // not asked a second time.
            target.password = source.password;
            continue;
        }
        const std::optional<QString> password = serverPassword(a, display);
        // The operator gave up, so the copy ends with 1 and no further message.
        if (!password)
            return 1;
        end->password = *password;
        if (end == &source)
            sourceKey = a.secretKey();
    }
    std::unique_ptr<QProgressDialog> bar;
    if (display) {
        bar = std::make_unique<QProgressDialog>();
        bar->setWindowTitle(QStringLiteral("Veritabanı Taşıma"));
        // No cancel button; the bar counts in permille, from 0 to 1000.
        bar->setCancelButton(nullptr);
        bar->setRange(0, 1000);
        bar->setMinimumDuration(0);
        bar->setMinimumWidth(420);
        bar->show();
    }
    int shown = -1;
    QString shownTable;
    const DatabaseCopy::Result r = DatabaseCopy::copy(
        source, target, [&](const QString &table, qint64 done, qint64 total) {
            // Progress in permille. For example, 250 of 1000 rows gives 250, and a table with
            // total 0 shows as 1000, complete.
            const int permille = total > 0 ? int(done * 1000 / total) : 1000;
            // The display is redrawn only when the table changes or the whole percent (permille /
            // 10) moves. For example, 253 and then 258 are both 25% on the same table, so the
            // second call returns early. shownTable starts empty, so the first call always draws.
            if (table == shownTable && permille / 10 == shown / 10)
                return;
            shown = permille;
            shownTable = table;
            const QString label = QStringLiteral("%1: %2 / %3 satır").arg(table).arg(done).arg(total);
            if (bar) {
                bar->setLabelText(label);
                bar->setValue(permille);
                // The copy blocks this thread, so events are processed here to let the dialog
                // repaint.
                QCoreApplication::processEvents();
            } else {
                // A 20-character bar with one # per 50 permille. For example, 500 gives 10 # and
                // 10 -. \r rewrites the same terminal line, and %-48s pads the label so a shorter
                // one covers a longer previous one.
                const int filled = permille / 50;
                std::fprintf(stderr, "\r[%s%s] %-48s", std::string(size_t(filled), '#').c_str(),
                             std::string(size_t(20 - filled), '-').c_str(), qPrintable(label));
                std::fflush(stderr);
            }
        });
    if (bar)
        bar->hide();
    else
        std::fputc('\n', stderr);
    if (!r.ok)
        return failed(r.error);
    // The first line is the heading, the rest is the per-table report. The box shows the heading
    // and puts the report in its details.
    const QString summary = QStringLiteral("Taşıma tamamlandı: %1 → %2\n%3")
                                .arg(DatabaseAddress::parse(from).text(),
                                     DatabaseAddress::parse(to).text(), r.summary());
    std::printf("%s\n", qPrintable(summary));
    if (display) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Veritabanı Taşıma"),
                        summary.section(QLatin1Char('\n'), 0, 0));
        box.setDetailedText(r.summary());
        box.exec();
    }
    return 0;
}

// Creates the demo database at the chosen path; an existing file is never overwritten.
static int createDemo(const QString &path)
{
    // A server address is refused; the demo is written only to a file.
    if (DatabaseAddress::parse(path).isServer()) {
        std::fprintf(stderr, "Örnek veritabanı yalnız bir dosyaya oluşturulur: --demo --db YOL\n");
        return 1;
    }
    // An existing file is left untouched and nothing is written.
    if (QFile::exists(path)) {
        std::fprintf(stderr,
                     "Bu dosya zaten var, örnek veri yazılmadı: %s\n"
                     "Başka bir dosya için: zozir --demo --db YOL\n",
                     qPrintable(path));
        return 1;
    }
    Database dm;
    QString error;
    if (!dm.open(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    try {
        DemoData::Options o;
        o.ordersToday = 16;
        o.year = true;
        // create returns the demo user's password, which is printed with the user name "demo".
        const QString password = DemoData::create(dm.db(), o);
        std::printf("Örnek veritabanı oluşturuldu: %s\n"
                    "Kullanıcı adı: demo\nŞifre: %s\n",
                    qPrintable(path), qPrintable(password));
    } catch (const DbError &e) {
        // A DbError from writing the demo data is reported and the exit code is 1.
        std::fprintf(stderr, "Örnek veriler yazılamadı: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

static QString optionValue(const QStringList &args, const QString &name)
{
    // The argument after name, or an empty string when the option is missing or is the last
    // argument. An empty result means "not given" to every caller.
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// The pictures' files, named after the caption of the window they show (a page of a window
// after its caption and the page's): the caption kept as the dealer reads it, without the
// characters a file name cannot hold, and made unique in the folder.
class ShotFiles
{
public:
    explicit ShotFiles(const QString &folder) : m_folder(folder) {}
    // Example: caption "Kasa: Rapor" gives "Kasa_ Rapor.png". Whitespace is collapsed first,
    // control characters and /\:*?"<>| become _, and trailing dots and spaces are cut. An empty
    // result becomes "Pencere", and a name already handed out gets " (2)", " (3)" and so on. Only
    // names given during this run are checked, not files already in the folder.
    QString operator()(const QString &caption, const QString &page = {})
    {
        const QString whole = page.isEmpty() ? caption : caption + QStringLiteral(" - ") + page;
        QString name;
        for (const QChar c : whole.simplified())
            name += c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'_') : c;
        while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        if (name.isEmpty())
            name = QStringLiteral("Pencere");
        QString unique = name;
        for (int n = 2; m_used.contains(unique); ++n)
            unique = name + QStringLiteral(" (%1)").arg(n);
        m_used.insert(unique);
        return m_folder + QLatin1Char('/') + unique + QStringLiteral(".png");
    }

private:
    QString m_folder;
    // Every name returned so far, which is what makes the numbering above work.
    QSet<QString> m_used;
};

// Renders the main windows to PNG files, as a dealer would see them.
static int screenshots(const QString &folder, MainWindow &main, WindowRegistry &windows,
                       Database &dm, Session &session)
{
    QDir().mkpath(folder);
    ShotFiles file(folder);
    // A fixed size keeps the pictures the same size on every run.
    main.resize(1280, 800);
    main.show();
    main.applyLogin();
    // Events are processed before each grab so layout and painting are done when the widget is
    // captured.
    QApplication::processEvents();
    bool ok = main.grab().save(file(main.windowTitle()));

    LoginDialog login(dm, session);
    login.userName()->setText(session.loginName());
    login.password()->setText(QStringLiteral("********"));
    login.show();
    QApplication::processEvents();
    // save runs before && ok, so a failed save doesn't skip the later pictures; ok stays false
    // once any save fails.
    ok = login.grab().save(file(login.windowTitle())) && ok;

    if (auto *about = qobject_cast<AboutDialog *>(windows.window(WindowId::About))) {
        for (int page = 0; page < 2; ++page) {
            about->pages()->setCurrentIndex(page);
            about->show();
            QApplication::processEvents();
            ok =
                about->grab().save(file(about->windowTitle(), about->pages()->tabText(page))) && ok;
        }
        about->hide();
    }
    if (QWidget *record = windows.window(WindowId::SubscriberRecord)) {
        windows.show(WindowId::SubscriberRecord);
        // These windows live in the main window's MDI area. Their frame is maximized and the main
        // window is grabbed so the frame appears in context.
        if (QWidget *frame = record->parentWidget())
            frame->showMaximized();
        QApplication::processEvents();
        ok = main.grab().save(file(record->windowTitle())) && ok;
    }
    if (auto *desk = qobject_cast<CallSaleWindow *>(windows.window(WindowId::CallSale))) {
        windows.show(WindowId::CallSale);
        if (QWidget *frame = desk->parentWidget())
            frame->showMaximized();
        for (int page = 0; page < desk->tabs()->count(); ++page) {
            // Hidden tabs are skipped so only pages a user sees are saved.
            if (!desk->tabs()->isTabVisible(page))
                continue; // a page the desk opens only on its command
            desk->tabs()->setCurrentIndex(page);
            QApplication::processEvents();
            ok = main.grab().save(file(desk->windowTitle(), desk->tabs()->tabText(page))) && ok;
        }
        // The caller's card of the day's latest call.
        auto *cards = desk->findChild<CallerCards *>();
        // The card of the latest matched call opens from the list; when there is none or no
        // CallerCards child, no card picture is taken.
        const qint64 latest = CallList(dm).latestMatchedCall();
        if (CallerCardWindow *card = cards ? cards->openFromList(latest) : nullptr) {
            QApplication::processEvents();
            ok = card->grab().save(file(card->windowTitle())) && ok;
            card->close();
        }
    }
    for (const WindowId id : {WindowId::SubscriberReport, WindowId::SalesReport}) {
        if (QWidget *w = windows.window(id)) {
            w->show();
            QApplication::processEvents();
            ok = w->grab().save(file(w->windowTitle())) && ok;
            w->hide();
        }
    }
    if (auto *settings = qobject_cast<SettingsDialog *>(windows.window(WindowId::Settings))) {
        // Every page the demo's user may see, each in a file named by the page.
        settings->applyRights();
        settings->show();
        for (int page = 0; page < settings->pages()->count(); ++page) {
            if (!settings->pages()->isTabVisible(page))
                continue;
            settings->pages()->setCurrentIndex(page);
            QApplication::processEvents();
            const QString name = settings->pages()->widget(page)->property("ekranResmi").toString();
            ok = settings->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))) && ok;
        }
        settings->hide();
    }
    // The products and stock window, each page in the frame, and the price increase over it.
    if (auto *stock = qobject_cast<StockWindow *>(windows.window(WindowId::Stock))) {
        windows.show(WindowId::Stock);
        if (QWidget *frame = stock->parentWidget())
            frame->showMaximized();
        // File names are taken by tab index: the first tab gets the first name, and so on.
        const char *const names[] = {"stok_fatura_giris", "stok_fatura_ara", "stok_urunler",
                                     "stok_depolar", "stok_aktarimlar"};
        for (int page = 0; page < stock->tabs()->count(); ++page) {
            stock->tabs()->setCurrentIndex(page);
            QApplication::processEvents();
            ok = main.grab().save(QDir(folder).filePath(QString::fromLatin1(names[page]) +
                                                        QStringLiteral(".png"))) &&
                 ok;
        }
        // The window is left on its first tab after the pictures.
        stock->tabs()->setCurrentIndex(0);
    }
    for (const auto &[id, name] : {std::pair{WindowId::PriceIncrease, "zam_ekle"},
                                   std::pair{WindowId::StockWarning, "stok_uyarisi"}}) {
        if (QWidget *w = windows.window(id)) {
            // The stock warning is filled before it is shown so the picture has content.
            if (auto *warning = qobject_cast<StockWarningDialog *>(w))
                warning->fill();
            w->show();
            QApplication::processEvents();
            ok = w->grab().save(
                     QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))) &&
                 ok;
            w->hide();
        }
    }
    // The cash book over the last month, and the windows it opens.
    if (auto *cash = qobject_cast<CashWindow *>(windows.window(WindowId::Cash))) {
        windows.show(WindowId::Cash);
        if (QWidget *frame = cash->parentWidget())
            frame->showMaximized();
        // The cash book searches the last 30 days up to today.
        cash->searchRange(Clock::today().addDays(-30), Clock::today());
        QApplication::processEvents();
        ok = main.grab().save(QDir(folder).filePath(QStringLiteral("kasa.png"))) && ok;
    }
    // Skips a missing window. fill runs after show, so the content is set while the window is
    // visible, and the window is hidden again after the grab.
    auto shoot = [&](QWidget *w, const char *name, const std::function<void()> &fill) {
        if (!w)
            return;
        w->show();
        if (fill)
            fill();
        QApplication::processEvents();
        ok = w->grab().save(
                 QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))) &&
             ok;
        w->hide();
    };
    auto *transfer = qobject_cast<AccountTransferDialog *>(windows.window(WindowId::CashTransfer));
    shoot(transfer, "kasa_aktar", [transfer] {
        transfer->choose(QStringLiteral("Kasa"), QStringLiteral("Araç 1"),
                         QStringLiteral("1.250,00"));
    });
    shoot(windows.window(WindowId::AccountBalances), "hesap_bakiyeleri", {});
    auto *cashReports = qobject_cast<CashReportWindow *>(windows.window(WindowId::CashReports));
    shoot(cashReports, "kasa_raporlari", [cashReports] {
        const QDate today = Clock::today();
        cashReports->choose(CashReports::Period::Monthly, CashReports::Criterion::Account,
                            CashReports::Chart::Line);
        cashReports->setRange(QDate(today.year(), today.month(), 1), today);
    });
    shoot(windows.window(WindowId::Cheques), "cek_senet", {});
    // The invoice windows, over the demo's newest invoice.
    shoot(windows.window(WindowId::InvoiceDesign), "fatura_dizayn", {});
    shoot(windows.window(WindowId::FirmInfo), "firma_bilgileri", {});
    auto *invoiceSearch =
        qobject_cast<InvoiceSearchDialog *>(windows.window(WindowId::InvoiceSearch));
    shoot(invoiceSearch, "fatura_arama", [invoiceSearch] { invoiceSearch->listAll(); });
    // All stored invoices. The issue window loads the first row and the preview the last; with
    // none, both pictures are skipped.
    const QList<Invoices::Row> invoices = Invoices(dm.db()).search({}).rows;
    auto *issue = qobject_cast<InvoiceIssueDialog *>(windows.window(WindowId::Invoice));
    if (!invoices.isEmpty())
        shoot(issue, "fatura_kesme",
              [issue, &invoices] { issue->loadStored(invoices.first().siraNo); });
    auto *preview = qobject_cast<InvoicePreviewDialog *>(windows.window(WindowId::InvoicePreview));
    if (!invoices.isEmpty())
        if (const auto stored = Invoices(dm.db()).load(invoices.last().siraNo))
            shoot(preview, "fatura_onizleme",
                  [preview, &stored] { preview->setInvoice(stored->header, stored->lines); });
    // The SMS windows: the register's message to the courier of the first subscriber whose
    // vehicle has a mobile, with the modem's kept message below; both bulk windows with a few
    // recipients; the first report window's job list.
    if (auto *sms = qobject_cast<SmsSendDialog *>(windows.window(WindowId::Sms))) {
        // Scans subscriber numbers 1 to 49 and stops at the first whose row gives a courier
        // message; if none does, no picture is saved.
        for (int no = 1; no < 50; ++no) {
            const QSqlRecord row = SubscriberRegister(dm.db()).row(no);
            if (row.isEmpty())
                continue;
            if (const auto courier = SubscriberPrints::forCourier(dm, row)) {
                shoot(sms, "sms_gonder",
                      [sms, &courier] { sms->fill(courier->phone, courier->text); });
                break;
            }
        }
    }
    // The first with the subscribers named "Ay…" and a campaign typed, the second with one
    // group's subscribers.
    const std::tuple<WindowId, const char *, const char *, const char *, const char *> bulks[] = {
        {WindowId::BulkSms, "toplu_sms_1", "adi", "Ay",
         "Bu hafta 19 Lt damacana su alana ikincisi yarı fiyatına! Sipariş için 0216 333 44 55"},
        {WindowId::BulkSmsNew, "toplu_sms_2", "grup", "İşyeri", ""}};
    for (const auto &[id, name, box, typed, text] : bulks) {
        auto *bulk = qobject_cast<BulkSmsWindow *>(windows.window(id));
        // The structured bindings are copied into named captures, since a lambda cannot capture
        // structured bindings directly before C++20.
        shoot(bulk, name, [bulk, box = box, typed = typed, text = text] {
            if (auto *e = bulk->findChild<QLineEdit *>(QLatin1String(box)))
                e->setText(QString::fromUtf8(typed));
            bulk->search();
            bulk->addAll();
            if (auto *m = bulk->findChild<QPlainTextEdit *>(QStringLiteral("mesaj")))
                m->setPlainText(QString::fromUtf8(text));
        });
    }
    auto *smsReport = qobject_cast<SmsReportWindow *>(windows.window(WindowId::SmsReport));
    shoot(smsReport, "sms_rapor", [smsReport] {
        smsReport->reloadJobs();
        // What the service answers for the month of the demo's latest campaign.
        SmsReports::Result month;
        // A fixed service answer is parsed by monthListLines and shown, so the picture needs no
        // network.
        month.lines =
            SmsReports::monthListLines(QStringLiteral("4860290|202612011030|1|0|400|371|6|19|4\r\n"
                                                      "4860311|202612011412|1|0|12|12|0|0|0"));
        smsReport->showResult(month);
    });
    // The notification of the day's first waiting line to its vehicle, with the exchange
    // switched on for the picture.
    auto *desk = qobject_cast<CallSaleWindow *>(windows.window(WindowId::CallSale));
    auto *vehicles = qobject_cast<VehicleNotifyDialog *>(windows.window(WindowId::VehicleExchange));
    if (desk && vehicles) {
        // The current internet_otomatik is saved and restored after the loop, whether or not a
        // line was announced.
        const QVariant automatic = dm.setting(QStringLiteral("internet_otomatik"));
        dm.setSetting(QStringLiteral("internet_otomatik"), true);
        for (int row = 0; row < desk->sales()->rowCount(); ++row) {
            // Only lines still waiting are candidates.
            if (OrderStates::fromStored(desk->sales()->stateAt(row)) != OrderState::Waiting)
                continue;
            // A line a vehicle delivers, not one paid at the till.
            const qint64 line = desk->sales()->satisNoAt(row);
            // Only lines whose deliverer name starts with "Araç" are tried.
            if (!VehicleExchangeWorkers::noticeOf(dm.db(), line)
                     .teslimEden.startsWith(QStringLiteral("Araç")))
                continue;
            // If announce refuses, the next row is tried. The first success is grabbed and ends
            // the loop.
            if (vehicles->announce(line)) {
                QApplication::processEvents();
                ok = vehicles->grab().save(
                         QDir(folder).filePath(QStringLiteral("araca_bildir.png"))) &&
                     ok;
                vehicles->hide();
                break;
            }
        }
        dm.setSetting(QStringLiteral("internet_otomatik"), automatic);
    }
    // The tasks with the first one being written and the reminder of it, and the staff.
    if (auto *tasks = qobject_cast<TasksWindow *>(windows.window(WindowId::Tasks))) {
        // The reminder is stopped before the tasks window is shown for its picture.
        tasks->reminder().stop();
        shoot(tasks, "gorevler", [tasks] { tasks->activated(); });
        const QList<Task> listed = tasks->listed();
        if (!listed.isEmpty()) {
            TaskEntryDialog &entry = tasks->entryDialog();
            entry.openTask(listed.first());
            QApplication::processEvents();
            ok =
                entry.grab().save(QDir(folder).filePath(QStringLiteral("gorev_tanimla.png"))) && ok;
            entry.reject();
            ReminderDialog &remind = tasks->reminderDialog();
            // The reminder shows at most the first two listed tasks.
            remind.showTasks(listed.mid(0, 2));
            QApplication::processEvents();
            ok = remind.grab().save(QDir(folder).filePath(QStringLiteral("animsat.png"))) && ok;
            remind.reject();
        }
    }
    shoot(windows.window(WindowId::Personnel), "personel", {});
    {
        // The first start's question where the data lives.
        DatabaseLocationDialog where;
        where.show();
        QApplication::processEvents();
        ok = where.grab().save(QDir(folder).filePath(QStringLiteral("veritabani_yeri.png"))) && ok;
    }
    // The stock reports with the firm option's box shown, and the firm picker over it.
    if (auto *stock = qobject_cast<StockReportWindow *>(windows.window(WindowId::StockReport))) {
        // The firm option is set only for the picture and set back to Stock afterwards.
        stock->setOption(StockReports::Option::Firm);
        stock->show();
        QApplication::processEvents();
        ok = stock->grab().save(QDir(folder).filePath(QStringLiteral("stok_raporlari.png"))) && ok;
        FirmPickerDialog picker(dm, stock);
        picker.show();
        QApplication::processEvents();
        ok = picker.grab().save(QDir(folder).filePath(QStringLiteral("firma_ara.png"))) && ok;
        picker.hide();
        stock->hide();
        stock->setOption(StockReports::Option::Stock);
    }
    // The import with a small file of a new dealer's subscribers loaded.
    if (auto *import =
            qobject_cast<SubscriberImportWindow *>(windows.window(WindowId::SubscriberImport))) {
        // The folder and its CSV are removed when temp goes out of scope. The file is written only
        // when the folder exists and the file opens.
        QTemporaryDir temp;
        const QString csv = temp.filePath(QStringLiteral("yeni bayi aboneleri.csv"));
        QFile f(csv);
        if (temp.isValid() && f.open(QIODevice::WriteOnly)) {
            f.write("Adı;Soyadı;Cep Tel;Telefon;Mahalle;Sokak;Apartman;Kat;Daire;Grup;Bakiye\n"
                    "Ayşe;Yıldırım;0532 418 27 90;0212 555 14 20;Cumhuriyet;Gül Sk.;Lale "
                    "Apt.;3;7;Ev;0\n"
                    "Mehmet;Öztürk;0544 302 66 11;;Atatürk;Çınar Sk.;\"Şen; Yuva\";1;2;Ev;"
                    "125,50\n"
                    "Fatma;Çelik;0505 771 09 38;;Yenimahalle;Menekşe Sk.;Kardelen;5;12;İşyeri;"
                    "0\n"
                    "İbrahim;Güneş;0533 640 18 52;0216 444 90 90;Cumhuriyet;Papatya "
                    "Sk.;;2;4;Ev;40\n");
            f.close();
            import->loadFile(csv);
            import->show();
            QApplication::processEvents();
            ok =
                import->grab().save(QDir(folder).filePath(QStringLiteral("abone_aktar.png"))) && ok;
            import->hide();
        }
    }
    // Exit 0 only when every save succeeded.
    std::printf("%s\n", ok ? qPrintable(QStringLiteral("Resimler yazıldı: ") + folder)
                           : "Resimler yazılamadı.");
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    QStringList args;
    // Arguments are decoded from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const QString shotFolder = optionValue(args, QStringLiteral("--screenshot"));
    // Picture runs use a different organization name, so the settings QSettings keeps for them
    // stay apart from those of a real seat.
    QCoreApplication::setOrganizationName(shotFolder.isEmpty() ? QStringLiteral("Zozir")
                                                               : QStringLiteral("ZozirResim"));
    QCoreApplication::setApplicationName(QStringLiteral("zozir"));
    // Runs after the organization and application names are set and before any path is asked for.
    AppPaths::configure(args);

    if (args.contains(QStringLiteral("--version"))) {
        // The version and the notes the about box shows, without a display (support asks).
        QCoreApplication core(argc, argv);
        std::printf("Zozir %s\n", qPrintable(AppSettings::builtVersion()));
        const QString notes = AppSettings::releaseNotes();
        if (!notes.isEmpty())
            std::printf("\n%s\n", qPrintable(notes));
        return 0;
    }
    if (const int tasi = int(args.indexOf(QStringLiteral("--tasi"))); tasi >= 0) {
        // --tasi needs both a source and a target after it; otherwise the usage line is printed
        // and the exit code is 2.
        if (tasi + 2 >= args.size()) {
            std::fputs("Kullanım: zozir --tasi KAYNAK HEDEF\n", stderr);
            return 2;
        }
        return copyDatabase(argc, argv, args[tasi + 1], args[tasi + 2]);
    }
    if (args.contains(QStringLiteral("--demo"))) {
        QCoreApplication core(argc, argv);
        const int rc = createDemo(AppPaths::databasePath());
        // After a demo is made, the program goes on to open it only with a screen or for pictures;
        // otherwise it exits with the creation's result.
        if (rc != 0 || (!hasDisplay() && shotFolder.isEmpty()))
            return rc;
    }
    // Picture runs without a screen use the offscreen platform, which also makes hasDisplay true
    // below.
    if (!shotFolder.isEmpty() && !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Ekran bulunamadı: Zozir bir masaüstü programıdır.\n"
                     "Ekransız bir makinede sanal ekranla çalıştırın:\n"
                     "  xvfb-run -a %s %s\n",
                     argv[0], qPrintable(args.mid(1).join(QLatin1Char(' '))));
        return 2;
    }

    // The start-up order: data module, main window, caller-ID devices, login, every other
    // window. Devices are live while the login window is open.
    QApplication app(argc, argv);
    installTurkishQt();
    MessageBoxMessages boxes;
    // The message sink is installed now that widgets can exist. It is removed on the picture and
    // normal exits before boxes goes out of scope.
    Messages::install(&boxes);

    // A new seat without a database yet says once where it is: its own file or the shop's
    // server. Not for the demo, the pictures and runs without a screen of their own.
    QString location = AppPaths::databasePath();
    QString password;
    bool typed = false;
    // The location dialog opens only when no address comes from the arguments, the environment or
    // the settings, the default file does not exist, and the platform is not offscreen.
    if (shotFolder.isEmpty() && !args.contains(QStringLiteral("--demo")) &&
        !args.contains(QStringLiteral("--db")) && !qEnvironmentVariableIsSet("ZOZIR_DB") &&
        !Settings::databaseAddress.isSet() && !QFile::exists(location) &&
        qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) {
        DatabaseLocationDialog where;
        if (where.exec() != QDialog::Accepted)
            return 0;
        // The path is read again after the dialog has been accepted.
        location = AppPaths::databasePath();
        password = where.password();
        // A password typed in the dialog is used as it is: the stored-password lookup and the
        // retry below are both skipped.
        typed = !password.isEmpty();
    }
    const DatabaseAddress address = DatabaseAddress::parse(location);
    if (address.isServer() && !typed) {
        const std::optional<QString> known = serverPassword(address, true);
        if (!known)
            return 0;
        password = *known;
    }
    Database dm;
    QString error;
    // The first attempt uses the typed or known password; for a file database the password is
    // empty.
    bool opened = dm.open(location, &error, password);
    // A remembered password the server no longer takes: asked once more.
    if (!opened && address.isServer() && !typed) {
        // askEvenIfKnown forces the dialog even though a password is known. Cancelling exits with
        // 0.
        if (const std::optional<QString> again = serverPassword(address, true, true))
            opened = dm.open(location, &error, *again);
        else
            return 0;
    }
    if (!opened) {
        // A database that still won't open is reported and the program exits 1.
        Messages::instance().warning(QStringLiteral("Dikkat"), error);
        return 1;
    }
    Session session(dm);
    WindowRegistry windows;
    MainWindow mainForm(dm, session, windows);

    CallerIntake intake(dm);
    CallerIdHost host(dm, intake, DeviceSettings::fromQSettings());
    mainForm.watchModem(host);
    QObject::connect(&intake, &CallerIntake::waitingChanged, &mainForm,
                     &MainWindow::showWaitingCalls);
    // Shows the count already waiting once, since the connection only covers later changes.
    mainForm.showWaitingCalls(int(intake.waiting().size()), {});
    host.initialise();
    AppSettings::noteRunningVersion();

    if (!shotFolder.isEmpty()) {
        // Picture runs skip every login dialog and act as the first administrator.
        session.assume(session.firstAdministrator());
    } else {
        // Another copy of the program already receives the calls: the operator must know
        // that this one will not.
        if (!host.feedError().isEmpty())
            Messages::instance().warning(QStringLiteral("Dikkat"), host.feedError());
        // A provisioning file that can't be read only logs a warning; start-up goes on.
        if (Provisioning::import(dm) == Provisioning::Result::Unreadable)
            qWarning("config.dll okunamadı; dosya yerinde bırakıldı.");
        // A database with no users asks for a first administrator instead of a login. Cancelling
        // either dialog exits with 0.
        if (!session.hasUsers()) {
            FirstAdministratorDialog first(session);
            if (first.exec() != QDialog::Accepted)
                return 0;
        } else {
            LoginDialog login(dm, session);
            if (login.exec() != QDialog::Accepted)
                return 0; // "Çıkış"
        }
    }

    // Bundles references to the objects above. Each lives until main returns, so the references
    // stay valid for the windows and the start-up checks.
    AppContext context{dm, session, intake, host, mainForm, windows};
    // Reports the windows hand over with a selection open in a preview window.
    ReportViewer::install(dm.db(), &mainForm);
    registerWindows(context);
    // Every registered window is created inside the main window's MDI area before the pictures or
    // the event loop.
    windows.createAll(mainForm.mdiArea());

    if (!shotFolder.isEmpty()) {
        // Picture runs end here, without the call follower or the event loop.
        const int rc = screenshots(shotFolder, mainForm, windows, dm, session);
        Messages::install(nullptr);
        return rc;
    }
    // Calls other seats log: the lists follow them, and their cards open where wanted.
    CallFollower follower(dm, &intake);
    // The caller cards follow the follower's calls, wired up before start() is called.
    if (QWidget *desk = windows.window(WindowId::CallSale))
        if (auto *cards = desk->findChild<CallerCards *>())
            cards->follow(follower);
    follower.start();
    mainForm.showMaximized();
    // With a zero delay, startupChecks runs once the event loop has started, after the maximized
    // window is shown.
    QTimer::singleShot(0, &mainForm, [&context] { startupChecks(context); });
    const int rc = app.exec();
    // A message half-way through the modem stays queued; the next start keeps it for the
    // operator.
    context.smsOutbox.modem().abort();
    if (auto *vehicles =
            qobject_cast<VehicleNotifyDialog *>(windows.window(WindowId::VehicleExchange)))
        vehicles->stop();
    Messages::install(nullptr);
    return rc;
}
