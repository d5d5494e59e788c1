/*
 * Builds the login window that must be passed before the program starts, and sends each attempt to
 * Session::login. A failed attempt is recorded in the LoginDelay member. showWait then disables
 * the login button and shows the remaining wait, and a 250 ms timer refreshes it until the delay
 * runs out. The window closes only through a successful login or the exit button, because both set
 * m_done and reject and closeEvent refuse everything else. A DbError thrown by the login is shown
 * as a warning and is not counted as a failure.
 */
#include "LoginDialog.h"

#include "DisplayText.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/Obscure.h"
#include "shell/Session.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zozir {

LoginDialog::LoginDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("Zozir - Kullanıcı Girişi"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // An empty program name setting is replaced by DefaultProgramTitle and written back, so later
    // reads of prg_adi find it set.
    QString program = m_dm.setting(QStringLiteral("prg_adi")).toString();
    if (program.isEmpty()) {
        program = DefaultProgramTitle;
        m_dm.setSetting(QStringLiteral("prg_adi"), program);
    }
    auto *title = new QLabel(displayText(program), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("kullaniciAdi"));
    m_name->setMaxLength(25);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    // The customer number is shown read-only, taken from the alan5 setting through
    // Obscure::dealerShow.
    auto *customer =
        new QLabel(Obscure::dealerShow(m_dm.setting(QStringLiteral("alan5")).toString()), this);
    customer->setObjectName(QStringLiteral("musteriNo"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_name);
    form->addRow(QStringLiteral("Şifre :"), m_password);
    form->addRow(QStringLiteral("Müşteri No :"), customer);

    m_login = new QPushButton(QStringLiteral("Giriş"), this);
    m_login->setObjectName(QStringLiteral("login"));
    m_exit = new QPushButton(QStringLiteral("Çı&kış"), this);
    m_exit->setObjectName(QStringLiteral("exit"));
    // With autoDefault off on both buttons, Enter never presses one implicitly; Enter is handled
    // by the explicit returnPressed connections below.
    m_login->setAutoDefault(false);
    m_exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(m_exit);

    m_wait = new QLabel(this);
    m_wait->setObjectName(QStringLiteral("bekleme"));
    m_wait->setWordWrap(true);
    m_wait->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_wait->hide();
    m_waitTimer = new QTimer(this);
    // Each tick re-runs showWait, so the seconds shown count down and the button comes back on
    // soon after the delay ends.
    m_waitTimer->setInterval(250);
    connect(m_waitTimer, &QTimer::timeout, this, &LoginDialog::showWait);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(m_wait);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    // Enter in the name box only moves to the password box; Enter in the password box tries the
    // login, as the button does.
    connect(m_name, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::tryLogin);
    connect(m_login, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    // m_done is set first because the overridden reject refuses to close the dialog otherwise.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        m_done = true;
        QDialog::reject();
    });
    m_name->setFocus();
}

void LoginDialog::tryLogin()
{
    // While a delay runs, the attempt is dropped before Session::login is called, so it neither
    // checks the password nor counts as another failure.
    if (m_delay.remainingMs() > 0) { // Enter in the password box while the button is off
        showWait();
        return;
    }
    bool ok = false;
    // On a DbError the typed name and password are kept and the delay is left untouched.
    try {
        ok = m_session.login(m_name->text(), m_password->text());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (!ok) {
        // The failure is counted before showWait, so a wait it starts is shown at once. The
        // password is cleared and the name is selected for retyping.
        m_delay.failed();
        showWait();
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Kullanıcı Adı ve Şifrenizi Kontrol Ediniz!"));
        m_password->clear();
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // m_done lets any later close request through once the login has succeeded.
    m_delay.succeeded();
    m_done = true;
    accept();
}

void LoginDialog::showWait()
{
    // A result of 0 turns the button on, hides and clears the label and stops the timer.
    // Otherwise, with 3 seconds left, the label reads "… 3 saniye bekleyin." and the button stays
    // off.
    const int seconds = m_delay.remainingSeconds();
    m_login->setEnabled(seconds == 0);
    m_wait->setVisible(seconds > 0);
    if (seconds == 0) {
        m_wait->clear();
        m_waitTimer->stop();
        return;
    }
    m_wait->setText(
        QStringLiteral("Çok sayıda hatalı giriş. Lütfen %1 saniye bekleyin.").arg(seconds));
    if (!m_waitTimer->isActive())
        m_waitTimer->start();
}

void LoginDialog::reject()
{
    // Esc and the title bar's close arrive here and are dropped until a login or the exit button
    // has set m_done.
    if (m_done)
        QDialog::reject();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window is ignored until m_done is set, so the login cannot be skipped by closing
    // it.
    if (m_done)
        event->accept();
    else
        event->ignore();
}

} // namespace zozir
