/*
 * Creates the first user of a database that has none. save checks the name, then the password
 * length, then the repeated password, and stops at the first failure with a warning and focus on
 * that field. It then has Session::createFirstAdministrator make the user and Session::login log
 * in with the same name and password. The dialog is accepted only when neither call throws and the
 * login succeeds; Çıkış rejects it.
 */
#include "FirstAdministratorDialog.h"

#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

FirstAdministratorDialog::FirstAdministratorDialog(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FirstAdministratorDialog"));
    setWindowTitle(QStringLiteral("Zozir - İlk Yönetici"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *intro = new QLabel(
        QStringLiteral("Bu veritabanında henüz kullanıcı yok.\n"
                       "Tüm yetkilere sahip ilk yöneticinin adını ve şifresini belirleyin."),
        this);
    intro->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("kullaniciAdi"));
    // At most 25 characters can be typed for the name.
    m_name->setMaxLength(25);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = new QLineEdit(this);
    m_repeat->setObjectName(QStringLiteral("sifreTekrar"));
    m_repeat->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı :"), m_name);
    form->addRow(QStringLiteral("Şifre :"), m_password);
    form->addRow(QStringLiteral("Şifre (Tekrar) :"), m_repeat);
    auto *save = new QPushButton(QStringLiteral("Kaydet"), this);
    auto *exit = new QPushButton(QStringLiteral("Çı&kış"), this);
    // Neither button takes Enter, which walks name, password and repeat and then saves.
    save->setAutoDefault(false);
    exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(400);

    connect(m_name, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_repeat, qOverload<>(&QWidget::setFocus));
    connect(m_repeat, &QLineEdit::returnPressed, this, &FirstAdministratorDialog::save);
    connect(save, &QPushButton::clicked, this, &FirstAdministratorDialog::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstAdministratorDialog::save()
{
    Messages &m = Messages::instance();
    const QString name = m_name->text().trimmed();
    // The name is trimmed first, so a name made only of spaces counts as empty and is refused.
    if (name.isEmpty()) {
        m.warning(QStringLiteral("Uyarı"), QStringLiteral("Lütfen kullanıcı adını giriniz."));
        m_name->setFocus();
        return;
    }
    // The password is not trimmed and is counted as typed: "abc" is refused, "abcd" passes.
    if (m_password->text().size() < 4) {
        m.warning(QStringLiteral("Uyarı"), QStringLiteral("Şifre en az 4 karakter olmalıdır."));
        m_password->setFocus();
        return;
    }
    if (m_password->text() != m_repeat->text()) {
        m.warning(QStringLiteral("Uyarı"), QStringLiteral("Şifreler birbirini tutmuyor."));
        // Only the repeat is cleared, so the first password stays for the retry.
        m_repeat->clear();
        m_repeat->setFocus();
        return;
    }
    try {
        m_session.createFirstAdministrator(name, m_password->text());
        // A login that fails leaves the dialog open; the user just created stays in the database.
        if (!m_session.login(name, m_password->text()))
            return;
    } catch (const DbError &e) {
        m.warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    accept();
}

} // namespace zozir
