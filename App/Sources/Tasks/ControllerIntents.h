/*
 * Declares the TaskIntents implementation through which rows and cards reach a TasksController. A
 * caller works with the interface; its virtual call lands here and goes on to the controller or
 * one of its parts. The only field is a weak pointer, so an object of this class may outlive the
 * controller without being told of its end. The void intents give the caller no sign of whether
 * they were carried out. No answer is cached, so two equal calls ask the controller twice.
 */
#pragma once

#include "Tasks/TaskIntents.h"

#include <QPointer>

namespace quorlen {

// The forward declaration is enough for the weak pointer and the reference parameter, and spares
// files that include this one the controller's header. Code that needs the full type, such as the
// constructor's body, has to stay in the .cpp.
class TasksController;

// The rows' and cards' intents done by the Tasks controller's parts. It holds the controller
// weakly: once the controller is gone, every intent does nothing.
class ControllerIntents final : public TaskIntents {
public:
    // Explicit, so that a controller is not silently turned into intents where one is expected.
    // Ownership stays with whoever holds the controller.
    explicit ControllerIntents(TasksController& tasks);

    void toggle(const IndexedItem& item) override;
    void finishRow(const IndexedItem& item, const TaskList::Group& home,
                   const TaskList& list) override;
    void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind) override;
    void unfocus(const IndexedItem& item) override;
    void openTriage(const IndexedItem& item) override;
    void sortTriage(const IndexedItem& item, TriageChoice choice) override;
    void setPickingSnoozeDate(const std::optional<TaskListKey>& key) override;
    void open(const RootPath& file, std::optional<qsizetype> line,
              const std::optional<Anchor>& anchor) override;
    void focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead) override;
    void focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind) override;
    void focusBlockNow(const TasksBlock& block, const std::optional<IndexedItem>& ahead) override;
    void focusBlockNext(const TasksBlock& block, const std::optional<IndexedItem>& behind) override;
    void cancelFocus() override;
    void tickAll(const IndexedItem& row) override;
    void cancelTickAll() override;
    void focusTests(const FailedTests& tests) override;
    void setPicking(const std::optional<QString>& prompt) override;
    void putAway(const QString& prompt) override;
    void clearRefusal() override;
    void setRound(const std::optional<RoundDraft>& draft) override;
    void confirmRound() override;
    void setSquashing(const std::optional<PhaseSquashDraft>& draft) override;
    void confirmPhaseSquash() override;
    void undoUnsnooze() override;
    void resolveInterrupted(const InterruptedWrite& write, bool restore,
                            bool overwriteLaterEdits) override;
    void dismissTestFolders(const RootPath& project) override;
    void ignore(const TestFolderSuggestion& suggestion) override;
    // Gives back neither a result nor a refusal, so a caller cannot tell from this call whether
    // the mutation was made.
    void write(const QString& title, const IndexedItem& item, const Mutation& mutation) override;
    void copy(const QString& text, const std::optional<RootPath>& project) override;
    void copyOpen(const QString& title, const std::vector<IndexedItem>& items,
                  const std::optional<RootPath>& project) override;
    void showPage(const RootPath& project) override;
    void skip(const IndexedItem& item) override;
    void bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead) override;
    void stepFocus(int by, const TaskList& list) override;
    // The list is a pointer where the neighbouring intents take a reference, and it is handed on
    // without a null check.
    void tickBox(const IndexedItem& row, const TaskList* list) override;
    void holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped) override;
    void finishFocus(const IndexedItem& item, const TaskList& list) override;
    // The state is taken by non-const reference, so the call may change the caller's own object.
    void openDetail(const IndexedItem& item, PanelState& state) override;
    void toggleCard() override;
    void cardShown(bool shown) override;
    void takeOffer(const TaskList& list) override;
    void declineOffer(const TaskList& list) override;
    void answerOffer(const TaskList& list) override;
    // True only when the controller is there and its selecting part says so. A false does not tell
    // a key that was refused from a controller that is gone.
    bool press(ListKey key, const TaskList& list) override;
    void closeAdding() override;
    // The future holds an optional refusal. An empty one also comes back when the controller is
    // gone, so it does not by itself prove that the task was added.
    QFuture<std::optional<RefusalText>> addTask(const QString& line, const RootPath& file,
                                                const std::optional<NewTask::Placement>& placement,
                                                const std::optional<QString>& named,
                                                bool creating) override;
    void focusBlock(const TasksBlock& block, const QString& from,
                    const std::optional<IndexedItem>& behind) override;
    void unfocusProject(const RootPath& project) override;
    void unfocusP0s() override;
    void toggleAdding(const TaskList::Group& group) override;
    void startAdding(const TaskList::Group& group) override;
    void addHere(const TaskList::Group& group, const TaskList::Section& section,
                 const std::optional<QString>& phase) override;
    // Closes adding as well as naming the project to rename, so it touches two pieces of the
    // editors' state.
    void rename(const RootPath& project) override;
    void squash(const std::vector<IndexedItem>& items) override;
    void togglePlanFold(const RootPath& plan) override;
    // The index is passed on without being checked against the plan, here and in openPhaseSquash
    // and phaseActions.
    void togglePhase(qsizetype index, const TaskList::Section& plan) override;
    void openRound(const RootPath& file) override;
    void openPhaseSquash(qsizetype index, const TaskList::Section& plan) override;
    // May be empty, as it is when the controller is gone, so a heading has to cope with having no
    // actions.
    std::vector<HeadingAction> blockActions(const TaskList::Section& section,
                                            const TaskList::Group& group) override;
    std::vector<HeadingAction> phaseActions(qsizetype index, const TaskList::Section& section,
                                            const TaskList::Group& group) override;
    void setDetailMetaOpen(bool open) override;
    // Both callbacks are taken by value and moved on, so they may be kept past this call. What
    // they capture has to live as long as they might.
    void tickInPlace(const IndexedItem& item, std::function<void()> write,
                     std::function<void()> after) override;
    void closeDetail() override;
    void select(const IndexedItem& item, const TaskList::Group& group,
                const TaskList& list) override;
    void goTo(const IndexedItem& item, const RootPath& project) override;
    void toggleSnooze(const IndexedItem& item) override;
    void cancelPicker() override;
    void setPointerInList(bool inList) override;
    void snoozeAll(const std::vector<IndexedItem>& items,
                   const std::optional<SnoozeDay>& until) override;
    void squashStale(const std::vector<IndexedItem>& items) override;
    void focusFailed(const std::vector<IndexedItem>& items) override;
    // The clipboard is not const, unlike the other arguments: it has to be a live object of the
    // caller's, not a temporary.
    void squashToday(const std::vector<IndexedItem>& items, TodaySquash::Copies& clipboard,
                     const std::optional<TodaySquash::Draft>& draft,
                     const std::optional<RootPath>& scope) override;
    void toggleMore(const QString& group) override;
    void setQuietOpen(bool open) override;
    void setFoldOpen(bool open) override;

private:
    // A plain pointer would dangle once the controller is destroyed, and the tests in the .cpp
    // would still pass. QPointer turns null instead, which those tests rely on.
    QPointer<TasksController> m_tasks;
};

}  // namespace quorlen
