/*
 * Dialog that shows an order line bound for its vehicle and hands both the notification and the
 * delivery import to the VehicleExchangeWorkers member. announce reads the line's notice from the
 * database into m_notice, fills the labels and brings the window up, and send passes that stored
 * notice to the workers and closes. The workers' notifyFinished is relayed as notificationEnded
 * and their importFinished as importFinished, so the desk only listens to the dialog. The two
 * constructors differ only in the server the workers are given; both build the same widgets.
 */
#include "VehicleNotifyDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

namespace {

// A read-only value that the mouse can select, named so it can be found by object name.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

VehicleNotifyDialog::VehicleNotifyDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_workers(dm.db(), this)
{
    // Both constructors share build(), so the widgets are the same whichever server is used.
    build();
}

VehicleNotifyDialog::VehicleNotifyDialog(Database &dm, const VehicleExchangeWorkers::Server &server,
                                         QWidget *parent)
    : QDialog(parent), m_dm(dm), m_workers(dm.db(), server, this)
{
    build();
}

void VehicleNotifyDialog::build()
{
    setObjectName(QStringLiteral("VehicleNotifyDialog"));
    setWindowTitle(QStringLiteral("İnternet Üzerinde Araca Bildir"));

    auto *customer = new QGroupBox(QStringLiteral("Müşteri Bilgileri"), this);
    m_name = valueLabel(customer, "adi");
    m_name->setWordWrap(true);
    m_note = valueLabel(customer, "aciklama");
    m_note->setWordWrap(true);
    // Clicking the balance cancels a notification still running.
    m_balance = new QPushButton(customer);
    m_balance->setObjectName(QStringLiteral("bakiye"));
    m_balance->setFlat(true);
    // Not auto-default, so Enter goes to "Bildir" and never cancels a running notification by
    // accident.
    m_balance->setAutoDefault(false);
    m_balance->setToolTip(QStringLiteral("Süren bildirimi iptal eder."));
    connect(m_balance, &QPushButton::clicked, this, [this] { m_workers.cancelNotify(); });
    m_deposits = valueLabel(customer, "emanet");
    m_deposits->setWordWrap(true);
    auto *form = new QFormLayout(customer);
    form->addRow(m_name);
    form->addRow(QStringLiteral("Açıklama "), m_note);
    form->addRow(QStringLiteral("Son Bakiyesi :"), m_balance);
    form->addRow(QStringLiteral("Emanet :"), m_deposits);

    auto *order = new QGroupBox(this);
    m_vehicle = valueLabel(order, "arac");
    m_product = valueLabel(order, "urun");
    m_quantity = valueLabel(order, "miktar");
    m_group = valueLabel(order, "grup");
    auto *productRow = new QHBoxLayout;
    productRow->addWidget(m_product, 1);
    productRow->addWidget(m_quantity);
    auto *orderForm = new QFormLayout(order);
    orderForm->addRow(QStringLiteral("Araç :"), m_vehicle);
    orderForm->addRow(QStringLiteral("Ürün :"), productRow);
    orderForm->addRow(QStringLiteral("Grup :"), m_group);

    auto *send = new QPushButton(QStringLiteral("Bildir"), this);
    send->setObjectName(QStringLiteral("bildir"));
    send->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("kapat"));
    close->setAutoDefault(false);
    connect(send, &QPushButton::clicked, this, &VehicleNotifyDialog::send);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(close);

    auto *main = new QVBoxLayout(this);
    main->addWidget(customer);
    main->addWidget(order);
    main->addLayout(buttons);
    setMinimumWidth(420);

    // notifyFinished is connected straight to the dialog's own signal; importFinished goes through
    // a lambda so the dialog's signal carries no arguments.
    connect(&m_workers, &VehicleExchangeWorkers::notifyFinished, this,
            &VehicleNotifyDialog::notificationEnded);
    connect(&m_workers, &VehicleExchangeWorkers::importFinished, this,
            [this] { emit importFinished(); });
}

bool VehicleNotifyDialog::announce(qint64 line)
{
    try {
        // With automatic exchange off the method returns before reading anything, and m_notice
        // keeps whatever it held.
        if (!Flags::boolean(m_dm.setting(QStringLiteral("internet_otomatik"))))
            return false;
        m_notice = VehicleExchangeWorkers::noticeOf(m_dm.db(), line);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return true; // told already; nothing to mark
    }
    // A zero sale number means the line was not found, and the caller gets false.
    if (m_notice.satisNo == 0)
        return false;
    m_name->setText(m_notice.adi);
    m_note->setText(m_notice.aciklama);
    // The balance string is shown as the notice gives it, with " TL " appended, not reformatted as
    // money.
    m_balance->setText(m_notice.sonBakiye + QStringLiteral(" TL "));
    m_deposits->setText(m_notice.emanet);
    m_vehicle->setText(m_notice.teslimEden);
    m_product->setText(m_notice.urun);
    // The quantity is formatted with the default locale.
    m_quantity->setText(QLocale().toString(m_notice.miktar));
    m_group->setText(m_notice.grup);
    // The dialog is shown without blocking, then raised and activated so it comes in front of the
    // desk.
    show();
    raise();
    activateWindow();
    return true;
}

bool VehicleNotifyDialog::send()
{
    // A refused send leaves the dialog open; nothing is sent while m_notice holds no line.
    if (m_notice.satisNo == 0 || !m_workers.notify(m_notice))
        return false;
    accept();
    return true;
}

void VehicleNotifyDialog::importOnce()
{
    // A second pass is never started while one runs.
    if (m_workers.importing())
        return; // the running pass answers
    // When no pass could start, the signal is emitted at once so the desk is not left waiting for
    // a pass that never runs.
    if (!m_workers.importOnce())
        emit importFinished();
}

void VehicleNotifyDialog::stop()
{
    m_workers.stop();
}

} // namespace zozir
