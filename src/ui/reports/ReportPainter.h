#pragma once

#include "reports/ReportBuilder.h"

#include <QPageLayout>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zozir {

// Lays a report out on pages and paints them: the dealer's name, the title, the date and
// "Sayfa N / M" on every page, the column heads repeated, group headings and totals, the chart
// drawn by Qt Charts (vector) after the table; labels on a sheet; one envelope per page.
//
// The lines come from a document in memory or from a stream. A streamed report is laid out
// twice: a counting pass that measures every line without painting (it answers M and keeps
// where each page starts), then the painting pass, page by page; no more than a page of lines
// is held at a time. A cell too long for its column wraps and the row grows.
class ReportPainter
{
public:
    explicit ReportPainter(const ReportDocument &document);
    explicit ReportPainter(ReportStream &stream);
    ~ReportPainter();

    // Called while the pages are counted (total 0, done = pages so far) and painted; answering
    // false stops the work.
    using Progress = std::function<bool(int done, int total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    bool stopped() const { return m_stopped; }

    // Paints every page on a device already begun by the painter. Answers the page count,
    // 0 when stopped.
    int paint(QPainter &painter, QPagedPaintDevice &device);
    // Sets the device's page (A4, or the envelope's size), then paints.
    int print(QPagedPaintDevice &device);
    // Writes the whole file or none: a stopped or failed run leaves no file behind (and an
    // older file of that name as it was).
    bool writePdf(const QString &path);

    // Pages the document needs on a device of that size.
    int pageCount(QPainter &painter, const QRect &page);

    // A page layout (A4 or the envelope, margins, orientation) for the document.
    static QPageLayout pageLayout(const ReportDefinition &definition);

    // Page by page, as the preview asks for them: layOut counts up to `pages` more pages
    // (all when 0) and answers whether the count is complete; paintPage paints a page already
    // counted. Until the count is complete a page says "Sayfa N / …".
    bool layOut(QPainter &painter, const QRect &page, int pages = 0);
    int pagesKnown() const;
    bool laidOut() const { return m_laidOut; }
    void paintPage(QPainter &painter, const QRect &page, int index);

private:
    struct Source;
    struct Pager;
    struct Mark;
    struct Metrics;
    struct Kept;
    void reset(QPainter &painter, const QRect &page);
    void paintTablePage(QPainter &painter, const QRect &page, int index);
    void paintLabelPage(QPainter &painter, const QRect &page, int index);
    void paintEnvelopePage(QPainter &painter, const QRect &page, int index);
    int header(QPainter &painter, const QRect &page, int pageNo) const;
    bool report(int done, int total);

    Source &paintSource();

    const ReportDocument &m_doc;       // the report without its lines when streamed
    std::unique_ptr<Source> m_source;  // counts the pages
    std::unique_ptr<Source> m_painted; // paints them, when the count may still be running
    std::unique_ptr<Pager> m_pager;
    std::unique_ptr<Pager> m_paintPager;
    std::unique_ptr<Kept> m_kept; // the first pages' lines, met while counting
    int m_paintNext = -1;         // the page m_paintPager stands before
    int m_lastY = 0;              // lines' height on the last page
    int m_place = 0;              // labels on the sheet being counted
    std::unique_ptr<Metrics> m_metrics;
    std::vector<Mark> m_pages; // where each page starts
    bool m_laidOut = false;
    bool m_chartPage = false;   // the chart has a page of its own
    bool m_chartOnLast = false; // or sits under the last page's lines
    int m_skipped = 0;          // label places left empty on the first sheet
    QRect m_page;
    Progress m_progress;
    bool m_stopped = false;
};

} // namespace zozir
