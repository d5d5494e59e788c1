/*
 * Shows a vehicle account kept on the internet order server, lets it be changed and writes it
 * back, using one InternetAccounts request at a time. `openFor` gets the customer number from
 * SmsSettings, starts a read and shows the panel busy until the `vehicleRead` answer fills the
 * fields. `confirm` sends the edited fields with `saveVehicle`, and `cancel` drops any request
 * still out. `finish` clears and hides the panel and emits `closed`. `m_request` is a QPointer, so
 * it becomes null once its object is gone; `m_busy` and `m_hesapNo` (−1 when no account is open)
 * guard `confirm`.
 */
#include "VehicleAccountPanel.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/InternetAccounts.h"
#include "shell/SmsSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

VehicleAccountPanel::VehicleAccountPanel(Database &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("aracInternetHesabi"));
    auto *box = new QGroupBox(QStringLiteral("İnternet Hesabı"));
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("aracAdi"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("aracKullanici"));
    m_user->setMaxLength(UserLength);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("aracSifre"));
    m_password->setMaxLength(PasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("aracDurum"));
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("aracNot"));
    m_note->setWordWrap(true);
    m_ok = new QPushButton(QStringLiteral("Tamam"));
    m_ok->setObjectName(QStringLiteral("aracTamam"));
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("İptal"));
    m_cancel->setObjectName(QStringLiteral("aracIptal"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &VehicleAccountPanel::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &VehicleAccountPanel::cancel);
    // `qOverload<>` picks the no-argument `setFocus` overload.
    connect(m_user, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    // Enter in the password field works like "Tamam".
    connect(m_password, &QLineEdit::returnPressed, this, &VehicleAccountPanel::confirm);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(m_title);
    form->addRow(QStringLiteral("Kullanıcı :"), m_user);
    form->addRow(QStringLiteral("Şifre :"), m_password);
    form->addRow(QStringLiteral("Durumu :"), m_state);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *inner = new QVBoxLayout(box);
    inner->addLayout(form);
    inner->addWidget(m_note);
    inner->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    hide();
}

void VehicleAccountPanel::setBusy(bool busy, const QString &note)
{
    // İptal is never disabled, so the user can give up on a slow request. The note is empty by
    // default, which clears the previous one.
    m_busy = busy;
    m_user->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_ok->setEnabled(!busy);
    m_note->setText(note);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void VehicleAccountPanel::openFor(int hesapNo, const QString &accountName)
{
    try {
        // If the customer number cannot be read, a warning is shown and the panel stays as it was,
        // with no request made.
        m_customer = SmsSettings(m_dm.db()).customerNumber();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Hata"), e.message());
        return;
    }
    // A newer request replaces an unanswered one; its late answer is never shown.
    delete m_request;
    m_request = new InternetAccounts(this);
    // An empty reason means the request can be tried; a reason is shown as a warning and the panel
    // is not opened.
    if (const QString why = m_request->cannotTry(m_customer); !why.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Uyarı"), why);
        delete m_request;
        return;
    }
    // The account is stored only after every check has passed, so a refused open leaves the
    // earlier account in place.
    m_hesapNo = hesapNo;
    m_accountName = accountName;
    m_title->setText(accountName);
    m_user->clear();
    m_password->clear();
    m_state->clear();
    setBusy(true, QStringLiteral("İnternet sunucusundan okunuyor…"));
    show();
    // Connected before `readVehicle` is called, so an answer sent at once is not missed.
    connect(m_request, &InternetAccounts::vehicleRead, this,
            [this](const InternetAccounts::VehicleAccount &a, const QString &error) {
                // Deleted later rather than at once, because the request is the sender of the
                // signal being handled.
                m_request->deleteLater();
                setBusy(false);
                if (!error.isEmpty()) {
                    Messages::instance().warning(QStringLiteral("Hata"), error);
                    // A failed read closes the panel, since there is nothing to edit.
                    finish();
                    return;
                }
                m_user->setText(a.user);
                m_password->setText(a.password);
                m_state->setText(a.stateText());
                m_user->setFocus();
            });
    m_request->readVehicle(m_customer, hesapNo);
}

void VehicleAccountPanel::confirm()
{
    // Does nothing while a request is out or when no account is open (after `finish`).
    if (m_busy || m_hesapNo < 0)
        return;
    // Only the user name is trimmed, so a password made of spaces passes this check and is sent
    // unchanged.
    if (m_user->text().trimmed().isEmpty() || m_password->text().isEmpty()) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Lütfen tüm alanları doldurunuz"));
        return;
    }
    m_request = new InternetAccounts(this);
    connect(m_request, &InternetAccounts::vehicleSaved, this, [this](const QString &error) {
        m_request->deleteLater();
        setBusy(false);
        if (!error.isEmpty()) {
            Messages::instance().warning(QStringLiteral("Hata"), error);
            return;
        }
        // Only a successful write closes the panel; after an error `setBusy(false)` unlocks the
        // fields and keeps what was typed.
        finish();
    });
    setBusy(true, QStringLiteral("İnternet sunucusuna yazılıyor…"));
    m_request->saveVehicle(m_customer, m_hesapNo, m_accountName, m_user->text().trimmed(),
                           m_password->text());
}

void VehicleAccountPanel::cancel()
{
    // An unanswered request is let go: its answer would find no panel to fill.
    delete m_request;
    // Clears the busy note and the cursor before hiding, so the next `openFor` starts clean.
    setBusy(false);
    finish();
}

void VehicleAccountPanel::finish()
{
    m_user->clear();
    m_password->clear();
    // With the account number back at -1, `confirm` does nothing until the next `openFor`.
    m_hesapNo = -1;
    hide();
    emit closed();
}

} // namespace zozir
