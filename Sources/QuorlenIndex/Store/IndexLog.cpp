/*
 * Defines lcIndex so that messages below critical are dropped by default.
 */
#include "Store/IndexLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcIndex, "quorlen.index", QtCriticalMsg)

}  // namespace quorlen
