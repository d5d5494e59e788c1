/*
 * Provides the task table model and the widgets that the task window and the reminder dialog both
 * build. TaskListModel keeps its own list of tasks. setTasks resets the whole model, while
 * removeTask takes out a single row with begin/endRemoveRows so the view keeps track of the other
 * rows. data offers three columns, day, time and subject, as both display and tooltip text.
 * makeTaskTable and makeTaskHint build a read-only single-row-selection view and an italic hint
 * label. TaskNotePanel is a popup frame that shows one task's note near a given point, clamped
 * onto the available area of its parent's screen.
 */
#include "TaskViews.h"

#include "data/DateText.h"
#include "shell/ColumnFit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

void TaskListModel::setTasks(const QList<Task> &tasks)
{
    beginResetModel();
    m_tasks = tasks;
    endResetModel();
}

void TaskListModel::removeTask(qint64 siraNo)
{
    // Only the first row with that number is removed; an unknown number leaves the model
    // unchanged.
    for (int r = 0; r < m_tasks.size(); ++r)
        if (m_tasks[r].siraNo == siraNo) {
            beginRemoveRows({}, r, r);
            m_tasks.removeAt(r);
            endRemoveRows();
            return;
        }
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_tasks.size());
}

int TaskListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QString TaskListModel::dayText(const Task &task)
{
    // When the stored day does not parse as a date, its raw stored text is shown instead of an
    // empty cell.
    return task.tarih.isValid() ? DateText::shortDate(task.tarih) : task.storedDay;
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const Task &t = m_tasks[index.row()];
    // The tooltip repeats the cell text, so a subject cut off by a narrow column can still be read
    // in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case 0:
            return dayText(t);
        case 1:
            return t.saat;
        case 2:
            return t.konu;
        }
    }
    // The date and time columns are centred; the subject column keeps the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() < 2)
        return int(Qt::AlignCenter);
    return {};
}

QVariant TaskListModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QStringList captions = {QStringLiteral("Tarih"), QStringLiteral("Saat"),
                                         QStringLiteral("Konu")};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return captions[section];
    // Other sections, vertical headers and other roles go to the base class.
    return QAbstractTableModel::headerData(section, o, role);
}

QTableView *makeTaskTable(TaskListModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QStringLiteral("liste"));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    // Rows are the font height plus 8 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    new ColumnFit(view);
    return view;
}

QLabel *makeTaskHint(QWidget *parent)
{
    auto *hint = new QLabel(QStringLiteral("İçeriği görmek için çift tıklayınız."), parent);
    hint->setObjectName(QStringLiteral("ipucu"));
    QFont f = hint->font();
    f.setItalic(true);
    hint->setFont(f);
    return hint;
}

// As a Qt::Popup, the frame closes when the user clicks anywhere outside it.
TaskNotePanel::TaskNotePanel(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("notPaneli"));
    setFrameShape(QFrame::StyledPanel);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("notMetni"));
    m_text->setReadOnly(true);
    auto *close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("notKapat"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_text, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(320, 180);
}

void TaskNotePanel::showNote(const QString &note, const QPoint &globalPos)
{
    m_text->setPlainText(note);
    QPoint at = globalPos;
    // Kept on the screen the list is on.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr) {
        const QRect room = screen->availableGeometry();
        // std::max keeps the upper bound at least the lower one, as std::clamp requires. For a
        // 1920-wide screen and a 320-wide panel the right bound is 1919 - 320 = 1599, so a cursor
        // x of 1800 becomes 1599.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
    // Focus goes into the text so the popup can be read and scrolled at once.
    m_text->setFocus();
}

QString TaskNotePanel::note() const
{
    return m_text->toPlainText();
}

} // namespace zozir
