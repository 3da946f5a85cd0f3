/*
 * Supplies the system's current time in UTC through one shared object, made on first use.
 */
#include "Clock.h"

namespace quorlen {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

}  // namespace quorlen
