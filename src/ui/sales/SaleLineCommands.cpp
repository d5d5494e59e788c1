/*
 * Carries out the daily-sales page's commands on its chosen or current sale lines. Each command
 * reads the lines or the subscriber from the page, checks the session right where one applies, and
 * does the database work through m_daily, SalePosting, SubscriberRegister or OrderTicket. Most
 * writes go through runOnLines, which stops at the first database error, then refreshes the page
 * and emits linesChanged. Work that belongs to other windows is passed on through signals (order
 * dialog, redating, map) or through the DeskLinks pointers and callbacks, any of which may be
 * unset. Database errors are shown as warnings, except in a few lookups that ignore them.
 */
#include "SaleLineCommands.h"

#include "DaySalesPage.h"
#include "DeskParts.h"
#include "SalesLineModel.h"

#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"
#include "reports/ReportHandover.h"
#include "sales/MessageLog.h"
#include "sales/OrderTicket.h"
#include "sales/SalePosting.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberRegister.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>

namespace zozir {

namespace {

// Another seat acted on the line first: nothing was done here, the list shows its state.
void tellChanged(SalePosting::Result result)
{
    // Only the Changed result is told here; every other result passes silently.
    if (result == SalePosting::Result::Changed)
        Messages::instance().warning(QStringLiteral("Dikkat"), SalePosting::ChangedText);
}

} // namespace

SaleLineCommands::SaleLineCommands(DaySalesPage &page, Database &dm, Session &session,
                                   WindowRegistry &windows, const DeskLinks &links)
    : QObject(&page), m_page(page), m_dm(dm), m_session(session), m_windows(windows),
      m_links(links), m_daily(dm.db())
{
}

void SaleLineCommands::runOnLines(const QList<qint64> &lines,
                                  const std::function<void(qint64)> &step)
{
    // Lines are handled one by one. A database error stops the rest: a failure on the 2nd of 5
    // lines leaves the 3rd to 5th untouched, while the 1st stays done.
    for (qint64 line : lines) {
        try {
            step(line);
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
            break;
        }
    }
    // The refresh runs after an error too, so the list shows what was done before the break.
    m_page.showSelection(m_page.sales()->selection(), true);
    m_page.salesRowChanged();
    emit linesChanged();
}

void SaleLineCommands::deliver()
{
    if (!m_session.can(Right::Deliver))
        return;
    const QList<qint64> lines = m_page.chosenLines();
    if (lines.isEmpty())
        return;
    // Every line is checked first, so a single line of a deleted subscriber refuses the whole
    // delivery before anything is posted.
    for (qint64 line : lines)
        if (m_daily.activeSubscriberOf(line) < 0) {
            Messages::instance().warning(
                QStringLiteral("Boş Alan"),
                QStringLiteral("Silinmiş abonenin siparişi onaylayamazsınız."));
            return;
        }
    const SalePosting posting(m_dm.db());
    runOnLines(lines, [&](qint64 line) {
        const SalePosting::Result r = posting.post(line);
        // A missing payment place is told for each line, and the loop goes on with the next line.
        if (r == SalePosting::Result::NoPaymentPlace)
            Messages::instance().warning(QStringLiteral("Boş Alan"),
                                         QStringLiteral("Ödeme Yerini Giriniz."));
        tellChanged(r);
    });
    // Emitted after runOnLines even when a line failed or was refused.
    emit delivered();
}

void SaleLineCommands::reverse()
{
    if (!m_session.can(Right::EditSale))
        return;
    const QList<qint64> lines = m_page.chosenLines();
    if (lines.isEmpty())
        return;
    const SalePosting posting(m_dm.db());
    runOnLines(lines, [&](qint64 line) { tellChanged(posting.reverse(line)); });
}

void SaleLineCommands::removeLines()
{
    // Refused only when the right is explicitly "0".
    if (m_session.rightText(Right::DeleteSale) == QLatin1String("0")) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    // Counts the rows the model has loaded. An empty list gets its own message before the
    // selection is read.
    if (m_page.sales()->rowCount() == 0) {
        Messages::instance().information(
            QStringLiteral("Uyarı"),
            QStringLiteral("Günlük satıştan silinecek kayıt bulunmamaktadır!"));
        return;
    }
    const QList<qint64> lines = m_page.chosenLines();
    if (lines.isEmpty())
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Günlük satıştan silinecektir.\nSilmek  istediğinize  emin misiniz ?")))
        return;
    const SalePosting posting(m_dm.db());
    runOnLines(lines,
               [&](qint64 line) { tellChanged(posting.remove(line, m_links.remoteRemoval)); });
}

void SaleLineCommands::announce()
{
    const QList<qint64> lines = m_page.chosenLines();
    if (lines.isEmpty())
        return;
    // A single dummy item makes runOnLines call announce once for all lines, so it gets the same
    // error handling and refresh.
    runOnLines({0}, [&](qint64) { m_daily.announce(lines); });
}

void SaleLineCommands::notifyVehicle()
{
    const qint64 line = m_page.currentLine();
    // Neither a missing current line nor a delivered one is announced; the state is read from the
    // view's current row.
    if (line < 0 || OrderStates::fromStored(m_page.sales()->stateAt(
                        m_page.salesView()->currentIndex().row())) == OrderState::Delivered)
        return;
    // With the automatic internet setting, the vehicle window takes the line when it accepts it.
    // When that window is unset or refuses, the line is announced locally, as it would be without
    // the setting.
    if (Flags::boolean(m_dm.setting(QStringLiteral("internet_otomatik")))) {
        // The vehicle notification window of the internet exchange takes it from here.
        if (m_links.vehicles && m_links.vehicles->announce(line))
            return;
    }
    runOnLines({0}, [&](qint64) { m_daily.announce({line}); });
}

void SaleLineCommands::sameSubscriber()
{
    if (!m_session.can(Right::TakeOrder))
        return;
    const int no = m_page.lineSubscriber();
    const qint64 line = m_page.currentLine();
    if (no < 0)
        return;
    // The subscriber becomes current before the order dialog is asked for, so the dialog and the
    // other windows work on him.
    makeCurrent(m_dm, no);
    emit orderDialogRequested(no);
    m_page.refreshSales();
    // The line is priced again, as a re-stored quantity would.
    if (line >= 0) {
        try {
            // A repricing error is ignored, and the selection is shown again either way.
            m_daily.repriceQuantity(line);
        } catch (const DbError &) {
        }
        m_page.showSelection(m_page.sales()->selection(), true);
    }
}

void SaleLineCommands::otherDate()
{
    const qint64 line = m_page.currentLine();
    // A line whose subscriber cannot be found is not redated.
    if (line < 0 || m_page.lineSubscriber() < 0)
        return;
    emit redateRequested(line);
}

void SaleLineCommands::deposits()
{
    if (!m_session.can(Right::Deposits))
        return;
    const int no = m_page.lineSubscriber();
    if (no < 0)
        return;
    makeCurrent(m_dm, no);
    m_windows.execFor(WindowId::Deposit, no);
    // Refreshes what depends on the current row after the deposit window.
    m_page.salesRowChanged();
}

void SaleLineCommands::waybill()
{
    const qint64 line = m_page.currentLine();
    if (line < 0)
        return;
    bool ok = false;
    QString now;
    try {
        // The stored number only prefills the question; if it cannot be read, the field starts
        // empty.
        now = m_daily.waybill(line);
    } catch (const DbError &) {
    }
    const QString answer = Messages::instance().input(
        QStringLiteral("Açıklama"), QStringLiteral("İrsaliye Noyu Giriniz."), &ok, now);
    // Cancelling leaves the waybill number unchanged; an empty answer is stored like any other.
    if (!ok)
        return;
    runOnLines({0}, [&](qint64) { m_daily.setWaybill(line, answer); });
}

void SaleLineCommands::addressInfo()
{
    const int no = m_page.lineSubscriber();
    if (no < 0)
        return;
    try {
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        Messages::instance().information(QStringLiteral("Müşteri Adres Bilgileri"),
                                         DataRoutines::SubscriberAddressLine(a));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void SaleLineCommands::invoicePreview()
{
    const qint64 line = m_page.currentLine();
    QList<QSqlRecord> lines;
    try {
        // Without a current line the selection stays empty and "Kayıt yok" is shown.
        if (line >= 0)
            lines = m_daily.invoiceSelection(line, m_page.day());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (lines.isEmpty()) {
        Messages::instance().information(QStringLiteral("Bilgi"), QStringLiteral("Kayıt yok"));
        return;
    }
    // The preview window shows what the lines come to.
    if (m_links.preview)
        m_links.preview->showSaleLines(line, m_page.day());
    m_page.refreshSales();
}

void SaleLineCommands::invoiceFromLines()
{
    const QList<qint64> lines = m_page.chosenLines();
    const int no = m_page.lineSubscriber();
    // Both chosen lines and a subscriber on the current line are needed; the invoice is prefilled
    // from that subscriber.
    if (lines.isEmpty() || no < 0)
        return;
    bool ok = false;
    const QString number = Messages::instance().input(QStringLiteral("Açıklama"),
                                                      QStringLiteral("Fatura Noyu Giriniz."), &ok);
    if (!ok)
        return;
    InvoiceIssuer *invoice = m_links.invoice;
    // When no invoice window is wired, the command ends after the question.
    if (!invoice)
        return;
    invoice->setInvoiceNumber(number);
    invoice->prefillFromSubscriber(no);
    try {
        // The subscriber's kdv flag is passed as `exclusive` to invoiceUnitPrice, together with
        // each line's kdv_orani rate.
        const bool exclusive =
            Flags::boolean(SubscriberRegister(m_dm.db()).row(no).value(QStringLiteral("kdv")));
        // noteInvoice takes the lines and the typed number and returns the records that fill the
        // invoice lines.
        const QList<QSqlRecord> records = m_daily.noteInvoice(lines, number);
        for (const QSqlRecord &r : records) {
            const double rate = r.value(QStringLiteral("kdv_orani")).toDouble();
            const Money price = DailySales::invoiceUnitPrice(
                Money::fromVariant(r.value(QStringLiteral("birim_fiyati"))), rate, exclusive);
            invoice->addLine(r.value(QStringLiteral("urun")).toString(),
                             r.value(QStringLiteral("miktar")).toDouble(),
                             r.value(QStringLiteral("birim")).toString(), rate, price.toDouble());
        }
    } catch (const DbError &e) {
        // On an error the invoice window already has the number and the subscriber, but it is not
        // opened.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    invoice->open();
    m_page.refreshSales();
}

void SaleLineCommands::printLines()
{
    QList<qint64> lines = m_page.selectionOrder();
    if (lines.isEmpty()) {
        // With nothing selected, every row is printed. fetchMore is called until the model has no
        // more, so rows not yet loaded are included.
        for (int row = 0;; ++row) {
            while (row >= m_page.sales()->rowCount() && m_page.sales()->canFetchMore())
                m_page.sales()->fetchMore();
            if (row >= m_page.sales()->rowCount())
                break;
            lines << m_page.sales()->satisNoAt(row);
        }
    }
    try {
        m_daily.handOverForPrint(lines);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // The report starts only after the hand-over succeeded.
    ReportHandover::start(QStringLiteral("satislar_yaz"));
}

void SaleLineCommands::salesReport()
{
    if (m_session.can(Right::SalesReport))
        m_windows.exec(WindowId::SalesReport);
}

namespace {

// A message through a web-service path (which logs it when the service took it); the outcome
// is told when the answer comes, the desk stays usable meanwhile.
void sendLogged(const DeskLinks::SmsPath &path, const QString &number, const QString &text)
{
    // An unset path means the service is not configured.
    if (!path) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("SMS servisi ayarlanmamış."));
        return;
    }
    // The callback runs when the answer comes; an empty error means the service took the message.
    path(number, text, [](const QString &error) {
        if (!error.isEmpty())
            Messages::instance().warning(QStringLiteral("Uyarı"),
                                         QStringLiteral("Mesaj gönderilemedi.\n") + error);
        else
            Messages::instance().information(QStringLiteral("Bilgi"),
                                             QStringLiteral("Mesajınız Gönderildi"));
    });
}

} // namespace

// The current line, its subscriber and the mobile number of its payment place, for the
// messages to the one who delivers it; false (told when the place has no number) otherwise.
bool SaleLineCommands::placeMessage(const QString &noNumber, QSqlRecord *line, QSqlRecord *abone,
                                    QString *mobile)
{
    // Without the right this ends silently, unlike creditSms, which warns.
    if (!m_session.can(Right::SendSms))
        return false;
    const qint64 current = m_page.currentLine();
    const int no = m_page.lineSubscriber();
    if (current < 0 || no < 0)
        return false;
    try {
        *line = m_daily.line(current);
        *mobile = m_daily.placeMobile(line->value(QStringLiteral("teslim_eden")).toString());
        // Only an empty number is reported, with the caller's text. The subscriber is read
        // afterwards, so there is no lookup for a place without a number.
        if (mobile->isEmpty()) {
            Messages::instance().warning(QStringLiteral("Uyarı"), noNumber);
            return false;
        }
        *abone = SubscriberRegister(m_dm.db()).row(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    return true;
}

void SaleLineCommands::smsToVehicle()
{
    QSqlRecord line, abone;
    QString mobile;
    // Opens the SMS composer prefilled instead of sending; nothing happens when the composer is
    // not wired.
    if (placeMessage(QStringLiteral("Teslim edecek kişiye Telefon numarası tanımlanmamış."), &line,
                     &abone, &mobile))
        if (m_links.sms)
            m_links.sms->openWith(mobile, DailySales::vehicleMessage(line, abone));
}

void SaleLineCommands::smsToPlace()
{
    QSqlRecord line, abone;
    QString mobile;
    // Sent at once through the processing path.
    if (placeMessage(QStringLiteral("Telefon numarası Yok."), &line, &abone, &mobile))
        sendLogged(m_links.smsProcessing, mobile, DailySales::subscriberMessage(line, abone));
}

void SaleLineCommands::creditSms()
{
    if (!m_session.can(Right::SendSms)) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Sms gönderme yetkiniz yok."));
        return;
    }
    const qint64 line = m_page.currentLine();
    const int no = m_page.lineSubscriber();
    if (line < 0 || no < 0)
        return;
    try {
        const QSqlRecord l = m_daily.line(line);
        // Only credit lines send a message; any other line ends silently.
        if (PaymentKinds::fromStored(l.value(QStringLiteral("odeme_sekli"))) != PaymentKind::Credit)
            return;
        const QSqlRecord a = SubscriberRegister(m_dm.db()).row(no);
        const QString mobile = a.value(QStringLiteral("cep_tel")).toString().trimmed();
        if (mobile.isEmpty()) {
            Messages::instance().warning(QStringLiteral("Uyarı"),
                                         QStringLiteral("Müşteriye cep telefonu tanımlanmamış."));
            return;
        }
        // The log's SMS type picks both the path and the wording: true uses smsProcessing and the
        // processing form of the text.
        const bool processing = Flags::boolean(MessageLog(m_dm.db()).smsType());
        const QString text = DailySales::creditMessage(
            a.value(QStringLiteral("adi")).toString(), a.value(QStringLiteral("soyadi")).toString(),
            Money::fromVariant(l.value(QStringLiteral("kalan"))), processing);
        sendLogged(processing ? m_links.smsProcessing : m_links.smsGateway, mobile, text);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void SaleLineCommands::lineMap()
{
    const int no = m_page.lineSubscriber();
    // A line without a subscriber asks for no map.
    if (no >= 0)
        emit mapRequested(no);
}

void SaleLineCommands::textTicket()
{
    const qint64 line = m_page.currentLine();
    if (line < 0) {
        Messages::instance().warning(QStringLiteral("Dikkat"), OrderTicket::NothingToPrintText);
        return;
    }
    try {
        OrderTicket::printText(m_dm.db(), line, Clock::now());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void SaleLineCommands::graphicTicket()
{
    const qint64 line = m_page.currentLine();
    std::optional<OrderTicket::Data> data;
    try {
        if (line >= 0)
            data = OrderTicket::load(m_dm.db(), line);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (!data) {
        Messages::instance().warning(QStringLiteral("Dikkat"), OrderTicket::NothingToPrintText);
        return;
    }
    // A configured file path sends the ticket to a PDF and skips the printer checks.
    if (!m_links.graphicTicketFile.isEmpty()) {
        OrderTicket::writePdf(*data, Clock::now(), m_links.graphicTicketFile);
        return;
    }
    // With no printer installed there is no default to print on, so the user is told instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Yazıcı bulunamadı."));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("Sipariş Fişi"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Yazıcıya yazdırılamadı."));
        return;
    }
    // The printable area in device pixels. Painting starts at (0, 0) because the painter's
    // coordinates begin at that area's top left.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    OrderTicket::paint(painter, QRectF(QPointF(0, 0), page.size()), *data, Clock::now());
    painter.end();
}

} // namespace zozir
