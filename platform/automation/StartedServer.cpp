#include "StartedServer.h"

#include <unistd.h>

StartedServer::StartedServer(QString progId, int readFd, int writeFd)
    : m_progId(std::move(progId)), m_readFd(readFd), m_writeFd(writeFd)
{}

StartedServer::StartedServer(StartedServer&& other) noexcept
    : m_progId(std::move(other.m_progId)), m_readFd(std::exchange(other.m_readFd, -1)),
      m_writeFd(std::exchange(other.m_writeFd, -1))
{}

StartedServer& StartedServer::operator=(StartedServer&& other) noexcept
{
    if (this != &other) {
        close();
        m_progId = std::move(other.m_progId);
        m_readFd = std::exchange(other.m_readFd, -1);
        m_writeFd = std::exchange(other.m_writeFd, -1);
    }
    return *this;
}

StartedServer::~StartedServer()
{
    close();
}

std::pair<int, int> StartedServer::take()
{
    return {std::exchange(m_readFd, -1), std::exchange(m_writeFd, -1)};
}

void StartedServer::close()
{
    for (int* fd : {&m_readFd, &m_writeFd})
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
}
