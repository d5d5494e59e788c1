#pragma once

class QObject;

namespace zozir {

// Every window of the program, built or still to come. Windows, menus and buttons name the
// window they open by one of these, so the compiler checks the name; a command whose window
// does not exist yet stays visibly disabled (Openers).
enum class WindowId {
    // Built.
    SubscriberRecord, // "Abone Kayıt"
    Settings,         // "Ayarlar"
    Collection,       // "Tahsilat"
    About,            // "Hakkında"
    Deposit,          // "Emanet"
    Order,            // "Sipariş"
    SubscriberReport, // "Abone Raporu"
    SalesReport,      // "Satış Raporu"
    DebtReminder,     // "Borç Hatırlat"
    OrderDate,        // "Sipariş Tarihi"
    Photo,            // "Resim"
    SpecialTerms,     // "Özelleştir"
    CustomerPhones,   // "Müşteri Telefonları"
    Complaints,       // "Şikayetler"
    CallSale,         // "Arama ve Satış"
    CallHistory,      // "Aramalar"
    Map,              // "Harita"
    SubscriberImport, // "Abone Aktar"
    PriceIncrease,    // "Zam Ekle" (from the products window)
    StockWarning,     // "Stoğunuz Azalıyor" (from the products window)
    StockReport,      // "Stok Raporları" (from the products and stock window)
    Stock,            // "Stok & Ürün"
    Cash,             // "Kasa"
    CashTransfer,     // "Hesabtan Hesaba Aktar" (from the cash book)
    AccountBalances,  // "Hesap Bakiyeleri" (from the cash book)
    CashReports,      // "Kasa Raporları" (from the cash book)
    Cheques,          // "Çek - Senet" (from the cash book)
    InvoiceDesign,    // "Fatura Dizayn"
    InvoiceSearch,    // "Fatura Arama"
    FirmInfo,         // "Firma Bilgileri"
    Invoice,          // "Fatura Kesme"
    ReceiptInvoicing, // "Faturalandır" (invoice number and date on received lines)
    InvoicePreview,   // "Önizleme"
    Sms,              // "SMS Gönder"
    BulkSms,          // "Toplu SMS" (the first window: processing and many-sender services)
    BulkSmsNew,       // "Toplu SMS" (the second window: the gateway service)
    SmsReport,        // "SMS Rapor" (the first window's)
    SmsReportNew,     // "SMS Rapor" (the second window's)
    Tasks,            // "Görevler" (the main window's "Hatırlatmalar")
    Personnel,        // "Personel"
    VehicleExchange   // "İnternet Üzerinde Araca Bildir"
};

// The buttons and menu commands that open a window carry its id, so the program can disable
// those whose window does not exist and a test can walk every one of them.
namespace Openers {
void tag(QObject *control, WindowId window);
// -1 when the control opens no window.
int of(const QObject *control);
// Disables the control for good: whatever its window's own state logic sets later, it stays
// off (its window does not exist).
void keepDisabled(QObject *control);
} // namespace Openers

} // namespace zozir
