#include "Tasks/ControllerIntents.h"

#include "Model/Library.h"
#include "Tasks/TasksController.h"

namespace quorlen {

ControllerIntents::ControllerIntents(TasksController& tasks) : m_tasks(&tasks) {}

void ControllerIntents::toggle(const IndexedItem& item)
{
    if (m_tasks) m_tasks->completion().toggle(item);
}

void ControllerIntents::finishRow(const IndexedItem& item, const TaskList::Group& home,
                                  const TaskList& list)
{
    if (m_tasks) m_tasks->completion().finishRow(item, home, list);
}

void ControllerIntents::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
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
    if (m_tasks) m_tasks->triage().sortTriage(item, choice);
}

void ControllerIntents::setPickingSnoozeDate(const std::optional<TaskListKey>& key)
{
    if (m_tasks) m_tasks->snoozes().setPickingSnoozeDate(key);
}

void ControllerIntents::open(const RootPath& file, std::optional<qsizetype> line,
                             const std::optional<Anchor>& anchor)
{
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
    if (m_tasks) m_tasks->writer().clearRefusal();
}

void ControllerIntents::setRound(const std::optional<RoundDraft>& draft)
{
    if (m_tasks) m_tasks->editors().setRound(draft);
}

void ControllerIntents::confirmRound()
{
    if (m_tasks) m_tasks->editors().confirmRound();
}

void ControllerIntents::setSquashing(const std::optional<PhaseSquashDraft>& draft)
{
    if (m_tasks) m_tasks->editors().setSquashing(draft);
}

void ControllerIntents::confirmPhaseSquash()
{
    if (m_tasks) m_tasks->editors().confirmPhaseSquash();
}

void ControllerIntents::undoUnsnooze()
{
    if (m_tasks) m_tasks->snoozes().undoUnsnooze();
}

void ControllerIntents::resolveInterrupted(const InterruptedWrite& write, bool restore,
                                           bool overwriteLaterEdits)
{
    if (m_tasks) m_tasks->writer().resolveInterrupted(write, restore, overwriteLaterEdits);
}

void ControllerIntents::dismissTestFolders(const RootPath& project)
{
    if (m_tasks) m_tasks->library().dismissTestFolders(project);
}

void ControllerIntents::ignore(const TestFolderSuggestion& suggestion)
{
    if (m_tasks) m_tasks->ignore(suggestion);
}

}  // namespace quorlen
