#include "BulkSmsWindow.h"

#include "messaging/SmsWebClient.h"

namespace zozir {

BulkSmsWindow::BulkSmsWindow(Database &dm, WindowRegistry &windows, BulkSms::Window window,
                             QWidget *parent)
    : QDialog(parent), m_dm(dm), m_windows(windows), m_kind(window),
      m_client(new SmsWebClient(this))
{
    setWindowTitle(QStringLiteral("Toplu SMS"));
}
BulkSmsWindow::~BulkSmsWindow() = default;
void BulkSmsWindow::search() {}
void BulkSmsWindow::clearSearch() {}
void BulkSmsWindow::addCurrent() {}
void BulkSmsWindow::addAll() {}
void BulkSmsWindow::addSpecial(const QString &) {}
void BulkSmsWindow::removeCurrent() {}
void BulkSmsWindow::removeAll() {}
void BulkSmsWindow::sendToList() {}
void BulkSmsWindow::queryCredits() {}
QString BulkSmsWindow::status() const { return {}; }
bool BulkSmsWindow::isBusy() const { return false; }
void BulkSmsWindow::showEvent(QShowEvent *event) { QDialog::showEvent(event); }
void BulkSmsWindow::closeEvent(QCloseEvent *event) { QDialog::closeEvent(event); }
void BulkSmsWindow::build() {}
void BulkSmsWindow::refreshList() {}
void BulkSmsWindow::setBusy(bool) {}

} // namespace zozir
