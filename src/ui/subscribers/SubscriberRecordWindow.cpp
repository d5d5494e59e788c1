/*
 * Runs the subscriber register: a form for one subscriber, a searchable list beneath it and a set
 * of command buttons and menu entries, all of which report back to this window. Every command goes
 * through run(), which checks the session right and whether the list has a row before it acts,
 * opens a side window or emits a request for another window. The mode (browsing, new, editing) and
 * the view (active or deleted subscribers) are kept here, and setMode() passes both to the form,
 * list and commands after each change. The shared current-subscriber record follows the list's
 * current row while browsing and holds the draft while a record is new or being edited.
 */
#include "SubscriberRecordWindow.h"

#include "SubscriberCommands.h"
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
                                               WindowRegistry &windows,
                                               SubscriberListing &listing, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), m_windows(windows),
      m_cur(dm.currentSubscriber()), m_register(dm.db())
{
    setObjectName(QStringLiteral("SubscriberRecordWindow"));
    setWindowTitle(QStringLiteral("Abone Kayıt"));

    auto *layout = new QVBoxLayout(this);
    // Close together: the list beneath the form gets every spare line of the window.
    layout->setSpacing(4);
    m_form = new SubscriberForm(dm, this);
    connect(m_form, &SubscriberForm::neighbourhoodsRequested, this,
            &SubscriberRecordWindow::neighbourhoodsRequested);
    layout->addWidget(m_form);
    m_list = new SubscriberListPanel(dm, listing, this);
    connect(m_list, &SubscriberListPanel::currentRowChanged, this,
            &SubscriberRecordWindow::currentRowChanged);
    connect(m_list, &SubscriberListPanel::contextMenuRequested, this,
            [this](const QPoint &at) { m_commands->menu()->popup(at); });
    connect(m_list, &SubscriberListPanel::rowDoubleClicked, this,
            [this] { run(SubscriberCommands::Command::PrintCard); });
    connect(m_list, &SubscriberListPanel::rowClicked, this,
            [this] { emit photoSubjectChanged(current()); });
    layout->addWidget(m_list, 1);

    m_commands = new SubscriberCommands(this);
    connect(m_commands, &SubscriberCommands::triggered, this, &SubscriberRecordWindow::run);
    // Inserted at index 0, so the top command row sits above the form that was added first.
    layout->insertLayout(0, m_commands->topRow());
    m_list->addCommandRow(m_commands->actionRow());
    // Tab runs from the last command on to the list.
    setTabOrder(m_commands->lastButton(), m_list->view());

    m_list->applyGridLayout();
    m_list->showQuery(SubscriberRegister::activeList());
    // Comes after all three parts exist, because setMode() reaches into the form, the list and the
    // commands.
    setMode(Mode::Browsing);
    resize(980, 700);
}

SubscriberListModel *SubscriberRecordWindow::list() const
{
    return m_list->model();
}
QLineEdit *SubscriberRecordWindow::searchBox(const QString &objectName) const
{
    return m_list->searchBox(objectName);
}

void SubscriberRecordWindow::run(SubscriberCommands::Command command)
{
    using C = SubscriberCommands::Command;
    switch (command) {
    case C::New:
        return newSubscriber();
    case C::Save:
        saveRecord();
        return;
    case C::Edit:
        return editSubscriber();
    case C::Cancel:
        return cancelEdit();
    case C::Delete:
        return deleteSubscriber();
    case C::DeleteForGood:
        return deleteForGood();
    case C::ShowDeleted:
        return showDeleted();
    case C::ShowAll:
        return showAllSubscribers();
    case C::Restore:
        return restoreDeleted();
    case C::ClearFilters:
        return clearFilters();
    case C::SpecialTerms:
        if (guard(Right::CustomiseGrid) && hasRows())
            openSide(WindowId::SpecialTerms);
        return;
    case C::Calls:
        if (hasRows())
            emit callHistoryRequested(current());
        return;
    case C::Reports:
        if (guard(Right::SubscriberReport))
            openSide(WindowId::SubscriberReport);
        return;
    case C::OtherPhones:
        return openSide(WindowId::CustomerPhones);
    case C::Photo:
        emit photoSubjectChanged(current());
        return openSide(WindowId::Photo);
    case C::Order:
        if (guard(Right::TakeOrder) && hasRows())
            emit orderRequested(current());
        return;
    case C::Deposit:
        if (guard(Right::Deposits) && hasRows())
            openSide(WindowId::Deposit);
        return;
    case C::Collection:
        if (guard(Right::Collection) && hasRows())
            openSide(WindowId::Collection);
        return;
    case C::PrintCard:
        if (guard(Right::CustomerAccount) && hasRows())
            SubscriberPrints::card(m_dm, current());
        return;
    case C::Invoice:
        if (guard(Right::Invoice) && hasRows())
            emit invoiceRequested(current());
        return;
    case C::Complaints:
        if (hasRows())
            openSide(WindowId::Complaints);
        return;
    case C::Sms:
        return sendSms();
    // The envelope, the label and the map are for the number in the form.
    case C::Envelope:
        // Takes the number as typed in the form, not the list row, so it also works for a record
        // that is still being written.
        return SubscriberPrints::envelope(m_dm, m_form->fieldValue(QStringLiteral("abone_no")));
    case C::CargoLabel:
        return SubscriberPrints::label(m_dm, m_form->fieldValue(QStringLiteral("abone_no")));
    case C::Import:
        if (guard(Right::NewSubscriber) && m_mode == Mode::Browsing) {
            openSide(WindowId::SubscriberImport);
            // Runs after execFor() returns, so the list is re-read only once the import window has
            // finished.
            refreshList(); // the subscribers imported, and their count
        }
        return;
    case C::Map: {
        bool ok = false;
        const int no = m_form->fieldValue(QStringLiteral("abone_no")).toInt(&ok);
        // A number box that does not parse as an integer (empty, or text) falls back to the list's
        // current subscriber; "125" gives 125.
        emit mapRequested(ok ? no : current());
        return;
    }
    case C::Invoices:
        emit invoicesRequested(current());
        return;
    case C::DebtReminder:
        // For the subscriber of this window (the desk has its own command).
        if (hasRows())
            openSide(WindowId::DebtReminder);
        return;
    }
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

// In browsing mode, an empty or withheld number opens a blank new record, and any other number
// goes through newFromCaller(). During an edit, a yes answer keeps the edit in progress; any other
// answer cancels it and opens a blank new record, which newSubscriber() can then fill.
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

void SubscriberRecordWindow::openSide(WindowId window)
{
    // The side window is given the current list number, and the current record is reloaded
    // afterwards in every mode.
    m_windows.execFor(window, current()); // a window that is no dialog is shown
    // While a record is new or being edited, the list is left as it is, so the draft in the form
    // is not replaced by a list refresh.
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
    // Each call sends the mode to all three parts; view changes call it again with the unchanged
    // mode, so the commands learn about the deleted view.
    m_form->setMode(mode, m_session.can(Right::EditBalances));
    m_list->setBrowsing(browsing);
    m_commands->setState(mode, deleted);
}

void SubscriberRecordWindow::currentRowChanged()
{
    // Outside browsing the row change is ignored, so moving in the list never swaps out the record
    // being written.
    if (m_mode != Mode::Browsing)
        return;
    m_cur.select(current());
}

void SubscriberRecordWindow::refreshList()
{
    // Always goes back to the active view, so calling it from the deleted view leaves that view.
    m_view_ = SubscriberRegister::View::Active;
    m_list->showQuery(SubscriberRegister::activeList());
    setMode(m_mode);
}

void SubscriberRecordWindow::clearFilters()
{
    m_list->clearSearch();
    m_view_ = SubscriberRegister::View::Active;
    m_commands->setRestoreEnabled(false);
    // Unlike refreshList(), this also empties the search boxes and turns off restore.
    m_list->showQuery(SubscriberRegister::activeList(QString()));
    setMode(m_mode);
}

void SubscriberRecordWindow::hideDeletedViewButtons()
{
    m_commands->hideDeletedViewButtons();
}

void SubscriberRecordWindow::showSubscriber(int aboneNo)
{
    m_list->showNumber(aboneNo);
}

// ---- commands ----------------------------------------------------------------------------

void SubscriberRecordWindow::newSubscriber()
{
    // Refused without the right or while a record is already open. A database error leaves the
    // window in browsing mode with only a warning.
    if (!guard(Right::NewSubscriber) || m_mode != Mode::Browsing)
        return;
    m_view_ = SubscriberRegister::View::Active;
    // -1 marks the draft as new, so saveRecord() passes no original number.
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
    // If the new row already carries a number, the number box is skipped and typing starts at the
    // name; an empty number puts focus on the number box.
    QWidget *focus = start.value(QStringLiteral("abone_no")).isNull()
                         ? field(QStringLiteral("abone_no"))
                         : field(QStringLiteral("adi"));
    focus->setFocus();
}

void SubscriberRecordWindow::newFromCaller(const QString &tel)
{
    newSubscriber();
    // newSubscriber() may have refused (no right, an open record, a database error), and then no
    // phone is filled in.
    if (m_mode != Mode::New)
        return;
    const auto field = CallerNumber::phoneFieldFor(tel);
    // Written both to the draft row and to the visible field, so the two agree before the operator
    // types anything.
    m_cur.setValue(field.column, field.value);
    m_form->setFieldValue(field.column, field.value);
}

void SubscriberRecordWindow::editSubscriber()
{
    if (!guard(Right::EditSubscriber) || m_mode != Mode::Browsing || !hasRows())
        return;
    // Keeps the number being edited, so save can tell the register which row it replaces even if
    // the number field is changed.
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
        // On refusal the mode stays as it is, so the operator can correct the form and save again.
        m_form->showRefusal(result);
        return false;
    }
    // Read before setMode() below changes m_mode.
    const bool wasNew = m_mode == Mode::New;
    const int saved = draft.value(QStringLiteral("abone_no")).toInt();
    m_form->stopFlash();
    setMode(Mode::Browsing);
    m_cur.finish(saved);
    if (wasNew) {
        m_view_ = SubscriberRegister::View::Active;
        // A new subscriber may fall outside the current query, so the full active list is loaded;
        // an edit re-runs the query already shown.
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
    // Leaves the edit mode before the current record drops its draft, then refreshList() returns
    // to the active list.
    setMode(Mode::Browsing);
    m_cur.cancel();
    refreshList();
}

void SubscriberRecordWindow::deleteSubscriber()
{
    if (!guard(Right::DeleteSubscriber) || m_mode != Mode::Browsing || !hasRows())
        return;
    // Only a yes answer goes on; the row is moved to the deleted view with today's date, not
    // removed.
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
    m_commands->setRestoreEnabled(true);
    m_list->showQuery(SubscriberRegister::deletedList());
    setMode(m_mode);
}

void SubscriberRecordWindow::showAllSubscribers()
{
    m_list->clearNumber();
    m_commands->setRestoreEnabled(false);
    refreshList();
}

void SubscriberRecordWindow::restoreDeleted()
{
    const int no = current();
    // Only acts on a row of the deleted view; a non-positive number means no row.
    if (m_view_ != SubscriberRegister::View::Deleted || no <= 0)
        return;
    try {
        m_register.restore(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    m_commands->setRestoreEnabled(false);
    m_view_ = SubscriberRegister::View::Active;
    setMode(m_mode);
    // The view is switched back to active before the number is shown, so the list finds him among
    // active subscribers.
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
    // Sent after the list is refreshed, because deleting for good also removes his order lines.
    emit salesChanged();
}

// The subscriber's address to whoever delivers to his payment place.
void SubscriberRecordWindow::sendSms()
{
    if (!hasRows())
        return;
    // Nothing is emitted when the print helper returns no message for the current row.
    if (const auto sms = SubscriberPrints::forCourier(m_dm, m_cur.row()))
        emit smsRequested(sms->phone, sms->text);
}

// ---- activation --------------------------------------------------------------------------

void SubscriberRecordWindow::applyGridLayout()
{
    m_list->applyGridLayout();
}

void SubscriberRecordWindow::activated()
{
    const bool see = m_session.can(Right::SeeBalances);
    m_form->showBalance(see);
    // Runs on every activation, so a change of the session right takes effect the next time the
    // window becomes active.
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
    // Each showing in browsing mode starts from an unfiltered active list; an open edit is left as
    // it is.
    if (m_mode == Mode::Browsing)
        clearFilters();
    activated();
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // m_followsFrame makes sure the state signal is connected only once, however often the window
    // is shown.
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
    // Inside an MDI frame, activation is followed through the frame's state signal instead, so
    // this branch only serves a top-level window.
    if (event->type() == QEvent::ActivationChange && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        isActiveWindow() ? activated() : deactivated();
}

} // namespace zozir
