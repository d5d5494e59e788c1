/*
 * A settings dialog that holds only the user page and a Kapat button that rejects. Each tab's
 * right name is kept in m_rights at the tab's index. applyRights shows a tab only when the session
 * allows that right, and it runs on showing, in showPage and on every rightsChanged signal. Every
 * close, whichever way, reloads the session afterwards.
 */
#include "Tfrm_ayarlar.h"

#include "UserPage.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zozir {

Tfrm_ayarlar::Tfrm_ayarlar(DM &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("Tfrm_ayarlar"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_pages = new QTabWidget(this);
    m_users = new UserPage(dm, session, m_pages);
    // The user page is shown only with the "yetki" right.
    addPage(m_users, QStringLiteral("Kullanıcı"), QStringLiteral("yetki"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    resize(900, 640);
    connect(&session, &Session::rightsChanged, this, &Tfrm_ayarlar::applyRights);
}

void Tfrm_ayarlar::addPage(QWidget *page, const QString &caption, const QString &right)
{
    m_pages->addTab(page, caption);
    // m_rights matches the tabs by index only while every tab is added through this method.
    m_rights << right;
}

void Tfrm_ayarlar::applyRights()
{
    // value(i) gives an empty name for a tab that has no entry.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabVisible(i, m_session.can(m_rights.value(i)));
}

// An index out of range or on a hidden tab leaves the current tab unchanged. exec blocks until the
// dialog closes.
void Tfrm_ayarlar::showPage(int page)
{
    applyRights();
    if (page >= 0 && page < m_pages->count() && m_pages->isTabVisible(page))
        m_pages->setCurrentIndex(page);
    exec();
}

void Tfrm_ayarlar::showEvent(QShowEvent *event)
{
    applyRights();
    m_users->showOwnRow();
    QDialog::showEvent(event);
}

void Tfrm_ayarlar::done(int result)
{
    QDialog::done(result);
    // Whatever was edited here, the rights in force are the logged-in user's current ones.
    m_session.reload();
}

} // namespace zozir
