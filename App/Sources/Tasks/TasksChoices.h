#pragma once

#include "Paths/RootPath.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>

namespace quorlen {

// The folds of the task lists and the tasks taken out of posts: the plan folds, the phase
// choices and the taken-out tasks are remembered across launches, the quiet, more and fold
// groups only while the app runs. Owned by the Tasks controller; bound to the interface thread.
class TasksChoices final : public QObject {
    Q_OBJECT

public:
    using Key = TaskListKey;

    // Reads the remembered choices from `defaults` (kept by reference; it must outlive this);
    // a value that is missing or does not read whole gives its default.
    explicit TasksChoices(QSettings& defaults, QObject* parent = nullptr);

    const QSet<Key>& takenOut() const { return m_takenOut.get(); }
    const QSet<QString>& openPlanFolds() const { return m_openPlanFolds.get(); }
    const QHash<QString, QHash<QString, bool>>& phaseStates() const { return m_phaseStates.get(); }
    bool quietOpen() const { return m_quietOpen.get(); }
    const QSet<QString>& moreOpen() const { return m_moreOpen.get(); }
    bool foldOpen() const { return m_foldOpen.get(); }

    void setQuietOpen(bool open);
    void setFoldOpen(bool open);
    void toggleMore(const QString& group);
    void togglePlanFold(const RootPath& plan);
    void togglePhase(qsizetype index, const TaskList::Section& plan);
    // Takes the task out of its post for good.
    void takeOut(const Key& key);
    void saveTakenOut();
    // Forgets the tasks taken out of a post when its file is published.
    void forgetTakenOut(const RootPath& file);
    // Closes the more and fold groups, as a stale squash does.
    void closeGroups();
    // Forgets the plan folds and phase choices, as resetting the panel does.
    void forgetPlans();

    // The tasks remembered as tracking health flags, as stored; kept with the other choices
    // remembered across launches.
    QByteArray healthTasks() const;
    void rememberHealthTasks(const QByteArray& stored);

signals:
    // A choice a built list depends on changed.
    void changed();

private:
    template <class T>
    void assign(Observed<T>& field, T value)
    {
        if (field.set(std::move(value))) emit changed();
    }
    void onMainThread() const;

    QSettings& m_defaults;
    Observed<QSet<Key>> m_takenOut;
    Observed<QSet<QString>> m_openPlanFolds;
    Observed<QHash<QString, QHash<QString, bool>>> m_phaseStates;
    Observed<bool> m_quietOpen;
    Observed<QSet<QString>> m_moreOpen;
    Observed<bool> m_foldOpen;
};

}  // namespace quorlen
