#pragma once

#include "reports/ReportBuilder.h"

class QPagedPaintDevice;
class QPainter;

namespace zozir {

// Lays a report out on pages and paints them: the dealer's name, the title, the date and
// "Sayfa N / M" on every page, the column heads repeated, group headings and totals, the chart
// drawn by Qt Charts (vector) after the table; labels on a sheet; one envelope per page.
class ReportPainter
{
public:
    explicit ReportPainter(const ReportDocument &document) : m_doc(document) {}

    // Paints every page on a device already begun by the painter. Answers the page count.
    int paint(QPainter &painter, QPagedPaintDevice &device) const;
    // Sets the device's page (A4, or the envelope's size), then paints.
    int print(QPagedPaintDevice &device) const;
    bool writePdf(const QString &path) const;

    // Pages the document needs on a device of that size.
    int pageCount(QPainter &painter, const QRect &page) const;

private:
    struct Page
    {
        int firstLine = 0;
        int lineCount = 0;
        bool chart = false;
    };
    QList<Page> paginate(QPainter &painter, const QRect &page) const;
    int paintTable(QPainter &painter, QPagedPaintDevice &device) const;
    int paintLabels(QPainter &painter, QPagedPaintDevice &device) const;
    int paintEnvelopes(QPainter &painter, QPagedPaintDevice &device) const;
    int header(QPainter &painter, const QRect &page, int pageNo, int pages) const;

    const ReportDocument &m_doc;
};

} // namespace zozir
