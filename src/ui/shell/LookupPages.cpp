/*
 * Implements the lookup-list pages of the settings window. Each list is a ListEditor, and each
 * page adds its own widgets around them. The pages follow the cycle of the SettingsPage base.
 * opening cancels half-finished edits and reloads the lists, keeping their current rows. accept
 * saves a list still being edited and returns false to keep the window open when that save fails.
 * closing cancels edits. GroupsPage adds a per-group discount grid whose cells are stored as soon
 * as they change. AccountsPage adds an account form filled and saved through the editor's
 * loadExtra and store hooks. CashCategoriesPage adds moving a sub category under another main
 * category. Changes other windows must see are announced through the changed signal.
 */
#include "LookupPages.h"

#include "FormHelpers.h"
#include "ListEditor.h"
#include "PickLists.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zozir {

// The discount grid: "İskonto" typed in the cell (at most five characters), the cell being
// typed stored or dropped on demand.
class DiscountGrid : public QTableView
{
public:
    using QTableView::QTableView;
    // This does nothing unless a cell editor is open. The editors are the line edits directly
    // under the viewport. With store true, each one's text is first committed to the model; with
    // store false the typed text is dropped. The editor is then closed with NoHint, so the focus
    // does not move to another cell.
    void finishEditing(bool store)
    {
        if (state() != EditingState)
            return;
        for (QWidget *w : viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
            if (store)
                commitData(w);
            closeEditor(w, QAbstractItemDelegate::NoHint);
        }
    }
};

namespace {

class DiscountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The default editor is kept for the discount column. When it is a line edit it is limited to
    // five characters; any other editor is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setMaxLength(5);
        return w;
    }
};

// Makes a small "?" button that shows its text in an information box when clicked. NoFocus keeps
// it out of the tab order, and its width fits two question marks plus 16 px.
QPushButton *helpButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(QStringLiteral("?"), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 16);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("herZaman", true);
    QObject::connect(b, &QPushButton::clicked, b,
                     [text] { Messages::instance().information(QStringLiteral("Bilgi"), text); });
    return b;
}

// Tamam with a list half edited: it is saved, or the window stays open to say why not.
bool saveOpen(std::initializer_list<ListEditor *> editors)
{
    // Editors not being edited are skipped. The first failed save ends the loop, so later editors
    // in the list stay unsaved and still open. An empty list gives true.
    for (ListEditor *e : editors)
        if (e->editing() && !e->save())
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- Mahalleler / Ödeme şekli

NeighbourhoodsPage::NeighbourhoodsPage(Database &dm, Session &, QWidget *parent)
    : SettingsPage(parent)
{
    setObjectName(QStringLiteral("mahalleSayfasi"));
    m_neighbourhoods =
        new ListEditor(dm, LookupLists::Kind::Neighbourhoods, QStringLiteral("Mahalle Ekleme"),
                       QStringLiteral("Mahalle Adı"));
    m_neighbourhoods->setObjectName(QStringLiteral("mahalleler"));
    m_paymentKinds = new ListEditor(dm, LookupLists::Kind::PaymentKinds,
                                    QStringLiteral("Ödeme Şekli"), QStringLiteral("Ödeme Şekli"));
    m_paymentKinds->setObjectName(QStringLiteral("odemeSekilleri"));
    // Only a rename is forwarded, as SubscriberNames; a listChanged with renamed false emits
    // nothing from this page.
    connect(m_neighbourhoods, &ListEditor::listChanged, this, [this](bool renamed) {
        if (renamed)
            emit changed(SettingsChange::SubscriberNames);
    });
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_neighbourhoods, 1);
    layout->addWidget(m_paymentKinds, 1);
    // The first load has no row to keep.
    m_neighbourhoods->reload();
    m_paymentKinds->reload();
}

void NeighbourhoodsPage::opening()
{
    // Edits left open from the last visit are dropped. The reload then keeps each list's current
    // row while showing data changed elsewhere.
    closing();
    m_neighbourhoods->reload(m_neighbourhoods->currentKey());
    m_paymentKinds->reload(m_paymentKinds->currentKey());
}

bool NeighbourhoodsPage::accept()
{
    // Both lists must save; a failure in the first leaves the second untouched.
    return saveOpen({m_neighbourhoods, m_paymentKinds});
}

void NeighbourhoodsPage::closing()
{
    m_neighbourhoods->cancel();
    m_paymentKinds->cancel();
}

// ---------------------------------------------------------------- Gruplar / İskonto

GroupsPage::GroupsPage(Database &dm, Session &, QWidget *parent) : SettingsPage(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("grupSayfasi"));
    m_groups = new ListEditor(dm, LookupLists::Kind::Groups, QStringLiteral("Gruplar "),
                              QStringLiteral("Grup Adı"));
    m_groups->setObjectName(QStringLiteral("gruplar"));
    connect(m_groups, &ListEditor::listChanged, this, [this](bool renamed) {
        // The group shown stays when it is still listed; a renamed or deleted one is not
        // replaced by whichever the box moved to, which was never chosen.
        chooseGroup(m_chosen->findText(m_shownGroup) >= 0 ? m_shownGroup : QString());
        if (renamed)
            emit changed(SettingsChange::SubscriberNames);
    });

    auto *discountBox = new QGroupBox(QStringLiteral("İskontolar"));
    m_chosen = new QComboBox;
    m_chosen->setObjectName(QStringLiteral("grupSecin"));
    // The box is filled from the groups pick list in entry order. An index of -1 makes no group
    // look chosen until chooseGroup sets one.
    PickLists::show(m_chosen,
                    PickLists::of(dm).model(Lookups::List::Groups, {Lookups::Order::ByEntry}));
    m_chosen->setCurrentIndex(-1);
    m_chosen->setMinimumContentsLength(15);
    // Only the dealer's choice makes a group's rows, not the list filling in.
    connect(m_chosen, &QComboBox::activated, this,
            [this](int) { chooseGroup(m_chosen->currentText()); });

    // Column 0 holds the read-only product name, with the row id in UserRole. Column 1 holds the
    // discount text, with the stored value in UserRole so a refused edit can be put back.
    m_discounts = new QStandardItemModel(0, 2, this);
    m_discounts->setHorizontalHeaderLabels({QStringLiteral("Ürün Adı"), QStringLiteral("İskonto")});
    m_grid = new DiscountGrid;
    m_grid->setObjectName(QStringLiteral("iskontolar"));
    m_grid->setModel(m_discounts);
    m_grid->setItemDelegateForColumn(1, new DiscountDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start editing straight away.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The discount column is as wide as its header text plus 40 px; the product column takes the
    // rest.
    m_grid->setColumnWidth(1,
                           m_grid->fontMetrics().horizontalAdvance(QStringLiteral("İskonto")) + 40);
    // m_filling keeps the rows this page writes itself from being stored again. Only edits in the
    // discount column are stored.
    connect(m_discounts, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!m_filling && item->column() == 1)
            discountEdited(item->row());
    });

    auto *save = new QPushButton(QStringLiteral("Kaydet"));
    save->setObjectName(QStringLiteral("iskontoKaydet"));
    save->setAutoDefault(false);
    // saveDiscount commits the open cell, which reaches the database through itemChanged and
    // discountEdited.
    connect(save, &QPushButton::clicked, this, &GroupsPage::saveDiscount);

    // The discounts' own "Tamam": stores the cell being typed and closes the window.
    auto *done = new QPushButton(QStringLiteral("Tamam"));
    done->setObjectName(QStringLiteral("iskontoTamam"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &SettingsPage::finishRequested);

    auto *choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("Grup Seçin :")));
    choose->addWidget(m_chosen, 1);
    auto *discountLayout = new QVBoxLayout(discountBox);
    discountLayout->addLayout(choose);
    discountLayout->addWidget(m_grid, 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(save);
    saveRow->addWidget(done);
    discountLayout->addLayout(saveRow);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_groups, 1);
    layout->addWidget(discountBox, 1);
    m_groups->reload();
}

void GroupsPage::chooseGroup(const QString &group)
{
    // The open cell is dropped before the rows are replaced, since its row is about to vanish. An
    // empty name, or one the box does not list, selects nothing and clears m_shownGroup.
    m_grid->finishEditing(false);
    const int at = group.isEmpty() ? -1 : m_chosen->findText(group);
    m_chosen->setCurrentIndex(at);
    m_shownGroup = at >= 0 ? group : QString();
    showDiscounts();
}

void GroupsPage::showDiscounts()
{
    const QString group = m_shownGroup;
    SnapshotModel rows;
    try {
        // On a DbError a warning is shown and the grid is rebuilt from whatever rows holds.
        LookupLists(m_dm.db()).discounts(group, rows);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    // While m_filling is true, appending items does not call discountEdited.
    m_filling = true;
    m_discounts->removeRows(0, m_discounts->rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto *product = new QStandardItem(rows.value(r, QStringLiteral("urun_adi")).toString());
        product->setEditable(false);
        product->setData(rows.value(r, QStringLiteral("id")), Qt::UserRole);
        auto *discount = new QStandardItem(rows.value(r, QStringLiteral("fiyat")).toString());
        discount->setData(discount->text(), Qt::UserRole); // as stored
        m_discounts->appendRow({product, discount});
    }
    m_filling = false;
}

void GroupsPage::discountEdited(int row)
{
    QStandardItem *discount = m_discounts->item(row, 1);
    // The product's id comes from column 0, which carries it in UserRole.
    const qint64 id = m_discounts->item(row, 0)->data(Qt::UserRole).toLongLong();
    bool stored = false;
    try {
        // setDiscount's result decides whether the cell keeps the new text. A DbError leaves
        // stored false, so the old value comes back.
        stored = LookupLists(m_dm.db()).setDiscount(id, discount->text());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    // The cell shows what is stored: the new text, or the old one back after a refusal.
    m_filling = true;
    if (stored) {
        // Typed " 7,5 " is stored, and then both the cell and its remembered value become "7,5".
        const QString text = discount->text().trimmed();
        discount->setText(text);
        discount->setData(text, Qt::UserRole);
    } else {
        discount->setText(discount->data(Qt::UserRole).toString());
    }
    // m_filling is set around the rewrite, so setting the text does not call discountEdited again.
    m_filling = false;
}

bool GroupsPage::saveDiscount()
{
    // The result is true whatever happens; a refused value only shows as the cell going back to
    // its old text.
    m_grid->finishEditing(true);
    return true;
}

void GroupsPage::opening()
{
    closing();
    m_groups->reload(m_groups->currentKey());
    // Until the dealer chooses, the first group that has discounts shows them; showing makes
    // no rows, so no group gets any without being chosen.
    QString group = m_chosen->findText(m_shownGroup) >= 0 ? m_shownGroup : QString();
    if (group.isEmpty()) {
        try {
            const LookupLists lists(m_dm.db());
            // The search stops at the first group with discounts. A DbError ends it with a
            // warning; group may then stay empty and no group is chosen.
            for (int i = 0; i < m_chosen->count() && group.isEmpty(); ++i)
                if (lists.hasDiscounts(m_chosen->itemText(i)))
                    group = m_chosen->itemText(i);
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Hata"), e.message());
        }
    }
    chooseGroup(group);
}

bool GroupsPage::accept()
{
    // The discount being typed is committed before the groups list is saved.
    saveDiscount();
    return saveOpen({m_groups});
}

void GroupsPage::closing()
{
    // Text typed into a discount cell is dropped unsaved.
    m_grid->finishEditing(false);
    m_groups->cancel();
}

// ---------------------------------------------------------------- Hesaplar (Araçlar) / Birim

AccountsPage::AccountsPage(Database &dm, Session &, QWidget *parent)
    : SettingsPage(parent), m_lists(dm.db())
{
    setObjectName(QStringLiteral("hesapSayfasi"));
    m_accounts = new ListEditor(dm, LookupLists::Kind::Accounts, QStringLiteral("Hesaplar "),
                                QStringLiteral("Hesap Adı"));
    m_accounts->setObjectName(QStringLiteral("hesaplar"));
    // ListEditor calls loadExtra with a key to fill the form, and calls store to write the name
    // and fields. storeAccount's key is returned to it.
    m_accounts->setExtraFields(buildAccountFields());
    m_accounts->loadExtra = [this](qint64 key) { loadAccount(key); };
    m_accounts->store = [this](qint64 key, const QString &name) { return storeAccount(key, name); };
    // Any change to the accounts list is announced as Accounts.
    connect(m_accounts, &ListEditor::listChanged, this,
            [this] { emit changed(SettingsChange::Accounts); });

    m_internet = new QPushButton(QStringLiteral("İnt.Hesabı"));
    m_internet->setObjectName(QStringLiteral("intHesabi"));
    m_internet->setToolTip(QStringLiteral("Aracın internet üzerinden sipariş almasını sağlar."));
    m_internet->setAutoDefault(false);
    connect(m_internet, &QPushButton::clicked, this, [this] {
        // The button does nothing while the list is being edited or when no account is current.
        // The key is narrowed to int for the signal.
        if (m_accounts->editing() || m_accounts->currentKey() < 0)
            return;
        emit vehicleAccountRequested(int(m_accounts->currentKey()), m_accounts->currentName());
    });
    connect(m_accounts, &ListEditor::currentChanged, this,
            [this](qint64 key) { m_internet->setEnabled(key >= 0); });

    m_units = new ListEditor(dm, LookupLists::Kind::Units, QStringLiteral("Birim Ekleme"),
                             QStringLiteral("Birim Adı"));
    m_units->setObjectName(QStringLiteral("birimler"));

    // An empty area with no margins, handed out through vehicleAccountArea for the internet
    // account panel.
    m_vehicleArea = new QWidget;
    m_vehicleArea->setObjectName(QStringLiteral("vehicleAccountArea"));
    auto *areaLayout = new QVBoxLayout(m_vehicleArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    auto *internetRow = new QHBoxLayout;
    internetRow->addWidget(m_internet);
    internetRow->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(m_accounts, 1);
    left->addLayout(internetRow);
    auto *right = new QVBoxLayout;
    right->addWidget(m_units, 1);
    right->addWidget(m_vehicleArea);
    auto *layout = new QHBoxLayout(this);
    // Accounts and units share the width 3 to 2.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    m_accounts->reload();
    m_units->reload();
}

QWidget *AccountsPage::buildAccountFields()
{
    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("hesapBilgileri"));
    auto *enter = new EnterMovesOn(fields);

    m_currency = new QComboBox;
    m_currency->setObjectName(QStringLiteral("hesapCinsi"));
    m_currency->addItems(LookupLists::currencies());
    m_currency->installEventFilter(enter);
    m_paymentPlace = new QCheckBox(QStringLiteral("Ödeme ve Depo Yeri"));
    m_paymentPlace->setObjectName(QStringLiteral("odemeYeri"));
    m_mobile = new QLineEdit;
    m_mobile->setObjectName(QStringLiteral("cepTel"));
    m_mobile->setMaxLength(15);
    // At most 15 characters, digits only.
    m_mobile->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_mobile));
    m_mobile->installEventFilter(enter);
    m_mainDepot = new QCheckBox(QStringLiteral("Stoklarını ana depodan düş."));
    m_mainDepot->setObjectName(QStringLiteral("anaDepo"));

    auto *placeRow = new QHBoxLayout;
    placeRow->addWidget(m_paymentPlace);
    placeRow->addWidget(helpButton(fields, "odemeYeriBilgi",
                                   QStringLiteral("İşaretlendiğinde Günlük Satışlarda \"Ödeme "
                                                  "Yeri\" kısmında çıkar.\nMüşterinizin ödemeyi "
                                                  "nereye yaptığını belirtir.\nÖr:Araba, Motor, "
                                                  "Kasa vb.")));
    placeRow->addStretch(1);
    auto *depotRow = new QHBoxLayout;
    depotRow->addWidget(m_mainDepot);
    depotRow->addWidget(helpButton(
        fields, "anaDepoBilgi",
        QStringLiteral("Yapılan satışları Ana depodan direk düşer.\nÖr:Motor satışlarında motora "
                       "stok girmeden, motordan satılacak ürünü ana deponun stoğundan düşer.")));
    depotRow->addStretch(1);

    auto *form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Hesap Cinsi :"), m_currency);
    form->addRow(QString(), placeRow);
    form->addRow(QStringLiteral("Cep Tel. :"), m_mobile);
    form->addRow(QString(), depotRow);
    return fields;
}

void AccountsPage::loadAccount(qint64 key)
{
    LookupLists::Account a; // a new account: both boxes ticked, "TL"
    // For a negative key, an unknown account or a DbError, the defaults of a new Account stay in
    // the form.
    if (key >= 0) {
        try {
            if (auto stored = m_lists.account(key))
                a = *stored;
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Hata"), e.message());
        }
    }
    // A currency missing from the list makes indexOf give -1, and max turns that into 0, the first
    // currency.
    m_currency->setCurrentIndex(std::max(0, int(LookupLists::currencies().indexOf(a.currency))));
    m_paymentPlace->setChecked(a.paymentPlace);
    m_mobile->setText(a.mobile);
    m_mainDepot->setChecked(a.mainDepot);
    // The colour has no field on the form; it is kept so storeAccount writes it back unchanged.
    m_colour = a.colour;
}

qint64 AccountsPage::storeAccount(qint64 key, const QString &name)
{
    LookupLists::Account a;
    // The key comes from the editor and is passed on as no; saveAccount's result goes back to the
    // editor as the row's key.
    a.no = key;
    a.name = name;
    a.currency = m_currency->currentText();
    a.paymentPlace = m_paymentPlace->isChecked();
    a.mobile = m_mobile->text();
    a.mainDepot = m_mainDepot->isChecked();
    a.colour = m_colour;
    return m_lists.saveAccount(a);
}

void AccountsPage::opening()
{
    closing();
    m_accounts->reload(m_accounts->currentKey());
    m_units->reload(m_units->currentKey());
}

bool AccountsPage::accept()
{
    return saveOpen({m_accounts, m_units});
}

void AccountsPage::closing()
{
    m_accounts->cancel();
    m_units->cancel();
}

// ---------------------------------------------------------------- Gelir Gider - Kategori

CashCategoriesPage::CashCategoriesPage(Database &dm, Session &, QWidget *parent)
    : SettingsPage(parent), m_lists(dm.db())
{
    setObjectName(QStringLiteral("kategoriSayfasi"));
    m_mains =
        new ListEditor(dm, LookupLists::Kind::MainCategories, QStringLiteral("Ana Kategori Ekleme"),
                       QStringLiteral("Ana Kategori Adı"));
    m_mains->setObjectName(QStringLiteral("anaKategoriler"));
    m_subs =
        new ListEditor(dm, LookupLists::Kind::SubCategories, QStringLiteral("Alt Kategori Ekleme"),
                       QStringLiteral("Alt Kategori Adı"));
    m_subs->setObjectName(QStringLiteral("altKategoriler"));
    // When the current main category changes, its key is passed to the sub list through
    // setMainKey.
    connect(m_mains, &ListEditor::currentChanged, m_subs, &ListEditor::setMainKey);
    // Clicks on the main list finish a pending move.
    connect(m_mains->grid(), &QAbstractItemView::clicked, this, &CashCategoriesPage::mainClicked);

    m_move = new QPushButton(QStringLiteral("Taşı"));
    m_move->setObjectName(QStringLiteral("tasi"));
    m_move->setToolTip(QStringLiteral("Alt kategoriyi başka ana kategorinin altına taşır."));
    // A checked button shows that a move is pending.
    m_move->setCheckable(true);
    m_move->setAutoDefault(false);
    connect(m_move, &QPushButton::clicked, this, &CashCategoriesPage::startMove);

    auto *right = new QVBoxLayout;
    right->addWidget(m_subs, 1);
    auto *moveRow = new QHBoxLayout;
    moveRow->addWidget(m_move);
    moveRow->addStretch(1);
    right->addLayout(moveRow);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_mains, 1);
    layout->addLayout(right, 1);
    m_mains->reload();
}

void CashCategoriesPage::startMove()
{
    // Remembered until the next click on a main category.
    m_moveKey = m_subs->editing() ? -1 : m_subs->currentKey();
    // While the sub list is being edited, or when it has no current row (key -1), nothing is
    // pending and the button goes unchecked. With sub 12 current, 12 is remembered and the button
    // stays checked.
    m_move->setChecked(m_moveKey >= 0);
}

void CashCategoriesPage::mainClicked()
{
    // With no move pending, a click on a main category is handled only by the list itself.
    if (m_moveKey < 0)
        return;
    const qint64 sub = m_moveKey;
    const qint64 target = m_mains->currentKey();
    // The move is forgotten before asking, so one click ends it whether the dealer confirms or
    // not. A click with no current main category asks nothing.
    forgetMove();
    if (target >= 0 &&
        Messages::instance().question(QStringLiteral("Dikkat"),
                                      QStringLiteral("Alt Kategori'yi taşımak istediğinize Emin "
                                                     "misiniz"))) {
        try {
            // changed(CashBook) is emitted only when moveSub reports true.
            if (m_lists.moveSub(sub, target))
                emit changed(SettingsChange::CashBook);
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Hata"), e.message());
        }
    }
    // The sub list reloads with the moved sub category's key as the row to keep, whether or not
    // the move happened.
    m_subs->reload(sub);
}

void CashCategoriesPage::forgetMove()
{
    m_moveKey = -1;
    m_move->setChecked(false);
}

void CashCategoriesPage::opening()
{
    closing();
    m_mains->reload(m_mains->currentKey());
    m_subs->reload(m_subs->currentKey());
}

bool CashCategoriesPage::accept()
{
    return saveOpen({m_mains, m_subs});
}

void CashCategoriesPage::closing()
{
    // A pending move is dropped along with the edits.
    forgetMove();
    m_mains->cancel();
    m_subs->cancel();
}

} // namespace zozir
