/*
 * Builds the order-entry dialog and writes order lines for one subscriber at a time. prepare()
 * checks the right, reads the subscriber, refreshes the pick lists, shows or hides the barcode
 * panel by setting and preselects his usual values; openFor() then runs it modally. Each press of
 * the order button hands the field texts to OrderTaking::take, reloads the current subscriber when
 * needed and emits orderTaken. The single-sale setting closes the dialog after one line. An event
 * filter turns Enter into a move to the next field, with a barcode lookup first when Enter comes
 * from the barcode field.
 */
#include "OrderDialog.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "sales/OrderTaking.h"
#include "shell/FormHelpers.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "subscribers/SubscriberRegister.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Dialog widths in pixels. The barcode panel gets their difference less 12 for spacing: 724 - 603
// - 12 = 109.
constexpr int NarrowWidth = 603; // without the barcode panel
constexpr int WideWidth = 724;   // with it

void showError(const DbError &e)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
}

// Fills a list keeping the chosen text when it is still there.
void fill(QComboBox *box, QStringListModel *list)
{
    const QString keep = box->currentText();
    PickLists::show(box, list);
    // indexOf gives -1 when the kept text is no longer in the list. That leaves the box with no
    // selection rather than on its first entry.
    box->setCurrentIndex(int(list->stringList().indexOf(keep)));
}

} // namespace

OrderDialog::OrderDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("OrderDialog"));
    setWindowTitle(QStringLiteral("Satış Yap"));
    setModal(true);

    auto *outer = new QHBoxLayout(this);

    m_barcodePanel = new QWidget(this);
    auto *barcodeLayout = new QVBoxLayout(m_barcodePanel);
    barcodeLayout->setContentsMargins(0, 0, 0, 0);
    barcodeLayout->addWidget(new QLabel(QStringLiteral("Barkod No"), m_barcodePanel));
    m_barcode = new QLineEdit(m_barcodePanel);
    m_barcode->setObjectName(QStringLiteral("barkod"));
    barcodeLayout->addWidget(m_barcode);
    barcodeLayout->addStretch();
    m_barcodePanel->setFixedWidth(WideWidth - NarrowWidth - 12);
    outer->addWidget(m_barcodePanel);

    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);

    auto *head = new QHBoxLayout;
    m_number = new QLabel(this);
    m_name = new QLabel(this);
    QFont bold = m_number->font();
    bold.setBold(true);
    m_number->setFont(bold);
    m_name->setFont(bold);
    head->addWidget(new QLabel(QStringLiteral("Abone No :"), this));
    head->addWidget(m_number);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("Adı  Soyadı :"), this));
    head->addWidget(m_name, 1);
    main->addLayout(head);

    auto *form = new QGridLayout;
    m_date = dayPicker(this);
    m_product = new QComboBox(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_quantity = makeQuantityBox(this);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_unit = new QComboBox(this);
    m_place = new QComboBox(this);
    m_place->setObjectName(QStringLiteral("paymentPlace"));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("paymentType"));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setMaxLength(100);

    form->addWidget(fieldCaption(QStringLiteral("Tarih"), this), 0, 0);
    form->addWidget(m_date, 0, 1);
    form->addWidget(fieldCaption(QStringLiteral("Ürün Adı"), this), 1, 0);
    form->addWidget(m_product, 1, 1, 1, 3);
    form->addWidget(fieldCaption(QStringLiteral("Miktar"), this), 2, 0);
    form->addWidget(m_quantity, 2, 1);
    form->addWidget(fieldCaption(QStringLiteral("Birim"), this), 2, 2);
    form->addWidget(m_unit, 2, 3);
    form->addWidget(fieldCaption(QStringLiteral("Ödeme Yeri"), this), 3, 0);
    form->addWidget(m_place, 3, 1, 1, 3);
    form->addWidget(fieldCaption(QStringLiteral("Ödeme Şekli"), this), 4, 0);
    form->addWidget(m_type, 4, 1, 1, 3);
    form->addWidget(fieldCaption(QStringLiteral("Sipariş Açıklaması"), this), 5, 0);
    form->addWidget(m_note, 5, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    main->addLayout(form);

    auto *addressGroup = new QGroupBox(QStringLiteral("Adres"), this);
    auto *addressLayout = new QHBoxLayout(addressGroup);
    m_address = new QLabel(addressGroup);
    m_address->setWordWrap(true);
    m_address->setProperty("siparisYazisi", true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_map = new QToolButton(addressGroup);
    m_map->setText(QStringLiteral("Harita"));
    m_map->setToolTip(QStringLiteral("Adresi haritada gösterir"));
    addressLayout->addWidget(m_address, 1);
    addressLayout->addWidget(m_map, 0, Qt::AlignTop);
    main->addWidget(addressGroup);

    auto *remarkGroup = new QGroupBox(QStringLiteral("Açıklama"), this);
    auto *remarkLayout = new QVBoxLayout(remarkGroup);
    m_remark = new QLabel(remarkGroup);
    m_remark->setWordWrap(true);
    remarkLayout->addWidget(m_remark);
    main->addWidget(remarkGroup);

    auto *buttons = new QHBoxLayout;
    m_order = new QPushButton(QStringLiteral("Sipariş Al"), this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->setToolTip(QStringLiteral("Abone bilgilerini kaydeder"));
    m_close = new QPushButton(QStringLiteral("&Kapat"), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setToolTip(QStringLiteral("Abone bilgilerini iptal eder."));
    // Enter walks through the fields; it must never take an order by itself.
    for (QPushButton *b : {m_order, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(100);
    }
    buttons->addStretch();
    buttons->addWidget(m_order);
    buttons->addWidget(m_close);
    main->addLayout(buttons);
    main->addStretch();

    // The quantity box is editable, so its line edit needs the filter too; otherwise Enter typed
    // into the quantity text would skip the field walk.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_barcode, m_date, m_product, m_quantity,
                                          m_quantity->lineEdit(), m_unit, m_place, m_type, m_note})
        w->installEventFilter(this);

    connect(m_order, &QPushButton::clicked, this, &OrderDialog::takeOrder);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_product, &QComboBox::currentTextChanged, this, &OrderDialog::followProductUnit);
    // The map button does nothing until an opener is set, and nothing before a subscriber has been
    // prepared.
    connect(m_map, &QToolButton::clicked, this, [this] {
        if (m_openMap && m_aboneNo >= 0)
            m_openMap(m_aboneNo);
    });
    // Starts narrow; prepare() widens it when the barcode setting is on.
    setFixedWidth(NarrowWidth);
}

void OrderDialog::openFor(int aboneNo)
{
    if (prepare(aboneNo))
        exec();
}

bool OrderDialog::prepare(int aboneNo)
{
    // Without the right nothing is filled, and openFor() shows nothing.
    if (!m_session.can(Right::TakeOrder))
        return false;
    try {
        const QSqlRecord abone = SubscriberRegister(m_dm.db()).row(aboneNo);
        // An empty record means there is no such subscriber; the fields and m_aboneNo keep
        // whatever they held before.
        if (abone.isEmpty())
            return false;
        // The lists are refreshed before the defaults are chosen, so a product or place added
        // elsewhere can be selected.
        reloadLists();
        const bool barcode = Flags::on(m_dm.setting(QStringLiteral("barkod")));
        m_barcodePanel->setVisible(barcode);
        setFixedWidth(barcode ? WideWidth : NarrowWidth);

        m_aboneNo = aboneNo;
        m_date->setDate(Clock::today());
        m_barcode->clear();
        m_note->clear();
        m_address->setText(DataRoutines::SubscriberAddressLine(abone));
        m_number->setText(QString::number(aboneNo));
        m_name->setText(abone.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
                        abone.value(QStringLiteral("soyadi")).toString());
        m_remark->setText(abone.value(QStringLiteral("aciklama")).toString());

        // followProductUnit is called after the product is chosen because currentTextChanged fires
        // only when the text changes. If the default product matches the one already shown, the
        // signal would not fire and the unit would stay as it was.
        const OrderTaking::Defaults d = OrderTaking(m_dm.db()).defaultsFor(aboneNo);
        chooseText(m_product, d.product);
        chooseText(m_quantity, d.quantity);
        chooseText(m_place, d.paymentPlace);
        chooseText(m_type, d.paymentType);
        followProductUnit();
    } catch (const DbError &e) {
        showError(e);
        return false;
    }
    // The map button is usable only when an opener has been wired.
    m_map->setEnabled(bool(m_openMap));
    (barcodePanel()->isVisible() ? static_cast<QWidget *>(m_barcode) : m_product)->setFocus();
    return true;
}

void OrderDialog::reloadLists()
{
    using List = PickLists::List;
    // Units, places and payment kinds share one shape sorted by name; products use the list's
    // default shape.
    const PickLists::Shape distinct{PickLists::Order::ByName, false, true};
    PickLists &lists = PickLists::of(m_dm);
    fill(m_product, lists.fresh(List::Products));
    fill(m_unit, lists.fresh(List::Units, distinct));
    fill(m_place, lists.fresh(List::Places, distinct));
    fill(m_type, lists.fresh(List::PaymentKinds, distinct));
}

void OrderDialog::followProductUnit()
{
    // An empty product, such as a cleared box, has no unit to look up.
    if (m_product->currentText().isEmpty())
        return;
    try {
        const QString unit = OrderTaking(m_dm.db()).unitOf(m_product->currentText());
        // A product without a unit leaves the unit choice as it was. A unit missing from the list
        // makes findText return -1, which clears the choice.
        if (!unit.isEmpty())
            m_unit->setCurrentIndex(m_unit->findText(unit));
    } catch (const DbError &e) {
        showError(e);
    }
}

void OrderDialog::selectByBarcode()
{
    const QString code = m_barcode->text().trimmed();
    // Enter in an empty barcode field only moves on to the next field.
    if (code.isEmpty())
        return;
    try {
        const std::optional<QString> product = OrderTaking(m_dm.db()).productWithBarcode(code);
        // A product added meanwhile in the products window is offered too.
        fill(m_product, PickLists::of(m_dm).fresh(PickLists::List::Products));
        // An unknown barcode leaves the product as it was, after the list refresh.
        if (product)
            m_product->setCurrentIndex(m_product->findText(*product));
    } catch (const DbError &e) {
        showError(e);
    }
}

void OrderDialog::takeOrder()
{
    // No subscriber has been prepared yet.
    if (m_aboneNo < 0)
        return;
    OrderTaking::Order o;
    o.aboneNo = m_aboneNo;
    o.day = m_date->date();
    o.product = m_product->currentText();
    o.quantity = m_quantity->currentText();
    o.paymentPlace = m_place->currentText();
    o.paymentType = m_type->currentText();
    o.note = m_note->text();
    try {
        const std::optional<qint64> no = OrderTaking(m_dm.db()).take(o);
        // An empty result means OrderTaking wrote nothing. The focus goes back to the quantity so
        // it can be corrected, and the dialog stays open.
        if (!no) {
            m_quantity->setFocus();
            return;
        }
        CurrentSubscriber &current = m_dm.currentSubscriber();
        // An edit in progress on the current subscriber is not reloaded under the user.
        if (current.aboneNo() == m_aboneNo && !current.editing())
            current.reload(); // he may have come back from the deleted list
        emit orderTaken(*no, o.day);
        // Without the single-sale setting the dialog stays open with its fields kept, ready for
        // another line.
        if (Flags::on(m_dm.setting(QStringLiteral("tek_satis"))))
            accept();
    } catch (const DbError &e) {
        showError(e);
    }
}

bool OrderDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter are handled.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_barcode)
                selectByBarcode();
            // The event is consumed, so Enter never reaches a button or the dialog's own accept.
            // The barcode lookup runs before the focus moves, so the product box already shows the
            // match.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
