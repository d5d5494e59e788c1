#pragma once

#include "messaging/BulkSms.h"
#include "messaging/SmsReports.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zozir {

class Database;
class SmsWebClient;
class SnapshotModel;

// "SMS Rapor": the job log of `giden_sms` and the service's reports on a job (and, in the
// first window, on a month; in the second, on a period with the four counters), shown as
// text. Requests go out asynchronously with a busy bar.
class SmsReportWindow : public QDialog
{
    Q_OBJECT
public:
    SmsReportWindow(Database &dm, BulkSms::Window window, QWidget *parent = nullptr);
    ~SmsReportWindow() override;

    BulkSms::Window kind() const { return m_kind; }
    SmsWebClient &client() { return *m_client; }

    void reloadJobs();
    void jobReport();    // "ID Rapor Al"
    void monthList();    // "Dönem gönderim listesi" (first window)
    void periodReport(); // "Tarih Bazında Rapor" (second window)
    // The lines and counters of a report as the service's answer gave them.
    void showResult(const SmsReports::Result &result);
    QString reportText() const;
    bool isBusy() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void setBusy(bool busy);
    // Empties the text, posts the request through the given call and shows its lines.
    void run(const std::function<void(QObject *, SmsReports::Done)> &request);

    Database &m_dm;
    BulkSms::Window m_kind;
    SmsWebClient *m_client = nullptr;
    SnapshotModel *m_jobs = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_month = nullptr, *m_year = nullptr;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QLabel *m_total = nullptr, *m_delivered = nullptr, *m_waiting = nullptr, *m_failed = nullptr;
    QLabel *m_state = nullptr;       // a Turkish line when the service was not reached
    QList<QPushButton *> m_commands; // off while a request is out
    QProgressBar *m_busy = nullptr;
};

} // namespace zozir
