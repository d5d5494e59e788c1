#include "SubscriberRecordWindow.h"

#include "SubscriberListModel.h"
#include "callerid/CallerNumber.h"
#include "data/Clock.h"
#include "data/DataRoutines.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Limits.h"
#include "data/Lookups.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/SortToggle.h"
#include "data/TurkishText.h"
#include "reports/ReportHandover.h"
#include "sales/Deposits.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"
#include "subscribers/PhoneDuplicates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

enum class Kind { Upper, Text, Digits, Integer, Choice, Date, Check, Memo, Balance, ReadOnly };

// The pick list a choice box offers, in the shape it has always had.
struct Choices
{
    PickLists::List list;
    PickLists::Order order;
};
const Choices Groups{PickLists::List::Groups, PickLists::Order::AsStored};
const Choices Neighbourhoods{PickLists::List::Neighbourhoods, PickLists::Order::ByName};
const Choices Brands{PickLists::List::Brands, PickLists::Order::ByName};
const Choices Places{PickLists::List::Places, PickLists::Order::ByName};
const Choices Products{PickLists::List::Products, PickLists::Order::ByName};
const Choices PaymentKinds{PickLists::List::PaymentKinds, PickLists::Order::AsStored};

struct FieldSpec
{
    const char *caption;
    const char *column;
    Kind kind;
    int maxLength;
    const Choices *choices;
};

void upperWhileTyping(QLineEdit *e)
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

const QStringList ChoiceColumns = {"mahalle", "hesap_adi", "urun_adi", "o_sekli",
                                   "alinan_damacana"};

} // namespace

SubscriberRecordWindow::SubscriberRecordWindow(Database &dm, Session &session,
                                               WindowRegistry &windows, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows),
      m_cur(dm.currentSubscriber()), m_register(dm.db())
{
    setObjectName(QStringLiteral("SubscriberRecordWindow"));
    setWindowTitle(QStringLiteral("Abone Kayıt"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    m_editArea = new QGroupBox(QStringLiteral("Abone Bilgileri"), this);
    buildFields(m_editArea);
    // While browsing the fields are locked but must stay easy to read.
    QPalette readable = m_editArea->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        readable.setColor(QPalette::Disabled, role, QColor(0x30, 0x30, 0x30));
    m_editArea->setPalette(readable);
    layout->addWidget(m_editArea);

    m_searchBar = new QWidget(this);
    auto *searchLayout = new QGridLayout(m_searchBar);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, const char *> boxes[] = {
        {"A. No", "araNo"},      {"Firma Adı", "araFirma"}, {"Adı", "araAdi"},
        {"Soyadı", "araSoyadi"}, {"Telefon", "araTelefon"}, {"Grup", "araGrup"}};
    int col = 0;
    for (const auto &[caption, name] : boxes) {
        auto *e = new QLineEdit(m_searchBar);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(QString::fromUtf8(caption));
        searchLayout->addWidget(new QLabel(QString::fromUtf8(caption), m_searchBar), 0, col);
        searchLayout->addWidget(e, 1, col++);
        m_search.insert(e->objectName(), e);
    }
    m_search[QStringLiteral("araNo")]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.\\-]*")), this));
    m_search[QStringLiteral("araNo")]->setMaximumWidth(70);
    upperWhileTyping(m_search[QStringLiteral("araAdi")]);
    upperWhileTyping(m_search[QStringLiteral("araSoyadi")]);
    m_search[QStringLiteral("araTelefon")]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(m_search[QStringLiteral("araNo")], &QLineEdit::textChanged, this,
            [this](const QString &text) { showQuery(SubscriberRegister::byNumber(text), false); });
    for (const char *name : {"araFirma", "araAdi", "araSoyadi", "araTelefon", "araGrup"})
        connect(m_search[QString::fromLatin1(name)], &QLineEdit::textChanged, this,
                [this] { runSearch(); });
    layout->addWidget(m_searchBar);

    buildCommands();
    // The top bar and the search bar's buttons.
    for (const char *name :
         {"yeni", "kaydet", "duzenle", "iptal", "sil", "tamamenSil", "silinenler", "tumu",
          "ozellestir", "aramalar", "raporlar", "digerTelefonlar", "fotograf"})
        top->addWidget(m_buttons.value(QString::fromLatin1(name)));
    top->addStretch();
    auto *actions = new QHBoxLayout;
    for (const char *name : {"siparisAl", "emanetVer", "tahsilat", "yazdir", "faturaKes",
                             "sikayetler", "temizle", "smsGonder", "geriAl"})
        actions->addWidget(m_buttons.value(QString::fromLatin1(name)));
    actions->addStretch();
    searchLayout->addLayout(actions, 2, 0, 1, col);

    m_view = new QTableView(this);
    m_model = new SubscriberListModel(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_view->viewport()->mapToGlobal(p)); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SubscriberRecordWindow::sortBy);
    // Dragging the scroll box walks the list: the row at the box becomes the current one.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(m_view->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
        if (value >= 0 && value < m_model->rowCount())
            m_view->setCurrentIndex(
                m_model->index(value, std::max(0, m_view->currentIndex().column())));
    });
    connect(m_view, &QTableView::doubleClicked, this, [this] { printCard(); });
    connect(m_view, &QTableView::clicked, this, [this] { emit photoSubjectChanged(current()); });
    layout->addWidget(m_view, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("aboneSayisi"));
    layout->addWidget(m_count);

    connect(&m_cur, &CurrentSubscriber::changed, this, [this] {
        loadFields();
        refreshLabels();
    });
    connect(&m_cur, &CurrentSubscriber::valueChanged, this,
            [this](const QString &column, const QVariant &value) {
                if (!m_loading && m_fields.contains(column))
                    setFieldValue(column, value);
            });
    m_flash.setInterval(300);
    connect(&m_flash, &QTimer::timeout, this, [this] {
        m_flashRed = !m_flashRed;
        m_groupCaption->setStyleSheet(m_flashRed ? QStringLiteral("color: red")
                                                 : QStringLiteral("color: black"));
    });

    applyGridLayout();
    showQuery(SubscriberRegister::activeList());
    setMode(Mode::Browsing);
    m_created = true;
    resize(980, 700);
}

QPushButton *SubscriberRecordWindow::button(const QString &objectName) const
{
    return m_buttons.value(objectName);
}
QLineEdit *SubscriberRecordWindow::searchBox(const QString &objectName) const
{
    return m_search.value(objectName);
}

void SubscriberRecordWindow::buildFields(QGroupBox *box)
{
    static const FieldSpec columns[3][13] = {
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

    auto *grid = new QHBoxLayout;
    for (const auto &column : columns) {
        auto *form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight);
        for (const FieldSpec &f : column) {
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
                auto *e = new QLineEdit(box);
                if (f.maxLength)
                    e->setMaxLength(f.maxLength);
                if (f.kind == Kind::Upper)
                    upperWhileTyping(e);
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
                connect(e, &QLineEdit::textEdited, this, [this, name] { fieldEdited(name); });
                w = e;
                break;
            }
            case Kind::Choice: {
                auto *c = new QComboBox(box);
                c->setEditable(false);
                c->setProperty("pickList", int(f.choices->list));
                c->setProperty("pickOrder", int(f.choices->order));
                c->installEventFilter(this);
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
                m_date = new QDateTimeEdit(box);
                m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
                m_date->setCalendarPopup(true);
                connect(m_date, &QDateTimeEdit::dateTimeChanged, this,
                        [this, name] { fieldEdited(name); });
                w = m_date;
                break;
            }
            case Kind::Check: {
                auto *c = new QCheckBox(box);
                connect(c, &QCheckBox::clicked, this, [this, name] { fieldEdited(name); });
                w = c;
                break;
            }
            case Kind::Memo: {
                auto *m = new QPlainTextEdit(box);
                m->setFixedHeight(54);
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
            w->setObjectName(name);
            w->installEventFilter(this);
            m_fields.insert(name, w);
            auto *caption = new QLabel(QString::fromUtf8(f.caption), box);
            if (name == QLatin1String("grup"))
                m_groupCaption = caption;
            if (name == QLatin1String("sonbakiye"))
                m_balanceCaption = caption;
            if (name == QLatin1String("mahalle")) {
                auto *row = new QHBoxLayout;
                row->addWidget(w, 1);
                auto *more = new QPushButton(QStringLiteral("..."), box);
                more->setFixedWidth(28);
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
        if (&column == &columns[1]) {
            // "Güzergah": the route and the sub-route.
            auto *row = new QHBoxLayout;
            for (const char *c : {"yol", "alt_yol"}) {
                auto *e = new QLineEdit(box);
                e->setObjectName(QString::fromLatin1(c));
                e->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("-?[0-9]*")), e));
                e->setMaximumWidth(60);
                e->installEventFilter(this);
                const QString name = QString::fromLatin1(c);
                connect(e, &QLineEdit::textEdited, this, [this, name] { fieldEdited(name); });
                m_fields.insert(name, e);
                row->addWidget(e);
                if (QLatin1String(c) == QLatin1String("yol"))
                    row->addWidget(new QLabel(QStringLiteral("-"), box));
            }
            row->addStretch();
            form->addRow(QStringLiteral("Güzergah"), row);
        }
        grid->addLayout(form, 1);
    }
    // Beneath the fields: the address line, and the deposits behind "Emanet".
    m_address = new QLabel(box);
    m_address->setObjectName(QStringLiteral("adres"));
    m_deposits = new QLabel(box);
    m_deposits->setObjectName(QStringLiteral("emanetListesi"));
    m_deposits->hide();
    auto *v = new QVBoxLayout(box);
    v->addLayout(grid);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel(QStringLiteral("Adres :"), box));
    addressRow->addWidget(m_address, 1);
    v->addLayout(addressRow);
    v->addWidget(m_deposits);
}

void SubscriberRecordWindow::buildCommands()
{
    struct Command
    {
        const char *name;
        const char *caption;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"yeni", "&Yeni", [this] { newSubscriber(); }},
        {"kaydet", "&Kaydet", [this] { saveRecord(); }},
        {"duzenle", "&Düzenle", [this] { editSubscriber(); }},
        {"iptal", "İ&ptal", [this] { cancelEdit(); }},
        {"sil", "&Sil", [this] { deleteSubscriber(); }},
        {"tamamenSil", "Tamamen Sil", [this] { deleteForGood(); }},
        {"silinenler", "Si&linenler", [this] { showDeleted(); }},
        {"tumu", "&Tümü", [this] { showAllSubscribers(); }},
        {"ozellestir", "Özelleştir",
         [this] {
             if (guard(Right::CustomiseGrid) && hasRows())
                 openSide(WindowId::SpecialTerms);
         }},
        {"aramalar", "Aramalar",
         [this] {
             if (hasRows())
                 emit callHistoryRequested(current());
         }},
        {"raporlar", "Raporlar",
         [this] {
             if (guard(Right::SubscriberReport))
                 openSide(WindowId::SubscriberReport);
         }},
        {"digerTelefonlar", "Diğer Telefonlar", [this] { openSide(WindowId::CustomerPhones); }},
        {"fotograf", "Fotoğraf",
         [this] {
             emit photoSubjectChanged(current());
             openSide(WindowId::Photo);
         }},
        {"siparisAl", "S&ipariş Al",
         [this] {
             if (!guard(Right::TakeOrder) || !hasRows())
                 return;
             emit orderRequested(current());
         }},
        {"emanetVer", "&Emanet Ver",
         [this] {
             if (guard(Right::Deposits) && hasRows())
                 openSide(WindowId::Deposit);
         }},
        {"tahsilat", "Tahsilat",
         [this] {
             if (guard(Right::Collection) && hasRows())
                 openSide(WindowId::Collection);
         }},
        {"yazdir", "Ya&zdır", [this] { printCard(); }},
        {"faturaKes", "Fatura Kes",
         [this] {
             if (guard(Right::Invoice) && hasRows())
                 emit invoiceRequested(current());
         }},
        {"sikayetler", "Şikayetler",
         [this] {
             if (hasRows())
                 openSide(WindowId::Complaints);
         }},
        {"temizle", "Te&mizle", [this] { clearFilters(); }},
        {"smsGonder", "Sms Gönder", [this] { sendSms(); }},
        {"geriAl", "&Geri Al", [this] { restoreDeleted(); }},
    };
    // The buttons that open a window, by the window they open.
    const std::pair<const char *, WindowId> opens[] = {
        {"ozellestir", WindowId::SpecialTerms},
        {"aramalar", WindowId::CallHistory},
        {"raporlar", WindowId::SubscriberReport},
        {"digerTelefonlar", WindowId::CustomerPhones},
        {"fotograf", WindowId::Photo},
        {"siparisAl", WindowId::Order},
        {"emanetVer", WindowId::Deposit},
        {"tahsilat", WindowId::Collection},
        {"faturaKes", WindowId::Invoice},
        {"sikayetler", WindowId::Complaints},
        {"smsGonder", WindowId::Sms}};
    for (const Command &c : commands) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QString::fromLatin1(c.name));
        for (const auto &[name, window] : opens)
            if (qstrcmp(name, c.name) == 0)
                Openers::tag(b, window);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, c.run);
        m_buttons.insert(b->objectName(), b);
    }

    m_menu = new QMenu(this);
    auto item = [this](const QString &caption, const QString &button, std::function<void()> run) {
        QAction *a = m_menu->addAction(caption, this, std::move(run));
        if (!button.isEmpty()) // keeps step with its button
            connect(m_menu, &QMenu::aboutToShow, a, [this, a, button] {
                a->setEnabled(m_buttons[button]->isEnabled() && m_buttons[button]->isVisible());
            });
        return a;
    };
    item(QStringLiteral("Yeni"), QStringLiteral("yeni"), [this] { newSubscriber(); });
    item(QStringLiteral("Kaydet"), QStringLiteral("kaydet"), [this] { saveRecord(); });
    item(QStringLiteral("İptal"), QStringLiteral("iptal"), [this] { cancelEdit(); });
    item(QStringLiteral("Düzenle"), QStringLiteral("duzenle"), [this] { editSubscriber(); });
    item(QStringLiteral("Sil"), QStringLiteral("sil"), [this] { deleteSubscriber(); });
    m_menuRestore =
        m_menu->addAction(QStringLiteral("Geri Al"), this, [this] { restoreDeleted(); });
    m_menuRestore->setEnabled(false);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Zarf Bas"), this, [this] { printEnvelope(); });
    m_menu->addAction(QStringLiteral("Kargo Etiket"), this, [this] { printLabel(); });
    m_menu->addAction(QStringLiteral("Şikayetler"), this,
                      [this] { m_buttons[QStringLiteral("sikayetler")]->click(); });
    Openers::tag(m_menu->addAction(QStringLiteral("Faturalar"), this,
                                   [this] { emit invoicesRequested(current()); }),
                 WindowId::InvoiceSearch);
    // The debt reminder for the subscriber of this window (the desk has its own command).
    Openers::tag(m_menu->addAction(QStringLiteral("Borç Hatırlat"), this,
                                   [this] {
                                       if (hasRows())
                                           openSide(WindowId::DebtReminder);
                                   }),
                 WindowId::DebtReminder);
    Openers::tag(m_menu->addAction(QStringLiteral("Haritayı Göster"), this,
                                   [this] {
                                       bool ok = false;
                                       const int no =
                                           fieldValue(QStringLiteral("abone_no")).toInt(&ok);
                                       emit mapRequested(ok ? no : current());
                                   }),
                 WindowId::Map);
}

bool SubscriberRecordWindow::guard(Right right) const
{
    return m_session.can(right);
}

bool SubscriberRecordWindow::hasRows() const
{
    return m_model->rowCount() > 0 && current() >= 0;
}

int SubscriberRecordWindow::current() const
{
    const QModelIndex i = m_view->currentIndex();
    if (i.isValid())
        return m_model->aboneNoAt(i.row());
    return m_cur.aboneNo();
}

void SubscriberRecordWindow::registerCaller(const QString &tel)
{
    if (m_mode == Mode::Browsing) {
        if (tel.isEmpty() || tel == CallerNumber::WithheldText)
            newSubscriber(); // a withheld number has nothing to put in a phone box
        else
            newFromCaller(tel);
        return;
    }
    if (Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Yeni bir müşteri ekleniyor veya düzeltiliyor.\r"
                           "Bu işleme devam etmek için Evet.\r"
                           "İşlemi İptal edip Yeni Kayıt için Hayır  Tıklayın")))
        return;
    cancelEdit();
    newSubscriber();
}

QString SubscriberRecordWindow::formNumber() const
{
    auto *box = qobject_cast<QLineEdit *>(m_fields.value(QStringLiteral("abone_no")));
    return box ? box->text() : QString();
}

SubscriberRegister::Query SubscriberRecordWindow::listQuery() const
{
    return m_model->current();
}

QString SubscriberRecordWindow::searchNumber() const
{
    return m_search.value(QStringLiteral("araNo"))->text();
}

void SubscriberRecordWindow::openSide(WindowId window)
{
    m_windows.execFor(window, current()); // a window that is no dialog is shown
    if (m_mode != Mode::Browsing) {
        m_cur.reload();
        return;
    }
    // A side window may have changed the row (balance, deposits, phones): the list shows it too.
    const int keep = current();
    showQuery(m_model->current(), false);
    const int row = m_model->rowOf(keep);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
    m_cur.reload();
}

void SubscriberRecordWindow::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool deleted = m_view_ == SubscriberRegister::View::Deleted;
    m_editArea->setEnabled(!browsing);
    m_view->setEnabled(browsing);
    m_searchBar->setEnabled(browsing);
    m_fields[QStringLiteral("abone_no")]->setEnabled(mode == Mode::New);
    m_buttons[QStringLiteral("yeni")]->setEnabled(browsing);
    m_buttons[QStringLiteral("kaydet")]->setEnabled(!browsing);
    m_buttons[QStringLiteral("duzenle")]->setVisible(browsing);
    m_buttons[QStringLiteral("iptal")]->setVisible(!browsing);
    m_buttons[QStringLiteral("sil")]->setEnabled(browsing);
    m_buttons[QStringLiteral("sil")]->setVisible(!deleted);
    m_buttons[QStringLiteral("tamamenSil")]->setVisible(deleted);
    m_buttons[QStringLiteral("silinenler")]->setVisible(!deleted);
    m_buttons[QStringLiteral("tumu")]->setVisible(deleted);
    m_buttons[QStringLiteral("geriAl")]->setVisible(deleted);
    m_buttons[QStringLiteral("aramalar")]->setEnabled(browsing);
    m_buttons[QStringLiteral("ozellestir")]->setEnabled(browsing);
    m_fields[QStringLiteral("sonbakiye")]->setEnabled(browsing ||
                                                      m_session.can(Right::EditBalances));
}

void SubscriberRecordWindow::showQuery(const SubscriberRegister::Query &query, bool updateCount)
{
    int count = -1;
    try {
        count = m_model->show(m_dm.db(), query);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (updateCount && count >= 0)
        m_count->setText(QStringLiteral("Abone Sayısı : %1").arg(count));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SubscriberRecordWindow::currentRowChanged, Qt::UniqueConnection);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    else
        m_cur.select(-1);
}

void SubscriberRecordWindow::currentRowChanged()
{
    if (m_mode != Mode::Browsing)
        return;
    m_cur.select(current());
}

void SubscriberRecordWindow::refreshList()
{
    m_view_ = SubscriberRegister::View::Active;
    showQuery(SubscriberRegister::activeList());
    setMode(m_mode);
}

void SubscriberRecordWindow::runSearch()
{
    SubscriberRegister::Filter f;
    f.firma = m_search[QStringLiteral("araFirma")]->text();
    f.adi = m_search[QStringLiteral("araAdi")]->text();
    f.soyadi = m_search[QStringLiteral("araSoyadi")]->text();
    f.telefon = m_search[QStringLiteral("araTelefon")]->text();
    f.grup = m_search[QStringLiteral("araGrup")]->text();
    showQuery(SubscriberRegister::combined(f));
}

void SubscriberRecordWindow::sortBy(int column)
{
    const QString name = SubscriberRegister::listColumns().value(column);
    const int keep = current();
    showQuery(SubscriberRegister::reordered(m_model->current(), name, SortToggle::next()), false);
    const int row = m_model->rowOf(keep);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void SubscriberRecordWindow::clearFilters()
{
    for (QLineEdit *e : m_search) {
        const QSignalBlocker block(e);
        e->clear();
    }
    m_view_ = SubscriberRegister::View::Active;
    m_menuRestore->setEnabled(false);
    showQuery(SubscriberRegister::activeList(QString()));
    setMode(m_mode);
}

void SubscriberRecordWindow::hideDeletedViewButtons()
{
    for (const char *name : {"tumu", "geriAl", "tamamenSil"})
        m_buttons[QString::fromLatin1(name)]->hide();
    m_buttons[QStringLiteral("silinenler")]->show();
}

void SubscriberRecordWindow::showSubscriber(int aboneNo)
{
    m_search[QStringLiteral("araNo")]->setText(aboneNo >= 0 ? QString::number(aboneNo) : QString());
}

// ---- fields ------------------------------------------------------------------------------

QVariant SubscriberRecordWindow::fieldValue(const QString &column) const
{
    QWidget *w = m_fields.value(column);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString t = e->text();
        if (column == QLatin1String("sonbakiye")) {
            // An amount out of range stays text, for the save to refuse with its message.
            const std::optional<Money> m = Limits::parseAmount(t);
            return m ? m->toVariant() : QVariant(t);
        }
        static const QStringList integers = {"abone_no", "ozel_kod", "vade",
                                             "miktar",   "yol",      "alt_yol"};
        if (integers.contains(column)) {
            bool ok = false;
            const int n = t.toInt(&ok);
            return ok ? QVariant(n) : QVariant();
        }
        return t;
    }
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

void SubscriberRecordWindow::setFieldValue(const QString &column, const QVariant &value)
{
    QWidget *w = m_fields.value(column);
    const bool before = m_loading;
    m_loading = true;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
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
        if (at < 0 && !text.isEmpty()) { // a stored value no longer in the list stays visible
            view->setExtra({text});
            at = c->count() - 1;
        }
        c->setCurrentIndex(std::max(at, 0));
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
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

void SubscriberRecordWindow::loadFields()
{
    const QSqlRecord r = m_cur.row();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        setFieldValue(it.key(), r.isEmpty() ? QVariant() : r.value(it.key()));
}

void SubscriberRecordWindow::fieldEdited(const QString &column)
{
    if (m_loading || m_mode == Mode::Browsing)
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

void SubscriberRecordWindow::refreshLabels()
{
    if (!m_created || m_mode != Mode::Browsing)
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

// ---- commands ----------------------------------------------------------------------------

void SubscriberRecordWindow::newSubscriber()
{
    if (!guard(Right::NewSubscriber) || m_mode != Mode::Browsing)
        return;
    m_view_ = SubscriberRegister::View::Active;
    m_original = -1;
    QSqlRecord start;
    try {
        start = m_register.newRow(Clock::now());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    setMode(Mode::New);
    m_cur.beginInsert(start);
    m_address->clear();
    QWidget *focus = start.value(QStringLiteral("abone_no")).isNull()
                         ? m_fields[QStringLiteral("abone_no")]
                         : m_fields[QStringLiteral("adi")];
    focus->setFocus();
}

void SubscriberRecordWindow::newFromCaller(const QString &tel)
{
    newSubscriber();
    if (m_mode != Mode::New)
        return;
    const auto field = CallerNumber::phoneFieldFor(tel);
    m_cur.setValue(field.column, field.value);
    setFieldValue(field.column, field.value);
}

void SubscriberRecordWindow::editSubscriber()
{
    if (!guard(Right::EditSubscriber) || m_mode != Mode::Browsing || !hasRows())
        return;
    m_original = current();
    m_cur.select(m_original);
    m_cur.beginEdit();
    m_cur.setValue(QStringLiteral("web"), QStringLiteral("2"));
    setMode(Mode::Editing);
    m_fields[QStringLiteral("adi")]->setFocus();
}

bool SubscriberRecordWindow::saveRecord()
{
    if (m_mode == Mode::Browsing)
        return false;
    const QSqlRecord draft = m_cur.row();
    switch (m_register.save(draft, m_mode == Mode::Editing ? m_original : -1, m_cur.before())) {
    case SubscriberRegister::SaveResult::BadBalance:
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Son Bakiyesi bir tutar olmalıdır. ") +
                                         Limits::amountMessage());
        m_fields[QStringLiteral("sonbakiye")]->setFocus();
        return false;
    case SubscriberRegister::SaveResult::MobileLength:
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            QStringLiteral(
                "Lütfen cep telefon numaranızı 11 karakterden oluşacak şekilde giriniz."));
        m_fields[QStringLiteral("cep_tel")]->setFocus();
        return false;
    case SubscriberRegister::SaveResult::GroupMissing:
        // No message: the caption flashes until a group is chosen.
        if (!m_flash.isActive())
            m_flash.start();
        return false;
    case SubscriberRegister::SaveResult::DuplicateNumber:
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Aynı abone numarası sistemte kayıtlıdır."));
        return false;
    case SubscriberRegister::SaveResult::Saved:
        break;
    }
    const bool wasNew = m_mode == Mode::New;
    const int saved = draft.value(QStringLiteral("abone_no")).toInt();
    m_flash.stop();
    m_groupCaption->setStyleSheet(QString());
    setMode(Mode::Browsing);
    m_cur.finish(saved);
    if (wasNew) {
        m_view_ = SubscriberRegister::View::Active;
        showQuery(SubscriberRegister::activeList());
    } else {
        showQuery(m_model->current());
    }
    // The saved subscriber stays the current one (a new one is the last row by number).
    const int row = m_model->rowOf(saved);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
    setMode(Mode::Browsing);
    return true;
}

void SubscriberRecordWindow::cancelEdit()
{
    if (m_mode == Mode::Browsing)
        return;
    m_flash.stop();
    m_groupCaption->setStyleSheet(QString());
    setMode(Mode::Browsing);
    m_cur.cancel();
    refreshList();
}

void SubscriberRecordWindow::deleteSubscriber()
{
    if (!guard(Right::DeleteSubscriber) || m_mode != Mode::Browsing || !hasRows())
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Müşteri bilgileri silinen kayıtlar arasına taşınacaktır.\r"
                           " Taşımak istediğinize  emin misiniz ?")))
        return;
    try {
        m_register.moveToDeleted(current(), Clock::today());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    refreshList();
}

void SubscriberRecordWindow::showDeleted()
{
    if (m_mode != Mode::Browsing)
        return;
    {
        const QSignalBlocker block(m_search[QStringLiteral("araNo")]);
        m_search[QStringLiteral("araNo")]->clear();
    }
    m_view_ = SubscriberRegister::View::Deleted;
    m_menuRestore->setEnabled(true);
    showQuery(SubscriberRegister::deletedList());
    setMode(m_mode);
}

void SubscriberRecordWindow::showAllSubscribers()
{
    {
        const QSignalBlocker block(m_search[QStringLiteral("araNo")]);
        m_search[QStringLiteral("araNo")]->clear();
    }
    m_menuRestore->setEnabled(false);
    refreshList();
}

void SubscriberRecordWindow::restoreDeleted()
{
    const int no = current();
    if (m_view_ != SubscriberRegister::View::Deleted || no <= 0)
        return;
    try {
        m_register.restore(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    m_menuRestore->setEnabled(false);
    m_view_ = SubscriberRegister::View::Active;
    setMode(m_mode);
    showSubscriber(no); // the number box shows him in the active list
}

void SubscriberRecordWindow::deleteForGood()
{
    const int no = current();
    if (m_view_ != SubscriberRegister::View::Deleted || no <= 0)
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Müşterinin tüm bilgileri silinecektir \r"
                                                      " Silmek istediğinize  emin misiniz ?")))
        return;
    try {
        m_register.deleteCompletely(no, Clock::today());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    refreshList();
    emit salesChanged();
}

// ---- printing and SMS --------------------------------------------------------------------

void SubscriberRecordWindow::printCard()
{
    if (!guard(Right::CustomerAccount) || !hasRows())
        return;
    try {
        ReportHandover(m_dm.db()).setSubscriber(current(), QStringLiteral("01.01.2005"),
                                                DateText::shortDate(Clock::today()));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(QStringLiteral("abone_no"));
}

void SubscriberRecordWindow::printEnvelope()
{
    bool ok = false;
    const int no = fieldValue(QStringLiteral("abone_no")).toInt(&ok);
    if (!ok)
        return;
    try {
        ReportHandover(m_dm.db()).setSubscriber(no);
    } catch (const DbError &) {
        return; // printing errors are not shown
    }
    ReportHandover::start(QStringLiteral("abone_zarf"));
}

void SubscriberRecordWindow::printLabel()
{
    bool ok = false;
    const QString answer = Messages::instance().input(
        QStringLiteral("Kargo Etiket"), QStringLiteral("Etiket sıra numarasını giriniz."), &ok);
    if (!ok || answer.isEmpty())
        return;
    bool numberOk = false;
    const int no = fieldValue(QStringLiteral("abone_no")).toInt(&numberOk);
    if (!numberOk)
        return;
    try {
        ReportHandover(m_dm.db()).setSubscriber(no);
    } catch (const DbError &) {
        return;
    }
    ReportHandover::start(QStringLiteral("abone_tek_etiket") + answer);
}

void SubscriberRecordWindow::sendSms()
{
    if (!hasRows())
        return;
    const QSqlRecord r = m_cur.row();
    const QString phone = Lookups(m_dm.db()).placeMobile(r.value(QStringLiteral("hesap_adi")));
    if (phone.isEmpty()) {
        Messages::instance().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Teslim edecek kişiye Telefon numarası tanımlanmamış."));
        return;
    }
    const QString text =
        TurkishText::plainUpper(r.value(QStringLiteral("abone_no")).toString() +
                                QStringLiteral(" - ") + r.value(QStringLiteral("adi")).toString() +
                                QLatin1Char(' ') + r.value(QStringLiteral("soyadi")).toString() +
                                QStringLiteral(" : ") + DataRoutines::SubscriberAddressLine(r) +
                                QLatin1Char(' ') + r.value(QStringLiteral("aciklama")).toString());
    emit smsRequested(phone, text);
}

// ---- phones, keys, layout ----------------------------------------------------------------

void SubscriberRecordWindow::checkDuplicatePhone(const QString &column)
{
    if (m_mode == Mode::Browsing)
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

bool SubscriberRecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_created) // events of the widgets being built
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            // Delete clears a choice.
            if (key->key() == Qt::Key_Delete) {
                combo->setCurrentIndex(0);
                fieldEdited(combo->objectName());
                return true;
            }
            // Typed letters find the choice, upper-cased the Turkish way ("i" finds "İNÖNÜ").
            const QString typed = key->text();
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
        if (w && m_editArea->isAncestorOf(w) && !qobject_cast<QPlainTextEdit *>(watched) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (watched == m_view && key->key() == Qt::Key_Delete &&
            key->modifiers() & Qt::ControlModifier)
            return true; // rows never go from the grid itself
    }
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
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        // The wheel walks the list one subscriber at a time.
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int row = m_view->currentIndex().row() + (wheel->angleDelta().y() > 0 ? -1 : 1);
        if (row >= 0 && row < m_model->rowCount())
            m_view->setCurrentIndex(m_model->index(
                row, m_view->currentIndex().column() < 0 ? 0 : m_view->currentIndex().column()));
        else if (row >= m_model->rowCount() && m_model->canFetchMore())
            m_model->fetchMore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SubscriberRecordWindow::applyGridLayout()
{
    try {
        const auto layout = m_register.gridLayout();
        for (int i = 0; i < int(layout.size()); ++i) {
            m_view->setColumnHidden(i, !layout[size_t(i)].shown);
            if (layout[size_t(i)].width > 0)
                m_view->setColumnWidth(i, layout[size_t(i)].width);
        }
    } catch (const DbError &) {
    }
}

void SubscriberRecordWindow::activated()
{
    const bool see = m_session.can(Right::SeeBalances);
    m_balanceCaption->setVisible(see);
    m_fields[QStringLiteral("sonbakiye")]->setVisible(see);
    if (!see)
        m_view->setColumnHidden(15, true);
    else
        applyGridLayout();
}

void SubscriberRecordWindow::deactivated()
{
    std::vector<int> widths;
    for (int i = 0; i < 16; ++i)
        widths.push_back(m_view->isColumnHidden(i) ? m_register.gridLayout()[size_t(i)].width
                                                   : m_view->columnWidth(i));
    try {
        m_register.saveGridWidths(widths);
    } catch (const DbError &) {
    }
    emit gridLayoutSaved();
}

void SubscriberRecordWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mode == Mode::Browsing)
        clearFilters();
    activated();
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !m_followsFrame) {
        m_followsFrame = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                        activated();
                    else if (!(now & Qt::WindowActive) && (before & Qt::WindowActive))
                        deactivated();
                });
    }
}

void SubscriberRecordWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        isActiveWindow() ? activated() : deactivated();
}

} // namespace zozir
