// A newer list taken in steps: the views of its lines in the window are made a few a turn while
// the lines before stay on screen, so a search's result that replaces a screenful of rows does
// not hold the interface thread for all of them at once.
#include "TaskRows/LineWindow.h"
#include "TaskRows/NextTurn.h"
#include "TaskRows/TaskGroupLines.h"

#include <utility>

namespace quorlen {

namespace {

using Case = TaskLines::Kind::Case;

}  // namespace

bool TaskGroupLines::staged(const std::shared_ptr<const TaskList>& list,
                            const std::optional<TasksRow>& selection, qsizetype limit)
{
    // Off screen, or outside a scroll area, nothing waits on the views: taken at once.
    const auto span = m_window ? m_window->span() : std::nullopt;
    if (!span || !isVisible()) return false;
    const bool same = m_stage && m_stage->list == list && m_stage->limit == limit;
    const std::shared_ptr<const TaskLines> lines =
        same ? m_stage->lines : std::make_shared<const TaskLines>(*list, limit);

    // Where the new lines fall, from the views there are and the heights lines drew at.
    QHash<TaskLines::ID, qsizetype> drawn;
    drawn.reserve(realised());
    for (qsizetype i = 0; i < realised(); ++i)
        if (m_made[size_t(i)].view) drawn.insert(m_lines->lines()[size_t(i)].id, i);
    const auto& all = lines->lines();
    const qsizetype until = std::min<qsizetype>(limit, qsizetype(all.size()));
    std::vector<int> tops(size_t(until) + 1, 0);
    for (qsizetype i = 0; i < until; ++i) {
        const TaskLines::Line& line = all[size_t(i)];
        int height = 0;
        if (const auto ready = m_prepared.constFind(line.id);
            ready != m_prepared.cend() && ready->view)
            height = measured(*ready->view);
        else if (const auto at = drawn.constFind(line.id); at != drawn.cend())
            height = heightOf(*at);
        else
            height = estimated(line);
        tops[size_t(i) + 1] = tops[size_t(i)] + height;
    }
    const auto [first, last] = LineWindow::lines(tops, *span);
    std::vector<qsizetype> missing;
    for (qsizetype i = first; i < last; ++i) {
        const TaskLines::Line& line = all[size_t(i)];
        if (drawn.contains(line.id)) continue;
        if (const auto ready = m_prepared.constFind(line.id);
            ready != m_prepared.cend() && ready->view)
            continue;
        // A plan section draws what opened since it last drew: made when the list comes.
        if (line.kind.is == Case::section && line.kind.section->phases()) continue;
        missing.push_back(i);
    }
    // A change that makes few views is taken whole at once, as is a list whose views are made.
    if (missing.empty() || (!m_stage && qsizetype(missing.size()) <= makeAtOnce)) return false;

    if (!same) {
        // Views made for a list that did not come stay ready for the lines they draw.
        m_stage = Stage{list, selection, limit, lines};
    } else {
        m_stage->selection = selection;
    }
    {
        // Made from the list coming in, as they will draw once it comes.
        const auto shownList = std::exchange(m_list, list);
        const auto shownSelection = std::exchange(m_selection, selection);
        const qsizetype count = std::min<qsizetype>(makeAtOnce, qsizetype(missing.size()));
        for (qsizetype k = 0; k < count; ++k) {
            const qsizetype i = missing[size_t(k)];
            const TaskLines::Line& line = all[size_t(i)];
            QWidget* view = makeLine(line);
            // Measured now, so the turn it comes in only places it.
            (void)measured(*view);
            if (const auto old = m_prepared.constFind(line.id);
                old != m_prepared.cend() && old->view)
                old->view->deleteLater();
            m_prepared.insert(line.id, Prepared{view, stamp(line), list, lines, i});
        }
        m_list = shownList;
        m_selection = shownSelection;
    }
    onNextTurn(this, m_stepQueued, [this] {
        if (!m_stage) return;
        const Stage stage = *m_stage;
        relist(stage.list, stage.selection, stage.limit);
    });
    return true;
}

void TaskGroupLines::dropStage()
{
    m_stage.reset();
    for (const Prepared& ready : std::as_const(m_prepared))
        if (ready.view) ready.view->deleteLater();
    m_prepared.clear();
}

}  // namespace quorlen
