#pragma once

#include "Model/Calendar.h"
#include "TaskList/TaskListKey.h"
#include "Text/JsonValue.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// What the user did with the Today focus, remembered from one day to the next: prompts put
// away, the task that leads and the one before it, when each focus was first seen, tasks
// queued behind others and tasks skipped for the day. Days are texts made by `day`; they are
// only compared for equality. Stored as JSON in "focus-prompts.json", beside the settings file
// (older copies of the app kept it under the setting "focusPrompts").
struct FocusPrompts {
    // A task queued behind another (at the front without one) on a day.
    struct Placement {
        TaskListKey key;
        std::optional<TaskListKey> behind;
        QString day;

        bool operator==(const Placement&) const = default;
    };

    // A task skipped on a day.
    struct Skip {
        TaskListKey key;
        QString day;

        bool operator==(const Skip&) const = default;
    };

    QHash<QString, QString> done;  // prompt id to the day it was put away
    std::optional<TaskListKey> lead;
    std::optional<QString> leadDay;
    std::optional<TaskListKey> previous;
    // The day each focus key was first seen; empty for keys already there when the map was
    // first filled.
    std::optional<QHash<TaskListKey, QString>> firstSeen;
    std::optional<std::vector<Placement>> placements;  // oldest first
    std::optional<std::vector<Skip>> skips;            // oldest first

    // "YYYY-MM-DD" of the moment's day in the calendar.
    static QString day(const QDateTime& moment, const Calendar& calendar);

    // Whether the prompt still asks on the day: it was not put away on that day.
    bool asks(const QString& prompt, const QString& on) const;
    // Puts the prompt away for the day, forgetting prompts put away on other days.
    void putAway(const QString& prompt, const QString& on);
    void reopen(const QString& prompt);

    // Records the leading task; the first recording of a day keeps the old lead as `previous`.
    void led(const TaskListKey& by, const QString& on);
    // The lead carried over from before the day.
    std::optional<TaskListKey> carried(const QString& on) const;

    // Records the keys on view: first-seen days for new keys (none on the very first call),
    // old placements of keys no longer seen and skips of other days dropped. Returns the keys
    // first seen on the day.
    QSet<TaskListKey> saw(const QSet<TaskListKey>& keys, const QString& on);
    std::optional<QString> firstSeenDay(const TaskListKey& key) const;
    // A chosen focus counts as first seen on the day it was chosen.
    void chose(const TaskListKey& key, const QString& on);

    // Queues the key behind another (at the front without one), replacing its earlier
    // placement.
    void place(const TaskListKey& key, const std::optional<TaskListKey>& behind, const QString& on);
    std::vector<Placement> queue() const;

    // Skips the key for the day (once, at the end), forgetting skips of other days.
    void skip(const TaskListKey& key, const QString& on);
    void unskip(const TaskListKey& key);
    std::vector<TaskListKey> skipped(const QString& on) const;

    // {"done": {...}, "firstSeen": [key, day, ...], "lead": key, "leadDay": ...,
    //  "placements": [...], "previous": key, "skips": [...]}; absent fields are left out.
    JsonValue toJson() const;
    // "done" is required; every other member may be missing or null.
    static std::expected<FocusPrompts, QString> fromJson(const JsonValue& json);

    bool operator==(const FocusPrompts&) const = default;
};

}  // namespace quorlen
