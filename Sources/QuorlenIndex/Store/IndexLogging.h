#pragma once

#include <QLoggingCategory>

namespace quorlen {

// The index module's diagnostics ("quorlen.index"): SQLite calls that fail where no caller can
// be told (closing, finalizing, rolling back while unwinding) and stored rows that are passed
// over. Debug lines are off unless switched on with QT_LOGGING_RULES="quorlen.index.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcIndex)

}  // namespace quorlen
