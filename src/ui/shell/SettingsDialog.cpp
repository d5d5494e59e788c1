#include "SettingsDialog.h"

#include "UserPage.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zozir {

SettingsDialog::SettingsDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_pages = new QTabWidget(this);
    m_users = new UserPage(dm, session, m_pages);
    addPage(m_users, QStringLiteral("Kullanıcı"), Right::Users);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    resize(900, 640);
    connect(&session, &Session::rightsChanged, this, &SettingsDialog::applyRights);
}

void SettingsDialog::addPage(QWidget *page, const QString &caption, Right right)
{
    m_pages->addTab(page, caption);
    m_rights << right;
}

void SettingsDialog::applyRights()
{
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabVisible(i, m_session.can(m_rights.at(i)));
}

void SettingsDialog::showPage(int page)
{
    applyRights();
    if (page >= 0 && page < m_pages->count() && m_pages->isTabVisible(page))
        m_pages->setCurrentIndex(page);
    exec();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    applyRights();
    m_users->showOwnRow();
    QDialog::showEvent(event);
}

void SettingsDialog::done(int result)
{
    QDialog::done(result);
    // Whatever was edited here, the rights in force are the logged-in user's current ones.
    m_session.reload();
}

} // namespace zozir
