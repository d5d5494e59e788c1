/*
 * The subscriber search page. Sixteen filter boxes and a balance range run the advanced subscriber
 * query again on every keystroke, while the number box looks up one number on its own. The results
 * fill a table whose current row becomes the shared current subscriber. The buttons and the
 * context menu act on that row after checking the session's rights: some open a window through the
 * registry and reload the list on the same subscriber, others emit signals for the desk.
 * `m_clearing` holds back searches while `clearSearch` empties the boxes, so one search runs at
 * the end. Column visibility and widths are read from the register and saved back to it.
 */
#include "SubscriberSearchPage.h"

#include "DeskParts.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/ReportSelection.h"
#include "data/SortToggle.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"
#include "subscribers/SubscriberListModel.h"
#include "subscribers/SubscriberRegister.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

SubscriberSearchPage::SubscriberSearchPage(Database &dm, Session &session, WindowRegistry &windows,
                                           QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows)
{
    auto *box = new QGroupBox(QStringLiteral("Gelişmiş Arama"), this);
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    struct Box
    {
        const char *name;
        const char *caption;
    };
    const Box boxes[] = {
        {"adi", "Adı"},         {"soyadi", "Soyadı"},     {"grup", "Grup"},
        {"yol", "Güzergah"},    {"ozelKod", "Özel Kod"},  {"telefon", "Telefon"},
        {"firma", "Firma Adı"}, {"mahalle", "Mahalle"},   {"cadde", "Cadde"},
        {"sokak", "Sokak"},     {"apartman", "Apartman"}, {"site", "Site"},
        {"no1", "No"},          {"daire", "Daire"},       {"urun", "Ürün Adı"},
        {"blok", "Blok"},
    };
    // One validator, owned by the page, is shared by the phone, route, special code, balance range
    // and number boxes: digits only, with empty allowed.
    const auto digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    int i = 0;
    for (const Box &b : boxes) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(b.name));
        edit->setClearButtonEnabled(true);
        auto *label = new QLabel(QString::fromUtf8(b.caption), box);
        label->setBuddy(edit);
        // Four boxes per column pair: box i goes to row i%4, its label to column (i/4)*2 and the
        // edit beside it. For example box 5, "telefon", lands in row 1, columns 2 and 3; the
        // sixteen boxes fill rows 0–3, which leaves row 4 for the balance row.
        const int row = i % 4, col = (i / 4) * 2;
        grid->addWidget(label, row, col, Qt::AlignRight);
        grid->addWidget(edit, row, col + 1);
        // The object name is the key runSearch reads each box by, so the names here and in
        // runSearch must match.
        m_search.insert(QLatin1String(b.name), edit);
        // Each keystroke in a filter box runs a full search.
        connect(edit, &QLineEdit::textChanged, this, &SubscriberSearchPage::runSearch);
        ++i;
    }
    for (const char *n : {"telefon", "yol", "ozelKod"})
        m_search[QLatin1String(n)]->setValidator(digits);

    // Balance range and the number box.
    auto *from = new QLineEdit(box);
    from->setObjectName(QStringLiteral("bakiyeFrom"));
    auto *to = new QLineEdit(box);
    to->setObjectName(QStringLiteral("bakiyeTo"));
    for (QLineEdit *e : {from, to}) {
        // Digits only, so a negative balance bound cannot be typed.
        e->setValidator(digits);
        e->setMaximumWidth(70);
        // Stored under their object names, so clearSearch empties them and runSearch reads them as
        // bakiyeFrom and bakiyeTo.
        m_search.insert(e->objectName(), e);
        connect(e, &QLineEdit::textChanged, this, &SubscriberSearchPage::runSearch);
    }
    auto *range = new QHBoxLayout;
    range->setSpacing(6);
    range->addWidget(from);
    range->addWidget(new QLabel(QStringLiteral("ile"), box));
    range->addWidget(to);
    range->addWidget(new QLabel(QStringLiteral("arası"), box));
    range->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Son Bakiye"), box), 4, 0, Qt::AlignRight);
    grid->addLayout(range, 4, 1, 1, 3);
    m_number = new QLineEdit(box);
    m_number->setObjectName(QStringLiteral("aboneNo"));
    m_number->setValidator(digits);
    m_number->setMaximumWidth(90);
    grid->addWidget(new QLabel(QStringLiteral("Abone No"), box), 4, 4, Qt::AlignRight);
    grid->addWidget(m_number, 4, 5);
    // Looks up by the number alone and ignores the filter boxes, which keep their text. A negative
    // count from show is replaced by the number of rows fetched so far.
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Skipped while clearSearch runs, so clearing the box does not start a lookup ahead of the
        // final search.
        if (m_clearing)
            return;
        try {
            const auto q = SubscriberRegister::byNumber(text);
            int count = m_subscriberModel->show(m_dm.db(), q);
            if (count < 0)
                count = m_subscriberModel->rowCount();
            m_found->setText(QStringLiteral("Bulunan Abone Sayısı : ") + QString::number(count));
            subscriberRowChanged();
        } catch (const DbError &e) {
            m_found->setText(e.message());
        }
    });
    auto *clear = new QPushButton(QStringLiteral("&Temizle"), box);
    clear->setObjectName(QStringLiteral("temizle"));
    connect(clear, &QPushButton::clicked, this, &SubscriberSearchPage::clearSearch);
    grid->addWidget(clear, 4, 7);
    m_buttons.insert(clear->objectName(), clear);

    // Commands.
    auto *commands = new QHBoxLayout;
    // The lambda holds `commands` by reference and is called only inside this constructor. Each
    // button is also stored in m_buttons under its object name.
    auto add = [&](const char *name, const QString &caption, const QString &hint,
                   std::function<void()> action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        if (!hint.isEmpty())
            b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, action);
        commands->addWidget(b);
        m_buttons.insert(b->objectName(), b);
        return b;
    };
    add("searchOrder", QStringLiteral("Sipariş Al"), QStringLiteral("Müşteriye Satış Yap"),
        [this] { order(); });
    add("searchCollection", QStringLiteral("Tahsilat"), {}, [this] { collection(); });
    add("emanetVer", QStringLiteral("Emanet Ver"), {}, [this] { giveDeposit(); });
    add("borcHatirlat", QStringLiteral("Borç Hatırlat"), {}, [this] { debtReminder(); });
    add("listeYazdir", QStringLiteral("&Liste Yazdır"), {},
        [this] { printList(QStringLiteral("aboneler_suz")); });
    add("etiketYazdir", QStringLiteral("Etiket Ya&zdır"), {},
        [this] { printList(QStringLiteral("etiket")); });
    add("guzergah", QStringLiteral("Güzergah"), {},
        [this] { printList(QStringLiteral("guzergah")); });
    commands->addStretch();
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("bulunan"));
    QFont bold = m_found->font();
    bold.setBold(true);
    m_found->setFont(bold);
    commands->addWidget(m_found);

    m_subscribers = new QTableView(this);
    m_subscribers->setObjectName(QStringLiteral("aboneListesi"));
    m_subscriberModel = new SubscriberListModel(this);
    m_subscribers->setModel(m_subscriberModel);
    m_subscribers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_subscribers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subscribers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_subscribers->verticalHeader()->hide();
    m_subscribers->verticalHeader()->setDefaultSectionSize(m_subscribers->fontMetrics().height() +
                                                           6);
    m_subscribers->setWordWrap(false);
    m_subscribers->setAlternatingRowColors(true);
    m_subscribers->horizontalHeader()->setSectionsClickable(true);
    m_fit = new ColumnFit(m_subscribers);
    connect(m_subscribers->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SubscriberSearchPage::sortSubscribers);
    // The subscriber under the cursor is the one the side windows act on.
    connect(m_subscribers->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int no = currentSubscriber();
        // While the current subscriber is being edited, moving the cursor does not replace it.
        if (no >= 0 && !m_dm.currentSubscriber().editing())
            makeCurrent(m_dm, no);
    });
    // The signal carries no subscriber number.
    connect(m_subscribers, &QTableView::doubleClicked, this, [this] { emit statementRequested(); });

    m_subscriberMenu = new QMenu(this);
    m_subscriberMenu->addAction(QStringLiteral("Satış Yap"), this, [this] { order(); });
    m_subscriberMenu->addAction(QStringLiteral("Borç Ödeme"), this, [this] { collection(); });
    Openers::tag(m_subscriberMenu->addAction(QStringLiteral("Haritayı Göster"), this,
                                             [this] {
                                                 const int no = currentSubscriber();
                                                 if (no >= 0)
                                                     emit mapRequested(no);
                                             }),
                 WindowId::Map);
    m_subscriberMenu->addSeparator();
    m_subscriberMenu->addAction(QStringLiteral("Sütün Boylarını Kaydet"), this,
                                &SubscriberSearchPage::saveSubscriberGrid);
    m_subscribers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_subscribers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_subscriberMenu->popup(m_subscribers->mapToGlobal(p)); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(commands);
    layout->addWidget(m_subscribers, 1);
}

void SubscriberSearchPage::runSearch()
{
    // The filter edits are created before the model in the constructor, so a text change that
    // comes before the model exists is ignored.
    if (m_clearing || !m_subscriberModel)
        return;
    SubscriberRegister::Advanced f;
    auto text = [this](const char *n) {
        // Each name passed here must be a key inserted in the constructor.
        return m_search.value(QLatin1String(n))->text().trimmed();
    };
    f.adi = text("adi");
    f.soyadi = text("soyadi");
    f.grup = text("grup");
    f.yol = text("yol");
    f.ozelKod = text("ozelKod");
    f.telefon = text("telefon");
    f.firma = text("firma");
    f.mahalle = text("mahalle");
    f.cadde = text("cadde");
    f.sokak = text("sokak");
    f.apartman = text("apartman");
    f.site = text("site");
    f.no1 = text("no1");
    f.daire = text("daire");
    f.urun = text("urun");
    f.blok = text("blok");
    f.bakiyeFrom = text("bakiyeFrom");
    f.bakiyeTo = text("bakiyeTo");
    try {
        // The query is built for the dialect of the connection in use; the balance bounds go in as
        // trimmed text.
        const int count = m_subscriberModel->show(m_dm.db(), SubscriberRegister::advanced(f, Sql::dialectOf(m_dm.db())));
        m_found->setText(QStringLiteral("Bulunan Abone Sayısı : ") + QString::number(count));
        // Puts the cursor on the first row when the new list has no current row.
        subscriberRowChanged();
    } catch (const DbError &e) {
        m_found->setText(e.message());
    }
}

void SubscriberSearchPage::clearSearch()
{
    // While the flag is set, each clear() triggers neither runSearch nor the number lookup; one
    // search with every box empty runs afterwards.
    m_clearing = true;
    for (QLineEdit *e : std::as_const(m_search))
        e->clear();
    m_number->clear();
    m_clearing = false;
    runSearch();
}

void SubscriberSearchPage::setSearchNumber(const QString &text)
{
    // Setting the text fires the number box's textChanged handler, so the list shows that number's
    // lookup.
    m_number->setText(text);
}

void SubscriberSearchPage::sortSubscribers(int column)
{
    // A column index outside listColumns gives an empty name, and the click does nothing.
    const QString name = SubscriberRegister::listColumns().value(column);
    if (name.isEmpty())
        return;
    // Runs the model's current query again, ordered by the clicked column. A database error is
    // swallowed and leaves no message.
    try {
        m_subscriberModel->show(
            m_dm.db(),
            SubscriberRegister::reordered(m_subscriberModel->current(), name, SortToggle::next()));
        subscriberRowChanged();
    } catch (const DbError &) {
    }
}

void SubscriberSearchPage::subscriberRowChanged()
{
    // Sets a row only when none is current, so the cursor stays where it is whenever one exists.
    if (m_subscriberModel->rowCount() > 0 && !m_subscribers->currentIndex().isValid())
        m_subscribers->setCurrentIndex(m_subscriberModel->index(0, 0));
}

int SubscriberSearchPage::currentSubscriber() const
{
    const QModelIndex at = m_subscribers->currentIndex();
    if (!at.isValid())
        return -1;
    // -1 when no row is current; every command returns early on a negative number.
    return m_subscriberModel->aboneNoAt(at.row());
}

void SubscriberSearchPage::applySubscriberGrid()
{
    try {
        const auto layout = SubscriberRegister(m_dm.db()).gridLayout();
        std::vector<int> kept;
        // Column i is hidden unless its layout says shown. Columns with a chosen width pass that
        // width to ColumnFit, and the others pass 0.
        for (int i = 0; i < int(layout.size()); ++i) {
            m_subscribers->setColumnHidden(i, !layout[size_t(i)].shown);
            kept.push_back(layout[size_t(i)].chosen ? layout[size_t(i)].width : 0);
        }
        m_fit->keep(kept);
    } catch (const DbError &) {
    }
}

void SubscriberSearchPage::saveSubscriberGrid()
{
    std::vector<int> widths;
    for (int i = 0; i < SubscriberRegister::listColumns().size(); ++i)
        widths.push_back(m_subscribers->isColumnHidden(i) ? 0 : m_subscribers->columnWidth(i));
    try {
        // A hidden column keeps its stored width.
        const auto stored = SubscriberRegister(m_dm.db()).gridLayout();
        // Only as far as both lists reach; any column past the stored layout is saved as 0 if
        // hidden.
        for (int i = 0; i < int(widths.size()) && i < int(stored.size()); ++i)
            if (widths[i] == 0)
                widths[i] = stored[i].width;
        SubscriberRegister(m_dm.db()).saveGridWidths(widths);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Emitted only after the widths are saved.
    emit subscriberGridSaved();
}

void SubscriberSearchPage::order()
{
    // Without the right the command does nothing and shows no message.
    if (!m_session.can(Right::TakeOrder))
        return;
    const int no = currentSubscriber();
    if (no < 0)
        return;
    // The order of steps: orderOpening goes out, then the subscriber becomes current, then the
    // order dialog is requested for it.
    emit orderOpening();
    makeCurrent(m_dm, no);
    emit orderDialogRequested(no);
}

void SubscriberSearchPage::collection()
{
    const int no = currentSubscriber();
    if (!m_session.can(Right::Collection) || no < 0)
        return;
    makeCurrent(m_dm, no);
    // The list is reloaded once the collection window returns, so the changed balance shows.
    m_windows.execFor(WindowId::Collection, no);
    reloadSubscribers(no);
    emit salesChanged();
}

void SubscriberSearchPage::giveDeposit()
{
    const int no = currentSubscriber();
    if (!m_session.can(Right::Deposits) || no < 0)
        return;
    makeCurrent(m_dm, no);
    m_windows.execFor(WindowId::Deposit, no);
    reloadSubscribers(no);
    emit salesChanged();
}

void SubscriberSearchPage::debtReminder()
{
    const int no = currentSubscriber();
    if (no < 0)
        return;
    makeCurrent(m_dm, no);
    m_windows.execFor(WindowId::DebtReminder, no);
    // Unlike collection and deposit, the list is not reloaded here; only salesChanged goes out.
    emit salesChanged();
}

void SubscriberSearchPage::reloadSubscribers(int keep)
{
    // The list shows what the command changed (a balance), and the subscriber it acted on stays
    // the current one: the next command must not go to whoever heads the list.
    const int row = m_subscribers->currentIndex().row();
    try {
        const int count = m_subscriberModel->show(m_dm.db(), m_subscriberModel->current());
        // With a negative count the label keeps its previous text.
        if (count >= 0)
            m_found->setText(QStringLiteral("Bulunan Abone Sayısı : ") + QString::number(count));
        // When the subscriber is no longer listed, subscriberRowChanged puts the cursor on the
        // first row if none is current.
        const int at = m_subscriberModel->rowOf(keep, row);
        if (at >= 0)
            m_subscribers->setCurrentIndex(m_subscriberModel->index(at, 0));
        else
            subscriberRowChanged();
    } catch (const DbError &e) {
        m_found->setText(e.message());
    }
}

void SubscriberSearchPage::printList(const QString &report)
{
    // The PrintLabels right gates all three printouts: list, labels and route.
    if (!m_session.can(Right::PrintLabels))
        return;
    try {
        // Every subscriber of the current list, in one hand-over.
        ReportSelection::fill(m_dm.db(),
                              SubscriberRegister(m_dm.db()).numbers(m_subscriberModel->current()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Reached only when the selection was filled; after a database error the report does not
    // start.
    ReportHandover::start(report);
}

} // namespace zozir
