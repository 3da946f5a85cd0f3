/*
 * Reads an item's tags in one pass and stores the answers as plain flags and numbers. Own and
 * inherited tags are tallied apart for priority and snooze, so that an inherited one counts only
 * where the item has no own tag of that sort. The remaining facts are copied from the item and its
 * index entry, with dates reduced to milliseconds.
 */
#include "TaskList/TaskListItemFacts.h"

#include "Tags/Tag.h"
#include "Tags/TagRole.h"

namespace quorlen {

TaskListItemFacts TaskListItemFacts::of(const IndexedItem& indexed)
{
    const Item& item = indexed.item;
    TaskListItemFacts facts;
    // Each tag's role once, in the order the item's members read them: own tags, then
    // inherited ones.
    std::optional<Priority> ownPriority;
    std::optional<Priority> inheritedPriority;
    const Tag* snoozeTag = nullptr;
    const Tag* inheritedSnooze = nullptr;
    const auto visit = [&](const Tag& tag, bool own) {
        const TagRole role = tag.role();
        std::optional<Priority>& best = own ? ownPriority : inheritedPriority;
        if (const std::optional<Priority> priority = role.priority())
            if (!best || *priority < *best) best = priority;
        switch (role.kind()) {
            case TagRole::Kind::focus:
                facts.focus = true;
                if (own) facts.ownFocus = true;
                break;
            case TagRole::Kind::snooze: {
                const Tag*& first = own ? snoozeTag : inheritedSnooze;
                // The first snooze tag of its group wins, whatever day a later one names. The
                // pointer stays good because the tags live in the item, which outlasts this call.
                if (!first) first = &tag;
                break;
            }
            case TagRole::Kind::category: {
                const QString name = tag.name();
                // A category that is both own and inherited is listed once, at its own tag's
                // place.
                if (!facts.category.contains(name)) facts.category.append(name);
                break;
            }
            default:
                break;
        }
    };
    for (const Tag& tag : item.tags) visit(tag, true);
    for (const Tag& tag : item.inheritedTags) visit(tag, false);

    // An own priority beats an inherited one even when that is smaller: own 2 and 1 with an
    // inherited 0 give 1. With neither, the rank is 5.
    const std::optional<Priority> priority = ownPriority ? ownPriority : inheritedPriority;
    facts.priority = priority ? priority->toRaw() : 5;
    facts.test = item.testState();
    if (const Tag* tag = snoozeTag ? snoozeTag : inheritedSnooze) {
        const std::optional<SnoozeDay> day = SnoozeDay::fromTag(*tag);
        // A snooze tag that yields no day has no end, and `wakes` then keeps its default.
        facts.snooze = day ? Snooze::until : Snooze::always;
        if (day) facts.wakes = *day;
    }
    facts.line = std::uint32_t(item.line);
    facts.kind = item.kind;
    facts.idea = item.kind == ItemKind::idea;
    facts.taskOrBug = item.kind == ItemKind::todo || item.kind == ItemKind::bug;
    facts.done = item.isDone();
    facts.openSince = indexed.openSince.has_value();
    facts.staleSquashed = indexed.staleSquashed;
    facts.doneBeforeFirstRead = indexed.doneBeforeFirstRead;
    facts.taggedHeading = item.source.kind == ItemSource::Kind::taggedHeading;
    facts.sectionChild = item.source.kind == ItemSource::Kind::sectionChild;
    facts.inSection = item.section.has_value();
    // An absent and an invalid date both leave the number 0 and its flag false. The `has_value`
    // facts tell them apart: `openSince` true with `openSinceValid` false means a date that is
    // there but invalid.
    const auto number = [](const OptionalDateTime& date, bool& valid, qint64& ms) {
        if (!date || !date->isValid()) return;
        valid = true;
        ms = date->toMSecsSinceEpoch();
    };
    number(indexed.openSince, facts.openSinceValid, facts.openSinceNumber);
    number(indexed.doneSince, facts.doneSinceValid, facts.doneSinceNumber);
    facts.squashed = indexed.squashed;
    facts.doneSince = indexed.doneSince.has_value();
    facts.seenSince = indexed.seenSince.has_value();
    number(indexed.seenSince, facts.seenSinceValid, facts.seenSinceNumber);
    return facts;
}

}  // namespace quorlen
