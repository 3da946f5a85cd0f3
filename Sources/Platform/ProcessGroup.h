#pragma once

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <expected>

namespace quorlen {

// A child started in a process group of its own (its group id is its process id), so that
// stopping it also stops whatever it started.
namespace ProcessGroup {

// Sends the signal to every process in the group the leader heads. Refuses a leader id that
// is not a real child's (0 and 1 would signal our own group or every process we may signal);
// otherwise the system's description of a failed kill.
std::expected<void, QString> signal(qint64 leader, int signalNumber = SIGKILL);

}  // namespace ProcessGroup
}  // namespace quorlen
