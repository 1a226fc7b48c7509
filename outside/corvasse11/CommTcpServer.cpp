#include "CommTcpServer.h"

#include "CommGlobal.h"
#include "InboundMessage.h"
#include "TcpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// What a client's lines may fill before they are answered.
constexpr qint64 heldLimit = 4 * (CommTcpServer::maxLineLength + 2);
// Refused clients that keep their end open are let go after this.
constexpr int leavingMs = 5000;
// How often a client over the unread bound is looked at: the kernel says nothing when it reads.
constexpr int unreadPollMs = 50;

// A JSON string, quoted and escaped.
QByteArray jsonText(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The answers as the protocol writes them, "ok" first: a JSON object keeps no order of its
// own, and a host may compare the lines as they are written down.
QByteArray replyLine(bool ok, const char* name = nullptr, const QString& value = {})
{
    QByteArray line = ok ? R"({"ok":true)" : R"({"ok":false)";
    if (name)
        line += ",\"" + QByteArray(name) + "\":" + jsonText(value);
    return line + "}\n";
}

QByteArray failure(const QString& error)
{
    return replyLine(false, "error", error);
}

QHostAddress peerOf(int descriptor)
{
    sockaddr_storage address {};
    socklen_t size = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return {};
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    // An IPv4 client of a dual-stack socket is that IPv4 address.
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : peer;
}
}

CommTcpServer::CommTcpServer(QHostAddress address)
    : m_address(std::move(address))
{
    m_serve.setSingleShot(true);
    m_serve.setInterval(0);
    connect(&m_serve, &QTimer::timeout, this, &CommTcpServer::serve);
}

CommTcpServer::~CommTcpServer()
{
    stop();
}

void CommTcpServer::setManager(const std::shared_ptr<CommSMSManager>& manager)
{
    m_manager = manager;
}

bool CommTcpServer::start(const QString& port)
{
    stop();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString text = port.trimmed();
    if (!digits.match(text).hasMatch())
        return false;
    const int number = text.toInt();
    if (number < 1 || number > 65535)
        return false;
    return m_listener.listen(m_address, static_cast<quint16>(number));
}

void CommTcpServer::stop()
{
    m_listener.close();
    for (TcpClient* client : findChildren<TcpClient*>(Qt::FindDirectChildrenOnly))
        client->cut();
    m_ready.clear();
}

QList<TcpClient*> CommTcpServer::clients() const
{
    QList<TcpClient*> result;
    for (TcpClient* client : findChildren<TcpClient*>(Qt::FindDirectChildrenOnly))
        if (!client->leaving && client->isOpen())
            result.append(client);
    return result;
}

bool CommTcpServer::makeRoom(const QHostAddress& peer)
{
    const QList<TcpClient*> open = clients();
    const bool local = trusted(peer);
    if (!local) {
        const auto samePeer = std::count_if(open.begin(), open.end(),
                                            [&](const TcpClient* c) { return c->peer().isEqual(peer); });
        if (samePeer >= maxClientsPerPeer)
            return false;
    }
    // The last slot is kept for the machine's own clients.
    if (open.size() < (local ? maxClients : maxClients - 1))
        return true;
    if (!local)
        return false;
    // A connection that has sent no line yet gives way to a local newcomer: a process that
    // holds every slot with connections that say nothing keeps none of them.
    TcpClient* oldest = nullptr;
    for (TcpClient* c : open)
        if (!c->answeredLine && (!oldest || c->serial() < oldest->serial()))
            oldest = c;
    if (!oldest)
        return false;
    oldest->cut();
    return true;
}

void CommTcpServer::accept(int descriptor)
{
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    const QHostAddress peer = peerOf(descriptor);
    auto* client = new TcpClient(descriptor, peer, ++m_serial, nullptr);
    connect(client, &TcpClient::readable, this, [this, client] {
        if (!client->receive(heldLimit)) {
            client->cut();
            return;
        }
        if (client->leaving) {
            // What it still sends is let go, until it closes.
            client->dropInput();
            if (client->inputEnded())
                client->cut();
            return;
        }
        client->setReading(false);
        m_ready.append(client);
        m_serve.start();
    });
    connect(client, &TcpClient::sent, this, [this, client] {
        if (!client->leaving)
            resume(client);
    });
    if (lockedOut(peer)) {
        client->setParent(this);
        refuse(client, failure(QStringLiteral("too many wrong secrets: try again later")));
        return;
    }
    const bool room = makeRoom(peer);
    client->setParent(this);
    if (!room) {
        refuse(client, failure(QStringLiteral("too many connections")));
        return;
    }
    client->authenticated = trusted(peer);
    // Only a whole line answered counts as activity: a peer that trickles a byte now and
    // then would otherwise hold its slot, one that never presents its secret too, and so
    // would one that does not read its answers.
    connect(&client->deadline, &QTimer::timeout, client, &TcpClient::cut);
    client->deadline.start(firstLineTimeoutMs);
}

void CommTcpServer::refuse(TcpClient* client, const QByteArray& reply)
{
    int leaving = 0;
    for (const TcpClient* other : findChildren<TcpClient*>(Qt::FindDirectChildrenOnly))
        if (other != client && other->leaving && other->isOpen())
            ++leaving;
    client->leaving = true;
    // Refused clients that keep their end open would each hold a descriptor for a while:
    // past a few of them the others are cut at once.
    if (leaving >= maxClients) {
        client->cut();
        return;
    }
    // Only the sending side is closed once the answer is out: a client still writing its
    // line reads the answer instead of a reset connection. It goes when the client
    // closes, or after a few seconds.
    client->send(reply);
    client->finishSending();
    client->setReading(true);
    client->deadline.disconnect();
    connect(&client->deadline, &QTimer::timeout, client, &TcpClient::cut);
    client->deadline.start(leavingMs);
}

void CommTcpServer::serve()
{
    const QList<QPointer<TcpClient>> ready = std::exchange(m_ready, {});
    std::vector<CommSMSManager::Submission> batch;
    std::vector<std::pair<QPointer<TcpClient>, QList<Answer>>> served;
    for (const QPointer<TcpClient>& client : ready) {
        const bool again = std::any_of(served.begin(), served.end(), [&](const auto& s) { return s.first == client; });
        if (!client || !client->isOpen() || client->leaving || again)
            continue;
        QList<Answer> answers;
        answerLines(client, answers, batch);
        served.emplace_back(client, std::move(answers));
    }
    const auto manager = m_manager.lock();
    if (!batch.empty())
        manager->sendMessages(batch);
    for (auto& [client, answers] : served) {
        if (!client || !client->isOpen())
            continue;
        QByteArray replies;
        for (const Answer& a : answers) {
            if (a.submission < 0) {
                replies += a.reply;
                continue;
            }
            const CommSMSManager::Submission& s = batch[static_cast<size_t>(a.submission)];
            replies += s.error.isEmpty() ? replyLine(true, "key", s.message->Key()) : failure(s.error);
        }
        if (client->leaving) {
            refuse(client, replies);
            continue;
        }
        if (!answers.isEmpty()) {
            client->answeredLine = true;
            client->deadline.start(idleTimeoutMs);
        }
        // Resumed once all is handed to the socket; meanwhile nothing more is read.
        client->send(replies);
        if (client && client->isOpen() && client->unread() > maxUnread)
            watchUnread(client);
    }
}

void CommTcpServer::answerLines(TcpClient* client, QList<Answer>& answers,
                                std::vector<CommSMSManager::Submission>& batch)
{
    const auto manager = m_manager.lock();
    QByteArray line;
    // Answers already waiting count against the bound; those of this pass are guessed small.
    qint64 room = maxUnread - client->unread();
    while (!client->leaving && room > 0 && client->takeLine(line)) {
        // The lines before it may be queued in this pass: they are answered, then the client goes.
        if (line.size() > maxLineLength + 1) {
            client->leaving = true;
            return;
        }
        line = line.trimmed();
        if (!client->authenticated) {
            answers.append({ authenticate(client, line), -1 });
            continue;
        }
        QString error;
        auto message = InboundMessage::parse(line, QStringLiteral("TCP"), error);
        if (!manager)
            error = QStringLiteral("no manager");
        if (!message || !manager) {
            answers.append({ failure(error), -1 });
            room -= answers.back().reply.size();
            continue;
        }
        answers.append({ {}, static_cast<qsizetype>(batch.size()) });
        batch.push_back({ std::move(message), {}, {}, false });
        room -= 64;
    }
    // No newline within the longest line: it is no line of ours.
    if (client->held() > maxLineLength && !client->hasLine())
        client->leaving = true;
}

QByteArray CommTcpServer::authenticate(TcpClient* client, const QByteArray& line)
{
    if (lockedOut(client->peer())) {
        client->leaving = true;
        return failure(QStringLiteral("too many wrong secrets: try again later"));
    }
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (!m_secret.isEmpty() && o.value("secret").isString()
        && CommGlobal::sameSecret(o.value("secret").toString(), m_secret)) {
        client->authenticated = true;
        m_strikes.remove(client->peer().toString());
        return replyLine(true);
    }
    // A line that tries no secret guesses none.
    if (!m_secret.isEmpty() && o.contains("secret"))
        wrongSecret(client->peer());
    client->leaving = true;
    return failure(QStringLiteral("not authenticated: present the secret first"));
}

void CommTcpServer::resume(TcpClient* client)
{
    if (!client->isOpen())
        return;
    if (client->unread() > maxUnread) {
        watchUnread(client);
        return;
    }
    // Lines a pass left for the bound are served first.
    if (client->hasLine()) {
        m_ready.append(client);
        m_serve.start();
        return;
    }
    if (!client->inputEnded()) {
        client->setReading(true);
        return;
    }
    // Every whole line it sent has its answer, handed to the socket, which still delivers
    // it after the close: what is left is no line.
    if (client->unsent() == 0 && !m_ready.contains(client))
        client->cut();
}

void CommTcpServer::watchUnread(TcpClient* client)
{
    client->setReading(false);
    const QString name = QStringLiteral("unread");
    if (client->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* poll = new QTimer(client);
    poll->setObjectName(name);
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, client, [this, client, poll, waited] {
        if (client->unread() <= maxUnread / 2) {
            poll->deleteLater();
            m_ready.append(client);
            m_serve.start();
            return;
        }
        if (waited.elapsed() >= unreadTimeoutMs)
            client->cut();
    });
    poll->start(unreadPollMs);
}

bool CommTcpServer::lockedOut(const QHostAddress& peer)
{
    const auto found = m_strikes.find(peer.toString());
    if (found == m_strikes.end() || !found->lockedOut)
        return false;
    if (found->last.elapsed() >= secretLockoutMs) {
        m_strikes.erase(found);
        return false;
    }
    return true;
}

void CommTcpServer::wrongSecret(const QHostAddress& peer)
{
    // Addresses whose strikes are old are forgotten, so the table stays small.
    if (m_strikes.size() > 4 * maxClients)
        m_strikes.removeIf([this](const auto& s) { return s.value().last.elapsed() >= secretLockoutMs; });
    Strikes& s = m_strikes[peer.toString()];
    if (s.last.isValid() && s.last.elapsed() >= secretLockoutMs)
        s = Strikes {};
    ++s.count;
    s.last.start();
    if (s.count >= maxWrongSecrets && !s.lockedOut) {
        s.lockedOut = true;
        // The secret itself is never logged.
        qWarning("Corvasse11: %s gave %d wrong secrets: its connections are refused for %d s",
                 qUtf8Printable(peer.toString()), s.count, secretLockoutMs / 1000);
    }
}
