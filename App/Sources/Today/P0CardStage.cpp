// A newer list taken in steps: the rows of it on screen that the card has no widget for are
// made a few a turn while the rows before stay on screen, so a list whose first screen is new
// (the whole index's #p0 tasks after the launch's first page) does not hold the interface
// thread for all of them at once.
#include "TaskRows/LineWindow.h"
#include "TaskRows/NextTurn.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/RowMatch.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksSelection.h"
#include "Tasks/TasksState.h"
#include "Today/P0Card.h"

#include "Panel/Metrics.h"

namespace quorlen {

bool P0Card::staged(const std::shared_ptr<const TaskList>& list, const std::vector<qsizetype>& from)
{
    // Off screen, or outside a scroll area, nothing waits on the rows: taken at once.
    const auto shown = m_window ? m_window->shown() : std::nullopt;
    if (!shown || !isVisible() || !m_views.p0Row) return false;
    if (m_stage != list) m_stage = list;

    const QString group = TaskList::p0GroupID();
    const auto keyOf = [&](const IndexedItem& item) {
        return TasksRow{group, RootPath{item.root, item.item.path}, item.item.line};
    };
    const QMargins margins = contentsMargins();
    const int inner = std::max(0, width() - margins.left() - margins.right());
    const int spacing = Metrics::textLineSpacing();
    const int guess = m_heightCount != 0 ? int(m_heightSum / m_heightCount) : 32;
    // Where the new rows fall, from the rows there are and the heights rows drew at. A row
    // drawn before is found where it stood; only while rows made in steps wait is each newer
    // row looked for among them by its key. Only the rows that start above the view's bottom
    // are walked: the screen's rows are among them, and the thousands below it (the whole
    // index's #p0 tasks) would cost a walk every step.
    const qsizetype count = qsizetype(list->p0.size());
    std::vector<int> tops;
    std::vector<bool> ready;
    const QHash<qsizetype, TasksRow> prepared = preparedIn(*list);
    int top = margins.top() + m_header->sizeHint().height() + spacing;
    if (m_placement) top += m_placement->sizeHint().height() + spacing;
    for (qsizetype at = 0; at < count && top < shown->bottom; ++at) {
        const IndexedItem& item = list->p0[size_t(at)];
        const qsizetype was = from[size_t(at)];
        int height = guess;
        bool made = false;
        if (was >= 0 && m_rows[size_t(was)]) {
            const auto* row = qobject_cast<TaskRow*>(m_rows[size_t(was)]);
            made = row && row->item() == item;
            height = m_heights[size_t(was)] != 0 ? m_heights[size_t(was)] : guess;
        } else if (const auto key = prepared.constFind(at); key != prepared.cend()) {
            if (const auto waiting = m_prepared.constFind(*key);
                waiting != m_prepared.cend() && waiting->row && waiting->item == item) {
                made = true;
                height = waiting->height;
            }
        }
        ready.push_back(made);
        tops.push_back(top);
        top += height + spacing;
    }
    // The end of the rows walked: the top of the first row below the view, or the card's end.
    tops.push_back(top);
    const auto [first, last] = LineWindow::lines(tops, *shown);
    std::vector<qsizetype> missing;
    for (qsizetype at = first; at < last; ++at)
        if (!ready[size_t(at)]) missing.push_back(at);
    // A change that makes few rows is taken whole at once, as is a list whose rows are made.
    if (missing.empty() || (m_prepared.isEmpty() && qsizetype(missing.size()) <= makeAtOnce))
        return false;

    const std::optional<TasksRow> selection = m_tasks.state().selecting().selection(*list);
    const qsizetype making = std::min<qsizetype>(makeAtOnce, qsizetype(missing.size()));
    std::vector<TasksRow> keys;
    for (qsizetype k = 0; k < making; ++k)
        keys.push_back(keyOf(list->p0[size_t(missing[size_t(k)])]));
    for (qsizetype k = 0; k < making; ++k) {
        const qsizetype at = missing[size_t(k)];
        const IndexedItem& item = list->p0[size_t(at)];
        QWidget* row = m_views.p0Row(list, item, selection == keys[size_t(k)]);
        if (!row) return false;
        // Hidden until the list comes, and measured now, so that turn only places it.
        row->setParent(this);
        if (const auto old = m_prepared.constFind(keys[size_t(k)]);
            old != m_prepared.cend() && old->row)
            old->row->deleteLater();
        m_prepared.insert(keys[size_t(k)],
                          Prepared{row, item, std::max(1, heightOf(*row, inner)), at});
    }
    onNextTurn(this, m_stepQueued, [this] {
        if (const auto stage = m_stage) setList(stage);
    });
    return true;
}

QHash<qsizetype, TasksRow> P0Card::preparedIn(const TaskList& list) const
{
    QHash<qsizetype, TasksRow> found;
    bool moved = false;
    for (auto made = m_prepared.cbegin(); made != m_prepared.cend(); ++made) {
        const qsizetype at = made->at;
        if (at >= 0 && at < qsizetype(list.p0.size()) &&
            RowMatch::same(made.key(), list.p0[size_t(at)]))
            found.insert(at, made.key());
        else
            moved = true;
    }
    // A newer list came while the rows were made: the rows that moved are looked for by key.
    if (moved) {
        const QString group = TaskList::p0GroupID();
        for (qsizetype at = 0; at < qsizetype(list.p0.size()); ++at) {
            const IndexedItem& item = list.p0[size_t(at)];
            const TasksRow key{group, RootPath{item.root, item.item.path}, item.item.line};
            if (!found.contains(at) && m_prepared.contains(key)) found.insert(at, key);
        }
    }
    return found;
}

void P0Card::dropStage()
{
    m_stage.reset();
    for (const Prepared& ready : std::as_const(m_prepared))
        if (ready.row) ready.row->deleteLater();
    m_prepared.clear();
}

}  // namespace quorlen
