/*
 * Sends a set of file changes to the library and turns a refusal into text kept for the row with
 * the given key. The callbacks reach the controller through a QPointer, because the answer comes
 * later.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"

#include <QPointer>

namespace quorlen {

std::optional<RefusalText> TasksController::refusalText(const WriteRefusal& refusal) const
{
    QPointer<const TasksController> self(this);
    return RefusalText::make(
        refusal,
        [self](const QString& root) {
            return self ? self->rootName(root) : std::optional<QString>();
        },
        [self](const QString& root) { return self ? self->rootURL(root) : std::optional<QUrl>(); });
}

void TasksController::performSet(const QString& title, const Key& key,
                                 std::vector<FileChange> changes,
                                 std::function<void(qint64)> onDone,
                                 std::function<void()> onRefusal)
{
    onMainThread();
    QPointer<TasksController> self(this);
    // Passing this as context runs the continuation in the controller's thread.
    m_library.performing(title, changes)
        .then(this, [self, key, onDone = std::move(onDone),
                     onRefusal = std::move(onRefusal)](std::expected<qint64, WriteRefusal> result) {
            if (!self) return;
            if (result) {
                if (onDone) onDone(*result);
                return;
            }
            // The refusal is stored before onRefusal runs, so the callback finds it in place.
            // onRefusal is called even when no text could be made.
            if (const auto text = self->refusalText(result.error()))
                self->assign(self->m_refusal, std::optional<RowRefusal>(RowRefusal{key, *text}),
                             &TasksController::rowStateChanged);
            if (onRefusal) onRefusal();
        });
}

}  // namespace quorlen
