/*
 * Records incoming stock from delivery notes and invoices. The left column lists products with
 * their central stock. The middle holds a document header (firm, numbers, dates), a panel for one
 * product line, the grid of pending lines and the grid of saved receipt lines. "Yeni" empties the
 * pending lines and enters entry mode; "Yeni Ürün" and "Ekle" add drafted lines to the pending
 * list; "Kaydet" hands the header and any drafted panel line to StockReceipts. "Düzelt" takes a
 * saved line back into m_old, so that "İptal" can restore it. Every read and write goes through
 * m_receipts, and m_entering decides which controls are enabled.
 */
#include "ReceiptEntryPage.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "shell/GeneralSettings.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "subscribers/FirmPickerDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Title for database error warnings, the delete-right refusal and the delete confirmation.
const QString Dikkat = QStringLiteral("Dikkat");
// `dolum` keeps delivery-note and invoice numbers of up to ten characters.
constexpr int NumberLength = 10;
// Upper limit on the firm box's text length, applied through box().
constexpr int FirmLength = 150;

// Builds a read-only table with one column per caption, whole-row single selection and a hidden
// row header. Rows are the font height plus 8 pixels tall, so a 16-pixel font gives 24-pixel rows.
// The last column stretches to the table's width.
QTableWidget *grid(const char *name, const QStringList &captions)
{
    auto *g = new QTableWidget(0, int(captions.size()));
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The columns as wide as the rows just written and their captions.
void fitColumns(QTableWidget *g)
{
    g->resizeColumnsToContents();
}

// Number cells are right-aligned; counts, prices, KDV and totals are all written with number set
// to true.
QTableWidgetItem *cell(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Auto-default is turned off, so the button never becomes a default button that a Return press
// would click. Return is handled by eventFilter instead.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A maxLength of 0 or less leaves Qt's own length limit in place.
QLineEdit *box(const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// An invalid date, such as an invoice date never filled in, gives empty text instead of a
// formatted date.
QString dateText(const QDate &d)
{
    return d.isValid() ? DateText::shortDate(d) : QString();
}

} // namespace

// Builds all widgets and layouts, with m_receipts working on dm's database. The closing
// setEntering(false) starts the page in browse state, with the header disabled and the line panel
// hidden.
ReceiptEntryPage::ReceiptEntryPage(Database &dm, Session &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_receipts(dm.db())
{
    setObjectName(QStringLiteral("ReceiptEntryPage"));

    // Left: the products with their central stock.
    m_productSearch = box("aranacakUrun");
    // The product list is read again on every keystroke in the search box.
    connect(m_productSearch, &QLineEdit::textChanged, this, &ReceiptEntryPage::reloadProducts);
    m_products =
        grid("urunler", {QStringLiteral("Ürün"), QStringLiteral("Stok"), QStringLiteral("Birim")});
    // Moving to another row copies that row's Stok cell into the central stock label.
    connect(m_products, &QTableWidget::currentCellChanged, this,
            &ReceiptEntryPage::showCentralStock);
    m_centralStock = new QLabel;
    m_centralStock->setObjectName(QStringLiteral("merkezDepoStok"));
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Aranacak Ürün")));
    left->addWidget(m_productSearch);
    left->addWidget(m_products, 1);
    left->addWidget(new QLabel(QStringLiteral("Merkez Depo Stok Durumu")));
    left->addWidget(m_centralStock);

    // The document header.
    m_header = new QGroupBox;
    m_header->setObjectName(QStringLiteral("baslik"));
    m_firm = box("firma", FirmLength);
    m_firm->setReadOnly(true);
    m_firm->setPlaceholderText(QStringLiteral("Firma seçmek için tıklayınız"));
    // The firm box is read-only; a left click on it opens the firm picker through eventFilter.
    m_firm->installEventFilter(this);
    m_irsNo = box("irsNo", NumberLength);
    m_fatNo = box("faturaNo", NumberLength);
    // Date boxes take digits and dots only; the picker beside each writes its date text.
    const auto *dateKeys =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    // Ten characters fit a dd.MM.yyyy date.
    m_irsDate = box("irsTarihi", 10);
    m_fatDate = box("fatTarihi", 10);
    // Each date box gets the digits-and-dots validator plus a calendar picker that starts at
    // today. Every date change in the picker writes its short date text into the box. The box can
    // still be typed in, and header() reads the box text, not the picker's date.
    auto picker = [this, dateKeys](QLineEdit *text, const char *name) {
        text->setValidator(dateKeys);
        auto *p = new QDateEdit(Clock::today());
        p->setObjectName(QLatin1String(name));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The text box is the connection's context object, so the connection ends when the box is
        // destroyed.
        connect(p, &QDateEdit::dateChanged, text,
                [text](const QDate &d) { text->setText(DateText::shortDate(d)); });
        return p;
    };
    m_irsPicker = picker(m_irsDate, "irsTarihiSecici");
    m_fatPicker = picker(m_fatDate, "fatTarihiSecici");
    auto *head = new QGridLayout(m_header);
    head->addWidget(new QLabel(QStringLiteral("Firma")), 0, 0);
    head->addWidget(m_firm, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("İrs. No")), 1, 0);
    head->addWidget(m_irsNo, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("İrs. Tarihi")), 1, 2);
    auto *irsRow = new QHBoxLayout;
    irsRow->addWidget(m_irsDate);
    irsRow->addWidget(m_irsPicker);
    head->addLayout(irsRow, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Fatura No")), 2, 0);
    head->addWidget(m_fatNo, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Fat. Tarihi")), 2, 2);
    auto *fatRow = new QHBoxLayout;
    fatRow->addWidget(m_fatDate);
    fatRow->addWidget(m_fatPicker);
    head->addLayout(fatRow, 2, 3);

    // Columns match the five cells that reloadPending writes.
    m_pending = grid("bekleyenler",
                     {QStringLiteral("Ürün Adı"), QStringLiteral("Miktar"), QStringLiteral("Boş"),
                      QStringLiteral("Alış Fiyatı"), QStringLiteral("KDV")});

    // The line panel.
    m_panel = new QGroupBox;
    m_panel->setObjectName(QStringLiteral("satirPaneli"));
    m_lineProduct = new QComboBox;
    m_lineProduct->setObjectName(QStringLiteral("urunAdi"));
    m_lineProduct->setMinimumWidth(200);
    PickLists::show(m_lineProduct, PickLists::of(m_dm).model(PickLists::List::Products),
                    {QString()});
    // The filter looks the product up when this combo loses focus and turns Return into a move to
    // the next box.
    m_lineProduct->installEventFilter(this);
    // Choosing an entry from the list fills price and KDV, just as leaving the combo does.
    connect(m_lineProduct, &QComboBox::textActivated, this, &ReceiptEntryPage::productLeft);
    m_lineBarcode = box("barkod", 30);
    m_lineBarcode->installEventFilter(this);
    m_lineQty = box("miktari", 7);
    m_lineEmpty = box("bos", 7);
    m_linePrice = box("kdvsizFiyati", 20);
    m_lineKdv = box("kdv", 3);
    // Quantity and empties accept an optional leading minus sign; whether a negative count is
    // accepted is up to Limits::parseCount.
    const auto *whole =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    // Allows digits, dots, commas and spaces, so grouped amounts can be typed; Limits::parseAmount
    // decides what the text means.
    const auto *amount =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9., ]*")), this);
    m_lineQty->setValidator(whole);
    m_lineEmpty->setValidator(whole);
    m_linePrice->setValidator(amount);
    // KDV takes digits only; draft reads it with toInt, so an empty box gives 0.
    m_lineKdv->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Return or Enter in any of these boxes moves focus to the next box instead of reaching a
    // button.
    for (QLineEdit *e :
         {m_irsNo, m_irsDate, m_fatNo, m_fatDate, m_lineQty, m_lineEmpty, m_linePrice, m_lineKdv})
        e->installEventFilter(this);
    m_add = button(QStringLiteral("Ekle"), "ekle");
    m_dropLine = button(QStringLiteral("İptal"), "satirIptal");
    m_removeLine = button(QStringLiteral("Listeden Sil"), "listedenSil");
    connect(m_add, &QPushButton::clicked, this, &ReceiptEntryPage::addLine);
    connect(m_dropLine, &QPushButton::clicked, this, &ReceiptEntryPage::dropLine);
    connect(m_removeLine, &QPushButton::clicked, this, &ReceiptEntryPage::removeLine);
    auto *panel = new QFormLayout(m_panel);
    panel->addRow(QStringLiteral("Ürün Adı"), m_lineProduct);
    m_barcodeLabel = new QLabel(QStringLiteral("Barkod No"));
    panel->addRow(m_barcodeLabel, m_lineBarcode);
    panel->addRow(QStringLiteral("Miktarı"), m_lineQty);
    panel->addRow(QStringLiteral("Boş"), m_lineEmpty);
    panel->addRow(QStringLiteral("Kdv'siz Fiyatı "), m_linePrice);
    panel->addRow(QStringLiteral("Kdv %"), m_lineKdv);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(m_add);
    panelButtons->addWidget(m_dropLine);
    panelButtons->addWidget(m_removeLine);
    panel->addRow(panelButtons);
    // The panel stays hidden until "Yeni Ürün" opens it during an entry.
    m_panel->hide();

    m_new = button(QStringLiteral("Yeni"), "yeni");
    m_newLine = button(QStringLiteral("Yeni Ürün"), "yeniUrun");
    m_save = button(QStringLiteral("Kaydet"), "kaydet");
    m_cancel = button(QStringLiteral("İptal"), "iptal");
    m_correct = button(QStringLiteral("Düzelt"), "duzelt");
    m_delete = button(QStringLiteral("Sil"), "sil");
    connect(m_new, &QPushButton::clicked, this, &ReceiptEntryPage::startNew);
    connect(m_newLine, &QPushButton::clicked, this, &ReceiptEntryPage::startLine);
    connect(m_save, &QPushButton::clicked, this, &ReceiptEntryPage::save);
    connect(m_cancel, &QPushButton::clicked, this, &ReceiptEntryPage::cancel);
    connect(m_correct, &QPushButton::clicked, this, &ReceiptEntryPage::correctCurrent);
    connect(m_delete, &QPushButton::clicked, this, &ReceiptEntryPage::removeCurrent);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_newLine, m_save, m_cancel, m_correct, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);

    // Column 0 of each row also carries the receipt line's id, which "Düzelt" and "Sil" read back.
    m_saved =
        grid("dolumlar",
             {QStringLiteral("İrs. Tarihi"), QStringLiteral("İrs. No"), QStringLiteral("Fatura No"),
              QStringLiteral("Fat. Tarihi"), QStringLiteral("Firma"), QStringLiteral("Ürün Adı"),
              QStringLiteral("Miktar"), QStringLiteral("Boş"), QStringLiteral("Alış Fiyatı"),
              QStringLiteral("KDV"), QStringLiteral("Tutar")});

    auto *entry = new QHBoxLayout;
    entry->addWidget(m_pending, 1);
    entry->addWidget(m_panel);
    auto *middle = new QVBoxLayout;
    middle->addWidget(m_header);
    middle->addLayout(entry, 1);
    middle->addLayout(buttons);
    middle->addWidget(m_saved, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(middle, 3);

    setEntering(false);
}

// A failure while reading the barcode setting is reported, but the lists are still refreshed. The
// products pick list is marked fresh before the grids are refilled.
void ReceiptEntryPage::activated()
{
    try {
        const bool barcode = GeneralSettings(m_dm).load().barcode;
        m_barcodeLabel->setVisible(barcode);
        m_lineBarcode->setVisible(barcode);
    } catch (const DbError &e) {
        showDbError(e.message());
    }
    PickLists::of(m_dm).fresh(PickLists::List::Products);
    reloadProducts();
    reloadPending();
    reloadSaved();
}

// While entering, the header and the save, cancel and new-line buttons are enabled, and new,
// correct, delete and the product list are disabled. Leaving entry mode also hides the line panel.
void ReceiptEntryPage::setEntering(bool on)
{
    m_entering = on;
    m_new->setEnabled(!on);
    m_correct->setEnabled(!on);
    m_delete->setEnabled(!on);
    m_save->setEnabled(on);
    m_cancel->setEnabled(on);
    m_newLine->setEnabled(on);
    m_header->setEnabled(on);
    m_products->setEnabled(!on);
    m_productSearch->setEnabled(!on);
    if (!on)
        m_panel->hide();
}

// An m_aboneNo of -1 means no firm has been picked; header() passes it on as is.
void ReceiptEntryPage::clearHeader()
{
    for (QLineEdit *e : {m_firm, m_irsNo, m_irsDate, m_fatNo, m_fatDate})
        e->clear();
    m_aboneNo = -1;
}

void ReceiptEntryPage::clearPanel()
{
    m_lineProduct->setCurrentIndex(0);
    for (QLineEdit *e : {m_lineBarcode, m_lineQty, m_lineEmpty, m_linePrice, m_lineKdv})
        e->clear();
}

// Clearing the pending lines may fail; the error is shown and the entry still opens over whatever
// lines remain.
void ReceiptEntryPage::startNew()
{
    clearHeader();
    clearPanel();
    {
        // Only the delivery-note date is written; the invoice date stays empty until chosen.
        const QSignalBlocker a(m_irsPicker), b(m_fatPicker);
        m_irsPicker->setDate(Clock::today());
        m_fatPicker->setDate(Clock::today());
    }
    m_irsDate->setText(DateText::shortDate(m_irsPicker->date()));
    // A new entry has no taken-back line, so cancel has nothing to put back.
    m_old.reset();
    try {
        m_receipts.clearPending();
    } catch (const DbError &e) {
        showDbError(e.message());
    }
    setEntering(true);
    reloadPending();
    m_irsNo->setFocus();
}

// Ignored outside an entry, even though the button is disabled then.
void ReceiptEntryPage::startLine()
{
    if (!m_entering)
        return;
    clearPanel();
    m_panel->show();
    m_lineProduct->setFocus();
}

// Copies the panel into line and classifies it. An empty product name or price gives Empty,
// meaning nothing to add. The price is parsed first, then the quantity, then empties, and the
// first failure gives Refused with the reason in why. For example, name "Su", price "12,50",
// empties left blank and KDV blank yield bos 0 and kdv 0.
ReceiptEntryPage::Draft ReceiptEntryPage::draft(StockReceipts::PendingLine *line,
                                                QString *why) const
{
    line->urunAdi = m_lineProduct->currentText().trimmed();
    const QString price = m_linePrice->text().trimmed();
    if (line->urunAdi.isEmpty() || price.isEmpty())
        return Draft::Empty;
    const auto amount = Limits::parseAmount(price, why);
    if (!amount)
        return Draft::Refused;
    line->alisFiyati = *amount;
    const auto qty = Limits::parseCount(m_lineQty->text(), why);
    if (!qty) {
        *why = QStringLiteral("Miktarı: ") + *why;
        return Draft::Refused;
    }
    line->miktar = *qty;
    line->bos = 0;
    if (!m_lineEmpty->text().trimmed().isEmpty()) {
        const auto empties = Limits::parseCount(m_lineEmpty->text(), why);
        if (!empties) {
            *why = QStringLiteral("Boş: ") + *why;
            return Draft::Refused;
        }
        line->bos = *empties;
    }
    line->kdv = m_lineKdv->text().trimmed().toInt();
    return Draft::Ready;
}

// An Empty draft returns false without a message. addPending may refuse with an empty reason, in
// which case no warning is shown. Only a successful add closes the panel; the return value is
// ignored when the button triggers this method.
bool ReceiptEntryPage::addLine()
{
    StockReceipts::PendingLine line;
    QString why;
    switch (draft(&line, &why)) {
    case Draft::Empty:
        return false;
    case Draft::Refused:
        Messages::instance().warning(QStringLiteral("Uyarı"), why);
        return false;
    case Draft::Ready:
        break;
    }
    try {
        if (!m_receipts.addPending(line, &why)) {
            if (!why.isEmpty())
                Messages::instance().warning(QStringLiteral("Uyarı"), why);
            return false;
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
    clearPanel();
    m_panel->hide();
    reloadPending();
    return true;
}

void ReceiptEntryPage::dropLine()
{
    clearPanel();
    m_panel->hide();
}

// The pending line's id comes from the UserRole data that reloadPending stores in column 0.
void ReceiptEntryPage::removeLine()
{
    const int row = m_pending->currentRow();
    if (row < 0)
        return;
    try {
        m_receipts.removePending(m_pending->item(row, 0)->data(Qt::UserRole).toLongLong());
    } catch (const DbError &) {
        // Removing a pending line that is not there any more is no error worth telling.
    }
    reloadPending();
}

// The receipt numbers are trimmed, but the firm and date texts are passed exactly as shown.
StockReceipts::Header ReceiptEntryPage::header() const
{
    return {m_aboneNo,
            m_firm->text(),
            m_irsNo->text().trimmed(),
            m_irsDate->text(),
            m_fatNo->text().trimmed(),
            m_fatDate->text()};
}

// A line still open in the panel is saved together with the pending lines when it drafts as Ready.
// An Empty panel saves the header with pending lines only. A Refused panel stops the save before
// anything is written.
void ReceiptEntryPage::save()
{
    if (!m_entering)
        return;
    const StockReceipts::Header h = header();
    StockReceipts::PendingLine line;
    QString why;
    const Draft d = draft(&line, &why);
    if (d == Draft::Refused) {
        // The header's refusals come first, as they did before the line was looked at.
        const auto first = StockReceipts::checkHeader(h);
        if (!first.message.isEmpty())
            Messages::instance().warning(first.title, first.message);
        else
            Messages::instance().warning(QStringLiteral("Uyarı"), why);
        return;
    }
    StockReceipts::SaveResult result;
    try {
        result = m_receipts.save(h, d == Draft::Ready ? std::optional(line) : std::nullopt);
    } catch (const DbError &e) {
        // The pending grid is read again before the error is shown, so it matches what
        // StockReceipts now holds.
        reloadPending();
        showDbError(e.message());
        return;
    }
    if (!result.saved) {
        reloadPending();
        Messages::instance().warning(result.title, result.message);
        return;
    }
    // After a successful save the page returns to browse state, and stock, saved lines and
    // listeners are refreshed.
    m_old.reset();
    clearHeader();
    clearPanel();
    setEntering(false);
    reloadPending();
    reloadProducts();
    reloadSaved();
    emit stockChanged();
}

// m_old, if set, is handed to StockReceipts so that the line taken back by "Düzelt" can be
// restored.
void ReceiptEntryPage::cancel()
{
    try {
        m_receipts.cancel(m_old);
    } catch (const DbError &e) {
        // The old line is kept, so a second "İptal" can still put it back.
        showDbError(e.message());
        return;
    }
    // Only a restored line changes stock, so only then are products and saved lines reread and
    // stockChanged emitted.
    const bool restored = m_old.has_value();
    m_old.reset();
    clearHeader();
    clearPanel();
    setEntering(false);
    reloadPending();
    if (restored) {
        reloadProducts();
        reloadSaved();
        emit stockChanged();
    }
}

// Refused while an entry is open, because m_old could hold only one taken-back line. The returned
// line fills the header and is kept in m_old for "İptal". An empty result leaves the page
// unchanged.
void ReceiptEntryPage::correct(int dolumId)
{
    if (m_entering) {
        Messages::instance().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Açık olan fatura girişini önce kaydediniz veya iptal ediniz."));
        return;
    }
    std::optional<StockReceipts::Line> old;
    try {
        old = m_receipts.takeBack(dolumId);
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    if (!old)
        return;
    m_old = old;
    clearHeader();
    clearPanel();
    m_firm->setText(old->firmaAdi);
    // A null subscriber number maps to -1, the same as no firm picked.
    m_aboneNo = old->aboneNo.isNull() ? -1 : old->aboneNo.toInt();
    m_irsDate->setText(dateText(old->irsaliyeTarihi));
    m_fatDate->setText(dateText(old->faturaTarihi));
    m_irsNo->setText(old->irsaliyeNo);
    m_fatNo->setText(old->faturaNo);
    setEntering(true);
    reloadPending();
    reloadProducts();
    reloadSaved();
    emit stockChanged();
}

// The id comes from column 0's UserRole data, written in reloadSaved; with no current row nothing
// happens.
void ReceiptEntryPage::correctCurrent()
{
    const int row = m_saved->currentRow();
    if (row >= 0)
        correct(m_saved->item(row, 0)->data(Qt::UserRole).toInt());
}

void ReceiptEntryPage::removeCurrent()
{
    // Refused only when the right is explicitly "0".
    if (m_session.rightText(Right::DeleteStock) == QLatin1String("0")) {
        Messages::instance().warning(Dikkat, QStringLiteral("Bölüme girme yetkiniz yok."));
        return;
    }
    const int row = m_saved->currentRow();
    if (row < 0)
        return;
    // Nothing is removed unless the question is confirmed.
    if (!Messages::instance().question(Dikkat,
                                       QStringLiteral("Kayıt  silinecektir.\r"
                                                      "Silmek  istediğinize  emin misiniz ?")))
        return;
    try {
        m_receipts.remove(m_saved->item(row, 0)->data(Qt::UserRole).toLongLong());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    reloadProducts();
    reloadSaved();
    emit stockChanged();
}

// Clicks on the firm box always reach this method through the filter, so the entering check keeps
// the header locked outside an entry. A cancelled picker leaves the firm as it was.
void ReceiptEntryPage::pickFirm()
{
    if (!m_entering)
        return;
    if (const auto firm = FirmPickerDialog::pick(m_dm, this)) {
        m_firm->setText(firm->firmaAdi);
        m_aboneNo = firm->aboneNo;
    }
}

// Runs on Return in the barcode box. A match fills the product, purchase price and KDV and moves
// focus to the quantity box; no match leaves the panel untouched.
void ReceiptEntryPage::lookUpBarcode()
{
    std::optional<StockReceipts::Product> p;
    try {
        p = m_receipts.productByBarcode(m_lineBarcode->text().trimmed());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    if (!p)
        return;
    m_lineProduct->setCurrentText(p->urunAdi);
    // A product without a purchase price leaves the price box empty, so draft will return Empty
    // until a price is typed.
    m_linePrice->setText(p->alisFiyati ? p->alisFiyati->toPlain() : QString());
    m_lineKdv->setText(QString::number(p->kdv));
    m_lineQty->setFocus();
}

// Fills only price and KDV from the product named in the combo; an unknown name changes nothing.
void ReceiptEntryPage::productLeft()
{
    std::optional<StockReceipts::Product> p;
    try {
        p = m_receipts.productByName(m_lineProduct->currentText());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    if (!p)
        return;
    m_linePrice->setText(p->alisFiyati ? p->alisFiyati->toPlain() : QString());
    m_lineKdv->setText(QString::number(p->kdv));
}

// A left-button release on the firm box is consumed and opens the picker. A focus-out on the
// product combo triggers the lookup but is still passed on. Return or Enter in any watched box is
// consumed: in the barcode box it runs the lookup, anywhere else it moves focus on. Choosing from
// the combo and then leaving it can run productLeft twice.
bool ReceiptEntryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_firm && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pickFirm();
        return true;
    }
    if (watched == m_lineProduct && event->type() == QEvent::FocusOut)
        productLeft();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_lineBarcode)
                lookUpBarcode();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReceiptEntryPage::reloadProducts()
{
    QList<StockReceipts::Product> products;
    try {
        products = m_receipts.products(m_productSearch->text());
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    // The current product is remembered by name so that it stays current after the search text
    // changes the rows.
    const QString current = m_products->currentRow() >= 0
                                ? m_products->item(m_products->currentRow(), 0)->text()
                                : QString();
    // Signals are blocked while the rows are rewritten, so the stock label is updated once at the
    // end instead of once per row.
    const QSignalBlocker block(m_products);
    m_products->setRowCount(int(products.size()));
    // If the remembered name is not in the new rows, the first row becomes current; with no rows,
    // -1 leaves none current.
    int keep = products.isEmpty() ? -1 : 0;
    for (int r = 0; r < products.size(); ++r) {
        const auto &p = products.at(r);
        m_products->setItem(r, 0, cell(p.urunAdi));
        m_products->setItem(r, 1, cell(QString::number(p.stok), true));
        m_products->setItem(r, 2, cell(p.birim));
        if (p.urunAdi == current)
            keep = r;
    }
    m_products->setCurrentCell(keep, 0);
    fitColumns(m_products);
    showCentralStock();
}

void ReceiptEntryPage::showCentralStock()
{
    const int row = m_products->currentRow();
    m_centralStock->setText(row >= 0 ? m_products->item(row, 1)->text() : QString());
}

// Each row's first cell carries the pending line's id for removeLine, and the first row becomes
// current.
void ReceiptEntryPage::reloadPending()
{
    QList<StockReceipts::PendingLine> lines;
    try {
        lines = m_receipts.pending();
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    m_pending->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const auto &l = lines.at(r);
        auto *name = cell(l.urunAdi);
        name->setData(Qt::UserRole, l.id);
        m_pending->setItem(r, 0, name);
        m_pending->setItem(r, 1, cell(QString::number(l.miktar), true));
        m_pending->setItem(r, 2, cell(QString::number(l.bos), true));
        // A line without a purchase price shows an empty cell.
        m_pending->setItem(r, 3, cell(l.alisFiyati ? l.alisFiyati->toDisplay() : QString(), true));
        m_pending->setItem(r, 4, cell(QString::number(l.kdv), true));
    }
    if (!lines.isEmpty())
        m_pending->setCurrentCell(0, 0);
    fitColumns(m_pending);
}

// Refills the saved grid from StockReceipts::recent, storing each line's id in column 0 and making
// the first row current.
void ReceiptEntryPage::reloadSaved()
{
    QList<StockReceipts::Line> lines;
    try {
        lines = m_receipts.recent();
    } catch (const DbError &e) {
        showDbError(e.message());
        return;
    }
    m_saved->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const auto &l = lines.at(r);
        auto *first = cell(dateText(l.irsaliyeTarihi));
        first->setData(Qt::UserRole, l.id);
        m_saved->setItem(r, 0, first);
        m_saved->setItem(r, 1, cell(l.irsaliyeNo));
        m_saved->setItem(r, 2, cell(l.faturaNo));
        m_saved->setItem(r, 3, cell(dateText(l.faturaTarihi)));
        m_saved->setItem(r, 4, cell(l.firmaAdi));
        m_saved->setItem(r, 5, cell(l.urunAdi));
        m_saved->setItem(r, 6, cell(QString::number(l.sayi), true));
        m_saved->setItem(r, 7, cell(QString::number(l.bos), true));
        m_saved->setItem(r, 8, cell(Money::displayOf(l.alisFiyati), true));
        m_saved->setItem(r, 9, cell(QString::number(l.kdv), true));
        m_saved->setItem(r, 10, cell(Money::displayOf(l.tutar), true));
    }
    if (!lines.isEmpty())
        m_saved->setCurrentCell(0, 0);
    fitColumns(m_saved);
}

// All database errors on this page are shown as a warning titled "Dikkat".
void ReceiptEntryPage::showDbError(const QString &message)
{
    Messages::instance().warning(Dikkat, message);
}

} // namespace zozir
