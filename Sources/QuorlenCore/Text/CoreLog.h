#pragma once

#include <QLoggingCategory>

namespace quorlen {

// The core's log category, "quorlen.core": the places where input is passed over or dropped
// (a settings line that names nothing, a value naming no case, a pattern that does not compile).
// Quiet by default (debug off); turn it on with QT_LOGGING_RULES="quorlen.core.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCore)

}  // namespace quorlen
