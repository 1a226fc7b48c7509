#include "CommSMSLogger.h"

#include "LocalTime.h"
#include "PlainFile.h"
#include "RotatingFile.h"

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
    return RotatingFile(m_logFile).append(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

std::vector<std::shared_ptr<CommLogEntry>> CommSMSLogger::getEntries(const QString& filter, const QDateTime& from,
                                                                     const QDateTime& to) const
{
    std::vector<std::shared_ptr<CommLogEntry>> entries { nullptr };
    if (m_logFile.isEmpty())
        return entries;
    std::vector<std::shared_ptr<CommLogEntry>> newestFirst;
    const QStringList files = RotatingFile(m_logFile).filesOldestFirst();
    for (auto path = files.rbegin(); path != files.rend() && std::ssize(newestFirst) < maxEntries; ++path) {
        // Only a plain file is read: opening or reading a pipe would wait for its writer.
        QFile file;
        if (!PlainFile::openForReading(file, *path))
            continue;
        readNewestFirst(file, filter, from, to, newestFirst);
    }
    entries.insert(entries.end(), newestFirst.rbegin(), newestFirst.rend());
    return entries;
}

void CommSMSLogger::readNewestFirst(QFile& file, const QString& filter, const QDateTime& from, const QDateTime& to,
                                    std::vector<std::shared_ptr<CommLogEntry>>& newestFirst) const
{
    // The writer keeps a file under its cap; of a larger one (written by something else)
    // only the last twice the cap is read, the line cut there skipped unless the cut falls
    // where a line starts.
    const qint64 readable = 2 * RotatingFile::defaultMaxBytes;
    bool cutInLine = false;
    if (file.size() > readable) {
        file.seek(file.size() - readable - 1);
        cutInLine = file.read(1) != "\n";
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    if (cutInLine && !lines.isEmpty())
        lines.removeFirst();
    for (auto line = lines.crbegin(); line != lines.crend() && std::ssize(newestFirst) < maxEntries; ++line) {
        const QJsonDocument doc = QJsonDocument::fromJson(*line);
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        auto entry = std::make_shared<CommLogEntry>();
        entry->EntryDate = LocalTime::fromIsoText(o.value("entryDate").toString());
        entry->Status = o.value("status").toInt();
        entry->Code = o.value("code").toInt();
        auto message = std::make_shared<CommMessage>();
        message->DeliveryDate = LocalTime::fromIsoText(o.value("deliveryDate").toString());
        message->Origin = o.value("origin").toString();
        message->Phone = o.value("phone").toString();
        message->Text = o.value("text").toString();
        entry->Message = message;
        if (!filter.isEmpty() && !message->Phone.contains(filter) && !message->Origin.contains(filter)
            && !message->Text.contains(filter))
            continue;
        if ((from.isValid() && entry->EntryDate < from) || (to.isValid() && entry->EntryDate > to))
            continue;
        newestFirst.push_back(entry);
    }
}
