/*
 * Shows one day's calls from a CallList in a table, through a proxy that tints callers who ordered
 * and formats the balance column, under a date picker and a row of command buttons. refreshCalls
 * reloads the list for the picked date, hides the key columns, refits widths, updates the count
 * label and puts the cursor back on the call it was on, matched by its "Kimlik". The commands read
 * the current row's fields from the CallList model and then open a card through the DeskLinks
 * callback, emit a signal for the desk, or delete through CallList and reload. The Database's
 * callsChanged signal reloads the list only while the picker shows today.
 */
#include "TodaysCallsPage.h"

#include "DeskParts.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/SnapshotModel.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"
#include "shell/Rights.h"
#include "shell/Session.h"

#include <QBrush>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// refreshCalls hides every column from index 15 up to the model's column count on each reload.
constexpr int ShownColumns = 15; // up to "Arama Sayısı"; the rest are keys

// Money green on the first cell of a caller who ordered that day, when the setting says so.
class CallColours : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Set by refreshCalls from the "arama_renk" setting before each load; until the first refresh
    // it is false and no row is tinted.
    bool colour = false;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The source is always the CallList's SnapshotModel set in the constructor, and the proxy
        // maps rows one to one, so the proxy row can be used as the source row.
        auto *calls = static_cast<SnapshotModel *>(sourceModel());
        // Only column 0's background is tinted, and only when the flag is on and "satis_var" reads
        // exactly 1; any other value, null included, keeps the default background.
        if (role == Qt::BackgroundRole && index.column() == 0 && colour &&
            calls->value(index.row(), QStringLiteral("satis_var")).toInt() == 1)
            return QBrush(QColor(0xC0, 0xDC, 0xC0));
        if (role == Qt::TextAlignmentRole && index.column() == 13)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The text of column 13 comes from the "sonbakiye" field, not from the cell itself; a null
        // balance stays blank instead of being shown as zero money.
        if (role == Qt::DisplayRole && index.column() == 13) { // "Bakiye"
            const QVariant v = calls->value(index.row(), QStringLiteral("sonbakiye"));
            return v.isNull() ? QVariant() : QVariant(Money::displayOf(v));
        }
        // All other roles and columns pass through unchanged.
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

TodaysCallsPage::TodaysCallsPage(Database &dm, Session &session, const DeskLinks &links,
                                 QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_links(links), m_calls(dm)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    m_callDate = dayPicker(this, QStringLiteral("arayanTarih"));
    // Today's calls; the desk reads them once it is built.
    m_callDate->setDate(Clock::today());
    // Connected only after the date is set to today, so that first assignment does not trigger a
    // load.
    connect(m_callDate, &QDateEdit::dateChanged, this, [this] { refreshCalls(); });
    top->addWidget(m_callDate);
    // Each button gets its object name, its action and a place in the top row, and is recorded in
    // m_buttons under that name so callers can reach it through buttons().
    auto add = [&](const char *name, const QString &caption, std::function<void()> action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, action);
        top->addWidget(b);
        m_buttons.insert(b->objectName(), b);
    };
    add("yenile", QStringLiteral("Yenile "), [this] { refreshCalls(); });
    add("callOrder", QStringLiteral("Sipariş Al"), [this] { orderForCall(); });
    add("sorgula", QStringLiteral("Sorgula"), [this] { callHistory(); });
    add("yeniAbone", QStringLiteral("Yeni Abone "), [this] { newFromCall(); });
    add("arayanSil", QStringLiteral("Sil"), [this] { removeCall(); });
    add("tumunuSil", QStringLiteral("Tümünü Sil"), [this] { removeAllCalls(); });
    add("raporAl", QStringLiteral("Rapor Al"), [this] { notCallingReport(); });
    top->addStretch();

    m_callView = new QTableView(this);
    m_callView->setObjectName(QStringLiteral("arayanListesi"));
    // The proxy is owned by the page; from here on the view's model() is this CallColours, which
    // is what refreshCalls casts back to.
    auto *colours = new CallColours(this);
    colours->setSourceModel(&m_calls.model());
    m_callView->setModel(colours);
    m_callView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_callView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_callView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_callView->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels.
    m_callView->verticalHeader()->setDefaultSectionSize(m_callView->fontMetrics().height() + 6);
    m_callView->setWordWrap(false);
    m_callView->setAlternatingRowColors(true);
    m_fit = new ColumnFit(m_callView);
    // A double click runs the same command as "Sipariş Al", with the same right check.
    connect(m_callView, &QTableView::doubleClicked, this, [this] { orderForCall(); });

    m_callCount = new QLabel(this);
    m_callCount->setObjectName(QStringLiteral("arayanSayisi"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_callView, 1);
    layout->addWidget(m_callCount);
    // The call list follows every new call of the day at once.
    connect(&m_dm, &Database::callsChanged, this, [this] {
        // The date is compared when the signal arrives, so a past day the operator is looking at
        // is not reloaded.
        if (m_callDate->date() == Clock::today())
            refreshCalls();
    });
}

void TodaysCallsPage::refreshCalls()
{
    // The current call's Kimlik is taken before load replaces the rows; it is -1 when no row is
    // current.
    const QModelIndex at = m_callView->currentIndex();
    const qint64 kimlik =
        at.isValid() ? m_calls.model().value(at.row(), QStringLiteral("Kimlik")).toLongLong() : -1;
    try {
        // The colour setting is read again on every refresh, so a changed setting shows at the
        // next reload.
        static_cast<CallColours *>(m_callView->model())->colour =
            Flags::on(m_dm.setting(QStringLiteral("arama_renk")));
        m_calls.load(m_callDate->date());
    } catch (const DbError &e) {
        m_callCount->setText(e.message());
        return;
    }
    for (int c = ShownColumns; c < m_calls.model().columnCount(); ++c)
        m_callView->setColumnHidden(c, true);
    // Columns as wide as what they show; widths the operator set by hand survive the reload.
    m_fit->fit();
    m_callCount->setText(m_calls.countText());
    // The operator's place in the list stays on the same call when a new one arrives.
    int row = 0;
    // Looks for the remembered Kimlik: if a reload moves Kimlik 42 from row 3 to row 4, the cursor
    // follows it to row 4. When the Kimlik is not found, row stays 0 and the cursor lands on the
    // first call. If the Kimlik appears twice, the last match wins.
    for (int r = 0; r < m_calls.model().rowCount(); ++r)
        if (m_calls.model().value(r, QStringLiteral("Kimlik")).toLongLong() == kimlik)
            row = r;
    // An empty list gets no current index.
    if (m_calls.model().rowCount() > 0)
        m_callView->setCurrentIndex(m_callView->model()->index(row, 0));
}

int TodaysCallsPage::currentCallRow() const
{
    const QModelIndex at = m_callView->currentIndex();
    // Proxy and source rows are the same, so this row indexes m_calls' model directly.
    return at.isValid() ? at.row() : -1;
}

void TodaysCallsPage::orderForCall()
{
    const int row = currentCallRow();
    // Without the TakeOrder right or a current row the command does nothing, with no message.
    if (!m_session.can(Right::TakeOrder) || row < 0)
        return;
    const qint64 kimlik = m_calls.model().value(row, QStringLiteral("Kimlik")).toLongLong();
    // The call's Kimlik is passed, not a subscriber number; when no openCard callback is set,
    // nothing happens.
    if (m_links.openCard)
        m_links.openCard(kimlik);
}

void TodaysCallsPage::callHistory()
{
    const int row = currentCallRow();
    if (row < 0)
        return;
    // The caller's subscriber number goes out as stored, 0 included.
    emit callHistoryRequested(
        m_calls.model().value(row, QStringLiteral("arayan_abone_no")).toInt());
}

void TodaysCallsPage::newFromCall()
{
    const int row = currentCallRow();
    if (!m_session.can(Right::NewSubscriber) || row < 0)
        return;
    // A nonzero "arayan_abone_no" means the caller is already registered.
    if (m_calls.model().value(row, QStringLiteral("arayan_abone_no")).toInt() != 0)
        return; // only an unregistered caller becomes a new subscriber
    emit newSubscriberRequested(m_calls.model().value(row, QStringLiteral("tel")).toString());
}

void TodaysCallsPage::removeCall()
{
    const int row = currentCallRow();
    // The right check comes before the row check, so without the right, or when the "test" setting
    // is non-empty, the warning shows even when no row is selected.
    if (!m_session.can(Right::DeleteCalls) ||
        !m_dm.setting(QStringLiteral("test")).toString().isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    if (row < 0)
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Arayan kişi silinecektir.\nSilmek  istediğinize  emin misiniz ?")))
        return;
    // A failed delete is reported, and the list reloads either way.
    try {
        m_calls.remove(m_calls.model().value(row, QStringLiteral("Kimlik")).toLongLong());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    refreshCalls();
}

void TodaysCallsPage::removeAllCalls()
{
    // Unlike removeCall, a missing right returns silently with no warning.
    if (!m_session.can(Right::DeleteCalls))
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral(
                "Tüm geçmiş arayanlar silinecektir.\nSilmek  istediğinize  emin misiniz ?")))
        return;
    try {
        // Whether the "test" setting is non-empty is passed on to removeAll, which decides what
        // that changes.
        m_calls.removeAll(!m_dm.setting(QStringLiteral("test")).toString().isEmpty());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    refreshCalls();
}

void TodaysCallsPage::notCallingReport()
{
    // The report uses CallList's own query and does not depend on the picked date or the selected
    // row.
    ReportHandover::view(QStringLiteral("Aramayanlar Raporu"), CallList::reportQuery(),
                         QStringLiteral("aramayanlar.rpt"));
}

} // namespace zozir
