/*
 * Runs the cash book window: an entry form, a calendar, a search bar with three multi-choice
 * panels, a paged table of entries and per-currency totals. CashListModel pulls rows from CashBook
 * 200 at a time for a stored Selection, and every list change goes through load(), which reloads
 * the model and the totals from that one selection. The window is either browsing or editing
 * (m_editing): editing disables the list, calendar, search and most toolbar buttons and enables
 * the form, and day reloads are skipped meanwhile. Showing or reactivating the window refreshes
 * today's daily rows and, while browsing, reloads the day selected in the calendar.
 */
#include "CashWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "shell/Rights.h"
#include "shell/Session.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"
#include "subscribers/FirmPickerDialog.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zozir {

namespace {

// Caption for every warning box this window shows.
const QString Uyari = QStringLiteral("Uyarı");
// Page size; a page that comes back exactly full is taken to mean more rows may follow.
constexpr int PageRows = 200;

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default a focused button never becomes the one Enter presses; Enter is routed
    // by eventFilter.
    b->setAutoDefault(false);
    return b;
}

QDateEdit *dateBox(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    // Each date box opens a calendar popup and shows day.month.year.
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

QComboBox *choiceBox(const char *name, bool editable, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    // NoInsert keeps text typed into an editable box from being added to its items.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(12);
    return c;
}

// Refills a combo without emitting its signals, so handlers such as the currency label or the
// sub-category refill do not run. With keepText an editable box gets its typed text back and a
// fixed box reselects the old item, or none (-1) when the item has gone; without keepText nothing
// is selected.
void setItems(QComboBox *box, const QStringList &items, bool keepText)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    if (keepText && box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(keepText ? int(items.indexOf(text)) : -1);
}

// Builds one "<amount> <currency>" part per currency in t, in the order given, joined by a bar;
// with no currencies the text is empty.
QString totalText(const CashBook::Totals &t, Money (*part)(const CashBook::CurrencyTotals &))
{
    QStringList parts;
    for (const auto &c : t.currencies)
        parts << part(c).toDisplay() + QLatin1Char(' ') + c.currency;
    return parts.join(QStringLiteral("  |  "));
}

} // namespace

// ---------------------------------------------------------------------------------------------

CashListModel::CashListModel(CashBook &book, QObject *parent)
    : QAbstractTableModel(parent), m_book(book)
{
}

void CashListModel::load(const CashBook::Selection &s)
{
    // Reset rather than row inserts, because the whole list is replaced by the new selection.
    beginResetModel();
    // The selection is kept so fetchMore can continue it and other code can reuse it.
    m_selection = s;
    m_rows = m_book.rows(s, 0, PageRows);
    // E.g. a first page of 200 rows sets m_more and the next fetch starts at offset 200; 137 rows
    // clears it.
    m_more = m_rows.size() == PageRows;
    endResetModel();
}

int CashListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CashListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(CashBook::columns().size());
}

bool CashListModel::canFetchMore(const QModelIndex &parent) const
{
    // Views call this as the user scrolls near the end and then call fetchMore.
    return !parent.isValid() && m_more;
}

void CashListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_more)
        return;
    // The next page starts right after the rows already held.
    const QList<CashBook::Entry> more = m_book.rows(m_selection, int(m_rows.size()), PageRows);
    m_more = more.size() == PageRows;
    // When the total is an exact multiple of 200 the last fetch is empty; it only clears m_more.
    if (more.isEmpty())
        return;
    // E.g. 200 held rows plus 200 new ones insert rows 200 to 399.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows << more;
    endInsertRows();
}

QVariant CashListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Columns are matched by CashBook column name, not position, so the column order comes from
    // CashBook::columns alone.
    const QString &column = CashBook::columns().at(index.column()).name;
    const bool amount = column == QStringLiteral("gelir") || column == QStringLiteral("gider");
    // Only the income and expense columns are right-aligned; every other role apart from display
    // yields nothing.
    if (role == Qt::TextAlignmentRole && amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const CashBook::Entry &e = m_rows.at(index.row());
    if (column == QStringLiteral("tarih"))
        return DateText::shortDate(e.tarih);
    if (column == QStringLiteral("hesap_adi"))
        return e.hesapAdi;
    if (column == QStringLiteral("ana_kategori"))
        return e.anaKategori;
    if (column == QStringLiteral("kategori"))
        return e.kategori;
    if (column == QStringLiteral("gelir"))
        return e.gelir.isZero() ? QString() : e.gelir.toDisplay();
    if (column == QStringLiteral("gider"))
        return e.gider.isZero() ? QString() : e.gider.toDisplay();
    if (column == QStringLiteral("cins"))
        return e.cins;
    if (column == QStringLiteral("aciklama"))
        return e.aciklama;
    // An entry without a valid entry date shows an empty cell.
    if (column == QStringLiteral("islem_tarihi"))
        return e.islemTarihi.isValid() ? DateText::shortDate(e.islemTarihi) : QString();
    if (column == QStringLiteral("firma_adi"))
        return e.firmaAdi;
    // A column name not handled here shows nothing.
    return {};
}

QVariant CashListModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Horizontal captions come from CashBook::columns; every other header keeps the base
    // behaviour.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < CashBook::columns().size())
        return CashBook::columns().at(section).caption;
    return QAbstractTableModel::headerData(section, o, role);
}

// ---------------------------------------------------------------------------------------------

ChoicePanel::ChoicePanel(const QString &caption, QComboBox *box, QWidget *parent)
    : QWidget(parent), m_box(box), m_names(new QComboBox(this)), m_list(new QListWidget(this))
{
    // ChoicePanel offers names in m_names and collects the chosen ones in m_list; its linked
    // search box shows whether such a list is in use. The same name can be added more than once.
    m_names->setObjectName(QStringLiteral("adlar"));
    m_list->setObjectName(QStringLiteral("secilenler"));
    m_list->setMaximumHeight(110);
    auto *add = button(QStringLiteral("Ekle"), "ekle", this);
    auto *addAll = button(QStringLiteral("Tümünü Ekle"), "tumunuEkle", this);
    auto *del = button(QStringLiteral("Sil"), "sil", this);
    auto *delAll = button(QStringLiteral("Tümünü Sil"), "tumunuSil", this);
    auto *close = button(QStringLiteral("Kapat"), "kapat", this);
    connect(add, &QPushButton::clicked, this, [this] {
        // Empty text is never added.
        if (!m_names->currentText().isEmpty())
            m_list->addItem(m_names->currentText());
    });
    // Adds every known name after whatever is already listed.
    connect(addAll, &QPushButton::clicked, this, [this] { m_list->addItems(m_all); });
    // Deleting the current item removes it from the list; with no current item this deletes null
    // and nothing happens.
    connect(del, &QPushButton::clicked, this, [this] { delete m_list->currentItem(); });
    connect(delAll, &QPushButton::clicked, m_list, &QListWidget::clear);
    connect(close, &QPushButton::clicked, this, &ChoicePanel::close);

    auto *group = new QGroupBox(caption, this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(m_names, 0, 0);
    grid->addWidget(add, 0, 1);
    grid->addWidget(addAll, 0, 2);
    grid->addWidget(m_list, 1, 0, 3, 1);
    grid->addWidget(del, 1, 1);
    grid->addWidget(delAll, 1, 2);
    grid->addWidget(close, 3, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    // The panel starts hidden; the "..." button beside its search box toggles it.
    hide();
}

void ChoicePanel::setNames(const QStringList &names)
{
    // Kept for "Tümünü Ekle"; the box is refilled keeping its current item when it is still
    // listed.
    m_all = names;
    setItems(m_names, names, true);
}

QStringList ChoicePanel::chosen() const
{
    QStringList out;
    // Names are returned in list order, duplicates included.
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void ChoicePanel::close()
{
    hide();
    // The search box shows CashBook::SpecialChoice while the list holds names and goes blank once
    // it is empty.
    m_box->setEditText(m_list->count() > 0 ? CashBook::SpecialChoice : QString());
}

// ---------------------------------------------------------------------------------------------

CashWindow::CashWindow(Database &dm, Session &session, WindowRegistry &windows, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows), m_book(dm.db()),
      m_model(new CashListModel(m_book, this))
{
    setWindowTitle(QStringLiteral("Kasa"));
    setObjectName(QStringLiteral("CashWindow"));

    // Toolbar.
    m_new = button(QStringLiteral("Yeni"), "yeni", this);
    m_save = button(QStringLiteral("Kaydet"), "kaydet", this);
    m_edit = button(QStringLiteral("Düzenle"), "duzenle", this);
    m_cancel = button(QStringLiteral("İptal"), "iptal", this);
    m_delete = button(QStringLiteral("Sil"), "sil", this);
    m_transfer = button(QStringLiteral("Hesaba Aktar"), "hesabaAktar", this);
    m_cheques = button(QStringLiteral("Çek - Senet"), "cekSenet", this);
    m_balances = button(QStringLiteral("Hesap Bakiyeleri"), "hesapBakiyeleri", this);
    m_gelirTotal = new QLineEdit(this);
    m_giderTotal = new QLineEdit(this);
    m_kalanTotal = new QLineEdit(this);
    auto *tools = new QHBoxLayout;
    for (QPushButton *b :
         {m_new, m_save, m_edit, m_cancel, m_delete, m_transfer, m_cheques, m_balances})
        tools->addWidget(b);
    tools->addStretch();
    const std::pair<QLineEdit *, const char *> totals[] = {{m_gelirTotal, "gelirToplam"},
                                                           {m_giderTotal, "giderToplam"},
                                                           {m_kalanTotal, "kalanToplam"}};
    const QStringList captions = {QStringLiteral("Gelir"), QStringLiteral("Gider"),
                                  QStringLiteral("Kalan")};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = totals[i].first;
        box->setObjectName(QLatin1String(totals[i].second));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(150);
        tools->addWidget(new QLabel(captions[i], this));
        tools->addWidget(box);
    }

    Openers::tag(m_transfer, WindowId::CashTransfer);
    Openers::tag(m_cheques, WindowId::Cheques);
    Openers::tag(m_balances, WindowId::AccountBalances);
    connect(m_new, &QPushButton::clicked, this, &CashWindow::startNew);
    connect(m_edit, &QPushButton::clicked, this, &CashWindow::startEdit);
    connect(m_cancel, &QPushButton::clicked, this, &CashWindow::cancel);
    connect(m_save, &QPushButton::clicked, this, &CashWindow::save);
    connect(m_delete, &QPushButton::clicked, this, &CashWindow::remove);
    // A transfer writes two entries: the list shows them when the dialog closes.
    connect(m_transfer, &QPushButton::clicked, this,
            [this] { open(int(WindowId::CashTransfer), true); });
    // These windows open without reloading the list afterwards.
    connect(m_cheques, &QPushButton::clicked, this,
            [this] { open(int(WindowId::Cheques), false); });
    connect(m_balances, &QPushButton::clicked, this,
            [this] { open(int(WindowId::AccountBalances), false); });

    // Entry area and calendar.
    m_entryArea = new QWidget(this);
    buildEntryArea(m_entryArea);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("takvim"));
    m_calendar->setGridVisible(true);
    m_calendar->setMaximumHeight(230);
    // Clicking a day runs activated(), which reloads that day while browsing.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { activated(); });
    auto *top = new QHBoxLayout;
    top->addWidget(m_entryArea, 1);
    top->addWidget(m_calendar);

    // Search bar and list.
    m_searchBar = new QWidget(this);
    buildSearchBar(m_searchBar);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    // Rows are the font height plus 8 pixels tall.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths for the first ten columns in order; further columns keep the default width, and the
    // last one stretches.
    const int widths[] = {85, 120, 120, 120, 100, 45, 100, 45, 260, 85};
    for (int i = 0; i < int(std::size(widths)); ++i)
        m_list->setColumnWidth(i, widths[i]);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &CashWindow::sortBy);
    connect(m_list, &QTableView::clicked, this, &CashWindow::rowClicked);
    // Keyboard moves arrive through currentRowChanged, so arrow keys fill the form as clicks do.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { rowClicked(i); });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double-click hands the row's date to whoever listens for that day's sales.
        if (i.isValid())
            emit daySalesRequested(m_model->entry(i.row()).tarih);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(top);
    layout->addWidget(m_searchBar);
    // The panels are children of the window, not of the search bar, so they sit under it in the
    // layout.
    layout->addWidget(m_accountChoices);
    layout->addWidget(m_mainChoices);
    layout->addWidget(m_subChoices);
    layout->addWidget(m_list, 1);

    // Opening state.
    const QDate today = Clock::today();
    m_date->setDate(today);
    // The search range defaults to the first of this month through today.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_calendar->setSelectedDate(today);
    {
        // Blocked so setting the entry day here does not load the entry-day list during
        // construction.
        const QSignalBlocker block(m_entryDay);
        m_entryDay->setDate(today);
    }
    // Fills every list, then puts the window in browsing mode; the first day list is loaded when
    // the window is shown.
    loadLists();
    setEditing(false);
    resize(1200, 760);
}

void CashWindow::buildEntryArea(QWidget *host)
{
    m_date = dateBox("tarihi", host);
    m_account = choiceBox("hesapAdi", false, host);
    m_income = new QRadioButton(QStringLiteral("Gelir"), host);
    m_income->setObjectName(QStringLiteral("gelir"));
    m_expense = new QRadioButton(QStringLiteral("Gider"), host);
    m_expense->setObjectName(QStringLiteral("gider"));
    // Expense is the default type; the button group makes the two choices exclusive.
    m_expense->setChecked(true);
    auto *types = new QButtonGroup(host);
    types->addButton(m_income);
    types->addButton(m_expense);
    m_main = choiceBox("anaKategori", false, host);
    m_sub = choiceBox("altKategori", false, host);
    m_payment = choiceBox("odemeSekli", false, host);
    m_amount = new QLineEdit(host);
    m_amount->setObjectName(QStringLiteral("tutar"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setPlaceholderText(QStringLiteral("0,00"));
    m_unit = new QLabel(QStringLiteral("TL"), host);
    m_unit->setObjectName(QStringLiteral("birim"));
    m_firm = new QLineEdit(host);
    m_firm->setObjectName(QStringLiteral("firmaAdi"));
    m_firm->setReadOnly(true);
    m_firmButton = button(QStringLiteral("..."), "firmaSec", host);
    m_firmButton->setMaximumWidth(30);
    m_description = new QPlainTextEdit(host);
    m_description->setObjectName(QStringLiteral("aciklama"));
    m_description->setMaximumHeight(56);
    m_description->setTabChangesFocus(true);

    connect(m_account, &QComboBox::currentTextChanged, this,
            [this](const QString &a) { m_unit->setText(m_book.currencyOf(a)); });
    connect(m_main, &QComboBox::currentTextChanged, this,
            [this](const QString &main) { mainCategoryChosen(m_sub, main); });
    connect(m_firmButton, &QPushButton::clicked, this, &CashWindow::pickFirm);
    // The firm box is read-only; the filter turns clicks on it into the firm picker.
    m_firm->installEventFilter(this);

    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Places a caption in column 0 and one widget, or a widget with a trailing partner, in column
    // 1, then moves down a row.
    auto line = [&](const QString &caption, QWidget *a, QWidget *b = nullptr) {
        grid->addWidget(new QLabel(caption, host), row, 0);
        if (b) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(a, 1);
            pair->addWidget(b);
            grid->addLayout(pair, row, 1);
        } else {
            grid->addWidget(a, row, 1);
        }
        ++row;
    };
    line(QStringLiteral("Tarihi :"), m_date);
    line(QStringLiteral("Hesap Adı :"), m_account);
    auto *typeBox = new QWidget(host);
    auto *typeLayout = new QHBoxLayout(typeBox);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(m_income);
    typeLayout->addWidget(m_expense);
    typeLayout->addStretch();
    line(QStringLiteral("Tipi :"), typeBox);
    line(QStringLiteral("Ana Kategori :"), m_main);
    line(QStringLiteral("Alt Kategori :"), m_sub);
    line(QStringLiteral("Ödeme Şekli :"), m_payment);
    line(QStringLiteral("Tutar :"), m_amount, m_unit);
    line(QStringLiteral("Firma Adı :"), m_firm, m_firmButton);
    line(QStringLiteral("Açıklama :"), m_description);
    grid->setColumnStretch(1, 1);

    // Enter moves on, field by field, to "Kaydet".
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_date, m_account, m_income, m_expense, m_main, m_sub,
                                          m_payment, m_amount, m_description})
        w->installEventFilter(this);
}

void CashWindow::buildSearchBar(QWidget *host)
{
    m_sAccount = choiceBox("araHesapAdi", true, host);
    m_sMain = choiceBox("araAnaKategori", true, host);
    m_sSub = choiceBox("araAltKategori", true, host);
    // The panels are parented to the window, so disabling m_searchBar does not reach them;
    // setEditing disables them separately.
    m_accountChoices = new ChoicePanel(QStringLiteral("Hesap Adı - Özel Seçim"), m_sAccount, this);
    m_accountChoices->setObjectName(QStringLiteral("hesapSecimi"));
    m_mainChoices = new ChoicePanel(QStringLiteral("Ana Kategori - Özel Seçim"), m_sMain, this);
    m_mainChoices->setObjectName(QStringLiteral("anaKategoriSecimi"));
    m_subChoices = new ChoicePanel(QStringLiteral("Alt Kategori - Özel Seçim"), m_sSub, this);
    m_subChoices->setObjectName(QStringLiteral("altKategoriSecimi"));
    m_sFirm = new QLineEdit(host);
    m_sFirm->setObjectName(QStringLiteral("araFirmaAdi"));
    m_sDescription = new QLineEdit(host);
    m_sDescription->setObjectName(QStringLiteral("araAciklama"));
    m_byDate = new QCheckBox(QStringLiteral("Tarihe Göre"), host);
    m_byDate->setObjectName(QStringLiteral("tariheGore"));
    m_from = dateBox("ilkTarih", host);
    m_to = dateBox("sonTarih", host);
    m_hideTransfers = new QCheckBox(QStringLiteral("Virmanları gösterme"), host);
    m_hideTransfers->setObjectName(QStringLiteral("virmanlariGosterme"));
    m_entryDay = dateBox("islemTarihi", host);
    auto *find = button(QStringLiteral("Ara"), "ara", host);
    auto *clear = button(QStringLiteral("Temizle"), "temizle", host);
    auto *preview = button(QStringLiteral("Önizleme"), "onizleme", host);
    m_reports = button(QStringLiteral("Raporlar"), "raporlar", host);
    Openers::tag(m_reports, WindowId::CashReports);

    // The range pickers stay disabled until "Tarihe Göre" is ticked.
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    connect(m_byDate, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_byDate, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    connect(find, &QPushButton::clicked, this, &CashWindow::searchNow);
    connect(clear, &QPushButton::clicked, this, &CashWindow::clearSearch);
    connect(preview, &QPushButton::clicked, this, &CashWindow::preview);
    connect(m_reports, &QPushButton::clicked, this,
            [this] { open(int(WindowId::CashReports), false); });
    // textActivated fires only on a pick from the list, not on typing; the editable sub box keeps
    // its typed text.
    connect(m_sMain, &QComboBox::textActivated, this,
            [this](const QString &main) { mainCategoryChosen(m_sSub, main); });
    connect(m_entryDay, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // Changing "İşlem Tarihi" lists the entries made on that day, but not while editing.
        if (!m_editing)
            load(CashBook::entryDay(d));
    });
    // Key presses in an editable combo go to its line edit, so the filter sits there for Enter to
    // run the search.
    for (QWidget *w : std::initializer_list<QWidget *>{m_sAccount->lineEdit(), m_sMain->lineEdit(),
                                                       m_sSub->lineEdit(), m_sFirm, m_sDescription})
        w->installEventFilter(this);

    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    // Adds a caption in row 0 and, in row 1, a search box with a "..." button toggling its panel,
    // then moves one column right.
    auto boxWith = [&](const QString &caption, QComboBox *box, ChoicePanel *panel,
                       const char *name) {
        grid->addWidget(new QLabel(caption, host), 0, column);
        auto *more = button(QStringLiteral("..."), name, host);
        more->setMaximumWidth(30);
        connect(more, &QPushButton::clicked, panel,
                [panel] { panel->setVisible(!panel->isVisible()); });
        auto *pair = new QHBoxLayout;
        pair->addWidget(box, 1);
        pair->addWidget(more);
        grid->addLayout(pair, 1, column++);
    };
    boxWith(QStringLiteral("Hesap Adı"), m_sAccount, m_accountChoices, "hesapSecimiAc");
    boxWith(QStringLiteral("Ana Kategori"), m_sMain, m_mainChoices, "anaKategoriSecimiAc");
    boxWith(QStringLiteral("Alt Kategori"), m_sSub, m_subChoices, "altKategoriSecimiAc");
    grid->addWidget(new QLabel(QStringLiteral("Firma Adı"), host), 0, column);
    grid->addWidget(m_sFirm, 1, column++);
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), host), 0, column);
    grid->addWidget(m_sDescription, 1, column++);
    grid->addWidget(m_byDate, 0, column);
    auto *range = new QHBoxLayout;
    range->addWidget(m_from);
    range->addWidget(m_to);
    grid->addLayout(range, 1, column++);
    grid->addWidget(new QLabel(QStringLiteral("İşlem Tarihi"), host), 0, column);
    grid->addWidget(m_entryDay, 1, column++);
    // The hide-transfers tick spans four columns of the caption row; the command buttons share the
    // next column in row 1.
    grid->addWidget(m_hideTransfers, 0, column, 1, 4);
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {find, clear, preview, m_reports})
        commands->addWidget(b);
    grid->addLayout(commands, 1, column);
}

void CashWindow::loadLists()
{
    // Each list is fetched once and shared by the entry boxes, the search boxes and the panels.
    const QStringList accounts = m_book.accounts();
    const QStringList mains = m_book.mainCategories();
    const QStringList subs = m_book.subCategories();
    setItems(m_account, accounts, true);
    setItems(m_main, mains, true);
    setItems(m_sub, subs, true);
    setItems(m_payment, m_book.paymentTypes(), true);
    setItems(m_sAccount, accounts, true);
    setItems(m_sMain, mains, true);
    setItems(m_sSub, subs, true);
    m_accountChoices->setNames(accounts);
    m_mainChoices->setNames(mains);
    m_subChoices->setNames(subs);
}

// The search box is editable and keeps its typed text; the entry box keeps its item only when the
// new list holds it.
void CashWindow::mainCategoryChosen(QComboBox *sub, const QString &main)
{
    // An unknown main category leaves every sub-category on offer.
    setItems(sub, m_book.subCategories(main), sub->isEditable());
}

bool CashWindow::event(QEvent *event)
{
    // Only Show events raised by the program count, not ones from the window system restoring the
    // window.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // Each showing and each return to the window inside the frame; standing alone
        // (tests), each window activation.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
            sub && !m_subWindowFollowed) {
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &CashWindow::activated);
            m_subWindowFollowed = true;
        }
        // While browsing, the entry day goes back to today silently, so the day view from
        // activated() is the one loaded.
        if (!m_editing) {
            const QSignalBlocker block(m_entryDay);
            m_entryDay->setDate(Clock::today());
        }
        activated();
    } else if (event->type() == QEvent::WindowActivate &&
               !qobject_cast<QMdiSubWindow *>(parentWidget())) {
        activated();
    }
    return QWidget::event(event);
}

bool CashWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks on the firm box are always swallowed; they open the picker only while editing.
    if (watched == m_firm && event->type() == QEvent::MouseButtonPress) {
        if (m_editing)
            pickFirm();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in any search field runs the search instead of moving on.
            if (watched == m_sAccount->lineEdit() || watched == m_sMain->lineEdit() ||
                watched == m_sSub->lineEdit() || watched == m_sFirm || watched == m_sDescription) {
                searchNow();
                return true;
            }
            // The filter also keeps Enter from adding a new line to the description.
            if (watched == m_description) {
                m_save->setFocus(); // the last field leads to "Kaydet"
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CashWindow::activated()
{
    // Today's daily rows are refreshed first so the list loaded next includes them; a warning is
    // shown, and the list still loads.
    const QString warning = m_book.refreshDailyRows(Clock::today());
    if (!warning.isEmpty())
        Messages::instance().warning(Uyari, warning);
    if (!m_editing)
        refresh();
}

void CashWindow::refresh()
{
    // Lists the calendar's selected day; nothing happens while editing.
    if (!m_editing)
        load(CashBook::day(m_calendar->selectedDate()));
}

void CashWindow::showDay(const QDate &day)
{
    m_calendar->setSelectedDate(day);
    activated();
}

// Ticking the box also enables the pickers; the search uses every other field as it stands.
void CashWindow::searchRange(const QDate &from, const QDate &to)
{
    m_byDate->setChecked(true);
    m_from->setDate(from);
    m_to->setDate(to);
    searchNow();
}

void CashWindow::load(const CashBook::Selection &s)
{
    try {
        // Model and totals come from the same selection; a database error is only shown.
        m_model->load(s);
        showTotals(m_book.totals(s));
    } catch (const DbError &e) {
        Messages::instance().warning(Uyari, e.message());
    }
}

void CashWindow::showTotals(const CashBook::Totals &t)
{
    // The remaining total comes from each currency's kalan().
    m_gelirTotal->setText(totalText(t, [](const CashBook::CurrencyTotals &c) { return c.gelir; }));
    m_giderTotal->setText(totalText(t, [](const CashBook::CurrencyTotals &c) { return c.gider; }));
    m_kalanTotal->setText(
        totalText(t, [](const CashBook::CurrencyTotals &c) { return c.kalan(); }));
    // The box grows with its currencies, so a euro line beside the liras is read whole.
    for (QLineEdit *box : {m_gelirTotal, m_giderTotal, m_kalanTotal}) {
        // Width is the larger of 150 and the text's pixel width plus 16, e.g. 230 pixels of text
        // give 246.
        box->setMinimumWidth(std::max(150, box->fontMetrics().horizontalAdvance(box->text()) + 16));
        // The cursor goes to the start so the first currency is in view.
        box->setCursorPosition(0);
    }
}

void CashWindow::setEditing(bool on)
{
    m_editing = on;
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_list, m_calendar, m_searchBar, m_new, m_delete, m_transfer, m_balances,
             m_accountChoices, m_mainChoices, m_subChoices})
        w->setEnabled(!on);
    m_save->setEnabled(on);
    // "Düzenle" and "İptal" take turns in the same place.
    m_edit->setVisible(!on);
    m_cancel->setVisible(on);
    // The form is enabled only while editing; browsing only shows the clicked row.
    m_entryArea->setEnabled(on);
}

void CashWindow::rowClicked(const QModelIndex &index)
{
    // While editing, the form keeps what is being typed.
    if (!index.isValid() || m_editing)
        return;
    fillEntry(m_model->entry(index.row()));
}

void CashWindow::fillEntry(const CashBook::Entry &e)
{
    // An entry without a valid date shows today.
    m_date->setDate(e.tarih.isValid() ? e.tarih : Clock::today());
    // A name missing from a list leaves that box without a selection.
    m_account->setCurrentIndex(m_account->findText(e.hesapAdi));
    m_main->setCurrentIndex(m_main->findText(e.anaKategori));
    m_sub->setCurrentIndex(m_sub->findText(e.kategori));
    m_payment->setCurrentIndex(m_payment->findText(e.odemeSekli));
    m_firm->setText(e.firmaAdi);
    m_firmNo = e.aboneNo;
    m_description->setPlainText(e.aciklama);
    // A non-zero income selects "Gelir"; otherwise the entry counts as an expense and shows its
    // expense amount.
    const bool income = !e.gelir.isZero();
    (income ? m_income : m_expense)->setChecked(true);
    m_amount->setText((income ? e.gelir : e.gider).toDisplay());
}

void CashWindow::startNew()
{
    // Account, categories and payment type stay as the last shown entry left them.
    m_date->setDate(Clock::today());
    m_expense->setChecked(true);
    m_amount->clear();
    m_firm->clear();
    m_firmNo = 0;
    m_description->clear();
    // The refresh runs before editing starts, since refresh() does nothing while editing.
    refresh();
    // Zero marks the draft as a new entry rather than one to update.
    m_editedRow = 0;
    setEditing(true);
    m_date->setFocus();
}

void CashWindow::startEdit()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const CashBook::Entry &e = m_model->entry(current.row());
    // Daily sales rows cannot be edited here.
    if (e.isDailySales())
        return;
    fillEntry(e);
    // The row number tells save() which entry to update.
    m_editedRow = e.siraNo;
    setEditing(true);
    m_amount->setFocus();
    m_amount->selectAll();
}

void CashWindow::cancel()
{
    setEditing(false);
    refresh();
}

void CashWindow::save()
{
    CashBook::Draft d;
    d.siraNo = m_editedRow;
    d.tarih = m_date->date();
    d.hesapAdi = m_account->currentText();
    d.anaKategori = m_main->currentText();
    d.kategori = m_sub->currentText();
    d.odemeSekli = m_payment->currentText();
    d.aciklama = m_description->toPlainText();
    d.income = m_income->isChecked();
    // The amount goes on as typed; CashBook parses and checks it.
    d.amount = m_amount->text();
    d.aboneNo = m_firmNo;
    d.firmaAdi = m_firm->text();
    // Overwritten by save(); the exception path returns before it is read.
    CashBook::Check check = CashBook::Check::Saved;
    try {
        check = m_book.save(d);
    } catch (const DbError &e) {
        Messages::instance().warning(Uyari, e.message());
        return; // the entry stays open for correction
    }
    // Any result other than Saved keeps editing mode so the entry can be corrected.
    if (check != CashBook::Check::Saved) {
        Messages::instance().warning(Uyari, CashBook::message(check));
        if (check == CashBook::Check::NoAmount || check == CashBook::Check::BadAmount) {
            m_amount->setFocus();
            m_amount->selectAll();
        }
        return;
    }
    setEditing(false);
    refresh();
}

void CashWindow::remove()
{
    // A right text of "0" refuses deletion before anything else is checked.
    if (m_session.rightText(Right::DeleteCashEntry) == QStringLiteral("0")) {
        Messages::instance().warning(Uyari, QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    const QModelIndex current = m_list->currentIndex();
    // Nothing happens with an empty list or no current row.
    if (m_model->rowCount() == 0 || !current.isValid())
        return;
    const CashBook::Entry e = m_model->entry(current.row());
    // Daily sales rows cannot be deleted here.
    if (e.isDailySales())
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Kayıdı silmek istediğinize emin misiniz")))
        return;
    try {
        m_book.remove(e.siraNo);
    } catch (const DbError &err) {
        Messages::instance().warning(Uyari, err.message());
    }
    // The list reloads even after a database error.
    refresh();
}

void CashWindow::searchNow()
{
    CashBook::Criteria c;
    // Texts are trimmed; each panel's chosen list goes along with its box's text.
    c.account = m_sAccount->currentText().trimmed();
    c.accountChoices = m_accountChoices->chosen();
    c.mainCategory = m_sMain->currentText().trimmed();
    c.mainChoices = m_mainChoices->chosen();
    c.subCategory = m_sSub->currentText().trimmed();
    c.subChoices = m_subChoices->chosen();
    c.firm = m_sFirm->text().trimmed();
    c.description = m_sDescription->text().trimmed();
    c.byDate = m_byDate->isChecked();
    c.from = m_from->date();
    c.to = m_to->date();
    c.hideTransfers = m_hideTransfers->isChecked();
    // CashBook turns the criteria into a selection, which loads like any other.
    load(m_book.search(c));
}

void CashWindow::clearSearch()
{
    // The panels' lists, the date tick and the hide-transfers tick are kept.
    for (QComboBox *box : {m_sAccount, m_sMain, m_sSub})
        box->setEditText(QString());
    m_sFirm->clear();
    m_sDescription->clear();
    // Going back through activated() returns the list to the calendar's day.
    activated();
}

void CashWindow::preview()
{
    try {
        // The report covers the selection the list shows now, sorting included.
        m_book.writeReport(m_model->selection());
    } catch (const DbError &e) {
        Messages::instance().warning(Uyari, e.message());
        return;
    }
    ReportHandover::start(CashBook::ReportName);
}

void CashWindow::pickFirm()
{
    if (!m_editing)
        return;
    // Cancelling the picker leaves the firm fields as they were.
    if (const auto firm = FirmPickerDialog::pick(m_dm, this)) {
        m_firm->setText(firm->firmaAdi);
        m_firmNo = firm->aboneNo;
    }
}

void CashWindow::sortBy(int section)
{
    // Ignored while editing and for a section outside the column list.
    if (m_editing || section < 0 || section >= CashBook::columns().size())
        return;
    // One alternation shared by every column; the totals stay, the rows are the same.
    const bool ascending = m_sortAscending;
    m_sortAscending = !m_sortAscending;
    // The flag passed equals the new m_sortAscending, so each click flips the order, whichever
    // column is clicked.
    m_model->load(
        CashBook::sorted(m_model->selection(), CashBook::columns().at(section).name, !ascending));
}

void CashWindow::open(int windowId, bool reload)
{
    // Runs the window through the registry; with `reload` the day list is refreshed afterwards.
    m_windows.exec(WindowId(windowId));
    if (reload)
        refresh();
}

} // namespace zozir
