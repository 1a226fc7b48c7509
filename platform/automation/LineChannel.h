#pragma once

#include <QByteArray>
#include <QObject>

// One connection that carries lines of UTF-8 text, each ending in "\n". A line longer than
// the limit closes the connection: a peer cannot make us hold unbounded input.
class LineChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxLineLength = 1024 * 1024;

    ~LineChannel() override;

    bool isOpen() const { return m_open; }
    // The peer sends nothing more; what it sent has been handed on, and lines can still go
    // to it until the channel closes.
    bool inputEnded() const { return m_inputEnded; }
    // Queues one line; "\n" is added. Nothing happens once closed.
    void send(const QByteArray& line);
    // Hands on what is still queued for the peer, then closes; closed() is emitted once.
    void close();

signals:
    void lineReceived(const QByteArray& line);
    // Emitted once, at the end of the peer's input (an unfinished last line is dropped).
    void endOfInput();
    void closed();

protected:
    explicit LineChannel(QObject* parent);

    // Splits received bytes into lines; closes the channel on an over-long line.
    void feed(const QByteArray& bytes);
    // The peer closed its sending side.
    void inputHasEnded();
    // The transport went away (a broken connection).
    void transportEnded();

    virtual void write(const QByteArray& bytes) = 0;
    virtual void closeTransport() = 0;

private:
    QByteArray m_partial;
    bool m_open = true;
    bool m_inputEnded = false;
};
