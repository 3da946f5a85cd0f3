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

// A clock that says whatever moment it was set to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(QDateTime moment) { moment_ = std::move(moment); }
    void advance(qint64 seconds) { moment_ = moment_.addSecs(seconds); }

private:
    QDateTime moment_;
};

}  // namespace quorlen
