#pragma once

#include "Model/TriageChoice.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quorlen {

class Library;
class TasksDetail;
class TasksWriter;

// Sorting ideas: the answer recorded on the idea's line and the idea moved in its project's
// plan, through the writer, and the sorted ideas whose answer chips are shown again. The plan is
// read away from the interface thread. Owned by the Tasks controller; bound to the interface
// thread. Every change is told by `changed()`.
class TasksTriage final : public QObject {
    Q_OBJECT

public:
    TasksTriage(Library& library, TasksWriter& writer, TasksDetail& detail,
                QObject* parent = nullptr);

    const QSet<TaskListKey>& triageOpened() const { return m_triageOpened.get(); }
    // Shows a sorted idea's answer chips again.
    void openTriage(const IndexedItem& item);
    // Records the answer on the idea's line and moves the idea in its project's plan; the same
    // answer again takes it back.
    void sortTriage(const IndexedItem& item, TriageChoice choice);

signals:
    void changed();

private:
    void onMainThread() const;
    // Sorts an idea once its plan's text, when the sort touches the plan, has been read.
    void sortTriageRead(const IndexedItem& item, std::optional<TriageChoice> present,
                        std::optional<TriageChoice> answer, const RootPath& planFile, bool touched,
                        std::optional<QString> planText);

    Library& m_library;
    TasksWriter& m_writer;
    TasksDetail& m_detail;
    Observed<QSet<TaskListKey>> m_triageOpened;
    // The latest sort of each idea whose plan is being read; an older one's answer is dropped.
    QHash<TaskListKey, qint64> m_sorting;
    qint64 m_sorts = 0;
};

}  // namespace quorlen
