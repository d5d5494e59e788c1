#include "ColumnFit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace zozir {

ColumnFit::ColumnFit(QTableView *view) : QObject(view), m_view(view)
{
    // Only the rows on screen are measured (the vertical header's precision bounds the rows a
    // column's measure reads): a long list costs no more than a short one.
    m_view->verticalHeader()->setResizeContentsPrecision(0);
    m_view->viewport()->installEventFilter(this);
    if (QAbstractItemModel *model = m_view->model())
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::fit);
    // A column the dealer drags keeps its width through the next searches. The header also
    // resizes sections itself (new rows, shown columns): only a drag with the mouse counts.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (m_fitting || width <= 0 || QGuiApplication::mouseButtons() == Qt::NoButton)
                    return;
                if (int(m_kept.size()) <= column)
                    m_kept.resize(size_t(column) + 1, 0);
                m_kept[size_t(column)] = width;
            });
}

void ColumnFit::keep(const std::vector<int> &widths)
{
    m_kept = widths;
    fit();
}

void ColumnFit::fit()
{
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    if (m_fitting || columns == 0)
        return;
    m_fitting = true;
    const QHeaderView *header = m_view->horizontalHeader();
    const int room = m_view->viewport()->width();
    std::vector<int> wanted(size_t(columns), 0);
    int used = 0;
    int fitted = 0;
    for (int c = 0; c < columns; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const int kept = c < int(m_kept.size()) ? m_kept[size_t(c)] : 0;
        if (kept > 0) {
            m_view->setColumnWidth(c, kept);
            used += kept;
            continue;
        }
        // Public through the base class; the table's own measure answers.
        const QAbstractItemView *view = m_view;
        const int content = std::min(view->sizeHintForColumn(c), std::max(room / 3, 60));
        wanted[size_t(c)] = std::max(header->sectionSizeHint(c), content);
        used += wanted[size_t(c)];
        fitted += wanted[size_t(c)];
    }
    // The room left goes to the fitted columns in proportion to their width; the last one
    // takes what rounding leaves.
    const int spare = std::max(0, room - used);
    int given = 0;
    int last = -1;
    for (int c = 0; c < columns; ++c)
        if (wanted[size_t(c)] > 0)
            last = c;
    for (int c = 0; c < columns; ++c) {
        const int w = wanted[size_t(c)];
        if (w == 0)
            continue;
        const int extra = c == last ? spare - given : int(qint64(spare) * w / std::max(1, fitted));
        given += extra;
        m_view->setColumnWidth(c, w + extra);
    }
    m_fitting = false;
}

bool ColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    // After the sizes have settled: a fit changes the scroll bars, and so the viewport again.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && !m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_scheduled = false;
            fit();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zozir
