#pragma once

#include "Model/Calendar.h"
#include "Model/SnoozeDay.h"
#include "Model/TestState.h"
#include "Snapshot/IndexedItem.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quorlen {

// What the task lists ask of one snapshot item over and over, read from its tags once per
// snapshot: every answer is the one the item's own members give.
struct TaskListItemFacts {
    enum class Snooze : quint8 { none, always, until };

    // Read for every shown row: kept together at the front.
    // The item's line, as it ranks among its file's (the low bits of its place: see
    // TaskListFileIndex::place). Where the file is listed is no fact of the item: it is kept
    // per file, so that files coming or going leave every other file's facts as they are.
    std::uint32_t line = 0;
    int priority = 5;  // as RowFacts::priorityRank
    ItemKind kind = ItemKind::todo;
    bool idea = false;                 // the kind is idea
    bool taskOrBug = false;            // RowFacts::isTaskOrBug
    bool done = false;                 // Item::isDone
    bool openSince = false;            // it has an `openSince`, valid or not
    bool staleSquashed = false;        // IndexedItem::staleSquashed
    bool doneBeforeFirstRead = false;  // IndexedItem::doneBeforeFirstRead
    bool taggedHeading = false;        // RowFacts::isTaggedHeading
    bool sectionChild = false;         // its source is a section child
    bool inSection = false;            // it names the section it stands in
    bool testsFile = false;            // the path names a tests file

    bool focus = false;     // Item::isFocus
    bool ownFocus = false;  // a tag on the item's own line is #focus
    std::optional<TestState> test;
    Snooze snooze = Snooze::none;
    // Read by the day's picks, so that a row's dates are weighed without reading the item.
    bool squashed = false;   // IndexedItem::squashed
    bool doneSince = false;  // it has a `doneSince`, valid or not
    bool seenSince = false;  // it has a `seenSince`, valid or not
    // Whether `openSince`, `doneSince` and `seenSince` are valid moments, each kept as a number
    // below: a flag among the others rather than a std::optional, which would take twice the
    // number's room for each of a snapshot's many items.
    bool openSinceValid = false;
    bool doneSinceValid = false;
    bool seenSinceValid = false;
    SnoozeDay wakes;       // the snooze tag's day, for `until`
    QStringList category;  // Item::categoryTags
    // The valid moments as milliseconds since the epoch; 0 for the others.
    qint64 openSinceNumber = 0;
    qint64 doneSinceNumber = 0;
    qint64 seenSinceNumber = 0;

    // `openSince`, `doneSince` and `seenSince` as numbers, when they are valid moments.
    std::optional<qint64> openSinceMs() const { return number(openSinceValid, openSinceNumber); }
    std::optional<qint64> doneSinceMs() const { return number(doneSinceValid, doneSinceNumber); }
    std::optional<qint64> seenSinceMs() const { return number(seenSinceValid, seenSinceNumber); }

    static TaskListItemFacts of(const IndexedItem& indexed);

    bool operator==(const TaskListItemFacts&) const = default;

    // Item::isSnoozed.
    bool isSnoozed(const QDateTime& moment, const Calendar& calendar) const
    {
        if (snooze == Snooze::none) return false;
        if (snooze == Snooze::always) return true;
        return moment < wakes.start(calendar);
    }
    // Item::wakesToday, given the day of the moment.
    bool wakesOn(const SnoozeDay& today) const { return snooze == Snooze::until && wakes == today; }

private:
    static std::optional<qint64> number(bool valid, qint64 ms)
    {
        return valid ? std::optional<qint64>(ms) : std::nullopt;
    }
};

}  // namespace quorlen
