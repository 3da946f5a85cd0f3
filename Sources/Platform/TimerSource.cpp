#include "TimerSource.h"

#include <QTimer>

namespace quorlen {

namespace {

class TimerPending final : public TimerSource::Pending {
public:
    TimerPending(std::chrono::milliseconds delay, std::function<void()> action)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The action may drop this handle, so the timer is not touched after it runs.
        QObject::connect(&m_timer, &QTimer::timeout, [action = std::move(action)] { action(); });
        m_timer.start(delay);
    }

private:
    QTimer m_timer;
};

}  // namespace

std::unique_ptr<TimerSource::Pending> EventLoopTimers::after(std::chrono::milliseconds delay,
                                                             std::function<void()> action)
{
    return std::make_unique<TimerPending>(delay, std::move(action));
}

}  // namespace quorlen
