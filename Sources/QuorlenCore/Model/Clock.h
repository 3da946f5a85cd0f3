#pragma once

#include <QDateTime>

namespace quorlen {

// Where "now" comes from. Nothing in the core or the engine reads the wall clock directly:
// it takes a Clock, so tests can pin the moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The real clock (UTC moments).
    static const Clock& system();
};

}  // namespace quorlen
