#include "ReportPainter.h"
#include "ReportChart.h"

#include "data/DateText.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace zozir {

namespace {

using Kind = ReportDocument::Line::Kind;

QFont font(double points, bool bold = false)
{
    return ReportChart::font(points, bold);
}

// Row height of the table's font on this device.
int rowHeight(QPainter &p)
{
    p.setFont(font(8.5));
    return int(p.fontMetrics().height() * 1.35);
}

const QColor HeadFill(0xe4, 0xe8, 0xee);
const QColor GroupFill(0xf1, 0xf3, 0xf6);
const QColor StripeFill(0xfa, 0xfa, 0xfa);

} // namespace

int ReportPainter::print(QPagedPaintDevice &device) const
{
    const bool envelope = m_doc.definition.layout == ReportDefinition::Layout::Envelope;
    const QPageLayout layout(
        QPageSize(envelope ? QPageSize::EnvelopeDL : QPageSize::A4),
        envelope || m_doc.definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        envelope ? QMarginsF(8, 8, 8, 8) : QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const int pages = paint(painter, device);
    painter.end();
    return pages;
}

bool ReportPainter::writePdf(const QString &path) const
{
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("Zozir"));
    pdf.setTitle(m_doc.title);
    return print(pdf) > 0;
}

int ReportPainter::paint(QPainter &painter, QPagedPaintDevice &device) const
{
    switch (m_doc.definition.layout) {
    case ReportDefinition::Layout::Labels:
        return paintLabels(painter, device);
    case ReportDefinition::Layout::Envelope:
        return paintEnvelopes(painter, device);
    case ReportDefinition::Layout::Table:
        break;
    }
    return paintTable(painter, device);
}

// The heading of a page; answers where the column heads end.
int ReportPainter::header(QPainter &p, const QRect &page, int pageNo, int pages) const
{
    int y = page.top();
    p.setPen(Qt::black);
    p.setFont(font(9, true));
    const int small = p.fontMetrics().height();
    p.drawText(QRect(page.left(), y, page.width() / 2, small), Qt::AlignLeft | Qt::AlignVCenter,
               m_doc.dealer);
    p.setFont(font(8));
    p.drawText(QRect(page.center().x(), y, page.width() / 2, small),
               Qt::AlignRight | Qt::AlignVCenter,
               DateText::shortDate(m_doc.printed.date()) + QLatin1Char(' ') +
                   m_doc.printed.time().toString(QStringLiteral("HH:mm")));
    y += small + small / 3;
    p.setFont(font(14, true));
    const int big = p.fontMetrics().height();
    p.drawText(QRect(page.left(), y, page.width(), big), Qt::AlignHCenter | Qt::AlignVCenter,
               m_doc.title);
    y += big + small / 2;
    p.setPen(QPen(Qt::black, qMax(1, page.width() / 1500)));
    p.drawLine(page.left(), y, page.right(), y);
    y += small / 2;

    // The footer.
    p.setFont(font(8));
    p.setPen(Qt::darkGray);
    p.drawText(QRect(page.left(), page.bottom() - small, page.width(), small),
               Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Sayfa %1 / %2").arg(pageNo).arg(pages));
    p.setPen(Qt::black);
    return y;
}

QList<ReportPainter::Page> ReportPainter::paginate(QPainter &p, const QRect &page) const
{
    // Every page has the same heading, column heads and footer.
    p.setFont(font(9, true));
    const int small = p.fontMetrics().height();
    p.setFont(font(14, true));
    const int big = p.fontMetrics().height();
    const int row = rowHeight(p);
    const int top = small + small / 3 + big + small / 2 + small / 2 + row; // + column heads
    const int available = page.height() - top - small * 2;
    const int perPage = qMax(1, available / row);

    QList<Page> pages;
    const int lines = int(m_doc.lines.size());
    int at = 0;
    do {
        Page pg;
        pg.firstLine = at;
        pg.lineCount = qMin(perPage, lines - at);
        // A heading never ends a page alone.
        if (at + pg.lineCount < lines && pg.lineCount > 1 &&
            m_doc.lines[at + pg.lineCount - 1].kind == Kind::Heading)
            --pg.lineCount;
        at += pg.lineCount;
        pages << pg;
    } while (at < lines);
    if (!m_doc.chart.isEmpty()) {
        const int used = pages.last().lineCount * row;
        if (available - used >= page.height() * 0.38)
            pages.last().chart = true;
        else
            pages << Page{lines, 0, true};
    }
    return pages;
}

int ReportPainter::pageCount(QPainter &painter, const QRect &page) const
{
    return int(paginate(painter, page).size());
}

int ReportPainter::paintTable(QPainter &p, QPagedPaintDevice &device) const
{
    const QRect page(0, 0, device.width(), device.height());
    const QList<Page> pages = paginate(p, page);
    const int row = rowHeight(p);
    const int pad = row / 5;

    // Column positions from the relative widths.
    double sum = 0;
    for (double w : m_doc.widths)
        sum += w;
    QList<int> xs = {page.left()};
    for (double w : m_doc.widths)
        xs << xs.last() + int(page.width() * (w / (sum > 0 ? sum : 1)));
    xs.last() = page.right();

    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        int y = header(p, page, i + 1, int(pages.size()));
        const Page &pg = pages[i];
        if (pg.lineCount == 0 && pg.chart && i > 0) {
            // A page of its own for the chart: no column heads above it.
            ReportChart(m_doc).paint(
                p, QRectF(page.left(), y + row, page.width(), page.height() * 0.5));
            continue;
        }
        // Column heads.
        p.setFont(font(8.5, true));
        p.fillRect(QRect(page.left(), y, page.width(), row), HeadFill);
        for (int c = 0; c < m_doc.captions.size(); ++c)
            p.drawText(QRect(xs[c] + pad, y, xs[c + 1] - xs[c] - 2 * pad, row),
                       m_doc.aligns[c] | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(m_doc.captions[c], Qt::ElideRight,
                                                  xs[c + 1] - xs[c] - 2 * pad));
        y += row;
        if (m_doc.lines.isEmpty() && i == 0) {
            p.setFont(font(9));
            p.drawText(QRect(page.left(), y + row / 2, page.width(), row), Qt::AlignHCenter,
                       m_doc.definition.emptyText);
            y += row * 2;
        }
        for (int k = 0; k < pg.lineCount; ++k) {
            const ReportDocument::Line &l = m_doc.lines[pg.firstLine + k];
            const QRect band(page.left(), y, page.width(), row);
            switch (l.kind) {
            case Kind::Heading: {
                p.fillRect(band, GroupFill);
                p.setFont(font(9, true));
                const int indent = l.level * row;
                const QRect text = band.adjusted(pad + indent, 0, -pad, 0);
                p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(l.text, Qt::ElideRight, text.width()));
                break;
            }
            case Kind::Row:
            case Kind::GroupTotal:
            case Kind::GrandTotal: {
                const bool total = l.kind != Kind::Row;
                if (!total && (pg.firstLine + k) % 2)
                    p.fillRect(band, StripeFill);
                p.setFont(font(8.5, total));
                if (total) {
                    p.setPen(QPen(Qt::black, qMax(1, page.width() / 2500)));
                    p.drawLine(band.topLeft(), band.topRight());
                    if (l.kind == Kind::GrandTotal)
                        p.drawLine(band.topLeft() + QPoint(0, pad / 2),
                                   band.topRight() + QPoint(0, pad / 2));
                }
                for (int c = 0; c < l.cells.size() && c + 1 < xs.size(); ++c) {
                    const int w = xs[c + 1] - xs[c] - 2 * pad;
                    // A total's label may run over the empty columns beside it.
                    int span = w;
                    if (total && c == 0)
                        for (int d = 1; d < l.cells.size() && l.cells[d].isEmpty(); ++d)
                            span = xs[d + 1] - xs[c] - 2 * pad;
                    p.drawText(QRect(xs[c] + pad, y, span, row),
                               m_doc.aligns.value(c, Qt::AlignLeft) | Qt::AlignVCenter,
                               p.fontMetrics().elidedText(l.cells[c], Qt::ElideRight, span));
                }
                break;
            }
            }
            y += row;
        }
        if (pg.chart) {
            const QRectF area(page.left(), y + row, page.width(),
                              qMin<double>(page.bottom() - y - row * 3, page.height() * 0.5));
            ReportChart(m_doc).paint(p, area);
        }
    }
    return int(pages.size());
}

int ReportPainter::paintLabels(QPainter &p, QPagedPaintDevice &device) const
{
    const ReportDefinition &def = m_doc.definition;
    const QRectF page(0, 0, device.width(), device.height());
    const int perSheet = def.labelColumns * def.labelRows;
    const double w = page.width() / def.labelColumns;
    const double h = page.height() / def.labelRows;
    int place = m_doc.skipLabels;
    int pages = 1;
    if (m_doc.labels.isEmpty()) {
        p.setFont(font(10));
        p.drawText(page, Qt::AlignCenter, def.emptyText);
        return 1;
    }
    for (const QStringList &label : m_doc.labels) {
        if (place == perSheet) {
            device.newPage();
            ++pages;
            place = 0;
        }
        const QRectF cell(page.left() + (place % def.labelColumns) * w,
                          page.top() + (place / def.labelColumns) * h, w, h);
        const double pad = w * 0.06;
        double y = cell.top() + pad;
        for (int i = 0; i < label.size(); ++i) {
            p.setFont(font(i == 0 ? 9.5 : 8.5, i == 0));
            const QRectF line(cell.left() + pad, y, cell.width() - 2 * pad,
                              cell.bottom() - pad - y);
            QRectF used;
            p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label[i], &used);
            y += used.height();
            if (y > cell.bottom() - pad)
                break;
        }
        ++place;
    }
    return pages;
}

int ReportPainter::paintEnvelopes(QPainter &p, QPagedPaintDevice &device) const
{
    const QRectF page(0, 0, device.width(), device.height());
    if (m_doc.labels.isEmpty()) {
        p.setFont(font(10));
        p.drawText(page, Qt::AlignCenter, m_doc.definition.emptyText);
        return 1;
    }
    int pages = 0;
    for (const QStringList &address : m_doc.labels) {
        if (pages++ > 0)
            device.newPage();
        // The sender in the top left corner, the addressee right of the middle.
        p.setFont(font(9, true));
        p.drawText(QRectF(page.left(), page.top(), page.width() * 0.45, page.height() * 0.2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_doc.dealer);
        double y = page.top() + page.height() * 0.45;
        for (int i = 0; i < address.size(); ++i) {
            p.setFont(font(i == 0 ? 12 : 11, i == 0));
            QRectF used;
            p.drawText(QRectF(page.left() + page.width() * 0.42, y, page.width() * 0.56,
                              page.bottom() - y),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, address[i], &used);
            y += used.height();
        }
    }
    return pages;
}

} // namespace zozir
