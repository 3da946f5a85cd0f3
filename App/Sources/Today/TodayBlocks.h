#pragma once

#include "Cards/Choice.h"
#include "Panel/Palette.h"
#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksRow.h"
#include "Tasks/TodaySquash.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class Clock;
class PanelState;
class Preferences;

// The blocks that stand in for the Today page's group lines under the show choices "drafts",
// "stale", "snoozed" and "new" (and the Tasks tab's snoozed choice): short stacks of parts,
// each a head line followed by the lines of one part of the list, with an empty note when
// there is nothing. They keep no state of their own; every action goes to the Tasks
// controller. Filled again for newer inputs, a stack keeps the parts whose inputs did not
// change and draws newer lists into its group lines: a change redraws the block it changed.
struct TodayBlocks {
    using SharedList = std::shared_ptr<const TaskList>;

    // The clipboard history's side of the stale block, present only with a clipboard.
    struct Copies {
        TodaySquash::Copies* history = nullptr;
        // How many copies of the scope squashing would clear.
        std::function<qsizetype(const std::optional<RootPath>& scope)> oldCopies;
    };

    struct Context {
        PanelState& state;
        TasksHandle tasks;
        Preferences& preferences;
        const Clock& clock;
        std::optional<RootPath> within;  // the project picked on Today
        bool searching = false;          // the search query is not empty
        std::optional<Copies> clipboard = std::nullopt;
        // The page's group lines of a list, with its line limit and growth.
        std::function<QWidget*(const SharedList& list, const TaskList::Scope& scope,
                               const std::optional<TasksRow>& selection, QWidget* parent)>
            groupLines = {};
        // Draws a newer part into group lines made before, keeping the rows that did not
        // change; false when they must be made anew.
        std::function<bool(QWidget* lines, const SharedList& list, const TaskList::Scope& scope,
                           const std::optional<TasksRow>& selection)>
            relist = {};
        // The pieces the page's other parts make; each may be empty. A head: title, reason,
        // actions, symbol, tint and the action of the title's link (none: no link).
        std::function<QWidget*(const QString& title, const std::optional<QString>& why,
                               std::vector<Choice> actions, const std::optional<QString>& symbol,
                               Palette::Name tint, std::function<void()> open, QWidget* parent)>
            head = {};
        std::function<QWidget*(const QString& text, QWidget* parent)> emptyNote = {};
        std::function<QWidget*(const QString& text, QWidget* parent)> unsnoozedLine = {};
        // The draft in progress Today shows, for the squash to put away; none without one.
        std::function<std::optional<TodaySquash::Draft>()> draft = {};
        // The cards of the unfinished writing in scope, changed before `before` when given
        // (the stale blocks' cut); null when there is none.
        std::function<QWidget*(const std::optional<QDateTime>& before, QWidget* parent)> drafts =
            {};
    };

    static QWidget* todayDrafts(const Context& context, QWidget* parent);
    static QWidget* staleBlocks(const Context& context, const SharedList& list,
                                const TaskList::Scope& scope,
                                const std::optional<TasksRow>& selection, QWidget* parent);
    static QWidget* snoozedBlocks(const Context& context, const SharedList& list,
                                  const TaskList::Scope& scope,
                                  const std::optional<TasksRow>& selection, QWidget* parent);
    static QWidget* newBlocks(const Context& context, const SharedList& list,
                              const TaskList::Scope& scope,
                              const std::optional<TasksRow>& selection, QWidget* parent);

    // Fills blocks made by one of the three above again for newer inputs, keeping what did not
    // change; false when `blocks` is none of theirs.
    static bool refill(QWidget* blocks, const Context& context, const SharedList& list,
                       const TaskList::Scope& scope, const std::optional<TasksRow>& selection);

    // "over <n> days".
    static QString staleReason(int days);
    // "<n> done task(s)" and "<n> old cop(y/ies)", the ones not zero, joined by ", ".
    static QString finishedReason(qsizetype rows, qsizetype copies);
};

}  // namespace quorlen
