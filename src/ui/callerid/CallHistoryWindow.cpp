/*
 * Builds the call-log dialog: a day picker, three search boxes and a read-only table showing the
 * model owned by m_history. Every user action goes through guarded, which runs the matching
 * CallHistory query: a new date, Enter in a search box, a header click, or the opener's
 * loadSubscriber. guarded turns a DbError into a warning and sets the column widths once the model
 * has its full set of columns. showEvent puts today on the picker with its signals blocked, so the
 * list the opener loaded is kept. applyOrderFontSize is a static helper for other windows' labels.
 */
#include "CallHistoryWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

CallHistoryWindow::CallHistoryWindow(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_history(dm)
{
    setObjectName(QStringLiteral("CallHistoryWindow"));
    setWindowTitle(QStringLiteral("Müşteri Telefon Aramalarını Sorgula"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_date = new QDateEdit(Clock::today());
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setMinimumWidth(120);
    // A changed date reloads the table with that day's calls through listDay.
    connect(m_date, &QDateEdit::dateChanged, this, &CallHistoryWindow::listDay);

    auto *dayBox = new QGroupBox(QStringLiteral("Gün"));
    auto *dayLayout = new QFormLayout(dayBox);
    dayLayout->addRow(QStringLiteral("Tarih :"), m_date);

    // Every box made here runs search on Enter, so any of the three starts the same combined
    // query.
    auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(width);
        connect(e, &QLineEdit::returnPressed, this, &CallHistoryWindow::search);
        return e;
    };
    m_aboneNo = edit("aNo", 70);
    // Subscriber numbers are whole numbers; nothing else can be typed.
    m_aboneNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    m_aboneNo->setMaximumWidth(90);
    m_adi = edit("adi", 160);
    m_tel = edit("telefonu", 120);
    m_clear = new QPushButton(QStringLiteral("Temizle"));
    m_clear->setObjectName(QStringLiteral("temizle"));
    // With auto-default off the button does not become the dialog's default, so Enter in a search
    // box does not also empty the boxes.
    m_clear->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, &CallHistoryWindow::clearBoxes);

    auto *searchBox = new QGroupBox(QStringLiteral("Arama"));
    auto *searchLayout = new QHBoxLayout(searchBox);
    auto caption = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    searchLayout->addWidget(caption(QStringLiteral("A.No"), m_aboneNo));
    searchLayout->addWidget(m_aboneNo);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(caption(QStringLiteral("Adı"), m_adi));
    searchLayout->addWidget(m_adi, 2);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(caption(QStringLiteral("Telefonu"), m_tel));
    searchLayout->addWidget(m_tel, 1);
    searchLayout->addSpacing(6);
    searchLayout->addWidget(m_clear);

    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setModel(&m_history.model());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    // Row height is the font's line height plus 8 pixels, e.g. 16 + 8 = 24.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // A header click asks CallHistory to sort by that column; the view does no sorting of its own.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CallHistoryWindow::sortBy);

    auto *top = new QHBoxLayout;
    top->addWidget(dayBox);
    top->addWidget(searchBox, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    resize(720, 460);
}

// The size starts at 10 and is replaced only by a positive whole number read from the "font"
// setting after trimming: " 12 " gives 12, while "0", "abc" or an empty value keep 10, and so does
// a DbError. Null entries in labels are skipped.
void CallHistoryWindow::applyOrderFontSize(Database &dm, const QList<QWidget *> &labels)
{
    int size = 10;
    try {
        bool ok = false;
        const int stored = dm.setting(QStringLiteral("font")).toString().trimmed().toInt(&ok);
        if (ok && stored > 0)
            size = stored;
    } catch (const DbError &) {
        // An unreadable setting leaves the labels at the usual size.
    }
    for (QWidget *label : labels) {
        if (!label)
            continue;
        QFont f = label->font();
        f.setPointSize(size);
        label->setFont(f);
    }
}

void CallHistoryWindow::loadSubscriber(int aboneNo)
{
    guarded([&] { m_history.loadSubscriber(aboneNo); });
}

void CallHistoryWindow::clearBoxes()
{
    m_aboneNo->clear();
    m_adi->clear();
    m_tel->clear();
}

void CallHistoryWindow::search()
{
    // The three box texts go as one search, unparsed; empty boxes are passed as empty strings.
    guarded([&] { m_history.search({m_aboneNo->text(), m_adi->text(), m_tel->text()}); });
}

void CallHistoryWindow::showEvent(QShowEvent *event)
{
    // Today on the picker, without replacing the list the opener loaded.
    {
        // While blocked, setDate emits no dateChanged, so listDay does not run.
        const QSignalBlocker quiet(m_date);
        m_date->setDate(Clock::today());
    }
    QDialog::showEvent(event);
}

void CallHistoryWindow::listDay(const QDate &day)
{
    guarded([&] { m_history.loadDay(day); });
}

void CallHistoryWindow::sortBy(int column)
{
    guarded([&] { m_history.sortBy(column); });
}

// A DbError becomes a warning with the database's message instead of escaping the slot. Widths are
// set at most once, after the first call that leaves the model with exactly as many columns as
// CallHistory::columns() lists; until then each call checks again.
template <typename F> void CallHistoryWindow::guarded(F &&query)
{
    try {
        query();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Aramalar okunamadı.\n") + e.message());
    }
    if (!m_widthsSet && m_history.model().columnCount() == CallHistory::columns().size()) {
        // Pixel widths for the first four columns; the last section also stretches to the view's
        // edge.
        const int widths[] = {96, 60, 64, 240};
        for (int c = 0; c < 4; ++c)
            m_list->setColumnWidth(c, widths[c]);
        m_widthsSet = true;
    }
}

} // namespace zozir
