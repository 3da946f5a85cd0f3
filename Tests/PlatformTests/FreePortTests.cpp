/*
 * Checks that a port in use on the IPv6 loopback alone does not count as free, and that the search
 * passes over ports it is told to skip.
 */
#include "FreePort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorlen {
namespace {

// A listener on ::1 alone, on a port the system picks; none when the machine has no IPv6
// loopback.
std::optional<std::pair<int, int>> listenOnSixOnly()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    int only = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t size = sizeof address;
    // The port is still 0, so bind picks one; getsockname then writes it into `address` in network
    // byte order.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return std::pair{fd, int(ntohs(address.sin6_port))};
}

TEST(FreePort, APortTakenOnlyOnSixIsSkipped)
{
    const auto listener = listenOnSixOnly();
    if (!listener) GTEST_SKIP() << "no IPv6 loopback here";
    const auto [fd, port] = *listener;
    EXPECT_FALSE(FreePort::isFree(port));
    const auto found = FreePort::find(port, {});
    ::close(fd);
    // Asserted after the close, because a failing ASSERT leaves the test at once and would leak
    // the socket.
    ASSERT_TRUE(found);
    EXPECT_GT(*found, port);
}

TEST(FreePort, SkipsThePortsItIsTold)
{
    const auto found = FreePort::find(20'000, {20'000, 20'001});
    ASSERT_TRUE(found);
    // Only a lower bound, since 20'002 may itself be in use on the machine.
    EXPECT_GE(*found, 20'002);
}

}  // namespace
}  // namespace quorlen
