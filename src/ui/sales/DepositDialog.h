#pragma once

#include "sales/Deposits.h"
#include "shell/ForSubscriber.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zozir {

class Database;
class Session;

// "Emanet": the container movements of the subscriber it is opened for, entered and removed by
// hand with the main depot's stock following, and his deposit summary. Opened modally.
class DepositDialog : public QDialog, public ForSubscriber
{
    Q_OBJECT
public:
    DepositDialog(Database &dm, Session &session, QWidget *parent = nullptr);

    void setSubscriber(int aboneNo) override;

    // The commands, as their buttons run them.
    void takeBack();          // "Emanet Al"
    void give();              // "Emanet Ver"
    void addLine();           // "Ekle"
    void removeLine();        // "Satır Sil"
    void removeAllDeposits(); // "Tüm Emanetlerini Sil"

    // Re-reads the subscriber, his movements and the product list; empties the entry panel.
    void activate();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showError(const QString &message);

    Database &m_dm;
    Session &m_session;
    Deposits m_deposits;
    int m_subject = -1;
    QList<Deposits::Movement> m_rows;
    QLabel *m_aboneNo;
    QLabel *m_adi;
    QLabel *m_soyadi;
    QLabel *m_summary;
    QTableView *m_list;
    QStandardItemModel *m_model;
    QDateEdit *m_date;
    QComboBox *m_material;
    QLineEdit *m_count;
    QComboBox *m_status;
};

} // namespace zozir
