#pragma once

#include "shell/Rights.h"

#include <QDialog>
#include <QList>

class QTabWidget;

namespace zozir {

class Database;
class Session;
class UserPage;

// "Ayarlar": the settings pages, each shown only to a user holding its right.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    SettingsDialog(Database &dm, Session &session, QWidget *parent = nullptr);
    QTabWidget *pages() const { return m_pages; }
    UserPage *userPage() const { return m_users; }
    // Adds a page gated by a right column; every settings page joins through here.
    void addPage(QWidget *page, const QString &caption, Right right);
    void applyRights();

public Q_SLOTS:
    // Opens the window on a page (0 the first); a page that is not there yet opens the first.
    void showPage(int page);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    Session &m_session;
    QTabWidget *m_pages;
    UserPage *m_users;
    QList<Right> m_rights; // per page
};

} // namespace zozir
