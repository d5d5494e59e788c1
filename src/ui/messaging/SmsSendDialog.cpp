/*
 * Composes one SMS, hands it to the outbox and follows its result by row id, while listing the
 * messages the outbox keeps as failed. send() checks the boxes, enqueues the message, keeps the
 * returned id in m_sending and shows the busy bar. The outbox's sent and failed signals reach
 * finished(), which reacts only to m_sending or m_retrying. The kept list is filled by
 * reloadFailed() on every change the outbox signals. "Tekrar Gönder" and "Sil" act on the id that
 * currentFailed() reads from the list's hidden fifth column.
 */
#include "SmsSendDialog.h"

#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "messaging/SmsOutbox.h"
#include "messaging/SmsTexts.h"
#include "shell/ColumnFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// The kept messages' time as the dealer reads it ("15.12.2026 10:42").
class LocalTime : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only text in exactly the stored "yyyy-MM-dd HH:mm:ss" shape is rewritten, e.g. "2026-03-01
    // 09:05:30" becomes "01.03.2026 09:05"; anything else, including an empty cell, falls back to
    // the default display.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const QDateTime t =
            QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                           : QStyledItemDelegate::displayText(value, locale);
    }
};
const QString Caption = QStringLiteral("SMS Gönder");
constexpr int PhoneLength = 11;
// Hidden in reloadFailed(), and read by currentFailed(), retryCurrent() and reloadFailed() to
// match rows to outbox ids.
constexpr int IdColumn = 4; // the row number behind the kept list's four columns

// QChar::isDigit also accepts digits of other scripts, so the check below 128 keeps ASCII 0–9
// only: "0532 123-45 67" becomes "05321234567".
QString digitsOf(const QString &text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            d.append(c);
    return d;
}
} // namespace

SmsSendDialog::SmsSendDialog(Database &dm, SmsOutbox &outbox, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_outbox(outbox)
{
    setObjectName(QStringLiteral("SmsSendDialog"));
    setWindowTitle(Caption);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("mesaj"));
    m_message->setTabChangesFocus(true);
    m_message->installEventFilter(this);
    m_message->setMaximumHeight(90);
    connect(m_message, &QPlainTextEdit::textChanged, this, &SmsSendDialog::messageEdited);

    // The message box starts empty, so the full length is left; messageEdited() keeps the count
    // afterwards.
    m_left = new QLabel(QString::number(SmsTexts::MessageLength), this);
    m_left->setObjectName(QStringLiteral("kalan"));

    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("telefon"));
    m_phone->setMaxLength(PhoneLength);
    // "[0-9]*" also matches an empty box, so send() still has to check that a number was given.
    m_phone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_phone));
    m_phone->installEventFilter(this);
    m_phone->setMaximumWidth(160);

    m_send = new QPushButton(QStringLiteral("Gönder"), this);
    m_send->setObjectName(QStringLiteral("gonder"));
    m_send->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, &SmsSendDialog::send);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("mesgul"));
    m_busy->setRange(0, 0); // no steps to count: the modem answers or not
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(12);
    m_busy->hide();
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("durum"));
    m_state->setWordWrap(true);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Mesaj"), this), 0, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(m_message, 0, 1, 1, 3);
    auto *chars = new QLabel(QStringLiteral("Karakter"), this);
    form->addWidget(chars, 1, 2, Qt::AlignRight);
    form->addWidget(m_left, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Telefon"), this), 2, 0, Qt::AlignRight);
    form->addWidget(m_phone, 2, 1);
    form->addWidget(m_send, 2, 3);
    form->setColumnStretch(1, 1);

    m_failedModel = new SnapshotModel(this);
    m_failed = new QTableView(this);
    m_failed->setObjectName(QStringLiteral("gonderilemeyenler"));
    m_failed->setModel(m_failedModel);
    m_failed->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_failed->setSelectionMode(QAbstractItemView::SingleSelection);
    m_failed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_failed->verticalHeader()->hide();
    m_failed->setItemDelegateForColumn(0, new LocalTime(m_failed));
    new ColumnFit(m_failed);

    auto *retry = new QPushButton(QStringLiteral("Tekrar Gönder"), this);
    retry->setObjectName(QStringLiteral("tekrar"));
    retry->setAutoDefault(false);
    connect(retry, &QPushButton::clicked, this, &SmsSendDialog::retryCurrent);
    auto *remove = new QPushButton(QStringLiteral("Sil"), this);
    remove->setObjectName(QStringLiteral("sil"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &SmsSendDialog::removeCurrent);
    auto *failedButtons = new QHBoxLayout;
    failedButtons->addStretch(1);
    failedButtons->addWidget(retry);
    failedButtons->addWidget(remove);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_busy);
    layout->addWidget(m_state);
    layout->addWidget(new QLabel(QStringLiteral("Gönderilemeyen Mesajlar"), this));
    layout->addWidget(m_failed, 1);
    layout->addLayout(failedButtons);
    resize(760, 440);

    // The outbox reports every message it sends, this window's or not; finished() sorts them out
    // by id.
    connect(&m_outbox, &SmsOutbox::sent, this,
            [this](qint64 id) { finished(id, true, QString()); });
    connect(&m_outbox, &SmsOutbox::failed, this,
            [this](qint64 id, const QString &error) { finished(id, false, error); });
    connect(&m_outbox, &SmsOutbox::changed, this, &SmsSendDialog::reloadFailed);
    reloadFailed();
    m_message->setFocus();
}

void SmsSendDialog::openWith(const QString &phone, const QString &text)
{
    fill(phone, text);
    exec();
}

// A number from the accounts may be written with blanks or dashes: only its digits go in.
void SmsSendDialog::fill(const QString &phone, const QString &text)
{
    // Of a longer number only the first PhoneLength digits are kept.
    m_phone->setText(digitsOf(phone).left(PhoneLength));
    m_message->setPlainText(text); // held to 160 by messageEdited()
    m_state->clear();
    m_message->setFocus();
}

void SmsSendDialog::messageEdited()
{
    const QString text = m_message->toPlainText();
    if (text.size() > SmsTexts::MessageLength) {
        // One SMS holds no more: what was typed or pasted beyond it is not taken.
        const int at = m_message->textCursor().position();
        // Without the blocker, setPlainText would emit textChanged and call this method again from
        // inside itself.
        const QSignalBlocker block(m_message);
        m_message->setPlainText(text.left(SmsTexts::MessageLength));
        QTextCursor c = m_message->textCursor();
        c.setPosition(std::min(at, int(SmsTexts::MessageLength)));
        m_message->setTextCursor(c);
    }
    // With 150 characters typed the label shows "10".
    m_left->setText(
        QString::number(SmsTexts::MessageLength - int(m_message->toPlainText().size())));
}

bool SmsSendDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in "Mesaj" moves on to the number; in "Telefon", the last box, it sends.
            if (watched == m_message) {
                m_phone->setFocus();
                // Returning true swallows the key, so no line break goes into the message.
                return true;
            }
            if (watched == m_phone) {
                if (m_send->isEnabled())
                    send();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SmsSendDialog::send()
{
    // A second "Gönder" while the modem works would enqueue the same message twice.
    if (isSending())
        return;
    const QString phone = m_phone->text().trimmed();
    const QString text = m_message->toPlainText();
    // A message of only blanks counts as empty, but the text enqueued is the untrimmed one.
    if (text.trimmed().isEmpty()) {
        Messages::instance().warning(Caption, QStringLiteral("Mesaj boş."));
        m_message->setFocus();
        return;
    }
    if (phone.isEmpty()) {
        Messages::instance().warning(Caption, QStringLiteral("Telefon numarasını giriniz."));
        m_phone->setFocus();
        return;
    }
    const qint64 id = m_outbox.enqueue(phone, text);
    // A negative id means the outbox refused the message.
    if (id < 0)
        return; // the outbox told why
    m_sending = id;
    m_send->setEnabled(false);
    showBusy();
}

void SmsSendDialog::showBusy()
{
    m_state->setText(QStringLiteral("Gönderiliyor…"));
    m_busy->show();
}

void SmsSendDialog::finished(qint64 id, bool sent, const QString &error)
{
    if (id != m_sending && id != m_retrying)
        return; // another window's or the caller card's message
    // Both a new send and a retry may be out at once; each slot is cleared on its own.
    const bool own = id == m_sending;
    if (own)
        m_sending = -1;
    else
        m_retrying = -1;
    // The busy bar stays while either of the two is still awaited.
    if (m_sending < 0 && m_retrying < 0)
        m_busy->hide();
    // Only this window's own message closes it; a retried one only reports in the state line.
    if (own && sent) {
        accept();
        return;
    }
    if (own)
        m_send->setEnabled(true);
    m_state->setText(sent ? QStringLiteral("Mesaj gönderildi.") : error);
    if (!sent)
        Messages::instance().warning(Caption, error);
}

qint64 SmsSendDialog::currentFailed() const
{
    const QModelIndex at = m_failed->currentIndex();
    // An empty list, no current row or a model without the id column all give -1, the "nothing
    // chosen" value the callers test.
    if (!at.isValid() || m_failedModel->columnCount() <= IdColumn)
        return -1;
    return m_failedModel->row(at.row()).value(IdColumn).toLongLong();
}

void SmsSendDialog::retryCurrent()
{
    const qint64 id = currentFailed();
    // One retry at a time: m_retrying holds a single id.
    if (id < 0 || m_retrying >= 0)
        return;
    try {
        // Set before the call, so finished() already recognises the id should a result arrive
        // during it.
        m_retrying = id;
        m_outbox.retry(id);
    } catch (const DbError &e) {
        // A failed retry must not leave the id awaited, or every later retry would be refused.
        m_retrying = -1;
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // A message still listed was not taken back into the queue (it changed meanwhile).
    for (int r = 0; r < m_failedModel->rowCount(); ++r)
        if (m_failedModel->row(r).value(IdColumn).toLongLong() == id)
            m_retrying = -1;
    // The busy bar is shown only when the message really left the list.
    if (m_retrying >= 0)
        showBusy();
}

void SmsSendDialog::removeCurrent()
{
    const qint64 id = currentFailed();
    if (id < 0)
        return;
    // Deleting asks first; a "no" leaves the list as it is.
    if (!Messages::instance().question(Caption, QStringLiteral("Seçili mesaj silinsin mi?")))
        return;
    try {
        m_outbox.remove(id);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void SmsSendDialog::reloadFailed()
{
    // The chosen id is taken before the model is refilled, so the same message stays selected
    // after a reload.
    const qint64 keep = currentFailed();
    try {
        m_outbox.loadFailed(*m_failedModel);
    } catch (const DbError &e) {
        // After a read error the list is emptied rather than left showing rows that may no longer
        // exist.
        m_failedModel->clear();
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    if (m_failedModel->columnCount() > IdColumn)
        m_failed->setColumnHidden(IdColumn, true);
    // When the kept message is gone the first row is chosen; an empty list gets no current row.
    int row = m_failedModel->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_failedModel->rowCount(); ++r)
        if (m_failedModel->row(r).value(IdColumn).toLongLong() == keep)
            row = r;
    if (row >= 0)
        m_failed->setCurrentIndex(m_failedModel->index(row, 0));
}

} // namespace zozir
