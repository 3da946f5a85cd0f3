#pragma once

#include <QElapsedTimer>
#include <QString>

#include <optional>
#include <utility>

namespace quorlen {

// Named intervals as timed debug lines in the "quorlen.timing" category, so a run with that
// category on shows how long list builds take and how long a completed row is held. Nothing is
// formatted while the category is off.
class Timing {
public:
    // Runs `body` and returns its result, timing it as `name` with `detail`.
    template <class Body>
    static auto measure(const char* name, const QString& detail, Body&& body)
    {
        Interval interval(name, detail);
        return std::forward<Body>(body)();
    }

    // Follows the Tasks controller's completion hold: each distinct hold is one interval, from
    // its start to its end or to the start of the next; the same id again changes nothing.
    void holdChanged(std::optional<qint64> id);
    std::optional<qint64> held() const { return m_held; }

    static bool enabled();

private:
    class Interval {
    public:
        Interval(const char* name, const QString& detail);
        ~Interval();
        Interval(const Interval&) = delete;
        Interval& operator=(const Interval&) = delete;

    private:
        const char* m_name;
        bool m_on;
        QElapsedTimer m_timer;
    };

    void begin();
    void end();

    std::optional<qint64> m_held;
    QElapsedTimer m_holdTimer;
};

}  // namespace quorlen
