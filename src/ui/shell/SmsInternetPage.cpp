/*
 * Builds and runs the settings page with three group boxes: the SMS service's account, the
 * dealer's internet account and a grid of ready-made messages. Each load or save makes a
 * short-lived SmsSettings over the database connection and turns a DbError into a warning instead
 * of letting it escape. The messages part has two modes, switched only by setMessageEditing:
 * browsing, where the current grid row fills the name and text fields, and editing, where the grid
 * is locked and Kaydet or İptal end the mode by reloading the list. The dealer's account is stored
 * locally first, then handed to an InternetAccounts object whose dealerSaved signal ends the send.
 */
#include "SmsInternetPage.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "shell/InternetAccounts.h"
#include "shell/SmsSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Shown when a save succeeds: the SMS service at once, the dealer's account only once the server
// copy reports no error.
const QString Saved = QStringLiteral("Ayarlar Kaydedildi.");

// Auto-default is off, so these buttons do not become the dialog's default that Enter presses;
// Enter in the line edits is handled by the returnPressed wiring instead.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
    return b;
}

// The length cap comes from SmsSettings; secret fields show their text masked.
QLineEdit *field(const char *name, int maxLength, bool secret = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (secret)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// The message text: one line of at most 160 characters, shown wrapped. A line break cannot be
// typed (Enter does nothing) nor pasted (it becomes a blank), and a longer paste is cut.
class MessageTextEdit : public QPlainTextEdit
{
public:
    // Tab moves focus instead of inserting a tab character, and every change, typed or pasted,
    // goes through keepToOneLine.
    explicit MessageTextEdit(int limit) : m_limit(limit)
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, &MessageTextEdit::keepToOneLine);
    }

protected:
    // Return and Enter are swallowed here, so no line break can be typed; a pasted one is caught
    // by keepToOneLine instead.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    // Replaces every line and paragraph separator with a space, then cuts the text to m_limit
    // characters. When the result equals the current text it returns at once, so text that already
    // fits is never rewritten. Signals are blocked while the text is replaced, so the rewrite does
    // not call this method again.
    void keepToOneLine()
    {
        const QString text = toPlainText();
        QString kept = text;
        for (QChar &c : kept)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) ||
                c == QChar(0x2029) || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = QLatin1Char(' ');
        // truncate leaves a text that is already within the limit unchanged.
        kept.truncate(m_limit);
        if (kept == text)
            return;
        // The cursor is clamped to the kept length. For example, with a limit of 160, a cursor at
        // 170 after a 175-character paste ends at 160.
        const int at = std::min(textCursor().position(), int(kept.size()));
        const QSignalBlocker block(this);
        setPlainText(kept);
        QTextCursor cursor = textCursor();
        cursor.setPosition(at);
        setTextCursor(cursor);
        emit textChanged();
    }

    // The character cap; the page passes SmsSettings::MessageLength.
    int m_limit;
};

} // namespace

// The session is not used by this page. The left column stacks the SMS box and the dealer box
// above a stretch, and the messages box takes the remaining width.
SmsInternetPage::SmsInternetPage(Database &dm, Session &session, QWidget *parent)
    : SettingsPage(parent), m_dm(dm), m_messages(new SnapshotModel(this))
{
    Q_UNUSED(session);
    setObjectName(QStringLiteral("smsInternetSayfasi"));

    auto *left = new QVBoxLayout;
    left->addWidget(buildService());
    left->addWidget(buildDealer());
    left->addStretch(1);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(buildMessages(), 1);

    // This needs m_grid and the message buttons, so it must come after buildMessages has run. The
    // page starts in browsing mode with the message fields disabled.
    setMessageEditing(false);
}

// Enter moves from organizer to channel to user to password; Enter in the password saves, the same
// as the box's Kaydet.
QWidget *SmsInternetPage::buildService()
{
    auto *box = new QGroupBox(QStringLiteral("Toplu SMS Ayarları"));
    m_organizer = field("organizator", SmsSettings::OrganizerLength);
    m_channel = field("kanalKodu", SmsSettings::ServiceTextLength);
    m_smsUser = field("smsKullanici", SmsSettings::ServiceTextLength);
    m_smsPassword = field("smsSifre", SmsSettings::ServicePasswordLength, true);
    m_smsType = new QCheckBox;
    m_smsType->setObjectName(QStringLiteral("smsTipi"));
    m_prepaid = new QCheckBox;
    m_prepaid->setObjectName(QStringLiteral("gonderimSekli"));
    // The captions say which way each box is set.
    auto caption = [](QCheckBox *b, const char *on, const char *off) {
        // The caption is set once from the current state and again on every toggle. The inner
        // lambda holds the box and both texts by value, so it stays valid after this call returns.
        auto set = [b, on, off](bool ticked) { b->setText(QString::fromUtf8(ticked ? on : off)); };
        set(b->isChecked());
        connect(b, &QCheckBox::toggled, b, set);
    };
    caption(m_smsType, "S", "M");
    caption(m_prepaid, "K", "F");
    auto *save = button(QStringLiteral("Kaydet"), "smsKaydet");
    connect(save, &QPushButton::clicked, this, &SmsInternetPage::saveService);

    connect(m_organizer, &QLineEdit::returnPressed, m_channel, qOverload<>(&QWidget::setFocus));
    connect(m_channel, &QLineEdit::returnPressed, m_smsUser, qOverload<>(&QWidget::setFocus));
    connect(m_smsUser, &QLineEdit::returnPressed, m_smsPassword, qOverload<>(&QWidget::setFocus));
    connect(m_smsPassword, &QLineEdit::returnPressed, this, &SmsInternetPage::saveService);

    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Organizatör :"), m_organizer);
    form->addRow(QStringLiteral("Kanal Kodu :"), m_channel);
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_smsUser);
    form->addRow(QStringLiteral("Şifre :"), m_smsPassword);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Sms Tipi :")));
    boxes->addWidget(m_smsType);
    boxes->addSpacing(16);
    boxes->addWidget(new QLabel(QStringLiteral("Gön. Şekli :")));
    boxes->addWidget(m_prepaid);
    boxes->addStretch(1);
    boxes->addWidget(save);
    form->addRow(boxes);
    box->setMinimumWidth(320);
    return box;
}

// Enter in the password only moves focus to the checkbox, so the server copy starts only from this
// box's Kaydet.
QWidget *SmsInternetPage::buildDealer()
{
    auto *box = new QGroupBox(QStringLiteral("İnternet Hesabı"));
    m_internetUser = field("internetKullanici", SmsSettings::InternetUserLength);
    m_internetPassword = field("internetSifre", SmsSettings::InternetPasswordLength, true);
    m_automatic = new QCheckBox(QStringLiteral("Araca Bildirildi de internet'e otomatik at."));
    m_automatic->setObjectName(QStringLiteral("internetOtomatik"));
    m_saveDealer = button(QStringLiteral("Kaydet"), "internetKaydet");
    m_dealerState = new QLabel;
    m_dealerState->setObjectName(QStringLiteral("internetDurum"));
    m_dealerState->setWordWrap(true);
    connect(m_saveDealer, &QPushButton::clicked, this, &SmsInternetPage::saveDealer);
    connect(m_internetUser, &QLineEdit::returnPressed, m_internetPassword,
            qOverload<>(&QWidget::setFocus));
    connect(m_internetPassword, &QLineEdit::returnPressed, m_automatic,
            qOverload<>(&QWidget::setFocus));

    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_internetUser);
    form->addRow(QStringLiteral("Şifre :"), m_internetPassword);
    form->addRow(m_automatic);
    auto *row = new QHBoxLayout;
    row->addWidget(m_dealerState, 1);
    row->addWidget(m_saveDealer);
    form->addRow(row);
    return box;
}

// The grid is read-only and selects one whole row. Cells are never edited in place; changes go
// through the fields below.
QWidget *SmsInternetPage::buildMessages()
{
    auto *box = new QGroupBox(QStringLiteral("Hazır Mesaj Tanımlamaları"));
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("hazirMesajlar"));
    m_grid->setModel(m_messages);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The selection model exists only after setModel, so this connection must follow it. While
    // browsing, every row change refills the fields.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SmsInternetPage::showCurrentMessage);

    m_messageName = field("mesajAdi", SmsSettings::MessageNameLength);
    m_messageText = new MessageTextEdit(SmsSettings::MessageLength);
    m_messageText->setObjectName(QStringLiteral("mesajIcerigi"));
    // Four text lines high plus a small margin, enough for a wrapped message.
    m_messageText->setFixedHeight(m_messageText->fontMetrics().lineSpacing() * 4 + 12);
    m_messageCount = new QLabel;
    m_messageCount->setObjectName(QStringLiteral("mesajKarakter"));
    // The counter shows the length against the cap, e.g. "42 / 160" when MessageLength is 160.
    connect(m_messageText, &QPlainTextEdit::textChanged, this, [this] {
        m_messageCount->setText(QStringLiteral("%1 / %2")
                                    .arg(m_messageText->toPlainText().size())
                                    .arg(SmsSettings::MessageLength));
    });
    connect(m_messageName, &QLineEdit::returnPressed, m_messageText,
            qOverload<>(&QWidget::setFocus));

    m_new = button(QStringLiteral("Yeni"), "mesajYeni");
    m_edit = button(QStringLiteral("Düzenle"), "mesajDuzenle");
    m_saveMessage = button(QStringLiteral("Kaydet"), "mesajKaydet");
    m_cancelMessage = button(QStringLiteral("İptal"), "mesajIptal");
    m_delete = button(QStringLiteral("Sil"), "mesajSil");
    connect(m_new, &QPushButton::clicked, this, &SmsInternetPage::newMessage);
    connect(m_edit, &QPushButton::clicked, this, &SmsInternetPage::editMessage);
    // A lambda is used so that saveMessage's bool result is dropped.
    connect(m_saveMessage, &QPushButton::clicked, this, [this] { saveMessage(); });
    connect(m_cancelMessage, &QPushButton::clicked, this, &SmsInternetPage::cancelMessage);
    connect(m_delete, &QPushButton::clicked, this, &SmsInternetPage::deleteMessage);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addRow(QStringLiteral("Mesaj Adı :"), m_messageName);
    form->addRow(QStringLiteral("Mesaj İçeriği :"), m_messageText);
    form->addRow(QString(), m_messageCount);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_saveMessage, m_cancelMessage, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto *l = new QVBoxLayout(box);
    l->addWidget(m_grid, 1);
    l->addLayout(form);
    l->addLayout(buttons);
    return box;
}

// Each opening first drops an unfinished message edit, then rereads all three parts from the
// database, so changes made elsewhere are shown.
void SmsInternetPage::opening()
{
    if (m_editing)
        cancelMessage();
    loadService();
    loadDealer();
    reloadMessages();
}

// Tamam saves only a message being edited, and a refused save keeps the window open. The SMS and
// dealer accounts are stored only by their own Kaydet buttons, never here.
bool SmsInternetPage::accept()
{
    return !m_editing || saveMessage();
}

// Any close abandons a message edit by reloading the list.
void SmsInternetPage::closing()
{
    if (m_editing)
        cancelMessage();
}

// On a DbError the fields keep what they showed before, and a warning is given.
void SmsInternetPage::loadService()
{
    try {
        const SmsSettings::Service s = SmsSettings(m_dm.db()).service();
        m_organizer->setText(s.organizer);
        m_channel->setText(s.channel);
        m_smsUser->setText(s.user);
        m_smsPassword->setText(s.password);
        m_smsType->setChecked(s.olderWindow);
        m_prepaid->setChecked(s.prepaid);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
}

// A false return from saveService ends without the success message; only a save that returned true
// shows Saved.
void SmsInternetPage::saveService()
{
    const SmsSettings::Service s{m_organizer->text(),    m_channel->text(),
                                 m_smsUser->text(),      m_smsPassword->text(),
                                 m_smsType->isChecked(), m_prepaid->isChecked()};
    try {
        if (!SmsSettings(m_dm.db()).saveService(s))
            return;
    } catch (const DbError &e) {
        // Not silent: the dealer would send with settings that were never stored.
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    Messages::instance().information(QStringLiteral("Bilgi"), Saved);
}

// Loads the messages into the snapshot; a DbError leaves the list empty. The name column's caption
// is set and the text column is hidden only when the name column exists. The current row is the
// last row named select, or the first row when no name matches. For example, select "Kampanya"
// over the rows "A" and "Kampanya" picks row 1. An empty list gets no current row. Callers clear
// m_editing first, because showCurrentMessage does nothing while editing.
void SmsInternetPage::reloadMessages(const QString &select)
{
    try {
        SmsSettings(m_dm.db()).loadMessages(*m_messages);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        m_messages->clear();
    }
    const int name = m_messages->column(QStringLiteral("hazir_mesaj_adi"));
    const int text = m_messages->column(QStringLiteral("mesaj_icerik"));
    if (name >= 0) {
        m_messages->setHeaderData(name, Qt::Horizontal, QStringLiteral("Mesaj Adı"));
        m_grid->setColumnHidden(text, true);
    }
    int row = m_messages->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_messages->rowCount(); ++r)
        if (m_messages->value(r, QStringLiteral("hazir_mesaj_adi")).toString() == select)
            row = r;
    if (row >= 0)
        m_grid->setCurrentIndex(m_messages->index(row, name));
    // This is also called directly, because setting the current row sends no currentRowChanged
    // when the row stays the same or the list is empty.
    showCurrentMessage();
    setMessageEditing(false);
}

// Returns a null string when no row is current.
QString SmsInternetPage::currentMessageName() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_messages->value(i.row(), QStringLiteral("hazir_mesaj_adi")).toString()
                       : QString();
}

// Does nothing while editing, so a row change cannot overwrite text that is being typed.
void SmsInternetPage::showCurrentMessage()
{
    if (m_editing)
        return;
    const QModelIndex i = m_grid->currentIndex();
    m_messageName->setText(currentMessageName());
    m_messageText->setPlainText(
        i.isValid() ? m_messages->value(i.row(), QStringLiteral("mesaj_icerik")).toString()
                    : QString());
}

// The only place the mode's widget states are set. Düzenle and Sil also need a current row.
void SmsInternetPage::setMessageEditing(bool on)
{
    m_editing = on;
    const bool has = m_grid->currentIndex().isValid();
    m_grid->setEnabled(!on);
    m_messageName->setEnabled(on);
    m_messageText->setEnabled(on);
    m_new->setEnabled(!on);
    m_edit->setEnabled(!on && has);
    m_delete->setEnabled(!on && has);
    m_saveMessage->setEnabled(on);
    m_cancelMessage->setEnabled(on);
}

// m_editedName is left null, the mark of an addition, and is passed to saveMessage as the old
// name.
void SmsInternetPage::newMessage()
{
    m_editedName = QString();
    setMessageEditing(true);
    m_messageName->clear();
    m_messageText->clear();
    m_messageName->setFocus();
}

// Keeps the row's current name as the old name for saveMessage, so the edited row stays known even
// when the name field is changed.
void SmsInternetPage::editMessage()
{
    if (!m_grid->currentIndex().isValid())
        return;
    m_editedName = currentMessageName();
    setMessageEditing(true);
    m_messageName->setFocus();
    m_messageName->selectAll();
}

// Returns true when not editing, so accept() can always call it. The name is trimmed. A false
// result from SmsSettings or a DbError keeps the edit open and returns false, and on success the
// list is reloaded with the saved name selected.
bool SmsInternetPage::saveMessage()
{
    if (!m_editing)
        return true;
    const QString name = m_messageName->text().trimmed();
    try {
        if (!SmsSettings(m_dm.db()).saveMessage(m_editedName, name, m_messageText->toPlainText()))
            return false;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return false;
    }
    // Cleared before the reload, so showCurrentMessage fills the fields from the saved row.
    m_editing = false;
    reloadMessages(name);
    return true;
}

// For a new message the kept name is null, which selects the first row unless some row has an
// empty name.
void SmsInternetPage::cancelMessage()
{
    const QString keep = m_editedName;
    m_editing = false;
    reloadMessages(keep);
}

// The row to select afterwards is chosen before removal: the next row, or else the previous one.
// The list is reloaded whether or not the removal raised a DbError.
void SmsInternetPage::deleteMessage()
{
    if (m_editing || !m_grid->currentIndex().isValid())
        return;
    const int row = m_grid->currentIndex().row();
    const QString next = m_messages
                             ->value(row + 1 < m_messages->rowCount() ? row + 1 : row - 1,
                                     QStringLiteral("hazir_mesaj_adi"))
                             .toString();
    try {
        SmsSettings(m_dm.db()).removeMessage(currentMessageName());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
    reloadMessages(next);
}

// On a DbError the fields keep their previous contents and a warning is given.
void SmsInternetPage::loadDealer()
{
    try {
        const SmsSettings::DealerAccount a = SmsSettings(m_dm.db()).dealerAccount();
        m_internetUser->setText(a.user);
        m_internetPassword->setText(a.password);
        m_automatic->setChecked(a.automatic);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
    }
}

// A click while a copy is on its way is ignored. The account is stored locally first; a false
// result or a DbError stops before any server copy. The customer number comes from the same
// SmsSettings object and is sent with the user and password, while the automatic flag is not sent.
// The button stays disabled and the state label set until dealerCopied runs.
void SmsInternetPage::saveDealer()
{
    if (m_sending)
        return;
    const SmsSettings::DealerAccount a{m_internetUser->text(), m_internetPassword->text(),
                                       m_automatic->isChecked()};
    QString customer;
    try {
        const SmsSettings settings(m_dm.db());
        if (!settings.saveDealerAccount(a))
            return;
        customer = settings.customerNumber();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    // Stored here; now the server's copy, which the vehicles' side logs in against.
    m_copy = new InternetAccounts(this);
    // Each send makes a new InternetAccounts owned by the page; dealerCopied schedules its
    // deletion.
    connect(m_copy, &InternetAccounts::dealerSaved, this, &SmsInternetPage::dealerCopied);
    m_sending = true;
    m_saveDealer->setEnabled(false);
    m_dealerState->setText(QStringLiteral("İnternet sunucusuna yazılıyor…"));
    m_copy->saveDealer(customer, a.user, a.password);
}

// Runs once per send. It releases the sender, re-enables Kaydet and clears the state label. An
// empty error means the server copy succeeded; otherwise the warning says the settings were kept
// locally but the server copy failed.
void SmsInternetPage::dealerCopied(const QString &error)
{
    // m_copy is a QPointer, so it is null when the object is already gone.
    if (m_copy)
        m_copy->deleteLater();
    m_sending = false;
    m_saveDealer->setEnabled(true);
    m_dealerState->clear();
    if (error.isEmpty()) {
        Messages::instance().information(QStringLiteral("Bilgi"), Saved);
        return;
    }
    Messages::instance().warning(
        QStringLiteral("Dikkat"),
        QStringLiteral("Ayarlar bu bilgisayara kaydedildi, ancak internet hesabı sunucuya "
                       "yazılamadı.\n%1")
            .arg(error));
}

} // namespace zozir
