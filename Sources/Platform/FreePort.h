#pragma once

#include <QSet>

#include <optional>

namespace quorlen {

// Finds a local port no one listens on, for a preview server.
namespace FreePort {

// Whether nothing holds the port on 127.0.0.1 and on ::1. The probe binds plain sockets without
// address reuse, so a port another server listens on, on either address, counts as taken; a
// machine without IPv6 loopback counts as free there.
bool isFree(int port);

// The first free port from `from` on, over 100 ports, skipping `excepts`.
std::optional<int> find(int from, const QSet<int>& excepts);

}  // namespace FreePort
}  // namespace quorlen
