#pragma once

#include "CommEventHandler.h"
#include "CommMessage.h"
#include "CommSMSDevice.h"
#include "CommSMSLogger.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class PendingRemovals;
class QueueStore;
struct QueueRow;
class RaisedError;

// The SMS manager: a queue of messages kept in a queue file, and an engine that, while
// running, sends the due ones through the device every tick. A message is answered as
// queued only once it is committed to the file, so a crash loses none. A message the
// device refuses, or does not answer once connected, is tried again after retryDelayMs, at
// most maxAttempts times; then it is logged once and stays in the queue marked as failed,
// not sent again until it is edited. A device that cannot be reached fails no
// message: the pass ends and the message waits. A sent one leaves the queue and is logged
// when it asks to be; should the file not take its removal, a record beside it keeps the
// message from being sent again until the removal is stored: by the next pass, or, while
// the engine is stopped, every tickMs once the file lets go.
class CommSMSManager : public QObject, public std::enable_shared_from_this<CommSMSManager> {
    Q_OBJECT
public:
    explicit CommSMSManager(const QString& queueFile);
    ~CommSMSManager() override;

    // $XDG_DATA_HOME/Verno/Corvasse11/SMSQueue.dat
    static QString defaultQueueFile();
    const QString& queueFile() const { return m_queueFile; }
    // Beside the queue file: the sent messages whose removal the file has not taken yet
    // (another program held it), which a restart must not send again.
    static QString sentRecordOf(const QString& queueFile);

    void setDevice(std::shared_ptr<CommSMSDevice> device);
    const std::shared_ptr<CommSMSLogger>& Logger() const { return m_logger; }

    // False (not running, lastError() says why) without a device or a usable queue file.
    bool startEngine();
    void stopEngine();
    // 0 stopped, 1 running.
    int getEngineStatus() const { return m_timer.isActive() ? 1 : 0; }
    // 1 when the device answered (DeviceInfo is raised), else the device's negative code.
    int testDevice();

    // Queues a stamped message with a phone and a text and gives it its key; false (not
    // queued, lastError() says why) otherwise. intake names where the message came from
    // (a file and its content), so a source taken again after a crash is recognised.
    bool sendMessage(std::shared_ptr<CommMessage>& message, const QString& intake = {});
    // One message of a batch, and why it was not queued (empty when it was).
    struct Submission {
        std::shared_ptr<CommMessage> message;
        QString intake;
        QString error;
        bool temporary = false; // as lastErrorIsTemporary
    };
    // Queues the acceptable messages of the batch in one commit of the queue file, which
    // costs about what one message does; each submission says how it fared.
    void sendMessages(std::vector<Submission>& batch);
    // Replaces the queued message of the same key with the stamped fields of message; an
    // edited failed message is tried again.
    bool updateMessage(const std::shared_ptr<CommMessage>& message);
    // Takes the queued message of this key out of the queue and its file; false (lastError()
    // says why) when none has it or the file cannot be written.
    bool removeMessage(const QString& key);
    // Why the last sendMessage, updateMessage, removeMessage or startEngine refused.
    const QString& lastError() const { return m_lastError; }
    // Why the queue file could not be opened, which refuses every message and the engine;
    // empty while it is in use.
    const QString& queueFileError() const { return m_storeError; }
    // Whether that refusal lies with the queue (full, its file failing), not the message.
    bool lastErrorIsTemporary() const { return m_temporary; }
    // Whether a queued message came from this intake.
    bool holdsIntake(const QString& intake) const { return m_intakes.contains(intake); }
    // The number of queued messages whose origin is filter ("" every one), failed ones too.
    int getQueueCount(const QString& filter) const;
    // The queue as one <queue> element, a <message> child per queued message in
    // delivery order. The argument is reserved (0).
    QString getQueue(int options) const;

    void addEventHandler(const std::shared_ptr<CommEventHandler>& handler);
    void removeEventHandler(const std::shared_ptr<CommEventHandler>& handler);

    // One engine pass now: sends what is due. Also what each tick does. The device's waits
    // serve the event loop, so the queue may change and the engine stop during a pass: a
    // stop ends it after the message in flight. No pass starts while the device is busy.
    // A manager owned by a shared_ptr outlives its owners' release until its pass ends.
    void sendDue();
    // Whether a pass runs (somewhere below on the stack, waiting on the device).
    bool isSending() const { return m_sending; }
    // Ends the running pass at once: the device's wait is cut short, and the message in
    // flight stays queued as it was unless the device had confirmed it. passEnded follows.
    void endPass();

    int tickMs = 3000;
    int retryDelayMs = 60000;
    int maxAttempts = 5;
    // Messages waiting to be sent beyond this many are refused. Failed ones do not count;
    // beyond as many of those, the one given up first leaves the queue (it is in the log).
    int maxQueued = 10000;

signals:
    // A pass has ended (emitted as its last step).
    void passEnded();

private:
    // Delivery time in ms since the epoch, then the store's id: the queue order.
    using Place = std::pair<qint64, qint64>;
    struct Queued {
        std::shared_ptr<CommMessage> message;
        QString intake;
        QDateTime nextAttempt;
        int lastLoggedCode = 0;
    };

    // A copy of message to queue as new: no attempt counted, not failed.
    static Queued afresh(const CommMessage& message, const QString& intake);
    bool acceptable(const std::shared_ptr<CommMessage>& message);
    bool refuse(const QString& reason, bool temporary = false);
    static QueueRow rowOf(const Queued& queued, qint64 id);
    bool storeFailure(const RaisedError& e);
    // Writes a queued message's fields over its row.
    // waitMs: how long a file another program holds is waited for.
    bool store(const Queued& queued, qint64 id, int waitMs);
    void place(qint64 id, Queued queued);
    void erase(std::map<Place, Queued>::iterator at);
    // waitMs: as for store.
    bool removeStored(std::map<Place, Queued>::iterator at, int waitMs);
    // Marks it failed; true when an earlier failed one left the queue to make room. A file
    // that refuses that removal lowers waitMs to the brief wait of a retry.
    bool giveUp(std::map<Place, Queued>::iterator at, int& waitMs);
    void load();
    template <class F>
    void raise(F&& f);
    void queueChanged();
    void watchSentRecord();
    void storeSentRecord();

    QString m_queueFile;
    std::unique_ptr<QueueStore> m_store;
    std::unique_ptr<PendingRemovals> m_sent;
    std::shared_ptr<CommSMSDevice> m_device;
    std::shared_ptr<CommSMSLogger> m_logger = std::make_shared<CommSMSLogger>();
    std::map<Place, Queued> m_queue;
    std::unordered_map<qint64, Place> m_places;
    QSet<QString> m_intakes;
    std::vector<std::weak_ptr<CommEventHandler>> m_handlers;
    QTimer m_timer;
    QTimer m_recordTimer; // runs while the record of sent messages holds any
    QString m_lastError;
    QString m_storeError;
    int m_failedCount = 0;
    bool m_temporary = false;
    bool m_sending = false;
    bool m_endRequested = false;
};
