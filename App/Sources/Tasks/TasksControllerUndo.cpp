/*
 * Starts an undo, tidies up after one, resets the controller's state and squashes stale items. An
 * undo clears the transient state and holds the shown list before the writer begins; undid then
 * compares the offers with the tasks that are open in the snapshot.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Rows/SquashNotices.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

void TasksController::undo(const std::vector<IndexedItem>& visible, const TaskList* shown,
                           TasksWriter::Elsewhere elsewhere)
{
    onMainThread();
    m_snoozes->clearUnsnoozed();
    m_writer->cancelPicker();
    // An undo holds the shown list still until the read-back says which rows it changed.
    if (shown) m_completion->holdInPlace(*shown, std::nullopt);
    m_writer->undo(visible, std::move(elsewhere));
}

void TasksController::undid()
{
    onMainThread();
    QSet<Key> open;
    // Without a snapshot the set stays empty, so the predicate below matches no offer.
    if (const auto snapshot = m_library.snapshot())
        for (const IndexedItem& item : snapshot->items())
            if (!item.item.isDone()) open.insert(TaskList::key(item));
    // A task the undo reopened no longer offers what follows it.
    m_focus->dropOffers([&](const Key& key) { return open.contains(key); });
}

void TasksController::reset()
{
    onMainThread();
    leave();
    m_focus->reset();
    m_choices->forgetPlans();
}

void TasksController::squashStale(const std::vector<IndexedItem>& items)
{
    onMainThread();
    // An empty list returns early, so no notice with a count of 0 appears.
    if (items.empty()) return;
    if (!m_notices) {
        m_library.squashStale(items, [] {});
        return;
    }
    using Kind = SquashNotices::Kind;
    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    part.count = int(items.size());
    part.awaitsAppSide = true;
    m_notices->add(Kind::stale, part);
    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    auto undone = [notices, id] {
        if (notices) notices->undid(Kind::stale, id);
    };
    // The context here is the notices object, the only thing the answer touches; the controller
    // isn't captured.
    whenAnswered(m_library.squashStale(items, std::move(undone)), m_notices,
                 [notices, id](const std::optional<QUuid>& entry) {
                     if (!notices) return;
                     if (entry)
                         notices->attach(Kind::stale, id, *entry);
                     else
                         notices->unattached(Kind::stale, id);
                 });
}

}  // namespace quorlen
