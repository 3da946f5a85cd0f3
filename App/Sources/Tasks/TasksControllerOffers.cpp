/*
 * Settles the offer attached to a task list and answers questions about failed tests and a row's
 * block from the current library snapshot. Taking and declining both go through answerOffer, which
 * clears the stored offer and saves, and then add their own effect. The query methods change
 * nothing and return an empty result while there is no snapshot.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

void TasksController::answerOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer || !list.promptID) return;
    const QString group = list.offer->group;
    // The hash is edited as a copy and handed back through assign, which is also given the signal
    // that goes with the field.
    QHash<QString, Finished> offers = m_offers.get();
    offers.remove(group);
    assign(m_offers, std::move(offers), &TasksController::listInputsChanged);
    if (m_leadOffer.get() == group)
        assign(m_leadOffer, std::optional<QString>(), &TasksController::listInputsChanged);
    saveOffers();
    putAway(*list.promptID);
    putAway(group);
}

void TasksController::takeOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer || !list.offer->candidate) return;
    // Copied out before answerOffer runs, so the later steps don't depend on the list once its
    // offer has been settled.
    const IndexedItem candidate = *list.offer->candidate;
    answerOffer(list);
    m_prompts.chose(TaskList::key(candidate), today());
    savePrompts();
    // A candidate that carries the tag already is the focus by the next build.
    if (!candidate.item.isFocus()) write(u"Focus"_s, candidate, Mutation::focus());
}

void TasksController::declineOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer) return;
    const std::optional<IndexedItem> candidate = list.offer->candidate;
    answerOffer(list);
    // Only a candidate that already carries the focus tag is put in m_notNow; for any other,
    // declining just settles the offer.
    if (candidate && candidate->item.isFocus())
        assign(m_notNow, m_notNow.get() + QSet<Key>{TaskList::key(*candidate)},
               &TasksController::listInputsChanged);
}

std::optional<FailedTests> TasksController::failedTests(const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const QStringList failed = TaskList::failedTests(file, *snapshot);
    if (failed.isEmpty()) return std::nullopt;
    // A kept entry silences the file only if it covers every current failure. With a and b kept, a
    // failing alone gives nothing, while a and c failing returns both names, not just c.
    for (const FailedTests& kept : m_kept.get().tests) {
        if (kept.file != file) continue;
        const bool all = std::ranges::all_of(
            failed, [&](const QString& name) { return kept.tests.contains(name); });
        if (all) return std::nullopt;
    }
    return FailedTests{file, failed};
}

std::optional<TaskList> TasksController::failedBlock(const std::optional<RootPath>& within,
                                                     const QDateTime& now) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    TaskList::Request request;
    request.scope = TaskList::Scope::all();
    request.tasks = true;
    request.ideas = false;
    request.clearFinished = ClearFinished::nextDay;
    request.kept = m_kept.get();
    request.pick = TaskList::Pick::failed();
    request.within = within;
    request.editing = QHash<RootPath, QDateTime>();
    request.now = now;
    request.calendar = m_calendar;
    TaskList built = TaskList::build(*snapshot, request);
    if (built.groups.empty()) return std::nullopt;
    return built;
}

std::vector<IndexedItem> TasksController::blockTasks(const IndexedItem& row) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    // The start time is looked up only for a row whose file focus has p0s; otherwise blockTasks
    // gets no time.
    const std::optional<QDateTime> since =
        row.fileFocus && row.fileFocus->p0s ? focusSince(row) : std::nullopt;
    return TaskList::blockTasks(row, since, *snapshot, m_clock, m_calendar);
}

}  // namespace quorlen
