#pragma once

#include "shell/LookupLists.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class SnapshotModel;

// One lookup list of the settings pages with its five buttons: a read-only grid, the entry box
// below it (enabled only while adding or editing) and "Yeni Ekle", "Düzenle", "Sil", "Kaydet"
// (also Enter in the entry box), "İptal". The list's rules (rename carried along, names in use
// kept, refusals) are LookupLists'; after a change the choice boxes showing the list follow.
// A list with more fields than its name (accounts) gives them as extra fields and its own
// load and store steps.
class ListEditor : public QGroupBox
{
    Q_OBJECT
public:
    using Kind = LookupLists::Kind;

    ListEditor(Database &dm, Kind kind, const QString &title, const QString &entryCaption,
               QWidget *parent = nullptr);

    // Fields edited together with the name, enabled and disabled with the entry box; Enter in
    // the entry box then moves on instead of saving.
    void setExtraFields(QWidget *fields);
    // Shows the current row's extra fields; -1: a new entry.
    std::function<void(qint64 key)> loadExtra;
    // Stores a new (key -1) or edited entry with its extra fields: the key, or -1 when refused.
    std::function<qint64(qint64 key, const QString &name)> store;

    // Reads the list again, the row with `selectKey` current (the first when absent).
    void reload(qint64 selectKey = -1);
    // Sub categories: whose list is shown and where a new one goes.
    void setMainKey(qint64 key);
    qint64 mainKey() const { return m_mainKey; }

    Kind kind() const { return m_kind; }
    qint64 currentKey() const;
    QString currentName() const;
    bool editing() const { return m_mode != Mode::Browse; }

    void startAdd();      // "Yeni Ekle"
    void startEdit();     // "Düzenle"
    bool save();          // "Kaydet": false when refused, still editing
    void cancel();        // "İptal"
    void removeCurrent(); // "Sil", after the list's question

    QTableView *grid() const { return m_grid; }
    QLineEdit *entry() const { return m_entry; }

signals:
    void currentChanged(qint64 key);
    // After an entry was added, renamed or deleted; `renamed` when an existing name changed.
    void listChanged(bool renamed);

private:
    enum class Mode { Browse, Adding, Editing };
    void setMode(Mode mode);
    void showCurrent();
    void followPickLists();

    Database &m_dm;
    Kind m_kind;
    LookupLists m_lists;
    SnapshotModel *m_rows;
    QTableView *m_grid;
    QLineEdit *m_entry;
    QWidget *m_extra = nullptr;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_cancel;
    Mode m_mode = Mode::Browse;
    qint64 m_editKey = -1;
    qint64 m_mainKey = -1;
};

} // namespace zozir
