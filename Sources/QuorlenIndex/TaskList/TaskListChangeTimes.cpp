#include "TaskList/TaskListChangeTimes.h"

#include <algorithm>

namespace quorlen {

namespace {

bool recent(const QDateTime& at, const QDateTime& now, qint64 seconds)
{
    return at.secsTo(now) < seconds && at <= now.addSecs(60);
}

}  // namespace

TaskListChangeTimes::Changed TaskListChangeTimes::within(const Changed& changed,
                                                         const QDateTime& now, qint64 seconds) const
{
    const Sorted& sorted = *m_sorted.value([&] {
        auto made = std::make_shared<Sorted>();
        made->changed = changed;
        made->valid.reserve(size_t(made->changed.size()));
        for (auto entry = made->changed.constBegin(); entry != made->changed.constEnd(); ++entry) {
            if (entry.value().isValid())
                made->valid.push_back({entry.value().toMSecsSinceEpoch(), entry});
            else
                made->invalid.push_back(entry);
        }
        std::sort(made->valid.begin(), made->valid.end(),
                  [](const Change& a, const Change& b) { return a.ms < b.ms; });
        return std::shared_ptr<const Sorted>(std::move(made));
    });

    Changed result;
    if (!now.isValid() || seconds <= 0 || !sorted.changed.isSharedWith(changed)) {
        for (auto entry = changed.constBegin(); entry != changed.constEnd(); ++entry)
            if (recent(entry.value(), now, seconds)) result.insert(entry.key(), entry.value());
        return result;
    }
    // The same test on numbers: fewer than `seconds` whole seconds before now, which for a
    // whole number of milliseconds is less than `seconds` * 1000 of them.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const auto first =
        std::upper_bound(sorted.valid.begin(), sorted.valid.end(), nowMs - seconds * 1000,
                         [](qint64 ms, const Change& change) { return ms < change.ms; });
    const auto last =
        std::upper_bound(first, sorted.valid.end(), nowMs + 60'000,
                         [](qint64 ms, const Change& change) { return ms < change.ms; });
    for (auto change = first; change != last; ++change)
        result.insert(change->at.key(), change->at.value());
    for (const Changed::const_iterator& entry : sorted.invalid)
        if (recent(entry.value(), now, seconds)) result.insert(entry.key(), entry.value());
    return result;
}

}  // namespace quorlen
