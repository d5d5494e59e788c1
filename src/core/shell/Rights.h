#pragma once

#include <QString>
#include <vector>

namespace zozir {

// A right of a user: one column of `kullanicilar` holding "1" when granted. Named by this
// enumeration only, so a check of a right that does not exist is not written at all.
// In the order of the user page.
enum class Right {
    Subscribers,      // ana_aboneler
    NewSubscriber,    // abone
    EditSubscriber,   // abone_duzenle
    DeleteSubscriber, // abone_sil
    CustomiseGrid,    // ozellestir
    SubscriberReport, // abone_rapor
    CustomerAccount,  // musteri
    Suppliers,        // tedarikci
    NotBuying,        // almayan
    NeverBought,      // hic
    Overdue,          // vade
    InDebt,           // borc
    FullEmpty,        // dolu
    Deposits,         // emanet
    AllSubscribers,   // tum_abone
    EditBalances,     // sonbakiye
    SeeBalances,      // personel
    Sales,            // ana_satis
    TakeOrder,        // satis
    Collection,       // tahsilat
    Deliver,          // verildi
    EditSale,         // duzenle
    DeleteSale,       // satis_sil
    SalesReport,      // satis_rapor
    GeneralReport,    // genel
    PrintLabels,      // etiket
    DeleteCalls,      // arayan_sil
    Products,         // ana_urun
    StockEntry,       // stok
    DeleteStock,      // stok_sil
    ProductEntry,     // urun
    DeleteProduct,    // urun_sil
    DepotTransfer,    // depo
    Invoice,          // fatura
    FindInvoice,      // fatura_ara
    Cash,             // kasa_ana
    CashEntry,        // gelir_gider
    DeleteCashEntry,  // gelir_gider_sil
    CashReport,       // rapor
    Users,            // yetki
    Settings,         // ayarlar
    GeneralSettings,  // genel_ayar
    Districts,        // mahalle_ayar
    GroupsDiscounts,  // grup_ayar
    Accounts,         // hesap_ayar
    IncomeExpenses,   // gelir_ayar
    SendSms,          // sms_ayar (stays last: RightCount)
};
inline constexpr int RightCount = int(Right::SendSms) + 1;

// A right with its column and the caption of its check box on the user page.
struct RightEntry
{
    Right right;
    QString column;
    QString caption;
};

// The one place that maps the rights to their columns and captions.
class Rights
{
public:
    // Every right, in the order of the enumeration (that of the user page).
    static const std::vector<RightEntry> &all();
    static QString column(Right r);
    static QString caption(Right r);
    // Whether a column name is one of the right columns (for texts that come from outside).
    static bool isRight(const QString &column);
};

} // namespace zozir
