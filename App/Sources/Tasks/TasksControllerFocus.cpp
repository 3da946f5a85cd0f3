/*
 * Handles the focus of a single task and the queue behind it. focus() writes the mark at once
 * unless another task leads; then focusNow or focusNext answers the row's question, recording the
 * order in m_prompts before writing. skip and bringForward write no mark: they change m_prompts
 * and raise a counter so that the list is built again. The peek is a position in the queue that
 * belongs to one day; step moves it and peekIndex fits it to the list at hand.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

void TasksController::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    const Key key = TaskList::key(item);
    if (behind && TaskList::key(*behind) != key) {
        // Another task leads: the row asks whether this one goes first or next.
        assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
        // A block's pending question is withdrawn, so that one question stands at a time;
        // focusBlock does the same the other way round.
        assign(m_confirmingBlock, std::optional<BlockQuestion>(),
               &TasksController::rowStateChanged);
        assign(m_confirmingFocus, std::optional<Key>(key), &TasksController::rowStateChanged);
        return;
    }
    write(u"Focus"_s, item, Mutation::focus());
}

// Places the task right after the leader, or at the front when there is none, and then writes its
// mark.
void TasksController::focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    assign(m_confirmingFocus, std::optional<Key>(), &TasksController::rowStateChanged);
    m_prompts.place(TaskList::key(item),
                    behind ? std::optional<Key>(TaskList::key(*behind)) : std::nullopt, today());
    savePrompts();
    write(u"Focus"_s, item, Mutation::focus());
}

void TasksController::focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    assign(m_confirmingFocus, std::optional<Key>(), &TasksController::rowStateChanged);
    const Key key = TaskList::key(item);
    const QString day = today();
    // The task goes to the front before the old leader is placed after it, since the second call
    // refers to the first one's key.
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    savePrompts();
    write(u"Focus"_s, item, Mutation::focus());
}

// Moves a task to the front through the prompts alone. An earlier skip is taken back first, so
// that the task isn't both skipped and leading.
void TasksController::bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    const Key key = TaskList::key(item);
    const QString day = today();
    m_prompts.unskip(key);
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    // Raising the counter is how a change inside m_prompts reaches listInputsChanged.
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksController::listInputsChanged);
    savePrompts();
    // The peek is dropped because the order it counted in has just changed.
    assign(m_peek, Peek{}, &TasksController::listInputsChanged);
}

void TasksController::skip(const IndexedItem& item)
{
    onMainThread();
    m_prompts.skip(TaskList::key(item), today());
    assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksController::listInputsChanged);
    savePrompts();
    assign(m_peek, Peek{}, &TasksController::listInputsChanged);
}

// Fits the stored peek to this list without changing it. A peek from another day counts as 0, and
// one beyond the end is held to the last entry: position 5 in a queue of 3 gives 2.
qsizetype TasksController::peekIndex(const TaskList& list) const
{
    const Peek& peek = m_peek.get();
    if (peek.day != today() || peek.at <= 0) return 0;
    if (list.queue.size() <= 1) return 0;
    return std::min<qsizetype>(peek.at, qsizetype(list.queue.size()) - 1);
}

bool TasksController::step(int by, const TaskList& list)
{
    onMainThread();
    // An offer stands in the card's place; there is no queue to look through.
    if (list.offer || list.queue.size() <= 1) return false;
    // The step starts from the fitted index, not the stored one, so a peek left over from a longer
    // queue moves at once. In a queue of 3 at index 2, a step of 1 stays at 2 and returns false,
    // while a step of -1 goes to 1.
    const qsizetype now = peekIndex(list);
    const qsizetype target = std::clamp<qsizetype>(now + by, 0, qsizetype(list.queue.size()) - 1);
    if (target == now) return false;
    assign(m_peek, Peek{target, today()}, &TasksController::listInputsChanged);
    return true;
}

// Turns the recorded day into the start of that day in m_calendar: 2024-03-05 is read as 2024, 3
// and 5. A missing or unreadable day gives no date.
std::optional<QDateTime> TasksController::focusSince(const IndexedItem& item) const
{
    const std::optional<QString> day = m_prompts.firstSeenDay(TaskList::key(item));
    if (!day) return std::nullopt;
    std::vector<int> numbers;
    for (const QString& part : day->split(u'-', Qt::SkipEmptyParts)) {
        bool read = false;
        const int number = part.toInt(&read, 10);
        // Parts that aren't numbers are left out, so the count below rejects them: 2024-x-05
        // leaves two numbers.
        if (read) numbers.push_back(number);
    }
    if (numbers.size() != 3) return std::nullopt;
    const QDate date(numbers[0], numbers[1], numbers[2]);
    // Three numbers can still name no day, as 2024-02-30 does.
    if (!date.isValid()) return std::nullopt;
    return m_calendar.startOfDay(date);
}

}  // namespace quorlen
