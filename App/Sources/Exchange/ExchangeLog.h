#pragma once

#include <QLoggingCategory>

namespace quorlen {

// What goes wrong handing answers and copies to agent sessions ("quorlen.exchange").
Q_DECLARE_LOGGING_CATEGORY(lcExchange)

}  // namespace quorlen
