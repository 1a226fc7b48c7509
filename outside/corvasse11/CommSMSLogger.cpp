#include "CommSMSLogger.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr auto dateFormat = Qt::ISODateWithMs;
}

bool CommSMSLogger::write(const CommLogEntry& entry) const
{
    if (m_logFile.isEmpty() || !entry.Message)
        return false;
    const CommMessage& m = *entry.Message;
    const QJsonObject line {
        { "entryDate", entry.EntryDate.toString(dateFormat) },
        { "status", entry.Status },
        { "code", entry.Code },
        { "key", m.Key() },
        { "deliveryDate", m.DeliveryDate.toString(dateFormat) },
        { "origin", m.Origin },
        { "phone", m.Phone },
        { "text", m.Text },
    };
    QFile file(m_logFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    return file.write(bytes) == bytes.size() && file.flush();
}

std::vector<std::shared_ptr<CommLogEntry>> CommSMSLogger::getEntries(const QString& filter, const QDateTime& from,
                                                                     const QDateTime& to) const
{
    std::vector<std::shared_ptr<CommLogEntry>> entries { nullptr };
    QFile file(m_logFile);
    if (m_logFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readLine());
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        auto entry = std::make_shared<CommLogEntry>();
        entry->EntryDate = QDateTime::fromString(o.value("entryDate").toString(), dateFormat);
        entry->Status = o.value("status").toInt();
        entry->Code = o.value("code").toInt();
        auto message = std::make_shared<CommMessage>();
        message->DeliveryDate = QDateTime::fromString(o.value("deliveryDate").toString(), dateFormat);
        message->Origin = o.value("origin").toString();
        message->Phone = o.value("phone").toString();
        message->Text = o.value("text").toString();
        entry->Message = message;
        if (!filter.isEmpty() && !message->Phone.contains(filter) && !message->Origin.contains(filter)
            && !message->Text.contains(filter))
            continue;
        if ((from.isValid() && entry->EntryDate < from) || (to.isValid() && entry->EntryDate > to))
            continue;
        entries.push_back(entry);
    }
    return entries;
}
