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

bool DeviceKylix::Init(const VariantList& settings)
{
    moIODevice = std::make_unique<GsmModem>(m_timeouts);
    if (settings.isEmpty())
        throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("Tessaly10"));
    const VariantList& values = settings[0].toArray();
    if (values.size() != 4)
        return false;
    moIODevice->setPin(values[0].toString());
    moIODevice->setConnectionParameter(values[3].toString());
    return true;
}

bool DeviceKylix::OpenDevice()
{
    if (!moIODevice) {
        report(ERR_DEVICE_UNITIALIZED);
        return false;
    }
    if (moIODevice->connect() >= 1) {
        raiseDeviceInfo();
        return true;
    }
    report(moIODevice->lastError());
    return false;
}

bool DeviceKylix::SendMessage(const QString& PhoneNumber, const QString& Message)
{
    if (!moIODevice)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Tessaly10"));
    if (moIODevice->sendText(PhoneNumber, Message) >= 1)
        return true;
    report(moIODevice->lastError());
    return false;
}

bool DeviceKylix::CloseDevice()
{
    if (!moIODevice) {
        report(ERR_DEVICE_UNITIALIZED);
        return false;
    }
    if (moIODevice->disconnect() >= 1)
        return true;
    report(moIODevice->lastError());
    return false;
}

bool DeviceKylix::Release()
{
    if (moIODevice) {
        if (moIODevice->isConnected())
            moIODevice->disconnect();
        moIODevice.reset();
    }
    return false;
}

qint32 DeviceKylix::GetLastError()
{
    return moIODevice ? moIODevice->lastError() : 0;
}

qint32 DeviceKylix::TestDevice()
{
    if (!moIODevice) {
        report(ERR_DEVICE_UNITIALIZED);
        return ERR_DEVICE_UNITIALIZED;
    }
    const qint32 result = moIODevice->connect();
    if (result == ERR_SUCCEED) {
        raiseDeviceInfo();
        moIODevice->disconnect();
    } else {
        report(moIODevice->lastError());
    }
    return result;
}

void DeviceKylix::raiseDeviceInfo()
{
    if (!m_relay)
        return;
    const GsmModem::Information i = moIODevice->information();
    m_relay->DeviceInfo(DeviceInformation{i.manufacturer, i.model, i.imei, i.network, i.batteryLevel, i.signalLevel,
                                          i.firmware, i.time, i.smscNumber, i.hardware});
}
