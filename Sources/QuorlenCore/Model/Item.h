#pragma once

#include "Model/Anchor.h"
#include "Model/BoxedOptional.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/ItemForm.h"
#include "Model/ItemKind.h"
#include "Model/ItemSource.h"
#include "Model/ItemStatus.h"
#include "Model/SnoozeDay.h"
#include "Model/TestState.h"
#include "Tags/Priority.h"
#include "Tags/Tag.h"
#include "Text/TextLines.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlen {

// One task-like thing found in a file: a task, idea, principle, bug or triage line, a tagged
// heading, or a line of a custom pattern. Readers fill the fields (an aggregate: build one with
// designated initialisers; every field has an initialiser, so any may be left out); the members
// below derive what lists and rows show.
struct Item {
    QString path{};      // "/"-separated, as the reader was given it
    qsizetype line = 0;  // 0-based line index in the file
    QString text{};      // the whole line as written, without its terminator
    // The kinds, status, source and form are one byte each and side by side: a snapshot holds
    // very many items.
    ItemKind kind = ItemKind::todo;
    ItemStatus status = ItemStatus::open;
    ItemSource source{};
    ItemForm form = ItemForm::line;
    std::vector<Tag> tags{};           // on the item's own line, in order
    std::vector<Tag> inheritedTags{};  // from the file and the headings above it
    std::optional<QString> section{};  // label of the heading the item stands under
    std::vector<qsizetype> childLines{};
    // Only header reports record a block and only custom line patterns capture a text: boxed,
    // so that the many items without them carry a pointer each rather than room for them.
    BoxedOptional<LineRange> block{};  // the lines the item's block spans, when recorded
    Anchor anchor{};
    BoxedOptional<QString> patternText{};  // what a custom line pattern captured

    qsizetype lineNumber() const { return line + 1; }
    bool isDone() const { return status == ItemStatus::done; }

    // The priority on the item's own line; only without one, the inherited priority.
    std::optional<Priority> priority() const;
    // The most urgent priority among the tags; none when no tag is a priority.
    static std::optional<Priority> priority(const std::vector<Tag>& tags);

    // Some own or inherited tag is #focus.
    bool isFocus() const;

    // Set only for a checkbox item of a test file (TESTING.md, TESTS.md, TEST.md): fail for an own
    // #fail tag or a "[!]" box, else pass when done and notRun when open.
    std::optional<TestState> testState() const;

    // The first own snooze tag; without one, the first inherited snooze tag.
    std::optional<Tag> snoozeTag() const;
    // The day the snooze tag carries, when it carries one.
    std::optional<SnoozeDay> snoozeDay() const;
    // Snoozed while `moment` is earlier than the start of the wake day in `calendar`; snoozed
    // for good when the snooze tag carries no day or a mistyped one.
    bool isSnoozed(const QDateTime& moment, const Calendar& calendar) const;
    bool isSnoozed(const Clock& clock, const Calendar& calendar) const;
    // At the current moment in the user's current calendar.
    bool isSnoozed() const;
    // The snooze tag's day is the calendar day of `moment`.
    bool wakesToday(const QDateTime& moment, const Calendar& calendar) const;

    // `priority()`, `isFocus()` and `isSnoozed(moment, calendar)` at once, each tag's role read
    // once for all three: what an item's stored row carries beside its payload.
    struct TagFacts {
        std::optional<Priority> priority;
        bool focus = false;
        bool snoozed = false;
        bool operator==(const TagFacts&) const = default;
    };
    TagFacts tagFacts(const QDateTime& moment, const Calendar& calendar) const;

    // The @-handles of the line in order, each once (the first spelling of handles that differ
    // only in letter case).
    QStringList mentions() const;
    // Lower-cased names of the own and inherited category tags, each once, in order.
    QStringList categoryTags() const;

    // The text shown for the item.
    QString displayText() const;
    // The tasks written inside brackets on the line ("(#todo send minutes)"), joined with
    // " · "; the display text when there are none.
    QString taskText() const;

    bool operator==(const Item&) const = default;
};

}  // namespace quorlen
