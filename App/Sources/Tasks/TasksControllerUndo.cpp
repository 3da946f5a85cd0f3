#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Rows/SquashNotices.h"
#include "Tasks/WhenAnswered.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

void TasksController::undo(const std::vector<IndexedItem>& visible, const TaskList* shown,
                           Elsewhere elsewhere)
{
    onMainThread();
    assign(m_unsnoozed, std::optional<Unsnoozed>(), &TasksController::rowStateChanged);
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    if (m_retryOnLine) {
        m_retryOnLine = {};
        emit rowStateChanged();
    }
    if (shown) holdForUndo(*shown);
    QPointer<TasksController> self(this);
    whenAnswered(
        m_library.undoLast(), this,
        [self, visible,
         elsewhere = std::move(elsewhere)](const std::optional<WriteRefusal>& refused) {
            if (!self) return;
            if (!refused) {
                self->undid();
                return;
            }
            self->assign(self->m_hold, std::optional<Hold>(), &TasksController::listInputsChanged);
            const std::optional<RefusalText> text = self->refusalText(*refused);
            const std::optional<RootPath> file = RefusalText::file(*refused);
            if (!text || !file) {
                self->m_requests->beep();
                return;
            }
            for (const IndexedItem& item : visible) {
                if (item.root != file->root || item.item.path != file->path) continue;
                const Key key{*file, item.item.anchor.text, item.item.anchor.heading};
                self->assign(self->m_refusal, std::optional<RowRefusal>(RowRefusal{key, *text}),
                             &TasksController::rowStateChanged);
                return;
            }
            if (elsewhere) elsewhere(*file, *text);
        });
}

void TasksController::undid()
{
    onMainThread();
    QSet<Key> open;
    if (const auto snapshot = m_library.snapshot())
        for (const IndexedItem& item : snapshot->items())
            if (!item.item.isDone()) open.insert(TaskList::key(item));
    // A task the undo reopened no longer offers what follows it.
    dropOffers([&](const Key& key) { return open.contains(key); });
}

void TasksController::reset()
{
    onMainThread();
    leaveForReset();
    m_prompts = FocusPrompts();
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksController::listInputsChanged);
    assign(m_cardOpen, false, &TasksController::cardChanged);
    assign(m_offers, QHash<QString, Finished>(), &TasksController::listInputsChanged);
    assign(m_leadOffer, std::optional<QString>(), &TasksController::listInputsChanged);
    m_choices->forgetPlans();
}

void TasksController::squashStale(const std::vector<IndexedItem>& items)
{
    onMainThread();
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
    whenAnswered(m_library.squashStale(items, std::move(undone)), m_notices,
                 [notices, id](const std::optional<QUuid>& entry) {
                     if (!notices) return;
                     if (entry)
                         notices->attach(Kind::stale, id, *entry);
                     else
                         notices->unattached(Kind::stale, id);
                 });
}

void TasksController::snoozeAll(const std::vector<IndexedItem>& items,
                                const std::optional<SnoozeDay>& until)
{
    onMainThread();
    if (items.empty()) return;
    std::vector<FileChange> changes;
    changes.reserve(items.size());
    for (const IndexedItem& item : items)
        changes.push_back(FileChange::item(item.item, item.root, Mutation::snooze(until)));
    perform(u"Snooze All"_s, TaskList::key(items.front()), std::move(changes));
}

}  // namespace quorlen
