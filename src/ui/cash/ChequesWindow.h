#pragma once

#include "cash/Cheques.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStringListModel;
class QTableView;

namespace zozir {

class ChequeListModel;
class Database;
class Session;

// "Çek - Senet", opened modally from the cash book: the register of cheques and bonds with its
// filter bar, the status choice panel, the list with the current row's note beneath it, and
// the commands to add, edit, delete and print. The SQL is Cheques'.
class ChequesWindow : public QDialog
{
    Q_OBJECT
public:
    ChequesWindow(Database &dm, Session &session, QWidget *parent = nullptr);
    ~ChequesWindow() override;

    // The listed rows, in list order.
    const QList<Cheques::Row> &rows() const;
    // Selects the listed row of that number (the screenshot, tests).
    bool selectRow(qint64 siraNo);

    // The commands, as their buttons run them.
    void search();           // "Ara"
    void clearFilters();     // "&Temizle"
    void newCheque();        // "&Yeni"
    void editCheque();       // "&Düzenle"
    void deleteCheque();     // "&Sil"
    void printList();        // "Rapor Yazdır"
    void openStatusPanel();  // "..."
    void closeStatusPanel(); // the panel's "Kapat"

signals:
    // A row was added, changed or deleted.
    void chequesChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override; // a note being typed is kept
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Cheques::Criteria criteriaFromBar() const;
    // Reads the list again with the criteria last applied and the current order, keeping the
    // row of that number current when it is still listed.
    void reload(qint64 keep = 0);
    void showRows(const QList<Cheques::Row> &rows, qint64 keep);
    void sortBy(int column);
    void currentChanged();
    void storeNote();
    void updateButtons();
    void fillStatuses();
    qint64 currentNo() const;
    // Runs the entry dialog over `row` (nothing for a new one); answers the saved row's number.
    qint64 runEntry(const std::optional<Cheques::Row> &row);

    Database &m_dm;
    Cheques m_cheques;
    Cheques::Criteria m_applied; // what the list shows
    Cheques::Sort m_sort;
    qint64 m_noteRow = 0; // the row the note box shows

    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    QCheckBox *m_byIslem = nullptr;
    QDateEdit *m_islemFrom = nullptr;
    QDateEdit *m_islemTo = nullptr;
    QCheckBox *m_byVade = nullptr;
    QDateEdit *m_vadeFrom = nullptr;
    QDateEdit *m_vadeTo = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_statusChoice = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_print = nullptr;

    QFrame *m_panel = nullptr;
    QComboBox *m_panelStatus = nullptr;
    QListWidget *m_chosen = nullptr;

    QTableView *m_view = nullptr;
    ChequeListModel *m_model = nullptr;
    QLineEdit *m_note = nullptr;
    QLabel *m_count = nullptr;
    QStringListModel *m_statuses = nullptr;
};

} // namespace zozir
