#pragma once

#include "Tasks/TaskIntents.h"

#include <QPointer>

namespace quorlen {

class TasksController;

// The rows' and cards' intents done by the Tasks controller's parts. It holds the controller
// weakly: once the controller is gone, every intent does nothing.
class ControllerIntents final : public TaskIntents {
public:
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

private:
    QPointer<TasksController> m_tasks;
};

}  // namespace quorlen
