/*
 * Tests whether a TCP port can be had on loopback by binding a throwaway socket to it over IPv4,
 * then IPv6, and searches upward for the first such port.
 */
#include "FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace quorlen {

namespace {

bool bindsFour(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool bindsSix(int port)
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A kernel without IPv6 has nothing there to collide with, so IPv4 alone decides.
    if (fd < 0) return errno == EAFNOSUPPORT;
    int only = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<uint16_t>(port));
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // A host with IPv6 but no ::1 address gives EADDRNOTAVAIL, which also counts as free.
    return bound || error == EADDRNOTAVAIL || error == EAFNOSUPPORT;
}

}  // namespace

bool FreePort::isFree(int port)
{
    return bindsFour(port) && bindsSix(port);
}

std::optional<int> FreePort::find(int from, const QSet<int>& excepts)
{
    // At most 100 ports are tried: 8000 covers 8000 to 8099, 65500 stops at 65535.
    for (int port = from; port < from + 100 && port <= 65535; ++port)
        if (!excepts.contains(port) && isFree(port)) return port;
    return std::nullopt;
}

}  // namespace quorlen
