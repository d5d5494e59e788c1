/*
 * Owns the caller-ID devices and routes each reported call into CallerIntake. The socket feed is
 * built and started once, in the constructor. initialise() rebuilds the microphone decoder, the
 * multi-line box and the modem from the admin and modem rows, attaching each to receive() through
 * its sink. receive() turns a DeviceCall into a CallInput with toInput(), records the last caller
 * number and receiving line that other windows read, and passes the call to the intake, turning a
 * DbError into the text the device gets back.
 */
#include "CallerIdHost.h"

#include "CallerNumber.h"
#include "LineFeedDevice.h"
#include "LocalSocketCallFeed.h"
#include "SerialModemDevice.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Settings.h"

#include <QTimer>

namespace zozir {

DeviceSettings DeviceSettings::fromQSettings()
{
    DeviceSettings d;
    d.microphoneCommand = Settings::Devices::microphoneCommand.value();
    d.usbSource = Settings::Devices::usbSource.value();
    d.feedName = LocalSocketCallFeed::defaultName();
    return d;
}

CallerIdHost::CallerIdHost(Database &dm, CallerIntake &intake, DeviceSettings settings,
                           QObject *parent)
    : QObject(parent), m_dm(dm), m_intake(intake), m_settings(std::move(settings))
{
    // An empty feed name falls back to the default. A failed start is only logged; the host is
    // still built, and the error stays for feedError().
    m_feed = std::make_unique<LocalSocketCallFeed>(
        m_settings.feedName.isEmpty() ? LocalSocketCallFeed::defaultName() : m_settings.feedName);
    attach(m_feed.get());
    if (!m_feed->start(&m_feedError))
        qWarning().noquote() << "zozir-call kanalı açılamadı:" << m_feedError;
}

CallerIdHost::~CallerIdHost() = default;

void CallerIdHost::attach(CallerIdDevice *device)
{
    // The sink captures `this`; every device is held by this host's unique_ptrs, so no device
    // outlives the object its sink calls.
    device->setSink([this](const DeviceCall &call) { return receive(call); });
}

void CallerIdHost::initialise()
{
    const QSqlRecord admin = m_dm.adminRow();
    const QSqlRecord modem = m_dm.modemRow();

    // The old decoder is dropped before the flag is read, so switching the microphone off in the
    // settings stops it at the next initialise().
    m_microphone.reset();
    if (Flags::on(admin.value(QStringLiteral("cid")))) {
        const int level = admin.value(QStringLiteral("cid_seviye")).toInt();
        m_microphone =
            std::make_unique<MicrophoneDecoderDevice>(m_settings.microphoneCommand, level);
        attach(m_microphone.get());
        QString error;
        if (!m_microphone->start(&error))
            qWarning().noquote() << "Mikrofon çözücüsü başlatılamadı:" << error;
        // Emitted whenever the microphone is switched on, even when its start failed.
        emit microphoneLevelApplied(level);
    }

    // The multi-line box is always started; without a configured source it stays quiet.
    m_usb = std::make_unique<MultiLineUsbDevice>(m_settings.usbSource);
    attach(m_usb.get());
    if (!m_settings.usbSource.isEmpty()) {
        QString error;
        if (!m_usb->start(&error))
            qWarning().noquote() << "USB arayan cihazı başlatılamadı:" << error;
    }

    if (Flags::yes(modem.value(QStringLiteral("durum")))) {
        m_modem.reset(); // closes a port that is open
        m_modem =
            std::make_unique<SerialModemDevice>(modem.value(QStringLiteral("port")).toString());
        attach(m_modem.get());
        connect(m_modem.get(), &SerialModemDevice::stateChanged, this,
                &CallerIdHost::modemStateChanged);
        QString error;
        if (!m_modem->start(&error)) {
            // A modem that fails to start is dropped, so modem() answers null until the next
            // initialise().
            m_modem.reset();
            Messages::instance().warning(QStringLiteral("Divev-Ed Abone Takip"),
                                         QStringLiteral("Bu Portta modem bulunamamıştır."));
        }
    } else {
        m_modem.reset();
    }

    // Runs after all the devices are set up, whether or not any of them started.
    m_dm.refreshTodaysCalls();
}

CallInput CallerIdHost::toInput(const DeviceCall &call, const QDateTime &now, bool *dateOk)
{
    CallInput in;
    // Every kind starts from the receipt moment; only a multi-line call can replace it with its
    // own reported date and time.
    in.date = now.date();
    in.time = DateText::timeText(now.time());
    if (dateOk)
        *dateOk = true;
    switch (call.kind) {
    case DeviceCall::Kind::Modem:
        in.number = CallerNumber::modemNumber(call.number);
        in.kayit = QStringLiteral("1");
        break;
    case DeviceCall::Kind::SingleLine:
        in.number = CallerNumber::singleLine(call.number);
        break;
    case DeviceCall::Kind::MultiLine: {
        in.number = CallerNumber::multiLine(call.number);
        // Only multi-line calls are counted, so only they get a `kacinci` ordinal when matched.
        in.withOrdinal = true;
        const auto moment = CallerNumber::parseDeviceDateTime(call.dateTime, now.date());
        // An unreadable multi-line date-time keeps the receipt moment and reports dateOk false.
        if (moment.ok) {
            in.date = moment.date;
            in.time = moment.time;
        } else if (dateOk) {
            *dateOk = false;
        }
        break;
    }
    }
    return in;
}

QString CallerIdHost::receive(const DeviceCall &call)
{
    const CallInput in = toInput(call, Clock::now());
    // Only the modem's number is trimmed before it is stored as the last caller number.
    m_lastCallerNumber = CallerNumber::reported(
        call.kind == DeviceCall::Kind::Modem ? call.number.trimmed() : call.number);
    // A new call on any device: its card may send the automatic order SMS again, even after
    // the operator reopened a card from the list.
    m_openedFromList = false;
    // The receiving line is cleared for the other kinds, so a line from an earlier multi-line call
    // does not stay attached to a later call.
    if (call.kind == DeviceCall::Kind::MultiLine)
        m_lastReceivingLine = call.line;
    else
        m_lastReceivingLine.clear();
    try {
        // take() keeps a call it cannot write, so DbError arrives here only when the call could be
        // neither written nor kept.
        m_intake.take(in); // logged, or kept to be logged when the database lets it
        return {};
    } catch (const DbError &e) {
        // The device gets its answer first: a message box must not hold it back.
        const QString text = QStringLiteral("Arama kaydedilemedi.\n") + e.message();
        // The warning box is posted to the event loop, so receive() returns the error text before
        // the box opens; the text is captured by value.
        QTimer::singleShot(
            0, this, [text] { Messages::instance().warning(QStringLiteral("Dikkat"), text); });
        return e.message();
    }
}

} // namespace zozir
