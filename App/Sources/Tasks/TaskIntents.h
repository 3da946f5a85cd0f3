#pragma once

#include "Model/Anchor.h"
#include "Model/TriageChoice.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/TestFolderSuggestion.h"
#include "TaskList/FailedTests.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/TasksBlock.h"
#include "Tasks/TasksDrafts.h"
#include "Writer/InterruptedWrite.h"

#include <QString>

#include <optional>

namespace quorlen {

// What the rows and cards of the task lists do, as one surface: they call these and read the
// state they draw through the parts' const access, never the controller itself. The app
// answers them from the Tasks controller; tests may answer them with a stand-in. None waits for
// a result: each outcome comes back as a change of the state the views draw.
class TaskIntents {
public:
    virtual ~TaskIntents() = default;

    // Rows.
    virtual void toggle(const IndexedItem& item) = 0;
    // Ticks the row in its home group of the list.
    virtual void finishRow(const IndexedItem& item, const TaskList::Group& home,
                           const TaskList& list) = 0;
    // Makes the item the focus, behind the current focus when there is one (which asks first).
    virtual void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind) = 0;
    virtual void unfocus(const IndexedItem& item) = 0;
    virtual void openTriage(const IndexedItem& item) = 0;
    virtual void sortTriage(const IndexedItem& item, TriageChoice choice) = 0;
    // Opens (a key) or closes (none) the snooze date picker of a row.
    virtual void setPickingSnoozeDate(const std::optional<TaskListKey>& key) = 0;
    // Opens a file in its editor, at a line counted from 1 when given.
    virtual void open(const RootPath& file, std::optional<qsizetype> line = std::nullopt,
                      const std::optional<Anchor>& anchor = std::nullopt) = 0;

    // The questions a focus asks when another one leads.
    virtual void focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead) = 0;
    virtual void focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind) = 0;
    virtual void focusBlockNow(const TasksBlock& block,
                               const std::optional<IndexedItem>& ahead) = 0;
    virtual void focusBlockNext(const TasksBlock& block,
                                const std::optional<IndexedItem>& behind) = 0;
    virtual void cancelFocus() = 0;
    // Ticks every open task of a focus block, and ends the focus; or leaves the question.
    virtual void tickAll(const IndexedItem& row) = 0;
    virtual void cancelTickAll() = 0;
    virtual void focusTests(const FailedTests& tests) = 0;
    // The focus prompt whose task is being picked; none stops picking.
    virtual void setPicking(const std::optional<QString>& prompt) = 0;
    // Puts the focus prompt away for today.
    virtual void putAway(const QString& prompt) = 0;
    // Takes the refusal off its row, as starting a focus pick does.
    virtual void clearRefusal() = 0;

    // Drafts edited in place: each edit replaces the whole draft, none closes it.
    virtual void setRound(const std::optional<RoundDraft>& draft) = 0;
    virtual void confirmRound() = 0;
    virtual void setSquashing(const std::optional<PhaseSquashDraft>& draft) = 0;
    virtual void confirmPhaseSquash() = 0;

    // Cards.
    // The unsnoozed note's "Snooze it again".
    virtual void undoUnsnooze() = 0;
    // `overwriteLaterEdits`: the user confirmed restoring over bytes that are neither version.
    virtual void resolveInterrupted(const InterruptedWrite& write, bool restore,
                                    bool overwriteLaterEdits) = 0;
    virtual void dismissTestFolders(const RootPath& project) = 0;
    virtual void ignore(const TestFolderSuggestion& suggestion) = 0;
};

}  // namespace quorlen
