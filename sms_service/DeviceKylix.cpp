#include "DeviceKylix.h"

#include "GsmError.h"
#include "RaisedError.h"

// The modem's codes reach the clients as smsErrorCodeEnum values.
static_assert(GsmError::Succeed == ERR_SUCCEED && GsmError::Fail == ERR_FAIL && GsmError::PortFail == ERR_PORT_FAIL
              && GsmError::PortProperty == ERR_PORT_PROPERTY && GsmError::PortOpened == ERR_PORT_OPENED
              && GsmError::PortClosed == ERR_PORT_CLOSED && GsmError::PortWrite == ERR_PORT_WRITE
              && GsmError::PortRead == ERR_PORT_READ && GsmError::PhoneBusy == ERR_PHONE_BUSY
              && GsmError::PhoneSecurity == ERR_PHONE_SECURITY && GsmError::MethodParam == ERR_METHOD_PARAM
              && GsmError::InvalidIndex == ERR_INVALID_INDEX && GsmError::TextTooLong == ERR_TEXT_TOO_LONG
              && GsmError::NumberTooLong == ERR_NUMBER_TOO_LONG && GsmError::InvalidCharacters == ERR_INVALID_CHARACTERS
              && GsmError::SmscNotFound == ERR_SMSC_NOT_FOUND && GsmError::SmsService == ERR_SMS_SERVICE
              && GsmError::SmsMemoryFull == ERR_SMS_MEMORY_FULL && GsmError::SmsPduParameter == ERR_SMS_PDU_PARAMETER
              && GsmError::MemoryFull == ERR_MEMORY_FULL && GsmError::MemoryFail == ERR_MEMORY_FAIL
              && GsmError::IncorrectPassword == ERR_INCORRECT_PASSWORD
              && GsmError::SimCommunication == ERR_SIM_COMMUNICATION && GsmError::SimNotInserted == ERR_SIM_NOT_INSERTED
              && GsmError::SimPinRequired == ERR_SIM_PIN_REQUIRED && GsmError::SimPukRequired == ERR_SIM_PUK_REQUIRED
              && GsmError::SimPin2Required == ERR_SIM_PIN2_REQUIRED && GsmError::SimPuk2Required == ERR_SIM_PUK2_REQUIRED
              && GsmError::NetworkTimeout == ERR_NETWORK_TIMEOUT && GsmError::NetworkRp == ERR_NETWORK_RP
              && GsmError::NetworkTp == ERR_NETWORK_TP && GsmError::NetworkService == ERR_NETWORK_SERVICE
              && GsmError::NoRespond == ERR_NO_RESPOND && GsmError::NotSupport == ERR_NOT_SUPPORT
              && GsmError::UnexpectedAnswer == ERR_UNEXPECTED_ANSWER && GsmError::UnknownCode == ERR_UNKNOWN_CODE);

namespace {
// The links and protocols the driver speaks: a serial, infrared or Bluetooth port is a
// serial device here, and AT commands are the one protocol.
bool spoken(const Variant& mode, const Variant& protocol)
{
    const qint32 link = mode.toLong();
    return link >= 1 && link <= 3 && protocol.toLong() == 1;
}
} // namespace

DeviceKylix::DeviceKylix() : DeviceKylix(GsmModem::Timeouts{}) {}

DeviceKylix::DeviceKylix(GsmModem::Timeouts timeouts) : m_timeouts(timeouts) {}

DeviceKylix::~DeviceKylix()
{
    Release();
    m_relay.reset();
}

std::shared_ptr<IDeviceSender> DeviceKylix::create(DeviceTypeEnum type)
{
    if (type != DeviceTypeEnum::DeviceKylix)
        return nullptr;
    return std::make_shared<DeviceKylix>();
}

void DeviceKylix::report(qint32 code)
{
    if (m_relay)
        m_relay->WarningError(code, QString());
}

// A call that the program's end or a release cut short is no answer of the device.
void DeviceKylix::reportFailure(const GsmModem& modem, qint32 code)
{
    if (!modem.cancelled())
        report(code);
}

bool DeviceKylix::Init(const VariantList& settings)
{
    moIODevice = std::make_shared<GsmModem>(m_timeouts);
    m_spoken = true;
    if (settings.isEmpty())
        throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Tessaly10"));
    const VariantList& values = settings[0].toArray();
    if (values.size() != 4)
        return false;
    moIODevice->setPin(values[0].toString());
    m_spoken = spoken(values[1], values[2]);
    moIODevice->setConnectionParameter(values[3].toString());
    return true;
}

bool DeviceKylix::OpenDevice()
{
    const std::shared_ptr<GsmModem> modem = moIODevice;
    if (!modem) {
        report(ERR_DEVICE_UNITIALIZED);
        return false;
    }
    if (!m_spoken) {
        report(ERR_NOT_SUPPORT);
        return false;
    }
    const qint32 result = modem->connect();
    if (result >= 1) {
        raiseDeviceInfo(*modem);
        return true;
    }
    reportFailure(*modem, result);
    return false;
}

bool DeviceKylix::SendMessage(const QString& PhoneNumber, const QString& Message)
{
    const std::shared_ptr<GsmModem> modem = moIODevice;
    if (!modem)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Tessaly10"));
    if (!m_spoken) {
        report(ERR_NOT_SUPPORT);
        return false;
    }
    const qint32 result = modem->sendText(PhoneNumber, Message);
    if (result >= 1)
        return true;
    reportFailure(*modem, result);
    return false;
}

bool DeviceKylix::CloseDevice()
{
    const std::shared_ptr<GsmModem> modem = moIODevice;
    if (!modem) {
        report(ERR_DEVICE_UNITIALIZED);
        return false;
    }
    const qint32 result = modem->disconnect();
    if (result >= 1)
        return true;
    reportFailure(*modem, result);
    return false;
}

bool DeviceKylix::Release()
{
    if (const std::shared_ptr<GsmModem> modem = std::exchange(moIODevice, nullptr)) {
        if (modem->busy())
            modem->abort(); // its waiting call answers, then the modem goes
        else if (modem->isConnected())
            modem->disconnect();
    }
    return false;
}

qint32 DeviceKylix::GetLastError()
{
    if (!moIODevice)
        return 0;
    return m_spoken ? moIODevice->lastError() : ERR_NOT_SUPPORT;
}

bool DeviceKylix::WasCancelled()
{
    return moIODevice && moIODevice->cancelled();
}

qint32 DeviceKylix::TestDevice()
{
    const std::shared_ptr<GsmModem> modem = moIODevice;
    if (!modem) {
        report(ERR_DEVICE_UNITIALIZED);
        return ERR_DEVICE_UNITIALIZED;
    }
    if (!m_spoken) {
        report(ERR_NOT_SUPPORT);
        return ERR_NOT_SUPPORT;
    }
    // A sending tick holds the connection: it answers, and stays the tick's.
    if (modem->isConnected()) {
        raiseDeviceInfo(*modem);
        return ERR_SUCCEED;
    }
    const qint32 result = modem->connect();
    if (result == ERR_SUCCEED) {
        raiseDeviceInfo(*modem);
        modem->disconnect();
    } else {
        reportFailure(*modem, result);
    }
    return result;
}

void DeviceKylix::raiseDeviceInfo(GsmModem& modem)
{
    if (!m_relay)
        return;
    const GsmModem::Information i = modem.information();
    m_relay->DeviceInfo(DeviceInformation{i.manufacturer, i.model, i.imei, i.network, i.batteryLevel, i.signalLevel,
                                          i.firmware, i.time, i.smscNumber, i.hardware});
}
