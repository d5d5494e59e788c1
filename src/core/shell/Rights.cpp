#include "Rights.h"

namespace zozir {

const std::vector<Right> &Rights::all()
{
    static const std::vector<Right> list = {
        {"ana_aboneler", "Aboneler"},
        {"abone", "Yeni Giriş"},
        {"abone_duzenle", "Düzenleme"},
        {"abone_sil", "Silme"},
        {"ozellestir", "Özelleştir"},
        {"abone_rapor", "Abone Rapor"},
        {"musteri", "Müşteri Cari"},
        {"tedarikci", "Tedarikçi"},
        {"almayan", "Almayan Müşteriler"},
        {"hic", "Hiç Almayanlar"},
        {"vade", "Vadesi Geçenler"},
        {"borc", "Borcu Olanlar"},
        {"dolu", "Dolu Boş Takibi"},
        {"emanet", "Emaneti Olanlar"},
        {"tum_abone", "Tüm Aboneler"},
        {"sonbakiye", "Bakiyeleri Düzenlesin"},
        {"personel", "Bakiyeleri Görsün"},
        {"ana_satis", "Satış"},
        {"satis", "Sipariş Al"},
        {"tahsilat", "Tahsilat"},
        {"verildi", "Verildi"},
        {"duzenle", "Düzenleme"},
        {"satis_sil", "Silme"},
        {"satis_rapor", "Satış Rapor"},
        {"genel", "Genel Rapor"},
        {"etiket", "Etiket/Liste Yazdır"},
        {"arayan_sil", "Arayanları Silme"},
        {"ana_urun", "Ürün / Stok"},
        {"stok", "Stok Giriş"},
        {"stok_sil", "Stok Silme"},
        {"urun", "Ürün Giriş"},
        {"urun_sil", "Ürün Silme"},
        {"depo", "Depo Aktarma"},
        {"fatura", "Fatura Kes"},
        {"fatura_ara", "Fatura Ara"},
        {"kasa_ana", "Kasa"},
        {"gelir_gider", "Kasa Giriş"},
        {"gelir_gider_sil", "Kasa Silme"},
        {"rapor", "Rapor"},
        {"yetki", "Kullanıcılar"},
        {"ayarlar", "Ayarlar"},
        {"genel_ayar", "Genel Ayar"},
        {"mahalle_ayar", "Mahalle"},
        {"grup_ayar", "Grup / İskonto"},
        {"hesap_ayar", "Hesaplar"},
        {"gelir_ayar", "Gelir - Gider Ayarı"},
        {"sms_ayar", "Sms Gönderme"},
    };
    return list;
}

bool Rights::isRight(const QString &column)
{
    for (const Right &r : all())
        if (r.column == column)
            return true;
    return false;
}

} // namespace zozir
