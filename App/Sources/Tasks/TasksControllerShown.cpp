#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Model/Preferences.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksController::SharedList TasksController::displayed(const SharedList& list)
{
    const auto& hold = m_completion->hold();
    const std::optional<QString> heldPrompt = hold ? hold->list->promptID : std::nullopt;
    if (heldPrompt == list->promptID) m_completion->noteLive(list);
    // The same held list while the hold stays: a redraw with nothing new draws nothing.
    if (hold && hold->phase != TasksHold::Phase::arriving && heldPrompt == list->promptID)
        return m_completion->heldList();
    return list;
}

TasksController::SharedList TasksController::shown(const SharedList& list, const QString& view)
{
    onMainThread();
    const SharedList shownNow = displayed(list);
    // Never compared while a hold stands or a folder is being added.
    m_shown->take(list, view, m_library.refreshes(),
                  !m_completion->hold() && m_library.adding().isEmpty());
    SharedList drawn = m_shown->shownFor(view, shownNow);
    // A Space on one of its rows holds this list as it is, shared rather than copied.
    m_completion->noteShown(drawn);
    return drawn;
}

std::optional<TaskList::Pick> TasksController::pick(PanelState::TodayShow show,
                                                    const QDateTime& now) const
{
    switch (show) {
        case PanelState::TodayShow::top:
            return TaskList::Pick::top();
        case PanelState::TodayShow::fresh:
            return TaskList::Pick::fresh(m_calendar.startOfDay(now));
        case PanelState::TodayShow::stale:
            return TaskList::Pick::stale(now.addSecs(-qint64(m_preferences.staleDays()) * 86'400));
        case PanelState::TodayShow::all:
        case PanelState::TodayShow::drafts:
        case PanelState::TodayShow::snoozed:
        case PanelState::TodayShow::projects:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TaskList> TasksController::sideList(const TaskList::Pick& pick,
                                                  const std::optional<RootPath>& within,
                                                  const SearchQuery& search,
                                                  const QDateTime& now) const
{
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    TaskList::Request request;
    request.scope = TaskList::Scope::all();
    request.tasks = true;
    request.ideas = false;
    request.search = search;
    request.within = within;
    request.kept = m_focus->kept();
    request.clearFinished = m_preferences.clearFinished();
    request.pick = pick;
    request.editing = QHash<RootPath, QDateTime>();
    request.now = now;
    request.calendar = m_calendar;
    return TaskList::build(*snapshot, request);
}

TasksController::SharedList TasksController::snoozedList(const std::optional<RootPath>& within,
                                                         bool sample, const SearchQuery& search,
                                                         const QDateTime& now)
{
    onMainThread();
    if (!m_library.snapshot()) return nullptr;
    const std::optional<QDateTime> wakeBy =
        sample ? std::optional<QDateTime>(m_calendar.startOfDay(m_calendar.day(now).addDays(7)))
               : std::nullopt;
    std::optional<TaskList> waking = sideList(TaskList::Pick::waking(wakeBy), within, search, now);
    std::optional<TaskList> undated = sideList(
        TaskList::Pick::undated(now.addSecs(-qint64(m_preferences.staleDays()) * 86'400), sample),
        within, search, now);
    std::optional<TaskList> joined =
        TaskList::blocks({{std::nullopt, waking}, {u"no-date"_s, undated}});
    if (joined) return std::make_shared<const TaskList>(*std::move(joined));
    return std::make_shared<const TaskList>(waking.value_or(TaskList()));
}

TasksController::SharedList TasksController::withUnsnoozed(const SharedList& list,
                                                           const std::optional<RootPath>& within,
                                                           const SearchQuery& search,
                                                           const QDateTime& now)
{
    onMainThread();
    if (!m_library.snapshot()) return list;
    std::optional<TaskList> unsnoozed = sideList(TaskList::Pick::unsnoozed(), within, search, now);
    if (!unsnoozed || unsnoozed->groups.empty()) return list;
    if (list && !list->groups.empty()) {
        TaskList joined =
            TaskList::blocks({{std::nullopt, *list}, {u"unsnoozed"_s, unsnoozed}}).value_or(*list);
        // The tasks out of snooze stand before every other group.
        std::stable_partition(
            joined.groups.begin(), joined.groups.end(),
            [](const TaskList::Group& group) { return group.block == u"unsnoozed"_s; });
        return std::make_shared<const TaskList>(std::move(joined));
    }
    auto alone = TaskList::blocks({{u"unsnoozed"_s, unsnoozed}});
    if (!alone) return list;
    return std::make_shared<const TaskList>(*std::move(alone));
}

TasksController::SharedList TasksController::withP0(const SharedList& list, bool tasks, bool ideas)
{
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot || !list) return list;
    const QDateTime now = m_clock.now();
    // An older snapshot's build shown while the newer one is made in the pool keeps the card it
    // came with: the page stays as drawn, instead of the list being copied for the newer rows
    // and the card's rows found again, only to be drawn once more when that build comes. While
    // a completion hold stands the rows are the snapshot's own, as the hold shows them.
    if (const auto built = m_cardBuilt.lock();
        built && &built->list == list.get() && built->withCard &&
        built->generation != snapshot->generation() && !m_completion->hold()) {
        const auto waiting = m_builds->searchWaiting();
        if (waiting && waiting->sameView(built->request))
            return m_shown->withP0(list, built->withCard->list().p0,
                                   {built->generation, m_calendar.day(now), tasks, ideas});
    }
    return m_shown->withP0(list, facts(snapshot).p0(now, m_calendar, tasks, ideas),
                           {snapshot->generation(), m_calendar.day(now), tasks, ideas});
}

bool TasksController::asksForFocus(const TaskList& list) const
{
    if (list.focus || list.groups.empty() || !list.promptID) return false;
    return m_focus->prompts().asks(*list.promptID, m_focus->today());
}

}  // namespace quorlen
