#include "SmsReportWindow.h"

#include "messaging/SmsWebClient.h"

namespace zozir {

SmsReportWindow::SmsReportWindow(Database &dm, BulkSms::Window window, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(window), m_client(new SmsWebClient(this))
{
    setWindowTitle(QStringLiteral("SMS Rapor"));
}
SmsReportWindow::~SmsReportWindow() = default;
void SmsReportWindow::reloadJobs() {}
void SmsReportWindow::jobReport() {}
void SmsReportWindow::monthList() {}
void SmsReportWindow::periodReport() {}
QString SmsReportWindow::reportText() const { return {}; }
bool SmsReportWindow::isBusy() const { return false; }
void SmsReportWindow::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
void SmsReportWindow::build() {}
void SmsReportWindow::setBusy(bool) {}

} // namespace zozir
