/*
 * Defines the log category, with messages from info level up enabled.
 */
#include "Text/CoreLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcCore, "quorlen.core", QtInfoMsg)

}  // namespace quorlen
