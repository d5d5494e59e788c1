#pragma once

#include "shell/Rights.h"
#include "shell/UserAdmin.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class Session;
class SnapshotModel;

// The "Kullanıcı" page of the settings window: the users, their passwords and the check boxes
// of their rights. The grid starts with the logged-in user's row; "Tümünü Göster" lists all.
// Saving reloads the logged-in user's rights, so they count at once.
class UserPage : public QWidget
{
    Q_OBJECT
public:
    UserPage(Database &dm, Session &session, QWidget *parent = nullptr);

    // Back to the logged-in user's row, nothing being edited: the settings window calls it
    // each time it opens.
    void showOwnRow();
    // "Tümünü Göster".
    void showAll();
    bool editing() const { return m_mode != Mode::Browse; }

private:
    enum class Mode { Browse, Adding, Editing };

    QWidget *buildRightsPanel();
    void refresh(qint64 selectId);
    qint64 currentId() const;
    void loadCurrent();
    void setMode(Mode mode);
    void startAdd();
    void startEdit();
    void save();
    void cancel();
    void removeCurrent();
    void rightClicked(Right right, bool ticked);
    void allClicked(bool ticked);
    void keepAdminRightIfLast();
    void syncAllBox();
    RightsMap ticked() const;

    Session &m_session;
    UserAdmin m_admin;
    SnapshotModel *m_users;
    QTableView *m_grid;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QCheckBox *m_all;
    QWidget *m_panel;
    QMap<Right, QCheckBox *> m_boxes;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_showAll;
    Mode m_mode = Mode::Browse;
    bool m_allShown = false;
    qint64 m_editId = -1;
};

} // namespace zozir
