#pragma once

#include "messaging/BulkSms.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimeEdit;

namespace zozir {

class Database;
class SmsWebClient;
class SnapshotModel;
class WindowRegistry;

// "Toplu SMS": both bulk windows (one layout; `window` chooses the interface, see BulkSms).
// Recipient search on the left, the recipient list and the message on the right, the toolbar
// "Ayarlar", "Rapor", "Kapat", "Hakkında", "Kalan Kontör" and the status box. Requests go out
// asynchronously: while one is on its way the send and credit commands are off and a busy bar
// runs; the rest of the window stays usable.
class BulkSmsWindow : public QDialog
{
    Q_OBJECT
public:
    BulkSmsWindow(Database &dm, WindowRegistry &windows, BulkSms::Window window,
                  QWidget *parent = nullptr);
    ~BulkSmsWindow() override;

    BulkSms::Window kind() const { return m_kind; }
    // The service connection (tests point it at their server, the bench too).
    SmsWebClient &client() { return *m_client; }

    void search();                          // "Ara"
    void clearSearch();                     // "Temizle"
    void addCurrent();                      // "Ekle"
    void addAll();                          // "Tümünü Ekle"
    void addSpecial(const QString &number); // "Özel Ekle" with the typed number
    void removeCurrent();                   // "Sil"
    void removeAll();                       // "Tümünü Sil"
    void sendToList();                      // "Listedekilere Mesaj Gönder"
    void queryCredits();                    // "Kalan Kontör"

    QStringList names() const { return m_names; }
    QStringList numbers() const { return m_numbers; }
    QString status() const;
    bool isBusy() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void refreshList();
    void setBusy(bool busy);

    Database &m_dm;
    WindowRegistry &m_windows;
    BulkSms::Window m_kind;
    SmsWebClient *m_client = nullptr;
    BulkSms *m_bulk = nullptr;
    SnapshotModel *m_found = nullptr;
    QStringList m_names, m_numbers;
    QLineEdit *m_adi = nullptr, *m_soyadi = nullptr, *m_grup = nullptr;
    QComboBox *m_groups = nullptr, *m_ready = nullptr;
    QTableView *m_grid = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_total = nullptr, *m_count = nullptr, *m_left = nullptr, *m_status = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QPlainTextEdit *m_lastRequest = nullptr; // the second window's diagnostic view
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QPushButton *m_send = nullptr, *m_credits = nullptr;
    QProgressBar *m_busy = nullptr;
};

} // namespace zozir
