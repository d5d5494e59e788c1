#pragma once

#include "subscribers/Complaints.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;
class QTableView;

namespace zozir {

class Database;

// "Abone Şikayetleri": the current subscriber's complaints as dated rows of tick boxes, one
// box per complaint definition. Opened modally from the record window.
class ComplaintsWindow : public QDialog
{
    Q_OBJECT
public:
    ComplaintsWindow(Database &dm, QWidget *parent = nullptr);

    // The commands, as their buttons run them.
    void startNew();      // "&Yeni"
    void startEdit();     // "&Düzenle"
    void save();          // "&Kaydet"
    void cancel();        // "İ&ptal"
    void removeCurrent(); // "&Sil"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { Browsing, Adding, Editing };

    void refresh(qint64 selectSiraNo);
    void applyDefinitions();
    void showRow(int row);
    int currentRow() const;
    void setMode(Mode mode);
    void setFlags(const Complaints::Flags &flags);
    Complaints::Flags flags() const;

    Database &m_dm;
    Complaints m_complaints;
    QStringList m_definitions;
    QTableView *m_list;
    QDateTimeEdit *m_date;
    QWidget *m_entry;
    QList<QCheckBox *> m_boxes;
    QList<QGroupBox *> m_groups;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_delete;
    QPushButton *m_close;
    Mode m_mode = Mode::Browsing;
    qint64 m_editing = -1;
};

} // namespace zozir
