#include "SerialAddress.h"

#include <QRegularExpression>

#include <array>

namespace {
constexpr std::array standardBauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
}

QString SerialAddress::comPortPattern()
{
    const QString pattern = qEnvironmentVariable("VERNO_COM_PORT_PATTERN");
    return pattern.contains(QLatin1String("%1")) ? pattern : QStringLiteral("/dev/ttyS%1");
}

std::optional<SerialAddress> SerialAddress::parse(const QString& parameter, const QString& comPattern)
{
    const QStringList parts = parameter.split(QLatin1Char(','));
    if (parts.size() > 2)
        return std::nullopt;
    SerialAddress address;
    const QString port = parts[0].trimmed();
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = com.match(port); m.hasMatch())
        address.device = QString(comPattern).replace(QLatin1String("%1"), QString::number(m.captured(1).toInt() - 1));
    else if (port.startsWith(QLatin1Char('/')))
        address.device = port;
    else
        return std::nullopt;
    if (parts.size() == 2) {
        bool ok = false;
        address.baud = parts[1].trimmed().toInt(&ok);
        if (!ok || std::find(standardBauds.begin(), standardBauds.end(), address.baud) == standardBauds.end())
            return std::nullopt;
    }
    return address;
}
