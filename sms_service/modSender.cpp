#include "modSender.h"

#include "KeepAlive.h"
#include "LeadingNumber.h"
#include "LogCategories.h"
#include "PrivateFolder.h"
#include "SMSSender.h"
#include "SecretProtector.h"
#include "TrimSpaces.h"
#include "UtilityGlobal.h"
#include "Variant.h"
#include "modINIFiles.h"

#include <memory>

namespace {

const QString section = QStringLiteral("SMSDevice");

std::unique_ptr<SMSSender>& engineSlot()
{
    KeepAlive::process(); // made first, so it outlives the engine at the process's end
    static std::unique_ptr<SMSSender> engine;
    return engine;
}

QString settingsFile(const QString& folder)
{
    PrivateFolder::makePath(folder);
    return UtilityGlobal::instance().getFileSystem().BuildPath(folder, modSender::settingsFileName());
}

qint32 readNumber(const QString& key, qint32 current, const QString& file)
{
    const QString text = modINIFiles::readINIString(section, key, QString::number(current), file);
    try {
        return Variant(readLeadingNumber(text)).toLong();
    } catch (const RaisedError&) {
        return current; // beyond a Long
    }
}

} // namespace

QString modSender::programName()
{
    return QStringLiteral("Tessaly10");
}

QString modSender::serviceDataFolder()
{
    const UtilityGlobal& global = UtilityGlobal::instance();
    return global.getFileSystem().BuildPath(global.getCompanyDataFolder(QStringLiteral("Verno")), programName());
}

QString modSender::settingsFileName()
{
    return programName() + QStringLiteral(".ini");
}

bool modSender::loadDeviceSettings(DeviceSettingsType& settings, const QString& folder)
{
    const QString file = settingsFile(folder);
    settings.DeviceType = DeviceKylix;
    settings.PINCode.clear();
    settings.ConnectionMode = 1;
    settings.ConnectionProtocol = 1;
    settings.ConnectionParameter = QStringLiteral("COM1, 9600");
    if (!UtilityGlobal::instance().getFileSystem().FileExists(file))
        return true;
    settings.DeviceType = static_cast<DeviceTypeEnum>(readNumber(QStringLiteral("DeviceType"), settings.DeviceType, file));
    settings.ConnectionMode = readNumber(QStringLiteral("ConnectionMode"), settings.ConnectionMode, file);
    settings.ConnectionProtocol = readNumber(QStringLiteral("ConnectionProtocol"), settings.ConnectionProtocol, file);
    settings.PINCode =
        SecretProtector().unprotect(modINIFiles::readINIString(section, QStringLiteral("PINCode"), settings.PINCode, file));
    settings.ConnectionParameter =
        modINIFiles::readINIString(section, QStringLiteral("ConnectionParameter"), settings.ConnectionParameter, file);
    return true;
}

bool modSender::saveDeviceSettings(const DeviceSettingsType& settings, const QString& folder)
{
    const QString file = settingsFile(folder);
    const auto write = [&file](const char* key, const QString& value) {
        return modINIFiles::writeINIString(section, QString::fromLatin1(key), value, file);
    };
    bool all = write("DeviceType", QString::number(settings.DeviceType));
    all = write("ConnectionMode", QString::number(settings.ConnectionMode)) && all;
    all = write("ConnectionProtocol", QString::number(settings.ConnectionProtocol)) && all;
    bool pinWritten = false;
    try {
        // Blanks are trimmed before protecting, as they would be from a plain value.
        pinWritten = write("PINCode", SecretProtector().protect(trimSpaces(settings.PINCode)));
    } catch (const RaisedError& e) {
        qCWarning(lcSmsService, "the PIN could not be protected (%d %s)", e.number, qPrintable(e.description));
    }
    all = pinWritten && all;
    all = write("ConnectionParameter", settings.ConnectionParameter) && all;
    return all;
}

SMSSender& modSender::ensureSender()
{
    std::unique_ptr<SMSSender>& engine = engineSlot();
    if (!engine)
        engine = std::make_unique<SMSSender>(SMSSenderSetup{});
    return *engine;
}

bool modSender::senderMade()
{
    return engineSlot() != nullptr;
}

void modSender::releaseSender()
{
    engineSlot().reset();
}
