/*
 * A modal window for writing one invoice: buyer and date fields at the top, a line entry row, a
 * grid of the lines taken, and running totals in the status bar. The list `m_lines` is the
 * invoice's content, and every change to it rebuilds the grid and the totals. startForSubscriber
 * and openStored fill the fields, the first from a subscriber's data and the second from a stored
 * invoice, and then run the dialog with exec(). Each time the window is shown it reloads the
 * product list and the note texts. Closing goes through finish(), which stores the invoice, or
 * drops it when it has no number, and announces the stored row through stored().
 */
#include "InvoiceIssueDialog.h"

#include "InvoicePreviewer.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "invoices/InvoiceLayout.h"
#include "invoices/InvoiceMath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Builds a line edit parented to `parent`, so Qt deletes it with the dialog, with an object name
// to find it by and the given maximum length.
QLineEdit *box(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

// The validator is parented to the edit and dies with it. QRegularExpressionValidator matches the
// whole text, so with "[0-9]*,?[0-9]*" the text "12,5" is accepted and "12.5" is refused as it is
// typed.
void only(QLineEdit *e, const char *pattern)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), e));
}

// A total's label, showing "0" until showTotals writes it. The minimum width keeps the status bar
// from shifting as the amounts grow.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// Builds and lays out every widget. `m_invoices` works on the same database connection as `m_dm`.
InvoiceIssueDialog::InvoiceIssueDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_invoices(dm.db())
{
    setObjectName(QStringLiteral("InvoiceIssueDialog"));
    setWindowTitle(QStringLiteral("Fatura Kesme"));
    setModal(true);

    // Header: the buyer at the left, dates, persons and the number at the right. The sizes
    // are those of the `faturalar` columns.
    m_firma = box(this, "firmaAdi", 250);
    m_adres = new QPlainTextEdit(this);
    m_adres->setObjectName(QStringLiteral("adres"));
    m_adres->setTabChangesFocus(true);
    m_adres->setFixedHeight(60);
    m_il = box(this, "il", 50);
    m_vd = box(this, "vd", 50);
    m_vno = box(this, "vno", 20);
    m_irno = box(this, "irno", 15);
    auto *buyer = new QFormLayout;
    buyer->addRow(QStringLiteral("Firma Adı"), m_firma);
    buyer->addRow(QStringLiteral("Adres"), m_adres);
    buyer->addRow(QStringLiteral("İlçe / İl"), m_il);
    buyer->addRow(QStringLiteral("Vergi Dairesi"), m_vd);
    buyer->addRow(QStringLiteral("Vergi No"), m_vno);
    buyer->addRow(QStringLiteral("İrsaliye No"), m_irno);

    m_tarih = new QDateEdit(this);
    m_tarih->setObjectName(QStringLiteral("tarih"));
    m_tarih->setCalendarPopup(true);
    m_tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_saat = box(this, "saat", 8);
    only(m_saat, "[0-9:]*");
    m_sevk = box(this, "sevk", 10);
    // The picker only helps fill `m_sevk`. It is skipped by Tab, and header() reads the text box,
    // not the picker, so the shipping date can also be typed freely.
    m_sevkPicker = new QDateEdit(this);
    m_sevkPicker->setObjectName(QStringLiteral("sevkPicker"));
    m_sevkPicker->setCalendarPopup(true);
    m_sevkPicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_sevkPicker->setFocusPolicy(Qt::NoFocus);
    connect(m_sevkPicker, &QDateEdit::userDateChanged, this,
            [this](const QDate &d) { m_sevk->setText(DateText::shortDate(d)); });
    auto *sevkRow = new QHBoxLayout;
    sevkRow->addWidget(m_sevk, 1);
    sevkRow->addWidget(m_sevkPicker);
    m_eden = box(this, "eden", 50);
    m_alan = box(this, "alan", 50);
    m_faturaNo = box(this, "faturaNo", 10);
    auto *dates = new QFormLayout;
    dates->addRow(QStringLiteral("Düzenleme Tarihi :"), m_tarih);
    dates->addRow(QStringLiteral("Düzenleme Saati :"), m_saat);
    dates->addRow(QStringLiteral("Fiili Sevk Tarihi :"), sevkRow);
    dates->addRow(QStringLiteral("Teslim Eden :"), m_eden);
    dates->addRow(QStringLiteral("Teslim Alan :"), m_alan);
    dates->addRow(QStringLiteral("Fatura No :"), m_faturaNo);

    // fill() writes the last number issued here, so the desk can choose the next one.
    auto *last = new QGroupBox(QStringLiteral("Kesilen Son Fatura"), this);
    m_lastNumber = new QLabel(last);
    m_lastNumber->setObjectName(QStringLiteral("lastNumber"));
    m_lastNumber->setAlignment(Qt::AlignCenter);
    QFont big = m_lastNumber->font();
    big.setBold(true);
    m_lastNumber->setFont(big);
    (new QVBoxLayout(last))->addWidget(m_lastNumber);

    auto *notes = new QGridLayout;
    // Three note switches. Their texts come from the stored layout in showEvent, and their checks
    // from the header.
    for (int i = 0; i < 3; ++i) {
        m_notes[i] = new QCheckBox(QStringLiteral("Açıklama %1").arg(i + 1), this);
        m_notes[i]->setObjectName(QStringLiteral("aciklama%1").arg(i + 1));
        m_noteTexts[i] = new QLabel(this);
        m_noteTexts[i]->setObjectName(QStringLiteral("aciklamaText%1").arg(i + 1));
        notes->addWidget(m_notes[i], i, 0);
        notes->addWidget(m_noteTexts[i], i, 1);
    }
    auto *right = new QVBoxLayout;
    right->addLayout(dates);
    right->addWidget(last);
    right->addLayout(notes);
    auto *head = new QHBoxLayout;
    head->addLayout(buyer, 3);
    head->addLayout(right, 2);

    // Line entry.
    m_urun = new QComboBox(this);
    m_urun->setObjectName(QStringLiteral("urun"));
    m_urun->setEditable(true);
    // Typed names are never added to the list, so an item's index always matches its position in
    // `m_products`, which chooseProduct relies on.
    m_urun->setInsertPolicy(QComboBox::NoInsert);
    m_urun->lineEdit()->setMaxLength(50);
    m_urun->setMinimumWidth(200);
    // activated fires only when the user picks an item, not when loadProducts refills the list.
    connect(m_urun, &QComboBox::activated, this, &InvoiceIssueDialog::chooseProduct);
    m_miktar = box(this, "miktar", 12);
    only(m_miktar, "[0-9]*,?[0-9]*");
    m_birim = box(this, "birim", 15);
    m_fiyat = box(this, "birimFiyat", 16);
    only(m_fiyat, "[0-9]*,?[0-9]*");
    m_kdv = box(this, "kdvOrani", 3);
    only(m_kdv, "[0-9]*");
    m_iskonto = box(this, "iskonto", 10);
    only(m_iskonto, "[0-9%,]*");
    m_kdvli = new QCheckBox(QStringLiteral("Kdv'li"), this);
    m_kdvli->setObjectName(QStringLiteral("kdvli"));
    auto *addButton = new QPushButton(QStringLiteral("Ekle"), this);
    addButton->setObjectName(QStringLiteral("add"));
    // With auto-default off, Enter in the entry row does not press "Ekle"; the event filter turns
    // Enter into a focus move instead.
    addButton->setAutoDefault(false);
    auto *removeButton = new QPushButton(QStringLiteral("Sil"), this);
    removeButton->setObjectName(QStringLiteral("remove"));
    removeButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, &InvoiceIssueDialog::add);
    connect(removeButton, &QPushButton::clicked, this, &InvoiceIssueDialog::removeCurrent);
    auto *entry = new QGridLayout;
    const std::pair<const char *, QWidget *> entries[] = {
        {"Ürün Adı", m_urun},     {"Miktar", m_miktar}, {"Birim", m_birim},
        {"Birim Fiyat", m_fiyat}, {"Kdv %", m_kdv},     {"İskonto", m_iskonto}};
    // Captions go on row 0 and fields on row 1. After the loop `column` is 6, so "Kdv'li" lands in
    // column 6, "Ekle" in 7 and "Sil" in 8.
    int column = 0;
    for (const auto &[caption, w] : entries) {
        entry->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, column);
        entry->addWidget(w, 1, column++);
    }
    entry->addWidget(m_kdvli, 1, column++);
    entry->addWidget(addButton, 1, column++);
    entry->addWidget(removeButton, 1, column++);
    // Only the product column stretches when the window widens.
    entry->setColumnStretch(0, 3);

    // The seven columns match the seven cells that showLines writes for each line.
    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Ürün"), QStringLiteral("Miktar"),
                                       QStringLiteral("Birim"), QStringLiteral("Birim Fiyat"),
                                       QStringLiteral("Tutar"), QStringLiteral("Kdv %"),
                                       QStringLiteral("İskonto")});
    // Lines are changed by "Sil" and "Ekle" only, so a line and the totals always agree.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto *previewButton = new QPushButton(QStringLiteral("Fatura Önizleme"), this);
    previewButton->setObjectName(QStringLiteral("preview"));
    previewButton->setAutoDefault(false);
    // Stays disabled until setPreviewer supplies a previewer.
    previewButton->setEnabled(false);
    connect(previewButton, &QPushButton::clicked, this, &InvoiceIssueDialog::preview);
    m_previewButton = previewButton;

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    m_tutar = valueLabel(this, "tutar");
    m_isk = valueLabel(this, "isk");
    m_vat = valueLabel(this, "kdv");
    m_toplam = valueLabel(this, "toplam");
    const std::pair<const char *, QLabel *> fields[] = {
        {"Tutar :", m_tutar}, {"İsk :", m_isk}, {"Kdv :", m_vat}, {"Toplam :", m_toplam}};
    for (const auto &[caption, value] : fields) {
        status->addWidget(new QLabel(QString::fromUtf8(caption), status));
        status->addWidget(value);
    }
    status->addPermanentWidget(previewButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(entry);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    resize(900, 620);

    // Each field that takes typing gets the filter, so Enter moves focus in every one of them, the
    // address box included.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_firma, m_adres, m_il, m_vd, m_vno, m_irno, m_tarih, m_saat, m_sevk, m_eden, m_alan,
             m_faturaNo, m_urun, m_miktar, m_birim, m_fiyat, m_kdv, m_iskonto, m_kdvli})
        w->installEventFilter(this);
    // The Tab chain runs through the buyer, the dates and the line entry and ends at "Ekle". The
    // date picker and "Sil" are not in it.
    const QList<QWidget *> order = {m_firma, m_adres,    m_il,      m_vd,     m_vno,
                                    m_irno,  m_tarih,    m_saat,    m_sevk,   m_eden,
                                    m_alan,  m_faturaNo, m_urun,    m_miktar, m_birim,
                                    m_fiyat, m_kdv,      m_iskonto, m_kdvli,  addButton};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void InvoiceIssueDialog::setPreviewer(InvoicePreviewer *previewer)
{
    m_previewer = previewer;
    m_previewButton->setEnabled(previewer != nullptr);
}

// Copies a header into the fields and keeps it whole in `m_header`, so header() can carry back the
// members that have no field. An invalid date leaves the date edit as it was. The entry row is
// cleared, but `m_lines` is not touched. A failure reading the last number only warns.
void InvoiceIssueDialog::fill(const InvoiceHeader &h)
{
    m_header = h;
    m_firma->setText(h.firmaAdi);
    m_adres->setPlainText(h.adres);
    m_il->setText(h.il);
    m_vd->setText(h.vd);
    m_vno->setText(h.vno);
    m_irno->setText(h.irno);
    if (h.faturaTarih.isValid())
        m_tarih->setDate(h.faturaTarih);
    m_saat->setText(h.saat);
    m_sevk->setText(h.sevkTarih);
    m_eden->setText(h.eden);
    m_alan->setText(h.alan);
    m_faturaNo->setText(h.faturaNo);
    for (int i = 0; i < 3; ++i)
        m_notes[i]->setChecked(h.aciklama[i]);
    for (QLineEdit *e : {m_miktar, m_birim, m_fiyat, m_kdv, m_iskonto})
        e->clear();
    m_urun->setEditText(QString());
    try {
        m_lastNumber->setText(m_invoices.lastNumber());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

// Unlike prefillFromSubscriber, this leaves the number box empty for the desk to fill.
void InvoiceIssueDialog::prepareForSubscriber(int aboneNo)
{
    prefillFromSubscriber(aboneNo);
    m_faturaNo->clear();
}

// Reads the current number first because fill() overwrites it with the one forSubscriber returns.
// If the read fails, the header holds only the subscriber number and today's date.
void InvoiceIssueDialog::prefillFromSubscriber(int aboneNo)
{
    // The desk has put the number in already: it stays.
    const QString number = m_faturaNo->text();
    InvoiceHeader h;
    try {
        h = m_invoices.forSubscriber(aboneNo, Clock::now());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        h.aboneNo = aboneNo;
        h.faturaTarih = Clock::today();
    }
    fill(h);
    m_sevkPicker->setDate(Clock::today());
    m_faturaNo->setText(number);
    // A new invoice starts with no lines. With `m_keepNotes` false, showEvent clears the note
    // checks.
    m_lines.clear();
    m_keepNotes = false;
    showLines();
    showTotals();
}

// Returns false, leaving the dialog closed, both on a database error and when no invoice has this
// row number.
bool InvoiceIssueDialog::loadStored(qint64 siraNo)
{
    std::optional<Invoices::Stored> s;
    try {
        s = m_invoices.load(siraNo);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    if (!s)
        return false;
    fill(s->header);
    m_sevkPicker->setDate(Clock::today());
    m_lines = s->lines;
    // The stored invoice's note checks must survive showEvent.
    m_keepNotes = true;
    showLines();
    showTotals();
    return true;
}

void InvoiceIssueDialog::startForSubscriber(int aboneNo)
{
    prepareForSubscriber(aboneNo);
    open();
}

void InvoiceIssueDialog::openStored(qint64 siraNo)
{
    if (loadStored(siraNo))
        open();
}

void InvoiceIssueDialog::setInvoiceNumber(const QString &number)
{
    m_faturaNo->setText(number);
}

// Puts the values into the entry row and runs add(). "Kdv'li" is cleared for that one call, so the
// price is read as without VAT, and then the user's choice is set back. If add() refuses the line,
// the fields stay filled and its warning shows.
void InvoiceIssueDialog::addLine(const QString &product, double quantity, const QString &unit,
                                 double vatRate, double unitPrice)
{
    // The desk's price is without VAT already: the entry is filled as typed and "Ekle" runs.
    const bool kdvli = m_kdvli->isChecked();
    m_kdvli->setChecked(false);
    m_urun->setEditText(product);
    m_miktar->setText(Money::fromDouble(quantity).toPlain());
    m_birim->setText(unit);
    m_fiyat->setText(Money::fromDouble(unitPrice).toPlain());
    m_kdv->setText(Money::fromDouble(vatRate).toPlain());
    m_iskonto->clear();
    add();
    m_kdvli->setChecked(kdvli);
}

// Runs modally; the call returns only after the window has closed.
void InvoiceIssueDialog::open()
{
    exec();
}

// The raw texts go to InvoiceMath::line, which checks them and computes the line. On failure `why`
// holds the reason and the entry is left as typed, so it can be corrected.
void InvoiceIssueDialog::add()
{
    InvoiceMath::LineInput in;
    in.faturaNo = m_faturaNo->text().trimmed();
    in.urun = m_urun->currentText();
    in.miktar = m_miktar->text();
    in.birim = m_birim->text();
    in.birimFiyat = m_fiyat->text();
    in.kdv = m_kdv->text();
    in.iskonto = m_iskonto->text();
    in.kdvli = m_kdvli->isChecked();
    QString why;
    const std::optional<InvoiceLine> l = InvoiceMath::line(in, &why);
    if (!l) {
        Messages::instance().warning(QStringLiteral("Uyarı"), why);
        return;
    }
    m_lines << *l;
    showLines();
    showTotals();
    // Selects the new line so that "Sil" removes it right away.
    m_grid->selectRow(int(m_lines.size()) - 1);
    m_urun->setEditText(QString());
    for (QLineEdit *e : {m_miktar, m_birim, m_fiyat, m_kdv, m_iskonto})
        e->clear();
    m_urun->setFocus();
}

void InvoiceIssueDialog::removeCurrent()
{
    // currentRow() is -1 when no row is current, and such a call does nothing.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    showLines();
    showTotals();
}

// Totals are recomputed first, then the previewer gets the header as the fields show it now and
// the current lines.
void InvoiceIssueDialog::preview()
{
    if (!m_previewer)
        return;
    showTotals();
    m_previewer->previewInvoice(header(), m_lines);
}

// Starts from `m_header`, so the members without a field, such as the row number, pass through
// unchanged.
InvoiceHeader InvoiceIssueDialog::header() const
{
    InvoiceHeader h = m_header;
    h.faturaNo = m_faturaNo->text().trimmed();
    h.firmaAdi = m_firma->text();
    h.adres = m_adres->toPlainText();
    h.il = m_il->text();
    h.vd = m_vd->text();
    h.vno = m_vno->text();
    h.irno = m_irno->text();
    h.faturaTarih = m_tarih->date();
    h.saat = m_saat->text();
    h.sevkTarih = m_sevk->text();
    h.eden = m_eden->text();
    h.alan = m_alan->text();
    for (int i = 0; i < 3; ++i)
        h.aciklama[i] = m_notes[i]->isChecked();
    return h;
}

// Returns true when the window may close. That is the case when there is no number, and the lines
// are dropped, or when the store succeeds. A database error returns false. A refusal from store(),
// shown by a negative row number, puts its reason in `why`, and the number box is focused and
// selected for correction.
bool InvoiceIssueDialog::finish()
{
    const InvoiceHeader h = header();
    if (h.faturaNo.isEmpty()) {
        // No number: the invoice is discarded, lines and all.
        m_lines.clear();
        showLines();
        return true;
    }
    QString why;
    qint64 siraNo = -1;
    try {
        siraNo = m_invoices.store(h, m_lines, &why);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    if (siraNo < 0) {
        Messages::instance().warning(QStringLiteral("Uyarı"), why);
        m_faturaNo->setFocus();
        m_faturaNo->selectAll();
        return false;
    }
    // From now on header() carries the stored row number and invoice number.
    m_header.siraNo = siraNo;
    m_header.faturaNo = h.faturaNo;
    emit stored(siraNo);
    return true;
}

// Escape and the close button both arrive here, so the window closes only when finish() lets it.
void InvoiceIssueDialog::reject()
{
    if (finish())
        QDialog::reject();
}

// Rebuilds the grid from `m_lines`. setRowCount drops rows beyond the list. The quantity, unit
// price and amount columns (1, 3 and 4) are right-aligned.
void InvoiceIssueDialog::showLines()
{
    m_grid->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const InvoiceLine &l = m_lines[r];
        const QString cells[] = {l.urun,
                                 Money::fromDouble(l.miktar).toPlain(),
                                 l.birim,
                                 InvoiceMath::numberText(l.birimFiyat),
                                 InvoiceMath::numberText(l.tutar),
                                 l.kdv,
                                 l.elIskontosu};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 1 || c == 3 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
}

// Sums all the lines again each time. The discount and the grand total come from the totals' own
// methods.
void InvoiceIssueDialog::showTotals()
{
    const InvoiceMath::Totals t = InvoiceMath::totals(m_lines);
    m_tutar->setText(InvoiceMath::currencyText(t.gross));
    m_isk->setText(InvoiceMath::currencyText(t.discount()));
    m_vat->setText(InvoiceMath::currencyText(t.vat));
    m_toplam->setText(InvoiceMath::currencyText(t.grand()));
}

// Keeps the half-typed product name across the refill. On a read error the list is left empty. The
// blocker keeps the refill from emitting the combo's signals.
void InvoiceIssueDialog::loadProducts()
{
    const QString typed = m_urun->currentText();
    try {
        m_products = m_invoices.products();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        m_products.clear();
    }
    const QSignalBlocker quiet(m_urun);
    m_urun->clear();
    for (const Invoices::Product &p : m_products)
        m_urun->addItem(p.urunAdi);
    // No item is selected, so the edit text is just what was typed.
    m_urun->setCurrentIndex(-1);
    m_urun->setEditText(typed);
}

void InvoiceIssueDialog::chooseProduct(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    const Invoices::Product &p = m_products[index];
    m_urun->setEditText(p.urunAdi);
    // A price counts only when it is neither null nor empty text. The VAT rate is tested the same
    // way below.
    const bool priced = !p.fiyati.isNull() && !p.fiyati.toString().isEmpty();
    Money price = Money::fromVariant(p.fiyati);
    if (priced)
        m_fiyat->setText(InvoiceMath::currencyText(price));
    if (!p.kdvOrani.isNull() && !p.kdvOrani.toString().isEmpty()) {
        const Money rate = Money::fromVariant(p.kdvOrani);
        m_kdv->setText(rate.toPlain());
        if (priced) {
            // The list price includes VAT; the line takes it without.
            price = price.mulDiv(Money::lira(100).raw(), (Money::lira(100) + rate).raw());
            m_fiyat->setText(InvoiceMath::currencyText(price));
        }
    }
    // An empty unit leaves whatever the user typed.
    if (!p.birim.isEmpty())
        m_birim->setText(p.birim);
}

// Runs on every show. It refreshes the products and the totals, and takes the note texts from the
// stored layout. If the layout can't be read, the texts come from a default-constructed layout.
void InvoiceIssueDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadProducts();
    showTotals();
    InvoiceLayout layout;
    try {
        layout = InvoiceLayout::load(m_dm.db());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    for (int i = 0; i < 3; ++i) {
        m_noteTexts[i]->setText(layout.aciklama[i]);
        // A new invoice starts without notes; a stored one shows its own.
        if (!m_keepNotes)
            m_notes[i]->setChecked(false);
    }
    m_firma->setFocus();
}

// Swallows Return and Enter in the watched fields and moves focus as Tab does. This also means
// Enter never inserts a line break in the address box and never closes the dialog.
bool InvoiceIssueDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on as Tab does; closing is done on purpose.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
