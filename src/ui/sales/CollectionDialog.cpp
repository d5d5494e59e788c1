/*
 * Builds a modal dialog that shows one subscriber's number, name, phone, address and balance, and
 * takes a payment amount, a discount, a payment place, a payment kind and a date. setSubscriber
 * only stores the subscriber number, and showEvent calls activate on every showing, so the fields
 * and pick lists are re-read each time the dialog opens. confirm passes the typed texts unparsed
 * to m_collections.collect, shows a warning for each refusal, and on success reloads the current
 * subscriber and accepts. An event filter on the five inputs turns Enter into confirm on the
 * amount field and into a move to the next field elsewhere.
 */
#include "CollectionDialog.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/PaymentKind.h"
#include "shell/PickLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Makes a right-aligned line edit whose validator lets through any run of digits, dots and commas.
// Turning the text into a number happens later in collect, which reports BadAmount or BadDiscount
// when that fails.
QLineEdit *amountBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    // Digits and the decimal separators; thousands dots are read too.
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    return e;
}

} // namespace

// Only the widgets are built here; nothing is read from the database until the dialog is shown and
// showEvent calls activate.
CollectionDialog::CollectionDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_collections(dm.db())
{
    setObjectName(QStringLiteral("CollectionDialog"));
    setWindowTitle(QStringLiteral("Tahsilat"));
    setModal(true);

    auto *who = new QGroupBox(this);
    auto *w = new QFormLayout(who);
    m_aboneNo = new QLabel(who);
    m_aboneNo->setObjectName(QStringLiteral("aboneNo"));
    m_name = new QLabel(who);
    m_name->setObjectName(QStringLiteral("adiSoyadi"));
    m_phone = new QLabel(who);
    m_phone->setObjectName(QStringLiteral("telefon"));
    w->addRow(QStringLiteral("Abone No :"), m_aboneNo);
    w->addRow(QStringLiteral("Adı Soyadı :"), m_name);
    w->addRow(QStringLiteral("Telefon :"), m_phone);

    auto *addressBox = new QGroupBox(QStringLiteral("Adres"), this);
    auto *a = new QVBoxLayout(addressBox);
    m_address = new QLabel(addressBox);
    m_address->setObjectName(QStringLiteral("adres"));
    m_address->setWordWrap(true);
    a->addWidget(m_address);

    auto *pay = new QGroupBox(this);
    auto *p = new QGridLayout(pay);
    m_balance = new QLabel(pay);
    m_balance->setObjectName(QStringLiteral("sonBakiye"));
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_balance->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_balance->setFont(big);
    m_amount = amountBox(QStringLiteral("odemeTutari"), pay);
    m_discount = amountBox(QStringLiteral("genelIsk"), pay);
    m_discount->setToolTip(QStringLiteral("Son bakiyeden direk iskonto yapar."));
    m_place = new QComboBox(pay);
    m_place->setObjectName(QStringLiteral("odemeYeri"));
    m_type = new QComboBox(pay);
    m_type->setObjectName(QStringLiteral("odemeSekli"));
    m_date = new QDateEdit(pay);
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    int r = 0;
    p->addWidget(new QLabel(QStringLiteral("Son Bakiyesi"), pay), r, 0);
    p->addWidget(m_balance, r, 1);
    p->addWidget(new QLabel(QStringLiteral("TL"), pay), r++, 2);
    p->addWidget(new QLabel(QStringLiteral("Ödeme Tutarı"), pay), r, 0);
    p->addWidget(m_amount, r, 1);
    p->addWidget(new QLabel(QStringLiteral("TL"), pay), r++, 2);
    p->addWidget(new QLabel(QStringLiteral("Genel İsk."), pay), r, 0);
    p->addWidget(m_discount, r, 1);
    p->addWidget(new QLabel(QStringLiteral("TL"), pay), r++, 2);
    p->addWidget(new QLabel(QStringLiteral("Ödeme Yeri"), pay), r, 0);
    p->addWidget(m_place, r++, 1, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Ödeme Şekli"), pay), r, 0);
    p->addWidget(m_type, r++, 1, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Tarih"), pay), r, 0);
    p->addWidget(m_date, r++, 1, 1, 2);
    p->setColumnStretch(1, 1);

    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("tamam"));
    // With autoDefault off and no default button, Enter in a field does not click Tamam. The event
    // filter alone decides what Enter does.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("iptal"));
    cancel->setAutoDefault(false);
    // confirm returns a bool; the clicked connection ignores it, and confirm closes the window
    // itself through accept.
    connect(ok, &QPushButton::clicked, this, &CollectionDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(who);
    main->addWidget(addressBox);
    main->addWidget(pay);
    main->addLayout(buttons);
    // A height of 0 is raised to the minimum the layout needs, so only the width is really chosen
    // here.
    resize(420, 0);

    // The casts give the initializer list one element type. The filter is installed so that
    // eventFilter sees the Enter presses of these five inputs.
    for (QWidget *x : {static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_discount),
                       static_cast<QWidget *>(m_place), static_cast<QWidget *>(m_type),
                       static_cast<QWidget *>(m_date)})
        x->installEventFilter(this);
}

void CollectionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Activating on every show means a reopened dialog never keeps the previous amounts or an old
    // date.
    activate();
    // Focus starts on the amount, where Enter confirms at once.
    m_amount->setFocus();
}

void CollectionDialog::fillList(QComboBox *box, Lookups::List list, const Lookups::Shape &shape)
{
    // The selection is remembered by its text, because refreshing the list can move or drop
    // entries.
    const QString chosen = box->currentText();
    try {
        // On a database error the warning is shown and the box keeps its old entries, but the
        // selection is still restored below.
        PickLists::show(box, PickLists::of(m_dm).fresh(list, shape));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // If the text is no longer in the list, findText gives -1 and the box is left with no
    // selection. On the first fill the remembered text is empty.
    box->setCurrentIndex(box->findText(chosen));
}

void CollectionDialog::setSubscriber(int aboneNo)
{
    m_subject = aboneNo;
    // While the dialog is hidden only the number is stored; the next showEvent reads it, so the
    // subscriber is not read twice.
    if (isVisible())
        activate();
}

void CollectionDialog::activate()
{
    m_amount->clear();
    m_discount->clear();
    m_date->setDate(Clock::today());
    const Lookups::Shape filledByEntry{Lookups::Order::ByEntry, true};
    fillList(m_place, Lookups::List::Places, filledByEntry);
    fillList(m_type, Lookups::List::PaymentKinds, filledByEntry);
    // When no kind survived the refill, as on the first opening, the stored text of the cash kind
    // is chosen. If even that is missing, qMax turns -1 into 0, the first entry.
    if (m_type->currentIndex() < 0)
        m_type->setCurrentIndex(
            qMax(0, m_type->findText(PaymentKinds::toStored(PaymentKind::Cash))));

    QSqlRecord who;
    try {
        // After an error or with no matching row, who stays an empty record. Every value read from
        // it is then an empty text, and has is false.
        who = subscriberRow(m_dm.db(), m_subject);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    const bool has = !who.isEmpty();
    setWindowTitle(captionFor(QStringLiteral("Tahsilat"), who));
    m_aboneNo->setText(has ? QString::number(m_subject) : QString());
    m_name->setText(who.value(QStringLiteral("adi")).toString() + QLatin1Char(' ') +
                    who.value(QStringLiteral("soyadi")).toString());
    QString phone = who.value(QStringLiteral("telefon")).toString();
    // Falls back to the mobile number when the phone column is empty.
    if (phone.isEmpty())
        phone = who.value(QStringLiteral("cep_tel")).toString();
    m_phone->setText(phone);
    m_address->setText(has ? DataRoutines::SubscriberAddressLine(who) : QString());
    const QVariant balance = who.value(QStringLiteral("sonbakiye"));
    m_balance->setText(Money::displayOf(balance.isNull() ? QVariant(0) : balance));
    m_balance->setStyleSheet(balance.toDouble() < 0 ? QStringLiteral("color: blue")
                                                    : QStringLiteral("color: maroon"));
}

bool CollectionDialog::confirm()
{
    const int aboneNo = m_subject;
    // m_subject starts at -1, so without setSubscriber nothing is written and no message is shown.
    if (aboneNo < 0)
        return false;
    Collections::Payment p;
    p.aboneNo = aboneNo;
    p.amount = m_amount->text();
    p.discount = m_discount->text();
    p.place = m_place->currentText();
    p.paymentType = m_type->currentText();
    p.day = m_date->date();
    Collections::Result result;
    try {
        // Any DbError keeps the dialog open with a warning. Only the Done result goes past the
        // switch.
        result = m_collections.collect(p);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    switch (result) {
    case Collections::Result::EmptyField:
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral("Ödeme Tutarını veya Ödeme Yerini boş bırakmayınız."));
        return false;
    case Collections::Result::BadAmount:
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral("Ödeme Tutarı sayı olarak okunamadı. Örnek: 1.250,50\n") +
                Limits::amountMessage());
        // Focus moves to the field that failed, so the operator can correct it straight away.
        m_amount->setFocus();
        return false;
    case Collections::Result::BadDiscount:
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral("Genel İskonto tutarı sayı olarak okunamadı. Örnek: 25,50\n") +
                Limits::amountMessage());
        m_discount->setFocus();
        return false;
    case Collections::Result::Done:
        break;
    }
    // The current subscriber is reloaded so that views reading it show the new balance.
    m_dm.currentSubscriber().reload();
    accept();
    return true;
}

void CollectionDialog::nextField(QObject *from)
{
    // Focusing the watched widget first makes the move start from the field where Enter was
    // pressed.
    if (auto *w = qobject_cast<QWidget *>(from))
        w->setFocus();
    focusNextChild();
}

bool CollectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the payment confirms; elsewhere it moves on as Tab does.
            if (watched == m_amount)
                confirm();
            else
                nextField(watched);
            // Returning true swallows Enter, so the widget itself does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
