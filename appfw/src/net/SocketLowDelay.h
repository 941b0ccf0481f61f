#pragma once

#include <cstdint>

namespace appfw::net {

// Qt's HTTP connections write a request's head and its body separately and keep
// Nagle's algorithm on, so on a kept-alive connection a small body waits for the
// server's delayed acknowledgement of the head (about 40 ms). Qt gives no access
// to the sockets of its access manager: they are found among the process's open
// sockets by the port they are connected to.
class SocketLowDelay
{
public:
    // Sets TCP_NODELAY on every TCP socket of the process that is connected to
    // this remote port. All such sockets carry HTTP requests, which gain by it.
    static void ApplyToConnectionsTo(uint16_t port);
};

} // namespace appfw::net
