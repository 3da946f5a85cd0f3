/*
 * Works out from an item's stored fields what lists and rows show: urgency, focus, snoozing, test
 * outcome, mentions, categories and the text itself. Nothing is cached, so each call reads the
 * tags and the line afresh. For priority and snoozing the item's own tags win and inherited ones
 * are only a fallback, while focus and categories draw on both lists. tagFacts repeats three of
 * these answers in a single pass and has to be changed together with the separate methods.
 */
#include "Item.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownLine.h"
#include "Model/WellKnownFile.h"
#include "Tags/MentionExtractor.h"
#include "Text/Unicode.h"

#include <QSet>

#include <algorithm>

namespace quorlen {

namespace {

bool hasRole(const Tag& tag, TagRole::Kind kind)
{
    return tag.role().kind() == kind;
}

// Own tags come before inherited ones; categoryTags relies on this for the order of its result.
template <typename Visit>
void forEachTag(const Item& item, Visit&& visit)
{
    for (const Tag& tag : item.tags) visit(tag);
    for (const Tag& tag : item.inheritedTags) visit(tag);
}

// Whether a snooze tag hides its item at `moment`. The bare words (snooze, snoozed, future) and
// a mistyped day both hide it for good: better hidden than shown on the wrong day.
bool snoozes(const Tag& tag, const QDateTime& moment, const Calendar& calendar)
{
    const auto day = SnoozeDay::fromTag(tag);
    // The comparison is strict, so the item shows again from the very first instant of its wake
    // day.
    return !day || moment < day->start(calendar);
}

std::optional<Tag> firstSnoozeTag(const std::vector<Tag>& tags)
{
    // First in list order, not the earliest day: a later tag with a nearer day has no effect.
    for (const Tag& tag : tags) {
        if (hasRole(tag, TagRole::Kind::snooze)) return tag;
    }
    return std::nullopt;
}

char16_t partnerOf(char16_t opening)
{
    // Anything but "(" is taken for "[", so callers must pass one of these two.
    return opening == u'(' ? u')' : u']';
}

// The task written in the brackets around a todo tag: the text between the opening bracket and
// the "#", and between the tag's end and the closing bracket, white space collapsed. Empty when
// the tag stands in no bracket pair.
QString bracketedTask(QStringView text, const Tag& tag)
{
    qsizetype opening = -1;
    for (qsizetype i = tag.range.lower - 1; i >= 0; --i) {
        const char16_t u = text[i].unicode();
        if (u == u')' || u == u']') return QString();
        if (u == u'(' || u == u'[') {
            opening = i;
            break;
        }
    }
    if (opening < 0) return QString();
    const qsizetype closing =
        text.indexOf(QChar(partnerOf(text[opening].unicode())), tag.range.upper);
    if (closing < 0) return QString();
    const QString joined = text.mid(opening + 1, tag.range.lower - opening - 1).toString() + u' ' +
                           text.mid(tag.range.upper, closing - tag.range.upper).toString();
    return ItemText::collapsingWhitespace(joined);
}

}  // namespace

std::optional<Priority> Item::priority(const std::vector<Tag>& tags)
{
    std::optional<Priority> best;
    for (const Tag& tag : tags) {
        const std::optional<Priority> priority = tag.role().priority();
        // A smaller Priority is the more urgent one; on a tie the earlier stays.
        if (priority && (!best || *priority < *best)) best = priority;
    }
    return best;
}

std::optional<Priority> Item::priority() const
{
    // An own priority wins even when an inherited one is more urgent.
    if (const auto own = priority(tags)) return own;
    return priority(inheritedTags);
}

bool Item::isFocus() const
{
    const auto isFocusTag = [](const Tag& tag) { return hasRole(tag, TagRole::Kind::focus); };
    return std::ranges::any_of(tags, isFocusTag) || std::ranges::any_of(inheritedTags, isFocusTag);
}

std::optional<TestState> Item::testState() const
{
    if (form != ItemForm::checkbox || !isNamed(path, names(WellKnownFile::tests)))
        return std::nullopt;
    // A fail tag is looked for before the status, so a ticked test carrying one still fails.
    // Inherited tags are not consulted.
    for (const Tag& tag : tags) {
        if (hasRole(tag, TagRole::Kind::fail)) return TestState::fail;
    }
    // A test line written "- [!] ..." failed.
    if (const auto listItem = MarkdownLine::parseListItem(text)) {
        const auto& box = listItem->checkbox;
        if (box && box->kind == MarkdownLine::Checkbox::Kind::other && box->mark == u"!")
            return TestState::fail;
    }
    // Every status other than done counts as not run.
    return isDone() ? TestState::pass : TestState::notRun;
}

std::optional<Tag> Item::snoozeTag() const
{
    // An own snooze tag hides the inherited one even when it carries no readable day; the item is
    // then snoozed for good, whatever day the heading gives.
    if (auto own = firstSnoozeTag(tags)) return own;
    return firstSnoozeTag(inheritedTags);
}

std::optional<SnoozeDay> Item::snoozeDay() const
{
    const auto tag = snoozeTag();
    // Empty both without a snooze tag and with one whose day can't be read. Only isSnoozed tells
    // these apart, so don't use an empty day as a sign that the item is visible.
    return tag ? SnoozeDay::fromTag(*tag) : std::nullopt;
}

bool Item::isSnoozed(const QDateTime& moment, const Calendar& calendar) const
{
    const auto tag = snoozeTag();
    return tag && snoozes(*tag, moment, calendar);
}

Item::TagFacts Item::tagFacts(const QDateTime& moment, const Calendar& calendar) const
{
    TagFacts facts;
    std::optional<Priority> inherited;
    // These point into the item's own tag vectors, which stay unchanged during this const call.
    const Tag* snooze = nullptr;
    const Tag* inheritedSnooze = nullptr;
    const auto read = [&](const std::vector<Tag>& from, std::optional<Priority>& best,
                          const Tag*& firstSnooze) {
        for (const Tag& tag : from) {
            const TagRole role = tag.role();
            if (const auto priority = role.priority(); priority && (!best || *priority < *best))
                best = priority;
            // Accumulates over both lists; a plain assignment would let a later tag clear an
            // earlier focus.
            facts.focus = facts.focus || role.kind() == TagRole::Kind::focus;
            if (!firstSnooze && role.kind() == TagRole::Kind::snooze) firstSnooze = &tag;
        }
    };
    read(tags, facts.priority, snooze);
    // The inherited priority goes into its own variable: read into facts.priority, a more urgent
    // inherited one would replace the item's own.
    read(inheritedTags, inherited, inheritedSnooze);
    if (!facts.priority) facts.priority = inherited;
    const Tag* first = snooze ? snooze : inheritedSnooze;
    facts.snoozed = first && snoozes(*first, moment, calendar);
    return facts;
}

bool Item::isSnoozed(const Clock& clock, const Calendar& calendar) const
{
    return isSnoozed(clock.now(), calendar);
}

bool Item::isSnoozed() const
{
    return isSnoozed(Clock::system(), Calendar::current());
}

bool Item::wakesToday(const QDateTime& moment, const Calendar& calendar) const
{
    const auto day = snoozeDay();
    // True throughout the wake day and false on the days after it; a snooze tag without a readable
    // day never wakes.
    return day && *day == SnoozeDay::make(moment, calendar);
}

QStringList Item::mentions() const
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& handle : MentionExtractor::mentions(text)) {
        // Lower case serves only for comparing; the handle is added as it was written.
        const QString key = Unicode::lowercased(handle);
        if (!seen.contains(key)) {
            seen.insert(key);
            result.append(handle);
        }
    }
    return result;
}

QStringList Item::categoryTags() const
{
    QStringList result;
    forEachTag(*this, [&](const Tag& tag) {
        if (!hasRole(tag, TagRole::Kind::category)) return;
        const QString name = tag.name();
        // The result doubles as the record of names already met, which keeps the order of first
        // appearance.
        if (!result.contains(name)) result.append(name);
    });
    return result;
}

QString Item::displayText() const
{
    // A captured text wins over every other reading, even when it is empty.
    if (patternText) return *patternText;
    if (source.isTaskFile(TaskShape::headerReport)) {
        if (const auto heading = MarkdownLine::parseHeading(text)) return heading->text;
        return trimmingWhitespace(text);
    }
    return ItemText::display(MarkdownLine(line, text, MarkdownLine::Region::body));
}

QString Item::taskText() const
{
    QStringList tasks;
    // Own tags only: a tag's range indexes this line's text, while inherited tags were written on
    // other lines.
    for (const Tag& tag : tags) {
        if (!hasRole(tag, TagRole::Kind::todo) && !hasRole(tag, TagRole::Kind::todone)) continue;
        // bracketedTask indexes the text by this range without checking it, so a range that
        // doesn't fit the line has to be skipped first.
        if (tag.range.lower < 0 || tag.range.upper > text.size() ||
            tag.range.lower > tag.range.upper)
            continue;
        const QString task = bracketedTask(text, tag);
        if (!task.isEmpty()) tasks.append(task);
    }
    if (tasks.isEmpty()) return displayText();
    return tasks.join(QStringLiteral(" \u00B7 "));
}

}  // namespace quorlen
