#pragma once

#include "Model/Clock.h"

#include <QDateTime>

namespace quorlen::support {

// A clock that says whatever moment it was set to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = std::move(moment); }
    void advance(qint64 seconds) { m_moment = m_moment.addSecs(seconds); }

private:
    QDateTime m_moment;
};

}  // namespace quorlen::support
