#include "PeerCredentials.h"

#include <QtGlobal>

#include <sys/socket.h>
#include <unistd.h>

namespace PeerCredentials {

std::optional<uid_t> uidOf(qintptr socketDescriptor)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (socketDescriptor < 0 || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0
        || size != sizeof cred)
        return std::nullopt;
    return cred.uid;
}

bool isSameUser(const Reader& reader, qintptr socketDescriptor)
{
    const std::optional<uid_t> uid = reader ? reader(socketDescriptor) : uidOf(socketDescriptor);
    return uid && *uid == ::geteuid();
}

} // namespace PeerCredentials
