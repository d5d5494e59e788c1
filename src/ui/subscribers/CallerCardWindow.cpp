/*
 * Builds and runs the pop-up card for one call. The constructor builds the widgets, fills the pick
 * lists, reads the call-log row and the subscriber, and then decides which controls an
 * unregistered caller gets. The first showEvent sizes and centres the card and calls activated,
 * which refreshes the last-call line each time and tries the automatic SMS only once. m_subscriber
 * is the state most methods share: it decides the labels, the default order choices, whether the
 * order form shows and whether takeOrder does anything. Enter in the entry fields moves focus
 * instead of pressing a button, and closing emits closed only once.
 */
#include "CallerCardWindow.h"

#include "shell/FormHelpers.h"

#include "callerid/CallHistoryWindow.h"
#include "callerid/CallerNumber.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "sales/OrderTaking.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Balance colour when the subscriber owes nothing.
const QColor Maroon(128, 0, 0);

// Right-aligned grey caption set beside each value.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(90, 90, 90));
    l->setPalette(p);
    return l;
}

// Values are selectable with the mouse so the operator can copy a number or an address.
QLabel *value(QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Sets colour and point size together: the balance is shown at 12 pt while owing and at 10 pt
// otherwise.
void colour(QLabel *label, const QColor &c, int pointSize)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
}

void warn(const QString &text)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), text);
}

} // namespace

CallerCardWindow::CallerCardWindow(Database &dm, Session &session, WindowRegistry &windows,
                                   const Request &request, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_dm(dm), m_session(session), m_windows(windows), m_card(dm.db()), m_request(request)
{
    setWindowTitle(QStringLiteral("Abone Bilgileri"));
    // The card deletes itself after closing; holders must keep guarded pointers to it.
    setAttribute(Qt::WA_DeleteOnClose);
    build();

    // 500 ms per toggle gives one full on/off cycle of the debt label each second.
    m_blink.setInterval(500);
    connect(&m_blink, &QTimer::timeout, this, &CallerCardWindow::blink);

    // Set before the subscriber is loaded; the order day defaults to today.
    m_date->setDate(Clock::today());
    m_debt->hide();
    try {
        // Both calls share one try: if filling the lists fails, m_call stays empty and showCall
        // falls back to the request's number.
        fillLists();
        m_call = m_card.call(m_request.kimlik);
    } catch (const DbError &e) {
        warn(e.message());
    }
    // Outside the try because loadSubscriber catches its own database errors.
    loadSubscriber(m_request.aboneNo);
    // Registering and looking up are for a caller the card did not recognise; they stay
    // after a number search found someone, since the caller himself is still unregistered.
    m_registeredCaller = m_subscriber.has_value();
    m_new->setVisible(!m_registeredCaller);
    m_searchPanel->setVisible(!m_registeredCaller);
    // Must follow the read of m_call, which it uses for the number, time and "sold today" label.
    showCall();

    // Labels that carry order texts take the size the dealer chose for them.
    QList<QWidget *> orderTexts;
    // Only labels marked in build carry this property: the address and the remark.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->property("siparisYazisi").toBool())
            orderTexts << l;
    CallHistoryWindow::applyOrderFontSize(m_dm, orderTexts);
}

void CallerCardWindow::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(8);

    // Who is calling: the part the operator reads while the phone rings.
    auto *head = new QFrame(this);
    head->setObjectName(QStringLiteral("kimlik"));
    head->setFrameShape(QFrame::StyledPanel);
    head->setAutoFillBackground(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFB));
    head->setPalette(hp);
    auto *grid = new QGridLayout(head);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    m_name = value(head, true);
    m_name->setObjectName(QStringLiteral("name"));
    QFont big = m_name->font();
    // The name is five points larger than the default font so it can be read while the phone
    // rings.
    big.setPointSize(big.pointSize() + 5);
    m_name->setFont(big);
    m_name->setWordWrap(true);
    m_number = value(head, true);
    m_number->setObjectName(QStringLiteral("number"));
    m_firm = value(head);
    m_firm->setWordWrap(true);
    m_ozelKod = value(head);
    m_group = value(head);
    m_balance = value(head, true);
    m_balance->setObjectName(QStringLiteral("balance"));
    m_debt = new QLabel(QStringLiteral("Ödenmemiş borcu var"), head);
    m_debt->setObjectName(QStringLiteral("borcVar"));
    {
        QFont f = m_debt->font();
        f.setBold(true);
        m_debt->setFont(f);
        QPalette p = m_debt->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Window, QColor(0xC0, 0x10, 0x10));
        m_debt->setPalette(p);
        m_debt->setAutoFillBackground(true);
        m_debt->setContentsMargins(8, 2, 8, 2);
        // Blinking must not make the row jump: the label keeps its room while hidden.
        QSizePolicy sp = m_debt->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        m_debt->setSizePolicy(sp);
    }
    m_deposit = value(head);
    m_deposit->setWordWrap(true);

    // Rows 0 to 3; column 0 holds captions, columns 1 to 3 the wide values, column 4 captions and
    // column 5 short values. Column 3 stretches to absorb extra width.
    grid->addWidget(caption(QStringLiteral("Adı  Soyadı :"), head), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Abone No :"), head), 0, 4);
    grid->addWidget(m_number, 0, 5);
    grid->addWidget(caption(QStringLiteral("Firma Adı :"), head), 1, 0);
    grid->addWidget(m_firm, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Ö.No:"), head), 1, 4);
    grid->addWidget(m_ozelKod, 1, 5);
    grid->addWidget(caption(QStringLiteral("Son Bakiyesi :"), head), 2, 0);
    grid->addWidget(m_balance, 2, 1);
    grid->addWidget(m_debt, 2, 2, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(caption(QStringLiteral("Grup :"), head), 2, 4);
    grid->addWidget(m_group, 2, 5);
    grid->addWidget(caption(QStringLiteral("Emanet :"), head), 3, 0);
    grid->addWidget(m_deposit, 3, 1, 1, 5);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(5, 70);
    outer->addWidget(head);

    auto *addressBox = new QGroupBox(QStringLiteral("Adres"), this);
    auto *addressLayout = new QVBoxLayout(addressBox);
    m_address = value(addressBox);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setWordWrap(true);
    // Marks the label for the order font size applied at the end of the constructor.
    m_address->setProperty("siparisYazisi", true);
    addressLayout->addWidget(m_address);
    outer->addWidget(addressBox);

    auto *remarkBox = new QGroupBox(QStringLiteral("Açıklama "), this);
    auto *remarkLayout = new QVBoxLayout(remarkBox);
    m_remark = value(remarkBox);
    m_remark->setWordWrap(true);
    m_remark->setProperty("siparisYazisi", true);
    remarkLayout->addWidget(m_remark);
    outer->addWidget(remarkBox);

    auto *callRow = new QGridLayout;
    callRow->setHorizontalSpacing(10);
    m_caller = value(this, true);
    m_caller->setObjectName(QStringLiteral("caller"));
    m_lastCall = value(this);
    m_lastCall->setObjectName(QStringLiteral("lastCall"));
    m_soldToday = new QLabel(QStringLiteral("Bugün Satış Yapıldı."), this);
    {
        QFont f = m_soldToday->font();
        f.setBold(true);
        m_soldToday->setFont(f);
        QPalette p = m_soldToday->palette();
        p.setColor(QPalette::WindowText, QColor(0x1B, 0x7A, 0x1B));
        m_soldToday->setPalette(p);
    }
    callRow->addWidget(caption(QStringLiteral("Arayan No :"), this), 0, 0);
    callRow->addWidget(m_caller, 0, 1);
    callRow->addWidget(m_lastCall, 1, 1);
    callRow->addWidget(m_soldToday, 1, 2, Qt::AlignRight);
    callRow->setColumnStretch(1, 1);
    outer->addLayout(callRow);

    m_orderBox = new QGroupBox(QStringLiteral("Sipariş"), this);
    auto *form = new QGridLayout(m_orderBox);
    form->setHorizontalSpacing(8);
    m_product = new QComboBox(m_orderBox);
    m_product->setObjectName(QStringLiteral("urun"));
    // An editable combo: its line edit receives key presses, which is why it gets the event filter
    // below as well.
    m_quantity = makeQuantityBox(m_orderBox);
    m_quantity->setObjectName(QStringLiteral("miktar"));
    m_place = new QComboBox(m_orderBox);
    m_place->setObjectName(QStringLiteral("odemeYeri"));
    m_type = new QComboBox(m_orderBox);
    m_type->setObjectName(QStringLiteral("odemeSekli"));
    m_date = dayPicker(m_orderBox);
    m_note = new QLineEdit(m_orderBox);
    m_note->setObjectName(QStringLiteral("siparisAciklamasi"));
    m_note->setMaxLength(100);

    form->addWidget(caption(QStringLiteral("Ürün Adı"), m_orderBox), 0, 0);
    form->addWidget(m_product, 0, 1);
    form->addWidget(caption(QStringLiteral("Miktar"), m_orderBox), 0, 2);
    form->addWidget(m_quantity, 0, 3);
    form->addWidget(caption(QStringLiteral("Ödeme Yeri"), m_orderBox), 1, 0);
    form->addWidget(m_place, 1, 1);
    form->addWidget(caption(QStringLiteral("Ödeme Şekli"), m_orderBox), 1, 2);
    form->addWidget(m_type, 1, 3);
    form->addWidget(caption(QStringLiteral("Tarih"), m_orderBox), 2, 0);
    form->addWidget(m_date, 2, 1);
    form->addWidget(caption(QStringLiteral("Sipariş Açıklaması"), m_orderBox), 3, 0);
    form->addWidget(m_note, 3, 1, 1, 3);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(3, 1);
    m_product->setMinimumWidth(180);
    outer->addWidget(m_orderBox);

    auto *buttons = new QHBoxLayout;
    m_searchPanel = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(m_searchPanel);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QPushButton(QStringLiteral("A. No Ara"), m_searchPanel);
    m_search->setObjectName(QStringLiteral("aboneNoAra"));
    m_searchBox = new QLineEdit(m_searchPanel);
    m_searchBox->setObjectName(QStringLiteral("aboneNo"));
    m_searchBox->setPlaceholderText(QStringLiteral("Abone No"));
    // At most 9 digits, so searchNumber's toInt stays within int: 999999999 is below 2147483647.
    m_searchBox->setMaxLength(9);
    m_searchBox->setFixedWidth(90);
    m_searchBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_searchBox));
    searchLayout->addWidget(m_searchBox);
    searchLayout->addWidget(m_search);
    m_new = new QPushButton(QStringLiteral("&Yeni"), this);
    m_new->setObjectName(QStringLiteral("yeni"));
    m_new->setToolTip(QStringLiteral("Arayanı yeni abone olarak kaydeder"));
    m_order = new QPushButton(QStringLiteral("Sipariş Al"), this);
    m_order->setObjectName(QStringLiteral("siparisAl"));
    m_order->setToolTip(QStringLiteral("Siparişi hemen kaydeder"));
    m_close = new QPushButton(QStringLiteral("&Kapat"), this);
    m_close->setObjectName(QStringLiteral("kapat"));
    // Enter walks through the fields; it must never book an order by itself.
    for (QPushButton *b : {m_search, m_new, m_order, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_order->setMinimumWidth(110);
    m_close->setMinimumWidth(90);
    buttons->addWidget(m_searchPanel);
    buttons->addWidget(m_new);
    buttons->addStretch();
    buttons->addWidget(m_order);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    // Both the quantity combo and its inner line edit get the filter, since the key press reaches
    // the line edit rather than the combo.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_product, m_quantity, m_quantity->lineEdit(), m_place,
                                          m_type, m_date, m_note, m_searchBox})
        w->installEventFilter(this);

    connect(m_order, &QPushButton::clicked, this, &CallerCardWindow::takeOrder);
    connect(m_new, &QPushButton::clicked, this, &CallerCardWindow::registerCaller);
    connect(m_search, &QPushButton::clicked, this, &CallerCardWindow::searchNumber);
    connect(m_close, &QPushButton::clicked, this, &CallerCardWindow::closeCard);

    setMinimumWidth(600);
}

// Products and the two payment lists use different list shapes; all three start with nothing
// chosen so only the subscriber's defaults in showSubscriber pick an entry.
void CallerCardWindow::fillLists()
{
    using List = PickLists::List;
    const PickLists::Shape filled{PickLists::Order::ByName, true};
    const PickLists::Shape filledOnce{PickLists::Order::ByName, true, true};
    PickLists &lists = PickLists::of(m_dm);
    PickLists::show(m_product, lists.fresh(List::Products, filled));
    PickLists::show(m_place, lists.fresh(List::Places, filledOnce));
    PickLists::show(m_type, lists.fresh(List::PaymentKinds, filledOnce));
    m_product->setCurrentIndex(-1);
    m_place->setCurrentIndex(-1);
    m_type->setCurrentIndex(-1);
}

// Reset first, so a failed load leaves the card showing nobody rather than the previous
// subscriber.
void CallerCardWindow::loadSubscriber(int aboneNo)
{
    m_subscriber.reset();
    try {
        m_subscriber = m_card.load(aboneNo);
        // When reactivate reports true and the record window holds this same subscriber without
        // editing, it reloads him; an open edit is left alone so it is not overwritten.
        if (m_subscriber && m_card.reactivate(m_subscriber->aboneNo)) {
            // The record window may be showing him as deleted.
            CurrentSubscriber &current = m_dm.currentSubscriber();
            if (current.aboneNo() == m_subscriber->aboneNo && !current.editing())
                current.reload();
        }
    } catch (const DbError &e) {
        warn(e.message());
    }
    // Runs even after an error, so the labels always match m_subscriber.
    showSubscriber();
}

void CallerCardWindow::showSubscriber()
{
    // A previous subscriber's debt blinking is stopped before the new one is judged.
    m_blink.stop();
    m_debt->hide();
    const bool has = m_subscriber.has_value();
    // With nobody loaded a default Subscriber is used, so every label is overwritten and none
    // keeps the previous person's text.
    const SubscriberCard::Subscriber s = has ? *m_subscriber : SubscriberCard::Subscriber();
    m_number->setText(QString::number(s.aboneNo));
    m_name->setText(has ? s.name() : SubscriberCard::NotRegistered);
    m_firm->setText(s.firmaAdi);
    m_ozelKod->setText(s.ozelKod);
    m_group->setText(s.grup);
    m_deposit->setText(s.emanet);
    m_address->setText(s.address);
    m_remark->setText(s.aciklama);
    m_balance->setText(has ? s.balance.toDisplay() + QStringLiteral(" TL") : QString());
    if (s.owes()) {
        colour(m_balance, Qt::red, 12);
        m_debt->show();
        m_blink.start();
    } else {
        colour(m_balance, Maroon, 10);
    }
    {
        QPalette p = m_name->palette();
        p.setColor(QPalette::WindowText, has ? QColor(0x10, 0x30, 0x60) : QColor(0xB0, 0x30, 0x10));
        m_name->setPalette(p);
    }
    // Defaults are picked only for a real subscriber; otherwise the combos keep their current
    // choice.
    if (has) {
        chooseText(m_product, s.defaults.product);
        if (s.defaults.quantity.isEmpty())
            m_quantity->setCurrentIndex(0); // neither he nor the settings say: one
        else
            chooseText(m_quantity, s.defaults.quantity);
        chooseText(m_place, s.defaults.paymentPlace);
        chooseText(m_type, s.defaults.paymentType);
    }
    // Nobody to order for: the card keeps to the caller and the ways to register him.
    m_orderBox->setVisible(has);
    m_order->setVisible(has);
    // Before the first show, showEvent does the sizing; after it, the card resizes here because
    // the order form may have appeared or vanished.
    if (m_shown)
        adjustSize();
}

// The number comes from the request, else from the call-log row, else the withheld text. With a
// time and line "2", the label reads number, time and "2 Hat" joined by three spaces.
void CallerCardWindow::showCall()
{
    QString number = m_request.callerNumber;
    if (number.isEmpty())
        number = m_call ? m_call->tel : CallerNumber::WithheldText;
    QStringList parts{number};
    if (m_call && !m_call->zaman.isEmpty())
        parts << m_call->zaman;
    if (!m_request.line.isEmpty())
        parts << m_request.line + QStringLiteral(" Hat");
    m_caller->setText(parts.join(QStringLiteral("   ")));
    // Hidden whenever there is no call-log row.
    m_soldToday->setVisible(m_call && m_call->kayit == QLatin1String("0"));
}

void CallerCardWindow::refreshLastCall()
{
    try {
        // With no subscriber, 0 is passed as the number, and the call row's phone is preferred
        // over the request's.
        const QString tel = m_call ? m_call->tel : m_request.callerNumber;
        m_lastCall->setText(
            m_card.lastCallLine(m_subscriber ? m_subscriber->aboneNo : 0, tel, Clock::today()));
    } catch (const DbError &) {
        m_lastCall->clear(); // a hint only: the card works without it
    }
}

// Runs from the first showEvent and on every later activation, so the last-call line is read again
// each time.
void CallerCardWindow::activated()
{
    refreshLastCall();
    if (!m_smsTried)
        sendAutomaticSms();
}

// Reads the combos as showSubscriber left them, so it must run after the subscriber is shown; the
// decision may change the payment place, which is then chosen in the combo.
void CallerCardWindow::sendAutomaticSms()
{
    // One attempt per card, whatever its outcome: switching windows must never send again.
    m_smsTried = true;
    try {
        SubscriberCard::SmsRequest r;
        r.incoming = m_request.incoming;
        r.subscriber = m_subscriber;
        r.callerNumber = m_request.callerNumber;
        r.product = m_product->currentText();
        r.quantity = m_quantity->currentText();
        r.paymentPlace = m_place->currentText();
        const SubscriberCard::SmsDecision d = m_card.automaticSms(r);
        if (d.paymentPlace != m_place->currentText())
            chooseText(m_place, d.paymentPlace);
        if (d.sms && m_sendSms)
            m_smsSent = m_sendSms(d.sms->number, d.sms->text);
    } catch (...) {
        // The SMS is a courtesy to the driver; the card works without it.
    }
}

// isVisibleTo judges the label against the card alone, so the toggle follows the label's own
// state.
void CallerCardWindow::blink()
{
    m_debt->setVisible(!m_debt->isVisibleTo(this));
}

void CallerCardWindow::takeOrder()
{
    // Quietly does nothing without a subscriber or without the TakeOrder right.
    if (!m_subscriber || !m_session.can(Right::TakeOrder))
        return;
    if (m_product->currentText().isEmpty()) {
        warn(QStringLiteral("Lütfen ürün seçiniz."));
        m_product->setFocus();
        return;
    }
    SubscriberCard::OrderForm f;
    f.product = m_product->currentText();
    f.quantity = m_quantity->currentText();
    f.paymentPlace = m_place->currentText();
    f.paymentType = m_type->currentText();
    f.day = m_date->date();
    f.note = m_note->text();
    try {
        QString why;
        const std::optional<OrderTaking::QuickOrder> order =
            m_card.quickOrder(*m_subscriber, f, &why);
        // quickOrder refuses with a reason; focus goes to the quantity, the field the operator
        // most likely corrects.
        if (!order) {
            warn(why);
            m_quantity->setFocus();
            return;
        }
        // Booked through a separate OrderTaking on the same database; the returned sale number is
        // passed on with the chosen day.
        const qint64 satisNo = OrderTaking(m_dm.db()).takeQuick(*order);
        emit orderBooked(satisNo, f.day);
        // With the "tek_satis" setting on, the card closes after a single booked order.
        if (Flags::on(m_dm.setting(QStringLiteral("tek_satis"))))
            close();
    } catch (const DbError &e) {
        warn(QStringLiteral("Sipariş kaydedilemedi.\n") + e.message());
    }
}

void CallerCardWindow::registerCaller()
{
    // Closes in every case, even when nothing is emitted.
    close();
    // Only a caller the card did not recognise is registered; the button shows only then.
    if (m_registeredCaller)
        return;
    // The call row's phone is preferred over the number from the request.
    emit registerCallerRequested(m_call ? m_call->tel : m_request.callerNumber);
}

void CallerCardWindow::searchNumber()
{
    // Digits only because of the validator, so toInt yields the typed number.
    const QString typed = m_searchBox->text().trimmed();
    if (typed.isEmpty()) {
        m_searchBox->setFocus();
        return;
    }
    loadSubscriber(typed.toInt());
    // Refreshed after the load so the line uses the newly found subscriber's number.
    refreshLastCall();
    if (m_subscriber)
        m_product->setFocus();
}

void CallerCardWindow::closeCard()
{
    // Closing is followed by showing the call-sale window.
    close();
    m_windows.show(WindowId::CallSale);
}

void CallerCardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as after a minimise, skip the sizing, centring and first focus.
    if (m_shown)
        return;
    m_shown = true;
    adjustSize();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    (m_subscriber ? static_cast<QWidget *>(m_product) : m_searchBox)->setFocus();
    // Called here because changeEvent ignores activation until m_shown is set.
    activated();
}

void CallerCardWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The m_shown guard drops activations that arrive before the first show has run.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown)
        activated();
}

void CallerCardWindow::closeEvent(QCloseEvent *event)
{
    // Stopped so the timer no longer toggles a label on a closing card.
    m_blink.stop();
    QWidget::closeEvent(event);
    // closed is emitted once even if close events arrive more than once.
    if (!m_closed) {
        m_closed = true;
        emit closed();
    }
}

void CallerCardWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CallerCardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return or Enter in the search box runs the search; in any other filtered field it moves
        // focus on. The key is consumed either way, so nothing else acts on it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_searchBox)
                searchNumber();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zozir
