#include "SMSManager.h"

#include "RaisedError.h"
#include "SMSSender.h"
#include "clsKeyValueList.h"
#include "modSender.h"

namespace {

const QString source = QStringLiteral("Tessaly10");

const VariantList& arrayOf(const Variant& value)
{
    if (value.isNothing())
        throw RaisedError::vb(VbError::ObjectVariableNotSet, source);
    return value.toArray();
}

Variant queueToArray(const QList<QueueRow>& rows)
{
    VariantList out;
    out.append(Variant(VariantList{Variant("DeliveryDate"), Variant("Phone"), Variant("Message")}));
    for (const QueueRow& row : rows)
        out.append(Variant(VariantList{Variant::fromDate(row.deliveryDate), Variant(row.phone), Variant(row.message)}));
    return Variant(out);
}

qsizetype fieldIndex(const VariantList& names, const QString& field)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].isString() && names[i].toString().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw RaisedError(3265, source,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

QList<QueueRow> queueFromArray(const Variant& value)
{
    const VariantList& items = arrayOf(value);
    QList<QueueRow> rows;
    if (items.isEmpty())
        return rows;
    const VariantList& names = items[0].toArray();
    const qsizetype phone = fieldIndex(names, QStringLiteral("phone"));
    const qsizetype message = fieldIndex(names, QStringLiteral("Message"));
    const qsizetype date = fieldIndex(names, QStringLiteral("deliveryDate"));
    for (qsizetype i = 1; i < items.size(); ++i) {
        const VariantList& row = items[i].toArray();
        if (row.size() != names.size())
            throw RaisedError::vb(VbError::TypeMismatch, source);
        rows.append(QueueRow{0, row[phone].toString(), row[message].toString(), row[date].toDate()});
    }
    return rows;
}

Variant settingsToArray(const DeviceSettingsType& s)
{
    return Variant(VariantList{Variant(qint32(s.DeviceType)), Variant(s.PINCode), Variant(s.ConnectionMode),
                               Variant(s.ConnectionProtocol), Variant(s.ConnectionParameter)});
}

DeviceSettingsType settingsFromArray(const Variant& value)
{
    const VariantList& v = arrayOf(value);
    if (v.size() != 5)
        throw RaisedError::vb(VbError::TypeMismatch, source);
    DeviceSettingsType s;
    s.DeviceType = static_cast<DeviceTypeEnum>(v[0].toLong());
    s.PINCode = v[1].toString();
    s.ConnectionMode = v[2].toLong();
    s.ConnectionProtocol = v[3].toLong();
    s.ConnectionParameter = v[4].toString();
    return s;
}

} // namespace

SMSManager::SMSManager() : SMSManager(modSender::ensureSender(), modSender::serviceDataFolder()) {}

SMSManager::SMSManager(SMSSender& engine, QString settingsFolder)
    : Dispatch(source), moSMSSender(engine), m_settingsFolder(std::move(settingsFolder))
{
    defineMembers();
    moSMSSender.attachClient(this);
}

SMSManager::~SMSManager()
{
    moSMSSender.detachClient(this);
}

void SMSManager::defineMembers()
{
    using P = Dispatch::Param;
    SMSSender& e = moSMSSender;
    defineMethod(QStringLiteral("StartEngine"), {}, [&e](VariantList&) { e.StartEngine(); return Variant(); });
    defineMethod(QStringLiteral("StopEngine"), {}, [&e](VariantList&) { e.StopEngine(); return Variant(); });
    defineMethod(QStringLiteral("TestDevice"), {}, [&e](VariantList&) { return Variant(e.TestDevice()); });
    defineMethod(QStringLiteral("EngineStatus"), {}, [&e](VariantList&) { return Variant(qint32(e.EngineStatus())); });
    defineMethod(QStringLiteral("Send"),
                 {P(QStringLiteral("phone"), VarType::String), P(QStringLiteral("Message"), VarType::String),
                  P(QStringLiteral("deliveryDate"), VarType::Date)},
                 [&e](VariantList& a) {
                     e.Send(a[0].toString(), a[1].toString(), a[2]);
                     return Variant();
                 });
    defineMethod(QStringLiteral("SendList"),
                 {P(QStringLiteral("smsList")), P(QStringLiteral("deliveryDate"), VarType::Date)},
                 [&e](VariantList& a) {
                     if (a[0].isNothing()) {
                         e.SendList(nullptr, a[1]);
                         return Variant();
                     }
                     clsKeyValueList list;
                     for (const Variant& pair : a[0].toArray()) {
                         const VariantList& p = pair.toArray();
                         if (p.size() != 2)
                             throw RaisedError::vb(VbError::TypeMismatch, source);
                         list.add(p[0].toString(), p[1].toString());
                     }
                     e.SendList(&list, a[1]);
                     return Variant();
                 });
    defineMethod(QStringLiteral("queueCount"), {}, [&e](VariantList&) { return Variant(e.queueCount()); });
    defineMethod(QStringLiteral("ClearQueue"), {}, [&e](VariantList&) { e.ClearQueue(); return Variant(); });
    defineMethod(QStringLiteral("GetQueueItems"), {}, [&e](VariantList&) { return queueToArray(e.GetQueueItems()); });
    defineMethod(QStringLiteral("SetQueueItems"), {P(QStringLiteral("Value"))}, [&e](VariantList& a) {
        e.SetQueueItems(queueFromArray(a[0]));
        return Variant();
    });
    defineMethod(QStringLiteral("RestartService"), {}, [&e](VariantList&) { e.Restart(); return Variant(); });
    defineMethod(QStringLiteral("GetDeviceSettings"), {}, [this](VariantList&) {
        DeviceSettingsType settings;
        modSender::loadDeviceSettings(settings, m_settingsFolder);
        return settingsToArray(settings);
    });
    defineMethod(QStringLiteral("SetDeviceSettings"), {P(QStringLiteral("Value"), VarType::Variant, false, {}, true)},
                 [this](VariantList& a) {
                     return Variant(modSender::saveDeviceSettings(settingsFromArray(a[0]), m_settingsFolder));
                 });
}

void SMSManager::DeviceInfo(const DeviceInformation& i)
{
    raiseEvent(QStringLiteral("DeviceInfo"),
               {Variant(i.Manufacturer), Variant(i.Model), Variant(i.IMEI), Variant(i.NetworkInfo),
                Variant(i.BatteryLevel), Variant(i.SignalLevel), Variant(i.Firmware), Variant(i.Time),
                Variant(i.SMSCNumber), Variant(i.Hardware)});
}

void SMSManager::SMSSent(const QString& phone, const QString& Message, qint32 queueCount)
{
    raiseEvent(QStringLiteral("SMSSent"), {Variant(phone), Variant(Message), Variant(queueCount)});
}

void SMSManager::SMSSentFailed(const QString& phone, const QString& Message, qint32 errorCode)
{
    raiseEvent(QStringLiteral("SMSSentFailed"), {Variant(phone), Variant(Message), Variant(errorCode)});
}

void SMSManager::WarningError(qint32 errCode, const QString& extraInfo)
{
    raiseEvent(QStringLiteral("WarningError"), {Variant(errCode), Variant(extraInfo)});
}

void SMSManager::SMSQueueChanged(qint32 currentSize)
{
    raiseEvent(QStringLiteral("SMSQueueChanged"), {Variant(currentSize)});
}

void SMSManager::EngineStatus(EngineStatusEnum status)
{
    raiseEvent(QStringLiteral("EngineStatus"), {Variant(qint32(status))});
}
