/*
 * Builds the modal "Stok Raporları" dialog. A radio group picks one StockReports option, and
 * optionChosen shows only the input that option needs: the firm box, the number box or the product
 * list. The firm box is read-only and is filled by FirmPickerDialog through an event filter on
 * mouse releases. The product list is reloaded from m_reports on every show. "Göster", or Enter in
 * the number box, runs showReport, which passes the option and all three inputs to
 * StockReports::show and hands the result to ReportHandover::start.
 */
#include "StockReportWindow.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "subscribers/FirmPickerDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zozir {

namespace {
// The names tests and the screenshots find the options by, in the options' order.
const char *const OptionNames[] = {"stock", "byFirm", "byDeliveryNote", "byInvoice", "byProduct"};
// `dolum` keeps delivery-note and invoice numbers of up to ten characters.
constexpr int NumberLength = 10;
} // namespace

StockReportWindow::StockReportWindow(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_reports(dm.db())
{
    setObjectName(QStringLiteral("StockReportWindow"));
    setWindowTitle(QStringLiteral("Stok Raporları"));
    // No close box: "Kapat" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *caption = new QLabel(QStringLiteral("Aranacak kriteri giriniz."), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    auto *group = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group);
    m_options = new QButtonGroup(this);
    const QStringList &captions = StockReports::optionCaptions();
    // Option ids are the caption indexes, and OptionNames is read at the same index.
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), group);
        b->setObjectName(QLatin1String(OptionNames[i]));
        m_options->addButton(b, i);
        groupLayout->addWidget(b);
    }
    // This is checked before the idToggled connection below, so optionChosen() does not run yet
    // and the three inputs stay hidden.
    m_options->button(0)->setChecked(true);

    m_firm = new QLineEdit(this);
    m_firm->setObjectName(QStringLiteral("firm"));
    // Typing is blocked; a left click opens the firm picker through eventFilter() instead.
    m_firm->setReadOnly(true);
    m_firm->setPlaceholderText(QStringLiteral("Firma seçmek için tıklayınız"));
    m_firm->installEventFilter(this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("number"));
    m_number->setMaxLength(NumberLength);
    m_product = new QComboBox(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_product->setMinimumWidth(220);
    for (QWidget *w : {static_cast<QWidget *>(m_firm), static_cast<QWidget *>(m_number),
                       static_cast<QWidget *>(m_product)})
        w->hide();

    m_show = new QPushButton(QStringLiteral("Göster"), this);
    m_show->setObjectName(QStringLiteral("show"));
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_show->setAutoDefault(false);
    m_close->setAutoDefault(false);

    // Only the newly checked button's signal calls optionChosen().
    connect(m_options, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optionChosen();
    });
    // Enter in the number box shows the report just as "Göster" does.
    connect(m_number, &QLineEdit::returnPressed, this, &StockReportWindow::showReport);
    connect(m_show, &QPushButton::clicked, this, &StockReportWindow::showReport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_show);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(group);
    layout->addWidget(m_firm);
    layout->addWidget(m_number);
    layout->addWidget(m_product);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

StockReports::Option StockReportWindow::option() const
{
    // A -1 from checkedId(), meaning nothing is checked, becomes option 0.
    return StockReports::Option(std::max(0, m_options->checkedId()));
}

void StockReportWindow::setOption(StockReports::Option option)
{
    // Option values are used directly as button ids, matching how the buttons were added.
    m_options->button(int(option))->setChecked(true);
}

void StockReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The product list as it is now; the choice made before stays when it still exists.
    const QString current = m_product->currentText();
    QStringList names;
    try {
        names = m_reports.productNames();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // After a failed read, names is empty, so the list is cleared.
    m_product->clear();
    m_product->addItems(names);
    // findText gives -1 when the old choice is gone, which leaves no selection rather than picking
    // the first product.
    m_product->setCurrentIndex(m_product->findText(current));
}

bool StockReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_firm && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pickFirm();
        // Returning true consumes the release, so the line edit does not handle it itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void StockReportWindow::optionChosen()
{
    using O = StockReports::Option;
    const O o = option();
    m_firm->setVisible(o == O::Firm);
    m_number->setVisible(o == O::DeliveryNote || o == O::Invoice);
    m_product->setVisible(o == O::Product);
}

void StockReportWindow::pickFirm()
{
    // A cancelled picker leaves the previous firm in place.
    if (const auto firm = FirmPickerDialog::pick(m_dm, this))
        m_firm->setText(firm->firmaAdi);
}

void StockReportWindow::showReport()
{
    QString report;
    try {
        // Hidden boxes are written too: the report program reads only the column it needs.
        report = m_reports.show(
            option(), {m_firm->text(), m_number->text().trimmed(), m_product->currentText()});
    } catch (const DbError &e) {
        // On a database error the message is shown and nothing is started.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

} // namespace zozir
