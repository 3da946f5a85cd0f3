/*
 * Defines the rows' logging category, with debug messages off by default.
 */
#include "Rows/RowsLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcRows, "quorlen.rows", QtInfoMsg)

}  // namespace quorlen
