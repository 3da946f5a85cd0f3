#pragma once

#include <QLoggingCategory>

namespace quorlen {

// Failed system calls in the platform layer are logged here. The category is quiet by
// default (critical messages only); turn it on with QT_LOGGING_RULES="quorlen.platform*=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

}  // namespace quorlen
