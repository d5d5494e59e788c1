#pragma once

#include <QDialog>

class QTabWidget;
class QTextEdit;

namespace zozir {

class Database;
class MainWindow;

// "Hakkında": the product and version, the maker's contact details that are configured, and on
// "Versiyon Bilgisi" the program's version with the release notes (AppSettings::releaseNotes).
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(Database &dm, MainWindow &main, QWidget *parent = nullptr);
    QTabWidget *pages() const { return m_pages; }
    QString releaseNotes() const;

public Q_SLOTS:
    void showPage(int page); // modal, on the given page (0 "Hakkında", 1 "Versiyon Bilgisi")

private:
    Database &m_dm;
    QTabWidget *m_pages;
    QTextEdit *m_notes;
    QString m_releaseNotes;
};

} // namespace zozir
