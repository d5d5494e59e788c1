/*
 * Builds the subscriber fields from a fixed table, one widget per database column, and keeps them
 * in m_fields keyed by column name. User edits go through fieldEdited into the draft held by
 * CurrentSubscriber, and changes from that object come back through setFieldValue. The m_loading
 * flag keeps the two directions apart: while the form is writing in either direction, the signals
 * it causes are ignored. The mode given to setMode decides whether edits reach the draft and
 * whether the address and deposit labels refresh. Before setMode is first called, the event filter
 * passes everything through and refreshLabels does nothing.
 */
#include "SubscriberForm.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/TurkishText.h"
#include "sales/Deposits.h"
#include "shell/PickLists.h"
#include "shell/WindowId.h"
#include "subscribers/PhoneDuplicates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zozir {

namespace {

// The kind picks the widget that build creates and what it adds. Upper, Text, Digits, Integer,
// Balance and ReadOnly all become line edits that differ only in validator, case, alignment or
// read-only state. Choice becomes a combo box, Date a date-time edit, Check a check box and Memo a
// plain text edit.
enum class Kind { Upper, Text, Digits, Integer, Choice, Date, Check, Memo, Balance, ReadOnly };

// The pick list a choice box offers, in the shape it has always had.
struct Choices
{
    PickLists::List list;
    PickLists::Order order;
};
// Groups and PaymentKinds keep their stored order and the others are sorted by name. build copies
// the list and order into each combo's properties, and setFieldValue reads them back from there.
const Choices Groups{PickLists::List::Groups, PickLists::Order::AsStored};
const Choices Neighbourhoods{PickLists::List::Neighbourhoods, PickLists::Order::ByName};
const Choices Brands{PickLists::List::Brands, PickLists::Order::ByName};
const Choices Places{PickLists::List::Places, PickLists::Order::ByName};
const Choices Products{PickLists::List::Products, PickLists::Order::ByName};
const Choices PaymentKinds{PickLists::List::PaymentKinds, PickLists::Order::AsStored};

// One form row: the caption shown, the column that keys m_fields and the draft, and the widget
// kind. maxLength 0 leaves the line edit's default, and choices is set only for Choice rows.
struct FieldLayout
{
    const char *caption;
    const char *column;
    Kind kind;
    int maxLength;
    const Choices *choices;
};

} // namespace

// textEdited fires for typing but not for setText, so loading a lower-case stored value is shown
// unchanged. setText moves the cursor to the end, so the cursor is put back. For example, typing
// "i" after "KAD" gives "KADİ" with the cursor still at 4.
void SubscriberForm::upperWhileTyping(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        const QString up = TurkishText::upper(text);
        if (up != text) {
            const int cursor = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(cursor);
        }
    });
}

// m_cur is the database's own current subscriber, so this form and every other holder of it share
// one draft.
SubscriberForm::SubscriberForm(Database &dm, QWidget *parent)
    : QGroupBox(QStringLiteral("Abone Bilgileri"), parent), m_dm(dm), m_cur(dm.currentSubscriber())
{
    build();
    // While browsing the fields are locked but must stay easy to read.
    QPalette readable = palette();
    // Browsing disables the whole group box. Overriding the disabled colours keeps the locked text
    // dark instead of greyed out.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        readable.setColor(QPalette::Disabled, role, QColor(0x30, 0x30, 0x30));
    setPalette(readable);

    // A new current subscriber reloads every field and the labels. A single value change reaches
    // only its own widget, and not while the form itself is writing it: echoing the value back
    // into the box being typed in would reset it.
    connect(&m_cur, &CurrentSubscriber::changed, this, [this] {
        loadFields();
        refreshLabels();
    });
    connect(&m_cur, &CurrentSubscriber::valueChanged, this,
            [this](const QString &column, const QVariant &value) {
                if (!m_loading && m_fields.contains(column))
                    setFieldValue(column, value);
            });
    // The group caption alternates red and black every 300 ms. showRefusal starts the flashing,
    // and choosing a group or calling stopFlash ends it.
    m_flash.setInterval(300);
    connect(&m_flash, &QTimer::timeout, this, [this] {
        m_flashRed = !m_flashRed;
        m_groupCaption->setStyleSheet(m_flashRed ? QStringLiteral("color: red")
                                                 : QStringLiteral("color: black"));
    });
}

void SubscriberForm::build()
{
    // The form has three columns of up to 13 rows each. A row with a null caption ends a column
    // early: the third column has nine rows and then the end marker.
    static const FieldLayout columns[3][13] = {
        {{"Kayıt Tarihi", "tarih", Kind::Date, 0, nullptr},
         {"Abone No", "abone_no", Kind::Integer, 9, nullptr},
         {"Adı", "adi", Kind::Upper, 30, nullptr},
         {"Soyadı", "soyadi", Kind::Upper, 30, nullptr},
         {"Telefon", "telefon", Kind::Digits, 11, nullptr},
         {"Cep Tel.", "cep_tel", Kind::Digits, 11, nullptr},
         {"2. Adı", "adi2", Kind::Text, 25, nullptr},
         {"2. Soyadı", "soyadi2", Kind::Text, 25, nullptr},
         {"Grubu", "grup", Kind::Choice, 0, &Groups},
         {"Firma Adı", "firma_adi", Kind::Text, 250, nullptr},
         {"İlgili", "ilgili", Kind::Upper, 30, nullptr},
         {"V.D.", "vergidr", Kind::Upper, 20, nullptr},
         {"Vergi No", "vergino", Kind::Text, 20, nullptr}},
        {{"Mahalle", "mahalle", Kind::Choice, 0, &Neighbourhoods},
         {"Cadde", "cadde", Kind::Upper, 25, nullptr},
         {"Sokak", "sokak", Kind::Upper, 255, nullptr},
         {"Site Adı", "site_adi", Kind::Upper, 25, nullptr},
         {"Apt", "apartman", Kind::Upper, 30, nullptr},
         {"Blok", "blok", Kind::Text, 10, nullptr},
         {"No", "no1", Kind::Text, 5, nullptr},
         {"Kat", "kat", Kind::Text, 10, nullptr},
         {"Daire", "abonelik", Kind::Text, 10, nullptr},
         {"İl", "il", Kind::Upper, 20, nullptr},
         {"İlçe", "ilce", Kind::Text, 20, nullptr},
         {"Özel Kod", "ozel_kod", Kind::Integer, 9, nullptr},
         {"Vade", "vade", Kind::Integer, 9, nullptr}},
        {{"Son Bakiyesi", "sonbakiye", Kind::Balance, 0, nullptr},
         {"Emanet", "emanet", Kind::ReadOnly, 0, nullptr},
         {"Alınan Ürün", "alinan_damacana", Kind::Choice, 0, &Brands},
         {"Ödeme Yeri", "hesap_adi", Kind::Choice, 0, &Places},
         {"Ürün Adı", "urun_adi", Kind::Choice, 0, &Products},
         {"Miktar", "miktar", Kind::Integer, 9, nullptr},
         {"Ödeme Şekli", "o_sekli", Kind::Choice, 0, &PaymentKinds},
         {"Kdv'li", "kdv", Kind::Check, 0, nullptr},
         {"Açıklama", "aciklama", Kind::Memo, 255, nullptr},
         {nullptr, nullptr, Kind::Text, 0, nullptr}}};

    // Rows as high as their text needs and close together, so that the list beneath the form
    // keeps room for its rows on a laptop screen.
    const int rowHeight = fontMetrics().height() + 6;
    // The columns are placed side by side, one QFormLayout each, with equal stretch.
    auto *grid = new QHBoxLayout;
    for (const auto &column : columns) {
        auto *form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight);
        form->setVerticalSpacing(1);
        for (const FieldLayout &f : column) {
            if (!f.caption)
                break;
            const QString name = QString::fromLatin1(f.column);
            QWidget *w = nullptr;
            switch (f.kind) {
            case Kind::Upper:
            case Kind::Text:
            case Kind::Digits:
            case Kind::Integer:
            case Kind::Balance:
            case Kind::ReadOnly: {
                auto *e = new QLineEdit(this);
                if (f.maxLength)
                    e->setMaxLength(f.maxLength);
                if (f.kind == Kind::Upper)
                    upperWhileTyping(e);
                // Digits accepts only 0-9, and Integer also allows a leading minus. Both accept
                // empty text, so a field can be cleared.
                if (f.kind == Kind::Digits)
                    e->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]*")), e));
                if (f.kind == Kind::Integer)
                    e->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("-?[0-9]*")), e));
                if (f.kind == Kind::ReadOnly)
                    e->setReadOnly(true);
                if (f.kind == Kind::Balance)
                    e->setAlignment(Qt::AlignRight);
                // Only user typing emits textEdited, so loading values never writes them back to
                // the draft.
                connect(e, &QLineEdit::textEdited, this, [this, name] { fieldEdited(name); });
                w = e;
                break;
            }
            // The combos are not editable. The list and order are stored as int properties so
            // setFieldValue can refill the combo on every load. The event filter gives combos
            // Delete-to-clear and type-ahead.
            case Kind::Choice: {
                auto *c = new QComboBox(this);
                c->setEditable(false);
                c->setProperty("pickList", int(f.choices->list));
                c->setProperty("pickOrder", int(f.choices->order));
                c->installEventFilter(this);
                // activated fires only on a user choice. Choosing the product also writes today's
                // date into the draft's alinan_damacana_tarih column.
                connect(c, &QComboBox::activated, this, [this, name] {
                    fieldEdited(name);
                    if (name == QLatin1String("alinan_damacana"))
                        m_cur.setValue(QStringLiteral("alinan_damacana_tarih"),
                                       DateText::isoDate(Clock::today()));
                });
                w = c;
                break;
            }
            case Kind::Date: {
                // Only one row has the Date kind. dateTimeChanged also fires when a value is
                // loaded, but fieldEdited ignores it while m_loading is set.
                m_date = new QDateTimeEdit(this);
                m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
                m_date->setCalendarPopup(true);
                connect(m_date, &QDateTimeEdit::dateTimeChanged, this,
                        [this, name] { fieldEdited(name); });
                w = m_date;
                break;
            }
            case Kind::Check: {
                auto *c = new QCheckBox(this);
                // clicked, unlike toggled, is not emitted by setChecked, so only user clicks count
                // as edits.
                connect(c, &QCheckBox::clicked, this, [this, name] { fieldEdited(name); });
                w = c;
                break;
            }
            case Kind::Memo: {
                auto *m = new QPlainTextEdit(this);
                m->setFixedHeight(54);
                // textChanged also fires on load. While loading, the memo is left as stored, and
                // fieldEdited returns at once. The signal blocker stops the upper-cased
                // setPlainText from re-entering this lambda. The old cursor position is clamped to
                // the new text's length.
                connect(m, &QPlainTextEdit::textChanged, this, [this, m, name] {
                    const QString text = m->toPlainText();
                    const QString up = TurkishText::upper(text);
                    if (up != text && !m_loading) {
                        QTextCursor cursor = m->textCursor();
                        const int pos = cursor.position();
                        const QSignalBlocker block(m);
                        m->setPlainText(up);
                        cursor = m->textCursor();
                        cursor.setPosition(std::min(pos, int(up.size())));
                        m->setTextCursor(cursor);
                    }
                    fieldEdited(name);
                });
                w = m;
                break;
            }
            }
            // The object name is the column: the event filter uses it to record a combo's edit and
            // to recognise the phone boxes.
            w->setObjectName(name);
            // The memo keeps its 54-pixel height and the check box its natural size.
            if (f.kind != Kind::Memo && f.kind != Kind::Check)
                w->setFixedHeight(rowHeight);
            // Every field is filtered so that Enter moves on and so that leaving a phone box can
            // check for duplicates.
            w->installEventFilter(this);
            m_fields.insert(name, w);
            auto *caption = new QLabel(QString::fromUtf8(f.caption), this);
            // The group caption is kept so it can flash, and the balance caption so that
            // showBalance can hide it together with its field.
            if (name == QLatin1String("grup")) {
                m_groupCaption = caption;
                m_groupCaption->setObjectName(QStringLiteral("groupCaption"));
            }
            if (name == QLatin1String("sonbakiye"))
                m_balanceCaption = caption;
            // The neighbourhood box gets the stretch, and a "..." button beside it that emits
            // neighbourhoodsRequested.
            if (name == QLatin1String("mahalle")) {
                auto *row = new QHBoxLayout;
                row->addWidget(w, 1);
                auto *more = new QPushButton(QStringLiteral("..."), this);
                more->setFixedSize(28, rowHeight);
                more->setToolTip(QStringLiteral("Mahalle ekle"));
                Openers::tag(more, WindowId::Settings);
                connect(more, &QPushButton::clicked, this,
                        [this] { emit neighbourhoodsRequested(); });
                row->addWidget(more);
                form->addRow(caption, row);
            } else {
                form->addRow(caption, w);
            }
        }
        // After the second column, a "Güzergah" row holds two integer boxes, yol and alt_yol. They
        // are entered in m_fields like any other field, so loading and editing handle them, but
        // they have no caption labels of their own.
        if (&column == &columns[1]) {
            // "Güzergah": the route and the sub-route.
            auto *row = new QHBoxLayout;
            for (const char *c : {"yol", "alt_yol"}) {
                auto *e = new QLineEdit(this);
                e->setObjectName(QString::fromLatin1(c));
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?[0-9]*")), e));
                e->setMaximumWidth(60);
                e->setFixedHeight(rowHeight);
                e->installEventFilter(this);
                const QString name = QString::fromLatin1(c);
                connect(e, &QLineEdit::textEdited, this, [this, name] { fieldEdited(name); });
                m_fields.insert(name, e);
                row->addWidget(e);
                if (QLatin1String(c) == QLatin1String("yol"))
                    row->addWidget(new QLabel(QStringLiteral("-"), this));
            }
            row->addStretch();
            form->addRow(QStringLiteral("Güzergah"), row);
        }
        grid->addLayout(form, 1);
    }
    // Beneath the fields: the address line, and the deposits behind "Emanet".
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("adres"));
    m_deposits = new QLabel(this);
    m_deposits->setObjectName(QStringLiteral("emanetListesi"));
    m_deposits->hide();
    auto *v = new QVBoxLayout(this);
    v->setSpacing(2);
    v->addLayout(grid);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel(QStringLiteral("Adres :"), this));
    addressRow->addWidget(m_address, 1);
    v->addLayout(addressRow);
    v->addWidget(m_deposits);
}

// ---- fields ------------------------------------------------------------------------------

QVariant SubscriberForm::fieldValue(const QString &column) const
{
    // The value is read according to the widget type. An unknown column gives a null widget, every
    // cast fails, and an invalid QVariant is returned.
    QWidget *w = m_fields.value(column);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString t = e->text();
        // For example, "abc" does not parse, so the draft receives the string "abc" instead of an
        // amount.
        if (column == QLatin1String("sonbakiye")) {
            // An amount out of range stays text, for the save to refuse with its message.
            const std::optional<Money> m = Limits::parseAmount(t);
            return m ? m->toVariant() : QVariant(t);
        }
        // "12" gives 12, while empty text or a lone "-" fails toInt and gives a null QVariant. The
        // draft therefore gets null rather than 0.
        static const QStringList integers = {"abone_no", "ozel_kod", "vade",
                                             "miktar",   "yol",      "alt_yol"};
        if (integers.contains(column)) {
            bool ok = false;
            const int n = t.toInt(&ok);
            return ok ? QVariant(n) : QVariant();
        }
        return t;
    }
    // A blank first entry gives empty text.
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *d = qobject_cast<QDateTimeEdit *>(w))
        return DateText::isoDateTime(d->dateTime());
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return Flags::onText(c->isChecked());
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

// m_loading is saved and restored rather than cleared, so a call nested in loadFields or
// fieldEdited leaves the outer flag set. While it is set, the signals caused by writing the widget
// are ignored.
void SubscriberForm::setFieldValue(const QString &column, const QVariant &value)
{
    QWidget *w = m_fields.value(column);
    const bool before = m_loading;
    m_loading = true;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // A balance is formatted as money only when it is not a string. Text that failed to parse
        // in fieldValue comes back as a string and is shown as it stands. A null balance shows as
        // zero.
        const bool amount =
            column == QLatin1String("sonbakiye") && value.typeId() != QMetaType::QString;
        e->setText(amount ? Money::displayOf(value.isNull() ? QVariant(0) : value)
                          : value.toString());
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // The list comes fresh each time: names added in the settings appear at once.
        const auto list = PickLists::List(c->property("pickList").toInt());
        const PickLists::Shape shape{PickLists::Order(c->property("pickOrder").toInt())};
        PickListView *view =
            PickLists::show(c, PickLists::of(m_dm).fresh(list, shape), {QString()});
        view->setExtra({});
        const QString text = value.toString();
        int at = c->findText(text);
        // If the stored text is not found, it is added after the list and selected. If the text is
        // empty or not found, std::max falls back to the blank entry at index 0.
        if (at < 0 && !text.isEmpty()) { // a stored value no longer in the list stays visible
            view->setExtra({text});
            at = c->count() - 1;
        }
        c->setCurrentIndex(std::max(at, 0));
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        // Only the first 19 characters are parsed, so a value with a fractional part still reads.
        // Failing that, the value is read as a date at midnight through DateText::dateOf. Failing
        // both, a fixed fallback date is shown.
        QDateTime dt =
            QDateTime::fromString(value.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(DateText::dateOf(value), QTime(0, 0));
        d->setDateTime(dt.isValid() ? dt : QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(Flags::on(value));
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->setPlainText(value.toString());
    }
    m_loading = before;
}

// With no current row, every field gets null: line edits are emptied, combos go blank, and the
// date shows its fallback.
void SubscriberForm::loadFields()
{
    const QSqlRecord r = m_cur.row();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        setFieldValue(it.key(), r.isEmpty() ? QVariant() : r.value(it.key()));
}

// Edits are ignored while loading and while browsing. m_loading is held around setValue so that
// the draft's valueChanged echo is dropped. Picking a non-empty group stops the flashing caption.
void SubscriberForm::fieldEdited(const QString &column)
{
    if (m_loading || browsing())
        return;
    m_loading = true;
    m_cur.setValue(column, fieldValue(column));
    m_loading = false;
    if (column == QLatin1String("grup") && !fieldValue(column).toString().isEmpty() &&
        m_flash.isActive()) {
        m_flash.stop();
        m_groupCaption->setStyleSheet(QString());
    }
}

// The labels refresh only while browsing. An empty row clears the address and shows "Yok" for
// deposits. A DbError leaves whatever the labels showed before.
void SubscriberForm::refreshLabels()
{
    if (!m_mode || *m_mode != RecordMode::Browsing)
        return;
    try {
        const QSqlRecord r = m_cur.row();
        m_address->setText(r.isEmpty() ? QString() : DataRoutines::SubscriberAddressLine(r));
        QString deposits;
        if (!r.isEmpty())
            deposits = Deposits(m_dm.db()).listText(m_cur.aboneNo());
        m_deposits->setText(deposits.isEmpty() ? QStringLiteral("Yok") : deposits);
        m_fields[QStringLiteral("emanet")]->setToolTip(m_deposits->text());
    } catch (const DbError &) {
        // Browsing never shows an error from the labels.
    }
}

// The check is skipped while browsing, for an empty number, and on a database error. When another
// owner is found, answering yes moves focus on: to cep_tel from telefon, and to adi2 from cep_tel.
// Otherwise focus returns to the phone box.
void SubscriberForm::checkDuplicatePhone(const QString &column)
{
    if (browsing())
        return;
    const QString phone = fieldValue(column).toString();
    if (phone.isEmpty())
        return;
    std::optional<PhoneDuplicates::Owner> owner;
    try {
        owner = PhoneDuplicates::find(m_dm.db(), phone);
    } catch (const DbError &) {
        return;
    }
    if (!owner)
        return;
    QWidget *next = column == QLatin1String("telefon") ? m_fields[QStringLiteral("cep_tel")]
                                                       : m_fields[QStringLiteral("adi2")];
    const bool again =
        Messages::instance().question(QStringLiteral("Uyarı"), PhoneDuplicates::question(*owner));
    (again ? next : m_fields[column])->setFocus();
}

bool SubscriberForm::eventFilter(QObject *watched, QEvent *event)
{
    // m_mode stays empty until setMode, so events during construction pass through untouched.
    if (!m_mode) // events of the widgets being built
        return QGroupBox::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Delete selects the blank entry and records it as an edit.
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            // Delete clears a choice.
            if (key->key() == Qt::Key_Delete) {
                combo->setCurrentIndex(0);
                fieldEdited(combo->objectName());
                return true;
            }
            // Typed letters find the choice, upper-cased the Turkish way ("i" finds "İNÖNÜ").
            const QString typed = key->text();
            // Printable keys without Ctrl build a type-ahead buffer, which is reset after a pause
            // of more than 1000 ms. For example, "i" then "n" within a second search for "İN". The
            // key is consumed even without a match, so the combo's own search never runs.
            if (!typed.isEmpty() && typed.at(0).isPrint() &&
                !(key->modifiers() & Qt::ControlModifier)) {
                if (!m_typeAheadTimer.isValid() || m_typeAheadTimer.elapsed() > 1000)
                    m_typeAhead.clear();
                m_typeAheadTimer.restart();
                m_typeAhead += TurkishText::upper(typed);
                const int at = combo->findText(m_typeAhead, Qt::MatchStartsWith);
                if (at >= 0) {
                    combo->setCurrentIndex(at);
                    fieldEdited(combo->objectName());
                }
                return true;
            }
        }
        // Enter moves to the next field, as Tab does (not in the note, which takes lines).
        if (w && isAncestorOf(w) && !qobject_cast<QPlainTextEdit *>(watched) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    // The widget must be the registered phone field, not just another object with the same name.
    // Focus lost to a popup or to another window does not trigger a check. The check is queued so
    // that its dialog and setFocus run after the focus change, not inside this event.
    if (event->type() == QEvent::FocusOut) {
        const QString name = watched->objectName();
        if ((name == QLatin1String("telefon") || name == QLatin1String("cep_tel")) &&
            m_fields.value(name) == watched) {
            auto *focus = static_cast<QFocusEvent *>(event);
            if (focus->reason() != Qt::PopupFocusReason &&
                focus->reason() != Qt::ActiveWindowFocusReason)
                QMetaObject::invokeMethod(
                    this, [this, name] { checkDuplicatePhone(name); }, Qt::QueuedConnection);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

// abone_no is editable only in New mode. While browsing, the disabled group box keeps the balance
// locked even though the field itself stays enabled. In other modes, the balance follows
// balanceEditable.
void SubscriberForm::setMode(RecordMode mode, bool balanceEditable)
{
    m_mode = mode;
    const bool browsing = mode == RecordMode::Browsing;
    setEnabled(!browsing);
    m_fields[QStringLiteral("abone_no")]->setEnabled(mode == RecordMode::New);
    m_fields[QStringLiteral("sonbakiye")]->setEnabled(browsing || balanceEditable);
}

void SubscriberForm::showRefusal(SubscriberRegister::SaveResult result)
{
    switch (result) {
    case SubscriberRegister::SaveResult::BadBalance:
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Son Bakiyesi bir tutar olmalıdır. ") +
                                         Limits::amountMessage());
        m_fields[QStringLiteral("sonbakiye")]->setFocus();
        break;
    case SubscriberRegister::SaveResult::MobileLength:
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral(
                "Lütfen cep telefon numaranızı 11 karakterden oluşacak şekilde giriniz."));
        m_fields[QStringLiteral("cep_tel")]->setFocus();
        break;
    // There is no dialog for a missing group. The flashing is started only once, so repeated
    // refusals do not restart its phase.
    case SubscriberRegister::SaveResult::GroupMissing:
        // No message: the caption flashes until a group is chosen.
        if (!m_flash.isActive())
            m_flash.start();
        break;
    case SubscriberRegister::SaveResult::DuplicateNumber:
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Aynı abone numarası sistemte kayıtlıdır."));
        break;
    case SubscriberRegister::SaveResult::Saved:
        break;
    }
}

// Clearing the style sheet returns the caption to its default colour, whichever colour the flash
// had reached.
void SubscriberForm::stopFlash()
{
    m_flash.stop();
    m_groupCaption->setStyleSheet(QString());
}

// The caption and the field are hidden together, so no empty row label is left behind.
void SubscriberForm::showBalance(bool see)
{
    m_balanceCaption->setVisible(see);
    m_fields[QStringLiteral("sonbakiye")]->setVisible(see);
}

} // namespace zozir
