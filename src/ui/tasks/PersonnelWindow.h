#pragma once

#include "tasks/Personnel.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class StaffListModel;

// "Personel": the staff register. Browsing shows the chosen member in the disabled edit panel;
// "&Yeni" and "&Düzenle" open the panel, "&Kaydet" stores it and "İ&ptal" (on the edit button
// while editing) drops the changes.
class PersonnelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PersonnelWindow(Database &dm, QWidget *parent = nullptr);
    ~PersonnelWindow() override;

    // The listed members, in list order.
    const QList<Personnel::Member> &listed() const;
    bool selectMember(qint64 personelNo);
    bool editing() const { return m_editing; }

    // The commands, as their buttons run them.
    void startNew();      // "&Yeni"
    void startEdit();     // "&Düzenle"
    void save();          // "&Kaydet"
    void cancel();        // "İ&ptal"
    void removeCurrent(); // "&Sil"
    void reload();

Q_SIGNALS:
    // A member was stored: the desk rebuilds its list of delivering accounts.
    void staffChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentRow() const;
    void showMember(int row);
    void setEditing(bool editing);
    Personnel::Entry entry() const;

    Database &m_dm;
    StaffListModel *m_model;
    QTableView *m_list;
    QWidget *m_panel;
    QLineEdit *m_adiSoyadi;
    QLineEdit *m_adres;
    QLineEdit *m_telefon;
    QLineEdit *m_cepTel;
    QLineEdit *m_maas;
    QLineEdit *m_iseBaslama;
    QLineEdit *m_sigortaNo;
    QLineEdit *m_dogumTarihi;
    QPushButton *m_new;
    QPushButton *m_save;
    QPushButton *m_editCancel;
    QPushButton *m_delete;
    bool m_editing = false;
    qint64 m_editingNo = 0; // 0 while a new member is written
};

} // namespace zozir
