/*
 * Lists the current subscriber's complaints and lets the dealer add, edit and delete them.
 * Complaints supplies a SnapshotModel; the ComplaintRows proxy rewrites its date column and turns
 * the flag columns into check states, which CenteredTick paints as centred ticks. Below the list,
 * an entry area holds a date edit and one check box per complaint kind, labelled from definitions
 * read on every show; applyDefinitions hides the kinds, columns and group boxes that have no
 * definition. m_mode gates the controls: the list works only while browsing, the entry area only
 * while adding or editing. Save and delete reload through refresh, which reselects a row by its
 * sira_no.
 */
#include "ComplaintsWindow.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zozir {

namespace {

// Kind n maps to the column name "sikayet<n>", used both to find model columns and as the check
// box's object name; kind 3 gives "sikayet3".
QString flagColumn(int n)
{
    return QStringLiteral("sikayet%1").arg(n);
}

// Tries the "yyyy-MM-dd HH:mm:ss" form, then ISO, then whatever date DateText reads, taken at the
// start of that day; returns an invalid QDateTime when nothing parses.
QDateTime storedMoment(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid() && DateText::dateOf(value).isValid())
        dt = DateText::dateOf(value).startOfDay();
    return dt;
}

// The list as the dealer reads it: the date in the Turkish form, the flags as tick boxes.
class ComplaintRows : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Source column positions, set by refresh after every load; -1 means the column was not found
    // and nothing is rewritten for it.
    int tarih = -1;
    int firstFlag = -1;

    // The flag columns are taken as MaxKinds consecutive columns starting at sikayet1's; with
    // firstFlag 5, columns 5 to 5 + MaxKinds - 1 count as flags.
    bool isFlag(int column) const
    {
        return firstFlag >= 0 && column >= firstFlag && column < firstFlag + Complaints::MaxKinds;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() == tarih && role == Qt::DisplayRole) {
            // The stored value is read through EditRole so the raw text is parsed; an unreadable
            // value gives an empty cell.
            const QDateTime dt = storedMoment(QIdentityProxyModel::data(index, Qt::EditRole));
            return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QVariant();
        }
        if (isFlag(index.column())) {
            // Any nonzero stored value counts as ticked; the display text is suppressed so only
            // the tick shows.
            if (role == Qt::CheckStateRole)
                return QIdentityProxyModel::data(index, Qt::EditRole).toInt() != 0 ? Qt::Checked
                                                                                   : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return {};
        }
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The tooltip repeats the header text, so the full title of a narrow, wrapped column can
        // still be read.
        if (o == Qt::Horizontal && role == Qt::ToolTipRole)
            return QIdentityProxyModel::headerData(section, o, Qt::DisplayRole);
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

// Tick columns are narrow; the tick sits in the middle of its cell.
class CenteredTick : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QVariant state = index.data(Qt::CheckStateRole);
        // Cells without a check state, such as the date, paint as usual.
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The cell is drawn first with neither indicator nor text, keeping background and
        // selection, and then the indicator is drawn alone.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QStyleOptionViewItem tick = opt;
        tick.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &tick, opt.widget);
        // The indicator keeps the size the style gives it but is recentred in the whole cell rect;
        // the focus state is dropped so the tick gets no focus frame.
        tick.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, box.size(), opt.rect);
        tick.state = (tick.state & ~QStyle::State_HasFocus) |
                     (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, opt.widget);
    }
};

void showError(const QString &what, const DbError &e)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), what + QLatin1Char('\n') + e.message());
}

} // namespace

ComplaintsWindow::ComplaintsWindow(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_complaints(dm)
{
    setObjectName(QStringLiteral("ComplaintsWindow"));
    setWindowTitle(QStringLiteral("Abone Şikayetleri"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *rows = new ComplaintRows(this);
    rows->setSourceModel(&m_complaints.model());
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setModel(rows);
    m_list->setItemDelegate(new CenteredTick(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    QHeaderView *header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    header->setMinimumHeight(m_list->fontMetrics().height() * 2 + 10);
    header->setStretchLastSection(false);
    m_list->setMinimumHeight(180);
    // Moving the cursor fills the entry area only while browsing, so a row change cannot overwrite
    // entries being added or edited.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_mode == Mode::Browsing)
                    showRow(current.row());
            });

    m_entry = new QWidget;
    m_entry->setObjectName(QStringLiteral("giris"));
    m_date = new QDateTimeEdit;
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    m_date->setMinimumWidth(150);
    // The date edit and every check box get this window's event filter, which turns Enter into a
    // move to the next field.
    m_date->installEventFilter(this);

    for (int n = 1; n <= Complaints::MaxKinds; ++n) {
        auto *box = new QCheckBox;
        box->setObjectName(flagColumn(n));
        // Boxes start hidden; applyDefinitions shows only the defined kinds.
        box->setVisible(false);
        box->installEventFilter(this);
        m_boxes << box;
    }
    auto group = [this](const QString &title, const char *name, int from, int to) {
        auto *g = new QGroupBox(title);
        g->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(g);
        l->setSpacing(4);
        for (int n = from; n <= to; ++n)
            l->addWidget(m_boxes[n - 1]);
        l->addStretch(1);
        m_groups << g;
        return g;
    };
    // The headed groups side by side; the kinds after the twelfth follow below them without a
    // heading, three to a row in the same columns.
    auto *groups = new QGridLayout;
    groups->setHorizontalSpacing(10);
    groups->setVerticalSpacing(4);
    groups->addWidget(group(QStringLiteral("SU"), "grupSu", 1, 6), 0, 0);
    groups->addWidget(group(QStringLiteral("AMBALAJ"), "grupAmbalaj", 7, 9), 0, 1);
    groups->addWidget(group(QStringLiteral("DİĞER"), "grupDiger", 10, 12), 0, 2);
    // Kinds from the thirteenth on go three to a row beneath the groups: kind 13 lands at row 1,
    // column 0, and kind 16 at row 2, column 0. With MaxKinds at 12 or fewer the loop does
    // nothing.
    for (int n = 13; n <= Complaints::MaxKinds; ++n)
        groups->addWidget(m_boxes[n - 1], 1 + (n - 13) / 3, (n - 13) % 3);
    for (int c = 0; c < 3; ++c)
        groups->setColumnStretch(c, 1);
    groups->setRowMinimumHeight(1, 0);

    auto *dateRow = new QHBoxLayout;
    auto *dateCaption = new QLabel(QStringLiteral("Tarih :"));
    dateCaption->setBuddy(m_date);
    dateRow->addWidget(dateCaption);
    dateRow->addWidget(m_date);
    dateRow->addStretch(1);

    auto *entryLayout = new QVBoxLayout(m_entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addLayout(dateRow);
    entryLayout->addLayout(groups);

    m_new = commandButton(QStringLiteral("&Yeni"), "yeni");
    m_edit = commandButton(QStringLiteral("&Düzenle"), "duzenle");
    m_save = commandButton(QStringLiteral("&Kaydet"), "kaydet");
    m_cancel = commandButton(QStringLiteral("İ&ptal"), "iptal");
    m_delete = commandButton(QStringLiteral("&Sil"), "sil");
    m_close = commandButton(QStringLiteral("Kapa&t"), "kapat");
    connect(m_new, &QPushButton::clicked, this, &ComplaintsWindow::startNew);
    connect(m_edit, &QPushButton::clicked, this, &ComplaintsWindow::startEdit);
    connect(m_save, &QPushButton::clicked, this, &ComplaintsWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &ComplaintsWindow::cancel);
    connect(m_delete, &QPushButton::clicked, this, &ComplaintsWindow::removeCurrent);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_save, m_cancel, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_entry);
    layout->addLayout(buttons);
    resize(900, 540);
    setMode(Mode::Browsing);
}

// On every show the definitions are read again (a failure leaves the list empty, so every box and
// flag column is hidden), the list is reloaded with its first row selected, and the title names
// the current subscriber.
void ComplaintsWindow::showEvent(QShowEvent *event)
{
    m_mode = Mode::Browsing;
    try {
        m_definitions = m_complaints.definitions();
    } catch (const DbError &e) {
        showError(QStringLiteral("Şikayet tanımları okunamadı."), e);
        m_definitions.clear();
    }
    refresh(-1);
    const CurrentSubscriber &current = m_dm.currentSubscriber();
    setWindowTitle(QStringLiteral("Abone Şikayetleri - [") +
                   current.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
                   current.value(QStringLiteral("soyadi")).toString() + QLatin1Char(']'));
    setMode(Mode::Browsing);
    QDialog::showEvent(event);
}

// A failed load is reported and the window goes on with whatever the model holds. The row whose
// sira_no equals selectSiraNo is selected, otherwise the first row; with no rows the entry area is
// reset to now with no ticks.
void ComplaintsWindow::refresh(qint64 selectSiraNo)
{
    SnapshotModel &model = m_complaints.model();
    try {
        m_complaints.load(m_dm.currentSubscriber().aboneNo());
    } catch (const DbError &e) {
        showError(QStringLiteral("Şikayetler okunamadı."), e);
    }
    auto *rows = static_cast<ComplaintRows *>(m_list->model());
    rows->tarih = model.column(QStringLiteral("tarih"));
    rows->firstFlag = model.column(flagColumn(1));
    applyDefinitions();

    int select = model.rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.value(r, QStringLiteral("sira_no")).toLongLong() == selectSiraNo)
            select = r;
    if (select >= 0) {
        // Setting the current index also emits currentRowChanged, whose handler shows the row
        // while browsing; showRow is called again here for the case where the row number did not
        // change.
        m_list->setCurrentIndex(m_list->model()->index(select, rows->tarih));
        showRow(select);
    } else {
        m_date->setDateTime(Clock::now());
        setFlags({});
    }
}

// Every column is hidden first and only the date and the defined flag columns are shown again.
// Kind n counts as defined when n is at most the number of definitions, so definitions match kinds
// by position.
void ComplaintsWindow::applyDefinitions()
{
    SnapshotModel &model = m_complaints.model();
    const int count = int(m_definitions.size());
    for (int c = 0; c < model.columnCount(); ++c)
        m_list->setColumnHidden(c, true);
    const int tarih = model.column(QStringLiteral("tarih"));
    if (tarih >= 0) {
        model.setHeaderData(tarih, Qt::Horizontal, QStringLiteral("Tarih"));
        m_list->setColumnHidden(tarih, false);
        m_list->setColumnWidth(
            tarih,
            m_list->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 20);
    }
    const QFontMetrics fm = m_list->horizontalHeader()->fontMetrics();
    for (int n = 1; n <= Complaints::MaxKinds; ++n) {
        const bool defined = n <= count;
        QCheckBox *box = m_boxes[n - 1];
        box->setText(defined ? m_definitions[n - 1] : QString());
        box->setVisible(defined);
        const int c = model.column(flagColumn(n));
        if (c < 0 || !defined)
            continue;
        model.setHeaderData(c, Qt::Horizontal, m_definitions[n - 1]);
        m_list->setColumnHidden(c, false);
        // Long texts wrap onto a second title line rather than widening the list: a column is
        // as wide as the text's longest word.
        int word = 0;
        for (const QString &w : m_definitions[n - 1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, fm.horizontalAdvance(w));
        // Width is the longest word plus 16, held between 48 and 120: a 90-pixel word gives 106, a
        // 20-pixel word gives 48.
        m_list->setColumnWidth(c, std::clamp(word + 16, 48, 120));
    }
    // A heading without any of its kinds defined would stand empty.
    for (QGroupBox *g : std::as_const(m_groups)) {
        // isHidden is checked rather than isVisible, so a group is judged correctly even before
        // the window is on screen.
        bool any = false;
        for (QCheckBox *box : g->findChildren<QCheckBox *>())
            any = any || !box->isHidden();
        g->setVisible(any);
    }
}

int ComplaintsWindow::currentRow() const
{
    const QModelIndex i = m_list->currentIndex();
    // A current index left beyond the row count after a reload counts as no row.
    return i.isValid() && i.row() < m_complaints.model().rowCount() ? i.row() : -1;
}

void ComplaintsWindow::showRow(int row)
{
    const SnapshotModel &model = m_complaints.model();
    if (row < 0 || row >= model.rowCount())
        return;
    // An unreadable stored date leaves the date edit at its previous value.
    const QDateTime dt = storedMoment(model.value(row, QStringLiteral("tarih")));
    if (dt.isValid())
        m_date->setDateTime(dt);
    setFlags(Complaints::flagsOf(model, row));
}

void ComplaintsWindow::setFlags(const Complaints::Flags &flags)
{
    for (int n = 0; n < Complaints::MaxKinds; ++n)
        m_boxes[n]->setChecked(flags[size_t(n)]);
}

Complaints::Flags ComplaintsWindow::flags() const
{
    Complaints::Flags f{};
    for (int n = 0; n < Complaints::MaxKinds; ++n)
        f[size_t(n)] = m_boxes[n]->isChecked();
    return f;
}

void ComplaintsWindow::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasRow = currentRow() >= 0;
    m_entry->setEnabled(!browsing);
    m_list->setEnabled(browsing);
    // Yeni needs a current subscriber, one with aboneNo 0 or above.
    m_new->setEnabled(browsing && m_dm.currentSubscriber().aboneNo() >= 0);
    m_edit->setEnabled(browsing && hasRow);
    m_delete->setEnabled(browsing && hasRow);
    m_save->setEnabled(!browsing);
    m_cancel->setEnabled(!browsing);
}

void ComplaintsWindow::startNew()
{
    if (m_mode != Mode::Browsing || m_dm.currentSubscriber().aboneNo() < 0)
        return;
    // m_editing at -1 marks a record not yet saved.
    m_editing = -1;
    m_date->setDateTime(Clock::now());
    setFlags({});
    setMode(Mode::Adding);
    // Only the selection is cleared; the current index stays, so cancel can return to the row that
    // was current.
    m_list->clearSelection();
    m_date->setFocus();
}

void ComplaintsWindow::startEdit()
{
    const int row = currentRow();
    if (m_mode != Mode::Browsing || row < 0)
        return;
    // The record key is kept rather than the row number, because refresh rebuilds the rows.
    m_editing = m_complaints.model().value(row, QStringLiteral("sira_no")).toLongLong();
    setMode(Mode::Editing);
    m_date->setFocus();
}

void ComplaintsWindow::save()
{
    if (m_mode == Mode::Browsing)
        return;
    // The subscriber is the one the list was last loaded for, not read afresh from the current
    // subscriber.
    const int aboneNo = m_complaints.aboneNo();
    // When editing, the edited record's key is what refresh reselects; when adding, add returns
    // the new record's key.
    qint64 saved = m_editing;
    try {
        if (m_mode == Mode::Adding)
            saved = m_complaints.add(aboneNo, m_date->dateTime(), flags());
        else
            m_complaints.update(m_editing, aboneNo, m_date->dateTime(), flags());
    } catch (const DbError &e) {
        showError(QStringLiteral("Şikayet kaydedilemedi."), e);
        // On failure the mode and entries are kept, so the dealer can try again or cancel.
        return;
    }
    // Browsing is set before refresh so the cursor move it makes fills the entry area from the
    // selected row.
    m_mode = Mode::Browsing;
    refresh(saved);
    setMode(Mode::Browsing);
}

void ComplaintsWindow::cancel()
{
    if (m_mode == Mode::Browsing)
        return;
    m_mode = Mode::Browsing;
    const int row = currentRow();
    // The unsaved entries are discarded by showing the current row from the model again.
    if (row >= 0) {
        m_list->selectRow(row);
        showRow(row);
    } else {
        setFlags({});
    }
    setMode(Mode::Browsing);
}

void ComplaintsWindow::removeCurrent()
{
    const int row = currentRow();
    if (m_mode != Mode::Browsing || row < 0)
        return;
    const SnapshotModel &model = m_complaints.model();
    const qint64 siraNo = model.value(row, QStringLiteral("sira_no")).toLongLong();
    // The row the cursor lands on afterwards: the next one, else the one before.
    const int neighbour = row + 1 < model.rowCount() ? row + 1 : row - 1;
    const qint64 next =
        neighbour >= 0 ? model.value(neighbour, QStringLiteral("sira_no")).toLongLong() : -1;
    try {
        m_complaints.remove(siraNo);
    } catch (const DbError &e) {
        showError(QStringLiteral("Şikayet silinemedi."), e);
        return;
    }
    refresh(next);
    setMode(Mode::Browsing);
}

bool ComplaintsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter walks through the entry area as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed and moves the focus on; every other key goes through unchanged.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
