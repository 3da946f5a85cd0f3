#pragma once

#include "Mutations/NewTaskPlacement.h"
#include "Paths/RootPath.h"
#include "Rows/RefusalText.h"
#include "TaskList/TaskList.h"
#include "Tasks/Observed.h"
#include "Tasks/TasksDrafts.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class TasksController;

// The inline editors of the task lists: the add-task row, the group rename, the new test
// round and the phase squash. Owned by the controller, whose library writes their drafts;
// bound to the interface thread. Every change is told by `changed()`.
class TasksEditors final : public QObject {
    Q_OBJECT

public:
    // The sections new tasks went to are remembered in `defaults` (kept by reference).
    TasksEditors(TasksController& owner, QSettings& defaults, QObject* parent = nullptr);

    const std::optional<QString>& adding() const { return m_adding.get(); }
    const std::optional<TaskList::Section>& addingHere() const { return m_addingHere.get(); }
    const std::optional<QString>& addingPhase() const { return m_addingPhase.get(); }
    qint64 addingSeed() const { return m_addingSeed.get(); }
    const std::optional<RenameTarget>& renaming() const { return m_renaming.get(); }
    const std::optional<RoundDraft>& round() const { return m_round.get(); }
    const std::optional<PhaseSquashDraft>& squashing() const { return m_squashing.get(); }

    // Adding tasks.
    void toggleAdding(const TaskList::Group& group);
    void startAdding(const TaskList::Group& group);
    void addHere(const TaskList::Group& group, const TaskList::Section& section,
                 const std::optional<QString>& phase);
    void closeAdding();
    // Whether a file is on disk is asked off the interface thread, once per file and library
    // refresh; a changed answer is told by `changed`. A read: the answers are a cache.
    std::optional<NewTaskTarget> newTaskTarget(const TaskList::Group& group) const;
    static std::vector<RootPath> taskFiles(const TaskList::Group& group);
    NewTask::Placement lastPlacement(const RootPath& file) const;
    void remember(const NewTask::Placement& placement, const RootPath& file);
    // Writes the task line; none when written, else the text to show.
    QFuture<std::optional<RefusalText>> addTask(const QString& line, const RootPath& file,
                                                const std::optional<NewTask::Placement>& placement,
                                                const std::optional<QString>& named, bool creating);

    void setRenaming(const std::optional<RenameTarget>& target);

    // Test rounds.
    void openRound(const RootPath& file);
    void confirmRound();
    void setRound(const std::optional<RoundDraft>& draft);
    // Whether the draft can be written: its version holds more than blanks.
    static bool roundReady(const RoundDraft& draft);
    // The bugs file of a test file among its folder's file names; whether it exists.
    static std::pair<RootPath, bool> bugsFile(const RootPath& tests, const QStringList& names);

    // Phase squashes.
    void openPhaseSquash(qsizetype index, const TaskList::Section& plan);
    void confirmPhaseSquash();
    void setSquashing(const std::optional<PhaseSquashDraft>& draft);

signals:
    void changed();

private:
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value)
    {
        if (field.set(std::move(value))) emit changed();
    }
    void onMainThread() const;

    TasksController& m_owner;
    QSettings& m_defaults;
    Observed<std::optional<QString>> m_adding;
    Observed<std::optional<TaskList::Section>> m_addingHere;
    Observed<std::optional<QString>> m_addingPhase;
    Observed<qint64> m_addingSeed;
    Observed<std::optional<RenameTarget>> m_renaming;
    Observed<std::optional<RoundDraft>> m_round;
    Observed<std::optional<PhaseSquashDraft>> m_squashing;
    // Whether new-task files exist. Each answer holds from the library refresh it was asked at
    // until the next; a file asked at an older refresh is asked again, and its last answer (or
    // at first whether the index holds it) stands until the new one is in.
    struct TargetFile {
        bool exists = false;
        qint64 refresh = -1;  // the refresh the answer is from; -1: a guess
        qint64 asking = 0;    // the ask on its way, 0 when none; any other answer is dropped
    };
    mutable QHash<RootPath, TargetFile> m_targetFiles;
    mutable qint64 m_targetAsks = 0;
    void askTarget(const RootPath& file, TargetFile& known) const;
    void targetAnswered(const RootPath& file, qint64 ask, bool exists);
    // Answers of the disk arrive after the state may have moved on: every open and every
    // change of a round or phase-squash editor takes the next number, and only the answer of
    // the latest open may still open its editor.
    qint64 m_roundAsk = 0;
    qint64 m_squashAsk = 0;
};

}  // namespace quorlen
