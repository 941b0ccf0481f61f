/*
 * Walks the process's descriptors in /proc/self/fd and switches Nagle's algorithm off on the TCP
 * sockets whose remote port matches. It reaches only connections open during the call, so one made
 * later needs another call.
 */
#include "net/SocketLowDelay.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>

namespace appfw::net {

namespace {

bool IsTcpConnectedTo(int fd, uint16_t port)
{
    int protocol = 0;
    socklen_t length = sizeof(protocol);
    // This also fails for a descriptor that is no socket, which sorts out files and pipes.
    if (::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) != 0 || protocol != IPPROTO_TCP)
        return false;
    sockaddr_storage peer = {};
    length = sizeof(peer);
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    // The port is stored in network byte order: on a little-endian machine 80 would read as 20480
    // without ntohs.
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == port;
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port) == port;
    return false;
}

} // namespace

void SocketLowDelay::ApplyToConnectionsTo(uint16_t port)
{
    DIR* pDir = ::opendir("/proc/self/fd");
    if (pDir == nullptr)
        return;
    const int ownFd = ::dirfd(pDir);
    while (const dirent* pEntry = ::readdir(pDir))
    {
        if (pEntry->d_name[0] < '0' || pEntry->d_name[0] > '9')
            continue;
        const int fd = std::atoi(pEntry->d_name);
        if (fd == ownFd || !IsTcpConnectedTo(fd, port))
            continue;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
    ::closedir(pDir);
}

} // namespace appfw::net
