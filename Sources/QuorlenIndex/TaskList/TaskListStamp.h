#pragma once

#include "Model/SnoozeDay.h"

#include <QDateTime>

#include <optional>

namespace quorlen {

// The stamp a row shows: its age, a time, since when it is stale, the day it wakes, or that it
// was just unsnoozed. The task lists call it `TaskList::Stamp`.
struct TaskListStamp {
    enum class Kind { age, time, stale, wakes, unsnoozed };

    Kind kind = Kind::unsnoozed;
    QDateTime date;  // for age, time and stale
    SnoozeDay day;   // for wakes

    static TaskListStamp age(QDateTime date) { return {Kind::age, std::move(date), {}}; }
    static TaskListStamp time(QDateTime date) { return {Kind::time, std::move(date), {}}; }
    static TaskListStamp stale(QDateTime date) { return {Kind::stale, std::move(date), {}}; }
    static TaskListStamp wakes(SnoozeDay day) { return {Kind::wakes, {}, day}; }
    static TaskListStamp unsnoozed() { return {Kind::unsnoozed, {}, {}}; }

    bool operator==(const TaskListStamp& other) const
    {
        if (kind != other.kind) return false;
        switch (kind) {
            case Kind::age:
            case Kind::time:
            case Kind::stale:
                return date == other.date;
            case Kind::wakes:
                return day == other.day;
            case Kind::unsnoozed:
                return true;
        }
        return true;
    }
};

}  // namespace quorlen
