/*
 * Builds a project's page in one pass, in the constructor. Whether the task state has a focus for
 * the project decides between the whole list, drawn by the groupLines callback, and a header, rows
 * and link made here. Both paths leave the list they show in m_shown, and followSelection() looks
 * the selection up in it each time the selection changes. That signal is the only one followed, so
 * changed tasks do not alter a page already built.
 */
#include "Today/ProjectNext.h"

#include "Model/SearchQuery.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"
#include "TaskRows/ProjectAllLink.h"
#include "TaskRows/RowActionsFactory.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksSelection.h"
#include "Tasks/TasksState.h"
#include "Today/FocusPlacement.h"
#include "Today/ProjectNextModel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

ProjectNext::ProjectNext(RootPath project, PanelState& state, TasksHandle tasks, const Clock& clock,
                         Views views, QWidget* parent)
    : QWidget(parent),
      m_project(std::move(project)),
      m_state(state),
      m_tasks(tasks),
      m_clock(clock),
      m_views(std::move(views))
{
    // The Next rows act as rows do elsewhere: what no stand-in was given for is the
    // controller's own.
    m_views.rowActions = RowActionsFactory::filled(m_tasks, std::move(m_views.rowActions));
    // The callback holds its own copy of the handle, so it does not reach back into this page when
    // a row calls it.
    if (!m_views.rowViews.focusPlacement)
        m_views.rowViews.focusPlacement = [tasks = m_tasks](const IndexedItem& item,
                                                            const IndexedItem& current) {
            return new FocusPlacement(item, current, tasks.intents());
        };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::blockSpacing());

    // Read once, so the choice of part and the Remove Focus row below agree with each other.
    const std::optional<IndexedItem> focus = m_tasks.state().focus(m_project);
    m_tasksPart = focus ? focusTasks(*focus) : nextTasks();
    // The part may be null even with a focus, for instance without a groupLines callback; the
    // Remove Focus row is still added then.
    if (m_tasksPart) column->addWidget(m_tasksPart);
    // The draft and copy lines come from the posts and clipboard controllers, which this
    // panel does not have: those parts are absent.
    if (focus) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(Metrics::rowMargins());
        layout->addStretch(1);
        QuietButton* button = QuietButton::bordered(u"Remove Focus"_s, row);
        button->setToolTip(u"End the focus; its tasks stay open"_s);
        // The click comes after the constructor has returned and its local focus is gone, so the
        // lambda keeps a copy of the item. The intents are only pointed to and must outlive the
        // button.
        const IndexedItem item = *focus;
        TaskIntents* intents = &m_tasks.intents();
        connect(button, &QAbstractButton::clicked, this,
                [intents, item] { intents->unfocus(item); });
        layout->addWidget(button);
        m_remove = button;
        column->addWidget(row);
    }
    connect(&m_tasks.state(), &TasksState::selectionChanged, this, &ProjectNext::followSelection);
}

// Moves the selection mark without making any row again. An empty m_rows means the part came from
// groupLines, so the select callback handles it; otherwise each row is compared with its own key.
// The part is checked as well because groupLines can return null after m_shown has been set.
void ProjectNext::followSelection()
{
    if (!m_shown) return;
    const std::optional<TasksRow> selection = m_tasks.state().selecting().selection(*m_shown);
    if (m_views.select && m_tasksPart && m_rows.empty()) m_views.select(m_tasksPart, selection);
    for (size_t at = 0; at < m_rows.size(); ++at)
        m_rows[at]->setSelected(selection == m_rowKeys[at]);
}

// The focus item itself is not used: the list is asked for by the project's scope. A null return
// at any step leaves the page without a list, and m_shown is set only once there is a list to
// draw.
QWidget* ProjectNext::focusTasks(const IndexedItem&)
{
    if (!m_views.groupLines) return nullptr;
    const auto scope = TaskList::Scope::of(m_project);
    const auto list = m_tasks.state().list(scope, true, false, SearchQuery(), std::nullopt,
                                           std::nullopt, std::nullopt, false, m_clock.now());
    if (!list) return nullptr;
    const auto shown = m_tasks.state().shown(list, ProjectNextModel::focusPageView(m_project));
    if (!shown) return nullptr;
    m_shown = shown;
    return m_views.groupLines(shown, scope, m_tasks.state().selecting().selection(*shown), this);
}

// Every null return comes before the first widget is made, so a project with nothing next leaves
// neither a lone header nor a stray child on the page.
QWidget* ProjectNext::nextTasks()
{
    const auto next = m_tasks.state().next(m_project);
    if (!next) return nullptr;
    // The list inside `next` is a local value, so it is copied into shared ownership, which the
    // shown list calls for.
    const auto shown = m_tasks.state().shown(std::make_shared<const TaskList>(next->list),
                                             ProjectNextModel::nextView(m_project));
    if (!shown) return nullptr;
    const std::vector<ProjectNextModel::Entry> entries = ProjectNextModel::entries(*shown);
    if (entries.empty()) return nullptr;

    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::textLineSpacing());
    auto* header = new QLabel(u"Next"_s, part);
    header->setFont(Typeface::sized(13, QFont::DemiBold));
    column->addWidget(header);

    const auto rowsShown = m_tasks.state().shownState().wrapped(shown);
    m_shown = shown;
    const std::optional<TasksRow> selection = m_tasks.state().selecting().selection(*shown);
    for (const ProjectNextModel::Entry& entry : entries) {
        // The key names the group as well as the file and line, as the selection does, so the two
        // can be compared directly.
        const TasksRow key{entry.groupID, RootPath{entry.item.root, entry.item.item.path},
                           entry.item.item.line};
        auto* row = new TaskRow(entry.item, m_tasks, rowsShown, entry.groupID, selection == key,
                                std::nullopt, m_views.rowActions, m_views.rowViews, part);
        // Rows and keys are added in pairs; followSelection() relies on the same index meaning the
        // same row in both.
        m_rows.push_back(row);
        m_rowKeys.push_back(key);
        column->addWidget(row);
    }
    // The link can count more tasks than there are rows above it; next->open is only the fallback.
    const qsizetype count = ProjectNextModel::taskCount(m_tasks, m_project, next->open);
    // The lambda holds a pointer to the panel state, not to this page, so the state must outlive
    // the link.
    PanelState* state = &m_state;
    m_allLink = new ProjectAllLink(
        ProjectNextModel::tasksLink(count), u"Show this project's tasks on Tasks"_s,
        [state] {
            state->show(
                QSet<PanelState::Filter>{PanelState::Filter::tasks, PanelState::Filter::ideas});
            state->setTab(PanelState::Tab::tasks);
        },
        part);
    column->addWidget(m_allLink, 0, Qt::AlignLeft);
    return part;
}

}  // namespace quorlen
