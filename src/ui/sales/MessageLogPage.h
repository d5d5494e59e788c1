#pragma once

#include <QWidget>

class QTableView;

namespace zozir {

class Database;

// "Mesajlar", the desk's fourth page: the messages of the online service, read each time the
// page is opened.
class MessageLogPage : public QWidget
{
    Q_OBJECT
public:
    explicit MessageLogPage(Database &dm, QWidget *parent = nullptr);

    QTableView *messageView() const { return m_messages; }
    void load();

private:
    Database &m_dm;
    QTableView *m_messages = nullptr;
};

} // namespace zozir
