/*
 * Two dialogs decide where the program's database lives. DatabaseLocationDialog offers this
 * computer's file or a MariaDB server. For a server it joins the typed fields into an address text
 * and lets DatabaseAddress::parse judge it, then tries a connection through ServerLogin::test.
 * Only after that does it write Settings::databaseAddress and store or forget the password. A
 * caller that edits an existing choice calls showSaved after construction; location and password
 * read the widgets at the moment they are called. ServerPasswordDialog only asks for the password
 * of a known address and whether to remember it, and leaves every check to its caller.
 */
#include "DatabaseLocationDialog.h"

#include "data/Messages.h"
#include "data/Settings.h"
#include "shell/ServerLogin.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zozir {

DatabaseLocationDialog::DatabaseLocationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseLocationDialog"));
    setWindowTitle(QStringLiteral("Veritabanı nerede?"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_local = new QRadioButton(QStringLiteral("Bu bilgisayarda (tek kullanıcı)"), this);
    m_local->setObjectName(QStringLiteral("yerel"));
    m_server =
        new QRadioButton(QStringLiteral("Ortak sunucuda (MariaDB, birden çok bilgisayar)"), this);
    m_server->setObjectName(QStringLiteral("sunucu"));
    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("sunucuAdi"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("port"));
    // 3306 is MariaDB's usual port; the range keeps the value a valid TCP port number.
    m_port->setRange(1, 65535);
    m_port->setValue(3306);
    m_name = new QLineEdit(QStringLiteral("zozir"), this);
    m_name->setObjectName(QStringLiteral("veritabani"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("kullanici"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("parola"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(QStringLiteral("Parolayı hatırla"), this);
    m_remember->setObjectName(QStringLiteral("hatirla"));
    // Ticked from the start, so save stores the password unless the dealer unticks it; unticked,
    // save forgets any password stored for that address.
    m_remember->setChecked(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sunucu :"), m_host);
    form->addRow(QStringLiteral("Port :"), m_port);
    form->addRow(QStringLiteral("Veritabanı :"), m_name);
    form->addRow(QStringLiteral("Kullanıcı :"), m_user);
    form->addRow(QStringLiteral("Parola :"), m_password);
    form->addRow(QString(), m_remember);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    // Hidden until showSaved, so the first-start use shows no note about the next start.
    m_note->hide();
    auto *test = new QPushButton(QStringLiteral("Bağlantıyı Dene"), this);
    test->setObjectName(QStringLiteral("dene"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    buttons->addButton(test, QDialogButtonBox::ActionRole);
    // No button takes Enter. Enter in the fields is wired below to move on or to save, and an
    // autoDefault button would otherwise be pressed by it.
    for (QAbstractButton *b : buttons->buttons())
        if (auto *p = qobject_cast<QPushButton *>(b))
            p->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_local);
    layout->addWidget(m_server);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    setMinimumWidth(440);

    // Enter moves to the next field; on the last one it saves.
    const QList<QWidget *> order = {m_host, m_port, m_name, m_user, m_password};
    // The loop stops before the last field, which saves instead. The port is a spin box, not a
    // line edit, so it is skipped as a source; the host still hands focus to it, and the port's
    // own move follows.
    for (int i = 0; i + 1 < order.size(); ++i)
        if (auto *e = qobject_cast<QLineEdit *>(order[i]))
            connect(e, &QLineEdit::returnPressed, order[i + 1], qOverload<>(&QWidget::setFocus));
    connect(m_port, &QSpinBox::editingFinished, this, [this] {
        // editingFinished also fires when the spin box loses focus to a click. Enter was the cause
        // only while it still has focus, and only then does focus jump to the name.
        if (m_port->hasFocus())
            m_name->setFocus();
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (save())
            accept();
    });
    // toggled fires on both check and uncheck of the server choice, so choosing the local file
    // disables the server fields.
    connect(m_server, &QRadioButton::toggled, this, &DatabaseLocationDialog::chooseServer);
    connect(test, &QPushButton::clicked, this, [this] {
        if (tryServer())
            Messages::instance().information(QStringLiteral("Bilgi"),
                                             QStringLiteral("Sunucuya bağlanıldı."));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Neither button is checked yet, so checking the local one emits no toggled from the server
    // button; the explicit call disables the fields.
    m_local->setChecked(true);
    chooseServer(false);
}

void DatabaseLocationDialog::chooseServer(bool server)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_host, m_port, m_name, m_user, m_password, m_remember})
        w->setEnabled(server);
    if (server)
        m_host->setFocus();
}

void DatabaseLocationDialog::showSaved()
{
    // A saved text that does not parse as a server leaves the local choice. The password is never
    // shown back, so that field stays empty.
    const DatabaseAddress saved = DatabaseAddress::parse(Settings::databaseAddress.value());
    if (saved.isServer()) {
        m_server->setChecked(true);
        m_host->setText(saved.host);
        m_port->setValue(saved.port);
        m_name->setText(saved.name);
        m_user->setText(saved.user);
    } else {
        m_local->setChecked(true);
    }
    m_note->setText(QStringLiteral("Değişiklik programın bir sonraki açılışında geçerli olur."));
    m_note->show();
}

DatabaseAddress DatabaseLocationDialog::address() const
{
    // The first arg fills %1 to %3 and the next two fill %4 and %5. User "ali", host "srv", port
    // 3306 and name "zozir" give the scheme text followed by "ali@srv:3306/zozir"; judging the
    // text is left to parse.
    return DatabaseAddress::parse(QStringLiteral("%1%2@%3:%4/%5")
                                      .arg(QString::fromLatin1(DatabaseAddress::Scheme),
                                           m_user->text().trimmed(), m_host->text().trimmed())
                                      .arg(m_port->value())
                                      .arg(m_name->text().trimmed()));
}

QString DatabaseLocationDialog::location() const
{
    // An empty text stands for the local file.
    return m_server->isChecked() ? address().text() : QString();
}

QString DatabaseLocationDialog::password() const
{
    return m_server->isChecked() ? m_password->text() : QString();
}

bool DatabaseLocationDialog::tryServer()
{
    const DatabaseAddress a = address();
    // An address that parse rejects is never tried; its error text is shown instead. An empty text
    // from test means the connection succeeded.
    const QString why = a.isServer() ? ServerLogin::test(a, m_password->text()) : a.error;
    if (!why.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"), why);
        return false;
    }
    return true;
}

bool DatabaseLocationDialog::save()
{
    // The local file needs no test and no password, so only the setting is written.
    if (m_server->isChecked()) {
        if (!tryServer())
            return false;
        const DatabaseAddress a = address();
        if (m_remember->isChecked()) {
            // A password that cannot be stored only warns; the choice is still saved and save
            // returns true.
            if (!ServerLogin::remember(a, m_password->text()))
                Messages::instance().warning(
                    QStringLiteral("Dikkat"),
                    QStringLiteral("Parola anahtarlığa kaydedilemedi; her açılışta sorulacak."));
        } else {
            ServerLogin::forget(a);
        }
    }
    // Written last, and for a server only after the connection was tried successfully.
    Settings::databaseAddress.setValue(location());
    return true;
}

ServerPasswordDialog::ServerPasswordDialog(const DatabaseAddress &address, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ServerPasswordDialog"));
    setWindowTitle(QStringLiteral("Sunucu Parolası"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *intro = new QLabel(QStringLiteral("%1 için parola:").arg(address.text()), this);
    intro->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("parola"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(QStringLiteral("Parolayı hatırla"), this);
    m_remember->setObjectName(QStringLiteral("hatirla"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_password);
    layout->addWidget(m_remember);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    // Enter in the password accepts at once; the caller reads password and remember afterwards.
    connect(m_password, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString ServerPasswordDialog::password() const
{
    return m_password->text();
}

bool ServerPasswordDialog::remember() const
{
    return m_remember->isChecked();
}

} // namespace zozir
