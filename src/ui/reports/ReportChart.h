#pragma once

#include "reports/ReportBuilder.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QChart;
class QGraphicsScene;
class QPainter;

namespace zozir {

// The chart of a report drawn by Qt Charts into a page painter (vector in a PDF): a pie with
// its labels beside the slices, or in a legend when they would not fit whole; bars or lines
// in colours that do not repeat before the twelfth; numbers in the Turkish form.
class ReportChart
{
public:
    explicit ReportChart(const ReportDocument &document) : m_doc(document) {}

    // The chart in the scene (which owns it), laid out at `size`, a screen-like size in which
    // its texts are measured.
    QChart *make(QGraphicsScene &scene, const QSizeF &size) const;
    // Lays the chart out at a screen-like size and draws it scaled into the area.
    void paint(QPainter &painter, const QRectF &area) const;

    // The series' and slices' colours in order.
    static const QList<QColor> &palette();
    // The font of report texts. Ligatures and other shaping are left out so that the text of a
    // PDF is found letter by letter ("fi" stays two letters).
    static QFont font(double points, bool bold = false);

private:
    const ReportDocument &m_doc;
};

} // namespace zozir
