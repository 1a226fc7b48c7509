#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <sys/types.h>

// Who is at the other end of a connected local socket.
namespace PeerCredentials {

// The peer's user id from the kernel (SO_PEERCRED); nothing when it cannot be read.
std::optional<uid_t> uidOf(qintptr socketDescriptor);

// What servers and clients ask; tests put in a reader that plays another user.
using Reader = std::function<std::optional<uid_t>(qintptr socketDescriptor)>;

// True only when the peer is known to be this process's user.
bool isSameUser(const Reader& reader, qintptr socketDescriptor);

} // namespace PeerCredentials
