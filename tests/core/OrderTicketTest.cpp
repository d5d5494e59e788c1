/*
 * Tests OrderTicket, which gathers the waiting lines of one order (same subscriber, day and table
 * as a chosen line) along with dealer and subscriber details, lays them out as a plain-text ticket
 * or a PDF, and prints the text to the printer set in admin.sf_yazici, either a file path or a
 * queue passed to lp through TicketPrinter. The fixture stores the dealer's name and phone hidden
 * with Obscure, gives subscriber 7 a full address and tax data, and adds five lines: two waiting
 * ones of 15 December, one delivered, one from the day before and one of subscriber 8.
 * expectedTicket gives the whole text expected for the 15 December order, with or without its 50
 * discount. Tests swap the lp program through TicketPrinter::setLpProgram, and TearDown clears it
 * so later tests get the default.
 */
#include "sales/OrderTicket.h"
#include "TestDb.h"
#include "data/Obscure.h"
#include "data/TurkishText.h"
#include "sales/TicketPrinter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Unlike the DbTest fixture's reader, a missing file gives empty bytes here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stand-in for the CUPS client: records its arguments and what it was fed, then answers
// with the given exit code and error text.
QString fakeLp(const QString &dir, int exitCode, const QString &stderrText = {})
{
    // Writes a shell script named lp into dir: it saves its arguments one per line in lp.args and
    // its input in lp.stdin, prints stderrText to stderr and exits with exitCode.
    const QString path = dir + QStringLiteral("/lp");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > '%1/lp.args'\n"
                           "cat > '%1/lp.stdin'\n"
                           "printf '%2' >&2\n"
                           "exit %3\n")
                .arg(dir, stderrText)
                .arg(exitCode)
                .toUtf8());
    f.close();
    // The owner-execute bit lets QProcess run the script directly.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class OrderTicketTest : public DbTest
{
protected:
    qint64 tup = 0; // the order's first line: 2 × 12 Kg Tüp, 50 off by hand
    qint64 su = 0;  // its second line: 3 × Su
    // Same day, but verildi E: never printed, yet choosing it still finds its order.
    qint64 delivered = 0;
    // A separate order, since its day is 14 December.
    qint64 yesterday = 0;

    void SetUp() override
    {
        DbTest::SetUp();
        // Stored hidden as the settings row keeps them; load shows them as plain text.
        exec(s("UPDATE admin SET bayi_adi = ?, bayi_tel = ?"),
             {Obscure::dealerHide(s("Öztürk Gaz")), Obscure::dealerHide(s("0212 555 44 33"))});
        addSubscriber(7, {{s("adi"), s("Ayşe")},
                          {s("soyadi"), s("Kaya")},
                          {s("firma_adi"), s("Çınar Gıda Ltd.")},
                          {s("mahalle"), s("Çamlık")},
                          {s("cadde"), s("İstiklal")},
                          {s("no1"), s("5")},
                          {s("ilce"), s("Kadıköy")},
                          {s("il"), s("İstanbul")},
                          {s("vergidr"), s("Göztepe")},
                          {s("vergino"), s("1234567890")},
                          {s("telefon"), s("02125551234")},
                          {s("cep_tel"), s("05321112233")},
                          {s("aciklama"), s("Zil bozuk")}});
        addSubscriber(8, {{s("adi"), s("Ali")}});
        // tup: 2 × 850 = 1700, less 50, gives kdv_tutar 1650. su: 3 × 20.5 = 61.50.
        tup = line(7, s("2026-12-15"), s("12 Kg Tüp"), 2, 850, 50, s("H"), s("kapıya bırakın"));
        su = line(7, s("2026-12-15"), s("Su"), 3, 20.5, 0, s("H"));
        delivered = line(7, s("2026-12-15"), s("Ekmek"), 1, 10, 0, s("E"));
        yesterday = line(7, s("2026-12-14"), s("Dünkü Tüp"), 1, 850, 0, s("H"));
        // Subscriber 8's line on the same day must never appear on subscriber 7's ticket.
        line(8, s("2026-12-15"), s("Başkasının Tüpü"), 1, 850, 0, s("H"));
    }
    void TearDown() override
    {
        // Cleared before the base TearDown so no other test picks up a script from this test's
        // directory.
        TicketPrinter::setLpProgram({});
        DbTest::TearDown();
    }

    // A priced order line the way the recalculation leaves it: tutar = quantity × price,
    // kdv_tutar = tutar less the manual discount.
    qint64 line(int aboneNo, const QString &day, const QString &product, double quantity,
                double price, double discount, const QString &state, const QString &note = {},
                const QString &masa = {})
    {
        const double amount = quantity * price;
        QSqlQuery q = Sql::exec(
            db(),
            s("INSERT INTO satislar (abone_no, tarih, saati, urun, miktar, birim, birim_fiyati, "
              "tutar, el_iskontosu, kdv_tutar, teslim_eden, adi, aciklama, verildi, masa) "
              "VALUES (?, ?, '10:05', ?, ?, 'Adet', ?, ?, ?, ?, 'Araç 1', ?, ?, ?, ?)"),
            {aboneNo, day, product, quantity, price, amount, discount, amount - discount,
             s("%1 - Ayşe Kaya: Çamlık Mh. No:5").arg(aboneNo), note, state, masa});
        // The new satis_no, which the tests use to choose a line.
        return q.lastInsertId().toLongLong();
    }

    QStringList expectedTicket(bool discount) const
    {
        // Everything is folded to plain capitals. The ticket number is tup's satis_no whichever
        // line is chosen, and 10:05 is the line's own time.
        QStringList t = {s("OZTURK GAZ"),
                         s("0212 555 44 33"),
                         s("========================================"),
                         s("                SERVIS FISI"),
                         s("FIS NO: %1  15.12.2026 10:30  10:05").arg(tup),
                         s("ODEME SEKLI:\tARAC 1"),
                         s("7 - AYSE KAYA: CAMLIK MH. NO:5"),
                         s("ZIL BOZUK"),
                         s("TEL :02125551234\tCEP: 05321112233"),
                         QString(42, QLatin1Char('-')),
                         s("2\tADET\t12 KG TUP\t1.700,00 TL"),
                         s("3\tADET\tSU\t61,50 TL"),
                         QString(42, QLatin1Char('-'))};
        // G.TOPLAM 1700 + 61.50 = 1761.50; less the 50 discount, TOPLAM 1711.50. Amounts use a dot
        // for thousands and a comma for decimals.
        if (discount)
            t << s("\t\t\tG.TOPLAM : 1.761,50 TL") << s("\t\t\tISKONTO    : 50,00 TL")
              << s("\t\t\tTOPLAM     : 1.711,50 TL");
        else
            t << s("\t\t\tTOPLAM     : 1.761,50 TL");
        // The note of the tup line closes the list.
        t << s("KAPIYA BIRAKIN");
        // Six empty lines end every ticket.
        for (int i = 0; i < 6; ++i)
            t << QString();
        return t;
    }

    void setPrinter(const QString &name) { exec(s("UPDATE admin SET sf_yazici = ?"), {name}); }
};

TEST_F(OrderTicketTest, TextTicketHoldsTheWaitingOrderWithItsDiscount)
{
    // Any line of the order, waiting or not, gives the same ticket of the waiting lines.
    for (qint64 chosen : {tup, su, delivered}) {
        const std::optional<OrderTicket::Data> d = OrderTicket::load(db(), chosen);
        ASSERT_TRUE(d);
        EXPECT_EQ(OrderTicket::textLines(*d, now), expectedTicket(true)) << chosen;
    }
    // With no discount anywhere, only the single TOPLAM line remains.
    exec(s("UPDATE satislar SET el_iskontosu = 0, kdv_tutar = tutar"));
    EXPECT_EQ(OrderTicket::textLines(*OrderTicket::load(db(), tup), now), expectedTicket(false));
}

TEST_F(OrderTicketTest, LoadTakesOnlyTheWaitingLinesOfThatSubscriberDayAndTable)
{
    // A line whose order cannot be loaded gives an empty list.
    const auto products = [&](qint64 chosen) {
        QStringList out;
        if (const auto d = OrderTicket::load(db(), chosen))
            for (const OrderTicket::Line &l : d->lines)
                out << l.product;
        return out;
    };
    EXPECT_EQ(products(tup), (QStringList{s("12 Kg Tüp"), s("Su")}));
    EXPECT_EQ(products(yesterday), QStringList{s("Dünkü Tüp")});

    const auto d = OrderTicket::load(db(), tup);
    EXPECT_EQ(d->dealerName, s("Öztürk Gaz"));
    EXPECT_EQ(d->firmName, s("Çınar Gıda Ltd."));
    EXPECT_EQ(d->name, s("Ayşe Kaya"));
    // Two spaces come before "No:".
    EXPECT_EQ(d->address, s("Çamlık Mh. İstiklal Cd.  No:5"));
    EXPECT_EQ(d->taxOffice, s("Göztepe"));
    EXPECT_EQ(d->taxNumber, s("1234567890"));

    // A line taken at a table keeps to that table's lines.
    const qint64 atTable =
        line(7, s("2026-12-15"), s("Masa Tüpü"), 1, 850, 0, s("H"), QString(), s("3"));
    EXPECT_EQ(products(atTable), QStringList{s("Masa Tüpü")});

    // Unregistered callers all share subscriber 0: one caller's ticket never lists another's.
    const qint64 caller1 = line(0, s("2026-12-15"), s("Arayan 1"), 1, 850, 0, s("H"));
    line(0, s("2026-12-15"), s("Arayan 2"), 1, 850, 0, s("H"));
    EXPECT_EQ(products(caller1), QStringList{s("Arayan 1")});

    // With every line of the day at S, none is waiting, so the order loads as nothing; an unknown
    // satis_no does the same.
    exec(s("UPDATE satislar SET verildi = 'S' WHERE abone_no = 7 AND tarih = '2026-12-15'"));
    EXPECT_FALSE(OrderTicket::load(db(), tup));
    EXPECT_FALSE(OrderTicket::load(db(), 9999));
}

TEST_F(OrderTicketTest, NamesAndNotesAreCutIntoTwoPiecesOfFortyTwo)
{
    const QString a42(42, QLatin1Char('A'));
    const QString b38(38, QLatin1Char('B'));
    struct Case
    {
        QString name;
        QStringList pieces;
    };
    // At most 80 characters are kept: 42 on the first piece and 38 on the second, so a name of 85
    // loses its last 5. A second piece holding only blanks is dropped, and an empty name still
    // gives one empty piece.
    const Case cases[] = {
        {QString(), {QString()}},
        {a42, {a42}},
        {a42 + s("B"), {a42, s("B")}},
        {a42 + b38, {a42, b38}},
        {a42 + b38 + s("CCCCC"), {a42, b38}},
        {a42 + s("    "), {a42}}, // only blanks after the 42nd: no second line
    };
    for (const Case &c : cases) {
        EXPECT_EQ(OrderTicket::pieces(c.name), c.pieces) << c.name.size();
        OrderTicket::Data d;
        OrderTicket::Line l;
        l.name = c.name;
        d.lines << l;
        d.note = c.name;
        const QStringList t = OrderTicket::textLines(d, now);
        // After the payment place: the name pieces, then the note in the same pieces.
        EXPECT_EQ(t.mid(6, 2 * c.pieces.size()), c.pieces + c.pieces) << c.name.size();
        EXPECT_TRUE(t.at(6 + 2 * c.pieces.size()).startsWith(s("TEL :")));
    }
}

TEST_F(OrderTicketTest, TicketFoldingTurnsTurkishLettersToPlainCapitals)
{
    // Both i and ı, and İ too, fold to I.
    const std::pair<const char *, const char *> cases[] = {
        {"İstanbul", "ISTANBUL"},
        {"öÖğĞüÜşŞiıİçÇ", "OOGGUUSSIIICC"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TurkishText::plainUpper(s(in)), s(out)) << in;

    // The name line at index 6 comes from the order line's adi, folded.
    exec(s("UPDATE satislar SET adi = 'Bağdat Cd. İstanbul'"));
    EXPECT_EQ(OrderTicket::textLines(*OrderTicket::load(db(), tup), now).at(6),
              s("BAGDAT CD. ISTANBUL"));
}

TEST_F(OrderTicketTest, CommandChecksPrinterAndOrderThenAsks)
{
    const QString file = dir.filePath(s("fis.txt"));
    struct Case
    {
        QString printer;
        qint64 satisNo;
        QString message;
    };
    // Checks run in order: the printer first (empty or the "Yazıcı Seçin" entry), then the order,
    // and only then the question.
    const Case refusals[] = {
        {QString(), tup, s("Dikkat|Lütfen sipariş fişi için yazıcı seçin")},
        {s("Yazıcı Seçin"), tup, s("Dikkat|Lütfen sipariş fişi için yazıcı seçin")},
        {file, 9999, s("Dikkat|Yazdırılacak sipariş bulunamadı")},
    };
    for (const Case &c : refusals) {
        messages.shown.clear();
        setPrinter(c.printer);
        EXPECT_FALSE(OrderTicket::printText(db(), c.satisNo, now));
        EXPECT_EQ(messages.shown, QStringList{c.message}) << c.printer.toStdString();
    }
    // tup still exists, but with no waiting line there is nothing to print.
    exec(s("UPDATE satislar SET verildi = 'E' WHERE satis_no IN (?, ?)"), {tup, su});
    messages.shown.clear();
    EXPECT_FALSE(OrderTicket::printText(db(), tup, now));
    EXPECT_EQ(messages.shown, QStringList{s("Dikkat|Yazdırılacak sipariş bulunamadı")});
    exec(s("UPDATE satislar SET verildi = 'H' WHERE satis_no IN (?, ?)"), {tup, su});

    messages.shown.clear();
    // answers queues the replies to the next questions; false leaves the file unwritten.
    messages.answers = {false};
    EXPECT_FALSE(OrderTicket::printText(db(), tup, now));
    EXPECT_EQ(messages.shown, QStringList{s("Yazdır|Sipariş Fişi Yazdır.")});
    EXPECT_FALSE(QFile::exists(file));

    messages.shown.clear();
    messages.answers = {true};
    EXPECT_TRUE(OrderTicket::printText(db(), tup, now));
    EXPECT_EQ(messages.shown, QStringList{s("Yazdır|Sipariş Fişi Yazdır.")});
    // Lines joined by CRLF with a closing CRLF, in Latin-1.
    EXPECT_EQ(readAll(file), (expectedTicket(true).join(s("\r\n")) + s("\r\n")).toLatin1());
}

TEST_F(OrderTicketTest, PrinterFailureIsToldWithItsReason)
{
    // The directory "yok" does not exist, so writing fails after the confirmation, which is the
    // first message shown.
    setPrinter(dir.filePath(s("yok/fis.txt")));
    messages.answers = {true};
    EXPECT_FALSE(OrderTicket::printText(db(), tup, now));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown.at(1).startsWith(s("Dikkat|Sipariş fişi yazdırılamadı.\n")));
    EXPECT_TRUE(messages.shown.at(1).contains(s("yok/fis.txt")));
}

TEST_F(OrderTicketTest, QueueNameGoesToCupsAsRawText)
{
    setPrinter(s("Fis-Yazicisi"));
    TicketPrinter::setLpProgram(fakeLp(dir.path(), 0));
    messages.answers = {true};
    // With a printer name like this one, the text goes to lp as -d name -o raw, and lp receives
    // exactly the bytes a file printer would get.
    EXPECT_TRUE(OrderTicket::printText(db(), tup, now));
    EXPECT_EQ(readAll(dir.filePath(s("lp.args"))), QByteArray("-d\nFis-Yazicisi\n-o\nraw\n"));
    EXPECT_EQ(readAll(dir.filePath(s("lp.stdin"))),
              (expectedTicket(true).join(s("\r\n")) + s("\r\n")).toLatin1());

    struct Case
    {
        QString program;
        QString reasonPart;
    };
    // A failing lp has its stderr text quoted, and a program that cannot start is reported as
    // "çalıştırılamadı".
    const Case failures[] = {
        {fakeLp(dir.path(), 1, s("lp: The printer or class does not exist.")),
         s("lp: The printer or class does not exist.")},
        {dir.filePath(s("programsiz/lp")), s("çalıştırılamadı")},
    };
    for (const Case &c : failures) {
        TicketPrinter::setLpProgram(c.program);
        messages.shown.clear();
        messages.answers = {true};
        EXPECT_FALSE(OrderTicket::printText(db(), tup, now));
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_TRUE(messages.shown.at(1).startsWith(s("Dikkat|Sipariş fişi yazdırılamadı.\n")));
        EXPECT_TRUE(messages.shown.at(1).contains(c.reasonPart))
            << messages.shown.at(1).toStdString();
    }
}

TEST_F(OrderTicketTest, PrinterBytesArePlainAsciiLinesEndedWithCrLf)
{
    // Tabs stay, an empty line is just CRLF, and € is outside ASCII, so it becomes '?'.
    EXPECT_EQ(TicketPrinter::encode({s("A\tB"), QString(), s("€x")}),
              QByteArray("A\tB\r\n\r\n?x\r\n"));
}

TEST_F(OrderTicketTest, GraphicTicketIsWrittenAsPdf)
{
    // Without a QGuiApplication the test is skipped rather than failed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "drawing text needs a QGuiApplication";
    const QString pdf = dir.filePath(s("fis.pdf"));
    ASSERT_TRUE(OrderTicket::writePdf(*OrderTicket::load(db(), tup), now, pdf));
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
    // A missing directory makes writePdf return false.
    EXPECT_FALSE(
        OrderTicket::writePdf(*OrderTicket::load(db(), tup), now, dir.filePath(s("yok/fis.pdf"))));

    const QString pdftotext = QStandardPaths::findExecutable(s("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {pdf, s("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Unlike the text ticket, the PDF keeps Turkish letters and mixed case; the delivered Ekmek
    // line stays out.
    for (const char *part : {"Sipariş Fişi", "12 Kg Tüp", "Su", "Çınar Gıda Ltd.", "Genel Toplam"})
        EXPECT_TRUE(text.contains(s(part))) << part;
    EXPECT_FALSE(text.contains(s("Ekmek")));
}
