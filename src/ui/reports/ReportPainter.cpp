#include "ReportPainter.h"
#include "ReportChart.h"

#include "data/DateText.h"
#include "reports/ReportReadAhead.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zozir {

namespace {

using Kind = ReportDocument::Line::Kind;
using Line = ReportDocument::Line;

QFont font(double points, bool bold = false)
{
    return ReportChart::font(points, bold);
}

const QColor HeadFill(0xe4, 0xe8, 0xee);
const QColor GroupFill(0xf1, 0xf3, 0xf6);
const QColor StripeFill(0xfa, 0xfa, 0xfa);

} // namespace

// Where a page starts: the line's number and, for a stream, the stream's position before it.
struct ReportPainter::Mark
{
    qint64 index = 0;
    ReportStream::Position at;
};

// The lines of a document in memory or of a stream, read forward, returned to by a mark.
struct ReportPainter::Source
{
    const ReportDocument *doc = nullptr;
    ReportStream *stream = nullptr;
    std::unique_ptr<ReportStream> owned;    // a twin the painter opened
    std::unique_ptr<ReportReadAhead> ahead; // or lines read on a thread, from the start on
    qint64 index = 0;

    Mark mark() const
    {
        Mark m;
        m.index = index;
        if (stream)
            m.at = stream->position();
        return m;
    }
    void seek(const Mark &m)
    {
        if (ahead) {
            // Lines read ahead only go forward: the ones before the mark are passed over.
            Line skipped;
            while (index < m.index && next(skipped)) {
            }
            return;
        }
        index = m.index;
        if (stream)
            stream->seek(m.at);
    }
    bool next(Line &line)
    {
        if (ahead) {
            if (!ahead->next(line))
                return false;
        } else if (stream) {
            if (!stream->next(line))
                return false;
        } else if (index < doc->lines.size()) {
            line = doc->lines[index];
        } else {
            return false;
        }
        ++index;
        return true;
    }
    bool nextLabel(QStringList &block)
    {
        if (stream) {
            if (!stream->nextLabel(block))
                return false;
        } else if (index < doc->labels.size()) {
            block = doc->labels[index];
        } else {
            return false;
        }
        ++index;
        return true;
    }
};

// The measures of a table on one device: fonts, row height, columns, and how many lines a
// cell needs when its text is longer than its column.
struct ReportPainter::Metrics
{
    QFont cell = font(8.5), cellBold = font(8.5, true), heading = font(9, true);
    int small = 0, big = 0, row = 0, pad = 0, line = 0, top = 0, available = 0;
    QList<int> xs;
    std::unique_ptr<QFontMetricsF> fm;
    QPaintDevice *device = nullptr;
    float advance[0x250] = {}; // widths of the letters a dealer's texts are made of

    Metrics(QPainter &p, const QRect &page, const ReportDocument &doc)
    {
        p.setFont(font(9, true));
        small = p.fontMetrics().height();
        p.setFont(font(14, true));
        big = p.fontMetrics().height();
        p.setFont(cell);
        row = int(p.fontMetrics().height() * 1.35);
        line = p.fontMetrics().lineSpacing();
        pad = row / 5;
        device = p.device();
        fm = std::make_unique<QFontMetricsF>(cell, device);
        for (int c = 0; c < 0x250; ++c)
            advance[c] = float(fm->horizontalAdvance(QChar(c)));
        // Every page has the same heading, column heads and footer.
        top = small + small / 3 + big + small / 2 + small / 2 + row;
        available = page.height() - top - small * 2;
        available = qMax(1, available / row) * row;
        // Column positions from the relative widths.
        double sum = 0;
        for (double w : doc.widths)
            sum += w;
        xs = {page.left()};
        for (double w : doc.widths)
            xs << xs.last() + int(page.width() * (w / (sum > 0 ? sum : 1)));
        xs.last() = page.right();
    }
    int width(int c) const { return xs[c + 1] - xs[c] - 2 * pad; }

    // A text's width from its letters' advances, without shaping it; -1 when a letter is not
    // in the table. Kerning makes the drawn text a little narrower or wider: `fits` keeps a
    // margin for it.
    float estimate(QStringView text) const
    {
        float sum = 0;
        for (QChar ch : text) {
            if (ch.unicode() >= 0x250)
                return -1;
            sum += advance[ch.unicode()];
        }
        return sum;
    }
    static bool fits(float estimate, int w) { return estimate * 1.03f + 1 < w; }
    float textWidth(const QString &text) const
    {
        const float e = estimate(text);
        return e >= 0 ? e : float(fm->horizontalAdvance(text));
    }

    // The text of a cell broken into the lines it needs in its column; words stay whole
    // where they can. Texts of the letters in the table are broken here, by their advances:
    // a report of a million cells cannot afford a text layout for each.
    QStringList wrap(const QString &text, int w) const
    {
        const float whole = estimate(text);
        if (whole >= 0 && fits(whole, w))
            return {text};
        if (whole < 0)
            return wrapByLayout(text, w);
        QStringList lines;
        QString line;
        float used = 0;
        const float space = advance[' '];
        auto breakLong = [&](QStringView word) {
            // A word longer than the column is cut where it must.
            while (!word.isEmpty() && !fits(estimate(word), w)) {
                qsizetype n = 1;
                float acc = advance[word[0].unicode()];
                while (n < word.size() && fits(acc + advance[word[n].unicode()], w))
                    acc += advance[word[n++].unicode()];
                lines << word.left(n).toString();
                word = word.mid(n);
            }
            line = word.toString();
            used = estimate(word);
        };
        for (QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
            const float ww = estimate(word);
            if (line.isEmpty()) {
                breakLong(word);
            } else if (fits(used + space + ww, w)) {
                line += QLatin1Char(' ');
                line += word;
                used += space + ww;
            } else {
                lines << line;
                breakLong(word);
            }
        }
        if (!line.isEmpty() || lines.isEmpty())
            lines << line;
        return lines;
    }
    QStringList wrapByLayout(const QString &text, int w) const
    {
        if (fm->horizontalAdvance(text) <= w)
            return {text};
        QTextLayout layout(text, cell, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(w);
            lines << text.mid(l.textStart(), l.textLength()).trimmed();
        }
        layout.endLayout();
        return lines.isEmpty() ? QStringList{text} : lines;
    }
    // A line's height; a row's wrapped cells are kept in `parts` (none when it needs one
    // line), so that painting does not break them again.
    int measure(const Line &l, std::vector<QStringList> &parts) const
    {
        parts.clear();
        if (l.kind != Kind::Row)
            return row;
        int most = 1;
        for (int c = 0; c < l.cells.size() && c + 1 < xs.size(); ++c) {
            if (l.cells[c].isEmpty())
                continue;
            QStringList p = wrap(l.cells[c], width(c));
            if (p.size() > 1) {
                most = qMax(most, int(p.size()));
                parts.resize(size_t(l.cells.size()));
                parts[size_t(c)] = std::move(p);
            }
        }
        return row + (most - 1) * line;
    }
};

// Fills pages from where the source stands: a line goes to the next page when it does not
// fit, and a heading never ends a page alone.
struct ReportPainter::Pager
{
    struct Item
    {
        Line line;
        int height = 0;
        Mark mark;
        std::vector<QStringList> parts; // a wrapped row's cells
    };
    Source &source;
    const Metrics &metrics;
    std::deque<Item> ahead;

    Pager(Source &s, const Metrics &m) : source(s), metrics(m) {}

    bool ensure(size_t n)
    {
        while (ahead.size() < n) {
            Item item;
            item.mark = source.mark();
            if (!source.next(item.line))
                return false;
            item.height = metrics.measure(item.line, item.parts);
            ahead.push_back(std::move(item));
        }
        return true;
    }
    // Where the next page starts; none at the end.
    std::optional<Mark> nextStart()
    {
        if (!ensure(1))
            return std::nullopt;
        return ahead.front().mark;
    }
    // One page's lines, handed to `place` (null: only measured); answers their height.
    int page(const std::function<void(const Item &, int y)> &place)
    {
        int y = 0, on = 0;
        while (ensure(1)) {
            const Item &item = ahead.front();
            if (on > 0 && y + item.height > metrics.available)
                break;
            if (on > 0 && item.line.kind == Kind::Heading && ensure(2) &&
                y + item.height + ahead[1].height > metrics.available)
                break;
            if (place)
                place(item, y);
            y += item.height;
            ++on;
            ahead.pop_front();
        }
        return y;
    }
};

// The first pages are kept as they are counted, so that they show before the count is done
// without running the selection a second time.
struct ReportPainter::Kept
{
    static constexpr int Pages = 3;
    std::vector<std::vector<Pager::Item>> pages;
};

ReportPainter::ReportPainter(const ReportDocument &document)
    : m_doc(document), m_source(std::make_unique<Source>())
{
    m_source->doc = &document;
}

ReportPainter::ReportPainter(ReportStream &stream)
    : m_doc(stream.document()), m_source(std::make_unique<Source>())
{
    m_source->stream = &stream;
}

ReportPainter::~ReportPainter() = default;

QPageLayout ReportPainter::pageLayout(const ReportDefinition &definition)
{
    const bool envelope = definition.layout == ReportDefinition::Layout::Envelope;
    return QPageLayout(
        QPageSize(envelope ? QPageSize::EnvelopeDL : QPageSize::A4),
        envelope || definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        envelope ? QMarginsF(8, 8, 8, 8) : QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

int ReportPainter::print(QPagedPaintDevice &device)
{
    device.setPageLayout(pageLayout(m_doc.definition));
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const int pages = paint(painter, device);
    painter.end();
    return pages;
}

bool ReportPainter::writePdf(const QString &path)
{
    auto paintInto = [this](QIODevice &out) {
        QPdfWriter pdf(&out);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("Zozir"));
        pdf.setTitle(m_doc.title);
        return print(pdf);
    };
    // A device or a pipe (/dev/stdout, a print queue's fifo) is written as it is: renaming a
    // finished file over it would replace the device itself.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        return paintInto(out) > 0 && !m_stopped;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int pages = paintInto(file);
    if (pages <= 0 || m_stopped) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ReportPainter::report(int done, int total)
{
    if (m_progress && !m_progress(done, total))
        m_stopped = true;
    return !m_stopped;
}

void ReportPainter::reset(QPainter &painter, const QRect &page)
{
    m_page = page;
    m_metrics = std::make_unique<Metrics>(painter, page, m_doc);
    m_pages.clear();
    m_laidOut = false;
    m_chartPage = m_chartOnLast = false;
    m_lastY = 0;
    m_place = 0;
    m_paintPager.reset();
    m_paintNext = -1;
    m_source->seek(Mark{});
    m_pager = std::make_unique<Pager>(*m_source, *m_metrics);
    m_kept = std::make_unique<Kept>();
}

bool ReportPainter::layOut(QPainter &p, const QRect &page, int pages)
{
    if (!m_pager || page != m_page)
        reset(p, page);
    const ReportDefinition &def = m_doc.definition;
    const bool table = def.layout == ReportDefinition::Layout::Table;
    const int perSheet =
        def.layout == ReportDefinition::Layout::Labels ? def.labelColumns * def.labelRows : 1;
    int counted = 0;
    while (!m_laidOut && (pages <= 0 || counted < pages)) {
        if (table) {
            const std::optional<Mark> start = m_pager->nextStart();
            if (!start && !m_pages.empty()) {
                // The chart goes under the last lines when there is room, else on a page of
                // its own.
                if (!m_doc.chart.isEmpty()) {
                    if (m_metrics->available - m_lastY >= page.height() * 0.38)
                        m_chartOnLast = true;
                    else
                        m_chartPage = true;
                }
                m_laidOut = true;
                break;
            }
            m_pages.push_back(start ? *start : m_source->mark());
            if (m_pages.size() <= Kept::Pages) {
                auto &kept = m_kept->pages.emplace_back();
                m_lastY =
                    m_pager->page([&](const Pager::Item &item, int) { kept.push_back(item); });
            } else {
                m_lastY = m_pager->page(nullptr);
            }
        } else {
            const Mark at = m_source->mark();
            QStringList block;
            if (!m_source->nextLabel(block)) {
                if (m_pages.empty())
                    m_pages.push_back(at);
                m_laidOut = true;
                break;
            }
            if (m_pages.empty())
                m_place = def.layout == ReportDefinition::Layout::Labels ? m_doc.skipLabels : 0;
            if (m_pages.empty() || m_place >= perSheet) {
                m_pages.push_back(at);
                if (m_pages.size() > 1)
                    m_place = 0;
            }
            ++m_place;
            if (m_place < perSheet)
                continue; // a sheet is counted when it starts
        }
        ++counted;
        if (!report(int(m_pages.size()), 0))
            return false;
    }
    return m_laidOut;
}

int ReportPainter::pagesKnown() const
{
    return int(m_pages.size()) + (m_chartPage ? 1 : 0);
}

int ReportPainter::pageCount(QPainter &painter, const QRect &page)
{
    layOut(painter, page);
    return pagesKnown();
}

int ReportPainter::paint(QPainter &painter, QPagedPaintDevice &device)
{
#ifdef __GLIBC__
    // Every PDF page is built in buffers of a few hundred kilobytes and then compressed: left
    // to itself the allocator maps and unmaps them page after page, a fifth of a long
    // report's time in page faults. Kept on the heap they are reused.
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(tuned);
#endif
    const QRect page(0, 0, device.width(), device.height());
    m_stopped = false;
    // Every page is painted in order: the lines for the painting are read on another thread
    // while this one counts the pages, and go on being read while it paints. (Counting from
    // a third thread as well was measured slower on two cores.)
    if (!m_painted && !m_pager && m_source->stream &&
        ReportReadAhead::available(*m_source->stream)) {
        m_painted = std::make_unique<Source>();
        m_painted->ahead = std::make_unique<ReportReadAhead>(*m_source->stream);
        m_paintNext = -1;
    }
    if (!layOut(painter, page))
        return 0;
    // A streamed report was read to its end by the count: it now paints with the same stream.
    const int total = pagesKnown();
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, page, i);
        if (!report(i + 1, total))
            return 0;
    }
    // Lines that could not be read make no report, never a shorter one.
    if (m_painted && m_painted->ahead && !m_painted->ahead->error().isEmpty())
        return 0;
    return total;
}

ReportPainter::Source &ReportPainter::paintSource()
{
    if (m_painted)
        return *m_painted;
    if (m_laidOut)
        return *m_source;
    // The count is still running on the main source: pages are painted from another.
    m_painted = std::make_unique<Source>();
    if (m_source->stream) {
        m_painted->owned = m_source->stream->twin();
        m_painted->stream = m_painted->owned.get();
    } else {
        m_painted->doc = m_source->doc;
    }
    m_paintPager.reset();
    m_paintNext = -1;
    return *m_painted;
}

void ReportPainter::paintPage(QPainter &p, const QRect &page, int index)
{
    if (!m_pager || page != m_page)
        reset(p, page);
    switch (m_doc.definition.layout) {
    case ReportDefinition::Layout::Labels:
        return paintLabelPage(p, page, index);
    case ReportDefinition::Layout::Envelope:
        return paintEnvelopePage(p, page, index);
    case ReportDefinition::Layout::Table:
        break;
    }
    paintTablePage(p, page, index);
}

// The heading of a page; answers where the column heads start.
int ReportPainter::header(QPainter &p, const QRect &page, int pageNo) const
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

    // The footer; the number of pages is known once they are counted.
    p.setFont(font(8));
    p.setPen(Qt::darkGray);
    p.drawText(QRect(page.left(), page.bottom() - small, page.width(), small),
               Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Sayfa %1 / %2")
                   .arg(pageNo)
                   .arg(m_laidOut ? QString::number(pagesKnown()) : QStringLiteral("…")));
    p.setPen(Qt::black);
    return y;
}

void ReportPainter::paintTablePage(QPainter &p, const QRect &page, int index)
{
    const Metrics &m = *m_metrics;
    const int row = m.row;
    const int pad = m.pad;
    const QList<int> &xs = m.xs;
    int y = header(p, page, index + 1);
    if (index >= int(m_pages.size())) {
        // A page of its own for the chart: no column heads above it.
        if (m_chartPage)
            ReportChart(m_doc).paint(
                p, QRectF(page.left(), y + row, page.width(), page.height() * 0.5));
        return;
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
    // A kept page paints without reading; else the pager goes on from the page before, or
    // the source returns to where the page starts.
    const bool kept = index < int(m_kept->pages.size()) && (!m_paintPager || m_paintNext != index);
    if (!kept) {
        Source &source = paintSource();
        if (!m_paintPager || m_paintNext != index) {
            source.seek(m_pages[size_t(index)]);
            m_paintPager = std::make_unique<Pager>(source, m);
        }
        m_paintNext = index + 1;
    }
    if (index == 0 && (kept ? m_kept->pages[0].empty() : !m_paintPager->nextStart())) {
        p.setFont(font(9));
        p.drawText(QRect(page.left(), y + row / 2, page.width(), row), Qt::AlignHCenter,
                   m_doc.definition.emptyText);
        y += row * 2;
    }
    const QFont *current = nullptr;
    auto use = [&](const QFont &f) {
        if (current != &f) {
            p.setFont(f);
            current = &f;
        }
    };
    const int top = y;
    const auto place = [&](const Pager::Item &item, int at) {
        const Line &l = item.line;
        const int y = top + at;
        const QRect band(page.left(), y, page.width(), item.height);
        switch (l.kind) {
        case Kind::Heading: {
            p.fillRect(band, GroupFill);
            use(m.heading);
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
            if (!total && item.mark.index % 2)
                p.fillRect(band, StripeFill);
            use(total ? m.cellBold : m.cell);
            if (total) {
                p.setPen(QPen(Qt::black, qMax(1, page.width() / 2500)));
                p.drawLine(band.topLeft(), band.topRight());
                if (l.kind == Kind::GrandTotal)
                    p.drawLine(band.topLeft() + QPoint(0, pad / 2),
                               band.topRight() + QPoint(0, pad / 2));
            }
            for (int c = 0; c < l.cells.size() && c + 1 < xs.size(); ++c) {
                if (l.cells[c].isEmpty())
                    continue;
                const Qt::Alignment align = m_doc.aligns.value(c, Qt::AlignLeft);
                if (total) {
                    // A total's label may run over the empty columns beside it.
                    int span = m.width(c);
                    if (c == 0)
                        for (int d = 1; d < l.cells.size() && l.cells[d].isEmpty(); ++d)
                            span = xs[d + 1] - xs[c] - 2 * pad;
                    p.drawText(QRect(xs[c] + pad, y, span, row), align | Qt::AlignVCenter,
                               p.fontMetrics().elidedText(l.cells[c], Qt::ElideRight, span));
                    continue;
                }
                // A cell longer than its column wraps: nothing a dealer needs is cut. The lines
                // are drawn at their baseline: the text is laid out already.
                auto draw = [&](int top, int height, const QString &text) {
                    const float free = float(m.width(c)) - m.textWidth(text);
                    float x = float(xs[c] + pad);
                    if (align & Qt::AlignRight)
                        x += free;
                    else if (align & Qt::AlignHCenter)
                        x += free / 2;
                    p.drawText(QPointF(x, top + (height - m.fm->height()) / 2 + m.fm->ascent()),
                               text);
                };
                if (item.parts.empty() || item.parts[size_t(c)].isEmpty()) {
                    draw(y, row, l.cells[c]);
                    continue;
                }
                const QStringList &parts = item.parts[size_t(c)];
                const int first = y + (row - m.line) / 2;
                for (int k = 0; k < parts.size(); ++k)
                    draw(first + k * m.line, m.line, parts[k]);
            }
            break;
        }
        }
    };
    int used = 0;
    if (kept) {
        for (const Pager::Item &item : m_kept->pages[size_t(index)]) {
            place(item, used);
            used += item.height;
        }
    } else {
        used = m_paintPager->page(place);
    }
    y = top + used;
    const bool last = index + 1 == int(m_pages.size());
    if (last && m_chartOnLast) {
        const QRectF area(page.left(), y + row, page.width(),
                          qMin<double>(page.bottom() - y - row * 3, page.height() * 0.5));
        ReportChart(m_doc).paint(p, area);
    }
}

void ReportPainter::paintLabelPage(QPainter &p, const QRect &pageRect, int index)
{
    const ReportDefinition &def = m_doc.definition;
    const QRectF page(pageRect);
    const int perSheet = def.labelColumns * def.labelRows;
    const double w = page.width() / def.labelColumns;
    const double h = page.height() / def.labelRows;
    Source &source = paintSource();
    if (m_paintNext != index)
        source.seek(m_pages[size_t(index)]);
    m_paintNext = index + 1;
    int place = index == 0 ? m_doc.skipLabels : 0;
    QStringList label;
    bool any = false;
    for (; place < perSheet; ++place) {
        if (!source.nextLabel(label))
            break;
        any = true;
        const QRectF cell(page.left() + (place % def.labelColumns) * w,
                          page.top() + (place / def.labelColumns) * h, w, h);
        const double pad = w * 0.06;
        // A label whose lines do not fit its place is written smaller rather than cut.
        double scale = 1.0;
        for (; scale > 0.62; scale -= 0.08) {
            double need = 0;
            for (int i = 0; i < label.size(); ++i) {
                p.setFont(font((i == 0 ? 9.5 : 8.5) * scale, i == 0));
                need += p.boundingRect(QRectF(0, 0, cell.width() - 2 * pad, 1e6),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label[i])
                            .height();
            }
            if (need <= cell.height() - 2 * pad)
                break;
        }
        double y = cell.top() + pad;
        for (int i = 0; i < label.size(); ++i) {
            p.setFont(font((i == 0 ? 9.5 : 8.5) * scale, i == 0));
            const QRectF line(cell.left() + pad, y, cell.width() - 2 * pad,
                              cell.bottom() - pad - y);
            QRectF used;
            p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label[i], &used);
            y += used.height();
            if (y > cell.bottom() - pad)
                break;
        }
    }
    if (!any && index == 0) {
        p.setFont(font(10));
        p.drawText(page, Qt::AlignCenter, def.emptyText);
    }
}

void ReportPainter::paintEnvelopePage(QPainter &p, const QRect &pageRect, int index)
{
    const QRectF page(pageRect);
    Source &source = paintSource();
    if (m_paintNext != index)
        source.seek(m_pages[size_t(index)]);
    m_paintNext = index + 1;
    QStringList address;
    if (!source.nextLabel(address)) {
        p.setFont(font(10));
        p.drawText(page, Qt::AlignCenter, m_doc.definition.emptyText);
        return;
    }
    // The sender in the top left corner, the addressee right of the middle.
    p.setFont(font(9, true));
    p.drawText(QRectF(page.left(), page.top(), page.width() * 0.45, page.height() * 0.2),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_doc.dealer);
    double y = page.top() + page.height() * 0.45;
    for (int i = 0; i < address.size(); ++i) {
        p.setFont(font(i == 0 ? 12 : 11, i == 0));
        QRectF used;
        p.drawText(
            QRectF(page.left() + page.width() * 0.42, y, page.width() * 0.56, page.bottom() - y),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, address[i], &used);
        y += used.height();
    }
}

} // namespace zozir
