/*
 * Defines the one log category the platform layer's warnings go through.
 */
#include "PlatformLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcPlatform, "quorlen.platform", QtCriticalMsg)

}  // namespace quorlen
