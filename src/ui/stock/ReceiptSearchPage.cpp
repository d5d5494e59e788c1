/*
 * Runs the receipt-line search and shows its results. "Ara" (search) copies the boxes into
 * m_criteria, and refresh reruns StockReceipts::search with those stored criteria and the stored
 * sort, so editing a box changes nothing until the next search. The found lines are held in a
 * ReceiptListModel, and the three totals and the printed report are built from that same in-memory
 * list rather than from a new query. A header click changes only the sort. Correcting and deleting
 * both act on the id of the current row: correcting hands the id off through a signal, and
 * deleting removes the line here and reports the stock change.
 */
#include "ReceiptSearchPage.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SortToggle.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/Session.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Title of every warning and question shown by this page.
const QString Dikkat = QStringLiteral("Dikkat");
// Shared maximum length of the delivery-note and invoice number boxes.
constexpr int NumberLength = 10;

using Column = StockReceipts::Column;

// One visible column: its caption, the StockReceipts column it shows and sorts by, and whether it
// is right-aligned as a number.
struct ListColumn
{
    const char *caption;
    Column column;
    bool number;
};
// The order here is the view's column order. Header section n maps to Columns[n], both in data()
// and in sortBy(). Column::Id has no entry, so it is neither shown nor sortable.
const ListColumn Columns[] = {
    {"İrs. Tarihi", Column::IrsaliyeTarihi, false},
    {"İrs. No", Column::IrsaliyeNo, false},
    {"Fatura No", Column::FaturaNo, false},
    {"Fat. Tarihi", Column::FaturaTarihi, false},
    {"Firma", Column::FirmaAdi, false},
    {"Ürün Adı", Column::UrunAdi, false},
    {"Miktar", Column::Sayi, true},
    {"Boş", Column::Bos, true},
    {"Alış Fiyatı", Column::AlisFiyati, true},
    {"KDV", Column::Kdv, true},
    {"Tutar", Column::Tutar, true},
};
constexpr int ColumnCount = int(std::size(Columns));

// An invalid date, such as an empty one read from storage, gives an empty cell instead of
// formatted text.
QString dateText(const QDate &d)
{
    return d.isValid() ? DateText::shortDate(d) : QString();
}

} // namespace

// The lines found, held in memory: the totals and the report are made of exactly these.
class ReceiptListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A full reset replaces the whole list on each refresh, and the view loses its current row;
    // refresh sets that row again afterwards.
    void setLines(QList<StockReceipts::Line> lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    const QList<StockReceipts::Line> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: a valid parent index has no children.
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromUtf8(Columns[section].caption);
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // index.column() stays below ColumnCount because columnCount() bounds the view, so
        // indexing Columns directly stays in range.
        const ListColumn &c = Columns[index.column()];
        // Alignment is answered before the display-role filter, so number columns are
        // right-aligned and all other roles return nothing.
        if (role == Qt::TextAlignmentRole)
            return c.number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        const StockReceipts::Line &l = m_lines.at(index.row());
        switch (c.column) {
        case Column::IrsaliyeTarihi:
            return dateText(l.irsaliyeTarihi);
        case Column::IrsaliyeNo:
            return l.irsaliyeNo;
        case Column::FaturaNo:
            return l.faturaNo;
        case Column::FaturaTarihi:
            return dateText(l.faturaTarihi);
        case Column::FirmaAdi:
            return l.firmaAdi;
        case Column::UrunAdi:
            return l.urunAdi;
        // Counts and VAT rate are shown as plain numbers; the purchase price and the amount go
        // through the Money display format.
        case Column::Sayi:
            return QString::number(l.sayi);
        case Column::Bos:
            return QString::number(l.bos);
        case Column::AlisFiyati:
            return Money::displayOf(l.alisFiyati);
        case Column::Kdv:
            return QString::number(l.kdv);
        case Column::Tutar:
            return Money::displayOf(l.tutar);
        // No entry of Columns uses Id, so the view never reaches this case.
        case Column::Id:
            return l.id;
        }
        return {};
    }

private:
    QList<StockReceipts::Line> m_lines;
};

ReceiptSearchPage::ReceiptSearchPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_receipts(dm.db()),
      m_model(new ReceiptListModel(this))
{
    setObjectName(QStringLiteral("ReceiptSearchPage"));

    // Each text box runs a search when Enter is pressed, so a search can start from any box.
    auto box = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        connect(e, &QLineEdit::returnPressed, this, &ReceiptSearchPage::search);
        return e;
    };
    m_firm = box("firmaAra", 150);
    m_product = box("urunAdi", 50);
    m_irsNo = box("irsaliyeNo", NumberLength);
    m_fatNo = box("faturaNo", NumberLength);
    m_firm->setMinimumWidth(160);
    m_product->setMinimumWidth(160);
    m_irsNo->setMinimumWidth(90);
    m_fatNo->setMinimumWidth(90);

    // Both ranges start on the first day of this month and end today; a picker is used only
    // while its box is ticked.
    const QDate today = Clock::today();
    // Start of the default range. For example, on the 17th of a month the ranges run from the 1st
    // to the 17th.
    const QDate first(today.year(), today.month(), 1);
    auto picker = [](const char *name, const QDate &d) {
        auto *p = new QDateEdit(d);
        p->setObjectName(QLatin1String(name));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Pickers start disabled to match their unticked boxes. search() still reads their dates,
        // and the by-date flags decide whether those dates are used.
        p->setEnabled(false);
        return p;
    };
    m_byIrs = new QCheckBox(QStringLiteral("İrsaliye Tarihine Göre"));
    m_byIrs->setObjectName(QStringLiteral("irsaliyeTarihineGore"));
    m_irsFrom = picker("irsBaslangic", first);
    m_irsTo = picker("irsBitis", today);
    m_byFat = new QCheckBox(QStringLiteral("Fatura Tarihine Göre"));
    m_byFat->setObjectName(QStringLiteral("faturaTarihineGore"));
    m_fatFrom = picker("fatBaslangic", first);
    m_fatTo = picker("fatBitis", today);
    connect(m_byIrs, &QCheckBox::toggled, this, [this](bool on) {
        m_irsFrom->setEnabled(on);
        m_irsTo->setEnabled(on);
    });
    connect(m_byFat, &QCheckBox::toggled, this, [this](bool on) {
        m_fatFrom->setEnabled(on);
        m_fatTo->setEnabled(on);
    });

    auto button = [](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto *find = button(QStringLiteral("Ara"), "ara");
    auto *clear = button(QStringLiteral("Temizle"), "temizle");
    auto *report = button(QStringLiteral("Rapor Al"), "raporAl");
    auto *correct = button(QStringLiteral("Düzelt"), "duzelt");
    auto *remove = button(QStringLiteral("Sil"), "sil");
    connect(find, &QPushButton::clicked, this, &ReceiptSearchPage::search);
    connect(clear, &QPushButton::clicked, this, &ReceiptSearchPage::clearBoxes);
    connect(report, &QPushButton::clicked, this, &ReceiptSearchPage::printList);
    connect(correct, &QPushButton::clicked, this, &ReceiptSearchPage::correctCurrent);
    connect(remove, &QPushButton::clicked, this, &ReceiptSearchPage::removeCurrent);

    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("sonuclar"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    // Row height follows the font, with 8 pixels of padding.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(true);
    // The clicked section index goes straight to sortBy, which maps it through Columns.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ReceiptSearchPage::sortBy);
    new ColumnFit(m_list);

    auto amount = [](const char *name) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(name));
        // The totals can be selected with the mouse, so they can be copied.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_net = amount("tutar");
    m_kdv = amount("kdvToplam");
    m_total = amount("toplam");

    auto *criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Firma Ara")), 0, 0);
    criteria->addWidget(m_firm, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Ürün Adı")), 0, 2);
    criteria->addWidget(m_product, 0, 3);
    criteria->addWidget(new QLabel(QStringLiteral("İrsaliye No")), 1, 0);
    criteria->addWidget(m_irsNo, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Fatura No")), 1, 2);
    criteria->addWidget(m_fatNo, 1, 3);
    criteria->addWidget(m_byIrs, 0, 4);
    criteria->addWidget(m_irsFrom, 0, 5);
    criteria->addWidget(m_irsTo, 0, 6);
    criteria->addWidget(m_byFat, 1, 4);
    criteria->addWidget(m_fatFrom, 1, 5);
    criteria->addWidget(m_fatTo, 1, 6);
    criteria->addWidget(find, 0, 7);
    criteria->addWidget(clear, 1, 7);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(report);
    bottom->addWidget(correct);
    bottom->addWidget(remove);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Tutar :")));
    bottom->addWidget(m_net);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("Kdv :")));
    bottom->addWidget(m_kdv);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("Toplam :")));
    bottom->addWidget(m_total);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
}

const QList<StockReceipts::Line> &ReceiptSearchPage::lines() const
{
    return m_model->lines();
}

void ReceiptSearchPage::activated()
{
    refresh();
}

void ReceiptSearchPage::refresh()
{
    // The current line's id is remembered before the reload, so the same line can be selected
    // again; 0 when no row is current.
    const int keep = currentId();
    QList<StockReceipts::Line> found;
    try {
        found = m_receipts.search(m_criteria, m_sort);
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    // Totals are taken from the found lines before they move into the model, so they cover exactly
    // what is listed.
    const StockReceipts::Totals t = StockReceipts::totals(found);
    m_model->setLines(std::move(found));
    m_net->setText(t.net.toPlain());
    m_kdv->setText(t.kdv.toPlain());
    m_total->setText(t.total.toPlain());
    // Default to the first row. If the remembered id is still listed, its row is used instead. A
    // deleted or filtered-out line therefore falls back to row 0.
    int row = m_model->rowCount() > 0 ? 0 : -1;
    // With keep 0 (no row was current) the loop is skipped.
    for (int r = 0; keep > 0 && r < m_model->rowCount(); ++r)
        if (m_model->lines().at(r).id == keep) {
            row = r;
            break;
        }
    if (row >= 0)
        m_list->setCurrentIndex(m_model->index(row, 0));
}

void ReceiptSearchPage::searchInvoice(const QString &faturaNo)
{
    // Only the delivery-note box is cleared. The firm, product and date settings left in place
    // still narrow this search.
    m_fatNo->setText(faturaNo);
    m_irsNo->clear();
    search();
}

void ReceiptSearchPage::search()
{
    m_criteria.firmaAdi = m_firm->text().trimmed();
    m_criteria.urunAdi = m_product->text().trimmed();
    m_criteria.irsaliyeNo = m_irsNo->text().trimmed();
    m_criteria.faturaNo = m_fatNo->text().trimmed();
    m_criteria.byIrsaliyeTarihi = m_byIrs->isChecked();
    m_criteria.irsaliyeFrom = m_irsFrom->date();
    m_criteria.irsaliyeTo = m_irsTo->date();
    m_criteria.byFaturaTarihi = m_byFat->isChecked();
    m_criteria.faturaFrom = m_fatFrom->date();
    m_criteria.faturaTo = m_fatTo->date();
    // Each new search drops any column sort chosen before and returns to the default order.
    m_sort = StockReceipts::Sort();
    refresh();
}

void ReceiptSearchPage::clearBoxes()
{
    // Only the text boxes are emptied. The date ticks, the pickers and the stored criteria stay,
    // so refresh repeats the last search until "Ara" is pressed.
    for (QLineEdit *e : {m_firm, m_product, m_irsNo, m_fatNo})
        e->clear();
}

void ReceiptSearchPage::sortBy(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // The column comes from Columns. The direction is whatever SortToggle::next returns, and it is
    // not tied to the column clicked.
    m_sort = {Columns[column].column, SortToggle::next()};
    refresh();
}

void ReceiptSearchPage::printList()
{
    QString report;
    try {
        // The report is made from the lines now in the model, not from a new query, so it matches
        // the screen and the totals.
        report = m_receipts.reportSelection(m_model->lines());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

int ReceiptSearchPage::currentId() const
{
    const QModelIndex at = m_list->currentIndex();
    // An index past the model's rows, possible right after a reset, counts as no selection.
    if (!at.isValid() || at.row() >= m_model->rowCount())
        return 0;
    return int(m_model->lines().at(at.row()).id);
}

void ReceiptSearchPage::correctCurrent()
{
    const int id = currentId();
    // Nothing is requested when no row is current.
    if (id > 0)
        emit correctRequested(id);
}

void ReceiptSearchPage::removeCurrent()
{
    // Refused only when the right is explicitly "0".
    if (m_session.rightText(Right::DeleteStock) == QLatin1String("0")) {
        Messages::instance().warning(Dikkat, QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    const int id = currentId();
    // No current row: return quietly, after the right check but before the question.
    if (id <= 0)
        return;
    if (!Messages::instance().question(Dikkat,
                                       QStringLiteral("Kayıt  silinecektir.\r"
                                                      "Silmek  istediğinize  emin misiniz ?")))
        return;
    try {
        // The line is removed first. refresh then cannot find its id and selects the first row.
        m_receipts.remove(id);
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    refresh();
    // Emitted only after a successful delete and the reload, so listeners see the new stock.
    emit stockChanged();
}

void ReceiptSearchPage::showDbError(const QString &message)
{
    Messages::instance().warning(Dikkat, message);
}

} // namespace zozir
