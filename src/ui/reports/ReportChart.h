#pragma once

#include "reports/ReportBuilder.h"

#include <QRectF>

class QPainter;

namespace zozir {

// The chart of a report drawn by Qt Charts into a page painter (vector in a PDF).
class ReportChart
{
public:
    explicit ReportChart(const ReportDocument &document) : m_doc(document) {}

    void paint(QPainter &painter, const QRectF &area) const;

private:
    const ReportDocument &m_doc;
};

} // namespace zozir
