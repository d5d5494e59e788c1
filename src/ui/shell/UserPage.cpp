/*
 * Lists users in a read-only grid and edits one user's name, password and rights through
 * UserAdmin, with the page in one of three modes: browsing, adding or editing. `refresh` fills the
 * SnapshotModel and picks a row by id, and `loadCurrent` copies that row into the name field and
 * the rights check boxes. `startAdd` and `startEdit` unlock the form, and `save` or `cancel`
 * return to browsing and list the users again. `setMode` alone decides which controls are enabled,
 * and `loadCurrent` does nothing while a user is being edited, so typed input is never
 * overwritten. The constructor must build the rights panel before `showOwnRow`, because `setMode`
 * uses `m_panel` and `loadCurrent` walks `m_boxes`.
 */
#include "UserPage.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "shell/Rights.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// One titled frame of check boxes in the rights panel; the boxes appear in the order of `rights`.
struct RightGroup
{
    QString title;
    std::vector<Right> rights;
};

// The rights by the part of the program they open: the columns of the panel, each a stack of
// groups.
const std::vector<std::vector<RightGroup>> &panelColumns()
{
    // Built once on first call. The outer index is the grid column and the inner index is the grid
    // row of the group, so the first column holds two groups, at rows 0 and 1.
    static const std::vector<std::vector<RightGroup>> columns = {
        {{QStringLiteral("Abone İşlemleri"),
          {Right::Subscribers, Right::NewSubscriber, Right::EditSubscriber, Right::DeleteSubscriber,
           Right::CustomiseGrid, Right::EditBalances, Right::SeeBalances}},
         {QStringLiteral("Ürün ve Stok"),
          {Right::Products, Right::StockEntry, Right::DeleteStock, Right::ProductEntry,
           Right::DeleteProduct, Right::DepotTransfer}}},
        {{QStringLiteral("Raporlar"),
          {Right::SubscriberReport, Right::CustomerAccount, Right::Suppliers, Right::NotBuying,
           Right::NeverBought, Right::Overdue, Right::InDebt, Right::FullEmpty, Right::Deposits,
           Right::AllSubscribers}},
         {QStringLiteral("Fatura"), {Right::Invoice, Right::FindInvoice}}},
        {{QStringLiteral("Satış İşlemleri"),
          {Right::Sales, Right::TakeOrder, Right::Collection, Right::Deliver, Right::EditSale,
           Right::DeleteSale, Right::SalesReport, Right::GeneralReport, Right::PrintLabels,
           Right::DeleteCalls}},
         {QStringLiteral("Kasa"),
          {Right::Cash, Right::CashEntry, Right::DeleteCashEntry, Right::CashReport}}},
        {{QStringLiteral("Kullanıcı ve Ayarlar"),
          {Right::Users, Right::Settings, Right::GeneralSettings, Right::Districts,
           Right::GroupsDiscounts, Right::Accounts, Right::IncomeExpenses, Right::SendSms}}},
    };
    return columns;
}

} // namespace

UserPage::UserPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_admin(dm), m_users(new SnapshotModel(this))
{
    setObjectName(QStringLiteral("kullaniciSayfasi"));

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("kullanicilar"));
    m_grid->setModel(m_users);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    // Rows are the font height plus 8 pixels, so a 16-pixel font gives 24-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumWidth(300);
    // Connected only after `setModel`, because setting a model gives the view a new selection
    // model and a connection made earlier would stay on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { loadCurrent(); });

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("kullaniciAdi"));
    m_name->setMaxLength(25);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    // Enter walks through the form as the dealer's other windows do.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    // Leaves the password through the tab order set below, so focus lands on the first rights box.
    connect(m_password, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_name);
    form->addRow(QStringLiteral("Şifre :"), m_password);

    // Auto-default is off, so inside a dialog a button that takes focus does not become the one
    // Enter presses from the fields.
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        return b;
    };
    m_add = button(QStringLiteral("Yeni Ekle"), "yeniEkle");
    m_edit = button(QStringLiteral("Düzenle"), "duzenle");
    m_delete = button(QStringLiteral("Sil"), "sil");
    m_save = button(QStringLiteral("Kaydet"), "kaydet");
    m_cancel = button(QStringLiteral("İptal"), "iptal");
    m_showAll = button(QStringLiteral("Tümünü Göster"), "tumunuGoster");
    connect(m_add, &QPushButton::clicked, this, &UserPage::startAdd);
    connect(m_edit, &QPushButton::clicked, this, &UserPage::startEdit);
    connect(m_delete, &QPushButton::clicked, this, &UserPage::removeCurrent);
    connect(m_save, &QPushButton::clicked, this, &UserPage::save);
    connect(m_cancel, &QPushButton::clicked, this, &UserPage::cancel);
    connect(m_showAll, &QPushButton::clicked, this, &UserPage::showAll);

    auto *buttons = new QGridLayout;
    buttons->addWidget(m_add, 0, 0);
    buttons->addWidget(m_edit, 0, 1);
    buttons->addWidget(m_delete, 0, 2);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_cancel, 1, 1);
    buttons->addWidget(m_showAll, 1, 2);

    auto *userBox = new QGroupBox(QStringLiteral("Kullanıcı"));
    auto *userLayout = new QVBoxLayout(userBox);
    userLayout->addLayout(form);
    userLayout->addSpacing(4);
    userLayout->addLayout(buttons);

    auto *left = new QVBoxLayout;
    left->addWidget(m_grid, 1);
    left->addWidget(userBox);

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(buildRightsPanel());

    setTabOrder(m_name, m_password);
    // Can only follow `buildRightsPanel`, since the Subscribers box exists only once the panel is
    // built.
    setTabOrder(m_password, m_boxes.value(Right::Subscribers));

    // Starts in Browse mode with only the logged-in user listed.
    showOwnRow();
}

QWidget *UserPage::buildRightsPanel()
{
    auto *outer = new QGroupBox(QStringLiteral("Yetkiler"));
    // Holding the whole group lets `setMode` enable or disable every rights box, "Tümünü Seç"
    // included, in one call.
    m_panel = outer;
    auto *outerLayout = new QVBoxLayout(outer);

    m_all = new QCheckBox(QStringLiteral("Tümünü Seç"));
    m_all->setObjectName(QStringLiteral("tumunuSec"));
    QFont bold = m_all->font();
    bold.setBold(true);
    m_all->setFont(bold);
    // Uses `clicked`, not `toggled`, so the `setChecked` in `syncAllBox` does not call
    // `allClicked` again.
    connect(m_all, &QCheckBox::clicked, this, &UserPage::allClicked);
    outerLayout->addWidget(m_all);

    // The groups of a row share one height, so the frames line up across the columns.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    outerLayout->addLayout(grid);

    auto addBox = [this](QVBoxLayout *into, Right right) {
        auto *box = new QCheckBox(Rights::caption(right));
        // The object name is the right's database column, the same key `loadCurrent` reads and
        // `ticked` writes.
        box->setObjectName(Rights::column(right));
        connect(box, &QCheckBox::clicked, this,
                [this, right](bool ticked) { rightClicked(right, ticked); });
        into->addWidget(box);
        // QMap orders by the enum value, so `loadCurrent` and `ticked` walk the boxes in enum
        // order, not panel order.
        m_boxes.insert(right, box);
    };
    auto addGroup = [&](int row, int column, const QString &title) {
        auto *group = new QGroupBox(title);
        auto *l = new QVBoxLayout(group);
        l->setSpacing(3);
        grid->addWidget(group, row, column);
        return l;
    };

    const auto &columns = panelColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        for (int r = 0; r < int(columns[size_t(c)].size()); ++r) {
            const RightGroup &g = columns[size_t(c)][size_t(r)];
            QVBoxLayout *l = addGroup(r, c, g.title);
            for (Right right : g.rights)
                addBox(l, right);
            // The stretch keeps the boxes at the top when a shorter group is stretched to the
            // height of its row.
            l->addStretch(1);
        }
    }
    // A right the panel does not place yet still gets its box.
    QVBoxLayout *rest = nullptr;
    // With four columns, any right missing from `panelColumns` goes into a "Diğer" frame at row 1
    // of column 3, below the single group there.
    for (const RightEntry &r : Rights::all()) {
        if (m_boxes.contains(r.right))
            continue;
        // The frame is made only when the first unplaced right is found, so no empty frame
        // appears.
        if (!rest)
            rest = addGroup(1, int(columns.size()) - 1, QStringLiteral("Diğer"));
        addBox(rest, r.right);
    }
    if (rest)
        rest->addStretch(1);
    outerLayout->addStretch(1);
    return outer;
}

void UserPage::showOwnRow()
{
    // Editing is cancelled first, or `loadCurrent` inside `refresh` would return early and leave
    // the old form on screen.
    if (editing())
        cancel();
    m_allShown = false;
    refresh(-1);
}

void UserPage::showAll()
{
    m_allShown = true;
    // Passing the current id keeps the same user selected in the longer list.
    refresh(currentId());
}

void UserPage::refresh(qint64 selectId)
{
    try {
        m_admin.list(*m_users,
                     m_allShown ? std::nullopt : std::optional<QString>(m_session.loginName()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        // When listing fails the model is emptied, so the grid shows no rows and `loadCurrent`
        // blanks the form.
        m_users->clear();
    }
    // Every column is hidden, then only the user name and staff name columns are shown again.
    for (int c = 0; c < m_users->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    const int name = m_users->column(QStringLiteral("kullanici_adi"));
    const int staff = m_users->column(QStringLiteral("adi_soyadi"));
    if (name >= 0) {
        m_users->setHeaderData(name, Qt::Horizontal, QStringLiteral("Kullanıcı Adı"));
        m_users->setHeaderData(staff, Qt::Horizontal, QStringLiteral("Adı Soyadı"));
        m_grid->setColumnHidden(name, false);
        m_grid->setColumnHidden(staff, false);
        m_grid->setColumnWidth(name, 150);
    }
    // The first row is the default; a row whose sira_no equals `selectId` replaces it. Example:
    // ids 3, 7 and 9 with `selectId` 7 select row 1, and -1 keeps row 0.
    int row = m_users->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_users->rowCount(); ++r)
        if (m_users->value(r, QStringLiteral("sira_no")).toLongLong() == selectId)
            row = r;
    if (row >= 0)
        m_grid->setCurrentIndex(m_users->index(row, name));
    // Called directly, because no row change is signalled when the list is empty.
    loadCurrent();
    // Runs again so Edit and Delete follow whether a row is now current.
    setMode(m_mode);
}

qint64 UserPage::currentId() const
{
    const QModelIndex i = m_grid->currentIndex();
    // -1 stands for no selected row; `startEdit` and `removeCurrent` stop on it.
    return i.isValid() ? m_users->value(i.row(), QStringLiteral("sira_no")).toLongLong() : -1;
}

void UserPage::loadCurrent()
{
    // Skipped while adding or editing, so a refresh does not overwrite what was typed.
    if (editing())
        return;
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    m_name->setText(row >= 0 ? m_users->value(row, QStringLiteral("kullanici_adi")).toString()
                             : QString());
    // A stored password is never shown; the field always starts empty.
    m_password->clear();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(row >= 0 &&
                               m_users->value(row, Rights::column(it.key())).toString() ==
                                   QLatin1String("1"));
    syncAllBox();
    setMode(m_mode);
}

void UserPage::setMode(Mode mode)
{
    m_mode = mode;
    // Adding and Editing both count as editing; only Browse unlocks the grid and the Add, Edit,
    // Delete and Show All buttons.
    const bool edit = mode != Mode::Browse;
    const bool has = m_grid->currentIndex().isValid();
    m_grid->setEnabled(!edit);
    m_name->setEnabled(edit);
    m_password->setEnabled(edit);
    m_panel->setEnabled(edit);
    m_add->setEnabled(!edit);
    m_edit->setEnabled(!edit && has);
    m_delete->setEnabled(!edit && has);
    m_showAll->setEnabled(!edit);
    m_save->setEnabled(edit);
    m_cancel->setEnabled(edit);
    // The hint appears only for an existing user, whose password field starts empty.
    m_password->setPlaceholderText(
        mode == Mode::Editing ? QStringLiteral("Değişmeyecekse boş bırakın") : QString());
}

void UserPage::startAdd()
{
    // An id of -1 marks the user as new; `save` goes by `m_mode` and does not read this id.
    m_editId = -1;
    m_name->clear();
    m_password->clear();
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(false);
    syncAllBox();
    setMode(Mode::Adding);
    m_name->setFocus();
}

void UserPage::startEdit()
{
    // The name and boxes keep what `loadCurrent` put there; with no row selected nothing happens.
    m_editId = currentId();
    if (m_editId < 0)
        return;
    m_password->clear();
    setMode(Mode::Editing);
    m_name->setFocus();
    m_name->selectAll();
}

void UserPage::save()
{
    if (!editing())
        return;
    const UserInput input{m_name->text(), m_password->text(), ticked()};
    // The old name is read from the grid before saving, because `refresh` replaces the model. The
    // grid is disabled while editing, so the current row is still the one being edited.
    const QString oldName =
        m_mode == Mode::Editing
            ? m_users->value(m_grid->currentIndex().row(), QStringLiteral("kullanici_adi"))
                  .toString()
            : QString();
    qint64 id = m_editId;
    try {
        if (m_mode == Mode::Adding) {
            id = m_admin.add(input);
            // A refused add, like a refused edit below or a database error, returns without
            // leaving edit mode, so the typed input stays for another try.
            if (id < 0)
                return;
            m_allShown = true; // else the new user would not be in the grid
        } else if (!m_admin.edit(id, input)) {
            return;
        }
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    m_password->clear();
    m_editId = -1;
    // The mode is set directly, not through `setMode`, so `loadCurrent` in `refresh` no longer
    // sees an edit and refills the form. `refresh` then calls `setMode` itself.
    m_mode = Mode::Browse;
    // Renaming oneself: the rights in force follow the new name rather than vanishing.
    const QString newName = input.name.trimmed();
    // Example: logged in as "ali" and renamed to " veli ", the session takes on "veli". Otherwise
    // it reloads, so changed rights count at once.
    if (!oldName.isEmpty() && oldName == m_session.loginName() && newName != oldName)
        m_session.assume(newName);
    else
        m_session.reload();
    refresh(id);
}

void UserPage::cancel()
{
    m_editId = -1;
    m_mode = Mode::Browse;
    // `loadCurrent` can refill the form only because the mode is set to Browse first; it ends by
    // calling `setMode`.
    loadCurrent();
}

void UserPage::removeCurrent()
{
    const qint64 id = currentId();
    if (editing() || id < 0)
        return;
    const int row = m_grid->currentIndex().row();
    try {
        if (!m_admin.remove(id))
            return;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    // The next row takes the place of the deleted one.
    const int next = row + 1 < m_users->rowCount() ? row + 1 : row - 1;
    refresh(next >= 0 ? m_users->value(next, QStringLiteral("sira_no")).toLongLong() : -1);
}

void UserPage::rightClicked(Right right, bool ticked)
{
    // Only unticking the Users right can remove the last admin, so only that case is checked.
    if (right == Right::Users && !ticked)
        keepAdminRightIfLast();
    syncAllBox();
}

void UserPage::allClicked(bool ticked)
{
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setChecked(ticked);
    // `setChecked` does not emit `clicked`, so `rightClicked` never runs for these boxes and the
    // admin check must be made here.
    if (!ticked)
        keepAdminRightIfLast();
    syncAllBox();
}

void UserPage::keepAdminRightIfLast()
{
    // Applies only while editing an existing user, because a user still being added has no id (-1)
    // to check.
    if (m_mode != Mode::Editing)
        return;
    bool allowed = false;
    try {
        allowed = m_admin.allowYetkiClear(m_editId);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    // A database error also leaves `allowed` false, so the Users box is ticked again and the
    // caller's `syncAllBox` then shows that.
    if (!allowed)
        m_boxes.value(Right::Users)->setChecked(true);
}

void UserPage::syncAllBox()
{
    bool all = true;
    for (const QCheckBox *box : std::as_const(m_boxes))
        all = all && box->isChecked();
    // Ticked only when every box is ticked, so ticking the last remaining box by hand also ticks
    // "Tümünü Seç".
    m_all->setChecked(all);
}

RightsMap UserPage::ticked() const
{
    RightsMap rights;
    // Every right is in the map, so unticked rights are sent as false rather than left out.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        rights.insert(Rights::column(it.key()), it.value()->isChecked());
    return rights;
}

} // namespace zozir
