#pragma once

#include <QLoggingCategory>

namespace quorlen {

// The Tasks controller's log: the completion hold's trace lines.
Q_DECLARE_LOGGING_CATEGORY(lcTasks)

}  // namespace quorlen
