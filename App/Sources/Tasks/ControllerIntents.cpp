/*
 * Passes the intents of rows and cards on to the TasksController, choosing for each call the part
 * that carries it out, such as the focus queue, the editors or the snoozes, or the controller
 * itself. Nothing is stored here, and results come back as the controller gave them. The one
 * shared state is the guarded pointer to the controller, tested anew in each method because the
 * controller may go between two calls. With it gone, the void methods return at once and the four
 * with a result give a neutral one: false, a finished future without a refusal, or an empty list
 * of actions.
 */
#include "Tasks/ControllerIntents.h"

#include "Model/Library.h"
#include "Tasks/TasksController.h"

#include <QFuture>

namespace quorlen {

// Taking a reference means the pointer starts out set. It turns null later, when QPointer clears
// itself as the controller is destroyed, and it does nothing to keep the controller alive.
ControllerIntents::ControllerIntents(TasksController& tasks) : m_tasks(&tasks) {}

void ControllerIntents::toggle(const IndexedItem& item)
{
    // The test vouches for the call behind it only on the thread that destroys the controller:
    // QPointer does not hold the object between the two.
    if (m_tasks) m_tasks->completion().toggle(item);
}

void ControllerIntents::finishRow(const IndexedItem& item, const TaskList::Group& home,
                                  const TaskList& list)
{
    if (m_tasks) m_tasks->completion().finishRow(item, home, list);
}

void ControllerIntents::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    // An empty behind is passed on as it is; the focus queue settles what that means for the
    // item's place.
    if (m_tasks) m_tasks->focusQueue().focus(item, behind);
}

void ControllerIntents::unfocus(const IndexedItem& item)
{
    if (m_tasks) m_tasks->focusQueue().unfocus(item);
}

void ControllerIntents::openTriage(const IndexedItem& item)
{
    if (m_tasks) m_tasks->triage().openTriage(item);
}

void ControllerIntents::sortTriage(const IndexedItem& item, TriageChoice choice)
{
    // Sorting an idea and opening it again both go to triage(), so one part sees both changes.
    if (m_tasks) m_tasks->triage().sortTriage(item, choice);
}

void ControllerIntents::setPickingSnoozeDate(const std::optional<TaskListKey>& key)
{
    // An empty key is not filtered out: it is a value the snoozes have to hear of as much as a set
    // one.
    if (m_tasks) m_tasks->snoozes().setPickingSnoozeDate(key);
}

void ControllerIntents::open(const RootPath& file, std::optional<qsizetype> line,
                             const std::optional<Anchor>& anchor)
{
    // Opening a file goes through requests(), as do showPage and closeDetail.
    if (m_tasks) m_tasks->requests().open(file, line, anchor);
}

void ControllerIntents::focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead)
{
    if (m_tasks) m_tasks->focusQueue().focusNow(item, ahead);
}

void ControllerIntents::focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    if (m_tasks) m_tasks->focusQueue().focusNext(item, behind);
}

void ControllerIntents::focusBlockNow(const TasksBlock& block,
                                      const std::optional<IndexedItem>& ahead)
{
    // The block calls pair up as the single-item ones do: the Now form carries ahead, the Next
    // form behind. Both are optionals of the same type, so mixing them up would still compile.
    if (m_tasks) m_tasks->focusQueue().focusBlockNow(block, ahead);
}

void ControllerIntents::focusBlockNext(const TasksBlock& block,
                                       const std::optional<IndexedItem>& behind)
{
    if (m_tasks) m_tasks->focusQueue().focusBlockNext(block, behind);
}

void ControllerIntents::cancelFocus()
{
    if (m_tasks) m_tasks->focusQueue().cancelFocus();
}

void ControllerIntents::tickAll(const IndexedItem& row)
{
    // Unlike toggle and finishRow, which go to completion(), this goes to the focus queue.
    // cancelTickAll has to reach the same part, or it would have nothing to call off.
    if (m_tasks) m_tasks->focusQueue().tickAll(row);
}

void ControllerIntents::cancelTickAll()
{
    if (m_tasks) m_tasks->focusQueue().cancelTickAll();
}

void ControllerIntents::focusTests(const FailedTests& tests)
{
    if (m_tasks) m_tasks->focusQueue().focusTests(tests);
}

void ControllerIntents::setPicking(const std::optional<QString>& prompt)
{
    if (m_tasks) m_tasks->focusQueue().setPicking(prompt);
}

void ControllerIntents::putAway(const QString& prompt)
{
    if (m_tasks) m_tasks->focusQueue().putAway(prompt);
}

void ControllerIntents::clearRefusal()
{
    // The writer also takes resolveInterrupted and cancelPicker.
    if (m_tasks) m_tasks->writer().clearRefusal();
}

void ControllerIntents::setRound(const std::optional<RoundDraft>& draft)
{
    if (m_tasks) m_tasks->editors().setRound(draft);
}

void ControllerIntents::confirmRound()
{
    // No draft is passed along, so confirming rests on what the editors already hold when this is
    // called.
    if (m_tasks) m_tasks->editors().confirmRound();
}

void ControllerIntents::setSquashing(const std::optional<PhaseSquashDraft>& draft)
{
    if (m_tasks) m_tasks->editors().setSquashing(draft);
}

void ControllerIntents::confirmPhaseSquash()
{
    // As with confirmRound, the editors work from the state they hold, not from an argument.
    if (m_tasks) m_tasks->editors().confirmPhaseSquash();
}

void ControllerIntents::undoUnsnooze()
{
    if (m_tasks) m_tasks->snoozes().undoUnsnooze();
}

void ControllerIntents::resolveInterrupted(const InterruptedWrite& write, bool restore,
                                           bool overwriteLaterEdits)
{
    // The two flags are both bools and would swap places without a compile error, so their order
    // has to match the writer's.
    if (m_tasks) m_tasks->writer().resolveInterrupted(write, restore, overwriteLaterEdits);
}

void ControllerIntents::dismissTestFolders(const RootPath& project)
{
    // Calling a method on what library() returns needs the full Library type, which is why
    // Model/Library.h is included.
    if (m_tasks) m_tasks->library().dismissTestFolders(project);
}

void ControllerIntents::ignore(const TestFolderSuggestion& suggestion)
{
    // Handled by the controller itself, not by one of its parts, as are write, the copies, squash,
    // squashStale, squashToday and the heading actions.
    if (m_tasks) m_tasks->ignore(suggestion);
}

void ControllerIntents::write(const QString& title, const IndexedItem& item,
                              const Mutation& mutation)
{
    if (m_tasks) m_tasks->write(title, item, mutation);
}

void ControllerIntents::copy(const QString& text, const std::optional<RootPath>& project)
{
    if (m_tasks) m_tasks->copy(text, project);
}

void ControllerIntents::copyOpen(const QString& title, const std::vector<IndexedItem>& items,
                                 const std::optional<RootPath>& project)
{
    // Picks the controller's other copy overload by its arguments: a title and a list of items
    // where the plain copy has one text.
    if (m_tasks) m_tasks->copy(title, items, project);
}

void ControllerIntents::showPage(const RootPath& project)
{
    if (m_tasks) m_tasks->requests().showPage(project);
}

void ControllerIntents::skip(const IndexedItem& item)
{
    if (m_tasks) m_tasks->focusQueue().skip(item);
}

void ControllerIntents::bringForward(const IndexedItem& item,
                                     const std::optional<IndexedItem>& ahead)
{
    if (m_tasks) m_tasks->focusQueue().bringForward(item, ahead);
}

void ControllerIntents::stepFocus(int by, const TaskList& list)
{
    // The step is passed on unchecked, whatever its sign or size, so keeping it within the list is
    // up to the focus queue.
    if (m_tasks) m_tasks->focusQueue().step(by, list);
}

void ControllerIntents::tickBox(const IndexedItem& row, const TaskList* list)
{
    if (m_tasks) m_tasks->focusQueue().tickBox(row, list);
}

void ControllerIntents::holdInPlace(const TaskList& list, const std::optional<IndexedItem>& flipped)
{
    if (m_tasks) m_tasks->completion().holdInPlace(list, flipped);
}

void ControllerIntents::finishFocus(const IndexedItem& item, const TaskList& list)
{
    if (m_tasks) m_tasks->completion().finishFocus(item, list);
}

void ControllerIntents::openDetail(const IndexedItem& item, PanelState& state)
{
    // With the controller gone, state is left exactly as the caller had it.
    if (m_tasks) m_tasks->detail().openDetail(item, state);
}

void ControllerIntents::toggleCard()
{
    if (m_tasks) m_tasks->focusQueue().toggleCard();
}

void ControllerIntents::cardShown(bool shown)
{
    if (m_tasks) m_tasks->focusQueue().cardShown(shown);
}

void ControllerIntents::takeOffer(const TaskList& list)
{
    // The three answers to an offer each bring the list along, so the focus queue judges them by
    // the list the caller has at that moment.
    if (m_tasks) m_tasks->focusQueue().takeOffer(list);
}

void ControllerIntents::declineOffer(const TaskList& list)
{
    if (m_tasks) m_tasks->focusQueue().declineOffer(list);
}

void ControllerIntents::answerOffer(const TaskList& list)
{
    if (m_tasks) m_tasks->focusQueue().answerOffer(list);
}

bool ControllerIntents::press(ListKey key, const TaskList& list)
{
    // The && skips the press when the controller is gone, and the key is then reported as not
    // taken.
    return m_tasks && m_tasks->selecting().press(key, list);
}

void ControllerIntents::closeAdding()
{
    if (m_tasks) m_tasks->editors().closeAdding();
}

QFuture<std::optional<RefusalText>> ControllerIntents::addTask(
    const QString& line, const RootPath& file, const std::optional<NewTask::Placement>& placement,
    const std::optional<QString>& named, bool creating)
{
    return m_tasks ? m_tasks->editors().addTask(line, file, placement, named, creating)
                   : QtFuture::makeReadyFuture(std::optional<RefusalText>());
}

void ControllerIntents::focusBlock(const TasksBlock& block, const QString& from,
                                   const std::optional<IndexedItem>& behind)
{
    if (m_tasks) m_tasks->focusQueue().focusBlock(block, from, behind);
}

void ControllerIntents::unfocusProject(const RootPath& project)
{
    if (m_tasks) m_tasks->focusQueue().unfocusProject(project);
}

void ControllerIntents::unfocusP0s()
{
    if (m_tasks) m_tasks->focusQueue().unfocusP0s();
}

void ControllerIntents::toggleAdding(const TaskList::Group& group)
{
    if (m_tasks) m_tasks->editors().toggleAdding(group);
}

void ControllerIntents::startAdding(const TaskList::Group& group)
{
    if (m_tasks) m_tasks->editors().startAdding(group);
}

void ControllerIntents::addHere(const TaskList::Group& group, const TaskList::Section& section,
                                const std::optional<QString>& phase)
{
    if (m_tasks) m_tasks->editors().addHere(group, section, phase);
}

void ControllerIntents::rename(const RootPath& project)
{
    // One test covers both calls. Adding is closed first, so the editors are no longer adding by
    // the time the renaming target is set.
    if (m_tasks) {
        m_tasks->editors().closeAdding();
        m_tasks->editors().setRenaming(RenameTarget{project, true});
    }
}

void ControllerIntents::squash(const std::vector<IndexedItem>& items)
{
    if (m_tasks) m_tasks->squash(items);
}

void ControllerIntents::togglePlanFold(const RootPath& plan)
{
    // Folds and other view settings go to choices(), as do togglePhase, toggleMore, setQuietOpen
    // and setFoldOpen.
    if (m_tasks) m_tasks->choices().togglePlanFold(plan);
}

void ControllerIntents::togglePhase(qsizetype index, const TaskList::Section& plan)
{
    if (m_tasks) m_tasks->choices().togglePhase(index, plan);
}

void ControllerIntents::openRound(const RootPath& file)
{
    if (m_tasks) m_tasks->editors().openRound(file);
}

void ControllerIntents::openPhaseSquash(qsizetype index, const TaskList::Section& plan)
{
    if (m_tasks) m_tasks->editors().openPhaseSquash(index, plan);
}

std::vector<HeadingAction> ControllerIntents::blockActions(const TaskList::Section& section,
                                                           const TaskList::Group& group)
{
    // The empty vector is written with its type because a bare {} cannot stand as a branch of the
    // conditional operator.
    return m_tasks ? m_tasks->blockActions(section, group) : std::vector<HeadingAction>{};
}

std::vector<HeadingAction> ControllerIntents::phaseActions(qsizetype index,
                                                           const TaskList::Section& section,
                                                           const TaskList::Group& group)
{
    return m_tasks ? m_tasks->phaseActions(index, section, group) : std::vector<HeadingAction>{};
}

void ControllerIntents::setDetailMetaOpen(bool open)
{
    if (m_tasks) m_tasks->detail().setDetailMetaOpen(open);
}

void ControllerIntents::tickInPlace(const IndexedItem& item, std::function<void()> write,
                                    std::function<void()> after)
{
    // The callbacks are moved on to spare copying what they captured. With the controller gone
    // neither is run: both are dropped with the parameters, so a change that exists only inside
    // write is not made.
    if (m_tasks) m_tasks->completion().tickInPlace(item, std::move(write), std::move(after));
}

void ControllerIntents::closeDetail()
{
    // Goes to requests(), although openDetail goes to detail(): the two are not handled by the
    // same part.
    if (m_tasks) m_tasks->requests().closeDetail();
}

void ControllerIntents::select(const IndexedItem& item, const TaskList::Group& group,
                               const TaskList& list)
{
    if (m_tasks) m_tasks->selecting().select(item, group, list);
}

void ControllerIntents::goTo(const IndexedItem& item, const RootPath& project)
{
    if (m_tasks) m_tasks->selecting().goTo(item, project);
}

void ControllerIntents::toggleSnooze(const IndexedItem& item)
{
    if (m_tasks) m_tasks->snoozes().toggleSnooze(item);
}

void ControllerIntents::cancelPicker()
{
    // Goes to the writer, while setPickingSnoozeDate goes to the snoozes.
    if (m_tasks) m_tasks->writer().cancelPicker();
}

void ControllerIntents::setPointerInList(bool inList)
{
    if (m_tasks) m_tasks->setPointerInList(inList);
}

void ControllerIntents::snoozeAll(const std::vector<IndexedItem>& items,
                                  const std::optional<SnoozeDay>& until)
{
    // An empty until is handed on, not replaced by a day of its own here.
    if (m_tasks) m_tasks->snoozes().snoozeAll(items, until);
}

void ControllerIntents::squashStale(const std::vector<IndexedItem>& items)
{
    if (m_tasks) m_tasks->squashStale(items);
}

void ControllerIntents::focusFailed(const std::vector<IndexedItem>& items)
{
    if (m_tasks) m_tasks->focusQueue().focusFailed(items);
}

void ControllerIntents::squashToday(const std::vector<IndexedItem>& items,
                                    TodaySquash::Copies& clipboard,
                                    const std::optional<TodaySquash::Draft>& draft,
                                    const std::optional<RootPath>& scope)
{
    // The clipboard is passed by reference, so a change the controller makes to it reaches the
    // caller's own object.
    if (m_tasks) m_tasks->squashToday(items, clipboard, draft, scope);
}

void ControllerIntents::toggleMore(const QString& group)
{
    if (m_tasks) m_tasks->choices().toggleMore(group);
}

void ControllerIntents::setQuietOpen(bool open)
{
    if (m_tasks) m_tasks->choices().setQuietOpen(open);
}

void ControllerIntents::setFoldOpen(bool open)
{
    if (m_tasks) m_tasks->choices().setFoldOpen(open);
}

}  // namespace quorlen
