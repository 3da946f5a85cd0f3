/*
 * Defines the logging category that the exchange code warns through.
 */
#include "Exchange/ExchangeLog.h"

namespace quorlen {

Q_LOGGING_CATEGORY(lcExchange, "quorlen.exchange")

}  // namespace quorlen
