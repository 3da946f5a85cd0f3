#pragma once

#include "Markdown/MarkdownLine.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Item.h"
#include "Model/SnoozeDay.h"
#include "Model/TestState.h"
#include "Mutations/Refusal.h"
#include "Tags/Priority.h"

#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// Turns one request to change one task into the new text of its file, or a refusal that says
// why not.
namespace Mutator {

// The new text of the item's line (without terminator), or the refusal the user sees.
using LineResult = std::expected<QString, Refusal>;

// The edits of one task line. Each takes the found item and its line (body region) as the file
// holds it now; none changes anything when it refuses.

// Ticks a box, renames #todo to #todone, strikes the line through or marks a heading resolved.
LineResult complete(const Item& item, const MarkdownLine& line);
// Undoes what complete did.
LineResult reopen(const Item& item, const MarkdownLine& line);
// Gives the line this priority tag; none takes the line's priority tags away.
LineResult setPriority(std::optional<Priority> priority, const Item& item, const MarkdownLine& line);
// Tags the line #snooze, or #snooze/YYYY-MM-DD for a day. Whether the item is snoozed now is
// asked at the clock's moment in the calendar.
LineResult snooze(const Item& item, const MarkdownLine& line, std::optional<SnoozeDay> until,
                  const Clock& clock = Clock::system(), const Calendar& calendar = Calendar::current());
// Takes the line's snooze tags away while they still hold the item snoozed.
LineResult unsnooze(const Item& item, const MarkdownLine& line, const Clock& clock = Clock::system(),
                    const Calendar& calendar = Calendar::current());
// Takes the line's focus tags away.
LineResult unfocus(const Item& item, const MarkdownLine& line);
// Turns an idea into a task: #idea becomes #todo, or #todo is appended.
LineResult makeTask(const Item& item, const MarkdownLine& line);
// Marks a test of a test file not run, passed or failed.
LineResult setTest(TestState state, const Item& item, const MarkdownLine& line);
// The line's text with every todone tag renamed back to todo (todones to todos).
QString renamingTodone(const MarkdownLine& line);

}  // namespace Mutator
}  // namespace quorlen
