/*
 * Builds the record window's list: labelled search boxes above a table view bound to
 * SubscriberListModel, with a count label below. Typing in the number box searches by number at
 * once, and the other boxes combine into one filter search. Every search goes through showQuery,
 * which reloads the model, reports the query to the listing and puts the current row on the first
 * row, so currentRowChanged reaches the window. A header click re-sorts the list and keeps the
 * selected subscriber, and the wheel and the scroll box move the current row instead of only
 * scrolling. Column visibility and widths are read from the stored grid layout and written back to
 * it.
 */
#include "SubscriberListPanel.h"

#include "SubscriberForm.h"
#include "SubscriberListModel.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SortToggle.h"
#include "shell/ColumnFit.h"
#include "subscribers/SubscriberListing.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

SubscriberListPanel::SubscriberListPanel(Database &dm, SubscriberListing &listing,
                                         QWidget *parent)
    : QWidget(parent), m_dm(dm), m_listing(listing), m_cur(dm.currentSubscriber()),
      m_register(dm.db())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_searchBar = new QWidget(this);
    auto *searchLayout = new QGridLayout(m_searchBar);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setVerticalSpacing(2);
    // Caption and object-name pairs; the object names are the keys of m_search and what searchBox
    // looks up, so they must match the strings used further down.
    const std::pair<const char *, const char *> boxes[] = {
        {"A. No", "araNo"},      {"Firma Adı", "araFirma"}, {"Adı", "araAdi"},
        {"Soyadı", "araSoyadi"}, {"Telefon", "araTelefon"}, {"Grup", "araGrup"}};
    int col = 0;
    // Each label goes in grid row 0 and each box in row 1, one column per box; row 2 is left for
    // addCommandRow.
    for (const auto &[caption, name] : boxes) {
        auto *e = new QLineEdit(m_searchBar);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(QString::fromUtf8(caption));
        searchLayout->addWidget(new QLabel(QString::fromUtf8(caption), m_searchBar), 0, col);
        searchLayout->addWidget(e, 1, col++);
        m_search.insert(e->objectName(), e);
    }
    // The number box accepts only digits, commas, dots and hyphens.
    m_search[QStringLiteral("araNo")]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.\\-]*")), this));
    m_search[QStringLiteral("araNo")]->setMaximumWidth(70);
    SubscriberForm::upperWhileTyping(m_search[QStringLiteral("araAdi")]);
    SubscriberForm::upperWhileTyping(m_search[QStringLiteral("araSoyadi")]);
    m_search[QStringLiteral("araTelefon")]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // The typed text goes to the listing first; a number search leaves the count label as it is
    // (updateCount false).
    connect(m_search[QStringLiteral("araNo")], &QLineEdit::textChanged, this,
            [this](const QString &text) {
                m_listing.setNumber(text);
                showQuery(SubscriberRegister::byNumber(text), false);
            });
    // A change in any of these five boxes reruns the combined filter with the text of all five.
    for (const char *name : {"araFirma", "araAdi", "araSoyadi", "araTelefon", "araGrup"})
        connect(m_search[QString::fromLatin1(name)], &QLineEdit::textChanged, this,
                [this] { runSearch(); });
    layout->addWidget(m_searchBar);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("list"));
    m_model = new SubscriberListModel(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_fit = new ColumnFit(m_view);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Wheel events arrive at the viewport and key presses at the view, so the filter is installed
    // on both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        emit contextMenuRequested(m_view->viewport()->mapToGlobal(p));
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SubscriberListPanel::sortBy);
    // Dragging the scroll box walks the list: the row at the box becomes the current one.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // With per-item scrolling the slider value is the index of the top row; e.g. dragging to 40
    // makes row 40 current, in the current column or in column 0 when there is none.
    connect(m_view->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        if (value >= 0 && value < m_model->rowCount())
            m_view->setCurrentIndex(
                m_model->index(value, std::max(0, m_view->currentIndex().column())));
    });
    connect(m_view, &QTableView::doubleClicked, this, &SubscriberListPanel::rowDoubleClicked);
    connect(m_view, &QTableView::clicked, this, &SubscriberListPanel::rowClicked);
    layout->addWidget(m_view, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("aboneSayisi"));
    layout->addWidget(m_count);
}

void SubscriberListPanel::addCommandRow(QLayout *row)
{
    // The search bar's layout is the QGridLayout built in the constructor; the command row spans
    // all of its columns in row 2.
    auto *grid = static_cast<QGridLayout *>(m_searchBar->layout());
    grid->addLayout(row, 2, 0, 1, grid->columnCount());
}

void SubscriberListPanel::setBrowsing(bool browsing)
{
    // Both are switched together, so the current row can change neither through the grid nor
    // through a search.
    m_view->setEnabled(browsing);
    m_searchBar->setEnabled(browsing);
}

int SubscriberListPanel::current() const
{
    // With no current index, e.g. on an empty list, the shared current subscriber answers.
    const QModelIndex i = m_view->currentIndex();
    if (i.isValid())
        return m_model->aboneNoAt(i.row());
    return m_cur.aboneNo();
}

bool SubscriberListPanel::hasRows() const
{
    return m_model->rowCount() > 0 && current() >= 0;
}

void SubscriberListPanel::showQuery(const SubscriberRegister::Query &query, bool updateCount)
{
    int count = -1;
    try {
        // If this throws, the warning is shown and neither the count label nor the listing is
        // updated.
        count = m_model->show(m_dm.db(), query);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (updateCount && count >= 0)
        m_count->setText(QStringLiteral("Abone Sayısı : %1").arg(count));
    m_listing.show(query);
    // UniqueConnection keeps repeated calls from connecting the same signal again, so each row
    // change is reported once.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SubscriberListPanel::currentRowChanged, Qt::UniqueConnection);
    // Setting row 0 fires currentRowChanged; an empty list clears the current subscriber with -1.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    else
        m_cur.select(-1);
}

void SubscriberListPanel::showKeeping(const SubscriberRegister::Query &query, int aboneNo)
{
    // showQuery leaves row 0 current, and select then moves to the kept subscriber; if he is no
    // longer in the list, row 0 stays current.
    showQuery(query, false);
    select(aboneNo);
}

void SubscriberListPanel::select(int aboneNo)
{
    // rowOf may fetch the rest of the list to find him.
    const int row = m_model->rowOf(aboneNo);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void SubscriberListPanel::runSearch()
{
    SubscriberRegister::Filter f;
    f.firma = m_search[QStringLiteral("araFirma")]->text();
    f.adi = m_search[QStringLiteral("araAdi")]->text();
    f.soyadi = m_search[QStringLiteral("araSoyadi")]->text();
    f.telefon = m_search[QStringLiteral("araTelefon")]->text();
    f.grup = m_search[QStringLiteral("araGrup")]->text();
    // The dialect lets combined build SQL that suits the connected database.
    showQuery(SubscriberRegister::combined(f, Sql::dialectOf(m_dm.db())));
}

void SubscriberListPanel::sortBy(int column)
{
    // The column index becomes its name, and an index past the list gives an empty name. current()
    // is read before the reload, so the same subscriber stays selected.
    const QString name = SubscriberRegister::listColumns().value(column);
    showKeeping(SubscriberRegister::reordered(m_model->current(), name, SortToggle::next()),
                current());
}

void SubscriberListPanel::showNumber(int aboneNo)
{
    // Setting the text fires textChanged, which runs the number search; a negative number empties
    // the box and searches with empty text.
    m_search[QStringLiteral("araNo")]->setText(aboneNo >= 0 ? QString::number(aboneNo) : QString());
}

void SubscriberListPanel::clearSearch()
{
    for (QLineEdit *e : m_search) {
        // Blocking signals stops each clear from starting a search, so the listing is told about
        // the empty number directly.
        const QSignalBlocker block(e);
        e->clear();
    }
    m_listing.setNumber({});
}

void SubscriberListPanel::clearNumber()
{
    const QSignalBlocker block(m_search[QStringLiteral("araNo")]);
    m_search[QStringLiteral("araNo")]->clear();
    m_listing.setNumber({});
}

bool SubscriberListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier)
            return true; // rows never go from the grid itself
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        // The wheel walks the list one subscriber at a time.
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A positive vertical delta moves up one row; anything else, zero included, moves down one
        // row.
        const int row = m_view->currentIndex().row() + (wheel->angleDelta().y() > 0 ? -1 : 1);
        if (row >= 0 && row < m_model->rowCount())
            m_view->setCurrentIndex(m_model->index(
                row, m_view->currentIndex().column() < 0 ? 0 : m_view->currentIndex().column()));
        else if (row >= m_model->rowCount() && m_model->canFetchMore())
            m_model->fetchMore();
        // Every wheel event is consumed, so the view never scrolls on its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SubscriberListPanel::applyGridLayout()
{
    try {
        // For each stored column, shown sets whether it is visible, and a chosen column passes its
        // width to ColumnFit while the others pass 0.
        const auto layout = m_register.gridLayout();
        std::vector<int> kept;
        for (int i = 0; i < int(layout.size()); ++i) {
            m_view->setColumnHidden(i, !layout[size_t(i)].shown);
            kept.push_back(layout[size_t(i)].chosen ? layout[size_t(i)].width : 0);
        }
        m_fit->keep(kept);
    } catch (const DbError &) {
    }
}

void SubscriberListPanel::showBalanceColumn(bool see)
{
    if (!see) {
        // Only the balance column is hidden before the refit; showing it reapplies the whole
        // stored layout, which decides for itself whether the column is visible.
        m_view->setColumnHidden(15, true);
        m_fit->fit();
    } else {
        applyGridLayout();
    }
}

void SubscriberListPanel::saveWidths()
{
    std::vector<int> widths;
    try {
        // A column sized to its content keeps what is stored: only the dealer's own widths are
        // written, so both lists go on fitting the others.
        const auto stored = m_register.gridLayout();
        // Hidden columns and columns not kept at a fixed width write back their stored width, so
        // only visible, kept widths change.
        for (int i = 0; i < 16; ++i)
            widths.push_back(m_view->isColumnHidden(i) || !m_fit->kept(i)
                                 ? stored[size_t(i)].width
                                 : m_view->columnWidth(i));
        m_register.saveGridWidths(widths);
    } catch (const DbError &) {
    }
}

} // namespace zozir
