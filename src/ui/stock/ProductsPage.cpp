/*
 * Lists the product catalogue and edits one product at a time in a form beside the list. The page
 * has three modes: Browse, Adding and Editing. setMode turns the list, the search boxes and the
 * command buttons on or off to match. The list is filled from ProductCatalogue into a
 * SnapshotModel, and ProductCells formats it for display. Moving the list's cursor runs
 * showProduct, which fills the form; while editing, showProduct does nothing, so the typed values
 * stay. Saving validates the boxes in gather, writes through the catalogue, reloads the product
 * pick list and the list, and emits productsChanged, and productRenamed too when the update
 * reports a new name. The barcode boxes and column appear only when the "barkod" setting is on.
 */
#include "ProductsPage.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"
#include "shell/PickLists.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// The caption of validation warnings. Database errors use "Hata" instead.
const QString Uyari = QStringLiteral("Uyarı");

// The list's columns as the service reads them.
enum Column {
    Id,
    Barkod,
    UrunAdi,
    Fiyati,
    KdvOrani,
    SonAdet,
    StokDurumu,
    Birim,
    AlisFiyati,
    AlisKdvsi,
    BosUrun,
    KoliAdet,
    ColumnCount
};

// Prices shown as amounts, numbers to the right.
class ProductCells : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The proxy only changes presentation: sorting, rows and ids stay as the catalogue gave them.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int c = index.column();
        const bool amount = c == Fiyati || c == AlisFiyati || c == AlisKdvsi;
        const bool number = amount || c == KdvOrani || c == SonAdet || c == StokDurumu;
        // Both amounts and other numbers are right-aligned.
        if (role == Qt::TextAlignmentRole && number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DisplayRole && amount) {
            const QVariant v = QIdentityProxyModel::data(index, role);
            // A null amount stays blank rather than showing as a zero amount.
            return v.isNull() ? QVariant() : QVariant(Money::displayOf(v));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QValidator *pattern(const char *regex, QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(regex)), parent);
}

// A percentage or another stored number as typed in a box: "18", "0,5".
QString plainNumber(double v)
{
    return Money::fromDouble(v).toPlain();
}

} // namespace

ProductsPage::ProductsPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_catalogue(dm.db()),
      m_products(new SnapshotModel(this))
{
    // Search.
    auto *search = new QHBoxLayout;
    m_barcodeSearchCaption = new QLabel(QStringLiteral("Barkod No / Ürün No"), this);
    m_barcodeSearch = new QLineEdit(this);
    m_barcodeSearch->setObjectName(QStringLiteral("barkodAra"));
    m_barcodeSearch->setMaxLength(ProductCatalogue::barcodeWidth());
    connect(m_barcodeSearch, &QLineEdit::returnPressed, this, &ProductsPage::searchBarcode);
    m_barcodeSearchCaption->setBuddy(m_barcodeSearch);
    auto *nameCaption = new QLabel(QStringLiteral("Aranacak Ürün Adı"), this);
    m_nameSearch = new QLineEdit(this);
    m_nameSearch->setObjectName(QStringLiteral("urunAra"));
    connect(m_nameSearch, &QLineEdit::textChanged, this, &ProductsPage::searchName);
    nameCaption->setBuddy(m_nameSearch);
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // Every command button is also kept by its object name, so setMode and save can look
        // buttons up.
        m_buttons.insert(QLatin1String(name), b);
        return b;
    };
    m_clear = button(QStringLiteral("Temizle"), "temizle");
    m_refresh = button(QStringLiteral("Yenile"), "yenile");
    connect(m_clear, &QPushButton::clicked, this, [this] { showAll(); });
    // Refresh drops any search and keeps the current product selected when it is still listed.
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        m_search = 0;
        reload(currentId());
    });
    // The search boxes are at least 14 digit widths wide, and the form is at most three times that
    // wide.
    const int boxWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14;
    m_barcodeSearch->setMinimumWidth(boxWidth);
    m_nameSearch->setMinimumWidth(boxWidth);
    search->addWidget(m_barcodeSearchCaption);
    search->addWidget(m_barcodeSearch, 1);
    search->addWidget(nameCaption);
    search->addWidget(m_nameSearch, 2);
    search->addWidget(m_clear);
    search->addWidget(m_refresh);

    // The list.
    auto *cells = new ProductCells(this);
    cells->setSourceModel(m_products);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("urunler"));
    m_list->setModel(cells);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    new ColumnFit(m_list);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showProduct(); });

    // The product's boxes.
    auto *group = new QGroupBox(this);
    m_fields = group;
    auto *form = new QGridLayout(group);
    int row = 0;
    // row counts up as fields are added, so each field takes the next grid row in call order. The
    // event filter routes Enter to eventFilter while editing.
    auto field = [&](const QString &caption, QWidget *box, const char *name) {
        box->setObjectName(QLatin1String(name));
        auto *label = fieldCaption(caption, group);
        label->setBuddy(box);
        form->addWidget(label, row, 0);
        form->addWidget(box, row, 1);
        box->installEventFilter(this);
        ++row;
        return label;
    };
    auto lineEdit = [&](int maxLength, QValidator *validator) {
        auto *e = new QLineEdit(group);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        // The validators are created with the page as parent and moved to their box here, so each
        // is deleted with its own box.
        validator->setParent(e);
        e->setValidator(validator);
        return e;
    };
    // The quotes cannot be typed into a barcode or a name.
    m_barcode = lineEdit(ProductCatalogue::barcodeWidth(), pattern("[^\"']*", this));
    m_barcodeCaption = field(QStringLiteral("Barkod No"), m_barcode, "barkod");
    m_name = lineEdit(ProductCatalogue::nameWidth(), pattern("[^\"']*", this));
    field(QStringLiteral("Ürün Adı"), m_name, "urunAdi");
    // Prices: digits, the decimal comma and blanks (Backspace always works).
    m_price = lineEdit(20, pattern("[0-9, ]*", this));
    field(QStringLiteral("Kdv'li S. Fiyatı"), m_price, "fiyati");
    m_purchasePrice = lineEdit(20, pattern("[0-9, ]*", this));
    field(QStringLiteral("Kdvsiz A. Fiyatı"), m_purchasePrice, "alisFiyati");
    // Allows at most one decimal comma, such as "0,5". gather checks the range 0 to 100.
    m_vat = lineEdit(6, pattern("[0-9]*,?[0-9]*", this));
    field(QStringLiteral("Kdv %"), m_vat, "kdvOrani");
    m_unit = new QComboBox(group);
    field(QStringLiteral("Birim"), m_unit, "birim");
    m_alarm = lineEdit(6, pattern("[0-9]*", this));
    field(QStringLiteral("Alarm"), m_alarm, "alarm");
    m_empty = new QComboBox(group);
    field(QStringLiteral("Boş Ürün"), m_empty, "bosUrun");
    // Checks the chosen empty product against the name while editing. fillBoxes raises m_filling
    // so that filling the form does not trigger this check.
    connect(m_empty, &QComboBox::currentIndexChanged, this, &ProductsPage::emptyChosen);
    m_case = lineEdit(6, pattern("[0-9]*", this));
    field(QStringLiteral("Koli Adet"), m_case, "koliAdet");
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    // Commands.
    auto *commands = new QHBoxLayout;
    const struct
    {
        const char *caption;
        const char *name;
        void (ProductsPage::*action)();
    } list[] = {{"Yeni Ekle", "yeniEkle", &ProductsPage::startAdd},
                {"Düzenle", "duzenle", &ProductsPage::startEdit},
                {"Kaydet", "kaydet", nullptr},
                {"İptal", "iptal", &ProductsPage::cancel},
                {"Sil", "sil", &ProductsPage::remove},
                {"Rapor Al", "raporAl", &ProductsPage::report}};
    for (const auto &c : list) {
        QPushButton *b = button(QString::fromUtf8(c.caption), c.name);
        if (c.action)
            connect(b, &QPushButton::clicked, this, c.action);
        commands->addWidget(b);
    }
    connect(m_buttons.value(QStringLiteral("kaydet")), &QPushButton::clicked, this,
            [this] { save(); });
    commands->addStretch(1);

    // Enter and Tab walk the boxes in their order, then to "Kaydet".
    QWidget *previous = m_barcode;
    // The list starts at the barcode box even when that box is hidden.
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_price),
                       static_cast<QWidget *>(m_purchasePrice), static_cast<QWidget *>(m_vat),
                       static_cast<QWidget *>(m_unit), static_cast<QWidget *>(m_alarm),
                       static_cast<QWidget *>(m_empty), static_cast<QWidget *>(m_case),
                       static_cast<QWidget *>(m_buttons.value(QStringLiteral("kaydet")))}) {
        setTabOrder(previous, w);
        previous = w;
    }

    auto *middle = new QHBoxLayout;
    group->setMaximumWidth(boxWidth * 3);
    middle->addWidget(m_list, 1);
    middle->addWidget(group);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(middle, 1);
    layout->addLayout(commands);

    // The pick lists are read before reload, because showProduct's fillBoxes needs m_unitView and
    // m_emptyView.
    refillLists();
    applyBarcodeSetting();
    reload();
    setMode(Mode::Browse);
}

void ProductsPage::activated()
{
    applyBarcodeSetting();
    // The search is reset on each activation, and the product current before stays selected when
    // it is still listed.
    showAll(currentId());
}

void ProductsPage::applyBarcodeSetting()
{
    try {
        // A failed read of the setting hides every barcode element.
        m_barcodeOn = Flags::on(m_dm.setting(QStringLiteral("barkod")));
    } catch (const DbError &) {
        m_barcodeOn = false;
    }
    for (QWidget *w :
         {static_cast<QWidget *>(m_barcodeCaption), static_cast<QWidget *>(m_barcode),
          static_cast<QWidget *>(m_barcodeSearchCaption), static_cast<QWidget *>(m_barcodeSearch)})
        w->setVisible(m_barcodeOn);
    // The column is hidden here and again on every reload, because reload resets column visibility
    // from its titles.
    m_list->setColumnHidden(Barkod, !m_barcodeOn);
}

void ProductsPage::refillLists()
{
    PickLists &lists = PickLists::of(m_dm);
    // Each box is given a leading empty entry. The returned views let fillBoxes add an extra entry
    // for a stored value that is missing from the list.
    m_unitView = PickLists::show(m_unit, lists.fresh(PickLists::List::Units), {QString()});
    m_emptyView = PickLists::show(
        m_empty, lists.fresh(PickLists::List::Products, {PickLists::Order::ByName, true}),
        {QString()});
}

qint64 ProductsPage::currentId() const
{
    const QModelIndex i = m_list->currentIndex();
    // The id is read from the source model, because the proxy keeps row numbers unchanged. -1
    // means no current row.
    return i.isValid() ? m_products->value(i.row(), QStringLiteral("id")).toLongLong() : -1;
}

void ProductsPage::reload(qint64 selectId)
{
    try {
        // 1 is the barcode search, 2 is the name-prefix search, and anything else lists every
        // product.
        switch (m_search) {
        case 1:
            m_catalogue.byBarcode(m_barcodeSearch->text(), *m_products);
            break;
        case 2:
            m_catalogue.byNamePrefix(m_nameSearch->text(), *m_products);
            break;
        default:
            m_catalogue.all(*m_products);
        }
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        m_products->clear();
    }
    // Columns with an empty title stay loaded but hidden: the id, purchase price, purchase VAT,
    // empty product and case count.
    static const char *titles[ColumnCount] = {
        "",      "Barkod No", "Ürün Adı", "S.Fiyatı", "Kdv %", "Alarm", "Stok Durumu",
        "Birim", "",          "",         "",         ""};
    for (int c = 0; c < m_products->columnCount() && c < ColumnCount; ++c) {
        m_products->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titles[c]));
        m_list->setColumnHidden(c, titles[c][0] == '\0' || (c == Barkod && !m_barcodeOn));
    }
    selectRow(selectId);
    // Reapplied so that Düzenle and Sil follow whether a row is current after the reload.
    setMode(m_mode);
}

void ProductsPage::selectRow(qint64 id)
{
    // The product with the given id becomes current; if it is gone, row 0 does; an empty list
    // leaves no current row.
    int row = m_products->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_products->rowCount(); ++r)
        if (m_products->value(r, QStringLiteral("id")).toLongLong() == id) {
            row = r;
            break;
        }
    if (row >= 0)
        m_list->setCurrentIndex(m_list->model()->index(row, UrunAdi));
    else
        m_list->setCurrentIndex({});
    // Called directly so the boxes show the fresh data even when the current row did not change.
    showProduct();
}

void ProductsPage::searchBarcode()
{
    m_search = 1;
    reload();
}

void ProductsPage::searchName(const QString &text)
{
    Q_UNUSED(text);
    m_search = 2;
    reload();
}

void ProductsPage::showAll(qint64 selectId)
{
    {
        // Blocked so that clearing the name box does not run searchName and switch back to a name
        // search. The barcode box only searches on Enter, so clearing it is harmless.
        const QSignalBlocker block(m_nameSearch);
        m_nameSearch->clear();
    }
    m_barcodeSearch->clear();
    m_search = 0;
    reload(selectId);
}

void ProductsPage::fillBoxes(const ProductCatalogue::Product &p)
{
    m_filling = true;
    // A name or barcode stored longer than a new one may be is shown whole, so keeping it
    // never cuts it.
    m_barcode->setMaxLength(std::max(ProductCatalogue::barcodeWidth(), int(p.barkod.size())));
    m_barcode->setText(p.barkod);
    m_name->setMaxLength(std::max(ProductCatalogue::nameWidth(), int(p.urunAdi.size())));
    m_name->setText(p.urunAdi);
    // A negative id marks an unsaved product, and its number boxes are left blank rather than
    // showing zeros.
    m_price->setText(p.id < 0 ? QString() : p.fiyati.toPlain());
    m_purchasePrice->setText(p.id < 0 ? QString() : p.alisFiyati.toPlain());
    m_vat->setText(p.id < 0 ? QString() : plainNumber(p.kdvOrani));
    m_alarm->setText(p.id < 0 ? QString() : QString::number(p.sonAdet));
    // A missing case count leaves the box empty.
    m_case->setText(p.koliAdet ? QString::number(*p.koliAdet) : QString());
    // A stored value the list no longer offers stays visible.
    const std::pair<QComboBox *, PickListView *> boxes[] = {{m_unit, m_unitView},
                                                            {m_empty, m_emptyView}};
    const QString texts[] = {p.birim, p.bosUrun};
    for (int i = 0; i < 2; ++i) {
        auto [box, view] = boxes[i];
        // Any extra entry from the previous product is dropped first. A missing stored text then
        // becomes the one extra entry, taken as the box's last item.
        view->setExtra({});
        int at = box->findText(texts[i]);
        if (at < 0 && !texts[i].isEmpty()) {
            view->setExtra({texts[i]});
            at = box->count() - 1;
        }
        // An empty or missing text falls back to the first entry.
        box->setCurrentIndex(std::max(at, 0));
    }
    m_filling = false;
}

void ProductsPage::showProduct()
{
    // While editing, moving the list's cursor must not overwrite the typed values.
    if (editing())
        return;
    std::optional<ProductCatalogue::Product> p;
    const qint64 id = currentId();
    try {
        if (id >= 0)
            p = m_catalogue.product(id);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    // A missing product, or a failed read, fills the boxes from a default Product.
    fillBoxes(p.value_or(ProductCatalogue::Product{}));
    setMode(m_mode);
}

void ProductsPage::setMode(Mode mode)
{
    m_mode = mode;
    // Both Adding and Editing count as editing. The form is enabled only in those modes, and the
    // list and searches only in Browse.
    const bool edit = mode != Mode::Browse;
    const bool has = currentId() >= 0;
    m_list->setEnabled(!edit);
    for (QWidget *w :
         {static_cast<QWidget *>(m_barcodeSearch), static_cast<QWidget *>(m_nameSearch),
          static_cast<QWidget *>(m_clear), static_cast<QWidget *>(m_refresh)})
        w->setEnabled(!edit);
    m_fields->setEnabled(edit);
    m_buttons.value(QStringLiteral("yeniEkle"))->setEnabled(!edit);
    m_buttons.value(QStringLiteral("duzenle"))->setEnabled(!edit && has);
    m_buttons.value(QStringLiteral("sil"))->setEnabled(!edit && has);
    m_buttons.value(QStringLiteral("kaydet"))->setEnabled(edit);
    m_buttons.value(QStringLiteral("iptal"))->setEnabled(edit);
}

void ProductsPage::startAdd()
{
    if (editing())
        return;
    // The unit and product lists are read again so that entries added elsewhere are offered.
    refillLists();
    m_editId = -1;
    m_oldName.clear();
    fillBoxes(ProductCatalogue::Product{});
    setMode(Mode::Adding);
    (m_barcodeOn ? m_barcode : m_name)->setFocus();
}

void ProductsPage::startEdit()
{
    const qint64 id = currentId();
    if (editing() || id < 0)
        return;
    refillLists();
    // Re-reads the product before editing starts, because showProduct does nothing once the mode
    // is Editing. m_oldName records the name as stored.
    showProduct();
    m_editId = id;
    m_oldName = m_name->text();
    setMode(Mode::Editing);
    (m_barcodeOn ? m_barcode : m_name)->setFocus();
}

void ProductsPage::cancel()
{
    m_editId = -1;
    m_oldName.clear();
    // The mode is set directly, not through setMode, so that showProduct stops skipping.
    // showProduct then restores the stored values and applies setMode(Browse).
    m_mode = Mode::Browse;
    showProduct();
}

void ProductsPage::emptyChosen()
{
    if (m_filling || !editing())
        return;
    // On refusal the choice goes back to the first entry. The blocker keeps that reset from
    // running this check again.
    if (ProductCatalogue::refuseOwnEmpty(m_name->text(), m_empty->currentText())) {
        const QSignalBlocker block(m_empty);
        m_empty->setCurrentIndex(0);
    }
}

void ProductsPage::checkBarcodeThenMoveOn()
{
    try {
        // m_editId lets the check ignore the product's own barcode when editing. A failed check
        // still moves the focus on.
        m_catalogue.warnDuplicateBarcode(m_barcode->text(), m_editId);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    focusNextChild();
}

bool ProductsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the form acts like Tab only while editing. Leaving the barcode or name box also
        // runs the duplicate-barcode check. The key is consumed so no button receives it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editing()) {
            if (watched == m_barcode || watched == m_name)
                checkBarcodeThenMoveOn();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<ProductCatalogue::Product> ProductsPage::gather()
{
    // Warns, selects the offending box and returns an empty optional, so one refused box stops the
    // save.
    auto refuse = [](QLineEdit *box, const QString &text) {
        Messages::instance().warning(Uyari, text);
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    };
    ProductCatalogue::Product p;
    p.id = m_editId;
    p.barkod = m_barcode->text().trimmed();
    p.urunAdi = m_name->text().trimmed();
    const std::pair<QLineEdit *, Money *> prices[] = {{m_price, &p.fiyati},
                                                      {m_purchasePrice, &p.alisFiyati}};
    const QString priceCaptions[] = {QStringLiteral("Kdv'li S. Fiyatı"),
                                     QStringLiteral("Kdvsiz A. Fiyatı")};
    for (int i = 0; i < 2; ++i) {
        const auto [box, into] = prices[i];
        // An empty box is skipped and leaves the Product's default for that field.
        if (box->text().trimmed().isEmpty())
            continue;
        QString why;
        const std::optional<Money> m = Limits::parseAmount(box->text(), &why);
        if (!m)
            return refuse(box, priceCaptions[i] + QStringLiteral(": ") + why);
        *into = *m;
    }
    if (!m_vat->text().trimmed().isEmpty()) {
        bool ok = false;
        const Money vat = Money::parse(m_vat->text(), &ok);
        // Example: "18" and "0,5" pass, while "120" or a text that does not parse is refused.
        if (!ok || vat < Money() || vat > Money::lira(100))
            return refuse(m_vat, QStringLiteral("Kdv % 0 ile 100 arasında bir sayı olmalıdır."));
        p.kdvOrani = vat.toDouble();
    }
    p.birim = m_unit->currentText();
    if (!m_alarm->text().trimmed().isEmpty()) {
        QString why;
        const std::optional<qint64> n = Limits::parseCount(m_alarm->text(), &why);
        if (!n)
            return refuse(m_alarm, QStringLiteral("Alarm: ") + why);
        p.sonAdet = *n;
    }
    if (!m_case->text().trimmed().isEmpty()) {
        QString why;
        const std::optional<qint64> n = Limits::parseCount(m_case->text(), &why);
        if (!n)
            return refuse(m_case, QStringLiteral("Koli Adet: ") + why);
        p.koliAdet = *n;
    }
    p.bosUrun = m_empty->currentText();
    return p;
}

bool ProductsPage::save()
{
    // With nothing being edited, a save counts as done.
    if (!editing())
        return true;
    const std::optional<ProductCatalogue::Product> p = gather();
    if (!p)
        return false;
    // add gives the new id. update gives the old name through oldName, and the edited id is used
    // only when update reports success.
    const bool adding = m_mode == Mode::Adding;
    qint64 id = -1;
    QString oldName;
    try {
        if (adding)
            id = m_catalogue.add(*p);
        else if (m_catalogue.update(*p, &oldName))
            id = m_editId;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return false;
    }
    // A refused write keeps the editing mode and puts the focus on the name.
    if (id < 0) {
        m_name->setFocus();
        return false;
    }
    const QString newName = p->urunAdi;
    m_editId = -1;
    m_oldName.clear();
    // Browse is set before showAll, so reload's setMode(m_mode) ends editing and showProduct fills
    // the boxes again.
    m_mode = Mode::Browse;
    PickLists::of(m_dm).reload(PickLists::List::Products);
    showAll(id); // the saved product current
    // Emitted only for a rename of an existing product whose stored name differed.
    if (!adding && !oldName.isEmpty() && oldName != newName)
        emit productRenamed(oldName, newName);
    emit productsChanged();
    return true;
}

void ProductsPage::remove()
{
    const qint64 id = currentId();
    if (editing() || id < 0)
        return;
    // Refused only when the right is explicitly "0".
    if (m_session.rightText(Right::DeleteProduct) == QLatin1String("0")) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    const int row = m_list->currentIndex().row();
    bool deleted = false;
    if (Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Ürün silinecektir.\rSilmek  istediğinize  emin misiniz ?"))) {
        try {
            deleted = m_catalogue.remove(id);
        } catch (const DbError &e) {
            Messages::instance().warning(QStringLiteral("Hata"), e.message());
        }
    }
    // The product lists follow whatever the answer; the next row takes a deleted one's place.
    PickLists::of(m_dm).reload(PickLists::List::Products);
    // Computed on the old rows, before reload replaces them. Example: with 5 rows, deleting row 2
    // selects the product that was on row 3; deleting the last row, row 4, selects row 3. When the
    // only row is deleted, next is -1, and selectRow falls back to whatever row 0 holds.
    const int next = row + 1 < m_products->rowCount() ? row + 1 : row - 1;
    reload(deleted && next >= 0 ? m_products->value(next, QStringLiteral("id")).toLongLong() : id);
    if (deleted)
        emit productsChanged();
}

void ProductsPage::report()
{
    // A false return from the viewer becomes a warning. Otherwise the viewer handles the report
    // itself.
    if (!ReportHandover::view(ProductCatalogue::stockReportTitle(),
                              ProductCatalogue::stockReportQuery(m_dm.db()),
                              ProductCatalogue::stockReportFile()))
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Rapor görüntüleyicisi bulunamadı."));
}

} // namespace zozir
