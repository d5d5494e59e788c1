/*
 * Fills a new database with a demo dealer inside one Transaction: settings, lookup lists,
 * products, accounts and a register of random subscribers, then, when asked, a year of history
 * built by Year, then today's calls, a demo user with every right, today's orders and two
 * invoices, with the commit as the last step. All random choices come from one mt19937 seeded from
 * the options and handed down by reference, so they follow the seed, while every date is counted
 * from Clock::today(). Year writes money and stock through the program's own services
 * (OrderTaking, SalePosting, Collections, Deposits, AccountTransfers, MessageLog) and plain tables
 * through prepared statements. Any failed statement throws DbError, so the commit is not reached.
 */
#include "DemoData.h"

#include "cash/AccountTransfers.h"
#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Obscure.h"
#include "data/OrderState.h"
#include "data/PasswordHash.h"
#include "data/PaymentKind.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "invoices/InvoiceLayout.h"
#include "invoices/InvoiceMath.h"
#include "invoices/Invoices.h"
#include "sales/Collections.h"
#include "sales/Deposits.h"
#include "sales/MessageLog.h"
#include "sales/OrderTaking.h"
#include "sales/SalePosting.h"
#include "shell/Rights.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace zozir {

namespace {

// The name lists are UTF-8 text, turned into QString by pick through fromUtf8.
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
// Three of the six entries are empty, so about half of the subscribers get no site name.
const char *const Sites[] = {"", "", "", "YEŞİLVADİ", "ÇAMLIK KONUTLARI", "GÖKKUŞAĞI"};
const char *const Firms[] = {"ÖZ LEZZET LOKANTASI", "ÇINAR KIRAATHANESİ", "GÜVEN OTO YIKAMA",
                             "BEREKET FIRINI",      "YILDIZ KUAFÖR",      "DOST ECZANESİ"};

// The array's length is taken from its type, so a list can grow without a count to update. Each
// call uses one draw of the shared generator, so adding or moving a call shifts every value drawn
// after it.
template <size_t N> QString pick(const char *const (&list)[N], std::mt19937 &rng)
{
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// n independent draws of 0 to 9, leading zeros allowed: "3" followed by digits(rng, 6) is a
// seven-digit landline such as 3045127.
QString digits(std::mt19937 &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
    return s;
}

// Runs a prepared statement with its values, as Sql::exec does for a statement text.
void run(QSqlQuery &q, const QVariantList &values, const char *what)
{
    // Values bind to the placeholders in order, so the list must have exactly as many entries, in
    // the same order, as the statement has question marks.
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failure is not retried: it throws with the caller's label and the driver's text, which
    // ends the whole demo fill.
    if (!q.exec())
        throw DbError(QString::fromUtf8(what) + QStringLiteral(": ") + q.lastError().text());
}

// Prepared once and reused by run for many rows; a statement naming a column the schema lacks
// fails here with its text attached, before any row is written.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return q;
}

// A year of business before today, written through the services the program's own windows
// use, so balances, deposits, stock and the cash book agree with the order lines.
class Year
{
public:
    // m_first is 365 days before today, and each event Year writes falls between it and today. The
    // three reused statements are prepared here, before write() starts. m_call copies name and
    // mobile from the subscriber row, so a number with no row inserts nothing and still succeeds.
    Year(const QSqlDatabase &db, int subscribers, std::mt19937 &rng)
        : m_db(db), m_subscribers(subscribers), m_rng(rng), m_today(Clock::today()),
          m_first(m_today.addDays(-365)),
          m_times(prepared(db, QStringLiteral("UPDATE satislar SET saati = ?, gelis_saati = ? "
                                              "WHERE satis_no = ?"))),
          m_call(prepared(
              db, QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit, "
                                 "kacinci) SELECT adi || ' ' || soyadi, cep_tel, ?, ?, abone_no, "
                                 "'', '1' FROM abone WHERE abone_no = ?"))),
          m_cash(prepared(
              db, QStringLiteral("INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, "
                                 "ana_kategori, kategori, gelir, gider, tutar, cins, odeme_sekli, "
                                 "aciklama, firma_adi) VALUES (?, ?, ?, ?, ?, 0, ?, ?, 'TL', ?, ?, "
                                 "?)")))
    {
    }

    // The order is needed: prepareRegister fills m_customers and m_suppliers that every later step
    // reads; reminders reads balances after orders' sales and collections; stock writes its
    // purchase expenses through expense() before expenses() copies the whole cash book into the
    // report table.
    void write()
    {
        prepareRegister();
        orders();
        reminders();
        deposits();
        stock();
        expenses();
        cheques();
        complaints();
        messages();
    }

private:
    // One active subscriber as Year sees it. since is clipped to m_first, credit decides both that
    // orders go on credit and that collection visits are planned, and firm raises order sizes and
    // the chance of credit.
    struct Customer
    {
        // The subscriber number, used as abone_no by every service call.
        int no = 0;
        QString product;
        // The register's payment account (hesap_adi), the default payment place of this customer's
        // orders.
        QString place;
        QDate since;
        bool credit = false;
        bool firm = false;
    };
    // Either an order line or, when collection is set, a collection visit. who points into
    // m_customers, which orders() does not change while the events exist, so the pointers stay
    // valid.
    struct Event
    {
        QDate day;
        // Minutes after midnight, turned into a time by minuteText.
        int minute = 0;
        bool collection = false;
        const Customer *who = nullptr;
        QString product;
        int quantity = 1;
        QString place;
    };

    // Both ends are included: between(1, 3) gives 1, 2 or 3. chance(p) is true p times in a
    // hundred draws; chance(0) is never true and chance(100) always.
    int between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }
    bool chance(int percent) { return between(0, 99) < percent; }
    // Minutes after midnight as DateText's time text: 500 is 08:20. Minutes from 1440 on wrap past
    // midnight, as QTime::addSecs wraps.
    static QString minuteText(int minute)
    {
        return DateText::timeText(QTime(0, 0).addSecs(minute * 60));
    }

    void prepareRegister()
    {
        // Routes, payment terms, and the carboy brand some brought from another firm.
        Sql::exec(m_db, QStringLiteral("UPDATE abone SET yol = abone_no % 6 + 1, alt_yol = "
                                       "abone_no % 12 + 1, vade = CASE WHEN abone_no % 5 = 0 "
                                       "THEN 15 ELSE 30 END WHERE abone_no > 0"));
        // Only water subscribers whose number divides by 4 get a former brand, chosen by the
        // number modulo 3, dated with their own register date.
        Sql::exec(m_db, QStringLiteral("UPDATE abone SET alinan_damacana = CASE abone_no % 3 "
                                       "WHEN 0 THEN 'PINAR SU' WHEN 1 THEN 'DAĞ SUYU' ELSE "
                                       "'KAYNAK' END, alinan_damacana_tarih = tarih WHERE urun_adi "
                                       "= '19 Lt Damacana Su' AND abone_no % 4 = 0"));
        // The firms the dealer buys from are in the register too, for their accounts.
        for (int i = 0; i < 2; ++i) {
            // Supplier numbers follow right after the generated subscribers, 201 and 202 for 200
            // of them; the abone_no <= ? in the customer query below keeps them out of
            // m_customers.
            m_suppliers[i] = m_subscribers + 1 + i;
            // The suppliers' register date is 400 days before m_first, ahead of any business in
            // the year.
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO abone (abone_no, adi, soyadi, firma_adi, il, "
                                     "ilce, mahalle, sokak, telefon, grup, sonbakiye, tarih, "
                                     "aktif) VALUES (?, ?, ?, ?, 'İSTANBUL', ?, ?, ?, ?, "
                                     "'İşyeri', 0, ?, '1')"),
                      {m_suppliers[i], i == 0 ? QStringLiteral("ERKAN") : QStringLiteral("TUNCAY"),
                       i == 0 ? QStringLiteral("GÜLER") : QStringLiteral("AKIN"), SupplierNames[i],
                       i == 0 ? QStringLiteral("TUZLA") : QStringLiteral("ÜMRANİYE"),
                       i == 0 ? QStringLiteral("ORHANLI") : QStringLiteral("DUDULLU"),
                       i == 0 ? QStringLiteral("DOLUM TESİSİ") : QStringLiteral("SANAYİ"),
                       i == 0 ? QStringLiteral("3952020") : QStringLiteral("5274040"),
                       DateText::isoDate(m_first.addDays(-400))});
        }
        // The expense categories the stock receipts and the euro account use; create has already
        // written the others.
        Sql::exec(m_db, QStringLiteral("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES "
                                       "('Mal Alımı', 2), ('Elektrik', 2), ('Diğer Gider', 2)"));

        // Only active subscribers from 1 to m_subscribers, in number order, so the per-customer
        // draws below happen in a fixed order; subscriber 0 and the suppliers are left out.
        QSqlQuery q = Sql::exec(m_db,
                                QStringLiteral("SELECT abone_no, urun_adi, hesap_adi, grup, "
                                               "tarih FROM abone WHERE abone_no > 0 AND "
                                               "abone_no <= ? AND aktif = '1' ORDER BY "
                                               "abone_no"),
                                {m_subscribers});
        while (q.next()) {
            Customer c;
            c.no = q.value(0).toInt();
            c.product = q.value(1).toString();
            c.place = q.value(2).toString();
            // Firms are told by group name, the same test create used when it gave them a firm
            // name.
            c.firm = q.value(3).toString() == QLatin1String("Restoran") ||
                     q.value(3).toString() == QLatin1String("İşyeri");
            // A subscriber registered inside the year starts buying from the register date, anyone
            // older from m_first; no event falls before the year.
            c.since = std::max(m_first, DateText::dateOf(q.value(4)));
            // Drawn anew for every run: 45 in a hundred firms buy on credit, 12 in a hundred
            // households.
            c.credit = chance(c.firm ? 45 : 12);
            m_customers.push_back(c);
        }
    }

    // Every order and collection of the year is planned first, sorted by day and minute, then
    // replayed through the services, so sale numbers, balances and stock grow in time order.
    void orders()
    {
        std::vector<Event> events;
        for (const Customer &c : m_customers) {
            // Some did not buy this year, some stopped buying: the lists of who does not buy.
            // Firms take more at a time rather than more often.
            if (chance(35))
                continue;
            // Twelve in a hundred customers stop buying between 60 and 300 days after m_first; the
            // rest buy up to today.
            const QDate stop = chance(12) ? m_first.addDays(between(60, 300)) : m_today;
            const bool water = c.product.contains(QStringLiteral("Su"));
            // A product name containing "Su" counts as water, bought every 14 to 24 days; anything
            // else every 30 to 50.
            const int every = water ? between(14, 24) : between(30, 50);
            // Each step is the customer's interval shifted by -3 to +3 days and never under 3:
            // every 14 with a shift of -3 gives 11 days.
            for (QDate d = c.since.addDays(between(0, every)); d < stop;
                 d = d.addDays(std::max(3, every + between(-3, 3)))) {
                Event e;
                e.day = d;
                e.minute = between(8 * 60 + 20, 19 * 60 + 30);
                e.who = &c;
                e.product = c.product;
                // Firms take 2 to 4, water households 2 in 40 cases of a hundred, everyone else 1.
                e.quantity = c.firm ? between(2, 4) : (water && chance(40) ? 2 : 1);
                // Eight in a hundred orders are paid at the till instead of the customer's own
                // account.
                e.place = chance(8) ? QStringLiteral("Kasa") : c.place;
                events.push_back(e);
                // Seven in a hundred orders gain a second line for a small product on the same
                // day, minute and place, pushed as a changed copy of the first event.
                if (chance(7)) {
                    e.product =
                        chance(50) ? QStringLiteral("5 Lt Pet Su") : QStringLiteral("2 Kg Tüp");
                    e.quantity = between(1, 2);
                    events.push_back(e);
                }
            }
            // Collection visits are planned for every credit customer from 20 to 40 days after
            // since, every 25 to 40 days up to today, whether or not the customer stopped buying.
            if (c.credit)
                for (QDate d = c.since.addDays(between(20, 40)); d < m_today;
                     d = d.addDays(between(25, 40))) {
                    Event e;
                    e.day = d;
                    e.minute = between(9 * 60, 18 * 60);
                    e.collection = true;
                    e.who = &c;
                    e.place = chance(70) ? c.place : QStringLiteral("Kasa");
                    events.push_back(e);
                }
        }
        // A stable sort keeps events of the same day and minute in the order they were pushed, so
        // an extra line follows its main order.
        std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
            return a.day != b.day ? a.day < b.day : a.minute < b.minute;
        });

        // The services are made once over the connection and used for every event.
        const OrderTaking taking(m_db);
        const SalePosting posting(m_db);
        const Collections collections(m_db);
        for (const Event &e : events) {
            if (e.collection) {
                const double owed =
                    Sql::scalar(m_db,
                                QStringLiteral("SELECT sonbakiye FROM abone WHERE abone_no = ?"),
                                {e.who->no})
                        .toDouble();
                // The balance is read at the moment of the visit, after every earlier event has
                // been written; under 100 there is nothing worth collecting.
                if (owed < 100)
                    continue;
                Collections::Payment p;
                p.aboneNo = e.who->no;
                // From 60 to 100 in a hundred of the debt, rounded down to tens: owed 1234.5 with
                // a draw of 80 gives 1234.5 × 80 / 1000 = 98.76, int 98, so 980.
                p.amount = QString::number(int(owed * between(60, 100) / 1000) * 10);
                p.discount = chance(10) ? QStringLiteral("10") : QString();
                p.place = e.place;
                p.paymentType = PaymentKinds::toStored(PaymentKind::Cash);
                p.day = e.day;
                qint64 no = 0;
                // Only a collection that is Done has a number; that satis_no row gets the visit
                // minute as both its order and its arrival time.
                if (collections.collect(p, &no) == Collections::Result::Done)
                    run(m_times, {minuteText(e.minute), minuteText(e.minute), no},
                        "Örnek tahsilat yazılamadı");
                continue;
            }
            OrderTaking::Order order;
            order.aboneNo = e.who->no;
            order.day = e.day;
            order.product = e.product;
            order.quantity = QString::number(e.quantity);
            order.paymentPlace = e.place;
            order.paymentType =
                PaymentKinds::toStored(e.who->credit ? PaymentKind::Credit : PaymentKind::Cash);
            // An order the service refuses gives no number and is dropped: no call, no posting, no
            // times.
            const auto no = taking.take(order);
            if (!no)
                continue;
            // Most orders come by phone a few minutes before they are written.
            if (e.place != QLatin1String("Kasa") && chance(85))
                run(m_call,
                    {DateText::shortDate(e.day), minuteText(e.minute - between(1, 4)), e.who->no},
                    "Örnek arama yazılamadı");
            // Yesterday's and the day before's lines are partly still on their way; now and then
            // an older one was never delivered.
            const int age = int(e.day.daysTo(m_today));
            const int pending = age == 1 ? 30 : age == 2 ? 12 : 1;
            const int roll = between(0, 99);
            if (roll < pending) {
                // Half of the open recent lines, those with an even roll, are marked as announced
                // to a vehicle; the rest and the old open ones stay as taken. Yesterday with roll
                // 14 is announced, roll 15 waits, roll 40 is delivered.
                if (age <= 2 && roll % 2 == 0)
                    Sql::exec(m_db,
                              QStringLiteral("UPDATE satislar SET verildi = ? WHERE satis_no = ?"),
                              {OrderStates::toStored(OrderState::Announced), *no});
                // An open line gets its order time and an empty arrival time.
                run(m_times, {minuteText(e.minute), QString(), *no}, "Örnek sipariş yazılamadı");
                continue;
            }
            // Posted lines arrive 20 to 90 minutes after they were ordered.
            posting.post(*no);
            run(m_times, {minuteText(e.minute), minuteText(e.minute + between(20, 90)), *no},
                "Örnek satış yazılamadı");
        }
        // Callers who only asked something.
        for (QDate d = m_first; d < m_today; d = d.addDays(1))
            for (int i = between(0, 4); i > 0; --i)
                run(m_call,
                    {DateText::shortDate(d), minuteText(between(8 * 60, 20 * 60)),
                     between(1, m_subscribers)},
                    "Örnek arama yazılamadı");
        // Orders taken ahead for the coming days.
        for (int i = 0; i < 8 && !m_customers.empty(); ++i) {
            // Eight orders for the coming three days, left waiting, from customers drawn at random
            // with repeats allowed.
            OrderTaking::Order order;
            const Customer &c = m_customers[size_t(between(0, int(m_customers.size()) - 1))];
            order.aboneNo = c.no;
            // The days cycle through tomorrow and the two after it: i 0 to 3 gives +1, +2, +3, +1;
            // their times are 09:00 plus 30 minutes a step.
            order.day = m_today.addDays(1 + i % 3);
            order.product = c.product;
            order.quantity = QStringLiteral("1");
            order.paymentPlace = c.place;
            order.paymentType =
                PaymentKinds::toStored(c.credit ? PaymentKind::Credit : PaymentKind::Cash);
            if (const auto no = taking.take(order))
                run(m_times, {minuteText(9 * 60 + 30 * i), QString(), *no},
                    "Örnek sipariş yazılamadı");
        }
    }

    // Debtors who promised to pay on a day, today and in the coming week.
    void reminders()
    {
        // The twelve largest active debts above 500, largest first, ties by number.
        const QList<QString> debtors =
            Sql::texts(m_db, QStringLiteral("SELECT abone_no FROM abone WHERE abone_no > 0 AND "
                                            "aktif = '1' AND sonbakiye > 500 ORDER BY sonbakiye "
                                            "DESC, abone_no LIMIT 12"));
        const Collections collections(m_db);
        for (int i = 0; i < debtors.size(); ++i) {
            // i / 2 gives two reminders a day: the first two today, the last two (i 10 and 11)
            // five days ahead. The number returned names a sales row, which gets a time of 10:00
            // plus 15 minutes a step.
            const qint64 no = collections.remind(debtors[i].toInt(), m_today.addDays(i / 2));
            run(m_times, {minuteText(10 * 60 + 15 * i), QString(), no},
                "Örnek hatırlatma yazılamadı");
        }
    }

    // Containers left with new subscribers, some taken back later.
    void deposits()
    {
        // Every seventh customer (positions 0, 7, 14, ...) gets 1 to 3 empties of their product's
        // kind on their start day.
        const Deposits deposits(m_db);
        for (size_t i = 0; i < m_customers.size(); i += 7) {
            const Customer &c = m_customers[i];
            const QString empty = c.product.contains(QStringLiteral("Su"))
                                      ? QStringLiteral("19 Lt Boş Damacana")
                                      : QStringLiteral("12 Kg Boş Tüp");
            const int count = between(1, 3);
            deposits.add(c.no, empty, count, Deposits::Given, c.since);
            // A quarter of them hand one back, from 30 days after since up to the greater of 31
            // and the days from since to today: since 200 days ago gives day 30 to 200.
            if (chance(25))
                deposits.add(c.no, empty, 1, Deposits::Taken,
                             c.since.addDays(
                                 between(30, int(std::max<qint64>(31, c.since.daysTo(m_today))))));
        }
    }

    // Monthly receipts from the filling plants into the main depot and weekly loads of the
    // vehicles from it, sized to what was sold, so no stock runs below what it started with.
    void stock()
    {
        // One purchase row a product a month, with delivery note and invoice on the receipt day.
        QSqlQuery receipt = prepared(
            m_db, QStringLiteral("INSERT INTO dolum (tarih, urun_adi, sayi, bos, alis_fiyati, kdv, "
                                 "tutar, irsaliye_no, irsaliye_tarihi, fatura_no, fatura_tarihi, "
                                 "abone_no, firma_adi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?)"));
        // A transfer from the main depot to a vehicle; the quantity is written as text.
        QSqlQuery load = prepared(
            m_db, QStringLiteral(
                      "INSERT INTO depo_aktarim (tarih, saat, urun_adi, miktar, birim, "
                      "gelen_depo, giden_depo) VALUES (?, ?, ?, ?, 'Adet', 'Merkez Depo', ?)"));
        // COALESCE counts a stock left null as 0 before adding, so the first movement gives a
        // number.
        QSqlQuery toMain = prepared(
            m_db, QStringLiteral("UPDATE urunler SET stok_durumu = COALESCE(stok_durumu, 0) + ? "
                                 "WHERE urun_adi = ?"));
        // Only existing vehicle rows change: a product the vehicle has no depo_urunler row for
        // matches nothing and is left out of vehicle stock.
        QSqlQuery toVehicle = prepared(
            m_db, QStringLiteral("UPDATE depo_urunler SET stok_durumu = COALESCE(stok_durumu, 0) "
                                 "+ ? WHERE hesap_adi = ? AND urun_adi = ?"));
        // Delivered lines of a date range, per delivering account and product, with the product's
        // purchase price, VAT rate and empty product for pricing the receipts.
        const QString sold = QStringLiteral(
            "SELECT s.teslim_eden, s.urun, SUM(s.miktar), u.alis_fiyati, u.kdv_orani, u.bos_urun "
            "FROM satislar s JOIN urunler u ON u.urun_adi = s.urun WHERE s.verildi = ? AND "
            "s.tarih >= ? AND s.tarih < ? GROUP BY s.teslim_eden, s.urun, u.alis_fiyati, "
            "u.kdv_orani, u.bos_urun");
        const QString delivered = OrderStates::toStored(OrderState::Delivered);
        // Counts receipts across all months so each gets its own delivery note and invoice number.
        int document = 0;
        // From the first of m_first's month up to and including today's month.
        for (QDate month(m_first.year(), m_first.month(), 1); month <= m_today;
             month = month.addMonths(1)) {
            QMap<QString, double> total;
            QMap<QString, QVariantList> price;
            QSqlQuery q = Sql::exec(
                m_db, sold,
                {delivered, DateText::isoDate(month), DateText::isoDate(month.addMonths(1))});
            while (q.next()) {
                // Totals are summed over every delivering account; the price columns are the same
                // for every row of one product, so keeping the last is enough.
                total[q.value(1).toString()] += q.value(2).toDouble();
                price[q.value(1).toString()] = {q.value(3), q.value(4), q.value(5)};
            }
            // A month's receipt falls on its first day, or on m_first in the first, partial month.
            const QDate day = std::max(month, m_first);
            for (auto it = total.cbegin(); it != total.cend(); ++it) {
                // Rounded up to whole lots of 50, so the receipt covers what was sold: 123 sold
                // gives 150, 50 gives 50.
                const double count = std::ceil(it.value() / 50.0) * 50.0;
                const QVariantList &p = price[it.key()];
                const bool water = it.key().contains(QStringLiteral("Su"));
                // Water comes from the second supplier, everything else from the first.
                const int supplier = water ? 1 : 0;
                ++document;
                // Empties come back one for one only for products that have an empty product. The
                // amount is count × price × (100 + VAT) / 100 to the kuruş: 150 at 630 with 20
                // gives 113400.
                run(receipt,
                    {DateText::isoDate(day), it.key(), count,
                     p[2].toString().isEmpty() ? 0 : int(count), p[0], p[1],
                     std::round(count * p[0].toDouble() * (100 + p[1].toDouble())) / 100.0,
                     QStringLiteral("İR%1").arg(240000 + document), DateText::isoDate(day),
                     QStringLiteral("F%1").arg(81000 + document), DateText::isoDate(day),
                     m_suppliers[supplier], SupplierNames[supplier]},
                    "Örnek stok girişi yazılamadı");
                // The receipt raises main-depot stock by the rounded count, which is the same
                // figure written as an expense below.
                run(toMain, {count, it.key()}, "Örnek stok girişi yazılamadı");
                // The receipt is paid from the till.
                expense(day, QStringLiteral("Kasa"), QStringLiteral("Mal Alımı"),
                        std::round(count * p[0].toDouble() * (100 + p[1].toDouble())) / 100.0,
                        it.key() + QStringLiteral(" alımı"), SupplierNames[supplier]);
            }
        }
        // Weekly from m_first; each vehicle is loaded what it delivered that week, rounded up to 5
        // (23 gives 25). Till sales are left out, as the till takes from the main depot.
        for (QDate week = m_first; week < m_today; week = week.addDays(7)) {
            QSqlQuery q =
                Sql::exec(m_db, sold,
                          {delivered, DateText::isoDate(week), DateText::isoDate(week.addDays(7))});
            QList<QVariantList> loads;
            while (q.next())
                if (q.value(0).toString() != QLatin1String("Kasa"))
                    loads << QVariantList{q.value(0), q.value(1),
                                          std::ceil(q.value(2).toDouble() / 5.0) * 5.0};
            // The sold rows are gathered into loads and the query finished before the same
            // connection writes, so no read stays open while rows change.
            q.finish();
            for (const QVariantList &l : loads) {
                // Each load moves stock in three writes: the transfer row, minus from the main
                // depot, plus on the vehicle.
                run(load,
                    {DateText::shortDate(week), QStringLiteral("08:00"), l[1],
                     QString::number(l[2].toDouble()), l[0]},
                    "Örnek aktarım yazılamadı");
                run(toMain, {-l[2].toDouble(), l[1]}, "Örnek aktarım yazılamadı");
                run(toVehicle, {l[2], l[0], l[1]}, "Örnek aktarım yazılamadı");
            }
        }
        // This morning's loads, so the day's transfer list is not empty.
        const struct
        {
            const char *vehicle;
            const char *product;
            int count;
            const char *time;
        } morning[] = {{"Araç 1", "12 Kg Tüp", 20, "08:10"},
                       {"Araç 1", "19 Lt Damacana Su", 30, "08:12"},
                       {"Araç 2", "12 Kg Tüp", 15, "08:20"},
                       {"Araç 2", "2 Kg Tüp", 5, "08:21"}};
        // Today's fixed loads follow the same three writes as the weekly ones.
        for (const auto &m : morning) {
            const QString vehicle = QString::fromUtf8(m.vehicle);
            const QString product = QString::fromUtf8(m.product);
            run(load,
                {DateText::shortDate(m_today), QString::fromLatin1(m.time), product,
                 QString::number(m.count), vehicle},
                "Örnek aktarım yazılamadı");
            run(toMain, {-m.count, product}, "Örnek aktarım yazılamadı");
            run(toVehicle, {m.count, vehicle, product}, "Örnek aktarım yazılamadı");
        }
    }

    // One cash-book expense: income fixed to 0, expense and amount both the given sum, paid in
    // cash, on the same booking and operation day.
    void expense(const QDate &day, const QString &account, const QString &category, double amount,
                 const QString &note, const QString &firm = QString())
    {
        run(m_cash,
            {DateText::isoDate(day), DateText::isoDate(day), account, QStringLiteral("Gider"),
             category, amount, amount, PaymentKinds::toStored(PaymentKind::Cash), note, firm},
            "Örnek gider yazılamadı");
    }

    // Rent, wages, electricity and fuel: the cash book's other side.
    void expenses()
    {
        // Rent on each month's first, or on m_first in the first month; wages on day 28 and
        // electricity on day 15, each only while that day is before today.
        for (QDate month(m_first.year(), m_first.month(), 1); month <= m_today;
             month = month.addMonths(1)) {
            const QDate first = std::max(month, m_first);
            expense(first, QStringLiteral("Kasa"), QStringLiteral("Kira"), 18000,
                    QStringLiteral("Dükkan kirası"));
            if (month.addDays(27) < m_today) {
                expense(month.addDays(27), QStringLiteral("Kasa"), QStringLiteral("Maaş"), 26000,
                        QStringLiteral("KEMAL ARSLAN maaşı"));
                expense(month.addDays(27), QStringLiteral("Kasa"), QStringLiteral("Maaş"), 26000,
                        QStringLiteral("SİNAN KOÇ maaşı"));
            }
            if (month.addDays(14) < m_today)
                expense(month.addDays(14), QStringLiteral("Kasa"), QStringLiteral("Elektrik"),
                        between(700, 1400), QStringLiteral("Elektrik faturası"));
        }
        // Fuel for each vehicle once a week, 0 to 3 days into the week, moved back to the week's
        // first day when that lands on or after today.
        for (QDate d = m_first; d < m_today; d = d.addDays(7))
            for (const QString &vehicle : {QStringLiteral("Araç 1"), QStringLiteral("Araç 2")}) {
                const QDate day = d.addDays(between(0, 3));
                expense(day < m_today ? day : d, vehicle, QStringLiteral("Yakıt"),
                        between(1800, 3200), QStringLiteral("Mazot"));
            }
        // Each week the vehicles hand their takings to the till, through "Hesabtan Hesaba Aktar".
        const AccountTransfers transfers(m_db);
        // From day 6 of the year, weekly, each vehicle's balance on that day rounded down to
        // hundreds goes to the till: 2345.6 gives 2300. A balance under 100 hands nothing.
        for (QDate d = m_first.addDays(6); d < m_today; d = d.addDays(7))
            for (const QString &vehicle : {QStringLiteral("Araç 1"), QStringLiteral("Araç 2")}) {
                const double handed =
                    std::floor(transfers.balance(vehicle, d).toDouble() / 100) * 100;
                QString why;
                // An empty result from transfer means it was refused, and the reason in why ends
                // the fill.
                if (handed > 0 &&
                    transfers
                        .transfer({vehicle, QStringLiteral("Kasa"), QString::number(handed), d},
                                  &why)
                        .isEmpty())
                    throw DbError(QStringLiteral("Örnek virman yazılamadı: ") + why);
            }
        // The euro account: a foreign customer's payments and the exchange office's fee.
        QSqlQuery euro = prepared(
            m_db,
            QStringLiteral(
                "INSERT INTO gelir_gider (tarih, islem_tarihi, hesap_adi, ana_kategori, kategori, "
                "gelir, gider, tutar, cins, odeme_sekli, aciklama, firma_adi) VALUES (?, ?, "
                "'Döviz Hesabı', ?, ?, ?, ?, ?, 'EUR', 'Havale', ?, ?)"));
        // Every second month on its tenth, or on m_first when that is later; the loop ends at the
        // first such day that is not before today.
        for (QDate month(m_first.year(), m_first.month(), 1); month <= m_today;
             month = month.addMonths(2)) {
            const QDate day = std::max(month.addDays(9), m_first);
            if (day >= m_today)
                break;
            // Between 400 and 800 euros in steps of 50, followed the next day by a fixed 12.5 fee.
            const double in = between(8, 16) * 50;
            run(euro,
                {DateText::isoDate(day), DateText::isoDate(day), QStringLiteral("Gelir"),
                 QStringLiteral("Diğer Gelir"), in, 0, in, QStringLiteral("Otel tüp ödemesi"),
                 QStringLiteral("MARİNA OTELCİLİK")},
                "Örnek döviz hareketi yazılamadı");
            run(euro,
                {DateText::isoDate(day.addDays(1)), DateText::isoDate(day.addDays(1)),
                 QStringLiteral("Gider"), QStringLiteral("Diğer Gider"), 0, 12.5, 12.5,
                 QStringLiteral("Havale masrafı"), QString()},
                "Örnek döviz hareketi yazılamadı");
        }
        // The copy the cash reports read.
        Sql::exec(m_db, QStringLiteral(
                            "INSERT INTO gelir_gider_rapor (sira_no, tarih, islem_tarihi, "
                            "hesap_adi, ana_kategori, kategori, gelir, gider, tutar, cins, "
                            "odeme_sekli, aciklama, abone_no, firma_adi, virmanno) SELECT sira_no, "
                            "tarih, islem_tarihi, hesap_adi, ana_kategori, kategori, gelir, gider, "
                            "tutar, cins, odeme_sekli, aciklama, abone_no, firma_adi, virmanno "
                            "FROM gelir_gider"));
    }

    // Cheques and bills from firm customers and to the suppliers.
    void cheques()
    {
        // 24 cheques and bills, one every 15 days from day 10 of the year (the last on day 355),
        // each due 30 to 120 days after it was taken.
        QSqlQuery q = prepared(
            m_db, QStringLiteral("INSERT INTO cek_senet (islem_tarihi, vade_tarihi, cinsi, turu, "
                                 "durum, evrak_no, tutar, banka_adi, banka_sube, hesap_no, cirolu, "
                                 "ciro_edilen, ciro_eden, kesideci, aciklama) VALUES (?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const char *const banks[] = {"ZİRAAT BANKASI", "İŞ BANKASI", "GARANTİ BBVA", "VAKIFBANK"};
        const char *const branches[] = {"KADIKÖY", "MODA", "BOSTANCI", "GÖZTEPE"};
        for (int i = 0; i < 24; ++i) {
            const QDate taken = m_first.addDays(10 + i * 15);
            const QDate due = taken.addDays(between(30, 120));
            // Every fourth (i % 4 == 3) is the dealer's own, to a supplier; of the rest, those
            // with i % 5 == 1 were endorsed on. Every third (i % 3 == 2) is a bill instead of a
            // cheque.
            const bool ours = i % 4 == 3;
            const bool endorsed = !ours && i % 5 == 1;
            // Past due, received papers count as collected and own ones as paid; not yet due, both
            // stay in the portfolio. Endorsed papers are marked endorsed whatever their date.
            QString state =
                due < m_today ? QStringLiteral("Tahsil Edildi") : QStringLiteral("Portföyde");
            if (ours)
                state = due < m_today ? QStringLiteral("Ödendi") : QStringLiteral("Portföyde");
            else if (endorsed)
                state = QStringLiteral("Ciro Edildi");
            else if (i == 6)
                state = QStringLiteral("Karşılıksız");
            // One draw picks bank and branch together, so each bank keeps its own branch.
            const int bank = between(0, 3);
            run(q,
                {DateText::shortDate(taken), DateText::shortDate(due),
                 i % 3 == 2 ? QStringLiteral("Senet") : QStringLiteral("Çek"),
                 ours ? QStringLiteral("Verilen (Borç)") : QStringLiteral("Alınan (Alacak)"), state,
                 QString::number(between(1000000, 9999999)), double(between(20, 400) * 250),
                 QString::fromUtf8(banks[bank]), QString::fromUtf8(branches[bank]),
                 QString::number(between(10000000, 99999999)),
                 endorsed ? QStringLiteral("True") : QStringLiteral("False"),
                 endorsed ? SupplierNames[0] : QString(),
                 endorsed ? QStringLiteral("ÖZKARDEŞLER TÜP & SU") : QString(),
                 ours ? QStringLiteral("ÖZKARDEŞLER TÜP & SU") : pickFirm(),
                 ours ? QStringLiteral("Dolum tesisine ödeme")
                      : QStringLiteral("Veresiye tahsilatı")},
                "Örnek çek yazılamadı");
        }
    }

    // A firm name from the shared generator, so it falls in the cheque's turn of the sequence.
    QString pickFirm() { return pick(Firms, m_rng); }

    // The complaint kinds are counted from the table, and the statement gets one numbered column
    // per kind: 12 kinds give sikayet1 to sikayet12 and 12 more placeholders after abone_no and
    // tarih.
    void complaints()
    {
        const int kinds = int(
            Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM sikayet_tanimlama")).toInt());
        QStringList columns;
        for (int i = 1; i <= kinds; ++i)
            columns << QStringLiteral("sikayet%1").arg(i);
        QSqlQuery q =
            prepared(m_db, QStringLiteral("INSERT INTO sikayet_abone (abone_no, tarih, %1) "
                                          "VALUES (?, ?%2)")
                               .arg(columns.join(QStringLiteral(", ")),
                                    QStringLiteral(", ?").repeated(kinds)));
        // 45 complaints, none when there are no customers or no kinds.
        for (int i = 0; i < 45 && !m_customers.empty() && kinds > 0; ++i) {
            const Customer &c = m_customers[size_t(between(0, int(m_customers.size()) - 1))];
            QVariantList values = {
                c.no, DateText::isoDateTime(QDateTime(m_first.addDays(between(0, 364)),
                                                      QTime(between(9, 18), between(0, 59))))};
            const int a = between(0, kinds - 1);
            // Three in ten complaints tick a second kind, drawn on its own and so possibly the
            // same as the first; every other kind is 0.
            const int b = chance(30) ? between(0, kinds - 1) : a;
            for (int k = 0; k < kinds; ++k)
                values << (k == a || k == b ? 1 : 0);
            run(q, values, "Örnek şikayet yazılamadı");
        }
    }

    // The SMS sent to the vehicles and the dealer's messages.
    void messages()
    {
        // 30 order SMS, one every 12 days, alternating between the two vehicles' mobiles (odd i
        // the second vehicle, with water in the text).
        const MessageLog log(m_db);
        for (int i = 0; i < 30; ++i)
            log.logSent(
                i % 2 ? QStringLiteral("05321110022") : QStringLiteral("05321110011"),
                QStringLiteral("Yeni sipariş: abone %1, %2")
                    .arg(between(1, m_subscribers))
                    .arg(i % 2 ? QStringLiteral("19 Lt Damacana Su") : QStringLiteral("12 Kg Tüp")),
                m_first.addDays(i * 12));
        const char *const texts[] = {
            "Kış ayları için tüp stoklarınızı gözden geçirin.",
            "Yeni fiyat listesi ayın birinden itibaren geçerlidir.",
            "Bayram süresince dolum tesisi kapalı olacaktır.",
            "Damacana depozito bedeli güncellendi.",
        };
        // Four dealer messages numbered 1 to 4, 90 days apart from day 40 of the year, at 09:00.
        for (int i = 0; i < 4; ++i)
            Sql::exec(
                m_db,
                QStringLiteral("INSERT INTO mesajlar (mesaj_no, tarih, mesaj) VALUES (?, ?, ?)"),
                {i + 1, DateText::isoDateTime(QDateTime(m_first.addDays(40 + i * 90), QTime(9, 0))),
                 QString::fromUtf8(texts[i])});
        // The campaigns sent to the subscribers each month through the bulk window, with the
        // job numbers the service gave; the report window asks about them.
        for (int i = 0; i < 12; ++i)
            Sql::exec(m_db, QStringLiteral("INSERT INTO giden_sms (id, tarih) VALUES (?, ?)"),
                      {QString::number(4817203 + i * 3917),
                       DateText::shortDate(m_first.addDays(20 + i * 30))});
        // An order SMS the modem did not take yesterday, kept for the operator.
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO bekleyen_sms (numara, mesaj, zaman, durum, hata) "
                                 "VALUES (?, ?, ?, 'H', ?)"),
                  {QStringLiteral("05321110011"),
                   QStringLiteral("Kayitli Degil. Telefon: 02163334455"),
                   DateText::isoDateTime(QDateTime(m_today.addDays(-1), QTime(10, 42))),
                   QStringLiteral("Hata oluştu: modem cevap vermedi.")});
    }

    // The two suppliers in register order: the first supplies everything but water and takes the
    // endorsed cheques, the second supplies water.
    static inline const QString SupplierNames[2] = {QStringLiteral("ANADOLU GAZ DOLUM A.Ş."),
                                                    QStringLiteral("BERRAK SU DAĞITIM LTD.")};

    QSqlDatabase m_db;
    int m_subscribers;
    // Held by reference: the generator create made must outlive this Year, and each draw here
    // continues create's sequence.
    std::mt19937 &m_rng;
    QDate m_today;
    QDate m_first;
    QSqlQuery m_times;
    QSqlQuery m_call;
    QSqlQuery m_cash;
    // The suppliers' subscriber numbers, set by prepareRegister before any step reads them.
    int m_suppliers[2] = {0, 0};
    // Filled once by prepareRegister; events point into it, so it must not grow or shrink after
    // that.
    std::vector<Customer> m_customers;
};

} // namespace

// The plain password of the demo user is returned to the caller, and only its hash is stored;
// without o.withUser the result is empty.
QString DemoData::create(const QSqlDatabase &db, const Options &o)
{
    std::mt19937 rng(o.seed);
    const QDate today = Clock::today();
    QString password;
    // Every write of the fill runs inside this transaction; a throw before the commit at the end
    // leaves it uncommitted.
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

    // These group names are the ones the subscriber loop and Year test by text.
    for (const char *g : {"İşyeri", "Restoran", "Apartman"})
        Sql::exec(db, QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES (?)"),
                  {QString::fromUtf8(g)});
    // The lookup list is filled from the same array the subscribers draw from, so every address
    // names a listed neighbourhood.
    for (const char *m : Neighbourhoods)
        Sql::exec(db, QStringLiteral("INSERT INTO mahalle (mahalle_adi) VALUES (?)"),
                  {QString::fromUtf8(m)});
    for (const char *b : {"Adet", "Kg", "Koli"})
        Sql::exec(db, QStringLiteral("INSERT INTO birim (birim) VALUES (?)"),
                  {QString::fromUtf8(b)});
    for (const char *b : {"PINAR SU", "DAĞ SUYU", "KAYNAK"})
        Sql::exec(db, QStringLiteral("INSERT INTO alinan_damacana (markasi) VALUES (?)"),
                  {QString::fromUtf8(b)});
    // The SMS service's account and the dealer's internet login; no password is made up
    // for them: the dealer types his own, which goes to the credential store.
    Sql::exec(db, QStringLiteral("UPDATE sms_ayari SET organizator = 'OZKARDESLER', "
                                 "kanal_kodu = '4411', kullanici = 'ozkardesler', sms_tipi = 0, "
                                 "sms_onodeme = 1"));
    Sql::exec(db, QStringLiteral("UPDATE admin SET internet_kullanici = 'ozkardes'"));
    const char *ready[][2] = {
        {"Sipariş Yolda", "Siparişiniz yola çıkmıştır. Bizi tercih ettiğiniz için teşekkür "
                          "ederiz. ÖZKARDEŞLER TÜP & SU"},
        {"Borç Hatırlatma", "Sayın abonemiz, hesabınızda ödenmemiş bakiye bulunmaktadır. "
                            "Bilgilerinize sunarız."},
        {"Kampanya", "Bu hafta 19 Lt damacana su alana ikincisi yarı fiyatına! Sipariş için "
                     "0216 333 44 55"},
        {"Bayram Tebriği", "Bayramınızı en içten dileklerimizle kutlarız. ÖZKARDEŞLER TÜP & SU"},
    };
    for (const auto &m : ready)
        Sql::exec(db,
                  QStringLiteral("INSERT INTO hazir_mesaj (hazir_mesaj_adi, mesaj_icerik) "
                                 "VALUES (?, ?)"),
                  {QString::fromUtf8(m[0]), QString::fromUtf8(m[1])});

    // alarm is written as son_adet, the count under which stock is low (the industrial cylinders
    // start at 12 under 15). empty names the matching empty product and is empty for empties
    // themselves and for the small water bottles.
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
    // Rows are joined by these names elsewhere in the file (vehicle stock, Year's "Su" test, stock
    // receipts), so each must match the text used there.
    const Product products[] = {
        {"12 Kg Tüp", 850, 20, 630, "Adet", 140, 20, "12 Kg Boş Tüp"},
        {"12 Kg Boş Tüp", 0, 20, 0, "Adet", 60, 0, ""},
        {"2 Kg Tüp", 260, 20, 185, "Adet", 45, 10, "2 Kg Boş Tüp"},
        {"2 Kg Boş Tüp", 0, 20, 0, "Adet", 15, 0, ""},
        // Few industrial cylinders left: the dealer sees the low-stock warning.
        {"45 Kg Sanayi Tüpü", 3150, 20, 2350, "Adet", 12, 15, "45 Kg Boş Tüp"},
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
                      "('12 Kg Tüp', 'Restoran', '%5'), ('19 Lt Damacana Su', 'İşyeri', '10'), "
                      "('45 Kg Sanayi Tüpü', 'İşyeri', '%4'), ('45 Kg Sanayi Tüpü', 'Restoran', "
                      "'150')"));
    for (const char *k : {"Kart", "Havale"})
        Sql::exec(db, QStringLiteral("INSERT INTO odeme_sekli (odeme_sekli) VALUES (?)"),
                  {QString::fromUtf8(k)});

    // The till takes stock from the main depot; each vehicle carries its own.
    Sql::exec(
        db, QStringLiteral(
                "INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri, ana_depo, renk, ceptel) VALUES "
                "('Kasa', 'TL', 'True', 1, 'clWhite', ''), "
                "('Araç 1', 'TL', 'True', 0, 'clYellow', '05321110011'), "
                "('Araç 2', 'TL', 'True', 0, 'clAqua', '05321110022'), "
                "('Döviz Hesabı', 'EUR', 'False', 0, 'clWhite', '')"));
    // Each vehicle starts with 20 of three products; these are the only rows Year's vehicle stock
    // updates can change.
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
                                 "('Satış', 1), ('Diğer Gelir', 1), ('Yakıt', 2), ('Kira', 2), "
                                 "('Maaş', 2)"));
    // complaints() counts these rows to build its statement, so sikayet_abone needs a numbered
    // column for each.
    for (const char *k : {"Su bulanık", "Su tadı kötü", "Geç teslimat", "Damacana kirli",
                          "Tüp kaçak yapıyor", "Conta bozuk", "Ambalaj yırtık", "Kapak eksik",
                          "Etiket yok", "Personel kaba", "Fatura hatalı", "Diğer"})
        Sql::exec(db, QStringLiteral("INSERT INTO sikayet_tanimlama (sikayet) VALUES (?)"),
                  {QString::fromUtf8(k)});
    Sql::exec(db, QStringLiteral(
                      "INSERT INTO teslim_eden (adi_soyadi, adres, telefon, cep_tel, maas, "
                      "ise_baslama, sigorta_no, dogum_tarihi) VALUES "
                      "('KEMAL ARSLAN', 'Fikirtepe Mh. Dumlupınar Cd. No:14 D:3 Kadıköy', '', "
                      "'05321110011', 28500, '2019-03-01', '34118822913', '1986-07-12'), "
                      "('SİNAN KOÇ', 'Hasanpaşa Mh. Kurbağalıdere Sk. No:7 Kadıköy', '', "
                      "'05321110022', 28500, '2021-09-15', '34125530871', '1994-02-03'), "
                      "('ZEYNEP YURT', 'Moda Mh. Şair Nefi Sk. No:22 D:5 Kadıköy', '02163334455', "
                      "'05354440718', 31000, '2017-05-02', '34099107354', '1989-11-27')"));
    // The dealer's reminders for the coming days (none today, so the demo opens without one).
    {
        const QDate today = Clock::today();
        const struct
        {
            int inDays;
            const char *time, *subject, *note;
        } tasks[] = {
            {1, "09:30", "Dolum tesisine tüp siparişi ver",
             "12 Kg: 80 adet, 45 Kg: 20 adet. Boşlar araç 1 ile gidecek."},
            {1, "14:00", "Restoran Lezzet Durağı tahsilat", "Çek vadesi doldu, kasaya girecek."},
            {3, "11:00", "Araç 2 muayene randevusu", "Ruhsat ve sigorta poliçesi araçta olsun."},
            {7, "10:00", "Maaş ödemeleri", "Personel maaşları ve SGK primleri."},
            {14, "16:30", "Damacana depozito sayımı", "Depodaki boş damacanaları say."},
        };
        // Tasks from tomorrow to two weeks ahead, all marked as open.
        for (const auto &t : tasks)
            Sql::exec(db,
                      QStringLiteral("INSERT INTO gorevler (konu, tarih, saat, aciklama, durum) "
                                     "VALUES (?, ?, ?, ?, '1')"),
                      {QString::fromUtf8(t.subject), DateText::isoDate(today.addDays(t.inDays)),
                       QString::fromLatin1(t.time), QString::fromUtf8(t.note)});
    }

    // Ev fills three of six places, so about half of the subscribers are households and a sixth
    // each are firms, restaurants and apartments.
    const QString groups[] = {QStringLiteral("Ev"),       QStringLiteral("Ev"),
                              QStringLiteral("Ev"),       QStringLiteral("İşyeri"),
                              QStringLiteral("Restoran"), QStringLiteral("Apartman")};
    QSqlQuery ins(db);
    // 23 placeholders; il, ilce, miktar, kdv and emanet are fixed in the text, and the values list
    // below follows the remaining columns in order.
    ins.prepare(QStringLiteral(
        "INSERT INTO abone (abone_no, adi, soyadi, firma_adi, il, ilce, mahalle, cadde, sokak, "
        "site_adi, apartman, blok, no1, kat, abonelik, telefon, cep_tel, telefon7, grup, "
        "sonbakiye, tarih, aktif, hesap_adi, urun_adi, miktar, o_sekli, kdv, emanet) "
        "VALUES (?, ?, ?, ?, 'İSTANBUL', 'KADIKÖY', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, "
        "?, ?, 1, ?, 'False', '')"));
    std::uniform_int_distribution<int> pct(0, 99);
    // Every subscriber takes its draws in this fixed order; changing their number or order changes
    // every later subscriber and the whole generated year.
    for (int n = 1; n <= o.subscribers; ++n) {
        const QString group = groups[std::uniform_int_distribution<int>(0, 5)(rng)];
        const bool firm = group == QLatin1String("Restoran") || group == QLatin1String("İşyeri");
        // Four in ten subscribers buy water and belong to the second vehicle, the rest buy 12 Kg
        // cylinders from the first.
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

    // The demo desk colours the callers who ordered and fills in what was received; the
    // general settings name a GSM modem for order SMS and the caller-ID modem's port, the
    // latter switched off (no modem on a demo machine).
    Sql::exec(db, QStringLiteral("UPDATE admin SET arama_renk = 'True', alinan = 'True', "
                                 "sms_port = '/dev/ttyUSB0', bekleme_suresi = '5'"));
    // The modem port is recorded but left off, as the general-settings comment above says.
    Sql::exec(db, QStringLiteral("UPDATE modem SET port = '/dev/ttyACM0', durum = '0'"));
    // The year before today comes first, so the calls and lines are numbered in time order.
    if (o.year)
        Year(db, o.subscribers, rng).write();

    // Calls: today's list, and optionally a long history.
    QSqlQuery call(db);
    // The same copy-from-register statement as Year's m_call; a number with no subscriber row
    // inserts nothing.
    call.prepare(
        QStringLiteral("INSERT INTO arayanlar (adi, tel, zaman, saat, abone_no, kayit, kacinci) "
                       "SELECT adi || ' ' || soyadi, cep_tel, ?, ?, abone_no, '', '1' "
                       "FROM abone WHERE abone_no = ?"));
    // The caller is any of 1 to the subscriber count; with no subscribers it is 1, which has no
    // row, so nothing is inserted.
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
    // Minutes since 08:00, at least 1, so an early morning still spaces the calls: 10:30 gives 630
    // − 480 = 150.
    const int minutesSoFar = std::max(1, nowTime.hour() * 60 + nowTime.minute() - 8 * 60);
    // Calls are spaced evenly over that span and capped at 23:59: ten calls over 150 minutes fall
    // at 08:00, 08:15, ... 10:15.
    for (int i = 0; i < o.callsToday; ++i)
        addCall(today,
                std::min(8 * 60 + i * minutesSoFar / std::max(1, o.callsToday), 23 * 60 + 59));
    // 2000 calls a day going back from yesterday, at 07:00 plus (i % 2000) × 13 modulo 780
    // minutes, so between 07:00 and 19:59: i = 61 gives 793 mod 780 = 13, 07:13.
    for (int i = 0; i < o.pastCalls; ++i)
        addCall(today.addDays(-1 - i / 2000), 7 * 60 + (i % 2000) * 13 % (13 * 60));

    if (o.withUser) {
        // The password exists only here, before it is hashed for the row.
        password = PasswordHash::generate();
        QStringList columns = {QStringLiteral("kullanici_adi"), QStringLiteral("sifre"),
                               QStringLiteral("adi_soyadi")};
        QVariantList values = {QStringLiteral("demo"), PasswordHash::hash(password),
                               QStringLiteral("DEMO YÖNETİCİ")};
        // One column per right that Rights::all lists, each set to "1"; the placeholders are then
        // built to the same count.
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

    // Today's orders: waiting, announced to a vehicle and delivered, spread over the morning.
    const char *const ordered[] = {"12 Kg Tüp", "19 Lt Damacana Su", "12 Kg Tüp",
                                   "2 Kg Tüp",  "19 Lt Damacana Su", "5 Lt Pet Su"};
    const char *const places[] = {"Araç 1", "Araç 2", "Kasa"};
    const SalePosting posting(db);
    // Most orders come from the day's callers, as they do at a dealer.
    QList<int> callers;
    // Today's callers in time order, unregistered ones left out.
    QSqlQuery who = Sql::exec(db,
                              QStringLiteral("SELECT abone_no FROM arayanlar WHERE zaman = ? "
                                             "AND abone_no <> 0 ORDER BY saat"),
                              {DateText::shortDate(today)});
    while (who.next())
        callers << who.value(0).toInt();
    for (int i = 0; i < o.ordersToday; ++i) {
        OrderTaking::Order order;
        // Three of every four orders go to today's callers in turn while they last; the rest go to
        // 1 + 7i modulo the subscriber count: i = 3 with 200 subscribers gives 22.
        order.aboneNo = i % 4 != 3 && i < callers.size() ? callers[i]
                                                         : 1 + (i * 7) % std::max(1, o.subscribers);
        order.day = today;
        // Product, quantity 1 to 3 and place cycle by index, and every fifth order (i % 5 == 4) is
        // on credit.
        order.product = QString::fromUtf8(ordered[i % 6]);
        order.quantity = QString::number(1 + i % 3);
        order.paymentPlace = QString::fromUtf8(places[i % 3]);
        order.paymentType =
            PaymentKinds::toStored(i % 5 == 4 ? PaymentKind::Credit : PaymentKind::Cash);
        // A refused order gives no number and is skipped.
        const auto no = OrderTaking(db).take(order);
        if (!no)
            continue;
        // From 08:05, spread over the minutes since eight: 150 minutes and 10 orders put i = 4 at
        // 4 × 60 × 150 / 10 = 3600 seconds, 09:05.
        const QTime at =
            QTime(8, 5).addSecs(i * 60 * std::max(1, minutesSoFar) / std::max(1, o.ordersToday));
        Sql::exec(db, QStringLiteral("UPDATE satislar SET saati = ? WHERE satis_no = ?"),
                  {DateText::timeText(at), *no});
        // The first half is delivered; of the rest, those with i % 3 == 0 are announced and the
        // others wait: with 10 orders, 0 to 4 are delivered, 6 and 9 announced, 5, 7 and 8
        // waiting.
        if (i < o.ordersToday / 2)
            posting.post(*no);
        else if (i % 3 == 0)
            Sql::exec(db, QStringLiteral("UPDATE satislar SET verildi = ? WHERE satis_no = ?"),
                      {OrderStates::toStored(OrderState::Announced), *no});
    }
    // Two invoices of the first firm: one with a discount and two VAT rates, one plain.
    const QVariant firm = Sql::scalar(
        db, QStringLiteral("SELECT abone_no FROM abone WHERE firma_adi <> '' ORDER BY abone_no"));
    if (firm.isValid()) {
        Invoices invoices(db);
        struct Typed
        {
            const char *urun, *miktar, *fiyat, *kdv, *iskonto;
        };
        // The header comes from the firm's register row on a day daysAgo days back, with its own
        // number and a shipping date equal to the invoice date. A line InvoiceMath rejects is left
        // out; a store that fails ends the fill with its reason.
        auto invoice = [&](const char *number, int daysAgo, std::initializer_list<Typed> typed) {
            InvoiceHeader h = invoices.forSubscriber(firm.toInt(), Clock::now().addDays(-daysAgo));
            h.faturaNo = QString::fromLatin1(number);
            h.eden = QStringLiteral("KEMAL ARSLAN");
            h.sevkTarih = DateText::shortDate(h.faturaTarih);
            QList<InvoiceLine> lines;
            for (const Typed &t : typed) {
                InvoiceMath::LineInput in{h.faturaNo,
                                          QString::fromUtf8(t.urun),
                                          QString::fromLatin1(t.miktar),
                                          QStringLiteral("Adet"),
                                          QString::fromLatin1(t.fiyat),
                                          QString::fromLatin1(t.kdv),
                                          QString::fromLatin1(t.iskonto),
                                          true};
                if (const auto l = InvoiceMath::line(in))
                    lines << *l;
            }
            QString why;
            if (invoices.store(h, lines, &why) < 0)
                throw DbError(why);
        };
        invoice("F-001041", 1,
                {{"12 Kg Tüp", "10", "850", "20", "%5"},
                 {"19 Lt Damacana Su", "4", "120", "1", ""},
                 {"2 Kg Tüp", "2", "260", "20", "20"}});
        invoice("F-001042", 0, {{"45 Kg Sanayi Tüpü", "2", "3150", "20", ""}});
        // The dealer's own arrangement of his form: a smaller type, the district below the
        // address's second line, the totals clear of the lines.
        InvoiceLayout layout = InvoiceLayout::load(db);
        layout.punto = QStringLiteral("9");
        using E = InvoiceLayout::Element;
        for (const auto &[e, y] : {std::pair{E::Il, 124},
                                   {E::AraToplam, 312},
                                   {E::Iskonto, 328},
                                   {E::Ttutar, 344},
                                   {E::Kdv, 360},
                                   {E::KdvTutar, 360},
                                   {E::Gtoplam, 400},
                                   {E::Yazi, 400}})
            layout.positions[e] = QPoint(layout.position(e).x(), y);
        // Longer product names and the VAT amounts beside their rates.
        for (const auto &[e, x] : {std::pair{E::Miktar, 176}, {E::Birim, 208}, {E::KdvTutar, 410}})
            layout.positions[e] = QPoint(x, layout.position(e).y());
        // Saved in the same transaction, so it is committed with the rest.
        layout.save(db);
    }
    // Reached only when nothing threw: everything written above is kept together.
    tx.commit();
    return password;
}

} // namespace zozir
