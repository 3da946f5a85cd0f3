#pragma once

namespace quorlen {
namespace HugoServer {

// Whether a failed Hugo run lies with the command (not found, not runnable, a flag the tool
// does not know) or with the site (the tool ran and the build failed).
enum class Failure { command, site };

}  // namespace HugoServer
}  // namespace quorlen
