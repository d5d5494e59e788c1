/*
 * Shows an invoice on a sheet widget and prints it. The dialog keeps the header and lines it was
 * given. render runs on each showing and after the designer closes: it loads the layout, builds an
 * InvoiceSheet, and then either moves the sheet into m_sheet or, when the sheet gives a refusal
 * text, drops it and shows that text instead. SheetPage holds a reference to m_sheet, so it paints
 * whatever render last left there, and print works from that same stored sheet.
 */
#include "InvoicePreviewDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "invoices/InvoiceLayout.h"
#include "sales/DailySales.h"
#include "shell/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zozir {

namespace {

// The white sheet, painted from the invoice sheet of the dialog.
class SheetPage : public QWidget
{
public:
    SheetPage(const std::optional<InvoiceSheet> &sheet, QWidget *parent)
        : QWidget(parent), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("sayfa"));
        // Starts at the default sheet size; render replaces it with the sheet's own preview size
        // once a drawing succeeds.
        setFixedSize(InvoiceSheet::SheetWidth, InvoiceSheet::SheetHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The white is painted whether or not a sheet is held.
        painter.fillRect(rect(), Qt::white);
        if (m_sheet)
            m_sheet->paintPreview(painter);
    }

private:
    // A reference to the dialog's m_sheet, not a copy, so each render changes what the page paints
    // without touching the page.
    const std::optional<InvoiceSheet> &m_sheet;
};

} // namespace

// m_sheet is declared before m_page, so the optional already exists when the page takes its
// reference to it.
InvoicePreviewDialog::InvoicePreviewDialog(Database &dm, WindowRegistry &windows, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_windows(windows), m_scroll(new QScrollArea(this)),
      m_page(new SheetPage(m_sheet, this)), m_refusal(new QLabel(this)),
      m_print(new QPushButton(QStringLiteral("Yazdır"), this))
{
    setWindowTitle(QStringLiteral("Önizleme"));
    setModal(true);

    m_scroll->setObjectName(QStringLiteral("kaydirma"));
    m_scroll->setWidget(m_page);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_refusal->setObjectName(QStringLiteral("uyari"));
    m_refusal->setWordWrap(true);
    m_refusal->setAlignment(Qt::AlignCenter);
    m_refusal->hide();

    m_print->setObjectName(QStringLiteral("yazdir"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("kapat"));
    auto *design = new QPushButton(QStringLiteral("Fatura Dizayn"), this);
    design->setObjectName(QStringLiteral("faturaDizayn"));
    connect(m_print, &QPushButton::clicked, this, &InvoicePreviewDialog::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(design, &QPushButton::clicked, this, &InvoicePreviewDialog::openDesigner);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(design);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_refusal);
    layout->addWidget(m_scroll, 1);
    resize(InvoiceSheet::SheetWidth + 60, 760);
}

void InvoicePreviewDialog::setInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines)
{
    m_header = header;
    m_lines = lines;
    // A hidden dialog only keeps the invoice; showEvent draws it on the next showing.
    if (isVisible())
        render();
}

void InvoicePreviewDialog::previewInvoice(const InvoiceHeader &header,
                                          const QList<InvoiceLine> &lines)
{
    setInvoice(header, lines);
    // exec shows the dialog, and its showEvent renders the invoice just set.
    exec();
}

void InvoicePreviewDialog::showSaleLines(qint64 line, const QDate &day)
{
    SaleInvoice invoice;
    try {
        invoice = invoiceFromSales(DailySales(m_dm.db()).invoiceSelection(line, day), day);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // A selection with no lines opens no window.
    if (invoice.lines.isEmpty())
        return;
    previewInvoice(invoice.header, invoice.lines);
}

void InvoicePreviewDialog::render()
{
    InvoiceLayout layout;
    try {
        layout = InvoiceLayout::load(m_dm.db());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        // A layout that fails to load is treated as unpositioned and still goes through the
        // sheet's refusal check below.
        layout.positioned = false;
    }
    InvoiceSheet sheet(layout, m_header, m_lines);
    const QString refusal = sheet.previewRefusal();
    if (!refusal.isEmpty()) {
        // Dropping the sheet makes print return at once and makes sheet() give null while the
        // refusal is shown.
        m_sheet.reset();
        m_words.clear();
        m_refusal->setText(refusal);
        m_refusal->show();
        m_scroll->hide();
        m_print->setEnabled(false);
        return;
    }
    m_words = sheet.amountInWords();
    m_page->setFixedSize(sheet.previewSize());
    m_sheet.emplace(std::move(sheet));
    m_refusal->hide();
    m_scroll->show();
    m_print->setEnabled(true);
    m_page->update();
}

void InvoicePreviewDialog::print()
{
    if (!m_sheet)
        return;
    QString why;
    bool done = false;
    if (!m_pdfTarget.isEmpty()) {
        // The PDF path skips the printer dialog entirely.
        done = m_sheet->writePdf(m_pdfTarget, &why);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        // A cancelled printer dialog prints nothing.
        if (dialog.exec() != QDialog::Accepted)
            return;
        done = m_sheet->print(printer, &why);
    }
    if (!done) {
        Messages::instance().warning(QStringLiteral("Dikkat"), why);
        return;
    }
    // Emitted only when the print or PDF reported success; a failure shows the reason the sheet
    // filled in instead.
    emit printed();
}

void InvoicePreviewDialog::openDesigner()
{
    m_windows.exec(WindowId::InvoiceDesign);
    // exec returns only after the designer closes, so the layout it saved is read again here.
    render();
}

void InvoicePreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    render();
}

} // namespace zozir
