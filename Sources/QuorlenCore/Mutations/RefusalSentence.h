#pragma once

#include <QString>
#include <QStringView>

namespace quorlen {

// The sentences task edits refuse with. Users read them word for word, so each lives here once.
namespace RefusalSentence {

inline constexpr QStringView alreadyDone = u"Already done.";
inline constexpr QStringView alreadyOpen = u"Already open.";
inline constexpr QStringView completeChildrenOneByOne =
    u"Complete the items under this heading one by one.";
inline constexpr QStringView nothingMarksTask = u"Nothing on this line marks it as a task.";
inline constexpr QStringView doneThroughChildren =
    u"It's done because everything under it is. Reopen one of those.";
inline constexpr QStringView headingNotResolved = u"Its heading doesn't say it's resolved.";
inline constexpr QStringView doneThroughSection =
    u"It's done because of the section it's in. Move it to reopen it.";
inline constexpr QStringView noPriority = u"It has no priority.";
inline constexpr QStringView priorityFromHeading = u"Its priority comes from its heading.";
inline constexpr QStringView headingSnoozed = u"Its heading is snoozed.";
inline constexpr QStringView alreadySnoozed = u"Already snoozed.";
inline constexpr QStringView notSnoozed = u"It isn't snoozed.";
inline constexpr QStringView notFocus = u"It isn't the focus.";
inline constexpr QStringView focusFromHeading = u"Its focus comes from its heading.";
inline constexpr QStringView notIdea = u"It isn't an idea.";
inline constexpr QStringView notTest = u"It isn't a test in a test file.";
inline constexpr QStringView testNotRun = u"Not run yet.";
inline constexpr QStringView testPassed = u"Already passed.";
inline constexpr QStringView testFailed = u"Already failed.";
inline constexpr QStringView notBlock = u"It isn't a block.";
inline constexpr QStringView noPattern = u"Its format has no pattern.";
inline constexpr QStringView noDoneMark = u"Its format has no one-character done mark to change.";
inline constexpr QStringView notTriageItem = u"It isn't a triage item.";
inline constexpr QStringView alreadyFocus = u"Already the focus.";

// "Already #p1." for the tag name "p1".
QString alreadyPriority(QStringView tagName);
// "Already snoozed until 2025-03-07." for the day's text.
QString alreadySnoozedUntil(QStringView day);
// "Its focus comes from its heading, Launch." for the section "Launch".
QString focusFromSection(QStringView section);

}  // namespace RefusalSentence
}  // namespace quorlen
