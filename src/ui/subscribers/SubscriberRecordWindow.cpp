#include "SubscriberRecordWindow.h"

#include "SubscriberListModel.h"
#include "SubscriberListPanel.h"
#include "SubscriberPrints.h"
#include "callerid/CallerNumber.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/Session.h"
#include "shell/WindowRegistry.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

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
    m_form = new SubscriberForm(dm, this);
    connect(m_form, &SubscriberForm::neighbourhoodsRequested, this,
            &SubscriberRecordWindow::neighbourhoodsRequested);
    layout->addWidget(m_form);
    m_list = new SubscriberListPanel(dm, this);
    connect(m_list, &SubscriberListPanel::currentRowChanged, this,
            &SubscriberRecordWindow::currentRowChanged);
    connect(m_list, &SubscriberListPanel::contextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(at); });
    connect(m_list, &SubscriberListPanel::rowDoubleClicked, this, [this] { printCard(); });
    connect(m_list, &SubscriberListPanel::rowClicked, this,
            [this] { emit photoSubjectChanged(current()); });
    layout->addWidget(m_list, 1);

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
    m_list->addCommandRow(actions);
    // Tab goes from the commands to the list, as the window was built before the panels.
    setTabOrder(m_buttons.value(QStringLiteral("geriAl")), m_list->view());

    m_list->applyGridLayout();
    m_list->showQuery(SubscriberRegister::activeList());
    setMode(Mode::Browsing);
    resize(980, 700);
}

SubscriberListModel *SubscriberRecordWindow::list() const
{
    return m_list->model();
}
QTableView *SubscriberRecordWindow::listView() const
{
    return m_list->view();
}
QLineEdit *SubscriberRecordWindow::searchBox(const QString &objectName) const
{
    return m_list->searchBox(objectName);
}
QLabel *SubscriberRecordWindow::countLabel() const
{
    return m_list->countLabel();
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
    m_menu->addAction(QStringLiteral("Zarf Bas"), this, [this] {
        SubscriberPrints::envelope(m_dm, m_form->fieldValue(QStringLiteral("abone_no")));
    });
    m_menu->addAction(QStringLiteral("Kargo Etiket"), this, [this] {
        SubscriberPrints::label(m_dm, m_form->fieldValue(QStringLiteral("abone_no")));
    });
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
    Openers::tag(m_menu->addAction(
                     QStringLiteral("Haritayı Göster"), this,
                     [this] {
                         bool ok = false;
                         const int no = m_form->fieldValue(QStringLiteral("abone_no")).toInt(&ok);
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
    return m_list->hasRows();
}

int SubscriberRecordWindow::current() const
{
    return m_list->current();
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
    return m_form->formNumber();
}

SubscriberRegister::Query SubscriberRecordWindow::listQuery() const
{
    return m_list->model()->current();
}

QString SubscriberRecordWindow::searchNumber() const
{
    return m_list->searchNumber();
}

void SubscriberRecordWindow::openSide(WindowId window)
{
    m_windows.execFor(window, current()); // a window that is no dialog is shown
    if (m_mode != Mode::Browsing) {
        m_cur.reload();
        return;
    }
    // A side window may have changed the row (balance, deposits, phones): the list shows it too.
    m_list->showKeeping(m_list->model()->current(), current());
    m_cur.reload();
}

void SubscriberRecordWindow::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool deleted = m_view_ == SubscriberRegister::View::Deleted;
    m_form->setMode(mode, m_session.can(Right::EditBalances));
    m_list->setBrowsing(browsing);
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
    m_list->showQuery(SubscriberRegister::activeList());
    setMode(m_mode);
}

void SubscriberRecordWindow::clearFilters()
{
    m_list->clearSearch();
    m_view_ = SubscriberRegister::View::Active;
    m_menuRestore->setEnabled(false);
    m_list->showQuery(SubscriberRegister::activeList(QString()));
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
    m_list->showNumber(aboneNo);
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
    m_form->addressLabel()->clear();
    QWidget *focus = start.value(QStringLiteral("abone_no")).isNull()
                         ? field(QStringLiteral("abone_no"))
                         : field(QStringLiteral("adi"));
    focus->setFocus();
}

void SubscriberRecordWindow::newFromCaller(const QString &tel)
{
    newSubscriber();
    if (m_mode != Mode::New)
        return;
    const auto field = CallerNumber::phoneFieldFor(tel);
    m_cur.setValue(field.column, field.value);
    m_form->setFieldValue(field.column, field.value);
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
    field(QStringLiteral("adi"))->setFocus();
}

bool SubscriberRecordWindow::saveRecord()
{
    if (m_mode == Mode::Browsing)
        return false;
    const QSqlRecord draft = m_cur.row();
    const auto result =
        m_register.save(draft, m_mode == Mode::Editing ? m_original : -1, m_cur.before());
    if (result != SubscriberRegister::SaveResult::Saved) {
        m_form->showRefusal(result);
        return false;
    }
    const bool wasNew = m_mode == Mode::New;
    const int saved = draft.value(QStringLiteral("abone_no")).toInt();
    m_form->stopFlash();
    setMode(Mode::Browsing);
    m_cur.finish(saved);
    if (wasNew) {
        m_view_ = SubscriberRegister::View::Active;
        m_list->showQuery(SubscriberRegister::activeList());
    } else {
        m_list->showQuery(m_list->model()->current());
    }
    // The saved subscriber stays the current one (a new one is the last row by number).
    m_list->select(saved);
    setMode(Mode::Browsing);
    return true;
}

void SubscriberRecordWindow::cancelEdit()
{
    if (m_mode == Mode::Browsing)
        return;
    m_form->stopFlash();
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
    m_list->clearNumber();
    m_view_ = SubscriberRegister::View::Deleted;
    m_menuRestore->setEnabled(true);
    m_list->showQuery(SubscriberRegister::deletedList());
    setMode(m_mode);
}

void SubscriberRecordWindow::showAllSubscribers()
{
    m_list->clearNumber();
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
    if (guard(Right::CustomerAccount) && hasRows())
        SubscriberPrints::card(m_dm, current());
}

void SubscriberRecordWindow::sendSms()
{
    if (!hasRows())
        return;
    if (const auto sms = SubscriberPrints::forCourier(m_dm, m_cur.row()))
        emit smsRequested(sms->phone, sms->text);
}

// ---- layout ------------------------------------------------------------------------------
void SubscriberRecordWindow::applyGridLayout()
{
    m_list->applyGridLayout();
}

void SubscriberRecordWindow::activated()
{
    const bool see = m_session.can(Right::SeeBalances);
    m_form->showBalance(see);
    m_list->showBalanceColumn(see);
}

void SubscriberRecordWindow::deactivated()
{
    m_list->saveWidths();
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
