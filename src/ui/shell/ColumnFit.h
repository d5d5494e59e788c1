#pragma once

#include <QObject>
#include <vector>

class QTableView;

namespace zozir {

// A list's columns sized to what they show. A column whose width the dealer chose (saved, or
// dragged in this session) keeps it; every other shown column gets the width of its caption
// and of its widest visible cell, at most a third of the view, and the room left in the view is
// shared among them. Fitted again when the rows are replaced and when the view changes size.
class ColumnFit : public QObject
{
    Q_OBJECT
public:
    explicit ColumnFit(QTableView *view); // belongs to the view
    // Width per column: above 0 kept as it is, 0 fitted.
    void keep(const std::vector<int> &widths);
    void fit();
    // The width is the dealer's (kept), not fitted.
    bool kept(int column) const
    {
        return column >= 0 && column < int(m_kept.size()) && m_kept[size_t(column)] > 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_view;
    std::vector<int> m_kept;
    bool m_fitting = false;
    bool m_scheduled = false;
};

} // namespace zozir
