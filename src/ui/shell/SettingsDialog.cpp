/*
 * Builds the tabbed settings dialog. Pages may be added in any order, but each tab is placed by
 * its Page value, and m_shown mirrors the tab indices so a Page can be found by position. Tab
 * visibility follows the session's rights, reapplied before showing and whenever the rights
 * change. Finishing asks each visible page to accept. Closing tells every page, then reloads the
 * session.
 */
#include "SettingsDialog.h"

#include "GeneralSettingsPage.h"
#include "LookupPages.h"
#include "SmsInternetPage.h"
#include "UserPage.h"
#include "VehicleAccountPanel.h"
#include "DatabaseLocationDialog.h"
#include "data/AppPaths.h"
#include "data/Settings.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zozir {

// info() indexes this table by int(which), so row i must describe the Page whose value is i.
const QList<SettingsDialog::PageInfo> &SettingsDialog::pageTable()
{
    // Built once on first use and shared by every dialog.
    static const QList<PageInfo> t = {
        {Page::General, "Genel Ayarlar", Right::GeneralSettings, "ayarlar_genel"},
        {Page::Neighbourhoods, "Mahalleler / Ödeme şekli", Right::Districts, "ayarlar_mahalle"},
        {Page::Groups, "Gruplar / İskonto", Right::GroupsDiscounts, "ayarlar_grup"},
        {Page::Accounts, "Hesaplar (Araçlar) / Birim", Right::Accounts, "ayarlar_hesap"},
        {Page::Users, "Kullanıcı", Right::Users, "ayarlar_kullanici"},
        {Page::CashCategories, "Gelir Gider - Kategori", Right::IncomeExpenses, "ayarlar_kategori"},
        {Page::SmsInternet, "Toplu SMS / İnternet Hesabı", Right::SendSms, "ayarlar_sms"},
    };
    return t;
}

const SettingsDialog::PageInfo &SettingsDialog::info(Page which)
{
    return pageTable().at(int(which));
}

SettingsDialog::SettingsDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_pages = new QTabWidget(this);
    // addPage sorts tabs by Page value, so the order of these calls does not decide the tab order.
    addPage(new GeneralSettingsPage(dm, session, m_pages), Page::General);
    // Kept so that showEvent can point the user page at the logged-in user's own row.
    m_users = new UserPage(dm, session, m_pages);
    addPage(m_users, Page::Users);
    addPage(new NeighbourhoodsPage(dm, session, m_pages), Page::Neighbourhoods);
    addPage(new GroupsPage(dm, session, m_pages), Page::Groups);
    auto *accounts = new AccountsPage(dm, session, m_pages);
    addPage(accounts, Page::Accounts);
    // The selected vehicle's login on the order server, in the accounts page's own area.
    auto *vehicleAccount = new VehicleAccountPanel(dm, accounts->vehicleAccountArea());
    accounts->vehicleAccountArea()->layout()->addWidget(vehicleAccount);
    // The page asks for a vehicle's account, and the panel opens for that vehicle.
    connect(accounts, &AccountsPage::vehicleAccountRequested, vehicleAccount,
            &VehicleAccountPanel::openFor);
    addPage(new CashCategoriesPage(dm, session, m_pages), Page::CashCategories);
    addPage(new SmsInternetPage(dm, session, m_pages), Page::SmsInternet);
    auto *buttons = new QDialogButtonBox(this);
    // Enter in a page's field moves on; it never closes the window through this button.
    buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole)
        ->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Where this seat's database is; a change counts from the next start.
    m_database = new QLabel(this);
    m_database->setObjectName(QStringLiteral("veritabaniAdresi"));
    m_database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_changeDatabase = new QPushButton(QStringLiteral("Veritabanı Yeri..."), this);
    m_changeDatabase->setObjectName(QStringLiteral("veritabaniDegistir"));
    m_changeDatabase->setAutoDefault(false);
    // An empty saved address means the default file under AppPaths. If the next start would use
    // another file than the current one, both are shown, for example "Veritabanı: X (sonraki
    // açılışta: Y)".
    auto showDatabase = [this] {
        const QString saved = Settings::databaseAddress.value();
        const QString next = saved.isEmpty() ? AppPaths::file(QStringLiteral("zurudu.db")) : saved;
        const QString now = AppPaths::databasePath();
        m_database->setText(
            QStringLiteral("Veritabanı: %1%2")
                .arg(now, next == now ? QString()
                                      : QStringLiteral(" (sonraki açılışta: %1)").arg(next)));
    };
    showDatabase();
    // The text is refreshed only when the location dialog is accepted; cancelling leaves it
    // unchanged.
    connect(m_changeDatabase, &QPushButton::clicked, this, [this, showDatabase] {
        DatabaseLocationDialog where(this);
        where.showSaved();
        if (where.exec() == QDialog::Accepted)
            showDatabase();
    });
    auto *databaseRow = new QHBoxLayout;
    databaseRow->addWidget(m_database, 1);
    databaseRow->addWidget(m_changeDatabase);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(databaseRow);
    layout->addWidget(buttons);
    resize(900, 640);
    // Rights changed while the dialog is open take effect on the tabs at once.
    connect(&session, &Session::rightsChanged, this, &SettingsDialog::applyRights);
}

void SettingsDialog::addPage(QWidget *page, Page which)
{
    // Finds the first tab whose Page is not below the new one. With m_shown [General, Users],
    // adding Neighbourhoods gives position 1, because the table places it before Users.
    int at = 0;
    while (at < m_shown.size() && int(m_shown.at(at)) < int(which))
        ++at;
    m_pages->insertTab(at, page, QString::fromUtf8(info(which).caption));
    m_shown.insert(at, which);
    page->setProperty("ekranResmi", QString::fromLatin1(info(which).shotName));
    // Only SettingsPage pages report changes and can ask to finish; any other widget is just a
    // tab.
    if (auto *p = qobject_cast<SettingsPage *>(page)) {
        connect(p, &SettingsPage::changed, this, &SettingsDialog::changed);
        connect(p, &SettingsPage::finishRequested, this, &SettingsDialog::finish);
    }
}

QWidget *SettingsDialog::page(Page which) const
{
    const int at = m_shown.indexOf(which);
    // Relies on m_shown matching the tab indices. Hidden tabs stay in the widget, so the positions
    // hold.
    return at < 0 ? nullptr : m_pages->widget(at);
}

void SettingsDialog::applyRights()
{
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabVisible(i, m_session.can(info(m_shown.at(i)).right));
    m_changeDatabase->setEnabled(m_session.can(Right::GeneralSettings));
}

void SettingsDialog::showPage(Page which)
{
    // Rights are applied first so that the visibility check below is current. A requested page the
    // user may not see leaves the current tab as it was.
    applyRights();
    const int at = m_shown.indexOf(which);
    if (at >= 0 && m_pages->isTabVisible(at))
        m_pages->setCurrentIndex(at);
    exec();
}

void SettingsDialog::finish()
{
    // The first visible page that refuses to accept becomes current, and the dialog stays open.
    // Hidden pages are not asked.
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto *p = qobject_cast<SettingsPage *>(m_pages->widget(i)))
            if (m_pages->isTabVisible(i) && !p->accept()) {
                m_pages->setCurrentIndex(i);
                return;
            }
    accept();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // Rights, the own user row, and each page's opening all run before the base class shows the
    // dialog.
    applyRights();
    m_users->showOwnRow();
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto *p = qobject_cast<SettingsPage *>(m_pages->widget(i)))
            p->opening();
    QDialog::showEvent(event);
}

void SettingsDialog::done(int result)
{
    // Every page, visible or hidden, is told it is closing, both on accept and on reject.
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto *p = qobject_cast<SettingsPage *>(m_pages->widget(i)))
            p->closing();
    QDialog::done(result);
    // Whatever was edited here, the rights in force are the logged-in user's current ones.
    m_session.reload();
}

} // namespace zozir
