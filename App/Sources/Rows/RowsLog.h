#pragma once

#include <QLoggingCategory>

namespace quorlen {

// The log of the shared rows: write refusals that no rule explains.
Q_DECLARE_LOGGING_CATEGORY(lcRows)

}  // namespace quorlen
