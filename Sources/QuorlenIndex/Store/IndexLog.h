#pragma once

#include <QLoggingCategory>

namespace quorlen {

// The index module's diagnostics: SQLite calls that fail where no caller can be told (closing,
// finalizing, rolling back while unwinding) and stored rows that are passed over. The category
// is quiet by default (critical messages only); turn it on with
// QT_LOGGING_RULES="quorlen.index*=true".
Q_DECLARE_LOGGING_CATEGORY(lcIndex)

}  // namespace quorlen
