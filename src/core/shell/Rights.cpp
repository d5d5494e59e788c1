/*
 * Maps each Right to its column of `kullanicilar` and to the caption of its check box on the user
 * page. The table is built once, on the first call to all(), in enumeration order. Debug builds
 * check that it has RightCount entries and that each entry sits at its enumerator's index. column
 * and caption index straight into the table by the enumerator's value. isRight scans it for a
 * column name.
 */
#include "Rights.h"

#include <cstddef>

namespace zozir {

const std::vector<RightEntry> &Rights::all()
{
    // The lambda fills a function-local static, so the table is built once, on first use, and
    // later calls return the same vector.
    static const std::vector<RightEntry> list = [] {
        // Entries must stay in the order of the Right enumeration, because lookups use the
        // enumerator's value as the index. A new right goes into the enumeration and here at the
        // same place.
        std::vector<RightEntry> l = {
            {Right::Subscribers, QStringLiteral("ana_aboneler"), QStringLiteral("Aboneler")},
            {Right::NewSubscriber, QStringLiteral("abone"), QStringLiteral("Yeni Giriş")},
            {Right::EditSubscriber, QStringLiteral("abone_duzenle"), QStringLiteral("Düzenleme")},
            {Right::DeleteSubscriber, QStringLiteral("abone_sil"), QStringLiteral("Silme")},
            {Right::CustomiseGrid, QStringLiteral("ozellestir"), QStringLiteral("Özelleştir")},
            {Right::SubscriberReport, QStringLiteral("abone_rapor"), QStringLiteral("Abone Rapor")},
            {Right::CustomerAccount, QStringLiteral("musteri"), QStringLiteral("Müşteri Cari")},
            {Right::Suppliers, QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi")},
            {Right::NotBuying, QStringLiteral("almayan"), QStringLiteral("Almayan Müşteriler")},
            {Right::NeverBought, QStringLiteral("hic"), QStringLiteral("Hiç Almayanlar")},
            {Right::Overdue, QStringLiteral("vade"), QStringLiteral("Vadesi Geçenler")},
            {Right::InDebt, QStringLiteral("borc"), QStringLiteral("Borcu Olanlar")},
            {Right::FullEmpty, QStringLiteral("dolu"), QStringLiteral("Dolu Boş Takibi")},
            {Right::Deposits, QStringLiteral("emanet"), QStringLiteral("Emaneti Olanlar")},
            {Right::AllSubscribers, QStringLiteral("tum_abone"), QStringLiteral("Tüm Aboneler")},
            {Right::EditBalances, QStringLiteral("sonbakiye"),
             QStringLiteral("Bakiyeleri Düzenlesin")},
            {Right::SeeBalances, QStringLiteral("personel"), QStringLiteral("Bakiyeleri Görsün")},
            {Right::Sales, QStringLiteral("ana_satis"), QStringLiteral("Satış")},
            {Right::TakeOrder, QStringLiteral("satis"), QStringLiteral("Sipariş Al")},
            {Right::Collection, QStringLiteral("tahsilat"), QStringLiteral("Tahsilat")},
            {Right::Deliver, QStringLiteral("verildi"), QStringLiteral("Verildi")},
            {Right::EditSale, QStringLiteral("duzenle"), QStringLiteral("Düzenleme")},
            {Right::DeleteSale, QStringLiteral("satis_sil"), QStringLiteral("Silme")},
            {Right::SalesReport, QStringLiteral("satis_rapor"), QStringLiteral("Satış Rapor")},
            {Right::GeneralReport, QStringLiteral("genel"), QStringLiteral("Genel Rapor")},
            {Right::PrintLabels, QStringLiteral("etiket"), QStringLiteral("Etiket/Liste Yazdır")},
            {Right::DeleteCalls, QStringLiteral("arayan_sil"), QStringLiteral("Arayanları Silme")},
            {Right::Products, QStringLiteral("ana_urun"), QStringLiteral("Ürün / Stok")},
            {Right::StockEntry, QStringLiteral("stok"), QStringLiteral("Stok Giriş")},
            {Right::DeleteStock, QStringLiteral("stok_sil"), QStringLiteral("Stok Silme")},
            {Right::ProductEntry, QStringLiteral("urun"), QStringLiteral("Ürün Giriş")},
            {Right::DeleteProduct, QStringLiteral("urun_sil"), QStringLiteral("Ürün Silme")},
            {Right::DepotTransfer, QStringLiteral("depo"), QStringLiteral("Depo Aktarma")},
            {Right::Invoice, QStringLiteral("fatura"), QStringLiteral("Fatura Kes")},
            {Right::FindInvoice, QStringLiteral("fatura_ara"), QStringLiteral("Fatura Ara")},
            {Right::Cash, QStringLiteral("kasa_ana"), QStringLiteral("Kasa")},
            {Right::CashEntry, QStringLiteral("gelir_gider"), QStringLiteral("Kasa Giriş")},
            {Right::DeleteCashEntry, QStringLiteral("gelir_gider_sil"),
             QStringLiteral("Kasa Silme")},
            {Right::CashReport, QStringLiteral("rapor"), QStringLiteral("Rapor")},
            {Right::Users, QStringLiteral("yetki"), QStringLiteral("Kullanıcılar")},
            {Right::Settings, QStringLiteral("ayarlar"), QStringLiteral("Ayarlar")},
            {Right::GeneralSettings, QStringLiteral("genel_ayar"), QStringLiteral("Genel Ayar")},
            {Right::Districts, QStringLiteral("mahalle_ayar"), QStringLiteral("Mahalle")},
            {Right::GroupsDiscounts, QStringLiteral("grup_ayar"), QStringLiteral("Grup / İskonto")},
            {Right::Accounts, QStringLiteral("hesap_ayar"), QStringLiteral("Hesaplar")},
            {Right::IncomeExpenses, QStringLiteral("gelir_ayar"),
             QStringLiteral("Gelir - Gider Ayarı")},
            {Right::SendSms, QStringLiteral("sms_ayar"), QStringLiteral("Sms Gönderme")},
        };
        // Looked up by the enumerator's value: a right out of place is a programming error.
        Q_ASSERT(l.size() == std::size_t(RightCount));
        // These asserts run only in debug builds. In a release build, an entry out of place would
        // silently pair a right with another right's column and caption.
        for (std::size_t i = 0; i < l.size(); ++i)
            Q_ASSERT(l[i].right == Right(i));
        // The filled vector initialises the static once; the lambda is not called again.
        return l;
    }();
    return list;
}

QString Rights::column(Right r)
{
    // at() throws for a value outside 0 to RightCount-1 instead of reading past the end. For
    // example, Right::Cash is index 35, which gives "kasa_ana".
    return all().at(std::size_t(r)).column;
}

QString Rights::caption(Right r)
{
    // Captions are not unique: EditSubscriber and EditSale are both "Düzenleme", and
    // DeleteSubscriber and DeleteSale are both "Silme". So a caption cannot be mapped back to a
    // right; the column can.
    return all().at(std::size_t(r)).caption;
}

bool Rights::isRight(const QString &column)
{
    // A linear, exact and case-sensitive comparison over every entry, so "Abone" does not match
    // "abone". An empty text is never a right, since no column is empty.
    for (const RightEntry &r : all())
        if (r.column == column)
            return true;
    return false;
}

} // namespace zozir
