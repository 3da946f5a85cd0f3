#pragma once

#include <QDateTime>

#include <optional>

namespace quorlen {

// One of the day's choices a Today list shows: what is new, stale, waking soon, snoozed
// without a date, marked #p0 or #p1, woke today, or failed. The dates only shape which rows the
// list build admits. The task lists call it `TaskList::Pick`.
struct TaskListPick {
    // `new` is spelled `fresh`: the word is taken in C++.
    enum class Kind { fresh, stale, waking, undated, top, unsnoozed, failed };

    Kind kind = Kind::top;
    QDateTime since;                  // fresh
    std::optional<QDateTime> before;  // stale (always set) and waking
    QDateTime staleBefore;            // undated: the `stale` date
    bool sample = false;              // undated

    static TaskListPick fresh(QDateTime since)
    {
        return {Kind::fresh, std::move(since), {}, {}, false};
    }
    static TaskListPick stale(QDateTime before)
    {
        return {Kind::stale, {}, std::move(before), {}, false};
    }
    static TaskListPick waking(std::optional<QDateTime> before)
    {
        return {Kind::waking, {}, std::move(before), {}, false};
    }
    static TaskListPick undated(QDateTime stale, bool sample)
    {
        return {Kind::undated, {}, std::nullopt, std::move(stale), sample};
    }
    static TaskListPick top() { return {Kind::top, {}, std::nullopt, {}, false}; }
    static TaskListPick unsnoozed() { return {Kind::unsnoozed, {}, std::nullopt, {}, false}; }
    static TaskListPick failed() { return {Kind::failed, {}, std::nullopt, {}, false}; }

    // The same case with equal payloads.
    bool operator==(const TaskListPick& other) const
    {
        if (kind != other.kind) return false;
        switch (kind) {
            case Kind::fresh:
                return since == other.since;
            case Kind::stale:
            case Kind::waking:
                return before == other.before;
            case Kind::undated:
                return staleBefore == other.staleBefore && sample == other.sample;
            case Kind::top:
            case Kind::unsnoozed:
            case Kind::failed:
                return true;
        }
        return true;
    }
};

}  // namespace quorlen
