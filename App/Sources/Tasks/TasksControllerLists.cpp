/*
 * Builds the task lists that the pages show from the library's current snapshot. The list() that
 * takes a PanelState chooses scope, filters and extras for the open tab; the longer one gathers
 * focus, prompts, edited files and choices into a SearchRequest, gets a build for it from m_builds
 * and lets afterBuild adjust the result. ListUse decides the side effects: a shown list updates
 * the held editing map, the prompts and m_shown, while a look or a build made ahead leaves those
 * as they are. A null list means that there is no snapshot or no finished build yet, so callers
 * have to expect it.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Model/Preferences.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The ids by which the kept focus is narrowed to the roots that this snapshot holds.
QSet<QString> rootIDs(const IndexSnapshot& snapshot)
{
    QSet<QString> ids;
    for (const RootInfo& root : snapshot.roots()) ids.insert(root.id);
    return ids;
}

}  // namespace

// Compares the focus keys open in the snapshot, and the kept ones, with what was seen before on
// the given day. list() takes from the result its working prompts and the keys that are fresh.
FocusPromptsSeen::Result TasksController::seenFocus(const Snapshot& snapshot,
                                                    const QSet<TaskListKey>& kept,
                                                    const QDateTime& now, const QString& day)
{
    return m_focus->seen(facts(snapshot).openFocusKeys(now, m_calendar), kept, day);
}

// Does the noting that a list build would do, without building a list. The result is dropped, as
// the effect in m_focus is all that is wanted.
void TasksController::seeFocusLines()
{
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return;
    const QDateTime now = m_clock.now();
    (void)seenFocus(snapshot, m_focus->kept().within(rootIDs(*snapshot)).keys(), now,
                    FocusPrompts::day(now, m_calendar));
}

// Does the work of seeFocusLines in two steps. The function returned here compares the keys on
// copies in the pool; the one that it returns in turn hands the answer back to m_focus. There is
// no work if the facts belong to a snapshot other than the current one.
TasksScopes::FollowWork TasksController::seeFocusLinesAhead(TasksSnapshotFacts& known)
{
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot || !known.isOf(*snapshot)) return {};
    const QDateTime now = m_clock.now();
    // Copies share their keys and marks with the ones held here: nothing is copied key by key
    // on this thread, and the pool's answer shares the facts' keys, so the list build that
    // follows compares them at once.
    FocusPromptsSeen seen = m_focus->promptsSeen();
    // The count from before the work travels with the answer, so tookSeen learns from which state
    // the work started.
    const qint64 worked = seen.worked();
    // Everything the work reads is captured by value, because m_focus can change meanwhile. The
    // closure is mutable, since saw() updates its copy of seen, which is then moved out; it is
    // therefore meant to run once.
    return [seen = std::move(seen), worked, record = m_focus->prompts(),
            open = known.openFocusKeys(now, m_calendar),
            kept = m_focus->kept().within(rootIDs(*snapshot)).keys(),
            day = FocusPrompts::day(now, m_calendar),
            focus = QPointer<TasksFocus>(m_focus)]() mutable -> std::function<void()> {
        (void)seen.saw(record, open, kept, day);
        return [seen = std::move(seen), worked, focus] {
            // The QPointer is tested just before use, as m_focus may have been destroyed while the
            // work ran.
            if (focus) focus->tookSeen(seen, worked);
        };
    };
}

// On entering, just the flag changes; the next shown list then freezes the editing map. On
// leaving, the frozen map is dropped, and the list is asked for again if the files being edited
// had changed in the meantime.
void TasksController::setPointerInList(bool inList)
{
    onMainThread();
    if (m_pointerInList == inList) return;
    m_pointerInList = inList;
    if (inList) return;
    // Leaving the list lets the frozen editing map go; the list catches up if it moved.
    m_heldEditing.reset();
    if (m_editingMoved) {
        m_editingMoved = false;
        assign(m_editingReleased, m_editingReleased.get() + 1, &TasksController::listInputsChanged);
    }
}

QHash<RootPath, QHash<QString, bool>> TasksController::planPhaseStates() const
{
    QHash<RootPath, QHash<QString, bool>> states;
    const auto snapshot = m_library.snapshot();
    if (!snapshot || m_choices->phaseStates().isEmpty()) return states;
    for (const auto& [file, plan] : snapshot->plans()) {
        const auto found = m_choices->phaseStates().constFind(file.root + u'/' + file.path);
        if (found != m_choices->phaseStates().cend()) states.insert(file, *found);
    }
    return states;
}

// Turns the flag into a ListUse. A build made ahead can't be asked for this way and has to name
// ListUse::prepare.
TasksController::SharedList TasksController::list(const TaskList::Scope& scope, bool tasks,
                                                  bool ideas, const SearchQuery& search,
                                                  const std::optional<ShowFile>& files,
                                                  const std::optional<RootPath>& within,
                                                  const std::optional<TaskList::Pick>& pick,
                                                  bool looking, const QDateTime& now)
{
    return list(scope, tasks, ideas, search, files, within, pick,
                looking ? ListUse::look : ListUse::show, now);
}

// Makes or finds the list for one request. The steps depend on their order: the prompts are
// brought up to date, the request is filled from them, the build is made and adjusted, and what
// the list shows is noted at the end. Null comes back for ListUse::prepare, without a snapshot,
// and when m_builds has no build to give yet.
TasksController::SharedList TasksController::list(const TaskList::Scope& scope, bool tasks,
                                                  bool ideas, const SearchQuery& search,
                                                  const std::optional<ShowFile>& files,
                                                  const std::optional<RootPath>& within,
                                                  const std::optional<TaskList::Pick>& pick,
                                                  ListUse use, const QDateTime& now)
{
    onMainThread();
    // A build made ahead and a side look change nothing the shown list's build would.
    const bool looking = use != ListUse::show;
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return nullptr;
    TasksSnapshotFacts& known = facts(snapshot);
    const QString day = FocusPrompts::day(now, m_calendar);
    SearchRequest request;
    request.kept = m_focus->kept().within(rootIDs(*snapshot));
    FocusPromptsSeen::Result seen = seenFocus(snapshot, request.kept.keys(), now, day);
    // The request's carried, queued and skipped keys are read from this working copy. It goes back
    // to m_focus at the end, and just for a shown list.
    FocusPrompts working = std::move(seen.prompts);
    request.setToday = std::move(seen.fresh);

    // The offer that follows a finished focus: a project's own, or the leading one.
    std::optional<QString> offerKey;
    // A project's offer is found under its root and path joined by a slash, the same form as the
    // keys of the phase states. Other scopes use the offer that leads, which may be none.
    if (scope.isProject())
        offerKey = scope.project.root + u'/' + scope.project.path;
    else
        offerKey = m_focus->leadOffer();
    if (offerKey) {
        const auto found = m_focus->offers().constFind(*offerKey);
        // If the offered item is no longer in the snapshot, request.offered stays empty while
        // fromRow and ended are still passed on.
        if (found != m_focus->offers().cend()) {
            // Looked for once per snapshot (on the pool as it arrives), not on every request.
            if (const IndexedItem* offered = known.item(found->key)) request.offered = *offered;
            request.fromRow = found->fromRow;
            request.ended = found->ended;
        }
    }

    // While the pointer rests in the list the files being edited stay as they were, so rows
    // do not move under it.
    QHash<RootPath, QDateTime> editingNow = TaskList::editing(*snapshot, now);
    if (looking) {
        // A look uses the frozen map if there is one and otherwise the last shown map, but freezes
        // nothing itself, so it can't change what the shown list does next.
        if (m_pointerInList)
            request.editing = m_heldEditing ? *m_heldEditing : m_lastEditing;
        else
            request.editing = std::move(editingNow);
    } else if (m_pointerInList) {
        // The first shown build after the pointer enters freezes the map of the last one. If file
        // A was being edited then and B has joined since, the list goes on with A alone, and
        // m_editingMoved remembers to catch up later.
        if (!m_heldEditing) m_heldEditing = m_lastEditing;
        if (editingNow != *m_heldEditing) m_editingMoved = true;
        request.editing = *m_heldEditing;
    } else {
        // The map is copied before it is moved into the request, because this copy is what gets
        // frozen when the pointer enters the list.
        m_lastEditing = editingNow;
        request.editing = std::move(editingNow);
    }

    request.refresh = m_library.refreshes();
    request.scope = scope;
    request.tasks = tasks;
    request.ideas = ideas;
    request.search = search;
    request.finished = m_completion->finished();
    request.opened = m_choices->moreOpen();
    // A list narrowed to one project is built with its folds open, since afterBuild clears the
    // folded groups and counts for it.
    request.foldOpen = m_choices->foldOpen() || within.has_value();
    if (scope.kind == TaskList::Scope::Kind::today && search.isEmpty())
        request.heldBefore = m_shown->heldBack();
    request.carried = working.carried(day);
    request.queue = working.queue();
    request.skipped = working.skipped(day);
    request.notNow = m_focus->notNow();
    request.clearFinished = m_preferences.clearFinished();
    request.rolledBack = m_rolledBack.get();
    request.phaseStates = planPhaseStates();
    request.files = files;
    request.pick = pick;
    request.project = within;

    // A build made ahead stops here: m_builds gets the request, and none of the later steps, which
    // record what was shown, are run.
    if (use == ListUse::prepare) {
        m_builds->prepare(request, snapshot, now);
        return nullptr;
    }
    if (looking) {
        // A side look changes nothing: a kept build serves it, else one made for it alone (in
        // the pool over a large snapshot, when it has none yet).
        auto built = m_builds->looked(request, snapshot, now);
        if (!built) return nullptr;
        // The pointer aims at the list inside the build and shares ownership of the build, so the
        // list stays valid without a copy for as long as someone holds it.
        return SharedList(built, &built->list);
    }

    // A view of this request may show the #p0 card: a build made in the pool comes with the
    // list that shows its rows.
    const bool card = scope.kind == TaskList::Scope::Kind::today && search.isEmpty() && !pick &&
                      !within && !files;
    // The #p0 rows are gathered just for a request that may show the card; any other gets an empty
    // set.
    const std::shared_ptr<const Built> built = m_builds->searched(
        request, snapshot, now, card ? known.p0(now, m_calendar, tasks, ideas) : TaskListRows());
    // A first build made in the pool: the page shows what it shows before a snapshot.
    if (!built) return nullptr;
    if (card) m_cardBuilt = built;
    scheduleClear(built->list.nextClear);
    SharedList shown = afterBuild(built, scope, search, within, now);
    // Ties the list to the search it was built for, which searchOf reads back when rows are joined
    // to it.
    m_shown->builtFor(shown, built->request.search);
    // The version with the card fits the untouched list alone. If afterBuild made a changed copy,
    // the pointers differ and the card isn't offered.
    if (built->withCard && shown.get() == &built->list) m_shown->offerCard(shown, built->withCard);

    // What this list shows is noted as put away for the day on the working copy. Looks have
    // returned before this, so they leave no such trace.
    for (const TaskList::Group& group : shown->groups)
        if (group.focus && group.project) working.putAway(group.id(), day);
    if (shown->focus) {
        if (shown->promptID) working.putAway(*shown->promptID, day);
        // The leader is recorded for lists over more than one project; the focus in a project's
        // own list doesn't count as leading the day.
        if (!scope.isProject()) working.led(TaskList::key(*shown->focus), day);
    }
    // Stored last, so that it includes the notes made just above.
    m_focus->notePrompts(std::move(working));
    return shown;
}

// Applies what is not part of the build itself: moving quiet projects to the end or out of the
// list, narrowing to one project, and putting a pick's groups in place. The build is shared and
// must not change, so the edits go to a copy. When none is needed, the list inside the build is
// returned as it is.
TasksController::SharedList TasksController::afterBuild(const std::shared_ptr<const Built>& built,
                                                        const TaskList::Scope& scope,
                                                        const SearchQuery& search,
                                                        const std::optional<RootPath>& within,
                                                        const QDateTime& now)
{
    const TaskList& made = built->list;
    if (scope.kind == TaskList::Scope::Kind::today && search.isEmpty()) {
        // A build noted once is not noted again: its held rows are already the ones held, and
        // walking thousands of them on every redraw would cost more than the build saved.
        m_shown->noteArrivals(built, now);
    }

    std::optional<TaskList> changed;
    // Copies the list at the first edit and gives back the same copy afterwards, so a request that
    // changes nothing pays for no copy.
    const auto edit = [&]() -> TaskList& {
        if (!changed) changed = made;
        return *changed;
    };
    // Of five groups with two quiet ones, a closed quiet part leaves three groups and a count of
    // 2. An open one keeps all five, with the quiet two last and the first of them named in
    // firstQuietGroup. The order within both parts is kept.
    if (scope.kind == TaskList::Scope::Kind::all && search.isEmpty() && m_preferences.quietMode()) {
        const QSet<RootPath> quiet = m_scopes->quietProjects();
        std::vector<TaskList::Group> rest;
        std::vector<TaskList::Group> quietGroups;
        for (const TaskList::Group& group : made.groups)
            (group.project && quiet.contains(*group.project) ? quietGroups : rest).push_back(group);
        if (!quietGroups.empty()) {
            TaskList& list = edit();
            list.quietGroups = qsizetype(quietGroups.size());
            // The id has to be read before the quiet groups are moved from below.
            list.firstQuietGroup = m_choices->quietOpen()
                                       ? std::optional<QString>(quietGroups.front().id())
                                       : std::nullopt;
            if (m_choices->quietOpen())
                rest.insert(rest.end(), std::make_move_iterator(quietGroups.begin()),
                            std::make_move_iterator(quietGroups.end()));
            list.groups = std::move(rest);
        }
    }
    if (within) {
        TaskList& list = edit();
        // Both sides are optional, so groups without a project are removed as well.
        erase_if(list.groups,
                 [&](const TaskList::Group& group) { return group.project != within; });
        list.foldedGroups.clear();
        list.foldedProjects.clear();
        list.foldedRows = 0;
    }
    // A pick replaces the groups and stamps altogether. It comes last, and clears the folded and
    // quiet fields, which would otherwise describe groups that are no longer in the list.
    if (built->picked) {
        TaskList& list = edit();
        list.groups = built->picked->groups;
        list.stamps = built->picked->stamps;
        list.foldedGroups.clear();
        list.foldedProjects.clear();
        list.foldedRows = 0;
        list.firstFoldedGroup.reset();
        list.foldedFinished.clear();
        list.quietGroups = 0;
        list.firstQuietGroup.reset();
        list.filledFromRecent = false;
    }
    if (!changed) {
        SharedList same(built, &built->list);
        // The progress belongs to the list as built, so it is passed on just when that list is
        // returned unchanged.
        if (built->progress) m_shown->counted(same, *built->progress);
        return same;
    }
    // The same changes of the same build give an equal list: it is shared while it stays so.
    return std::make_shared<const TaskList>(*std::move(changed));
}

// Chooses among three pages: Today narrowed to one named project, the snoozed tasks, and the usual
// list with fresh or #p0 rows joined to it. The first two return early.
TasksController::SharedList TasksController::list(const PanelState& state)
{
    onMainThread();
    if (!m_library.snapshot()) return nullptr;
    const QDateTime now = m_clock.now();
    const PanelState::Tab tab = state.tab();
    const bool onToday = tab == PanelState::Tab::today;
    const std::optional<RootPath> picked = state.pick();
    const SearchQuery search(state.query());
    if (onToday && picked && state.pickName() && state.todayShow() == PanelState::TodayShow::all &&
        search.isEmpty()) {
        // The Today page of one project: its next tasks until it has a focus.
        if (!focus(*picked)) {
            // With no focus in the project, its next tasks are shown. The narrowed list is a new
            // object, so it has to be registered with m_shown on its own.
            auto narrowed = next(*picked);
            if (!narrowed) return nullptr;
            SharedList page = std::make_shared<const TaskList>(std::move(narrowed->list));
            m_shown->builtFor(page, SearchQuery());
            return page;
        }
        return list(TaskList::Scope::of(*picked), true, false, SearchQuery(), std::nullopt,
                    std::nullopt, std::nullopt, false, now);
    }
    const QString name =
        onToday ? state.scope(PanelState::Tab::today) : state.scope(PanelState::Tab::tasks);
    // A name that m_scopes doesn't know falls back to Today.
    const TaskList::Scope listScope = m_scopes->scope(name).value_or(TaskList::Scope::today());
    if (state.showsSnoozed()) {
        // On Today the picked project narrows the snoozed tasks; elsewhere the scope's own project
        // does. If neither applies, within stays empty.
        std::optional<RootPath> within;
        if (onToday)
            within = picked;
        else if (listScope.isProject())
            within = listScope.project;
        SharedList snoozed = snoozedList(within, onToday, search, now);
        m_shown->builtFor(snoozed, search);
        return snoozed;
    }
    const std::optional<TaskList::Pick> dayPick =
        onToday ? pick(state.todayShow(), now) : std::nullopt;
    SharedList made = list(listScope, state.showsTasks(), state.showsIdeas(), search,
                           state.listFile(), onToday ? picked : std::nullopt, dayPick, false, now);
    if (!made) return nullptr;
    SharedList joined = made;
    if (onToday && state.todayShow() == PanelState::TodayShow::fresh)
        joined = withUnsnoozed(made, picked, search, now);
    else if (showsP0Card(listScope, state))
        joined = withP0(made, state.showsTasks(), state.showsIdeas());
    // A joined list is another object than the one it was made from, so the search recorded for
    // the first is recorded for it too.
    if (joined != made)
        if (const auto built = m_shown->searchOf(made))
            m_shown->builtFor(joined, SearchQuery(*built));
    return joined;
}

// Starts the build for text that is typed but not yet searched for. The request has to be filled
// just as list(PanelState) will fill it, or the later request wouldn't match the build made here.
void TasksController::prepare(const PanelState& state)
{
    onMainThread();
    // Only while the typing delay holds typed text back from a search under way.
    if (state.query().isEmpty() || state.typed() == state.query()) return;
    const SearchQuery search(state.typed());
    // The snoozed page takes its rows from snoozedList and not from m_builds, so there is nothing
    // to build ahead for it.
    if (search.isEmpty() || !m_library.snapshot() || state.showsSnoozed()) return;
    const QDateTime now = m_clock.now();
    const bool onToday = state.tab() == PanelState::Tab::today;
    const std::optional<TaskList::Pick> dayPick =
        onToday ? pick(state.todayShow(), now) : std::nullopt;
    // A stale pick is dated by the moment itself: the request asked later would differ.
    if (dayPick && dayPick->kind == TaskList::Pick::Kind::stale) return;
    const QString name =
        onToday ? state.scope(PanelState::Tab::today) : state.scope(PanelState::Tab::tasks);
    const TaskList::Scope listScope = m_scopes->scope(name).value_or(TaskList::Scope::today());
    (void)list(listScope, state.showsTasks(), state.showsIdeas(), search, state.listFile(),
               onToday ? state.pick() : std::nullopt, dayPick, ListUse::prepare, now);
}

// The card belongs to an unfiltered Today list with no search. Today narrowed to one named project
// is a project page and goes without it.
bool TasksController::showsP0Card(const TaskList::Scope& scope, const PanelState& state)
{
    if (scope.kind != TaskList::Scope::Kind::today) return false;
    if (state.todayShow() != PanelState::TodayShow::all) return false;
    if (!SearchQuery(state.query()).isEmpty()) return false;
    return !(state.tab() == PanelState::Tab::today && state.pick() && state.pickName());
}

// Copies the rows out of the snapshot's facts, so the caller's vector doesn't depend on how long
// those facts last.
std::vector<IndexedItem> TasksController::p0() const
{
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return {};
    const TaskListRows& rows = facts(snapshot).p0(m_clock.now(), m_calendar);
    return std::vector<IndexedItem>(rows.begin(), rows.end());
}

// Builds the Today list as a shown one, with the notes that go with it, and returns the task that
// leads. The #p0 card can stand in that place; as it isn't a single task, it counts as no focus.
std::optional<IndexedItem> TasksController::todayFocus()
{
    const SharedList made = list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                                 std::nullopt, std::nullopt, false, m_clock.now());
    if (!made || !made->focus) return std::nullopt;
    if (TaskList::key(*made->focus) == TaskList::p0Key()) return std::nullopt;
    return made->focus;
}

// Tells whether the project as a whole has the focus. A task focused by itself has no project
// facts and gives nothing, even if it leads the project's list.
std::optional<IndexedItem> TasksController::focus(const RootPath& project)
{
    const SharedList made = list(TaskList::Scope::of(project), true, false, SearchQuery(),
                                 std::nullopt, std::nullopt, std::nullopt, false, m_clock.now());
    if (!made || !made->focus) return std::nullopt;
    const IndexedItem& focus = *made->focus;
    if (!focus.fileFocus || !focus.fileFocus->isProject()) return std::nullopt;
    // The item can belong to the project or come from the file that is the project itself, so both
    // are compared.
    if (focus.project == project || RootPath{focus.root, focus.item.path} == project) return focus;
    return std::nullopt;
}

// Cuts the project's list down to its next tasks. The time is read once, so the list and the
// narrowing judge by the same moment.
std::optional<TasksController::Next> TasksController::next(const RootPath& project)
{
    const QDateTime now = m_clock.now();
    const SharedList made = list(TaskList::Scope::of(project), true, false, SearchQuery(),
                                 std::nullopt, std::nullopt, std::nullopt, false, now);
    if (!made) return std::nullopt;
    auto [narrowed, open] =
        made->narrowedToNext(TaskList::nextCount, m_completion->finished(), now, m_calendar);
    return Next{std::move(narrowed), open};
}

// Uses a side look, so asking doesn't disturb the shown list. The set filters repeats while the
// vector keeps the order of first appearance: groups of A, B, A give A, B.
std::vector<RootPath> TasksController::todayProjects()
{
    const SharedList made = list(TaskList::Scope::today(), true, true, SearchQuery(), std::nullopt,
                                 std::nullopt, std::nullopt, true, m_clock.now());
    std::vector<RootPath> projects;
    if (!made) return projects;
    QSet<RootPath> seen;
    for (const TaskList::Group& group : made->groups)
        if (group.project && !seen.contains(*group.project)) {
            seen.insert(*group.project);
            projects.push_back(*group.project);
        }
    return projects;
}

// Returns copies of the finished rows on Today, for one project if within is set. An empty result
// can also mean that no list was ready.
std::vector<IndexedItem> TasksController::todayFinished(const std::optional<RootPath>& within)
{
    const SharedList built = list(TaskList::Scope::today(), true, false, SearchQuery(),
                                  std::nullopt, within, std::nullopt, false, m_clock.now());
    std::vector<IndexedItem> rows;
    if (!built) return rows;
    for (const TaskList::SharedItem& row : built->finished()) rows.push_back(row.get());
    return rows;
}

}  // namespace quorlen
