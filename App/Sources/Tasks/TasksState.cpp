/*
 * Relays the controller to the views: the constructor chains the controller's change signals to
 * signals of the same name here, and the getters and list methods pass their arguments to the
 * controller and hand back its answer. The object keeps no state besides the reference to its
 * owner, so what a view reads is whatever the controller answers at that moment. Two methods work
 * something out here: progress() adds the current time and the calendar, and trackedElsewhere()
 * looks an item's tags up in the library's snapshot.
 */
#include "Tasks/TasksState.h"

#include "Model/Library.h"
#include "Tasks/TasksController.h"

#include <algorithm>

namespace quorlen {

// The controller is both the QObject parent and the referenced owner, so it deletes this object
// and the reference needs no null check.
TasksState::TasksState(TasksController& owner) : QObject(&owner), m_owner(owner)
{
    // Signals are connected to signals, so each one is emitted again from here and views need no
    // connection to the controller itself.
    connect(&owner, &TasksController::listInputsChanged, this, &TasksState::listInputsChanged);
    connect(&owner, &TasksController::selectionChanged, this, &TasksState::selectionChanged);
    connect(&owner, &TasksController::rowStateChanged, this, &TasksState::rowStateChanged);
    connect(&owner, &TasksController::cardChanged, this, &TasksState::cardChanged);
    connect(&owner, &TasksController::editorsChanged, this, &TasksState::editorsChanged);
    connect(&owner, &TasksController::detailChanged, this, &TasksState::detailChanged);
}

const Library& TasksState::library() const
{
    return m_owner.library();
}
const Preferences& TasksState::preferences() const
{
    return m_owner.preferences();
}
const Clock& TasksState::timeSource() const
{
    return m_owner.timeSource();
}
const Calendar& TasksState::calendar() const
{
    return m_owner.calendar();
}
// Hands out a pointer to a non-const object from a const method, unlike the getters around it,
// which lend const references.
SquashNotices* TasksState::notices() const
{
    return m_owner.notices();
}

const TasksFocus& TasksState::focusQueue() const
{
    return m_owner.focusQueue();
}
const TasksCompletion& TasksState::completion() const
{
    return m_owner.completion();
}
const TasksWriter& TasksState::writer() const
{
    return m_owner.writer();
}
const TasksDetail& TasksState::detail() const
{
    return m_owner.detail();
}
const TasksEditors& TasksState::editors() const
{
    return m_owner.editors();
}
const TasksSelection& TasksState::selecting() const
{
    return m_owner.selecting();
}
const TasksSnoozes& TasksState::snoozes() const
{
    return m_owner.snoozes();
}
const TasksTriage& TasksState::triage() const
{
    return m_owner.triage();
}
const TasksChoices& TasksState::choices() const
{
    return m_owner.choices();
}
const TasksScopes& TasksState::scopes() const
{
    return m_owner.scopes();
}
const TasksShown& TasksState::shownState() const
{
    return m_owner.shownState();
}

const std::optional<RefusalText>& TasksState::testFoldersRefusal() const
{
    return m_owner.testFoldersRefusal();
}

// Reads the clock on each call, so the same list can give other counts later without having been
// rebuilt.
TasksShown::Progress TasksState::progress(const TaskList& list) const
{
    return TasksShown::progress(list, timeSource().now(), calendar());
}

// Collects the projects linked to the item's tags, in tag order. With tags linked to A and B, a
// group of project A or B gives nothing, while a group of project C, or one without a project,
// gives A.
std::optional<RootPath> TasksState::trackedElsewhere(const IndexedItem& item,
                                                     const TaskList::Group& group) const
{
    const auto snapshot = library().snapshot();
    if (!snapshot) return std::nullopt;
    std::vector<RootPath> projects;
    for (const QString& tag : item.item.categoryTags()) {
        const auto link = snapshot->tagLinks().constFind(tag);
        // A tag without a link, or with a link that names no project, adds no candidate.
        if (link == snapshot->tagLinks().cend()) continue;
        if (const auto project = link->project()) projects.push_back(*project);
    }
    if (projects.empty()) return std::nullopt;
    // One match with the group's project is enough to answer nothing, even when other tags point
    // to other projects.
    if (group.project &&
        std::find(projects.begin(), projects.end(), *group.project) != projects.end())
        return std::nullopt;
    return projects.front();
}

QString TasksState::projectName(const RootPath& project) const
{
    return m_owner.projectName(project);
}

bool TasksState::asksForFocus(const TaskList& list) const
{
    return m_owner.asksForFocus(list);
}
std::vector<IndexedItem> TasksState::p0() const
{
    return m_owner.p0();
}

// The moment comes from the caller as `now`; it isn't read from the clock here as progress() does.
TasksState::SharedList TasksState::list(const TaskList::Scope& scope, bool tasks, bool ideas,
                                        const SearchQuery& search,
                                        const std::optional<ShowFile>& files,
                                        const std::optional<RootPath>& within,
                                        const std::optional<TaskList::Pick>& pick, bool looking,
                                        const QDateTime& now) const
{
    return m_owner.list(scope, tasks, ideas, search, files, within, pick, looking, now);
}

TasksState::SharedList TasksState::list(const PanelState& state) const
{
    return m_owner.list(state);
}

void TasksState::prepare(const PanelState& state) const
{
    m_owner.prepare(state);
}

TasksState::SharedList TasksState::displayed(const SharedList& list) const
{
    return m_owner.displayed(list);
}

TasksState::SharedList TasksState::shown(const SharedList& list, const QString& view) const
{
    return m_owner.shown(list, view);
}

std::optional<IndexedItem> TasksState::todayFocus() const
{
    return m_owner.todayFocus();
}

std::optional<IndexedItem> TasksState::focus(const RootPath& project) const
{
    return m_owner.focus(project);
}

std::optional<TasksState::Next> TasksState::next(const RootPath& project) const
{
    return m_owner.next(project);
}

std::vector<IndexedItem> TasksState::todayFinished(const std::optional<RootPath>& within) const
{
    return m_owner.todayFinished(within);
}

}  // namespace quorlen
