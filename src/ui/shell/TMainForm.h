#pragma once

#include <QMainWindow>

class QMdiArea;
class QLabel;
class QTableView;

namespace zozir {

class DM;

// The main frame: an MDI area for the program's windows and, until the call-and-sale window
// arrives, a list of today's calls that follows every call as it comes in.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(DM &dm, QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_mdi; }
    QTableView *callList() const { return m_calls; }

private:
    void callsChanged();

    DM &m_dm;
    QMdiArea *m_mdi;
    QTableView *m_calls;
    QLabel *m_count;
};

} // namespace zozir
