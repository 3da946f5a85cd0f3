#include "TaskList/TaskListChangeTimes.h"

#include <algorithm>

namespace quorlen {

namespace {

bool recent(const QDateTime& at, const QDateTime& now, qint64 seconds)
{
    return at.secsTo(now) < seconds && at <= now.addSecs(60);
}

}  // namespace

TaskListChangeTimes::Changed TaskListChangeTimes::within(const Table& changed, const QDateTime& now,
                                                         qint64 seconds) const
{
    const Sorted& sorted = *m_sorted.value([&] {
        auto made = std::make_shared<Sorted>();
        made->changed = changed;
        made->valid.reserve(size_t(made->changed.size()));
        // The entries stay where they are while the kept copy of the list lives.
        made->changed.forEach([&](const RootPath& file, const QDateTime& at) {
            if (at.isValid())
                made->valid.push_back({at.toMSecsSinceEpoch(), {&file, &at}});
            else
                made->invalid.push_back({&file, &at});
        });
        std::sort(made->valid.begin(), made->valid.end(),
                  [](const Change& a, const Change& b) { return a.ms < b.ms; });
        return std::shared_ptr<const Sorted>(std::move(made));
    });

    Changed result;
    if (!now.isValid() || seconds <= 0 || !sorted.changed.isSharedWith(changed)) {
        changed.forEach([&](const RootPath& file, const QDateTime& at) {
            if (recent(at, now, seconds)) result.insert(file, at);
        });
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
    const auto from = size_t(first - sorted.valid.begin());
    const auto to = size_t(last - sorted.valid.begin());
    // Entries without a valid time are judged each time; without any, the same stretch of
    // the sorted list is the same answer.
    const bool memo = sorted.invalid.empty();
    if (memo) {
        std::lock_guard lock(m_answerLock);
        if (m_answer && m_answer->first == from && m_answer->last == to) return m_answer->changed;
    }
    result.reserve(qsizetype(to - from));
    for (auto change = first; change != last; ++change)
        result.insert(*change->entry.file, *change->entry.at);
    for (const Entry& entry : sorted.invalid)
        if (recent(*entry.at, now, seconds)) result.insert(*entry.file, *entry.at);
    if (memo) {
        std::lock_guard lock(m_answerLock);
        m_answer = Answer{from, to, result};
    }
    return result;
}

}  // namespace quorlen
