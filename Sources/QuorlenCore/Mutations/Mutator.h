#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/MarkdownLine.h"
#include "Model/Anchor.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Item.h"
#include "Model/SnoozeDay.h"
#include "Model/TestState.h"
#include "Mutations/Edit.h"
#include "Mutations/Mutation.h"
#include "Mutations/Refusal.h"
#include "Parsers/TaskFormat.h"
#include "Tags/Priority.h"
#include "Text/TextLines.h"

#include <QString>
#include <QStringView>

#include <expected>
#include <optional>
#include <span>

namespace quorlen {

// Turns one request to change one task into the new text of its file, or a refusal that says
// why not. It re-parses the file with the readers the index uses, so it always edits what the
// file says now. An edit that refuses changes nothing. Snooze and unsnooze ask whether the item is
// snoozed at the clock's moment in the calendar.
namespace Mutator {

using Result = std::expected<Edit, Refusal>;

// Re-parses the text, re-finds the item by its anchor and applies the mutation. The format comes
// from the anchor's path and the custom formats; a write never treats a well-known file as
// switched off.
Result apply(const Mutation& mutation, const Anchor& anchor, QStringView text,
             std::span<const TaskFormat> formats, const Clock& clock = Clock::system(),
             const Calendar& calendar = Calendar::current());

// The same for the first item that starts on a 0-based line; `missing` when none does.
Result apply(const Mutation& mutation, qsizetype line, const QString& path, QStringView text,
             std::span<const TaskFormat> formats, const Clock& clock = Clock::system(),
             const Calendar& calendar = Calendar::current());

// Applies the mutation to an item already found in the file's lines and document.
Result apply(const Mutation& mutation, const Item& item, const TextLines& lines,
             const MarkdownDocument& document, const TaskFormat& format,
             const Clock& clock = Clock::system(), const Calendar& calendar = Calendar::current());

// The new text of the item's line (without terminator), or the refusal the user sees.
using LineResult = std::expected<QString, Refusal>;

// The edits of one task line. Each takes the found item and its line (body region) as the file
// holds it now; none changes anything when it refuses.

// Ticks a box, renames #todo to #todone, strikes the line through or marks a heading resolved.
LineResult complete(const Item& item, const MarkdownLine& line);
// Undoes what complete did.
LineResult reopen(const Item& item, const MarkdownLine& line);
// Gives the line this priority tag; none takes the line's priority tags away.
LineResult setPriority(std::optional<Priority> priority, const Item& item,
                       const MarkdownLine& line);
// Tags the line #snooze, or #snooze/YYYY-MM-DD for a day. Whether the item is snoozed now is
// asked at the clock's moment in the calendar.
LineResult snooze(const Item& item, const MarkdownLine& line, std::optional<SnoozeDay> until,
                  const Clock& clock = Clock::system(),
                  const Calendar& calendar = Calendar::current());
// Takes the line's snooze tags away while they still hold the item snoozed.
LineResult unsnooze(const Item& item, const MarkdownLine& line,
                    const Clock& clock = Clock::system(),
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
