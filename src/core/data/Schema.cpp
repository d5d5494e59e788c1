#include "Schema.h"

#include "DateText.h"
#include "DbError.h"
#include "InvoicePositions.h"
#include "TurkishText.h"
#include "data/OrderState.h"
#include "data/PaymentKind.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace zozir {

namespace {

using Col = Schema::Column;

// Indexes that came after the first version; the older steps of migrate() add them.
const QString ListStateIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_abone_aktif` ON `abone` (`aktif`, `abone_no`)");
// The caller's card finds an unregistered caller's earlier calls by his number.
const QString CallerNumberIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_arayanlar_tel` ON `arayanlar` (`tel`)");
// The desk's balance range beside a text box: the numbers in the range come from this index,
// so counting never reads the register's rows.
const QString BalanceIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_abone_bakiye` ON `abone` (`sonbakiye`)");
// The day's stock transfers ("Aktarımlar") by their date text, in the order of their time.
const QString TransferDayIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS `ix_depo_aktarim_gun` ON `depo_aktarim` (`tarih`, `saat`)");

// The cash book's search by account and dates: its first screen and its totals per currency
// read from the index alone.
const QString CashSearchIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_gelir_gider_arama` ON `gelir_gider` "
                   "(`hesap_adi`, `tarih`, `cins`, `gelir`, `gider`)");

// Finding a transfer's legs by their number: the check for a free number and the delete of
// both legs.
const QString TransferNumberIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS `ix_gelir_gider_virman` ON `gelir_gider` (`virmanno`)");

// The reminder's check every 15 seconds: the active tasks of one day within a span of minutes.
const QString TaskDayIndex = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS `ix_gorevler_gun` ON `gorevler` (`durum`, `tarih`, `saat`)");

std::vector<Col> cols(std::initializer_list<const char *> specs)
{
    // "name:type" or "name:type=default"
    std::vector<Col> out;
    for (const char *s : specs) {
        const QString text = QString::fromUtf8(s);
        const int colon = int(text.indexOf(QLatin1Char(':')));
        const int eq = int(text.indexOf(QLatin1Char('='), colon));
        Col c;
        c.name = text.left(colon);
        c.type = eq < 0 ? text.mid(colon + 1) : text.mid(colon + 1, eq - colon - 1);
        if (eq >= 0)
            c.defaultValue = text.mid(eq + 1);
        out.push_back(c);
    }
    return out;
}

void add(std::vector<Col> &to, const std::vector<Col> &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<Col> series(const QString &prefix, int from, int to, const QString &type)
{
    std::vector<Col> out;
    for (int i = from; i <= to; ++i)
        out.push_back({prefix + QString::number(i), type, {}});
    return out;
}

std::vector<Col> named(const QStringList &names, const QString &type)
{
    std::vector<Col> out;
    for (const QString &n : names)
        out.push_back({n, type, {}});
    return out;
}

// Element positions of the pre-printed invoice form and their places on a fresh sheet.
struct Position
{
    const char *left;
    const char *top;
    int x;
    int y;
};
const Position InvoicePositions[] = {
    {"unvan_left", "unvan_top", 40, 56},
    {"adres_left", "adres_top", 40, 80},
    {"il_left", "il_top", 40, 112},
    {"Vd_left", "vd_top", 136, 168},
    {"vno_left", "vno_top", 240, 168},
    {"urun_left", "urun_top", 48, 248},
    {"miktar_left", "miktar_top", 144, 248},
    {"birim_left", "birim_top", 192, 248},
    {"tutar_left", "tutar_top", 376, 248},
    {"ttutar_left", "ttutar_top", 344, 344},
    {"kdv_left", "kdv_top", 344, 368},
    {"gtoplam_left", "gtoplam_top", 344, 392},
    {"yazi_left", "yazi_top", 48, 392},
    {"tarih_left", "tarih_top", 464, 104},
    {"bfiyat_left", "bfiyat_top", 256, 248},
    {"iskonto_left", "iskonto_top", 376, 312},
    {"irsaliye_left", "irsaliye_top", 672, 96},
    {"saat_left", "saat_top", 464, 120},
    {"sevk_left", "sevk_top", 464, 88},
    {"eden_left", "eden_top", 72, 472},
    {"alan_left", "alan_top", 360, 472},
    {"kdvtutar_left", "kdvtutar_top", 384, 368},
    {"aratoplam_left", "aratoplam_top", 376, 288},
    {"aciklama1_left", "aciklama1_top", 664, 128},
    {"aciklama2_left", "aciklama2_top", 664, 152},
    {"aciklama3_left", "aciklama3_top", 664, 176},
};

const QStringList RightsText1 = {"yetki",    "abone",    "satis",       "rapor",
                                 "stok",     "fatura",   "gelir_gider", "personel",
                                 "urun_sil", "stok_sil", "satis_sil",   "tahsilat"};
const QStringList RightsText5 = {"urun",         "gelir_gider_sil",
                                 "sonbakiye",    "arayan_sil",
                                 "ana_aboneler", "abone_duzenle",
                                 "ozellestir",   "musteri",
                                 "abone_rapor",  "tedarikci",
                                 "almayan",      "hic",
                                 "vade",         "borc",
                                 "dolu",         "emanet",
                                 "tum_abone",    "ayarlar",
                                 "genel_ayar",   "mahalle_ayar",
                                 "grup_ayar",    "hesap_ayar",
                                 "gelir_ayar",   "sms_ayar",
                                 "ana_satis",    "verildi",
                                 "duzenle",      "satis_rapor",
                                 "genel",        "etiket",
                                 "ana_urun",     "depo",
                                 "fatura_ara",   "kasa_ana"};

std::vector<Schema::Table> buildTables()
{
    std::vector<Schema::Table> t;

    // Subscribers, calls, users, settings, report parameters.
    {
        auto c =
            cols({"abone_no:P",     "adi:T30",      "soyadi:T30",  "adi2:T25",    "soyadi2:T25",
                  "firma_adi:T250", "ilgili:T30",   "meslek:T30",  "vergidr:T20", "vergino:T20",
                  "il:T20",         "ilce:T20",     "mahalle:T25", "cadde:T25",   "sokak:T255",
                  "site_adi:T25",   "apartman:T30", "blok:T10",    "no1:T10",     "kat:T10",
                  "abonelik:T10",   "no:T5",        "telefon:T11", "cep_tel:T11", "telefon2:T11"});
        add(c, series(QStringLiteral("telefon"), 3, 10, QStringLiteral("T15")));
        add(c, cols({"grup:T15",
                     "ozel_kod:I",
                     "vade:I",
                     "yol:I",
                     "alt_yol:I",
                     "aciklama:T255",
                     "sonbakiye:R=0",
                     "tarih:D",
                     "aktif:T1='1'",
                     "web:T1",
                     "bayi_kodu:T50",
                     "hesap_adi:T20",
                     "urun_adi:T20",
                     "miktar:I",
                     "o_sekli:T15",
                     "kdv:T5",
                     "alinan_damacana:T100",
                     "alinan_damacana_tarih:D",
                     "emanet:T130",
                     "tup_cinsi:T6",
                     "boyutu:T25",
                     "esentiyon:T10"}));
        t.push_back({QStringLiteral("abone"), c});
    }
    {
        std::vector<Col> c;
        const QStringList shown = Schema::gridColumns();
        const auto &widths = Schema::gridDefaultWidths();
        for (const QString &n : shown)
            c.push_back({n, QStringLiteral("T5"), QStringLiteral("'True'")});
        for (int i = 0; i < shown.size(); ++i)
            c.push_back({shown[i] + QStringLiteral("_boy"), QStringLiteral("I"),
                         QString::number(widths[size_t(i)])});
        t.push_back({QStringLiteral("abone_grid"), c});
    }
    t.push_back(
        {QStringLiteral("arayanlar"), cols({"Kimlik:K", "adi:T", "tel:T", "zaman:T", "saat:T",
                                            "abone_no:T", "kayit:T", "kacinci:T"})});
    // Offline call files moved aside for import: one named here had its first `boyut` bytes
    // logged in `arayanlar` in the same transaction, so it is never imported again.
    t.push_back({QStringLiteral("aktarilan_dosyalar"),
                 cols({"dosya_adi:T255", "boyut:I", "arama_sayisi:I", "tarih:D"})});
    {
        // Passwords are stored as Argon2id hash strings, which need more than 25 characters.
        auto c = cols({"sira_no:K", "kullanici_adi:T25", "sifre:T255", "adi_soyadi:T50"});
        add(c, named(RightsText1, QStringLiteral("T1")));
        add(c, cols({"abone_sil:T2"}));
        add(c, named(RightsText5, QStringLiteral("T5")));
        t.push_back({QStringLiteral("kullanicilar"), c});
    }
    t.push_back({QStringLiteral("admin"), cols({"id:K",
                                                "abone_no:T5",
                                                "adi:T15",
                                                "soyadi:T25",
                                                "grup:T25",
                                                "mahalle:T25",
                                                "masa:T5",
                                                "dukkan:T5",
                                                "diger:T5",
                                                "masa_yazi:T10",
                                                "dukkan_yazi:T10",
                                                "diger_yazi:T10",
                                                "alankodu:I",
                                                "cid:T5",
                                                "cid_seviye:I",
                                                "mail_kullanici:T30",
                                                "mail_sifre:T30",
                                                "mail_pop3:T30",
                                                "sayac:I",
                                                "bayi_kodu:T30",
                                                "bayi_adi:T40",
                                                "bayi_tel:T15",
                                                "bayi_il:T40",
                                                "bayi_ilce:T40",
                                                "bayi_yetkili:T40",
                                                "alan1:T50",
                                                "alan2:T50",
                                                "alan3:T50",
                                                "alan4:T50",
                                                "alan5:T5",
                                                "faks:T10",
                                                "test:T10",
                                                "alinan:T10",
                                                "siparis_fisi:T10",
                                                "hesap_adi:T20",
                                                "urun_adi:T20",
                                                "miktar:I",
                                                "sms_at:T5",
                                                "abone_sil:T2",
                                                "tek_satis:T5",
                                                "sms_port:T100",
                                                "font:T5",
                                                "yedek:T5",
                                                "bekleme_suresi:T5",
                                                "web:T5",
                                                "g_id:T1",
                                                "prg_adi:T30",
                                                "arama_renk:T5",
                                                "sf_yazici:T100",
                                                "barkod:T5",
                                                "sms_kytsz:T5",
                                                "g_kontrol:T5",
                                                "internet_kullanici:T15",
                                                "internet_sifre:T10",
                                                "internet_otomatik:B=0"})});
    // A Linux port setting may be a device path, longer than the two digits of a COM number.
    t.push_back({QStringLiteral("modem"),
                 cols({"sira_no:K", "port:T100", "durum:T1", "port2:T100", "durum2:T1"})});
    t.push_back({QStringLiteral("gruplar"), cols({"grup_adi:T25"})});
    t.push_back({QStringLiteral("mahalle"), cols({"mahalle_adi:T25"})});
    t.push_back({QStringLiteral("alinan_damacana"), cols({"markasi:T100"})});
    t.push_back({QStringLiteral("rapor"),
                 cols({"abone_no:T20", "basla_tarih:T10", "bitis_tarih:T10", "detay:T5",
                       "sirala:T20", "aktif:T5", "mahalle:T25", "urun_adi:T50", "hesap_adi:T25",
                       "firma_adi:T250", "fatura_no:T10", "irsaliye_no:T15", "yama:T5"})});
    t.push_back({QStringLiteral("rapor_suz"), cols({"abone_no:I", "aktif_mi:T5"})});

    // Sales, products, stock, deposits. A line's time is written with its seconds, and a deleted
    // line keeps every text its line held: a server refuses a text longer than its column.
    {
        auto c = cols({"satis_no:K",        "abone_no:I",      "tarih:D",
                       "saati:T8",          "gelis_saati:T5",  "cikis_saati:T5",
                       "urun:T50",          "miktar:R",        "birim:T15",
                       "birim_fiyati:R",    "tutar:R",         "el_iskontosu:R",
                       "kdv_tutar:R",       "alinan:R",        "kalan:R",
                       "iskonto:R",         "kdv_orani:R",     "emanet:T50",
                       "emanet_miktar:I",   "teslim_eden:T25", "odeme_sekli:T10",
                       "verildi:T1",        "durum:T5",        "adi:T150",
                       "soyadi:T30",        "grup:T20",        "aciklama:T100",
                       "irsaliye_no:T15",   "fatura_no:T10",   "fis_no:T10",
                       "alan1:T20",         "masa:T3",         "web:T1",
                       "Int_SatisID:I",     "hesap_adi:T50",   "bayi_kodu:T50",
                       "silinen_tarih:T10", "eski_aboneno:T10"});
        // A new line waits until it is announced or delivered.
        for (Col &col : c)
            if (col.name == QLatin1String("verildi"))
                col.defaultValue = OrderStates::sqlLiteral(OrderState::Waiting);
        t.push_back({QStringLiteral("satislar"), c});
    }
    t.push_back({QStringLiteral("silinenler"),
                 cols({"satis_no:K",     "g_satis_no:I",    "abone_no:I",      "tarih:D",
                       "urun:T50",       "miktar:R",        "tutar:R",         "alinan:R",
                       "iskonto:R",      "kdv_orani:R",     "kdv_tutar:R",     "el_iskontosu:R",
                       "birim_fiyati:R", "kalan:R",         "aciklama:T100",   "teslim_eden:T25",
                       "verildi:T1",     "emanet:T50",      "emanet_miktar:I", "birim:T15",
                       "fatura_no:T10",  "irsaliye_no:T15", "adi:T150",        "soyadi:T30",
                       "grup:T20",       "saati:T8",        "masa:T3",         "web:T5"})});
    t.push_back({QStringLiteral("urunler"),
                 cols({"id:K", "urun_adi:T50", "fiyati:R=0", "kdv_orani:R=0", "alis_fiyati:R=0",
                       "alis_kdvsi:R=0", "birim:T15", "stok_durumu:R=0", "son_adet:I=0",
                       "bos_urun:T50", "barkod:T30", "koli_adet:I", "web:T5", "bayi_kodu:T50"})});
    t.push_back({QStringLiteral("dolum"),
                 cols({"id:K", "tarih:D", "urun_adi:T30", "sayi:R", "bos:I", "alis_fiyati:R",
                       "kdv:I", "tutar:R", "irsaliye_no:T10", "irsaliye_tarihi:D", "fatura_no:T10",
                       "fatura_tarihi:D", "abone_no:I", "firma_adi:T150"})});
    t.push_back({QStringLiteral("urun_miktar"),
                 cols({"id:I", "urun_adi:T20", "miktar:R", "bos:I", "alis_fiyati:R", "kdv:I"})});
    t.push_back(
        {QStringLiteral("depo_urunler"),
         cols({"hesap_adi:T25", "urun_adi:T50", "barkod:T30", "birim:T15", "stok_durumu:R=0"})});
    t.push_back(
        {QStringLiteral("depo_aktarim"), cols({"tarih:T10", "saat:T5", "urun_adi:T50", "miktar:T20",
                                               "birim:T15", "gelen_depo:T25", "giden_depo:T25"})});
    t.push_back({QStringLiteral("birim"), cols({"birim:T15"})});
    t.push_back(
        {QStringLiteral("iskonto"), cols({"id:K", "urun_adi:T50", "grup_adi:T25", "fiyat:T5"})});
    t.push_back({QStringLiteral("urun_iskonto"),
                 cols({"abone_no:I", "urun_adi:T50", "net_fiyat:R", "fiyat:T10"})});
    t.push_back(
        {QStringLiteral("emanet"), cols({"id:K", "abone_no:I", "malzeme:T30", "adet:I", "durum:T10",
                                         "Tarih:D", "satis_id:I", "fiyat:R"})});
    t.push_back(
        {QStringLiteral("teslim_eden"),
         cols({"personel_no:K", "adi_soyadi:T60", "adres:T150", "telefon:T11", "cep_tel:T11",
               "maas:R", "ise_baslama:D", "sigorta_no:T13", "dogum_tarihi:D"})});

    // Finance, invoices, messaging, tasks, complaints.
    const auto cash =
        cols({"tarih:D", "islem_tarihi:D", "hesap_adi:T25", "ana_kategori:T35", "kategori:T50",
              "gelir:R", "gider:R", "tutar:R", "cins:T3", "odeme_sekli:T10", "aciklama:T50",
              "abone_no:I", "firma_adi:T100", "virmanno:T14"});
    {
        auto c = cols({"sira_no:K"});
        add(c, cash);
        t.push_back({QStringLiteral("gelir_gider"), c});
        auto r = cols({"sira_no:I"});
        add(r, cash);
        t.push_back({QStringLiteral("gelir_gider_rapor"), r});
    }
    t.push_back({QStringLiteral("hesaplar"),
                 cols({"hesap_no:K", "hesap_adi:T25", "cins:T3", "odeme_yeri:T5", "ana_depo:B=0",
                       "renk:T20", "ceptel:T15"})});
    t.push_back({QStringLiteral("kategori_ana"), cols({"sira_no:K", "kategori_adi:T35"})});
    t.push_back(
        {QStringLiteral("kategori"), cols({"sira_no:K", "kategori_adi:T50", "ana_sira_no:I"})});
    t.push_back({QStringLiteral("odeme_sekli"), cols({"odeme_sekli:T10"})});
    t.push_back({QStringLiteral("cari"),
                 cols({"abone_no:I", "borc:R", "alacak:R", "aciklama:T100", "tarih:D"})});
    t.push_back({QStringLiteral("cek_senet"),
                 cols({"sira_no:K", "islem_tarihi:T10", "vade_tarihi:T10", "cinsi:T10", "turu:T20",
                       "durum:T30", "evrak_no:T30", "tutar:R", "banka_adi:T50", "banka_sube:T50",
                       "hesap_no:T30", "cirolu:T5", "ciro_edilen:T50", "ciro_eden:T50",
                       "kesideci:T50", "aciklama:T255"})});
    t.push_back({QStringLiteral("durumlar"), cols({"durum:T30"})});
    t.push_back(
        {QStringLiteral("faturalar"),
         cols({"sira_no:K",    "fatura_no:T10",  "abone_no:I", "firma_adi:T250", "adres:T255",
               "il:T50",       "vd:T50",         "vno:T20",    "irno:T15",       "fatura_tarih:T10",
               "saat:T5",      "sevk_tarih:T10", "eden:T50",   "alan:T50",       "tutar:T20",
               "iskonto:T20",  "kdv:T20",        "toplam:T20", "aciklama1:T5",   "aciklama2:T5",
               "aciklama3:T5", "iptal:B=0"})});
    t.push_back({QStringLiteral("faturalar_detay"),
                 cols({"fatura_no:T10", "urun:T50", "miktar:R", "birim:T15", "birim_fiyat:R",
                       "tutar:R", "kdv:T5", "el_iskontosu:T10", "isk_tutar:R"})});
    {
        auto c = cols({"id:K"});
        for (const Position &p : InvoicePositions) {
            const bool wide = QLatin1String(p.left) == QLatin1String("iskonto_left");
            const QString type = wide ? QStringLiteral("T10") : QStringLiteral("T4");
            c.push_back({QString::fromLatin1(p.left), type, QStringLiteral("'%1'").arg(p.x)});
            c.push_back({QString::fromLatin1(p.top), type, QStringLiteral("'%1'").arg(p.y)});
        }
        add(c, cols({"font:T2='0'", "punto:T2='12'", "bold:T5='False'", "irsaliye:T5='False'",
                     "yanliz:T5='False'", "tutar_yaz:T5='False'", "satir_arasi:T5='25'",
                     "yazici_turu:T2='0'", "aciklama1:T50", "aciklama2:T50", "aciklama3:T50"}));
        t.push_back({QStringLiteral("fatura_dizayn"), c});
    }
    t.push_back({QStringLiteral("sms_ayari"),
                 cols({"kullanici:T50", "sifre:T100", "kanal_kodu:T50", "organizator:T20",
                       "sms_tipi:B=0", "sms_onodeme:B=0"})});
    t.push_back({QStringLiteral("giden_sms"),
                 cols({"sira_no:K", "numara:T20", "mesaj:M", "tarih:T10", "id:T50"})});
    // Messages for the GSM modem until it took them: "B" waiting, "H" failed with its reason
    // (kept for the operator to send again).
    // `koltuk` names the seat whose modem sends it (several seats share a server database).
    t.push_back({QStringLiteral("bekleyen_sms"),
                 cols({"sira_no:K", "numara:T20", "mesaj:M", "zaman:T19", "durum:T1", "hata:T255",
                       "koltuk:T64"})});
    t.push_back(
        {QStringLiteral("hazir_mesaj"), cols({"hazir_mesaj_adi:T50", "mesaj_icerik:T160"})});
    t.push_back(
        {QStringLiteral("mesajlar"), cols({"sira_no:K", "mesaj_no:I", "tarih:T20", "mesaj:M"})});
    // Tasks: `tarih` is the ISO day, so days compare and sort as dates; `sira_no` names the row
    // the task list, the entry dialog and the reminder act on.
    t.push_back({QStringLiteral("gorevler"), cols({"sira_no:K", "konu:T100", "tarih:T10", "saat:T5",
                                                   "aciklama:M", "durum:T1"})});
    t.push_back({QStringLiteral("sikayet_tanimlama"), cols({"sikayet:T50"})});
    t.push_back({QStringLiteral("sikayet_kategori"), cols({"kategori:T50"})});
    {
        auto c = cols({"sira_no:K", "abone_no:I", "tarih:D"});
        for (int i = 1; i <= 30; ++i)
            c.push_back(
                {QStringLiteral("sikayet%1").arg(i), QStringLiteral("B"), QStringLiteral("0")});
        add(c, cols({"web:T1"}));
        t.push_back({QStringLiteral("sikayet_abone"), c});
    }
    return t;
}

QString columnType(const QString &type, Sql::Dialect d)
{
    const bool lite = d == Sql::Dialect::SQLite;
    const QChar k = type.at(0);
    if (k == QLatin1Char('K'))
        return lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                    : QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY");
    if (k == QLatin1Char('P'))
        return lite ? QStringLiteral("INTEGER PRIMARY KEY")
                    : QStringLiteral("INT NOT NULL PRIMARY KEY");
    if (k == QLatin1Char('I'))
        return QStringLiteral("INTEGER");
    if (k == QLatin1Char('R'))
        return lite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE");
    if (k == QLatin1Char('D'))
        return lite ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(19)");
    // Not TINYINT(1): the MariaDB driver reads that as a character, not a number.
    if (k == QLatin1Char('B'))
        return lite ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
    // The server's driver hands a TEXT of a binary collation over as bytes, not text; memos are
    // never compared, so they take the Turkish collation.
    if (k == QLatin1Char('M'))
        return lite ? QStringLiteral("TEXT")
                    : QStringLiteral("TEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci");
    // Text: sized texts are VARCHAR; SQLite does not cut them, MariaDB enforces the size.
    const QString size = type.mid(1);
    return QStringLiteral("VARCHAR(%1)").arg(size.isEmpty() ? QStringLiteral("255") : size);
}

} // namespace

const std::vector<InvoicePosition> &invoicePositions()
{
    static const std::vector<InvoicePosition> positions = [] {
        std::vector<InvoicePosition> out;
        for (const Position &p : InvoicePositions)
            out.push_back({QString::fromLatin1(p.left), QString::fromLatin1(p.top), p.x, p.y});
        return out;
    }();
    return positions;
}

const QStringList &Schema::gridColumns()
{
    static const QStringList c = {
        "abone_no", "adi",   "soyadi",   "firma_adi", "telefon",  "mahalle", "cadde", "site_adi",
        "blok",     "sokak", "apartman", "no1",       "abonelik", "kat",     "grup",  "sonbakiye"};
    return c;
}

const std::vector<int> &Schema::gridDefaultWidths()
{
    static const std::vector<int> w = {37, 95, 95, 100, 70, 67, 86, 62,
                                       54, 42, 63, 33,  34, 35, 60, 80};
    return w;
}

const std::vector<Schema::Table> &Schema::tables()
{
    static const std::vector<Table> t = buildTables();
    return t;
}

const Schema::Table *Schema::table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

QString Schema::createStatement(const Table &t, Sql::Dialect dialect)
{
    QStringList defs;
    bool keyed = false;
    for (const Column &c : t.columns) {
        QString d = QLatin1Char('`') + c.name + QStringLiteral("` ") + columnType(c.type, dialect);
        if (!c.defaultValue.isEmpty())
            d += QStringLiteral(" DEFAULT ") + c.defaultValue;
        defs << d;
        keyed = keyed || c.type.startsWith(QLatin1Char('K')) || c.type.startsWith(QLatin1Char('P'));
    }
    if (dialect == Sql::Dialect::SQLite)
        return QStringLiteral("CREATE TABLE `%1` (%2)")
            .arg(t.name, defs.join(QStringLiteral(", ")));
    // A table without a key of its own gets the hidden `rowid` SQLite gives every table, so the
    // lists that name their rows by it work alike, and InnoDB clusters by it. Texts compare
    // exactly, as on the file; sorting asks for the Turkish order where it needs it.
    if (!keyed)
        defs.prepend(
            QStringLiteral("`rowid` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY INVISIBLE"));
    // The table's indexes (and the register's search columns) inside the one statement: each
    // CREATE INDEX of its own costs MariaDB as much as the table.
    static const QRegularExpression indexRe(
        QStringLiteral("^CREATE (UNIQUE )?INDEX IF NOT EXISTS (`[^`]+`) ON `([^`]+)` (\\(.*\\))$"));
    static const QRegularExpression columnRe(
        QStringLiteral("^ALTER TABLE `([^`]+)` ADD COLUMN IF NOT EXISTS (.*)$"));
    for (const QString &statement : indexStatements(dialect) + searchStatements(dialect)) {
        const QRegularExpressionMatch c = columnRe.match(statement);
        if (c.hasMatch() && c.captured(1) == t.name)
            defs << c.captured(2);
        const QRegularExpressionMatch i = indexRe.match(statement);
        if (i.hasMatch() && i.captured(3) == t.name)
            defs << QStringLiteral("%1KEY %2 %3").arg(i.captured(1), i.captured(2), i.captured(4));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS `%1` (%2) ENGINE=InnoDB DEFAULT "
                          "CHARSET=utf8mb4 COLLATE=utf8mb4_bin")
        .arg(t.name, defs.join(QStringLiteral(", ")));
}

QStringList Schema::indexStatements(Sql::Dialect dialect)
{
    QStringList s;
    // The caller-ID lookup compares the number with every phone column: one index each lets
    // the OR run as a union of index probes instead of a table scan.
    QStringList phones = {"telefon", "cep_tel", "telefon2"};
    for (int i = 3; i <= 10; ++i)
        phones << QStringLiteral("telefon%1").arg(i);
    for (const QString &p : phones)
        s << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_abone_%1` ON `abone` (`%1`)%2")
                 .arg(p, dialect == Sql::Dialect::SQLite
                             ? QStringLiteral(" WHERE `%1` <> ''").arg(p)
                             : QString());
    s << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_abone_aktif_adi` ON `abone` (`aktif`, `adi`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_abone_soyadi` ON `abone` (`soyadi`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_arayanlar_gun` ON `arayanlar` (`zaman`, `saat`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_arayanlar_abone` ON `arayanlar` (`abone_no`, `zaman`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_satislar_tarih` ON `satislar` (`tarih`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_satislar_abone` ON `satislar` (`abone_no`, `tarih`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_silinenler_g` ON `silinenler` (`g_satis_no`)")
      << QStringLiteral(
             "CREATE UNIQUE INDEX IF NOT EXISTS `ux_urunler_adi` ON `urunler` (`urun_adi`)")
      << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS `ux_depo_urunler` ON `depo_urunler` "
                        "(`hesap_adi`, `urun_adi`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_iskonto` ON `iskonto` (`urun_adi`, `grup_adi`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_urun_iskonto` ON `urun_iskonto` "
                        "(`abone_no`, `urun_adi`)")
      << QStringLiteral(
             "CREATE INDEX IF NOT EXISTS `ix_emanet_abone` ON `emanet` (`abone_no`, `Tarih`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_emanet_satis` ON `emanet` (`satis_id`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_gelir_gider_gun` ON `gelir_gider` "
                        "(`tarih`, `hesap_adi`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_gelir_gider_hesap` ON `gelir_gider` "
                        "(`hesap_adi`, `tarih`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_hesaplar_adi` ON `hesaplar` (`hesap_adi`)")
      << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_sikayet_abone` ON `sikayet_abone` "
                        "(`abone_no`, `tarih`)")
      << ListStateIndex << CallerNumberIndex << BalanceIndex << TransferDayIndex << CashSearchIndex
      << TransferNumberIndex << TaskDayIndex;
    return s;
}

namespace {

// The searched columns and the mark each one's text carries in `abone_ara`. adi2 and soyadi2
// share the mark of adi and soyadi, so one box finds either. Marks are plain capitals, which
// folded text never holds.
struct SearchField
{
    const char *column;
    char mark;
};
const SearchField SearchFields[] = {
    {"adi", 'A'},      {"adi2", 'A'},    {"soyadi", 'S'},   {"soyadi2", 'S'}, {"firma_adi", 'F'},
    {"grup", 'G'},     {"mahalle", 'M'}, {"cadde", 'C'},    {"sokak", 'K'},   {"apartman", 'P'},
    {"site_adi", 'T'}, {"no1", 'N'},     {"abonelik", 'D'}, {"blok", 'B'},    {"urun_adi", 'U'},
};
// Starts every field in the stored text; removed from stored and typed text alike.
const QChar FieldStart(0x1F);
// The trigram a row that is not active carries, so the desk leaves it out within the search.
const QString NotActive = QString(FieldStart) + QStringLiteral("X0");

// The stored search text of one row: "\x1FAmehmet\x1FSkaya\x1FMçamlık..." (empty columns
// left out). `row` is NEW, OLD or a table name.
QString searchText(const QString &row)
{
    QStringList parts;
    for (const SearchField &f : SearchFields) {
        const QString column = QStringLiteral("%1.`%2`").arg(row, QString::fromLatin1(f.column));
        parts << QStringLiteral("CASE WHEN %1 <> '' THEN char(31) || '%2' || %3 ELSE '' END")
                     .arg(column, QString(QLatin1Char(f.mark)),
                          Schema::searchFoldExpression(
                              QStringLiteral("replace(%1, char(31), '')").arg(column)));
    }
    parts
        << QStringLiteral("CASE WHEN %1.`aktif` = '1' THEN '' ELSE char(31) || 'X0' END").arg(row);
    return parts.join(QStringLiteral(" || "));
}

} // namespace

QString Schema::searchFoldExpression(const QString &operand)
{
    // Nested replace() and lower() are built into every SQLite, so the sqlite3 tool writes the
    // same text through the triggers as the program. lower() folds plain Latin letters only.
    QString e = operand;
    for (const auto &[from, to] : TurkishText::searchFoldLetters())
        e = QStringLiteral("replace(%1, '%2', '%3')").arg(e, QString(from), QString(to));
    return QStringLiteral("lower(%1)").arg(e);
}

QStringList Schema::searchStatements(Sql::Dialect dialect)
{
    // MariaDB has no trigram table: each searched column has a hidden folded copy the server
    // computes on every write, with an index, and a box is a prefix LIKE on it.
    if (dialect != Sql::Dialect::SQLite) {
        const Table *abone = table(QStringLiteral("abone"));
        QStringList out;
        for (const SearchField &f : SearchFields) {
            const QString column = QString::fromLatin1(f.column);
            QString type = QStringLiteral("VARCHAR(255)");
            for (const Column &c : abone->columns)
                if (c.name == column)
                    type = columnType(c.type, dialect);
            out << QStringLiteral(
                       "ALTER TABLE `abone` ADD COLUMN IF NOT EXISTS `ara_%1` %2 AS (%3) "
                       "PERSISTENT INVISIBLE")
                       .arg(column, type, searchFoldExpression(QStringLiteral("`%1`").arg(column)))
                << QStringLiteral("CREATE INDEX IF NOT EXISTS `ix_abone_ara_%1` ON `abone` "
                                  "(`ara_%1`)")
                       .arg(column);
        }
        return out;
    }
    // A trigram full-text table: a field prefix is the phrase of its mark and the typed text,
    // so boxes combine as merged lists in subscriber order and the count needs no `abone` row.
    // It keeps its own copy of the text, so a row is removed by its number alone, even when
    // INSERT OR REPLACE removed the old `abone` row without firing a trigger.
    QStringList columns = {QStringLiteral("`abone_no`"), QStringLiteral("`aktif`")};
    for (const SearchField &f : SearchFields)
        columns << QStringLiteral("`%1`").arg(QString::fromLatin1(f.column));
    const QString insertNew =
        QStringLiteral("INSERT INTO `abone_ara` (rowid, metin) VALUES (NEW.`abone_no`, %1);")
            .arg(searchText(QStringLiteral("NEW")));
    return {
        QStringLiteral("CREATE VIRTUAL TABLE `abone_ara` USING fts5(metin, "
                       "tokenize = 'trigram case_sensitive 1', columnsize = 0)"),
        QStringLiteral("CREATE TRIGGER `abone_ara_ekle` AFTER INSERT ON `abone` BEGIN "
                       "DELETE FROM `abone_ara` WHERE rowid = NEW.`abone_no`; %1 END")
            .arg(insertNew),
        QStringLiteral("CREATE TRIGGER `abone_ara_degistir` AFTER UPDATE OF %1 ON `abone` BEGIN "
                       "DELETE FROM `abone_ara` WHERE rowid = OLD.`abone_no`; "
                       "DELETE FROM `abone_ara` WHERE rowid = NEW.`abone_no`; %2 END")
            .arg(columns.join(QStringLiteral(", ")), insertNew),
        QStringLiteral("CREATE TRIGGER `abone_ara_sil` AFTER DELETE ON `abone` BEGIN "
                       "DELETE FROM `abone_ara` WHERE rowid = OLD.`abone_no`; END"),
    };
}

void Schema::fillSearch(const QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("DELETE FROM `abone_ara`"));
    Sql::exec(db, QStringLiteral("INSERT INTO `abone_ara` (rowid, metin) SELECT `abone_no`, %1 "
                                 "FROM `abone`")
                      .arg(searchText(QStringLiteral("`abone`"))));
    // One segment instead of the many a bulk insert leaves: fewer lists to merge per search.
    Sql::exec(db, QStringLiteral("INSERT INTO `abone_ara` (`abone_ara`) VALUES ('optimize')"));
}

namespace {
// An amount of a cash book row in ten-thousandths of a lira (Money's unit), so the running
// totals add exactly. Undated rows count nowhere, as no balance up to a day reaches them.
QString units(const QString &row, const char *column)
{
    return QStringLiteral("CAST(ROUND(CASE WHEN %1`tarih` IS NULL THEN 0 ELSE COALESCE(%1`%2`, 0) "
                          "END * 10000) AS INTEGER)")
        .arg(row.isEmpty() ? QString() : row + QLatin1Char('.'), QString::fromLatin1(column));
}
} // namespace

QStringList Schema::accountTotalStatements(Sql::Dialect dialect)
{
    // `hesap_toplam` holds every account's income and expenses over all its rows; triggers keep
    // it in step with `gelir_gider` inside the transaction that writes the rows, however they are
    // written. A balance up to a day is then its totals less the few rows dated after it.
    const bool lite = dialect == Sql::Dialect::SQLite;
    auto add = [&](const QString &row) {
        const QString key = QStringLiteral("COALESCE(%1.`hesap_adi`, '')").arg(row);
        const QString in = units(row, "gelir");
        const QString out = units(row, "gider");
        return lite ? QStringLiteral("INSERT INTO `hesap_toplam` (`hesap_adi`, `gelir`, `gider`) "
                                     "VALUES (%1, %2, %3) ON CONFLICT (`hesap_adi`) DO UPDATE SET "
                                     "`gelir` = `gelir` + excluded.`gelir`, "
                                     "`gider` = `gider` + excluded.`gider`;")
                          .arg(key, in, out)
                    : QStringLiteral("INSERT INTO `hesap_toplam` (`hesap_adi`, `gelir`, `gider`) "
                                     "VALUES (%1, %2, %3) ON DUPLICATE KEY UPDATE "
                                     "`gelir` = `gelir` + VALUES(`gelir`), "
                                     "`gider` = `gider` + VALUES(`gider`);")
                          .arg(key, in, out);
    };
    auto take = [&](const QString &row) {
        return QStringLiteral("UPDATE `hesap_toplam` SET `gelir` = `gelir` - %2, "
                              "`gider` = `gider` - %3 WHERE `hesap_adi` = COALESCE(%1.`hesap_adi`, "
                              "'');")
            .arg(row, units(row, "gelir"), units(row, "gider"));
    };
    const QString each = lite ? QString() : QStringLiteral(" FOR EACH ROW");
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS `hesap_toplam` (`hesap_adi` VARCHAR(25) NOT "
                       "NULL PRIMARY KEY, `gelir` BIGINT NOT NULL DEFAULT 0, `gider` BIGINT NOT "
                       "NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS `hesap_toplam_ekle` AFTER INSERT ON `gelir_gider`%1 "
            "BEGIN %2 END")
            .arg(each, add(QStringLiteral("NEW"))),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS `hesap_toplam_degistir` AFTER UPDATE %1ON "
                       "`gelir_gider`%2 "
                       "BEGIN %3 %4 END")
            .arg(lite ? QStringLiteral("OF `tarih`, `hesap_adi`, `gelir`, `gider` ") : QString(),
                 each, take(QStringLiteral("OLD")), add(QStringLiteral("NEW"))),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS `hesap_toplam_sil` AFTER DELETE ON `gelir_gider`%1 "
            "BEGIN %2 END")
            .arg(each, take(QStringLiteral("OLD"))),
    };
}

void Schema::fillAccountTotals(const QSqlDatabase &db)
{
    Sql::exec(db, QStringLiteral("DELETE FROM `hesap_toplam`"));
    Sql::exec(db, QStringLiteral("INSERT INTO `hesap_toplam` (`hesap_adi`, `gelir`, `gider`) "
                                 "SELECT COALESCE(`hesap_adi`, ''), SUM(%1), SUM(%2) FROM "
                                 "`gelir_gider` GROUP BY COALESCE(`hesap_adi`, '')")
                      .arg(units({}, "gelir"), units({}, "gider")));
}

Schema::TextSearch Schema::textSearch(const QList<std::pair<QString, QString>> &boxes,
                                      bool activeOnly, Sql::Dialect dialect)
{
    QStringList phrases;
    QStringList conditions; // MariaDB
    QVariantList binds;     // MariaDB
    for (const auto &[column, text] : boxes) {
        const SearchField *field = nullptr;
        for (const SearchField &f : SearchFields)
            if (column == QLatin1String(f.column))
                field = &f;
        if (!field)
            throw DbError(QStringLiteral("Aranamayan alan: %1").arg(column));
        QString folded = TurkishText::searchFold(text);
        folded.remove(FieldStart);
        if (folded.isEmpty())
            continue;
        if (dialect != Sql::Dialect::SQLite) {
            // Every column carrying the box's mark (adi finds adi2 too).
            QStringList alternatives;
            for (const SearchField &f : SearchFields)
                if (f.mark == field->mark) {
                    alternatives << QStringLiteral("abone.`ara_%1` LIKE ? ESCAPE '!'")
                                        .arg(QString::fromLatin1(f.column));
                    binds << Sql::likePrefix(folded);
                }
            conditions << (alternatives.size() == 1
                               ? alternatives.first()
                               : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) +
                                     QLatin1Char(')'));
            continue;
        }
        // A quoted phrase: the typed text is data, its quotes doubled.
        phrases << QLatin1Char('"') + FieldStart + QLatin1Char(field->mark) +
                       folded.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    if (dialect != Sql::Dialect::SQLite) {
        if (conditions.isEmpty())
            return {};
        if (activeOnly)
            conditions << QStringLiteral("abone.aktif = '1'");
        return {QString(), conditions.join(QStringLiteral(" AND ")), QStringLiteral("abone"),
                QStringLiteral("abone.abone_no"), binds};
    }
    if (phrases.isEmpty())
        return {};
    QString match = phrases.join(QStringLiteral(" AND "));
    if (activeOnly)
        match += QStringLiteral(" NOT \"%1\"").arg(NotActive);
    return {QStringLiteral("JOIN abone_ara ON abone_ara.rowid = abone.abone_no"),
            QStringLiteral("abone_ara MATCH ?"),
            QStringLiteral("abone_ara"),
            QStringLiteral("abone_ara.rowid"),
            {match}};
}

int Schema::currentVersion()
{
    return 11;
}

int Schema::version(const QSqlDatabase &db)
{
    if (Sql::dialectOf(db) == Sql::Dialect::SQLite)
        return Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    // MariaDB has no user_version: a one-row table holds it; no table is a new database.
    if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                       "table_schema = DATABASE() AND table_name = 'surum'"))
            .toInt() == 0)
        return 0;
    return Sql::scalar(db, QStringLiteral("SELECT `deger` FROM `surum` LIMIT 1")).toInt();
}

void Schema::setVersion(const QSqlDatabase &db, int version)
{
    if (Sql::dialectOf(db) == Sql::Dialect::SQLite) {
        Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    Sql::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS `surum` (`deger` INT NOT NULL) "
                                 "ENGINE=InnoDB"));
    Sql::exec(db, QStringLiteral("DELETE FROM `surum`"));
    Sql::exec(db, QStringLiteral("INSERT INTO `surum` (`deger`) VALUES (?)"), {version});
}

void Schema::createAll(const QSqlDatabase &db)
{
    const Sql::Dialect d = Sql::dialectOf(db);
    for (const Table &t : tables())
        Sql::exec(db, createStatement(t, d));
    // MariaDB's tables came with their indexes and search columns.
    if (d == Sql::Dialect::SQLite) {
        for (const QString &s : indexStatements(d))
            Sql::exec(db, s);
        for (const QString &s : searchStatements(d))
            Sql::exec(db, s);
    }
    for (const QString &s : accountTotalStatements(d))
        Sql::exec(db, s);
}

void Schema::seedOneRowTables(const QSqlDatabase &db)
{
    // Quick-sale, numbering and display defaults a dealer expects out of the box: the caller's
    // card opens on every call, numbers are given automatically, font size 10.
    Sql::exec(
        db,
        QStringLiteral(
            "INSERT INTO admin (abone_no, adi, cid, cid_seviye, miktar, sms_at, abone_sil, "
            "tek_satis, "
            "font, yedek, bekleme_suresi, arama_renk, barkod, sms_kytsz, g_kontrol, alinan, test, "
            "internet_otomatik, sf_yazici) VALUES ('0', '1', 'False', 50, 1, 'False', '1', "
            "'False', "
            "'10', 'False', '5', 'True', 'False', 'True', 'False', 'False', '', 0, '')"));
    Sql::exec(db, QStringLiteral(
                      "INSERT INTO modem (port, durum, port2, durum2) VALUES ('1', '0', '', '0')"));
    Sql::insertDefaults(db, QStringLiteral("abone_grid"));
    // A new database has no old order lines, so the one-time data patch has nothing to do.
    Sql::exec(db, QStringLiteral(
                      "INSERT INTO rapor (abone_no, detay, yama) VALUES ('-1', 'False', '2')"));
    Sql::insertDefaults(db, QStringLiteral("fatura_dizayn"));
    Sql::exec(db, QStringLiteral("INSERT INTO sms_ayari (kullanici, sifre, kanal_kodu, "
                                 "organizator, sms_tipi, sms_onodeme) "
                                 "VALUES ('', '', '', '', 0, 0)"));
    // The payment types the program itself writes and tests, the pseudo-subscriber's group,
    // and the cheque states that come with the database.
    Sql::exec(
        db, QStringLiteral("INSERT INTO odeme_sekli (odeme_sekli) VALUES (?), (?)"),
        {PaymentKinds::toStored(PaymentKind::Cash), PaymentKinds::toStored(PaymentKind::Credit)});
    Sql::exec(db, QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES ('Ev')"));
    Sql::exec(
        db, QStringLiteral(
                "INSERT INTO durumlar (durum) VALUES ('Portföyde'), ('Tahsil Edildi'), ('Ödendi'), "
                "('Ciro Edildi'), ('Bankaya Verildi'), ('Karşılıksız'), ('İade Edildi')"));
}

namespace {

// A task day as older versions wrote it, "dd.MM.yyyy" (or without leading zeros), as the ISO
// day. A text that is no day is kept as it is: it never matches a day, so it is listed but
// never reminded, and the dealer can still read and correct it.
QString isoTaskDay(const QString &stored)
{
    const QString t = stored.trimmed();
    QDate d = DateText::parseShortDate(t);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? DateText::isoDate(d) : stored;
}

// "9:05" as "09:05", so times compare as texts.
QString taskTime(const QString &stored)
{
    const QTime t = QTime::fromString(stored.trimmed().left(5), QStringLiteral("H:mm"));
    return t.isValid() ? DateText::timeText(t) : stored;
}

void rebuildTasks(const QSqlDatabase &db, Sql::Dialect d)
{
    // Older tables had no key column; SQLite cannot add a key to a table, so the rows move into
    // a table of the current shape, their days and times rewritten on the way.
    struct Old
    {
        QVariant konu, tarih, saat, aciklama, durum;
    };
    QList<Old> rows;
    {
        QSqlQuery q = Sql::exec(
            db,
            QStringLiteral("SELECT `konu`, `tarih`, `saat`, `aciklama`, `durum` FROM `gorevler`%1")
                .arg(d == Sql::Dialect::SQLite ? QStringLiteral(" ORDER BY rowid") : QString()));
        while (q.next())
            rows.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    Schema::Table fresh = *Schema::table(QStringLiteral("gorevler"));
    fresh.name = QStringLiteral("gorevler_yeni");
    Sql::exec(db, QStringLiteral("DROP TABLE IF EXISTS `gorevler_yeni`"));
    Sql::exec(db, Schema::createStatement(fresh, d));
    for (const Old &r : rows)
        Sql::exec(
            db,
            QStringLiteral("INSERT INTO `gorevler_yeni` (`konu`, `tarih`, `saat`, `aciklama`, "
                           "`durum`) VALUES (?, ?, ?, ?, ?)"),
            {r.konu, r.tarih.isNull() ? r.tarih : QVariant(isoTaskDay(r.tarih.toString())),
             r.saat.isNull() ? r.saat : QVariant(taskTime(r.saat.toString())), r.aciklama,
             r.durum});
    Sql::exec(db, QStringLiteral("DROP TABLE `gorevler`"));
    Sql::exec(db, QStringLiteral("ALTER TABLE `gorevler_yeni` RENAME TO `gorevler`"));
}

} // namespace

void Schema::migrate(const QSqlDatabase &db)
{
    int v = version(db);
    if (v == currentVersion())
        return;
    if (v > currentVersion())
        throw DbError(QStringLiteral(
                          "Veritabanı bu programdan daha yeni bir sürümle oluşturulmuş (sürüm %1). "
                          "Lütfen programı güncelleyin.")
                          .arg(v));
    const Sql::Dialect d = Sql::dialectOf(db);
    if (d != Sql::Dialect::SQLite) {
        // A server database starts at the current shape. MariaDB commits at every CREATE, so
        // the shape is made by statements that may run again after a failure, and the first
        // rows and the version are one transaction after it.
        // Server databases exist from version 10 on; later steps run on them as on files.
        if (v != 0 && v < 10)
            throw DbError(
                QStringLiteral("Sunucudaki veritabanı sürümü (%1) yükseltilemez.").arg(v));
        if (v == 0)
            createAll(db);
        if (v == 10) // the seat that queued a modem message
            Sql::exec(db, QStringLiteral("ALTER TABLE `bekleyen_sms` ADD COLUMN IF NOT EXISTS "
                                         "`koltuk` VARCHAR(64)"));
        Transaction tx(db);
        if (Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM admin")).toInt() == 0)
            seedOneRowTables(db);
        setVersion(db, currentVersion());
        tx.commit();
        return;
    }
    Transaction tx(db);
    if (v == 0) {
        createAll(db); // the current shape at once
        seedOneRowTables(db);
    }
    if (v == 1) // the register's lists by state
        Sql::exec(db, ListStateIndex);
    if (v >= 1 && v < 3) // the caller's card
        Sql::exec(db, CallerNumberIndex);
    if (v >= 1 && v < 4) {
        // The folded search text replaces the case-insensitive search indexes of versions 2
        // and 3, which folded plain Latin letters only.
        for (const char *c : {"adi", "adi2", "soyadi", "soyadi2", "firma_adi", "grup"})
            Sql::exec(db, QStringLiteral("DROP INDEX IF EXISTS `ix_abone_ara_%1`")
                              .arg(QString::fromLatin1(c)));
        for (const char *c : {"mahalle", "cadde", "sokak", "apartman", "site_adi"})
            Sql::exec(db, QStringLiteral("DROP INDEX IF EXISTS `ix_abone_adres_%1`")
                              .arg(QString::fromLatin1(c)));
        for (const QString &statement : searchStatements(d))
            Sql::exec(db, statement);
        if (d == Sql::Dialect::SQLite)
            fillSearch(db);
        Sql::exec(db, BalanceIndex);
    }
    if (v >= 1 && v < 5) // the offline call files already imported
        Sql::exec(db, createStatement(*table(QStringLiteral("aktarilan_dosyalar")), d));
    if (v >= 1 && v < 6) // the day's stock transfers
        Sql::exec(db, TransferDayIndex);
    if (v >= 1 && v < 7) // the cash book's search
        Sql::exec(db, CashSearchIndex);
    if (v >= 1 && v < 8) { // transfer numbers, and the accounts' running totals
        Sql::exec(db, TransferNumberIndex);
        for (const QString &s : accountTotalStatements(d))
            Sql::exec(db, s);
        fillAccountTotals(db);
    }
    // The modem's messages until sent (a file lowered by hand to an older version has it).
    if (v >= 1 && v < 9 && !db.tables().contains(QStringLiteral("bekleyen_sms")))
        Sql::exec(db, createStatement(*table(QStringLiteral("bekleyen_sms")), d));
    if (v >= 1 && v < 10) { // tasks with a key and ISO days
        rebuildTasks(db, d);
        Sql::exec(db, TaskDayIndex);
    }
    // The seat that queued a modem message (a table made by the step above has it already).
    if (v >= 1 && v < 11 && !db.record(QStringLiteral("bekleyen_sms")).contains(QStringLiteral("koltuk")))
        Sql::exec(db, QStringLiteral("ALTER TABLE `bekleyen_sms` ADD COLUMN `koltuk` VARCHAR(64)"));
    setVersion(db, currentVersion());
    tx.commit();
}

} // namespace zozir
