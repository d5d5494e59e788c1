/*
 * A modal dialog for entering or editing one cheque or bond. The constructor builds labelled
 * fields in a grid, and each date field gets a calendar popup. The fields are chained into one
 * focus order that Enter also follows, and when a stored row is given its values are loaded into
 * the fields. While the dialog is open, the event filter moves focus on Enter and shapes what is
 * typed into the two date boxes. save() reads the fields back through entry() and passes them to
 * Cheques, either as an add or as an update of the row's number. On success it records the saved
 * number and accepts; on a refusal or a database error it keeps the dialog open.
 */
#include "ChequeEntryDialog.h"

#include "data/Clock.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Makes a named line edit whose maxLength caps its input at the width given by the caller.
QLineEdit *textBox(const QString &name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// A fixed list that still shows a stored value it does not offer, so an edit keeps it.
void choose(QComboBox *box, const QString &value)
{
    // Example: a stored status that is missing from the list is appended and selected. An empty
    // value with no match selects index 0, which for the status box is its blank first item.
    int at = box->findText(value);
    if (at < 0 && !value.isEmpty()) {
        box->addItem(value);
        at = box->count() - 1;
    }
    box->setCurrentIndex(qMax(0, at));
}

} // namespace

ChequeEntryDialog::ChequeEntryDialog(Cheques &cheques, const QStringList &statuses,
                                     const std::optional<Cheques::Row> &row, QWidget *parent)
    : QDialog(parent), m_cheques(cheques), m_row(row)
{
    setObjectName(QStringLiteral("ChequeEntryDialog"));
    setWindowTitle(QStringLiteral("Çek - Senet"));
    setModal(true);

    QToolButton *islemButton = nullptr;
    QToolButton *vadeButton = nullptr;
    // dateField returns the line edit and passes the button and calendar back through the
    // pointers; the buttons are needed below for layout and focus policy.
    m_islem = dateField(QStringLiteral("islemTarihi"), &islemButton, &m_islemCalendar);
    m_vade = dateField(QStringLiteral("vadeTarihi"), &vadeButton, &m_vadeCalendar);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cinsi"));
    m_kind->addItems({Cheques::Cek, Cheques::Senet});
    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("turu"));
    m_direction->addItems({Cheques::Verilen, Cheques::Alinan});
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("durumu"));
    // The blank first item lets a cheque have no status; index 0 means none.
    m_status->addItem(QString());
    m_status->addItems(statuses);

    // The widths of the columns they are stored in.
    m_evrakNo = textBox(QStringLiteral("evrakNo"), 30, this);
    m_amount = textBox(QStringLiteral("tutar"), 20, this);
    m_amount->setAlignment(Qt::AlignRight);
    // Digits and the decimal comma; thousands dots are read too.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_amount));
    m_bank = textBox(QStringLiteral("banka"), 50, this);
    m_branch = textBox(QStringLiteral("sube"), 50, this);
    m_account = textBox(QStringLiteral("hesapNo"), 30, this);
    m_endorsed = new QCheckBox(QStringLiteral("Cirolu"), this);
    m_endorsed->setObjectName(QStringLiteral("cirolu"));
    m_endorsee = textBox(QStringLiteral("ciroEdilen"), 50, this);
    m_endorser = textBox(QStringLiteral("ciroEden"), 50, this);
    m_drawer = textBox(QStringLiteral("kesideci"), 50, this);
    m_note = textBox(QStringLiteral("aciklama"), 255, this);

    // Puts a date box and its picker button side by side in one grid cell.
    auto dateRow = [this](QLineEdit *field, QToolButton *button) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(field);
        h->addWidget(button);
        return h;
    };
    auto *g = new QGridLayout;
    int r = 0;
    // Adds a caption in column 0 and the widget in column 1, then advances the shared row counter
    // r; the calls below rely on that order.
    auto add = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r++, 1);
    };
    g->addWidget(new QLabel(QStringLiteral("İşlem Tarihi"), this), r, 0);
    g->addLayout(dateRow(m_islem, islemButton), r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), this), r, 0);
    g->addLayout(dateRow(m_vade, vadeButton), r++, 1);
    add(QStringLiteral("Cinsi"), m_kind);
    add(QStringLiteral("Türü"), m_direction);
    add(QStringLiteral("Durumu"), m_status);
    add(QStringLiteral("Evrak No"), m_evrakNo);
    add(QStringLiteral("Tutar"), m_amount);
    add(QStringLiteral("Banka"), m_bank);
    add(QStringLiteral("Şube"), m_branch);
    add(QStringLiteral("Hesap No"), m_account);
    // The checkbox carries its own caption, so it takes column 1 alone.
    g->addWidget(m_endorsed, r++, 1);
    add(QStringLiteral("Ciro Edilen"), m_endorsee);
    add(QStringLiteral("Ciro Eden"), m_endorser);
    add(QStringLiteral("Keşideci"), m_drawer);
    add(QStringLiteral("Açıklama"), m_note);
    g->setColumnStretch(1, 1);

    m_save = new QPushButton(QStringLiteral("&Kaydet"), this);
    m_save->setObjectName(QStringLiteral("kaydet"));
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_cancel->setObjectName(QStringLiteral("iptal"));
    connect(m_save, &QPushButton::clicked, this, &ChequeEntryDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto *main = new QVBoxLayout(this);
    main->addLayout(g);
    main->addLayout(buttons);
    resize(420, 0);

    // Enter moves on through the fields in this order; the pickers' buttons are passed by.
    const QList<QWidget *> order = {
        m_islem,  m_vade,    m_kind,     m_direction, m_status,   m_evrakNo, m_amount, m_bank,
        m_branch, m_account, m_endorsed, m_endorsee,  m_endorser, m_drawer,  m_note,   m_save};
    // Chains each field to the next, so Tab, and Enter through focusNextChild in the event filter,
    // go through the fields in this order.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(m_save, m_cancel);
    // With no focus, neither Tab nor Enter stops on the calendar buttons.
    islemButton->setFocusPolicy(Qt::NoFocus);
    vadeButton->setFocusPolicy(Qt::NoFocus);
    // m_save gets no filter, so Enter there reaches the button itself instead of moving focus.
    for (QWidget *w : order)
        if (w != m_save)
            w->installEventFilter(this);

    // fill() runs last, after every widget exists; with no row the status stays on its blank item.
    m_status->setCurrentIndex(0);
    if (m_row)
        fill(Cheques::entryOf(*m_row));
}

QLineEdit *ChequeEntryDialog::dateField(const QString &name, QToolButton **button,
                                        QCalendarWidget **calendar)
{
    // Ten characters is exactly the length of the dd.mm.yyyy form.
    auto *field = textBox(name, 10, this);
    field->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    auto *b = new QToolButton(this);
    b->setObjectName(name + QStringLiteral("Sec"));
    b->setArrowType(Qt::DownArrow);
    b->setToolTip(QStringLiteral("Takvimden seç"));

    // As a Qt::Popup frame, the calendar closes when the user clicks outside it.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setFrameShape(QFrame::Box);
    auto *cal = new QCalendarWidget(popup);
    cal->setObjectName(name + QStringLiteral("Takvim"));
    cal->setGridVisible(true);
    auto *l = new QVBoxLayout(popup);
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(cal);

    connect(b, &QToolButton::clicked, this, [this, popup, b] {
        popup->adjustSize();
        // Right-aligns the popup with the button and places it just below it.
        popup->move(b->mapToGlobal(QPoint(b->width() - popup->width(), b->height())));
        popup->show();
    });
    // A single click and activation (double click or Enter) both take the date.
    connect(cal, &QCalendarWidget::clicked, this, [this, field, cal, b] { pick(field, cal, b); });
    connect(cal, &QCalendarWidget::activated, this, [this, field, cal, b] { pick(field, cal, b); });
    *button = b;
    *calendar = cal;
    return field;
}

void ChequeEntryDialog::pick(QLineEdit *field, QCalendarWidget *calendar, QToolButton *)
{
    // The calendar's parent is the popup frame, which is hidden once the date is written.
    field->setText(DateText::shortDate(calendar->selectedDate()));
    if (QWidget *popup = calendar->parentWidget())
        popup->hide();
    field->setFocus();
}

// Copies a stored entry into the widgets. Combo values go through choose(), so values outside the
// fixed lists survive an edit.
void ChequeEntryDialog::fill(const Cheques::Entry &e)
{
    m_islem->setText(e.islemTarihi);
    m_vade->setText(e.vadeTarihi);
    choose(m_kind, e.cinsi);
    choose(m_direction, e.turu);
    choose(m_status, e.durum);
    m_evrakNo->setText(e.evrakNo);
    m_amount->setText(e.tutar);
    m_bank->setText(e.bankaAdi);
    m_branch->setText(e.bankaSube);
    m_account->setText(e.hesapNo);
    m_endorsed->setChecked(e.cirolu);
    m_endorsee->setText(e.ciroEdilen);
    m_endorser->setText(e.ciroEden);
    m_drawer->setText(e.kesideci);
    m_note->setText(e.aciklama);
}

// Returns the widgets' texts as they are; checking and converting them is left to Cheques.
Cheques::Entry ChequeEntryDialog::entry() const
{
    Cheques::Entry e;
    e.islemTarihi = m_islem->text();
    e.vadeTarihi = m_vade->text();
    e.cinsi = m_kind->currentText();
    e.turu = m_direction->currentText();
    e.durum = m_status->currentText();
    e.evrakNo = m_evrakNo->text();
    e.tutar = m_amount->text();
    e.bankaAdi = m_bank->text();
    e.bankaSube = m_branch->text();
    e.hesapNo = m_account->text();
    e.cirolu = m_endorsed->isChecked();
    e.ciroEdilen = m_endorsee->text();
    e.ciroEden = m_endorser->text();
    e.kesideci = m_drawer->text();
    e.aciklama = m_note->text();
    return e;
}

bool ChequeEntryDialog::save()
{
    Cheques::SaveResult r;
    try {
        // With a row this updates that row's number, otherwise it adds a new one; either call may
        // throw DbError.
        r = m_row ? m_cheques.update(m_row->siraNo, entry()) : m_cheques.add(entry());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    if (!r.saved) {
        Messages::instance().warning(QStringLiteral("Uyarı"), r.message);
        // Moves focus to the field the refusal names, so the user can correct it; Field::None
        // leaves focus where it is.
        switch (r.field) {
        case Cheques::Field::IslemTarihi:
            m_islem->setFocus();
            break;
        case Cheques::Field::VadeTarihi:
            m_vade->setFocus();
            break;
        case Cheques::Field::Tutar:
            m_amount->setFocus();
            break;
        case Cheques::Field::None:
            break;
        }
        return false;
    }
    // savedNo() reports this number to the caller after exec() returns Accepted.
    m_saved = r.siraNo;
    accept();
    return true;
}

void ChequeEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The pickers open on today; the fields keep what they hold.
    m_islemCalendar->setSelectedDate(Clock::today());
    m_vadeCalendar->setSelectedDate(Clock::today());
    m_islem->setFocus();
}

bool ChequeEntryDialog::typeIntoDate(QLineEdit *field, QKeyEvent *key)
{
    const QString text = key->text();
    // Backspace, keys with no printable text, and Ctrl or Alt shortcuts pass through to the line
    // edit.
    if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint() ||
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false; // editing and moving keys as the box handles them
    const QChar c = text.at(0);
    // Only ASCII digits and '.' are let through; every other printable key is consumed.
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.'))
        return true; // not a date letter: swallowed
    field->insert(QString(c));
    const int n = int(field->text().size());
    // Example: typing 1 then 2 gives "12" with the cursor at 2, so a dot follows ("12."); after 0
    // and 3 the text "12.03" gets a second dot. The cursor check keeps dots out when typing in the
    // middle.
    if ((n == 2 || n == 5) && field->cursorPosition() == n)
        field->insert(QStringLiteral("."));
    return true;
}

bool ChequeEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is consumed and focus moves to the next widget in the tab order set up in the
            // constructor.
            focusNextChild();
            return true;
        }
        if (watched == m_islem || watched == m_vade)
            return typeIntoDate(static_cast<QLineEdit *>(watched), key);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
