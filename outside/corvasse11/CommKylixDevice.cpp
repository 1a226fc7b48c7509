#include "CommKylixDevice.h"

#include <QRegularExpression>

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
    const QStringList parts = parameter.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    const QString port = parts[0].trimmed();
    bool ok = false;
    baud = parts[1].trimmed().toInt(&ok);
    if (!ok || port.isEmpty())
        return false;
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(port);
    if (m.hasMatch())
        path = QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    else if (port.startsWith(QLatin1String("/dev/")) && !port.contains(QLatin1String("..")))
        path = port;
    else
        return false;
    return true;
}

int CommKylixDevice::connectDevice()
{
    if (m_port.isOpen())
        return CommDeviceError::Ok;
    if (m_protocol != 1)
        return CommDeviceError::NotSupported;
    QString path;
    int baud = 0;
    if (!parseParameter(m_parameter, path, baud))
        return CommDeviceError::BadParameter;
    if (!m_port.open(path, baud))
        return CommDeviceError::PortNotOpened;
    int result = m_port.command("ATE0", commandTimeoutMs) == AtModemPort::Reply::Ok ? CommDeviceError::Ok
                                                                                     : CommDeviceError::NoAnswer;
    if (result == CommDeviceError::Ok)
        result = unlockSim();
    if (result == CommDeviceError::Ok && m_port.command("AT+CMGF=1", commandTimeoutMs) != AtModemPort::Reply::Ok)
        result = CommDeviceError::NoAnswer;
    if (result != CommDeviceError::Ok)
        m_port.close();
    return result;
}

int CommKylixDevice::unlockSim()
{
    QList<QByteArray> lines;
    const AtModemPort::Reply reply = m_port.command("AT+CPIN?", commandTimeoutMs, &lines);
    if (reply == AtModemPort::Reply::Timeout || reply == AtModemPort::Reply::PortLost)
        return CommDeviceError::NoAnswer;
    const QByteArray state = lines.isEmpty() ? QByteArray() : lines.first();
    if (reply == AtModemPort::Reply::Ok && state.contains("READY"))
        return CommDeviceError::Ok;
    if (!state.contains("SIM PIN"))
        return CommDeviceError::PinRefused;
    // The PIN goes inside a command: digits only, so it can never change the command.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    if (!digits.match(m_pin).hasMatch())
        return CommDeviceError::PinRefused;
    if (m_port.command("AT+CPIN=\"" + m_pin.toLatin1() + '"', commandTimeoutMs) != AtModemPort::Reply::Ok)
        return CommDeviceError::PinRefused;
    return CommDeviceError::Ok;
}

void CommKylixDevice::disconnectDevice()
{
    m_port.close();
}

int CommKylixDevice::sendText(const QString& phone, const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9]{1,20}$"));
    if (!number.match(phone).hasMatch())
        return CommDeviceError::BadNumber;
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x09\\x0b\\x0c\\x0e-\\x1f]"));
    if (text.isEmpty() || text.contains(control))
        return CommDeviceError::BadText;
    const int connected = connectDevice();
    if (connected != CommDeviceError::Ok)
        return connected;
    const AtModemPort::Reply prompt = m_port.command("AT+CMGS=\"" + phone.toLatin1() + '"', commandTimeoutMs, nullptr, true);
    if (prompt != AtModemPort::Reply::Prompt) {
        if (prompt != AtModemPort::Reply::Error)
            m_port.close();
        return prompt == AtModemPort::Reply::Error ? CommDeviceError::SendRefused : CommDeviceError::NoAnswer;
    }
    const AtModemPort::Reply sent = m_port.sendRaw(text.toUtf8() + '\x1a', sendTimeoutMs);
    if (sent == AtModemPort::Reply::Ok)
        return CommDeviceError::Ok;
    if (sent == AtModemPort::Reply::Error)
        return CommDeviceError::SendRefused;
    m_port.close();
    return CommDeviceError::NoAnswer;
}

QString CommKylixDevice::ask(const char* command)
{
    QList<QByteArray> lines;
    if (m_port.command(command, commandTimeoutMs, &lines) != AtModemPort::Reply::Ok || lines.isEmpty())
        return {};
    QString value = QString::fromLatin1(lines.first());
    const qsizetype colon = value.indexOf(QLatin1String(": "));
    if (value.startsWith(QLatin1Char('+')) && colon > 0)
        value = value.mid(colon + 2);
    return value;
}

int CommKylixDevice::testDevice(QStringList& info)
{
    info.clear();
    const int result = connectDevice();
    if (result != CommDeviceError::Ok)
        return result;
    info << ask("AT+CGMI") << ask("AT+CGMM") << ask("AT+CGMR") << ask("AT+CGSN") << ask("AT+CIMI")
         << ask("AT+CSQ") << ask("AT+CBC") << ask("AT+COPS?") << ask("AT+CPIN?") << m_parameter;
    disconnectDevice();
    return result;
}
