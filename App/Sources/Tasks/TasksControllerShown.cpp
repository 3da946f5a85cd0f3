#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Model/Preferences.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// More rows than this arriving or leaving at once change the list without marks or fades.
constexpr qsizetype markedRows = 12;
constexpr std::chrono::milliseconds fadeStart(20);
constexpr std::chrono::milliseconds fadeSpan(200);

}  // namespace

TasksController::SharedList TasksController::displayed(const SharedList& list)
{
    const std::optional<QString> heldPrompt =
        m_completion->hold() ? m_completion->hold()->list.promptID : std::nullopt;
    if (heldPrompt == list->promptID) m_completion->noteLive(list);
    const auto& hold = m_completion->hold();
    if (hold && hold->phase != TasksHold::Phase::arriving && hold->list.promptID == list->promptID)
        return std::make_shared<const TaskList>(hold->list);
    return list;
}

TasksController::SharedList TasksController::shown(const SharedList& list, const QString& view)
{
    onMainThread();
    const SharedList shownNow = displayed(list);
    const qint64 refresh = m_library.refreshes();
    if (m_leaving && m_leaving->view != view) m_leaving.reset();

    // Each library refresh is compared once per view, and never while a hold stands.
    if (!m_completion->hold() && m_library.adding().isEmpty() && m_lastShown &&
        m_lastShown->view == view && m_lastShown->refresh != refresh) {
        const std::vector<IndexedItem> before = ListQueries::groupRows(*m_lastShown->list);
        const std::vector<IndexedItem> after = ListQueries::groupRows(*list);
        const QSet<Key> arrived = ListQueries::newRows(after, before);
        const QSet<Key> left = ListQueries::newRows(before, after);
        if (!arrived.isEmpty() && arrived.size() <= markedRows) {
            const QDateTime now = m_clock.now();
            for (const Key& key : arrived) m_arrivals.insert(key, now);
        }
        if (!left.isEmpty() && left.size() <= markedRows && !m_leaving) {
            ++m_leaves;
            m_leaving = Leaving{view, m_lastShown->list, left, m_leaves};
            const qint64 id = m_leaves;
            m_fade = m_timers->after(fadeStart, [this, id] { fadeStep(id, 1); });
        }
    }
    const SharedList result = m_leaving ? m_leaving->list : shownNow;
    m_lastShown = LastShown{view, refresh, list};
    return result;
}

void TasksController::fadeStep(qint64 id, int step)
{
    onMainThread();
    // Keeps the handle alive until this step is over.
    const auto firing = std::move(m_fade);
    if (!m_leaving || m_leaving->id != id) return;
    if (step == 1) {
        assign(m_leavingFaded, true, &TasksController::rowStateChanged);
        m_fade = m_timers->after(fadeSpan, [this, id] { fadeStep(id, 2); });
        return;
    }
    m_leaving.reset();
    assign(m_leavingFaded, false, &TasksController::rowStateChanged);
    assign(m_leaveSteps, m_leaveSteps.get() + 1, &TasksController::listInputsChanged);
}

bool TasksController::isLeaving(const IndexedItem& item) const
{
    return m_leavingFaded.get() && m_leaving && m_leaving->keys.contains(TaskList::key(item));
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
    std::vector<IndexedItem> rows;
    for (const IndexedItem& item : facts(snapshot).p0(m_clock.now(), m_calendar))
        if (item.item.kind == ItemKind::idea ? ideas : tasks) rows.push_back(item);
    if (rows == list->p0) return list;
    auto with = std::make_shared<TaskList>(*list);
    with->p0 = std::move(rows);
    return with;
}

bool TasksController::asksForFocus(const TaskList& list) const
{
    if (list.focus || list.groups.empty() || !list.promptID) return false;
    return m_focus->prompts().asks(*list.promptID, m_focus->today());
}

}  // namespace quorlen
