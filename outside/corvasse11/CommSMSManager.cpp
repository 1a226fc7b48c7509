#include "CommSMSManager.h"

#include "CommGlobal.h"
#include "DialNumber.h"
#include "OleDate.h"
#include "PendingRemovals.h"
#include "PrivateFolder.h"
#include "QueueStore.h"
#include "RaisedError.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QPointer>

#include <algorithm>

namespace {
constexpr auto dateFormat = Qt::ISODateWithMs;

qint64 idOfKey(const QString& key)
{
    bool ok = false;
    const qint64 id = key.startsWith(QLatin1Char('M')) ? key.mid(1).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

QString keyOfId(qint64 id)
{
    return QStringLiteral("M%1").arg(id);
}

// A failure of the message itself, not of the device: trying again counts against it. A
// send that the connected device does not answer counts too, or it is tried for ever.
bool messageFault(int code)
{
    return code == CommDeviceError::BadNumber || code == CommDeviceError::BadText
        || code == CommDeviceError::SendRefused || code == CommDeviceError::SendTimedOut;
}
}

CommSMSManager::CommSMSManager(const QString& queueFile)
    : m_queueFile(queueFile)
{
    connect(&m_timer, &QTimer::timeout, this, &CommSMSManager::sendDue);
    connect(&m_recordTimer, &QTimer::timeout, this, &CommSMSManager::storeSentRecord);
    try {
        PrivateFolder::makePathFor(queueFile);
        const bool newFile = !QFile::exists(queueFile);
        m_store = std::make_unique<QueueStore>(queueFile);
        m_sent = std::make_unique<PendingRemovals>(sentRecordOf(queueFile), *m_store, newFile);
        load();
        watchSentRecord();
    } catch (const RaisedError& e) {
        m_sent.reset();
        m_store.reset();
        m_queue.clear();
        m_places.clear();
        m_intakes.clear();
        m_storeError = QStringLiteral("the queue file cannot be used: %1").arg(e.description);
        m_lastError = m_storeError;
        qWarning("Corvasse11: %s", qUtf8Printable(m_storeError));
    }
}

CommSMSManager::~CommSMSManager()
{
    m_timer.stop();
    m_recordTimer.stop();
    if (m_device)
        m_device->disconnectDevice();
}

QString CommSMSManager::defaultQueueFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Verno/Corvasse11/SMSQueue.dat");
}

QString CommSMSManager::sentRecordOf(const QString& queueFile)
{
    return queueFile + QStringLiteral(".sent");
}

void CommSMSManager::watchSentRecord()
{
    if (m_sent && !m_sent->isEmpty() && !m_recordTimer.isActive())
        m_recordTimer.start(tickMs);
}

// While the engine runs, each pass stores the record; stopped, this does, and sends nothing.
void CommSMSManager::storeSentRecord()
{
    if (!m_sending && !m_timer.isActive())
        m_sent->storeIn(*m_store);
    if (m_sent->isEmpty())
        m_recordTimer.stop();
}

void CommSMSManager::setDevice(std::shared_ptr<CommSMSDevice> device)
{
    m_device = std::move(device);
}

template <class F>
void CommSMSManager::raise(F&& f)
{
    // A handler may unregister itself while it is told: walk a copy.
    const auto handlers = m_handlers;
    for (const auto& weak : handlers)
        if (const auto handler = weak.lock())
            f(*handler);
}

bool CommSMSManager::startEngine()
{
    if (!m_device)
        return refuse(QStringLiteral("no device to send through"));
    // It would run and send nothing: every message is refused without the queue file.
    if (!m_store)
        return refuse(m_storeError, true);
    if (!m_timer.isActive()) {
        m_timer.start(tickMs);
        raise([](CommEventHandler& h) { emit h.EngineStatus(1); });
    }
    return true;
}

void CommSMSManager::stopEngine()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    if (m_device)
        m_device->disconnectDevice();
    raise([](CommEventHandler& h) { emit h.EngineStatus(0); });
}

int CommSMSManager::testDevice()
{
    if (!m_device)
        return CommDeviceError::PortNotOpened;
    QStringList info;
    const int result = m_device->testDevice(info);
    if (result == CommDeviceError::Ok)
        raise([&](CommEventHandler& h) { emit h.DeviceInfo(info); });
    return result;
}

bool CommSMSManager::refuse(const QString& reason, bool temporary)
{
    m_lastError = reason;
    m_temporary = temporary;
    return false;
}

bool CommSMSManager::acceptable(const std::shared_ptr<CommMessage>& message)
{
    if (!m_store)
        return refuse(m_storeError, true);
    if (!message || message->Phone.trimmed().isEmpty() || message->Text.isEmpty())
        return refuse(QStringLiteral("phone and text are required"));
    if (!message->DeliveryDate.isValid())
        return refuse(QStringLiteral("the delivery date is not a valid date and time"));
    if (!CommGlobal::stampIsValid(*message))
        return refuse(QStringLiteral("the message is not stamped with the accepted guard code"));
    return true;
}

// The queue file's row: the phone and the delivery time as columns, and every field of
// the message (the delivery time exactly, which its stamp covers) in the row's text. The
// phone column holds 25 characters: a longer phone typed with separators is kept there as
// dialled, and as typed in the row's text.
QueueRow CommSMSManager::rowOf(const Queued& queued, qint64 id)
{
    const CommMessage& m = *queued.message;
    QJsonObject fields {
        { "origin", m.Origin },
        { "text", m.Text },
        { "deliveryDate", m.DeliveryDate.toString(dateFormat) },
        { "logIfSuccessful", m.LogIfSuccessful },
        { "stamp", m.m_stamp },
        { "attempts", m.m_attempts },
        { "failed", m.m_failed },
        { "intake", queued.intake },
    };
    QString phone = m.Phone;
    if (phone.size() > QueueStore::phoneSize) {
        if (const std::optional<QString> dialled = DialNumber::of(phone)) {
            fields.insert("phone", phone);
            phone = *dialled;
        }
    }
    return QueueRow { id, phone, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)),
                      OleDate::fromDateTime(m.DeliveryDate.toLocalTime()) };
}

bool CommSMSManager::storeFailure(const RaisedError& e)
{
    if (e.number == QueueStore::phoneTooLong)
        return refuse(QStringLiteral("the phone number is longer than %1 characters").arg(QueueStore::phoneSize));
    return refuse(QStringLiteral("the queue file cannot be written: %1").arg(e.description), true);
}

bool CommSMSManager::store(const Queued& queued, qint64 id, int waitMs)
{
    try {
        if (m_store->update(rowOf(queued, id), waitMs))
            return true;
        return refuse(QStringLiteral("no queued message has this key"));
    } catch (const RaisedError& e) {
        return storeFailure(e);
    }
}

void CommSMSManager::place(qint64 id, Queued queued)
{
    const Place at { queued.message->DeliveryDate.toMSecsSinceEpoch(), id };
    if (!queued.intake.isEmpty())
        m_intakes.insert(queued.intake);
    if (queued.message->m_failed)
        ++m_failedCount;
    m_places[id] = at;
    m_queue.emplace(at, std::move(queued));
}

void CommSMSManager::erase(std::map<Place, Queued>::iterator at)
{
    m_intakes.remove(at->second.intake);
    if (at->second.message->m_failed)
        --m_failedCount;
    m_places.erase(at->first.second);
    m_queue.erase(at);
}

void CommSMSManager::load()
{
    for (const QueueRow& row : m_store->rows()) {
        if (m_sent->contains(row.id))
            continue; // sent: its removal waits for the file
        const QJsonObject o = QJsonDocument::fromJson(row.message.toUtf8()).object();
        auto m = std::make_shared<CommMessage>();
        m->m_key = keyOfId(row.id);
        m->Phone = o.value("phone").toString(row.phone);
        m->Origin = o.value("origin").toString();
        m->Text = o.value("text").toString();
        m->DeliveryDate = QDateTime::fromString(o.value("deliveryDate").toString(), dateFormat);
        if (!m->DeliveryDate.isValid())
            m->DeliveryDate = OleDate::toDateTime(row.deliveryDate);
        m->LogIfSuccessful = o.value("logIfSuccessful").toBool();
        m->m_stamp = o.value("stamp").toString();
        m->m_attempts = o.value("attempts").toInt();
        m->m_failed = o.value("failed").toBool();
        place(row.id, Queued { m, o.value("intake").toString(), {}, 0 });
    }
}

CommSMSManager::Queued CommSMSManager::afresh(const CommMessage& message, const QString& intake)
{
    Queued queued { std::make_shared<CommMessage>(message), intake, {}, 0 };
    queued.message->m_attempts = 0;
    queued.message->m_failed = false;
    return queued;
}

bool CommSMSManager::sendMessage(std::shared_ptr<CommMessage>& message, const QString& intake)
{
    std::vector<Submission> one { Submission { message, intake, {}, false } };
    sendMessages(one);
    if (!one.front().error.isEmpty())
        return refuse(one.front().error, one.front().temporary);
    return true;
}

void CommSMSManager::sendMessages(std::vector<Submission>& batch)
{
    const auto refused = [this](Submission& s) {
        s.error = m_lastError;
        s.temporary = m_temporary;
    };
    std::vector<std::pair<Submission*, Queued>> accepted;
    QList<QueueRow> rows;
    qint64 waiting = static_cast<qint64>(m_queue.size()) - m_failedCount;
    for (Submission& s : batch) {
        s.error.clear();
        if (!acceptable(s.message)) {
            refused(s);
            continue;
        }
        if (waiting >= maxQueued) {
            refuse(QStringLiteral("the queue is full (%1 messages)").arg(maxQueued), true);
            refused(s);
            continue;
        }
        Queued queued = afresh(*s.message, s.intake);
        QueueRow row = rowOf(queued, 0);
        // One message the file would refuse must not fail the others' commit.
        try {
            QueueStore::validate(row);
        } catch (const RaisedError& e) {
            storeFailure(e);
            refused(s);
            continue;
        }
        rows.append(std::move(row));
        accepted.emplace_back(&s, std::move(queued));
        ++waiting;
    }
    if (rows.isEmpty())
        return;
    QList<qint64> ids;
    try {
        ids = m_store->insert(rows);
    } catch (const RaisedError& e) {
        storeFailure(e);
        for (auto& [s, queued] : accepted)
            refused(*s);
        return;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        auto& [s, queued] = accepted[static_cast<size_t>(i)];
        s->message->m_key = keyOfId(ids[i]);
        queued.message->m_key = s->message->m_key;
        place(ids[i], std::move(queued));
    }
    queueChanged();
}

bool CommSMSManager::updateMessage(const std::shared_ptr<CommMessage>& message)
{
    if (!acceptable(message))
        return false;
    const auto found = m_places.find(idOfKey(message->Key()));
    if (found == m_places.end())
        return refuse(QStringLiteral("no queued message has this key"));
    const qint64 id = found->first;
    const auto at = m_queue.find(found->second);
    Queued queued = afresh(*message, at->second.intake);
    if (!store(queued, id, m_store->busyTimeoutMs()))
        return false;
    erase(at);
    place(id, std::move(queued));
    queueChanged();
    return true;
}

bool CommSMSManager::removeStored(std::map<Place, Queued>::iterator at, int waitMs)
{
    try {
        m_store->remove(at->first.second, waitMs);
    } catch (const RaisedError& e) {
        return refuse(QStringLiteral("the queue file cannot be written: %1").arg(e.description), true);
    }
    erase(at);
    return true;
}

bool CommSMSManager::removeMessage(const QString& key)
{
    if (!m_store)
        return refuse(m_storeError, true);
    const auto found = m_places.find(idOfKey(key));
    if (found == m_places.end())
        return refuse(QStringLiteral("no queued message has this key"));
    if (!removeStored(m_queue.find(found->second), m_store->busyTimeoutMs()))
        return false;
    queueChanged();
    return true;
}

bool CommSMSManager::giveUp(std::map<Place, Queued>::iterator at, int& waitMs)
{
    at->second.message->m_failed = true;
    ++m_failedCount;
    if (m_failedCount <= maxQueued)
        return false;
    // Failed ones are kept for the window, not without bound: the earliest makes room.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it != at && it->second.message->m_failed) {
            if (removeStored(it, waitMs))
                return true;
            qWarning("Corvasse11: %s", qUtf8Printable(m_lastError));
            waitMs = PendingRemovals::retryWaitMs;
            return false;
        }
    }
    return false;
}

int CommSMSManager::getQueueCount(const QString& filter) const
{
    if (filter.isEmpty())
        return static_cast<int>(m_queue.size());
    return static_cast<int>(std::count_if(m_queue.begin(), m_queue.end(),
                                          [&](const auto& q) { return q.second.message->Origin == filter; }));
}

QString CommSMSManager::getQueue(int) const
{
    QString xml = QStringLiteral("<queue>");
    for (const auto& q : m_queue)
        xml += q.second.message->toXml();
    return xml + QStringLiteral("</queue>");
}

void CommSMSManager::addEventHandler(const std::shared_ptr<CommEventHandler>& handler)
{
    if (handler)
        m_handlers.push_back(handler);
}

void CommSMSManager::removeEventHandler(const std::shared_ptr<CommEventHandler>& handler)
{
    std::erase_if(m_handlers, [&](const std::weak_ptr<CommEventHandler>& w) {
        const auto h = w.lock();
        return !h || h == handler;
    });
}

void CommSMSManager::queueChanged()
{
    const int count = static_cast<int>(m_queue.size());
    raise([count](CommEventHandler& h) { emit h.SMSQueueChanged(count); });
}

void CommSMSManager::endPass()
{
    if (!m_sending)
        return;
    m_endRequested = true;
    if (m_device)
        m_device->abort();
}

void CommSMSManager::sendDue()
{
    // A device that waits (a test) serves the event loop meanwhile; the next tick sends.
    if (m_sending || !m_device || !m_store || m_device->isBusy())
        return;
    // The device waits on the event loop, where a window may stop the engine, change the
    // queue or let go of this manager: it and the device are held until the pass has ended.
    // A manager that no shared_ptr owns is watched instead.
    const std::shared_ptr<CommSMSManager> keep = weak_from_this().lock();
    const std::shared_ptr<CommSMSDevice> device = m_device;
    const QPointer<CommSMSManager> self(this);
    m_sending = true;
    m_endRequested = false;
    const bool running = m_timer.isActive();
    m_sent->storeIn(*m_store);
    // A message's attempts are written after each failed send; once the file has refused one
    // in this pass it is likely held for long, and the pass (on the clients' thread) waits
    // briefly for the others: their counts are kept in memory and written with a later change.
    int stateWaitMs = m_sent->removalWaitMs(*m_store);
    const QDateTime now = QDateTime::currentDateTime();
    bool changed = false;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->second.message->DeliveryDate > now)
            break;
        if (it->second.message->m_failed || (it->second.nextAttempt.isValid() && it->second.nextAttempt > now)) {
            ++it;
            continue;
        }
        const auto message = it->second.message;
        const Place sentFrom = it->first;
        const qint64 id = sentFrom.second;
        const int result = device->sendText(message->Phone, message->Text);
        if (!self)
            return;
        // The queue may have changed meanwhile: find the message again by its id.
        const auto placed = m_places.find(id);
        it = placed == m_places.end() ? m_queue.end() : m_queue.find(placed->second);
        const bool stopped = (running && !m_timer.isActive()) || m_endRequested;
        CommLogEntry entry { QDateTime::currentDateTime(), message, result == CommDeviceError::Ok ? 0 : 1,
                             result == CommDeviceError::Ok ? 0 : result };
        if (result == CommDeviceError::Ok) {
            if (message->LogIfSuccessful)
                m_logger->write(entry);
            if (it != m_queue.end() && m_store) {
                try {
                    m_store->remove(id, m_sent->removalWaitMs(*m_store));
                } catch (const RaisedError& e) {
                    // It was sent: it leaves the queue now, and the record keeps a restart
                    // from sending it again until the file takes the removal.
                    qWarning("Corvasse11: the queue file keeps a sent message for now: %s", qUtf8Printable(e.description));
                    m_sent->add(id);
                    watchSentRecord();
                }
                erase(it);
            }
            changed = true;
            if (stopped || !m_store)
                break; // stopped while the message went out
            it = m_queue.upper_bound(sentFrom);
            continue;
        }
        // Cut short by endPass: no answer of the device's, so the attempt does not count.
        if (m_endRequested)
            break;
        if (it == m_queue.end()) {
            // Deleted while it went out.
            if (stopped || !m_store || !messageFault(result) || result == CommDeviceError::SendTimedOut)
                break;
            it = m_queue.upper_bound(sentFrom);
            continue;
        }
        Queued& q = it->second;
        q.nextAttempt = now.addMSecs(retryDelayMs);
        if (!messageFault(result)) {
            // A device that cannot be reached fails every other message too; said once per
            // message and code, not at every tick.
            if (q.lastLoggedCode != result)
                m_logger->write(entry);
            q.lastLoggedCode = result;
            break;
        }
        if (++q.message->m_attempts >= maxAttempts) {
            m_logger->write(entry);
            changed = giveUp(it, stateWaitMs) || changed;
        }
        if (m_store && !store(q, id, stateWaitMs)) {
            qWarning("Corvasse11: %s", qUtf8Printable(m_lastError));
            stateWaitMs = PendingRemovals::retryWaitMs;
        }
        // A time-out dropped the connection: the next message waits for the next tick.
        if (stopped || result == CommDeviceError::SendTimedOut)
            break;
        ++it;
    }
    m_sending = false;
    m_endRequested = false;
    if (changed)
        queueChanged();
    emit passEnded();
}
