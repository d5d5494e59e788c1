/*
 * Builds and runs the bulk SMS dialog: a recipient search over the subscriber database fills a
 * snapshot grid, rows are copied from it into a send list, and the typed message goes out to that
 * list through BulkSms and its web client. The send list lives in two parallel string lists, names
 * and numbers, kept in step row for row with the list widget, so every add and remove touches all
 * three and refreshes the count label. Sending and the credit query run asynchronously. The busy
 * bar's visibility is the busy flag, and each completion callback checks a QPointer before
 * touching the window. Each show reloads groups, ready messages and the search, and resets the
 * send time to now.
 */
#include "BulkSmsWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "messaging/SmsTexts.h"
#include "messaging/SmsWebClient.h"
#include "shell/SettingsDialog.h"
#include "shell/WindowId.h"
#include "shell/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Caption of every warning box this window raises.
const QString Caution = QStringLiteral("Dikkat");

// The message box: one SMS, so no line breaks (Enter is swallowed) and at most 160 characters,
// typed or pasted.
class MessageEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Swallows Return and Enter so the message stays on one line. When the text already holds
    // MessageLength characters and nothing is selected, a printable key is dropped, while
    // Backspace, arrows and other keys whose text is empty or not printable still pass to the base
    // class.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        // A full box takes no more letters (a selection may still be typed over).
        if (toPlainText().size() >= SmsTexts::MessageLength && !textCursor().hasSelection() &&
            !event->text().isEmpty() && event->text().at(0).isPrint()) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    // The base class inserts first, then the whole text is rewritten with newlines turned into
    // spaces; length is not checked here, because the window's textChanged handler cuts off the
    // excess.
    void insertFromMimeData(const QMimeData *source) override
    {
        // A pasted text keeps to one line as well.
        QPlainTextEdit::insertFromMimeData(source);
        const QString text = toPlainText();
        if (text.contains(QLatin1Char('\n')))
            setPlainText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
};

// A caption that answers a click (the newer window's "Karakter" opens the diagnostic view).
class ClickCaption : public QLabel
{
public:
    // Holds the callback to run on each mouse press; an empty function leaves the label behaving
    // like a plain one.
    ClickCaption(const QString &text, std::function<void()> onClick)
        : QLabel(text), m_onClick(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base handling runs first, then the callback, on a press of any mouse button.
        QLabel::mousePressEvent(event);
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Makes a named push button with auto-default off, so pressing Enter in a search box runs only the
// search the line edit is connected to, not a dialog button.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Flat, text-only tool button for the toolbar row.
QToolButton *toolButton(const QString &text, const char *name)
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The web client is a Qt child of the dialog and is deleted by Qt, while the BulkSms object is
// allocated plainly and deleted in the destructor body, which runs before Qt deletes the child
// client.
BulkSmsWindow::BulkSmsWindow(Database &dm, WindowRegistry &windows, BulkSms::Window window,
                             QWidget *parent)
    : QDialog(parent), m_dm(dm), m_windows(windows), m_kind(window),
      m_client(new SmsWebClient(this))
{
    // Each of the two kinds gets its own object name.
    setObjectName(window == BulkSms::Window::First ? QStringLiteral("BulkSmsWindow")
                                                   : QStringLiteral("BulkSmsWindowNew"));
    setWindowTitle(QStringLiteral("Toplu SMS"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_bulk = new BulkSms(m_dm.db(), *m_client, m_kind);
    // Result model of the recipient search; the grid shows it, and the add commands read it row by
    // row.
    m_found = new SnapshotModel(this);
    build();
}

BulkSmsWindow::~BulkSmsWindow()
{
    delete m_bulk;
}

// Lays out the toolbar, the search on the left, the move commands in the middle, and the list with
// the message and send time on the right, then connects every control; it runs once, from the
// constructor.
void BulkSmsWindow::build()
{
    // Toolbar.
    auto *settings = toolButton(QStringLiteral("Ayarlar"), "ayarlar");
    Openers::tag(settings, WindowId::Settings);
    connect(settings, &QToolButton::clicked, this, [this] {
        // Straight to the SMS page where the settings window has it.
        if (auto *s = qobject_cast<SettingsDialog *>(m_windows.window(WindowId::Settings)))
            s->showPage(SettingsDialog::Page::SmsInternet);
        else
            m_windows.exec(WindowId::Settings);
        // The ready messages may have changed there.
        refreshList();
    });
    // Each kind opens its own report window.
    const WindowId report =
        m_kind == BulkSms::Window::First ? WindowId::SmsReport : WindowId::SmsReportNew;
    auto *reportButton = toolButton(QStringLiteral("Rapor"), "rapor");
    Openers::tag(reportButton, report);
    connect(reportButton, &QToolButton::clicked, this, [this, report] { m_windows.show(report); });
    auto *closeButton = toolButton(QStringLiteral("Kapat"), "kapat");
    connect(closeButton, &QToolButton::clicked, this, &QDialog::close);
    auto *about = toolButton(QStringLiteral("Hakkında"), "hakkinda");
    Openers::tag(about, WindowId::About);
    connect(about, &QToolButton::clicked, this, [this] { m_windows.exec(WindowId::About); });
    m_credits = button(QStringLiteral("Kalan Kontör"), "kalanKontor");
    connect(m_credits, &QPushButton::clicked, this, &BulkSmsWindow::queryCredits);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("durum"));
    m_status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_status->setMinimumWidth(220);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A range of 0 to 0 turns the bar into an endless busy indicator; whether it is shown or
    // hidden is what isBusy reads.
    m_busy = new QProgressBar;
    m_busy->setObjectName(QStringLiteral("mesgul"));
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->setTextVisible(false);
    m_busy->hide();

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(settings), static_cast<QWidget *>(reportButton),
                       static_cast<QWidget *>(closeButton), static_cast<QWidget *>(about)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_credits);
    bar->addWidget(m_status, 1);
    bar->addWidget(m_busy);

    // Left: the recipient search.
    auto edit = [this](const char *name) {
        // Pressing Enter in any search box runs the search.
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::returnPressed, this, &BulkSmsWindow::search);
        return e;
    };
    m_adi = edit("adi");
    m_soyadi = edit("soyadi");
    m_grup = edit("grup");
    m_groups = new QComboBox;
    m_groups->setObjectName(QStringLiteral("gruplar"));
    m_groups->setMinimumWidth(110);
    // Choosing a group only copies its name into the Grup box; the search itself runs on Ara or on
    // Enter.
    connect(m_groups, &QComboBox::activated, this,
            [this](int at) { m_grup->setText(m_groups->itemText(at)); });
    auto *find = button(QStringLiteral("Ara"), "ara");
    connect(find, &QPushButton::clicked, this, &BulkSmsWindow::search);
    auto *clear = button(QStringLiteral("Temizle"), "temizle");
    connect(clear, &QPushButton::clicked, this, &BulkSmsWindow::clearSearch);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Adı")), 0, 0);
    boxes->addWidget(m_adi, 0, 1, 1, 2);
    boxes->addWidget(find, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Soyadı")), 1, 0);
    boxes->addWidget(m_soyadi, 1, 1, 1, 2);
    boxes->addWidget(clear, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Grup")), 2, 0);
    boxes->addWidget(m_grup, 2, 1);
    boxes->addWidget(m_groups, 2, 2, 1, 2);
    boxes->setColumnStretch(1, 1);

    auto *onlyMobiles = new QLabel(QStringLiteral("Sadece Cep Telefonları olanları listeler."));
    QFont italic = onlyMobiles->font();
    italic.setItalic(true);
    onlyMobiles->setFont(italic);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("aboneler"));
    m_grid->setModel(m_found);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    // Rows are six pixels taller than the font, the same height addEntry gives the list entries.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // A double click first makes the row current, because addCurrent reads the grid's current
    // index.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &at) {
        m_grid->setCurrentIndex(at);
        addCurrent();
    });
    m_total = new QLabel(QStringLiteral("0"));
    m_total->setObjectName(QStringLiteral("toplam"));
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("Toplam :")));
    totalRow->addWidget(m_total);

    auto *searchBox = new QGroupBox(QStringLiteral("Arama"));
    auto *left = new QVBoxLayout(searchBox);
    left->addLayout(boxes);
    left->addWidget(onlyMobiles);
    left->addWidget(m_grid, 1);
    left->addLayout(totalRow);

    // Middle: the commands that move subscribers into the list and out of it.
    auto *add = button(QStringLiteral("Ekle"), "ekle");
    connect(add, &QPushButton::clicked, this, &BulkSmsWindow::addCurrent);
    auto *addAllButton = button(QStringLiteral("Tümünü Ekle"), "tumunuEkle");
    connect(addAllButton, &QPushButton::clicked, this, &BulkSmsWindow::addAll);
    auto *special = button(QStringLiteral("Özel Ekle"), "ozelEkle");
    // A cancelled input adds nothing, and addSpecial also drops a number that is blank after
    // trimming.
    connect(special, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString number = Messages::instance().input(QStringLiteral("Özel Ekle"),
                                                          QStringLiteral("Numarayı giriniz"), &ok);
        if (ok)
            addSpecial(number);
    });
    auto *remove = button(QStringLiteral("Sil"), "sil");
    connect(remove, &QPushButton::clicked, this, &BulkSmsWindow::removeCurrent);
    auto *removeAllButton = button(QStringLiteral("Tümünü Sil"), "tumunuSil");
    connect(removeAllButton, &QPushButton::clicked, this, &BulkSmsWindow::removeAll);
    auto *commands = new QVBoxLayout;
    commands->addStretch(1);
    for (QPushButton *b : {add, addAllButton, special, remove, removeAllButton})
        commands->addWidget(b);
    commands->addStretch(1);

    // Right: the list and the message.
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("liste"));
    // Double-clicking an entry removes it; the click has already made it current and selected,
    // which removeCurrent requires.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &BulkSmsWindow::removeCurrent);
    m_count = new QLabel(QStringLiteral("0"));
    m_count->setObjectName(QStringLiteral("kisiSayisi"));
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Listedeki Kişi Sayısı")));
    countRow->addWidget(m_count);
    countRow->addStretch(1);

    m_ready = new QComboBox;
    m_ready->setObjectName(QStringLiteral("hazirMesajlar"));
    m_ready->setPlaceholderText(QStringLiteral("Hazır Mesajlar"));
    // Each ready message keeps its name as the item text and the message as item data; choosing
    // one replaces the whole box and puts the cursor at the end.
    connect(m_ready, &QComboBox::activated, this, [this](int at) {
        m_message->setPlainText(m_ready->itemData(at).toString());
        m_message->moveCursor(QTextCursor::End);
    });

    m_message = new MessageEdit;
    m_message->setObjectName(QStringLiteral("mesaj"));
    m_message->setTabChangesFocus(true);
    // Five text lines plus 12 pixels for frame and margins.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 5 + 12);
    // Keeps the box within one SMS and updates the remaining count: a 200-character paste, for
    // example, is cut to MessageLength and the counter shows 0. The blocker stops setPlainText
    // from re-entering this handler.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_message->toPlainText();
        if (text.size() > SmsTexts::MessageLength) {
            // Pasted past one SMS: what does not fit is cut off.
            const QSignalBlocker quiet(m_message);
            text.truncate(SmsTexts::MessageLength);
            m_message->setPlainText(text);
            m_message->moveCursor(QTextCursor::End);
        }
        m_left->setText(QString::number(SmsTexts::MessageLength - text.size()));
    });
    m_left = new QLabel(QString::number(SmsTexts::MessageLength));
    m_left->setObjectName(QStringLiteral("kalanKarakter"));
    QLabel *characters = nullptr;
    // Only the second kind gets the clickable caption that fills and shows the last-request view.
    if (m_kind == BulkSms::Window::Second) {
        characters = new ClickCaption(QStringLiteral("Karakter"), [this] {
            m_lastRequest->setPlainText(m_bulk->lastRequest());
            m_lastRequest->show();
        });
        characters->setCursor(Qt::PointingHandCursor);
    } else {
        characters = new QLabel(QStringLiteral("Karakter"));
    }
    characters->setObjectName(QStringLiteral("karakter"));
    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(m_ready, 1);
    messageRow->addWidget(characters);
    messageRow->addWidget(m_left);

    // The diagnostic view stays hidden until the caption is clicked, and closing the window hides
    // it again.
    m_lastRequest = new QPlainTextEdit;
    m_lastRequest->setObjectName(QStringLiteral("sonIstek"));
    m_lastRequest->setReadOnly(true);
    m_lastRequest->setFixedHeight(m_lastRequest->fontMetrics().lineSpacing() * 5 + 12);
    m_lastRequest->hide();

    // Date and time start at the current clock and are reset on every show.
    m_date = new QDateEdit(Clock::today());
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_time = new QTimeEdit(Clock::now().time());
    m_time->setObjectName(QStringLiteral("saat"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *whenRow = new QHBoxLayout;
    whenRow->addWidget(m_date);
    whenRow->addWidget(m_time);
    whenRow->addStretch(1);

    m_send = button(QStringLiteral("Listedekilere Mesaj Gönder"), "gonder");
    connect(m_send, &QPushButton::clicked, this, &BulkSmsWindow::sendToList);

    auto *listBox = new QGroupBox(QStringLiteral("Gönderilecekler"));
    auto *right = new QVBoxLayout(listBox);
    right->addWidget(m_list, 1);
    right->addLayout(countRow);
    right->addLayout(messageRow);
    right->addWidget(m_message);
    right->addWidget(m_lastRequest);
    right->addWidget(new QLabel(QStringLiteral("Gönderme Tarihini ve Saatini Belirtiniz.")));
    right->addLayout(whenRow);
    right->addWidget(m_send);

    auto *body = new QHBoxLayout;
    body->addWidget(searchBox, 3);
    body->addLayout(commands);
    body->addWidget(listBox, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    // While the diagnostic view is open, it is refilled from the BulkSms lastRequest each time the
    // client turns busy.
    connect(m_client, &SmsWebClient::busyChanged, this, [this](bool busy) {
        if (busy && m_lastRequest->isVisible())
            m_lastRequest->setPlainText(m_bulk->lastRequest());
    });
    resize(900, 560);
}

// Each show resets the send time to now, reloads the group choices with signals blocked and
// nothing chosen, reloads the ready messages, and reruns the search with whatever the boxes still
// hold.
void BulkSmsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_date->setDate(Clock::today());
    m_time->setTime(Clock::now().time());
    try {
        const QSignalBlocker quiet(m_groups);
        m_groups->clear();
        m_groups->addItems(BulkSms::groups(m_dm.db()));
        m_groups->setCurrentIndex(-1);
    } catch (const DbError &e) {
        Messages::instance().warning(Caution, QStringLiteral("Gruplar okunamadı.\n") + e.message());
    }
    refreshList();
    search();
}

void BulkSmsWindow::closeEvent(QCloseEvent *event)
{
    // The diagnostic view is for the moment it was asked for.
    m_lastRequest->hide();
    QDialog::closeEvent(event);
}

// Rebuilds the ready-message choices; if the read fails after the clear, the box stays empty and a
// warning is shown.
void BulkSmsWindow::refreshList()
{
    // The ready messages (the settings window edits them).
    try {
        const QSignalBlocker quiet(m_ready);
        m_ready->clear();
        for (const auto &[name, text] : BulkSms::readyMessages(m_dm.db()))
            m_ready->addItem(name, text);
        // Index -1 shows the placeholder, so no ready message is preselected.
        m_ready->setCurrentIndex(-1);
    } catch (const DbError &e) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("Hazır mesajlar okunamadı.\n") + e.message());
    }
}

// Searches with the trimmed boxes; BulkSms fills the model and returns the row count, which
// becomes the total. On a database error only a warning is shown and the total label is left
// unchanged.
void BulkSmsWindow::search()
{
    try {
        const int found = BulkSms::searchRecipients(m_dm.db(), m_adi->text().trimmed(),
                                                    m_soyadi->text().trimmed(),
                                                    m_grup->text().trimmed(), *m_found);
        m_total->setText(QString::number(found));
    } catch (const DbError &e) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("Aboneler okunamadı.\n") + e.message());
    }
}

// Empties the three boxes and the group choice, then searches again with no filter values.
void BulkSmsWindow::clearSearch()
{
    m_adi->clear();
    m_soyadi->clear();
    m_grup->clear();
    m_groups->setCurrentIndex(-1);
    search();
}

namespace {
// A result row as the list holds it: "adi soyadi" and the mobile number (the search's columns
// are "Adı", "Soyadı", "Cep Tel").
std::pair<QString, QString> recipientOf(const SnapshotModel &m, int row)
{
    const QVariantList &r = m.row(row);
    // QList::value gives an empty variant for a missing column, so a short row yields empty parts
    // instead of failing. For example, Adı "Ali " and Soyadı " Veli" give the name "Ali Veli".
    return {r.value(0).toString().trimmed() + QLatin1Char(' ') + r.value(1).toString().trimmed(),
            r.value(2).toString().trimmed()};
}
} // namespace

namespace {
// A list entry as tall as the grid's rows: at the font's own height the dots of "Ö" and "İ"
// are cut off.
void addEntry(QListWidget *list, const QString &name)
{
    // Building the item with the list as parent appends it as the last row, which keeps the list
    // rows in the same order as m_names and m_numbers.
    auto *item = new QListWidgetItem(name, list);
    item->setSizeHint(QSize(0, list->fontMetrics().height() + 6));
}
} // namespace

// Appends the grid's current row to the send list. Nothing happens without a current row, and
// there is no duplicate check, so adding a row twice lists that recipient twice.
void BulkSmsWindow::addCurrent()
{
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid())
        return;
    const auto [name, number] = recipientOf(*m_found, at.row());
    m_names << name;
    m_numbers << number;
    addEntry(m_list, name);
    m_count->setText(QString::number(m_names.size()));
}

// Appends every row of the current search result after whatever the list already holds; the count
// is updated once, at the end.
void BulkSmsWindow::addAll()
{
    for (int r = 0; r < m_found->rowCount(); ++r) {
        const auto [name, number] = recipientOf(*m_found, r);
        m_names << name;
        m_numbers << number;
        addEntry(m_list, name);
    }
    m_count->setText(QString::number(m_names.size()));
}

// Adds a typed number under the fixed name Özel Numara; the number is only trimmed, and a blank
// one is ignored.
void BulkSmsWindow::addSpecial(const QString &number)
{
    const QString typed = number.trimmed();
    if (typed.isEmpty())
        return;
    const QString name = QStringLiteral("Özel Numara");
    m_names << name;
    m_numbers << typed;
    addEntry(m_list, name);
    m_count->setText(QString::number(m_names.size()));
}

// The row must be within the parallel lists and its item must be selected, so a current row left
// without a selection removes nothing. The same index then drops the name, the number and the
// widget item.
void BulkSmsWindow::removeCurrent()
{
    const int at = m_list->currentRow();
    if (at < 0 || at >= m_names.size() || !m_list->currentItem() ||
        !m_list->currentItem()->isSelected())
        return;
    m_names.removeAt(at);
    m_numbers.removeAt(at);
    // takeItem detaches the item from the list without deleting it, so it is deleted here.
    delete m_list->takeItem(at);
    m_count->setText(QString::number(m_names.size()));
}

// Empties the two lists and the widget together and resets the count.
void BulkSmsWindow::removeAll()
{
    m_names.clear();
    m_numbers.clear();
    m_list->clear();
    m_count->setText(QStringLiteral("0"));
}

// Does nothing while a request is running. The normalised text is written back into the box only
// when it differs, so an unchanged message keeps its cursor.
void BulkSmsWindow::sendToList()
{
    if (isBusy())
        return;
    // The box shows what goes out: plain upper-case letters.
    const QString text = SmsTexts::bulkText(m_message->toPlainText());
    if (text != m_message->toPlainText())
        m_message->setPlainText(text);
    // Seconds are dropped from the send time, so 14:05:37 becomes 14:05.
    const QDateTime when(m_date->date(), QTime(m_time->time().hour(), m_time->time().minute()));
    setBusy(true);
    // The callback may run after the dialog is gone; the QPointer makes it return without touching
    // anything.
    QPointer<BulkSmsWindow> self(this);
    bool started = false;
    try {
        // The outcome is handled in this order: a refusal only warns; an error without reaching
        // the service warns and stops; a job id brings the sent notice; then the status is shown,
        // the message is cleared if the service was reached, and an error that came with a reach
        // is warned about last.
        started = m_bulk->send(text, m_numbers, when, this, [self](const BulkSms::Outcome &o) {
            if (!self)
                return;
            self->setBusy(false);
            if (!o.refusal.isEmpty()) {
                Messages::instance().warning(Caution, o.refusal);
                return;
            }
            if (!o.error.isEmpty() && !o.reached) {
                Messages::instance().warning(Caution,
                                             QStringLiteral("Mesaj gönderilemedi.\n") + o.error);
                return;
            }
            if (!o.jobId.isEmpty())
                Messages::instance().information(QStringLiteral("Bilgi"),
                                                 QStringLiteral("Mesajınız Gönderildi"));
            self->m_status->setText(o.status);
            if (o.reached)
                self->m_message->clear();
            if (!o.error.isEmpty())
                // Reached, but the job could not be logged: the dealer must know it.
                Messages::instance().warning(Caution, o.error);
        });
    } catch (const DbError &e) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("SMS ayarları okunamadı.\n") + e.message());
    }
    // When send did not start, including when it threw, the busy state is cleared here instead of
    // being left to the callback.
    if (!started && self)
        setBusy(false);
}

// Asks the service for the remaining credit, with the same busy guard as sending; on success only
// the status box changes.
void BulkSmsWindow::queryCredits()
{
    if (isBusy())
        return;
    setBusy(true);
    QPointer<BulkSmsWindow> self(this);
    try {
        m_bulk->credits(this, [self](const BulkSms::Outcome &o) {
            if (!self)
                return;
            self->setBusy(false);
            if (!o.error.isEmpty() && !o.reached) {
                Messages::instance().warning(Caution,
                                             QStringLiteral("Kontör sorgulanamadı.\n") + o.error);
                return;
            }
            self->m_status->setText(o.status);
        });
    } catch (const DbError &e) {
        // Otherwise the throw would leave the window busy, so the busy state is cleared before the
        // warning.
        setBusy(false);
        Messages::instance().warning(Caution,
                                     QStringLiteral("SMS ayarları okunamadı.\n") + e.message());
    }
}

QString BulkSmsWindow::status() const
{
    return m_status->text();
}

// Reads isHidden rather than isVisible, so the answer follows setBusy even while the dialog itself
// is not shown.
bool BulkSmsWindow::isBusy() const
{
    return !m_busy->isHidden();
}

// Only sending and the credit query are disabled; search and list editing stay usable during a
// request.
void BulkSmsWindow::setBusy(bool busy)
{
    m_send->setEnabled(!busy);
    m_credits->setEnabled(!busy);
    m_busy->setVisible(busy);
}

} // namespace zozir
