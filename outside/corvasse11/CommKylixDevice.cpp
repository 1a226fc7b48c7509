#include "CommKylixDevice.h"

#include "DeviceText.h"
#include "DialNumber.h"
#include "GsmError.h"
#include "SerialAddress.h"

#include <QRegularExpression>

namespace {
// No answer, or none that makes sense: the port is given up, the next call connects anew.
bool deviceLost(qint32 code)
{
    return code == GsmError::NoRespond || code == GsmError::PortRead || code == GsmError::PortWrite
        || code == GsmError::PortClosed || code == GsmError::UnexpectedAnswer;
}

int connectError(qint32 code)
{
    switch (code) {
    case GsmError::Succeed: return CommDeviceError::Ok;
    case GsmError::PortProperty: return CommDeviceError::BadParameter;
    case GsmError::PortFail: return CommDeviceError::PortNotOpened;
    case GsmError::SimPinRequired:
    case GsmError::IncorrectPassword:
    case GsmError::SimPukRequired:
    case GsmError::SimPin2Required:
    case GsmError::SimPuk2Required:
    case GsmError::SimNotInserted:
    case GsmError::PhoneSecurity:
        return CommDeviceError::PinRefused;
    // Also a SIM state that makes no sense (UnexpectedAnswer): a garbled line, not a PIN.
    default: return CommDeviceError::NoAnswer;
    }
}

int sendError(qint32 code)
{
    switch (code) {
    case GsmError::Succeed: return CommDeviceError::Ok;
    case GsmError::InvalidCharacters:
    case GsmError::NumberTooLong: return CommDeviceError::BadNumber;
    case GsmError::TextTooLong: return CommDeviceError::BadText;
    case GsmError::NoRespond: return CommDeviceError::SendTimedOut;
    default: return deviceLost(code) ? CommDeviceError::NoAnswer : CommDeviceError::SendRefused;
    }
}
}

void CommKylixDevice::setPINCode(const QString& pin)
{
    m_pin = pin;
    disconnectDevice();
}

void CommKylixDevice::setConnectionParameter(const QString& parameter)
{
    m_parameter = parameter;
    disconnectDevice();
}

void CommKylixDevice::setConnectionMode(int mode)
{
    m_mode = mode;
    disconnectDevice();
}

void CommKylixDevice::setConnectionProtocol(int protocol)
{
    m_protocol = protocol;
    disconnectDevice();
}

bool CommKylixDevice::parseParameter(const QString& parameter, QString& path, int& baud)
{
    // Stricter than SerialAddress: the speed is required, COM names stop at COM99 and map to
    // /dev/ttyS whatever the environment says, and only a device under /dev/ is a port.
    if (parameter.count(QLatin1Char(',')) != 1)
        return false;
    static const QRegularExpression com(QStringLiteral("^COM(?![1-9][0-9]?$)"), QRegularExpression::CaseInsensitiveOption);
    if (com.match(parameter.section(QLatin1Char(','), 0, 0).trimmed()).hasMatch())
        return false;
    const std::optional<SerialAddress> address = SerialAddress::parse(parameter, QStringLiteral("/dev/ttyS%1"));
    if (!address || !address->device.startsWith(QLatin1String("/dev/")) || address->device.contains(QLatin1String("..")))
        return false;
    path = address->device;
    baud = address->baud;
    return true;
}

int CommKylixDevice::connectDevice()
{
    if (isConnected())
        return CommDeviceError::Ok;
    if (isBusy())
        return CommDeviceError::NoAnswer; // another call is connecting: that one answers
    if (m_protocol != 1)
        return CommDeviceError::NotSupported;
    QString path;
    int baud = 0;
    if (!parseParameter(m_parameter, path, baud))
        return CommDeviceError::BadParameter;
    GsmModem::Timeouts timeouts;
    timeouts.commandMs = commandTimeoutMs;
    timeouts.sendMs = sendTimeoutMs;
    const auto modem = std::make_shared<GsmModem>(timeouts);
    m_modem = modem;
    // The resolved port, so the modem opens exactly what parseParameter named.
    modem->setConnectionParameter(path + QStringLiteral(", ") + QString::number(baud));
    modem->setPin(m_pin);
    const qint32 connected = modem->connect();
    // Read once per connection, so a device test while a send holds the line has them.
    if (connected == GsmError::Succeed)
        modem->information();
    const int result = modem->cancelled() ? CommDeviceError::NoAnswer : connectError(connected);
    if (result != CommDeviceError::Ok)
        m_disconnectPending = true;
    settle();
    // A setting changed while the modem was being connected: that connection is gone.
    return result == CommDeviceError::Ok && !isConnected() ? CommDeviceError::NoAnswer : result;
}

void CommKylixDevice::disconnectDevice()
{
    if (isBusy()) {
        m_disconnectPending = true; // once the call that waits has its answer
        return;
    }
    m_modem.reset();
}

void CommKylixDevice::abort()
{
    if (m_modem && m_modem->busy())
        m_modem->abort(); // the waiting call answers, and drops the connection
    else
        m_modem.reset();
}

void CommKylixDevice::settle()
{
    if (std::exchange(m_disconnectPending, false))
        m_modem.reset();
}

int CommKylixDevice::sendText(const QString& phone, const QString& text)
{
    // The message dialog keeps the number as typed, separators and all.
    const std::optional<QString> number = DialNumber::of(phone);
    if (!number)
        return CommDeviceError::BadNumber;
    if (!DeviceText::isSendable(text))
        return CommDeviceError::BadText;
    if (isBusy())
        return CommDeviceError::NoAnswer;
    const int connected = connectDevice();
    if (connected != CommDeviceError::Ok)
        return connected;
    const std::shared_ptr<GsmModem> modem = m_modem;
    const qint32 sent = modem->sendText(*number, text);
    if (deviceLost(sent) || modem->cancelled())
        m_disconnectPending = true;
    settle();
    return modem->cancelled() ? CommDeviceError::NoAnswer : sendError(sent);
}

int CommKylixDevice::testDevice(QStringList& info)
{
    info.clear();
    const bool held = isBusy(); // a send waits on the connection: it answers, and stays the send's
    const int result = connectDevice();
    if (result != CommDeviceError::Ok)
        return result;
    const std::shared_ptr<GsmModem> modem = m_modem;
    const GsmModem::Information i = modem->information();
    info << i.manufacturer << i.model << i.imei << i.network << QString::number(i.batteryLevel)
         << QString::number(i.signalLevel) << i.firmware << i.time << i.smscNumber << i.hardware;
    if (!held)
        disconnectDevice();
    settle();
    return result;
}
