#include "SocketChannel.h"

#include <QLocalSocket>

SocketChannel::SocketChannel(QLocalSocket* socket, QObject* parent) : LineChannel(parent), m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, [this] { feed(m_socket->readAll()); });
    connect(m_socket, &QLocalSocket::disconnected, this, &SocketChannel::transportEnded);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError e) {
        if (e != QLocalSocket::SocketTimeoutError)
            transportEnded();
    });
    // What arrived before anyone could listen is handed on from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_socket->state() != QLocalSocket::ConnectedState)
                transportEnded();
            else if (m_socket->bytesAvailable() > 0)
                feed(m_socket->readAll());
        },
        Qt::QueuedConnection);
}

SocketChannel::~SocketChannel()
{
    m_socket->disconnect(this);
    if (isOpen())
        closeTransport();
}

void SocketChannel::write(const QByteArray& bytes)
{
    m_socket->write(bytes);
}

void SocketChannel::closeTransport()
{
    // Pending answers are written before the socket closes.
    m_socket->disconnectFromServer();
}
