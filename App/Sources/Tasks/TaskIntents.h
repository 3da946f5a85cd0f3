#pragma once

#include "Model/Anchor.h"
#include "Model/SnoozeDay.h"
#include "Model/TriageChoice.h"
#include "Mutations/Mutation.h"
#include "Mutations/NewTaskPlacement.h"
#include "Panel/PanelState.h"
#include "Paths/RootPath.h"
#include "Rows/HeadingAction.h"
#include "Rows/RefusalText.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/TestFolderSuggestion.h"
#include "TaskList/FailedTests.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/ListKey.h"
#include "Tasks/TasksBlock.h"
#include "Tasks/TasksDrafts.h"
#include "Tasks/TodaySquash.h"
#include "Writer/InterruptedWrite.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// What the rows and cards of the task lists do, as one surface: they call these and read the
// state they draw through `TasksState`, never the controller itself. The app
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

    // Writes, copies and pages.
    // Writes one item's change under a title.
    virtual void write(const QString& title, const IndexedItem& item, const Mutation& mutation) = 0;
    virtual void copy(const QString& text, const std::optional<RootPath>& project) = 0;
    // Copies the open ones of the items as a group under the title.
    virtual void copyOpen(const QString& title, const std::vector<IndexedItem>& items,
                          const std::optional<RootPath>& project) = 0;
    virtual void showPage(const RootPath& project) = 0;
    // The focus card: skipping, bringing forward, peeking along the queue and its open state.
    virtual void skip(const IndexedItem& item) = 0;
    virtual void bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead) = 0;
    virtual void stepFocus(int by, const TaskList& list) = 0;
    virtual void tickBox(const IndexedItem& row, const TaskList* list) = 0;
    // Keeps the list's rows where they are while the flipped one is ticked in place.
    virtual void holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped) = 0;
    virtual void finishFocus(const IndexedItem& item, const TaskList& list) = 0;
    virtual void openDetail(const IndexedItem& item, PanelState& state) = 0;
    virtual void toggleCard() = 0;
    // A focus card or offer came onto the page (or went).
    virtual void cardShown(bool shown) = 0;
    // The offer of what follows a finished focus.
    virtual void takeOffer(const TaskList& list) = 0;
    virtual void declineOffer(const TaskList& list) = 0;
    virtual void answerOffer(const TaskList& list) = 0;
    // A list key on the list; whether it did anything.
    virtual bool press(ListKey key, const TaskList& list) = 0;
    // The add-task row: closing it, and adding its line (none when added, else the text to show).
    virtual void closeAdding() = 0;
    virtual QFuture<std::optional<RefusalText>> addTask(
        const QString& line, const RootPath& file,
        const std::optional<NewTask::Placement>& placement, const std::optional<QString>& named,
        bool creating) = 0;

    // Group and section headings: focusing a project or block, adding, renaming and folds.
    virtual void focusBlock(const TasksBlock& block, const QString& from,
                            const std::optional<IndexedItem>& behind) = 0;
    virtual void unfocusProject(const RootPath& project) = 0;
    virtual void unfocusP0s() = 0;
    virtual void toggleAdding(const TaskList::Group& group) = 0;
    virtual void startAdding(const TaskList::Group& group) = 0;
    virtual void addHere(const TaskList::Group& group, const TaskList::Section& section,
                         const std::optional<QString>& phase) = 0;
    // Closes the add-task row and opens the project's rename card in its group.
    virtual void rename(const RootPath& project) = 0;
    virtual void squash(const std::vector<IndexedItem>& items) = 0;
    virtual void togglePlanFold(const RootPath& plan) = 0;
    virtual void togglePhase(qsizetype index, const TaskList::Section& plan) = 0;
    virtual void openRound(const RootPath& file) = 0;
    virtual void openPhaseSquash(qsizetype index, const TaskList::Section& plan) = 0;
    // The focus entries a heading's menu offers.
    virtual std::vector<HeadingAction> blockActions(const TaskList::Section& section,
                                                    const TaskList::Group& group) = 0;
    virtual std::vector<HeadingAction> phaseActions(qsizetype index,
                                                    const TaskList::Section& section,
                                                    const TaskList::Group& group) = 0;
    // The focus detail.
    virtual void setDetailMetaOpen(bool open) = 0;
    // Ticks the row where it stands; `write` replaces the plain toggle, `after` follows it.
    virtual void tickInPlace(const IndexedItem& item, std::function<void()> write,
                             std::function<void()> after) = 0;
    virtual void closeDetail() = 0;

    // The selection and the rows' own menus.
    virtual void select(const IndexedItem& item, const TaskList::Group& group,
                        const TaskList& list) = 0;
    // Shows the row where it is tracked, in the project's scope, selected.
    virtual void goTo(const IndexedItem& item, const RootPath& project) = 0;
    virtual void toggleSnooze(const IndexedItem& item) = 0;
    // Clears the shown refusal and its retry.
    virtual void cancelPicker() = 0;
    // The pointer is over the list: the files being edited stay as they are until it leaves.
    virtual void setPointerInList(bool inList) = 0;

    // The Today blocks: the stale, failed, finished and snoozed rows as a whole.
    virtual void snoozeAll(const std::vector<IndexedItem>& items,
                           const std::optional<SnoozeDay>& until) = 0;
    virtual void squashStale(const std::vector<IndexedItem>& items) = 0;
    virtual void focusFailed(const std::vector<IndexedItem>& items) = 0;
    virtual void squashToday(const std::vector<IndexedItem>& items, TodaySquash::Copies& clipboard,
                             const std::optional<TodaySquash::Draft>& draft,
                             const std::optional<RootPath>& scope) = 0;

    // The folds of the list.
    virtual void toggleMore(const QString& group) = 0;
    virtual void setQuietOpen(bool open) = 0;
    virtual void setFoldOpen(bool open) = 0;
};

}  // namespace quorlen
