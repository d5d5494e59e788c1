#pragma once

#include "SettingsPage.h"
#include "shell/Rights.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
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
    // The pages in the order the window shows them.
    enum class Page {
        General,        // "Genel Ayarlar"
        Neighbourhoods, // "Mahalleler / Ödeme şekli"
        Groups,         // "Gruplar / İskonto"
        Accounts,       // "Hesaplar (Araçlar) / Birim"
        Users,          // "Kullanıcı"
        CashCategories, // "Gelir Gider - Kategori"
        SmsInternet,    // "Toplu SMS / İnternet Hesabı"
    };
    struct PageInfo
    {
        Page page;
        const char *caption;
        Right right;
        const char *shotName; // the screenshot's file name, without ".png"
    };
    static const QList<PageInfo> &pageTable();

    SettingsDialog(Database &dm, Session &session, QWidget *parent = nullptr);
    QTabWidget *pages() const { return m_pages; }
    UserPage *userPage() const { return m_users; }
    // The page's widget; null when that page is not built.
    QWidget *page(Page which) const;
    static const PageInfo &info(Page which);
    void applyRights();
    // Opens the window on a page; a page not there or not allowed opens the first shown.
    void showPage(Page page);
    // "Tamam": each shown page stores what it holds, in the table's order; the window closes
    // when none refused (a refusing page has said why and keeps the window open).
    void finish();

signals:
    void changed(zozir::SettingsChange what);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Puts a page at its place in the table's order; a SettingsPage's changes are passed on.
    void addPage(QWidget *page, Page which);

    Session &m_session;
    QTabWidget *m_pages;
    UserPage *m_users;
    QLabel *m_database;
    QPushButton *m_changeDatabase;
    QList<Page> m_shown; // per tab
};

} // namespace zozir
