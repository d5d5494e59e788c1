#pragma once

#include <QDialog>

class QTabWidget;
class QTextEdit;

namespace zozir {

class DM;
class TMainForm;

// "Hakkında": the product and version, the maker's contact details, and the release notes of
// "versiyon.rtf" in the data folder.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    TAboutBox(DM &dm, TMainForm &main, QWidget *parent = nullptr);
    QTabWidget *pages() const { return m_pages; }
    QString releaseNotes() const;

public Q_SLOTS:
    void showPage(int page); // modal, on the given page (0 "Hakkında", 1 "Versiyon Bilgisi")

private:
    DM &m_dm;
    QTabWidget *m_pages;
    QTextEdit *m_notes;
};

} // namespace zozir
