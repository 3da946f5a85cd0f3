#pragma once

#include "Model/Clock.h"

#include <QDateTime>

#include <utility>

namespace quorlen {

// The clock of one given moment, for the checks that take a clock: everything one build asks
// of it is judged at the same moment.
class MomentClock final : public Clock {
public:
    explicit MomentClock(QDateTime moment) : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};

}  // namespace quorlen
