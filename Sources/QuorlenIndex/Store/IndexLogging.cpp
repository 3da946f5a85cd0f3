/*
 * Defines lcIndex with warnings shown by default, debug and info hidden.
 */
#include "Store/IndexLogging.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcIndex, "quorlen.index", QtWarningMsg)

}  // namespace quorlen
