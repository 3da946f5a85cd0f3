/*
 * Keeps the day-to-day memory of the focus and converts it to and from JSON. Nearly every step
 * compares a stored day text with the day passed in, so callers have to make both with `day`.
 * `saw` does the daily upkeep: it starts the first-seen map, which `chose` and `firstSeenDay`
 * depend on, and drops outdated placements and skips. Optional fields that were never filled stay
 * out of the JSON and come back as none, which for the first-seen map means something other than
 * empty.
 */
#include "TaskList/FocusPrompts.h"

#include "TaskList/PlainOrder.h"

#include <algorithm>

namespace quorlen {

QString FocusPrompts::day(const QDateTime& moment, const Calendar& calendar)
{
    const QDate date = calendar.day(moment);
    // All moments without a valid day share this text, so they compare as the same day; a valid 5
    // March 2024 gives "2024-03-05".
    if (!date.isValid()) return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

bool FocusPrompts::asks(const QString& prompt, const QString& on) const
{
    const auto found = done.constFind(prompt);
    // A prompt put away on another day asks again even while its old entry is still stored, since
    // only the day's own entry silences it.
    return found == done.cend() || *found != on;
}

void FocusPrompts::putAway(const QString& prompt, const QString& on)
{
    // Clearing the other days first keeps the map to the prompts of a single day, so it doesn't
    // grow over time.
    done.removeIf([&](const auto& entry) { return entry.value() != on; });
    done.insert(prompt, on);
}

void FocusPrompts::reopen(const QString& prompt)
{
    done.remove(prompt);
}

void FocusPrompts::led(const TaskListKey& by, const QString& on)
{
    // The old lead moves only when the day changes. If A led yesterday and B then C lead today,
    // `previous` stays A while `lead` goes from B to C. With no `leadDay` yet, the day counts as
    // changed.
    if (leadDay != on) {
        previous = lead;
        leadDay = on;
    }
    lead = by;
}

std::optional<TaskListKey> FocusPrompts::carried(const QString& on) const
{
    // Once something has led on the day, `lead` belongs to that day and the carried one is
    // `previous`; until then `lead` itself still dates from before.
    return leadDay == on ? previous : lead;
}

QSet<TaskListKey> FocusPrompts::saw(const QSet<TaskListKey>& keys, const QString& on)
{
    // Has to be read before the map is filled below. On the first call keys get an empty day, so
    // that everything already there is not reported as new.
    const bool first = !firstSeen.has_value();
    QHash<TaskListKey, QString> seen = firstSeen.value_or(QHash<TaskListKey, QString>());
    // Thousands of marks are shared with the record: they are copied only when one goes or
    // one comes.
    const auto gone = [&](const TaskListKey& key) { return !keys.contains(key); };
    if (std::any_of(seen.keyBegin(), seen.keyEnd(), gone))
        seen.removeIf([&](const auto& entry) { return gone(entry.key()); });
    // Keys still present keep their old day. One that left and came back was dropped above, so it
    // is dated anew.
    for (const TaskListKey& key : keys)
        if (!seen.contains(key)) seen.insert(key, first ? QString() : on);
    firstSeen = std::move(seen);

    // A placement made on the day survives even when its key is not among those seen; an older one
    // needs its key to be there.
    if (placements)
        std::erase_if(*placements, [&](const Placement& placement) {
            return !keys.contains(placement.key) && placement.day != on;
        });
    if (skips) std::erase_if(*skips, [&](const Skip& skip) { return skip.day != on; });

    // Built from the whole map and not just from the keys added in this call, so a second call on
    // the same day returns the same keys, including those dated by `chose`.
    QSet<TaskListKey> fresh;
    fresh.reserve(std::count(firstSeen->cbegin(), firstSeen->cend(), on));
    for (auto entry = firstSeen->cbegin(); entry != firstSeen->cend(); ++entry)
        if (entry.value() == on) fresh.insert(entry.key());
    return fresh;
}

std::optional<QString> FocusPrompts::firstSeenDay(const TaskListKey& key) const
{
    if (!firstSeen) return std::nullopt;
    const auto found = firstSeen->constFind(key);
    // An empty day marks a key that was there from the start, which is answered like an unknown
    // key: no day.
    if (found == firstSeen->cend() || found->isEmpty()) return std::nullopt;
    return *found;
}

void FocusPrompts::chose(const TaskListKey& key, const QString& on)
{
    // Does nothing until `saw` has made the map. Making it here would end the first-call case
    // early, and the next `saw` would then date all the other keys as new.
    if (firstSeen) firstSeen->insert(key, on);
}

void FocusPrompts::place(const TaskListKey& key, const std::optional<TaskListKey>& behind,
                         const QString& on)
{
    std::vector<Placement> list = placements.value_or(std::vector<Placement>());
    // Removing before appending leaves one placement for a key and moves it to the end, which
    // keeps the list oldest first.
    std::erase_if(list, [&](const Placement& placement) { return placement.key == key; });
    list.push_back({key, behind, on});
    placements = std::move(list);
}

std::vector<FocusPrompts::Placement> FocusPrompts::queue() const
{
    return placements.value_or(std::vector<Placement>());
}

void FocusPrompts::skip(const TaskListKey& key, const QString& on)
{
    std::vector<Skip> list = skips.value_or(std::vector<Skip>());
    std::erase_if(list, [&](const Skip& skip) { return skip.key == key || skip.day != on; });
    list.push_back({key, on});
    skips = std::move(list);
}

void FocusPrompts::unskip(const TaskListKey& key)
{
    // Removing the last skip leaves an empty list rather than none, so `toJson` still writes
    // "skips".
    if (skips) std::erase_if(*skips, [&](const Skip& skip) { return skip.key == key; });
}

std::vector<TaskListKey> FocusPrompts::skipped(const QString& on) const
{
    std::vector<TaskListKey> keys;
    if (skips)
        for (const Skip& skip : *skips)
            if (skip.day == on) keys.push_back(skip.key);
    return keys;
}

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// First-seen entries in a fixed order, so that equal records write equal text.
bool keyLess(const TaskListKey& a, const TaskListKey& b)
{
    if (a.file != b.file) return a.file < b.file;
    if (a.text != b.text) return PlainOrder::less(a.text, b.text);
    // A key without a heading sorts before one with a heading.
    if (a.heading.has_value() != b.heading.has_value()) return !a.heading.has_value();
    // Here both keys have a heading or neither does. Two without one are equal, and the result has
    // to be false for the sort to work.
    return a.heading && PlainOrder::less(*a.heading, *b.heading);
}

// The outer result tells whether reading worked and the inner one whether there was a key, so a
// missing lead isn't mistaken for a broken one.
std::expected<std::optional<TaskListKey>, QString> optionalKey(const JsonValue& value)
{
    if (value.isNull()) return std::optional<TaskListKey>();
    auto read = TaskListKey::fromJson(value);
    if (!read) return std::unexpected(read.error());
    return std::optional<TaskListKey>(std::move(*read));
}

std::unexpected<QString> unreadable()
{
    return std::unexpected(QStringLiteral("The focus prompts are unreadable."));
}

}  // namespace

JsonValue FocusPrompts::toJson() const
{
    JsonValue::Object doneObject;
    for (auto entry = done.cbegin(); entry != done.cend(); ++entry)
        doneObject.emplace(entry.key(), entry.value());
    JsonValue::Object object{{key("done"), std::move(doneObject)}};
    if (lead) object.emplace(key("lead"), lead->toJson());
    if (leadDay) object.emplace(key("leadDay"), *leadDay);
    if (previous) object.emplace(key("previous"), previous->toJson());
    if (firstSeen) {
        QList<TaskListKey> keys = firstSeen->keys();
        std::sort(keys.begin(), keys.end(), keyLess);
        JsonValue::Array pairs;
        // Keys are objects and can't be JSON member names, so the list is flat: two keys give four
        // entries, key, day, key, day.
        for (const TaskListKey& seen : keys) {
            pairs.push_back(seen.toJson());
            pairs.emplace_back(firstSeen->value(seen));
        }
        object.emplace(key("firstSeen"), std::move(pairs));
    }
    if (placements) {
        JsonValue::Array list;
        for (const Placement& placement : *placements) {
            JsonValue::Object entry{{key("key"), placement.key.toJson()},
                                    {key("day"), placement.day}};
            if (placement.behind) entry.emplace(key("behind"), placement.behind->toJson());
            list.emplace_back(std::move(entry));
        }
        object.emplace(key("placements"), std::move(list));
    }
    if (skips) {
        JsonValue::Array list;
        for (const Skip& skip : *skips)
            list.emplace_back(
                JsonValue::Object{{key("key"), skip.key.toJson()}, {key("day"), skip.day}});
        object.emplace(key("skips"), std::move(list));
    }
    return object;
}

std::expected<FocusPrompts, QString> FocusPrompts::fromJson(const JsonValue& json)
{
    // One unreadable member refuses the whole record, so the caller never gets a partly filled
    // one.
    const JsonValue::Object* doneObject = json[key("done")].object();
    if (!json.isObject() || !doneObject) return unreadable();
    FocusPrompts prompts;
    for (const auto& [prompt, day] : *doneObject) {
        const std::optional<QString> text = day.toString();
        if (!text) return unreadable();
        prompts.done.insert(prompt, *text);
    }

    auto lead = optionalKey(json[key("lead")]);
    auto previous = optionalKey(json[key("previous")]);
    if (!lead || !previous) return unreadable();
    prompts.lead = std::move(*lead);
    prompts.previous = std::move(*previous);
    const JsonValue& leadDay = json[key("leadDay")];
    if (!leadDay.isNull()) {
        prompts.leadDay = leadDay.toString();
        if (!prompts.leadDay) return unreadable();
    }

    const JsonValue& firstSeen = json[key("firstSeen")];
    if (!firstSeen.isNull()) {
        const JsonValue::Array* pairs = firstSeen.array();
        // An odd count would leave a key without its day. An empty list passes and gives an empty
        // map, so the next `saw` dates its keys instead of taking them as already there.
        if (!pairs || pairs->size() % 2 != 0) return unreadable();
        QHash<TaskListKey, QString> seen;
        for (size_t at = 0; at < pairs->size(); at += 2) {
            auto seenKey = TaskListKey::fromJson((*pairs)[at]);
            const std::optional<QString> day = (*pairs)[at + 1].toString();
            if (!seenKey || !day) return unreadable();
            // If a key is listed twice, the later day wins.
            seen.insert(std::move(*seenKey), *day);
        }
        prompts.firstSeen = std::move(seen);
    }

    const JsonValue& placements = json[key("placements")];
    if (!placements.isNull()) {
        const JsonValue::Array* list = placements.array();
        if (!list) return unreadable();
        std::vector<Placement> read;
        for (const JsonValue& entry : *list) {
            auto placed = TaskListKey::fromJson(entry[key("key")]);
            // A missing "behind" reads as none, which queues the key at the front, while one that
            // is present but malformed fails.
            auto behind = optionalKey(entry[key("behind")]);
            const std::optional<QString> day = entry[key("day")].toString();
            if (!placed || !behind || !day) return unreadable();
            read.push_back({std::move(*placed), std::move(*behind), *day});
        }
        prompts.placements = std::move(read);
    }

    const JsonValue& skips = json[key("skips")];
    if (!skips.isNull()) {
        const JsonValue::Array* list = skips.array();
        if (!list) return unreadable();
        std::vector<Skip> read;
        for (const JsonValue& entry : *list) {
            auto skipped = TaskListKey::fromJson(entry[key("key")]);
            const std::optional<QString> day = entry[key("day")].toString();
            if (!skipped || !day) return unreadable();
            read.push_back({std::move(*skipped), *day});
        }
        prompts.skips = std::move(read);
    }
    return prompts;
}

}  // namespace quorlen
