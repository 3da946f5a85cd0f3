#pragma once

#include "Tags/Tag.h"
#include "Text/TextLines.h"

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// Posts keep tasks in HTML comments so the published page does not show them. Completing such a
// task takes it out of its comment (and the comment too when nothing else is left in it) rather
// than leaving a ticked task hidden in the page.
namespace CommentTask {

// The tags that make a line a task: todo, todone, idea, principle, bug and triage tags. A
// comment on a task's line is the task only when it holds one of these, so a comment that merely
// carries, say, a priority is never taken for the task.
std::vector<Tag> taskTags(std::span<const Tag> tags);

// The lines with the task on `line` taken out of its comment, or none when the task is not inside
// an HTML comment. `taskTags` are the task's own task tags on that line (see taskTags()); a
// comment on the task's own line is removed only when one of them lies inside it. `line` must
// lie within the file.
std::optional<TextLines> removing(qsizetype line, const TextLines& lines,
                                  std::span<const Tag> taskTags);

}  // namespace CommentTask
}  // namespace quorlen
