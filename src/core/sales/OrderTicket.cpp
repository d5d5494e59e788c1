/*
 * Gathers one subscriber's waiting order for a day and renders it in two ways. load starts from
 * one chosen line, takes its day, subscriber and table, then collects every matching waiting line
 * together with the dealer header and the subscriber's details into Data. textLines turns Data
 * into plain upper-case lines, which printText sends to the configured ticket printer after its
 * checks and a confirmation. paint draws the same Data as a bordered table on any QPainter device,
 * and writePdf wraps paint for an A4 file. Both renderings sum their totals from the lines.
 */
#include "OrderTicket.h"

#include "TicketPrinter.h"
#include "data/DataRoutines.h"
#include "data/DateText.h"
#include "data/Messages.h"
#include "data/Obscure.h"
#include "data/OrderState.h"
#include "data/Sql.h"
#include "data/TurkishText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zozir {

namespace {

// Null or missing columns read as empty strings.
QString text(const QSqlRecord &r, const char *column)
{
    return r.value(QLatin1String(column)).toString();
}

QString quantityText(double quantity)
{
    // Quantities are formatted through Money's plain text form.
    return Money::fromDouble(quantity).toPlain();
}

// Blank parts are dropped and the rest trimmed, so no doubled separators appear; e.g. {"a", " ", "
// b "} joined by " " gives "a b".
QString joinFilled(const QStringList &parts, const QString &separator)
{
    QStringList filled;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            filled << p.trimmed();
    return filled.join(separator);
}

} // namespace

std::optional<OrderTicket::Data> OrderTicket::load(QSqlDatabase db, qint64 satisNo)
{
    // The chosen line only supplies the subscriber, the day and the table; its own state is not
    // checked.
    const QSqlRecord chosen = Sql::row(
        db, QStringLiteral("SELECT abone_no, tarih, masa FROM satislar WHERE satis_no = ?"),
        {satisNo});
    if (chosen.isEmpty())
        return std::nullopt;
    // A line without a readable date yields nothing to print.
    const QDate day = DateText::dateOf(chosen.value(QStringLiteral("tarih")));
    if (!day.isValid())
        return std::nullopt;
    // The day becomes a half-open range, matched below as tarih >= from AND tarih < to.
    const auto range = DateText::isoDay(day);
    const QVariant aboneNo = chosen.value(QStringLiteral("abone_no"));

    QString sql = QStringLiteral(
        "SELECT satis_no, urun, miktar, birim, birim_fiyati, tutar, kdv_tutar, teslim_eden, "
        "saati, adi, aciklama FROM satislar "
        "WHERE abone_no = ? AND tarih >= ? AND tarih < ? AND verildi = ?");
    // Only lines still in the Waiting state are collected.
    QVariantList binds = {aboneNo, range.from, range.to,
                          OrderStates::toStored(OrderState::Waiting)};
    const QString masa = text(chosen, "masa");
    // A line with a table limits the ticket to that table's lines.
    if (!masa.isEmpty()) {
        sql += QStringLiteral(" AND masa = ?");
        binds << masa;
    }
    // Subscriber 0 gathers every unregistered caller: their lines are different people's
    // orders, so such a ticket holds the chosen line alone.
    if (aboneNo.isNull() || aboneNo.toInt() == 0) {
        sql += QStringLiteral(" AND satis_no = ?");
        binds << satisNo;
    }
    // Ordering by satis_no makes the lowest number the first line, which textLines uses as the
    // ticket number.
    sql += QStringLiteral(" ORDER BY satis_no");

    Data d;
    QSqlQuery q = Sql::exec(db, sql, binds);
    while (q.next()) {
        const QSqlRecord r = q.record();
        Line l;
        l.satisNo = r.value(QStringLiteral("satis_no")).toLongLong();
        l.product = text(r, "urun");
        l.quantity = r.value(QStringLiteral("miktar")).toDouble();
        l.unit = text(r, "birim");
        l.unitPrice = Money::fromVariant(r.value(QStringLiteral("birim_fiyati")));
        l.amount = Money::fromVariant(r.value(QStringLiteral("tutar")));
        l.lineTotal = Money::fromVariant(r.value(QStringLiteral("kdv_tutar")));
        l.deliverer = text(r, "teslim_eden");
        l.time = text(r, "saati");
        l.name = text(r, "adi");
        l.note = text(r, "aciklama");
        d.lines << l;
    }
    q.finish();
    // No waiting line matched, e.g. when every line of that day was already delivered.
    if (d.lines.isEmpty())
        return std::nullopt;

    const QSqlRecord admin =
        Sql::row(db, QStringLiteral("SELECT bayi_adi, bayi_tel FROM admin ORDER BY id LIMIT 1"));
    // Dealer name and phone pass through Obscure::dealerShow before they are shown.
    d.dealerName = Obscure::dealerShow(text(admin, "bayi_adi"));
    d.dealerPhone = Obscure::dealerShow(text(admin, "bayi_tel"));

    // A NULL abone_no becomes 0 here.
    d.aboneNo = aboneNo.toInt();
    const QSqlRecord a = DataRoutines::subscriberRow(db, d.aboneNo);
    if (a.isEmpty()) {
        // A line whose subscriber row is gone still names its customer.
        d.name = d.lines.first().name;
        return d;
    }
    d.firmName = text(a, "firma_adi");
    // The name joins only the non-blank parts of adi and soyadi.
    d.name = joinFilled({text(a, "adi"), text(a, "soyadi")}, QStringLiteral(" "));
    d.address = DataRoutines::SubscriberAddressLine(a).trimmed();
    d.district = text(a, "ilce");
    d.province = text(a, "il");
    d.taxOffice = text(a, "vergidr");
    d.taxNumber = text(a, "vergino");
    d.phone = text(a, "telefon");
    d.mobile = text(a, "cep_tel");
    d.note = text(a, "aciklama");
    return d;
}

QStringList OrderTicket::pieces(const QString &text)
{
    // Text past NameLength (80) is dropped; the first 42 characters form the first piece and up to
    // 38 more form the second, e.g. 50 characters give pieces of 42 and 8.
    const QString cut = text.left(NameLength);
    QStringList out = {cut.left(PieceLength)};
    const QString rest = cut.mid(PieceLength);
    // A second piece holding only blanks is left out.
    if (!rest.trimmed().isEmpty())
        out << rest;
    return out;
}

QStringList OrderTicket::textLines(const Data &data, const QDateTime &now)
{
    QStringList raw;
    // The header comes from the order's first line, so the same order always prints the same
    // ticket number whichever of its lines was chosen. The customer's name is the line's own
    // `adi`: it holds the number, name and address taken with the order, which is what the
    // driver needs at the door.
    const Line first = data.lines.isEmpty() ? Line() : data.lines.first();
    // The ticket number is the first line's satis_no, followed by the print time and the order's
    // own time; the payment line shows teslim_eden.
    raw << data.dealerName << data.dealerPhone << QString(40, QLatin1Char('='))
        << QStringLiteral("                SERVIS FISI")
        << QStringLiteral("Fiş No: %1  %2  %3")
               .arg(first.satisNo)
               .arg(now.toString(QStringLiteral("dd.MM.yyyy HH:mm")), first.time)
        << QStringLiteral("Ödeme şekli:\t") + first.deliverer;
    // The name and the subscriber note each take one or two printed lines.
    raw << pieces(first.name) << pieces(data.note);
    raw << QStringLiteral("TEL :") + data.phone + QStringLiteral("\tCep: ") + data.mobile;
    raw << QString(PieceLength, QLatin1Char('-'));

    Money gross;
    Money total;
    QStringList notes;
    for (const Line &l : data.lines) {
        // gross is recomputed from unit price and quantity, while total adds the stored kdv_tutar
        // of each line.
        gross += l.gross();
        total += l.lineTotal;
        raw << quantityText(l.quantity) + QLatin1Char('\t') + l.unit + QLatin1Char('\t') +
                   l.product + QLatin1Char('\t') + l.gross().toDisplay() + QStringLiteral(" TL");
        // Each distinct trimmed line note is kept once, in the order first seen.
        if (!l.note.trimmed().isEmpty() && !notes.contains(l.note.trimmed()))
            notes << l.note.trimmed();
    }
    raw << QString(PieceLength, QLatin1Char('-'));
    // What the driver collects is the lines' total after the manual discount (`kdv_tutar`);
    // the discount shows as the difference to the list amount.
    if (gross > total) {
        // Discount lines print only when gross exceeds total; e.g. gross 100.00 and total 90.00
        // print G.Toplam 100.00, İskonto 10.00 and Toplam 90.00.
        raw << QStringLiteral("\t\t\tG.Toplam : ") + gross.toDisplay() + QStringLiteral(" TL");
        raw << QStringLiteral("\t\t\tİskonto    : ") + (gross - total).toDisplay() +
                   QStringLiteral(" TL");
    }
    raw << QStringLiteral("\t\t\tToplam     : ") + total.toDisplay() + QStringLiteral(" TL");
    // Notes are joined by " / "; with no notes this is an empty line.
    raw << notes.join(QStringLiteral(" / "));
    // Every ticket ends with six blank lines.
    for (int i = 0; i < 6; ++i)
        raw << QString();

    QStringList out;
    out.reserve(raw.size());
    for (const QString &line : raw)
        out << TurkishText::plainUpper(line);
    return out;
}

bool OrderTicket::printText(QSqlDatabase db, qint64 satisNo, const QDateTime &now)
{
    Messages &m = Messages::instance();
    // The printer name is the first admin row's sf_yazici, trimmed.
    const QString printer =
        Sql::scalar(db, QStringLiteral("SELECT sf_yazici FROM admin ORDER BY id LIMIT 1"))
            .toString()
            .trimmed();
    // An empty setting and the placeholder choice both count as no printer.
    if (printer.isEmpty() || printer == NoPrinterChoice) {
        m.warning(QStringLiteral("Dikkat"), NoPrinterText);
        return false;
    }
    const std::optional<Data> data = load(db, satisNo);
    if (!data) {
        m.warning(QStringLiteral("Dikkat"), NothingToPrintText);
        return false;
    }
    // When the user declines, false is answered without a message.
    if (!m.question(QStringLiteral("Yazdır"), QStringLiteral("Sipariş Fişi Yazdır.")))
        return false;
    QString error;
    // TicketPrinter fills `error` on failure, and it is shown under the fixed message.
    if (!TicketPrinter(printer).print(textLines(*data, now), &error)) {
        m.warning(QStringLiteral("Dikkat"),
                  QStringLiteral("Sipariş fişi yazdırılamadı.\n") + error);
        return false;
    }
    return true;
}

void OrderTicket::paint(QPainter &p, const QRectF &page, const Data &data, const QDateTime &now)
{
    // Sizes in millimetres of the device, so a printer, a PDF and an image look alike.
    const double mm = p.device()->logicalDpiY() / 25.4;
    // `page` is in device units; y is the next free vertical position and only grows, except when
    // a new page resets it.
    const double left = page.left();
    const double width = page.width();
    const double bottom = page.bottom();
    double y = page.top();

    QFont title(QStringLiteral("Arial"));
    title.setStyleHint(QFont::SansSerif);
    title.setPointSizeF(15);
    title.setBold(true);
    QFont body(title);
    body.setPointSizeF(11);
    body.setBold(false);
    QFont bold(body);
    bold.setBold(true);

    // save and restore give the caller back its pen, font and hints after painting.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 0.25 * mm));

    // Title and the rule under it.
    p.setFont(title);
    {
        const QString t = QStringLiteral("Sipariş Fişi            Tarih/Saat : ") +
                          now.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        QRectF used;
        // `used` receives the real wrapped height, so the rule sits right under the title however
        // many lines it took.
        p.drawText(QRectF(left, y, width, 30 * mm), Qt::AlignLeft | Qt::TextWordWrap, t, &used);
        y += used.height() + 2 * mm;
        p.drawLine(QPointF(left, y), QPointF(left + width, y));
        y += 4 * mm;
    }

    // The customer.
    auto paragraph = [&](const QFont &font, const QString &t) {
        // Blank paragraphs take no vertical space.
        if (t.trimmed().isEmpty())
            return;
        p.setFont(font);
        QRectF used;
        p.drawText(QRectF(left, y, width, bottom - y), Qt::AlignLeft | Qt::TextWordWrap, t, &used);
        y += used.height() + 1 * mm;
    };
    paragraph(bold, data.firmName);
    // Without a firm name, the person's name takes the bold slot.
    paragraph(data.firmName.isEmpty() ? bold : body, data.name);
    paragraph(body, data.address);
    paragraph(body, joinFilled({data.district, data.province}, QStringLiteral(" / ")));
    // The tax line is drawn only when either part has text.
    if (!data.taxOffice.trimmed().isEmpty() || !data.taxNumber.trimmed().isEmpty())
        paragraph(body, QStringLiteral("Vergi Dairesi : ") + data.taxOffice +
                            QStringLiteral("      Vergi No : ") + data.taxNumber);
    paragraph(body, QStringLiteral("Tel : ") +
                        joinFilled({data.phone, data.mobile}, QStringLiteral("  -  ")));
    y += 5 * mm;

    // The lines.
    p.setFont(body);
    // The metrics use the painter's device, so heights match that device's resolution.
    const QFontMetricsF fm(body, p.device());
    const double rowHeight = fm.height() + 3 * mm;
    const double pad = 2 * mm;
    // The product column takes 72% of the width and the quantity the rest; e.g. a 180 mm wide page
    // gives 129.6 mm and 50.4 mm.
    const double productWidth = width * 0.72;
    const double quantityLeft = left + productWidth;
    const double quantityWidth = width - productWidth;
    // Null for devices without pages, such as an image; this chooses between breaking pages and
    // cutting the list short.
    auto *paged = dynamic_cast<QPagedPaintDevice *>(p.device());

    auto header = [&]() {
        // A grey bordered row with the column divider, drawn again at the top of each new page.
        const QRectF row(left, y, width, rowHeight);
        p.fillRect(row, QColor(225, 225, 225));
        p.drawRect(row);
        p.drawLine(QPointF(quantityLeft, y), QPointF(quantityLeft, y + rowHeight));
        p.setFont(bold);
        p.drawText(QRectF(left + pad, y, productWidth - 2 * pad, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ürün Adı"));
        p.drawText(QRectF(quantityLeft + pad, y, quantityWidth - 2 * pad, rowHeight),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Miktar"));
        p.setFont(body);
        y += rowHeight;
    };

    // The totals under the table, measured first: the last row never leaves them alone on a
    // page of their own, and a single sheet keeps room for them.
    Money amount;
    Money total;
    for (const Line &l : data.lines) {
        // amount sums the stored `tutar`, unlike textLines, which recomputes gross.
        amount += l.amount;
        total += l.lineTotal;
    }
    struct Sum
    {
        QString label;
        Money value;
        bool strong;
    };
    QList<Sum> sums = {{QStringLiteral("Toplam :"), amount, false}};
    // The discount row appears only when the two differ; e.g. amount 120.00 and total 100.00 give
    // İskonto 20.00.
    if (amount != total)
        sums << Sum{QStringLiteral("İskonto :"), amount - total, false};
    sums << Sum{QStringLiteral("Genel Toplam :"), total, true};
    const double sumHeight = fm.height() + 2 * mm;
    // The gap plus one row per sum; e.g. three rows of height h take 3 mm + 3h.
    const double sumsBlock = 3 * mm + sums.size() * sumHeight;

    auto row = [&](const QString &product, const QString &quantity) {
        p.drawRect(QRectF(left, y, width, rowHeight));
        p.drawLine(QPointF(quantityLeft, y), QPointF(quantityLeft, y + rowHeight));
        // Text too wide for its cell ends in an ellipsis instead of running into the next column.
        p.drawText(QRectF(left + pad, y, productWidth - 2 * pad, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(product, Qt::ElideRight, productWidth - 2 * pad));
        p.drawText(QRectF(quantityLeft + pad, y, quantityWidth - 2 * pad, rowHeight),
                   Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(quantity, Qt::ElideRight, quantityWidth - 2 * pad));
        y += rowHeight;
    };
    header();
    for (qsizetype i = 0; i < data.lines.size(); ++i) {
        const Line &l = data.lines.at(i);
        const bool last = i + 1 == data.lines.size();
        if (paged) {
            // The last row must fit together with the totals, or it moves to a new page under a
            // new header; if newPage answers false, drawing goes on at the current y.
            if (y + rowHeight + (last ? sumsBlock : 0) > bottom && paged->newPage()) {
                y = page.top();
                header();
            }
        } else if (!last && y + 2 * rowHeight + sumsBlock > bottom) {
            // A single sheet (an image) says what did not fit and still shows the totals.
            row(QStringLiteral("… ve %1 satır daha").arg(data.lines.size() - i), QString());
            break;
        }
        // Quantity and unit are joined by a space, and the unit is left out when blank.
        row(l.product, joinFilled({quantityText(l.quantity), l.unit}, QStringLiteral(" ")));
    }

    // Labels and amounts right-aligned in two columns.
    y += 3 * mm;
    // Amounts line up under the quantity column, and the labels end one pad before it.
    const double valueWidth = quantityWidth;
    for (const Sum &s : sums) {
        p.setFont(s.strong ? bold : body);
        p.drawText(QRectF(left, y, width - valueWidth - pad, sumHeight),
                   Qt::AlignRight | Qt::AlignVCenter, s.label);
        p.drawText(QRectF(quantityLeft + pad, y, quantityWidth - 2 * pad, sumHeight),
                   Qt::AlignRight | Qt::AlignVCenter, s.value.toDisplay() + QStringLiteral(" TL"));
        y += sumHeight;
    }
    p.restore();
}

bool OrderTicket::writePdf(const Data &data, const QDateTime &now, const QString &path)
{
    // Fonts need the GUI application; without one Qt would abort instead of failing.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QPdfWriter writer(path);
    // At 300 dpi the device units are dots; paint converts millimetres through logicalDpiY.
    writer.setResolution(300);
    // With 15 mm margins on every side, writer.width() and height() give the printable area in
    // dots.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Sipariş Fişi"));
    writer.setCreator(QStringLiteral("Zozir"));
    QPainter p;
    // When begin answers false, nothing is painted and false is returned.
    if (!p.begin(&writer))
        return false;
    paint(p, QRectF(0, 0, writer.width(), writer.height()), data, now);
    // The result of end is the answer, so a failed finish reports false.
    return p.end();
}

} // namespace zozir
