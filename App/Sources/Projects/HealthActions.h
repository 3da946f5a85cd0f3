#pragma once

#include "Projects/HealthFlag.h"
#include "Rows/RefusalText.h"

#include <QFuture>
#include <QObject>

#include <optional>

namespace quorlen {

class TasksController;

// What a health flag's row asks of the task lists: the task already tracking a flag, the
// project's new-tasks file, adding a task for a flag and marking a drifting document reviewed.
// A child of the controller, whose library writes and whose defaults remember tracking tasks;
// bound to the interface thread.
class HealthActions final : public QObject {
    Q_OBJECT

public:
    explicit HealthActions(TasksController& owner);

    struct NewTasksFile {
        RootPath file;
        bool exists = false;
    };

    std::optional<IndexedItem> trackingTask(const HealthFlag& flag, const RootPath& project) const;
    NewTasksFile newTasksFile(const RootPath& project) const;
    // None when written (or when there is nothing to write), else the text to show.
    QFuture<std::optional<RefusalText>> addHealthTask(const HealthFlag& flag,
                                                      const RootPath& project, bool creating);
    // `doc` is relative to the watched folder; only the project's root id is used.
    QFuture<std::optional<RefusalText>> markReviewed(const QString& doc, const RootPath& project);

    // The new-tasks file's place: the name at the project's folder.
    static RootPath newTasksPath(const RootPath& project, const QString& name);
    // The remembered-tasks text as stored.
    QByteArray stored() const;

private:
    void remember(const HealthFlag& flag, const RootPath& project, const RootPath& file);

    TasksController& m_owner;
};

}  // namespace quorlen
