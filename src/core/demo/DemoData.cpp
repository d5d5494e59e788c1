#include "DemoData.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Obscure.h"
#include "data/OrderState.h"
#include "data/PasswordHash.h"
#include "data/PaymentKind.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "sales/OrderTaking.h"
#include "sales/SalePosting.h"
#include "shell/Rights.h"

#include <QSqlQuery>
#include <random>

namespace zozir {

namespace {

const char *const FirstNames[] = {"AHMET",   "MEHMET", "MUSTAFA", "AYŞE",  "FATMA",   "EMİNE",
                                  "HATİCE",  "ALİ",    "HÜSEYİN", "HASAN", "İBRAHİM", "ZEYNEP",
                                  "ELİF",    "MERYEM", "ÖMER",    "YUSUF", "MURAT",   "SERKAN",
                                  "GÜLSÜM",  "ŞERİFE", "ÇAĞLA",   "ÖZLEM", "İSMAİL",  "OSMAN",
                                  "RAMAZAN", "SEVGİ",  "KADİR",   "DERYA", "BURAK",   "ESRA"};
const char *const LastNames[] = {"YILMAZ",   "KAYA",   "DEMİR", "ŞAHİN",   "ÇELİK",   "YILDIZ",
                                 "YILDIRIM", "ÖZTÜRK", "AYDIN", "ÖZDEMİR", "ARSLAN",  "DOĞAN",
                                 "KILIÇ",    "ASLAN",  "ÇETİN", "KARA",    "KOÇ",     "KURT",
                                 "ÖZKAN",    "ŞİMŞEK", "POLAT", "ÖZCAN",   "KORKMAZ", "ÇAKIR",
                                 "ERDOĞAN",  "GÜNEŞ",  "AKSOY", "TÜRK"};
const char *const Neighbourhoods[] = {"CUMHURİYET",   "ATATÜRK",     "FATİH",        "YEŞİLTEPE",
                                      "BAHÇELİEVLER", "GÜZELYALI",   "KÜÇÜKYALI",    "İNÖNÜ",
                                      "HÜRRİYET",     "MİMAR SİNAN", "YENİ MAHALLE", "ÇAMLIK",
                                      "SELİMİYE",     "ÖRNEKKÖY"};
const char *const Streets[] = {"GÜL",         "LALE",    "MENEKŞE",  "ÇINAR", "ÖZGÜR",    "BARIŞ",
                               "ŞEHİT AHMET", "IHLAMUR", "KARANFİL", "ZAFER", "İSTİKLAL", "PINAR"};
const char *const Avenues[] = {"ATATÜRK", "İSTANBUL", "CUMHURİYET",
                               "GAZİ",    "İNÖNÜ",    "FEVZİ ÇAKMAK"};
const char *const Buildings[] = {"DENİZ", "GÜNEŞ", "YILDIZ", "ÇİÇEK", "ŞAFAK", "UMUT", "KARDEŞLER"};
const char *const Sites[] = {"", "", "", "YEŞİLVADİ", "ÇAMLIK KONUTLARI", "GÖKKUŞAĞI"};
const char *const Firms[] = {"ÖZ LEZZET LOKANTASI", "ÇINAR KIRAATHANESİ", "GÜVEN OTO YIKAMA",
                             "BEREKET FIRINI",      "YILDIZ KUAFÖR",      "DOST ECZANESİ"};

template <size_t N> QString pick(const char *const (&list)[N], std::mt19937 &rng)
{
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

QString digits(std::mt19937 &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
    return s;
}

} // namespace

QString DemoData::create(const QSqlDatabase &db, const Options &o)
{
    std::mt19937 rng(o.seed);
    const QDate today = Clock::today();
    QString password;
    Transaction tx(db);

    // Dealer name and phone are kept obscured in the settings row.
    Sql::exec(db,
              QStringLiteral("UPDATE admin SET bayi_il = 'İSTANBUL', bayi_ilce = 'KADIKÖY', "
                             "hesap_adi = 'Araç 1', urun_adi = '12 Kg Tüp', miktar = 1, "
                             "bayi_adi = ?, bayi_tel = ?, bayi_yetkili = ?, alan5 = ?"),
              {Obscure::dealerHide(QStringLiteral("ÖZKARDEŞLER TÜP & SU")),
               Obscure::dealerHide(QStringLiteral("02163334455")),
               Obscure::dealerHide(QStringLiteral("SELİM ÖZKARDEŞ")),
               Obscure::dealerHide(QStringLiteral("10482"))});

    for (const char *g : {"İşyeri", "Restoran", "Apartman"})
        Sql::exec(db, QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES (?)"),
                  {QString::fromUtf8(g)});
    for (const char *m : Neighbourhoods)
        Sql::exec(db, QStringLiteral("INSERT INTO mahalle (mahalle_adi) VALUES (?)"),
                  {QString::fromUtf8(m)});
    for (const char *b : {"Adet", "Kg", "Koli"})
        Sql::exec(db, QStringLiteral("INSERT INTO birim (birim) VALUES (?)"),
                  {QString::fromUtf8(b)});
    for (const char *b : {"PINAR SU", "DAĞ SUYU", "KAYNAK"})
        Sql::exec(db, QStringLiteral("INSERT INTO alinan_damacana (markasi) VALUES (?)"),
                  {QString::fromUtf8(b)});

    struct Product
    {
        const char *name;
        double price;
        double vat;
        double purchase;
        const char *unit;
        double stock;
        int alarm;
        const char *empty;
    };
    const Product products[] = {
        {"12 Kg Tüp", 850, 20, 690, "Adet", 140, 20, "12 Kg Boş Tüp"},
        {"12 Kg Boş Tüp", 0, 20, 0, "Adet", 60, 0, ""},
        {"2 Kg Tüp", 260, 20, 205, "Adet", 45, 10, "2 Kg Boş Tüp"},
        {"2 Kg Boş Tüp", 0, 20, 0, "Adet", 15, 0, ""},
        {"45 Kg Sanayi Tüpü", 3150, 20, 2600, "Adet", 12, 4, "45 Kg Boş Tüp"},
        {"45 Kg Boş Tüp", 0, 20, 0, "Adet", 5, 0, ""},
        {"19 Lt Damacana Su", 120, 1, 82.5, "Adet", 300, 50, "19 Lt Boş Damacana"},
        {"19 Lt Boş Damacana", 0, 1, 0, "Adet", 80, 0, ""},
        {"5 Lt Pet Su", 45, 1, 28.75, "Adet", 200, 30, ""},
    };
    for (const Product &p : products)
        Sql::exec(db,
                  QStringLiteral(
                      "INSERT INTO urunler (urun_adi, fiyati, kdv_orani, alis_fiyati, "
                      "birim, stok_durumu, son_adet, bos_urun) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(p.name), p.price, p.vat, p.purchase, QString::fromUtf8(p.unit),
                   p.stock, p.alarm, QString::fromUtf8(p.empty)});
    Sql::exec(db, QStringLiteral(
                      "INSERT INTO iskonto (urun_adi, grup_adi, fiyat) VALUES "
                      "('12 Kg Tüp', 'Restoran', '%5'), ('19 Lt Damacana Su', 'İşyeri', '10')"));

    // The till takes stock from the main depot; each vehicle carries its own.
    Sql::exec(
        db, QStringLiteral(
                "INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri, ana_depo, renk, ceptel) VALUES "
                "('Kasa', 'TL', 'True', 1, 'clWhite', ''), "
                "('Araç 1', 'TL', 'True', 0, 'clYellow', '05321110011'), "
                "('Araç 2', 'TL', 'True', 0, 'clAqua', '05321110022')"));
    for (const char *v : {"Araç 1", "Araç 2"})
        for (const char *p : {"12 Kg Tüp", "19 Lt Damacana Su", "2 Kg Tüp"})
            Sql::exec(
                db,
                QStringLiteral("INSERT INTO depo_urunler (hesap_adi, urun_adi, birim, stok_durumu) "
                               "VALUES (?, ?, 'Adet', 20)"),
                {QString::fromUtf8(v), QString::fromUtf8(p)});
    Sql::exec(
        db, QStringLiteral("INSERT INTO kategori_ana (kategori_adi) VALUES ('Gelir'), ('Gider')"));
    Sql::exec(db, QStringLiteral("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES "
                                 "('Satış', 1), ('Yakıt', 2), ('Kira', 2), ('Maaş', 2)"));
    for (const char *k : {"Su bulanık", "Su tadı kötü", "Geç teslimat", "Damacana kirli",
                          "Tüp kaçak yapıyor", "Conta bozuk", "Ambalaj yırtık", "Kapak eksik",
                          "Etiket yok", "Personel kaba", "Fatura hatalı", "Diğer"})
        Sql::exec(db, QStringLiteral("INSERT INTO sikayet_tanimlama (sikayet) VALUES (?)"),
                  {QString::fromUtf8(k)});
    Sql::exec(db, QStringLiteral(
                      "INSERT INTO teslim_eden (adi_soyadi, telefon, cep_tel) VALUES "
                      "('KEMAL ARSLAN', '', '05321110011'), ('SİNAN KOÇ', '', '05321110022')"));

    const QString groups[] = {QStringLiteral("Ev"),       QStringLiteral("Ev"),
                              QStringLiteral("Ev"),       QStringLiteral("İşyeri"),
                              QStringLiteral("Restoran"), QStringLiteral("Apartman")};
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral(
        "INSERT INTO abone (abone_no, adi, soyadi, firma_adi, il, ilce, mahalle, cadde, sokak, "
        "site_adi, apartman, blok, no1, kat, abonelik, telefon, cep_tel, telefon7, grup, "
        "sonbakiye, tarih, aktif, hesap_adi, urun_adi, miktar, o_sekli, kdv, emanet) "
        "VALUES (?, ?, ?, ?, 'İSTANBUL', 'KADIKÖY', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, "
        "?, ?, 1, ?, 'False', '')"));
    std::uniform_int_distribution<int> pct(0, 99);
    for (int n = 1; n <= o.subscribers; ++n) {
        const QString group = groups[std::uniform_int_distribution<int>(0, 5)(rng)];
        const bool firm = group == QLatin1String("Restoran") || group == QLatin1String("İşyeri");
        const bool water = pct(rng) < 40;
        const QVariantList values = {
            n,
            pick(FirstNames, rng),
            pick(LastNames, rng),
            firm ? pick(Firms, rng) : QString(),
            pick(Neighbourhoods, rng),
            pct(rng) < 50 ? pick(Avenues, rng) : QString(),
            pick(Streets, rng),
            pick(Sites, rng),
            pick(Buildings, rng),
            pct(rng) < 20 ? QStringLiteral("A") : QString(),
            QString::number(std::uniform_int_distribution<int>(1, 120)(rng)),
            QString::number(std::uniform_int_distribution<int>(0, 8)(rng)),
            QString::number(std::uniform_int_distribution<int>(1, 24)(rng)),
            // Landlines are kept as the seven local digits, mobiles whole.
            pct(rng) < 60 ? QStringLiteral("3") + digits(rng, 6) : QString(),
            QStringLiteral("053") + digits(rng, 8),
            pct(rng) < 5 ? QStringLiteral("054") + digits(rng, 8) : QString(),
            group,
            pct(rng) < 25 ? double(std::uniform_int_distribution<int>(1, 400)(rng)) * 5.0 : 0.0,
            DateText::isoDate(today.addDays(-std::uniform_int_distribution<int>(0, 2000)(rng))),
            pct(rng) < 97 ? QStringLiteral("1") : QStringLiteral("0"),
            water ? QStringLiteral("Araç 2") : QStringLiteral("Araç 1"),
            water ? QStringLiteral("19 Lt Damacana Su") : QStringLiteral("12 Kg Tüp"),
            PaymentKinds::toStored(PaymentKind::Cash),
        };
        for (const QVariant &v : values)
            ins.addBindValue(v);
        if (!ins.exec())
            throw DbError(QStringLiteral("Örnek abone yazılamadı"));
    }
    // The pseudo-subscriber for unregistered callers.
    Sql::exec(db, QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif) "
                                 "VALUES (0, 'Kayıtlı Değil', 'Ev', '0')"));

    // Calls: today's list, and optionally a long history.
    QSqlQuery call(db);
    call.prepare(
        QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit, kacinci) "
                       "SELECT adi || ' ' || soyadi, cep_tel, ?, ?, abone_no, '', '1' "
                       "FROM abone WHERE abone_no = ?"));
    auto addCall = [&](const QDate &day, int minuteOfDay) {
        const int who = std::uniform_int_distribution<int>(1, std::max(1, o.subscribers))(rng);
        call.addBindValue(DateText::shortDate(day));
        call.addBindValue(QTime(0, 0).addSecs(minuteOfDay * 60).toString(QStringLiteral("HH:mm")));
        call.addBindValue(who);
        if (!call.exec())
            throw DbError(QStringLiteral("Örnek arama yazılamadı"));
    };
    // Today's calls fall between eight in the morning and now.
    const QTime nowTime = Clock::now().time();
    const int minutesSoFar = std::max(1, nowTime.hour() * 60 + nowTime.minute() - 8 * 60);
    for (int i = 0; i < o.callsToday; ++i)
        addCall(today,
                std::min(8 * 60 + i * minutesSoFar / std::max(1, o.callsToday), 23 * 60 + 59));
    for (int i = 0; i < o.pastCalls; ++i)
        addCall(today.addDays(-1 - i / 2000), 7 * 60 + (i % 2000) * 13 % (13 * 60));

    if (o.withUser) {
        password = PasswordHash::generate();
        QStringList columns = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre"),
                               QStringLiteral("adi_soyadi")};
        QVariantList values = {QStringLiteral("demo"), PasswordHash::hash(password),
                               QStringLiteral("DEMO YÖNETİCİ")};
        for (const RightEntry &r : Rights::all()) {
            columns << r.column;
            values << QStringLiteral("1"); // every right
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        Sql::exec(db,
                  QStringLiteral("INSERT INTO kullanicilar (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  values);
    }
    tx.commit();

    // The demo desk colours the callers who ordered and fills in what was received.
    Sql::exec(db, QStringLiteral("UPDATE admin SET arama_renk = 'True', alinan = 'True'"));
    // Today's orders: waiting, announced to a vehicle and delivered, spread over the morning.
    const char *const ordered[] = {"12 Kg Tüp", "19 Lt Damacana Su", "12 Kg Tüp",
                                   "2 Kg Tüp",  "19 Lt Damacana Su", "5 Lt Pet Su"};
    const char *const places[] = {"Araç 1", "Araç 2", "Kasa"};
    const SalePosting posting(db);
    // Most orders come from the day's callers, as they do at a dealer.
    QList<int> callers;
    QSqlQuery who = Sql::exec(db,
                              QStringLiteral("SELECT abone_no FROM arayanlar WHERE zaman = ? "
                                             "AND abone_no <> 0 ORDER BY saat"),
                              {DateText::shortDate(today)});
    while (who.next())
        callers << who.value(0).toInt();
    for (int i = 0; i < o.ordersToday; ++i) {
        OrderTaking::Order order;
        order.aboneNo = i % 4 != 3 && i < callers.size() ? callers[i]
                                                         : 1 + (i * 7) % std::max(1, o.subscribers);
        order.day = today;
        order.product = QString::fromUtf8(ordered[i % 6]);
        order.quantity = QString::number(1 + i % 3);
        order.paymentPlace = QString::fromUtf8(places[i % 3]);
        order.paymentType =
            PaymentKinds::toStored(i % 5 == 4 ? PaymentKind::Credit : PaymentKind::Cash);
        const auto no = OrderTaking(db).take(order);
        if (!no)
            continue;
        const QTime at =
            QTime(8, 5).addSecs(i * 60 * std::max(1, minutesSoFar) / std::max(1, o.ordersToday));
        Sql::exec(db, QStringLiteral("UPDATE satislar SET saati = ? WHERE satis_no = ?"),
                  {DateText::timeText(at), *no});
        if (i < o.ordersToday / 2)
            posting.post(*no);
        else if (i % 3 == 0)
            Sql::exec(db, QStringLiteral("UPDATE satislar SET verildi = ? WHERE satis_no = ?"),
                      {OrderStates::toStored(OrderState::Announced), *no});
    }
    return password;
}

} // namespace zozir
